// The arena's deck dialogs against the real game server: the challenge of an
// opponent (sweep, counts, picture, defence deck, one live dialog), the own
// deck choice with its refusals and a failed change, the defence preview and
// the hero picture toggle.
#include "modes/arena/ArenaChallengeDialogs.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "ui/widgets/UIButton.h"

namespace arena_testing {
namespace {

class ArenaDeckDialogsTest : public ArenaDialogTest {
protected:
    // The helper returns a value, so it reports a null or unshown dialog with EXPECT and leaves it
    // to the callers to assert on the pointer.
    std::shared_ptr<ArenaChallengeDialogCtrl> OpenChallenge(const std::shared_ptr<ArenaPlayerData>& opponent) {
        auto dialog = ArenaChallengeDialogCtrl::Show(opponent);
        EXPECT_TRUE(WaitShown(dialog));
        return dialog;
    }
    static bool SweepShown(const ArenaChallengeDialogCtrl& d) { return d.Wrapper()->Btn_SweepBtn->gameObject->active_self(); }
    static void Press(const Hot<UIButton>& button) { button->onClick().invoke(); }
};

TEST_F(ArenaDeckDialogsTest, TheSweepShowsOnlyAgainstALowerRankedOpponentAndTheDefenceDeckIsAsked) {
    // The local player stands at 25, between p40 below and p10 above. p40 defends with deck 3 and
    // the others with the default 2, so the request's groupNum is seen to follow the opponent.
    Load({Entry("me", 25), Entry("p40", 40, "1002", 0, 5, 1, 3), Entry("p10", 10)});
    // The same rank as the local player's: no sweep either.
    auto equal = ArenaPlayerData::Parse(Entry("p25", 25));
    struct Case {
        std::shared_ptr<ArenaPlayerData> opponent;
        bool sweep;
    };
    // This answer stays in place for the three cases, whichever deck number they ask for.
    peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(3, 2, 900)));
    // The power as the deck reads it from the reply.
    const std::string power = std::to_string(CardGroupModel::CreateCardGroup(DeckReply(3, 2, 900))->Fighting);
    for (const Case& c : {Case{Listed("p40"), true}, Case{Listed("p10"), false}, Case{equal, false}}) {
        SCOPED_TRACE(c.opponent->PlayerInfo().PlayerID);
        const size_t asked = peer.requests_for(kDeckByNum).size();
        auto dialog = OpenChallenge(c.opponent);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(SweepShown(*dialog), c.sweep);
        // The power text taking the reply's value shows that the deck has arrived; the card checks
        // below depend on this wait.
        ASSERT_TRUE(pump_until([&] { return dialog->Wrapper()->Text_Fighting->text == power; }));
        const auto& w = *dialog->Wrapper();
        EXPECT_EQ(w.Text_CardGroupTitle->text, "T220");
        EXPECT_EQ(w.Text_PlayerNickName->text, "n" + c.opponent->PlayerInfo().PlayerID);
        ASSERT_EQ(Children(w.GO_CardContainer), 2);
        EXPECT_FLOAT_EQ(w.GO_CardContainer->transform().child(0).local_scale().x, 0.8f);
        const auto requests = peer.requests_for(kDeckByNum);
        ASSERT_EQ(requests.size(), asked + 1);
        EXPECT_EQ(requests.back()["data"], (eng::Json{{"pid", c.opponent->PlayerInfo().PlayerID},
                                                       {"groupNum", c.opponent->DefenseCardgroupNum()}}));
        EXPECT_EQ(OpenBoxes(), 0) << "the deck is asked without the wait box";
        // The dialog has to be gone before the next case, or Show would reuse the living one.
        dialog->Hide();
        ASSERT_TRUE(WaitGone(dialog));
    }
}

TEST_F(ArenaDeckDialogsTest, TheButtonsRefuseWithoutCountsOrWithoutTheLocalPlayerAndElseStartTheBattle) {
    peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(2, 1, 10)));
    struct Case {
        const char* name;
        std::vector<eng::Json> ladder;
        const char* toast;  // null: the challenge goes out
    };
    // The first case has used 5 of 5 challenges, the last 2 of 5. In the second the ladder lacks
    // "me", so there is no local entry to take counts from.
    const std::vector<Case> cases{
        {"five of five used", {Entry("me", 3, "1001", 5, 5), Entry("p8", 8)}, "T223"},
        {"no local player on the map", {Entry("p8", 8), Entry("p9", 9)}, "T224"},
        {"counts left", {Entry("me", 3, "1001", 2, 5), Entry("p8", 8)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.ladder);
        // Toasts counts over the whole log, so entries from the case before must go.
        log->clear();
        auto dialog = OpenChallenge(Listed("p8"));
        ASSERT_TRUE(dialog);
        const size_t mark = Sent().size();
        // Both buttons refuse alike: two presses give two toasts and no command, and the dialog
        // stays open until the test hides it.
        if (c.toast) {
            Press(dialog->Wrapper()->Btn_ChallengeBtn);
            Press(dialog->Wrapper()->Btn_SweepBtn);
            EXPECT_EQ(Toasts(c.toast), 2);
            EXPECT_TRUE(CommandsSince(mark).empty()) << "nothing sent";
            EXPECT_TRUE(dialog->shown());
            dialog->Hide();
        } else {
            peer.reply_once(arena_commands::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()));
            Press(dialog->Wrapper()->Btn_ChallengeBtn);
            // The order is part of the comparison: the battle command goes first, the count
            // command second.
            EXPECT_EQ(CommandsSince(mark),
                      (std::vector<std::string>{arena_commands::kBeginArenaBattle, arena_commands::kAddArenaNum}));
        }
        // For the refused cases this waits on the test's own Hide. After a started challenge the
        // test hides nothing, so the dialog's disappearance proves that the challenge did it.
        ASSERT_TRUE(WaitGone(dialog)) << "a started challenge hides the dialog";
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
    }
}

TEST_F(ArenaDeckDialogsTest, ThePictureComesFromTheCacheOrLaterFromItsOwnRender) {
    // The deck reply is withheld for good, so the picture has to appear without it.
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    Load({Entry("me", 3), Entry("p8", 8, "1002")});
    LoadPictures();
    auto cached = OpenChallenge(Listed("p8"));
    ASSERT_TRUE(cached);
    const auto& raw = cached->Wrapper()->RawImage_HeroModel;
    // Compares pointers: the dialog shows the cached texture itself, not a copy.
    EXPECT_EQ(raw->texture.get(), arena->CardModelTextureDic().at(1002).get());
    EXPECT_EQ(eng::LayoutRect::of(raw->owner())->size_delta(), (eng::Vec2{600, 600})) << "native size";
    cached->Hide();
    ASSERT_TRUE(WaitGone(cached));

    // Role 1003 has no picture yet: the dialog waits for its render only.
    Load({Entry("me", 3), Entry("p8", 8, "1002"), Entry("p9", 9, "1003")});
    // p9 with role 1003 joined the ladder after the pictures were rendered, so the cache has no
    // entry for it and the image starts without a texture.
    auto waiting = OpenChallenge(Listed("p9"));
    ASSERT_TRUE(waiting);
    const auto& image = waiting->Wrapper()->RawImage_HeroModel;
    EXPECT_FALSE(image->texture);
    // The event carries a card id. Calling it by hand with 1002 shows that a dialog waiting for
    // 1003 does not take its texture on just any finished render.
    arena->OnCardModelRenderFinished.Call(1002);
    EXPECT_FALSE(image->texture) << "another card's render is ignored";
    LoadPictures();
    EXPECT_EQ(image->texture.get(), arena->CardModelTextureDic().at(1003).get());
    waiting->Hide();
    ASSERT_TRUE(WaitGone(waiting));
    EXPECT_EQ(arena->OnCardModelRenderFinished.Count(), 0) << "the hide unsubscribed";
}

TEST_F(ArenaDeckDialogsTest, OneDialogLivesAtATimeAndADeckErrorIsShown) {
    Load({Entry("me", 3), Entry("p8", 8), Entry("p9", 9)});
    // The rule's second argument is the server's error. It stays in force for the first dialog and
    // its reuse, until the next reply call replaces it.
    peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "NO_DECK"));
    auto first = OpenChallenge(Listed("p8"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(pump_until([&] { return Toasts("NO_DECK") == 1; }));
    EXPECT_EQ(first->Wrapper()->Text_Fighting->text, "") << "the power keeps what it showed";
    auto again = OpenChallenge(Listed("p9"));
    EXPECT_EQ(again, first) << "reused while it lives";
    EXPECT_EQ(ArenaChallengeDialogCtrl::dialogCtrl(), first);
    // The reuse asks again and is refused again, before the rule below changes.
    ASSERT_TRUE(pump_until([&] { return Toasts("NO_DECK") == 2; }));
    first->Hide();
    ASSERT_TRUE(WaitGone(first));
    EXPECT_EQ(ArenaChallengeDialogCtrl::dialogCtrl(), nullptr);
    // A deck reply after the hide touches nothing.
    peer.reply(kDeckByNum, Rule(Rule::Kind::Later, "", DeckReply(2, 1, 77)));
    // The Later rule holds the reply back until release_later, so the dialog can be hidden while
    // its request is still open.
    auto fresh = OpenChallenge(Listed("p9"));
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first) << "made anew after the hide";
    // Copied from the wrapper, so it can still be tested after the dialog and its widgets are
    // gone.
    auto container = fresh->Wrapper()->GO_CardContainer;
    // The first dialog, its reuse and this fresh one asked once each, which makes three. Waiting
    // for the third makes sure there is a held reply to release.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kDeckByNum).size() == 3; }));
    fresh->Hide();
    ASSERT_TRUE(WaitGone(fresh));
    peer.release_later(1);
    // No pending call left means the client has dealt with the late reply, so the checks below are
    // not made too early.
    ASSERT_TRUE(pump_until([&] { return rpc->PendingCount() == 0; }));
    EXPECT_FALSE(container) << "disposed with its dialog";
    EXPECT_EQ(Toasts("NO_DECK"), 2) << "the first and its reuse, not the late reply";
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

// ---------------------------------------------------------------- own decks

class ArenaOwnDeckTest : public ArenaDeckDialogsTest {
protected:
    // Deck 1 has two cards and power 100, deck 3 one card and 300, deck 4 none. The differing
    // counts and powers tell which deck a dialog shows; the empty deck is there to be refused.
    void SetUp() override {
        ArenaDeckDialogsTest::SetUp();
        // Numbered 1, 3, 4: option i is not deck i + 1.
        AddDeck(1, "A", 2, 100);
        AddDeck(3, "C", 1, 300);
        AddDeck(4, "D", 0, 0);
    }
    // Needs a ladder loaded with "me" in it, as the dialog takes the local entry from the arena
    // module.
    std::shared_ptr<ArenaMyCardGroupDialog> Open() {
        auto dialog = ArenaMyCardGroupDialog::Show(arena->LocalArenaPlayerData());
        EXPECT_TRUE(WaitShown(dialog));
        return dialog;
    }
    static std::string Caption(const eng::Ref<eng::Dropdown>& d) { return d->caption_text ? d->caption_text->text : "?"; }
};

TEST_F(ArenaOwnDeckTest, TheOptionsFollowTheDecksAndTheCurrentDecksShow) {
    Load({Entry("me", 3, "1001", 0, 5, 1, 3), Entry("p8", 8)});
    const size_t mark = Sent().size();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto& w = *dialog->Wrapper();
    EXPECT_EQ(dialog->OptionNums(), (std::vector<int>{1, 3, 4}));
    for (const auto* dropdown : {w.Dropdown_AttackCardgroup.get(), w.Dropdown_DefenseCardgroup.get()}) {
        ASSERT_EQ(dropdown->options.size(), 3u);
        EXPECT_EQ(dropdown->options[1].text, "C");
    }
    EXPECT_EQ(w.Dropdown_AttackCardgroup->value(), 0);
    EXPECT_EQ(w.Dropdown_DefenseCardgroup->value(), 1) << "deck 3 is the second option";
    EXPECT_EQ(Caption(w.Dropdown_AttackCardgroup), "A");
    EXPECT_EQ(Caption(w.Dropdown_DefenseCardgroup), "C");
    EXPECT_EQ(w.Text_AttackFighting->text, "100");
    EXPECT_EQ(w.Text_DefenseFighting->text, "300");
    ASSERT_EQ(Children(w.GO_AttactCardGroupContainer), 2);
    EXPECT_EQ(Children(w.GO_DefenseCardGroupContainer), 1);
    EXPECT_FLOAT_EQ(w.GO_AttactCardGroupContainer->transform().child(0).local_scale().x, 0.7f);
    EXPECT_EQ(w.Text_CardGroupTitle->text, "T220");
    EXPECT_EQ(w.Text_PlayerNickName->text, "nme");
    // Setting the values ran the handlers with the current decks: nothing asked.
    dialog->OnChangeCardGroupValue(AreanGroupType::Attack, 0);
    EXPECT_TRUE(CommandsSince(mark).empty());
    EXPECT_EQ(Toasts("T235"), 0);
}

TEST_F(ArenaOwnDeckTest, AnEmptyDeckIsRefusedAndAChangeGoesToTheServer) {
    Load({Entry("me", 3, "1001", 0, 5, 1, 1), Entry("p8", 8)});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto& w = *dialog->Wrapper();
    const size_t mark = Sent().size();
    // Option 2 is deck 4, which has no cards. The refusal happens on the client: a toast, the old
    // option back and no command.
    w.Dropdown_DefenseCardgroup->choose(2);
    EXPECT_EQ(Toasts("T235"), 1);
    EXPECT_EQ(w.Dropdown_DefenseCardgroup->value(), 0) << "back on the current deck";
    EXPECT_TRUE(CommandsSince(mark).empty());

    // The server answers with the player's whole entry, now naming deck 3 for defence, and the
    // dialog's player ends up with that number.
    peer.reply_once(arena_commands::kChangeArenaCardGroup,
                    Rule(Rule::Kind::Now, "", Entry("me", 3, "1001", 0, 5, 1, 3)));
    // Option 1 maps to deck 3, so the request carries 3, not the index.
    w.Dropdown_DefenseCardgroup->choose(1);
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && Caption(w.Dropdown_DefenseCardgroup) == "C"; }));
    const auto sent = peer.requests_for(arena_commands::kChangeArenaCardGroup);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"cardGroupType", "ArenaDefense"}, {"cardGroupNum", 3}}));
    EXPECT_EQ(dialog->ArenaPlayer()->DefenseCardgroupNum(), 3);
    EXPECT_EQ(w.Text_DefenseFighting->text, "300");
    // Gives the container a frame before its cards are counted: deck A's two must be gone and deck
    // C's one in place.
    step();
    ASSERT_EQ(Children(w.GO_DefenseCardGroupContainer), 1);
    EXPECT_FLOAT_EQ(w.GO_DefenseCardGroupContainer->transform().child(0).local_scale().x, 0.7f);
    EXPECT_EQ(w.Dropdown_DefenseCardgroup->value(), 1);
}

TEST_F(ArenaOwnDeckTest, AFailedChangeShowsTheUnchangedDeckAgain) {
    Load({Entry("me", 3, "1001", 0, 5, 1, 1), Entry("p8", 8)});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto& w = *dialog->Wrapper();
    // Deck 3 has a card, so the client lets the choice through and the refusal comes from the
    // server.
    peer.reply_once(arena_commands::kChangeArenaCardGroup, Rule(Rule::Kind::Now, "BUSY"));
    w.Dropdown_AttackCardgroup->choose(1);
    // The request is counted as well, because the wait box is also closed before anything is sent
    // and that half alone could hold too early.
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && peer.requests_for(arena_commands::kChangeArenaCardGroup).size() == 1; }));
    step();
    EXPECT_EQ(w.Dropdown_AttackCardgroup->value(), 0) << "the choice is set back";
    EXPECT_EQ(Caption(w.Dropdown_AttackCardgroup), "A");
    EXPECT_EQ(w.Text_AttackFighting->text, "100");
    EXPECT_EQ(Children(w.GO_AttactCardGroupContainer), 2) << "deck A's two cards, not deck C's one";
    EXPECT_EQ(dialog->ArenaPlayer()->AttackCardgroupNum(), 1);
    dialog->Hide();
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(ArenaOwnDeckTest, ADeckTheEntryNamesButThePlayerLacksShowsNothing) {
    // The entry names 7 for attack, but the player owns 1, 3 and 4. The attack half stays empty
    // and an error is logged, while the defence half shows deck 1 with its power of 100.
    Load({Entry("me", 3, "1001", 0, 5, 7, 1), Entry("p8", 8)});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto& w = *dialog->Wrapper();
    EXPECT_EQ(w.Text_AttackFighting->text, "");
    EXPECT_EQ(Children(w.GO_AttactCardGroupContainer), 0);
    EXPECT_EQ(w.Text_DefenseFighting->text, "100");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no deck 7"));
}

// ---------------------------------------------------------------- preview and toggle

TEST_F(ArenaDeckDialogsTest, ThePreviewShowsTheDefenceDeckAndOffersTheChallengeOnlyWhenAsked) {
    Load({Entry("me", 3), Entry("p8", 8, "1002", 0, 5, 1, 4)});
    peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(4, 3, 450)));
    const std::string power = "T219" + std::to_string(CardGroupModel::CreateCardGroup(DeckReply(4, 3, 450))->Fighting);
    int challenged = 0;
    auto withChallenge = ArenaCardgroupPreviewDialogCtrl::Show(Listed("p8"), false, nullptr, [&] { ++challenged; });
    ASSERT_TRUE(withChallenge);
    // The callback decides the layout: with one, the options appear and the close button is
    // hidden; without one, as further below, it is the reverse.
    EXPECT_TRUE(Shown(withChallenge->Options));
    EXPECT_FALSE(Shown(withChallenge->CloseBtn));
    EXPECT_EQ(withChallenge->PlayerNickNameText->text, "【np8】");
    ASSERT_TRUE(pump_until([&] { return withChallenge->FightingPointText->text == power; }));
    EXPECT_EQ(Children(withChallenge->CardContainerGO), 3);
    EXPECT_EQ(peer.requests_for(kDeckByNum).back()["data"], (eng::Json{{"pid", "p8"}, {"groupNum", 4}}));
    withChallenge->OnClickYes();
    EXPECT_EQ(challenged, 1);
    withChallenge->OnChangeCardgroupValue(2);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "擂台防守阵容切换失效"));
    EXPECT_EQ(withChallenge->FightingPointText->text, power) << "the preview stays as it is";
    withChallenge->OnClickCloseBtn();
    step();
    EXPECT_TRUE(IsNone(withChallenge));

    // The leaderboard's preview: close only.
    auto board = ArenaCardgroupPreviewDialogCtrl::Show(Listed("p8"), false, nullptr, nullptr);
    ASSERT_TRUE(board);
    EXPECT_FALSE(Shown(board->Options));
    EXPECT_TRUE(Shown(board->CloseBtn));
    // Without a callback a yes just logs a warning; the counter stays at 1 from the first dialog.
    board->OnClickYes();
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "onDoClickChallenge is null"));
    EXPECT_EQ(challenged, 1);
}

TEST_F(ArenaDeckDialogsTest, TheHeroTogglesShowTheirMarkAndNameTheirHero) {
    auto parent = eng::SceneObject::create("Heroes");
    auto& group = parent->add<eng::ToggleGroup>();
    std::vector<std::string> chosen;
    std::vector<std::shared_ptr<ArenaHeroImgSelectItemCtrl>> items;
    // The two heroes are built from the same default record and differ in their pcid, so that is
    // what the callbacks note down.
    for (const char* pcid : {"h1", "h2"}) {
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record(pcid)), std::nullopt);
        items.push_back(ArenaHeroImgSelectItemCtrl::Show(&parent->transform(), hero, &group,
                                                         [&](std::shared_ptr<CardHeroModel> h) { chosen.push_back(h->pcid); }));
        ASSERT_TRUE(items.back());
    }
    EXPECT_EQ(items[0]->CardId(), 1001);
    items[0]->CurToggle->set_is_on(true);
    EXPECT_TRUE(Shown(items[0]->SelectFlagImg));
    items[1]->CurToggle->set_is_on(true);
    EXPECT_FALSE(Shown(items[0]->SelectFlagImg)) << "the group turned the first one off";
    EXPECT_TRUE(Shown(items[1]->SelectFlagImg));
    // Two entries, not three: a toggle that the group turns off does not report its hero.
    EXPECT_EQ(chosen, (std::vector<std::string>{"h1", "h2"}));
}

}  // namespace
}  // namespace arena_testing
