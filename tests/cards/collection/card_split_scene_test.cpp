// The split and rebirth screen against the game server: lists and filters,
// selection, the rebirth limit and select all, the preview, both commands,
// the cache per mode, the loader and the button looks.
#include <gtest/gtest.h>

#include "cards/collection/CardGroupEditView.h"
#include "engine/ui/html_color.h"
#include "tests/cards/collection/card_split_fixture.h"

namespace card_testing {
namespace {

// Runs the whole screen against the peer: a test sets the answers, enters, drives toggles and
// buttons, then compares the requests sent with what the screen shows. The helpers below read
// button looks and set up the rebirth cases.
class CardSplitSceneTest : public CardSplitTest {
protected:
    // The split list is requested on entering the screen, so its answer has to be in place before
    // Enter(). A test that needs other debris replaces the answer first.
    void SetUp() override {
        CardSplitTest::SetUp();
        // 101 and 105 orange, 107 purple; each orange returns 10 gold, a
        // purple 5 gold and one debris of 1001.
        AnswerSplitList(SplitList({{101, 4, 4}, {105, 4, 10}, {107, 3, 2}},
                                  {{"4", {{5, 2, 10}}}, {"3", {{5, 2, 5}, {6, 1001, 1}}}}));
    }
    static bool Visible(const eng::Ref<eng::Button>& b) { return b && b->owner().active_self(); }
    // Finds both effects with one query for Shadow and requires them to have the same colour, so
    // callers can compare a single value.
    static eng::Color EffectColour(const eng::Ref<eng::Text>& text) {
        auto effects = text->owner().get_all<eng::Shadow>();
        EXPECT_EQ(effects.size(), 2u) << "the outline and the shadow";
        for (auto* e : effects) EXPECT_EQ(e->effect_color, effects.front()->effect_color);
        return effects.front()->effect_color;
    }
    // The grey look is a material on the button's image. A button in its normal look has no
    // material at all.
    static std::string MaterialShader(const eng::Ref<eng::Button>& b) {
        auto* image = b->owner().get<eng::Image>();
        return image && image->material ? image->material->shader_name : "";
    }
    // Held rebirth answers stay with the peer until released.
    void HoldRebirths() { peer.reply(Scene::kRebirthCmd, Rule(Rule::Kind::Later)); }
    // The button just opens the alert; the request goes out when OK is clicked.
    void ConfirmRebirth(Scene& scene) {
        scene.RebirthButton->press();
        alert_testing::ClickOk();
    }
    // The rebirth mode with p1 and p2 (p2 in a deck) offered and both selected.
    Scene* SelectTwoForRebirth() {
        // An empty split list lets Enter() finish without debris. The heroes have to be owned
        // before the mode switch, because the rebirth list leaves out pcids the player does not
        // own.
        AnswerSplitList(SplitList({}, {}));
        OwnHero("p1", 2);
        OwnHero("p2", 4);
        // Both pcids are named as in a team, so the starting filter would list neither. The
        // in-team toggle must be on before the clicks below can find their items.
        AnswerRebirthList(RebirthList({"p1", "p2"}, "p1,p2"));
        Scene* scene = Enter();
        if (!scene) return nullptr;
        Rebirth(*scene);
        scene->ShowInTeamToggle->set_is_on(true);
        Settle(*scene);
        // The click order is the order of the pcids in the request, "p1,p2".
        Click(*scene, "p1");
        Click(*scene, "p2");
        return scene;
    }
};

TEST_F(CardSplitSceneTest, TheSplitPreviewSumsTheSelectionAndPutsANewDebrisEntryFirst) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"107", "101", "105"})) << "lowest rarity first";
    Click(*scene, "101");
    Click(*scene, "105");
    // 4 pieces of 101 and 10 of 105 at 10 each: 40 + 100 = 140, merged into one entry.
    EXPECT_EQ(Preview(*scene), (std::vector<Give>{{5, 2, 140}}));

    // The 10 s hold leaves one piece of 105 and the press leaves three of 101, so the preview
    // follows count steps as well as clicks: 30 + 10 = 40.
    Item(*scene, "105")->OnLongPressSubCardDebrisNum(10);
    Item(*scene, "101")->SubCardDebrisBtn->press();
    EXPECT_EQ(Preview(*scene), (std::vector<Give>{{5, 2, 40}})) << "counts 3 and 1 of 10 each: one entry";

    // Both pieces of 107 are chosen: 2 x 5 raises the 40 to 50, and 2 x 1 of debris 1001 makes a
    // second entry.
    Click(*scene, "107");
    EXPECT_EQ(Preview(*scene), (std::vector<Give>{{6, 1001, 2}, {5, 2, 50}})) << "the new debris entry goes first";
    // The panel order and the text order differ on purpose here: the panel puts debris in front,
    // while the text, which is what the split request sends, keeps the order of creation.
    EXPECT_EQ(scene->ReturnTriples(), "5,2,50,6,1001,2") << "the entries in the order they were made";

    // Deselecting subtracts each item's current share, 30 and 10, and leaves the 10 that belongs
    // to 107.
    Click(*scene, "101");
    Click(*scene, "105");
    EXPECT_EQ(Preview(*scene), (std::vector<Give>{{6, 1001, 2}, {5, 2, 10}}));
    // With the last item gone, entries that reach zero leave both the panel and the dictionary.
    Click(*scene, "107");
    step();
    EXPECT_TRUE(Preview(*scene).empty());
    EXPECT_EQ(scene->returnAwardResItemDic.Count(), 0);
}

TEST_F(CardSplitSceneTest, TheSplitSendsTheSelectionWithItsTotalAndShowsTheServersReturn) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    // This press must send nothing; the check further down for exactly one split request covers it
    // too.
    scene->SplitButton->press();
    EXPECT_TRUE(Toasted("[404]")) << "nothing chosen";
    Click(*scene, "101");
    Click(*scene, "105");

    eng::Json answer{{"subSuccess", true}};
    answer["costRes"] = Block("subResource", {{6, 101, 0}, {6, 105, 0}});
    answer["returnAward"] = Block("addResource", {{5, 2, 140}});
    peer.reply(Scene::kSplitCmd, Rule(Rule::Kind::Now, "", answer));
    // Counted just before the press, so the difference is the one mask of this command.
    const size_t masks = boxes.size();
    scene->SplitButton->press();
    Settle(*scene);
    EXPECT_EQ(boxes.size(), masks + 1) << "the split waits under the mask";
    const auto sent = Requests(Scene::kSplitCmd);
    ASSERT_EQ(sent.size(), 1u);
    // Both texts are runs of type,id,count triples: 4 of 101 and 10 of 105 go in, 4 x 10 + 10 x 10
    // = 140 comes back.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"costResStr", "6,101,4,6,105,10"}, {"returnResStr", "5,2,140"}}));

    std::vector<std::string> order;
    for (const auto& r : Sent()) order.push_back(r["rpcCmd"]);
    EXPECT_EQ(order, (std::vector<std::string>{Scene::kGetSplitCmd, Scene::kSplitCmd, Scene::kGetSplitCmd}))
        << "the answer reloads the list by force";
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->txtTitle->text, "[408]");
    ASSERT_EQ(dialogs[0]->items.size(), 1u);
    EXPECT_EQ(dialogs[0]->items[0]->data()->Count, 140);
    EXPECT_EQ(UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", "2")->num(), 140);
    EXPECT_EQ(UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "6", "101")->subNum(), 0);
    EXPECT_TRUE(scene->selectCardSplitItemIDList.empty()) << "the list was rebuilt";
}

TEST_F(CardSplitSceneTest, ARefusedSplitToastsAndAppliesNothing) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    // Just the JSON boolean true counts as success. The string "true" and the number 1 are refused
    // like false, without being converted.
    for (const eng::Json& flag : {eng::Json(false), eng::Json("true"), eng::Json(1)}) {
        // The item has to be chosen again in each round, because the reload after a refusal clears
        // the selection.
        Click(*scene, "105");
        // The 999 is a marker: if a refused answer were applied, it would show up in the resource
        // pool or in a dialog.
        eng::Json answer{{"subSuccess", flag}, {"returnAward", Block("addResource", {{5, 2, 999}})}};
        peer.reply(Scene::kSplitCmd, Rule(Rule::Kind::Now, "", answer));
        const size_t lists = Requests(Scene::kGetSplitCmd).size();
        // Without this, a toast from the previous round would satisfy the check.
        log->clear();
        scene->SplitButton->press();
        Settle(*scene);
        EXPECT_TRUE(Toasted("[409]")) << flag;
        EXPECT_TRUE(Dialogs().empty()) << flag;
        EXPECT_EQ(UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", "2")->num(), 0) << flag;
        EXPECT_EQ(Requests(Scene::kGetSplitCmd).size(), lists + 1) << "reloaded anyway";
        EXPECT_TRUE(scene->selectCardSplitItemIDList.empty()) << flag;
    }
}

TEST_F(CardSplitSceneTest, AnErrorAnswerIsLoggedAndTheListStays) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    Click(*scene, "105");
    // An error answer takes a different path from a refusal: it is logged, the list is not
    // rebuilt, and the selection survives for another try.
    peer.reply(Scene::kSplitCmd, Rule(Rule::Kind::Now, "SPLIT_REFUSED"));
    scene->SplitButton->press();
    Settle(*scene);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "SPLIT_REFUSED"));
    EXPECT_EQ(Listed(*scene).size(), 3u);
    EXPECT_EQ(scene->selectCardSplitItemIDList, (std::vector<std::string>{"105"}));
}

TEST_F(CardSplitSceneTest, FiltersDecideTheItemsAndTheSelectAllButton) {
    // Debris 102 has none owned, and 103 has a rarity beyond the filter toggles, so each drops out
    // at a different stage.
    AnswerSplitList(SplitList({{101, 4, 4}, {102, 2, 0}, {103, 7, 5}, {107, 3, 2}}, {{"4", {{5, 2, 10}}}}));
    OwnHero("p1", 1);
    OwnHero("p2", 2);
    OwnHero("p3", 4);
    AnswerRebirthList(RebirthList({"p1", "p2", "p3"}, "p2"));
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"107", "101", "103"})) << "no item for none owned";
    // The select all button needs both a rarity toggle that is on and at least one listed item.
    // The checks below take away one condition at a time.
    EXPECT_FALSE(Visible(scene->SelectAllButton)) << "no rarity toggle on, even with items";
    Rarity(*scene, 4, true);
    Settle(*scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"101"})) << "rarity 7 matches no toggle";
    EXPECT_TRUE(Visible(scene->SelectAllButton));
    // Toggle 0 matches none of these debris, so the list is empty while a toggle is still on, and
    // the button hides for lack of items.
    Rarity(*scene, 0, true);
    Rarity(*scene, 4, false);
    Settle(*scene);
    EXPECT_TRUE(Listed(*scene).empty());
    EXPECT_FALSE(Visible(scene->SelectAllButton)) << "a toggle on but nothing left";

    Rebirth(*scene);
    EXPECT_FALSE(scene->RarityFilterToggleList[0]->is_on()) << "a mode switch turns the rarities off";
    // p2 is the one card in a team, so it is missing here and is the only one listed once the
    // in-team toggle is on.
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"p1", "p3"})) << "cards outside every deck";
    scene->ShowInTeamToggle->set_is_on(true);
    Settle(*scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"p2"}));
    EXPECT_TRUE(scene->ShowInTeamImg->active_self());
    EXPECT_FALSE(scene->ShowNotInTeamImg->active_self());
    // p2 has rarity 2. The team filter and the rarity filter must both match, so toggle 4 leaves
    // nothing.
    Rarity(*scene, 4, true);
    Settle(*scene);
    EXPECT_TRUE(Listed(*scene).empty()) << "in a deck and orange: none";

    // Rarity toggle 4 and the in-team toggle are both on at this point. The full debris list shows
    // that the switch clears the first and that debris ignore the second.
    scene->_labelList[0]->toggle->set_is_on(true);
    Settle(*scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"107", "101", "103"})) << "debris are never filtered by deck";
    EXPECT_FALSE(scene->ShowInTeamToggle->owner().active_self());
}

TEST_F(CardSplitSceneTest, BadOrMissingListEntriesAreSkipped) {
    // The key "four" is not a number, so that return entry is logged and dropped while rarity 4 is
    // kept.
    eng::Json answer = SplitList({{101, 4, 4}}, {{"4", {{5, 2, 10}}}, {"four", {{5, 2, 99}}}});
    AnswerSplitList(answer);
    OwnHero("p1", 1);
    OwnHero("p2", 2);
    eng::Json rebirth = RebirthList({"p1", "p2", "p9"}, "");
    // Takes p2 out of the offered pcids although its award entry is still there. A card is listed
    // when it is offered here, owned, and has an award entry with its pcid.
    rebirth["allCardPcidStr"] = "p1,p9";
    // An entry without a pcId must not stop the ones around it from being read.
    rebirth["cardRebirthAwardList"].push_back({{"cardSplitAwardRes", Block("previewResource", {{5, 2, 1}})}});
    AnswerRebirthList(rebirth);
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "'four'"));
    EXPECT_EQ(scene->cardDebrisReturnAwardDic.Keys(), (std::vector<int>{4}));
    Rebirth(*scene);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"p1"})) << "p2 not offered, p9 not owned, one without a pcid";

    scene->_labelList[0]->toggle->set_is_on(true);
    Settle(*scene);
    answer.erase("cardDebrisSplitAwardDic");
    AnswerSplitList(answer);
    // The true forces a new request past the cached list. The items are rebuilt in the callback,
    // since the new data is there only once the answer has arrived.
    scene->GetSplitCardDebrisData([scene] { scene->ShowCardSplitItems(); }, true);
    Settle(*scene);
    ASSERT_EQ(Listed(*scene), (std::vector<std::string>{"101"})) << "a missing return map returns nothing";
    Click(*scene, "101");
    EXPECT_TRUE(Preview(*scene).empty());
}

TEST_F(CardSplitSceneTest, RebirthTakesAtMostSixAndSelectAllFillsUpToSix) {
    AnswerSplitList(SplitList({}, {}));
    // Eight cards, two more than the limit of six, so both a click and select all have something
    // to refuse.
    std::vector<std::string> pcids;
    for (int i = 1; i <= 8; ++i) {
        pcids.push_back("p" + std::to_string(i));
        OwnHero(pcids.back(), 1);
    }
    AnswerRebirthList(RebirthList(pcids, ""));
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    Rebirth(*scene);
    ASSERT_EQ(Listed(*scene), pcids);

    for (int i = 0; i < 6; ++i) Click(*scene, pcids[i]);
    EXPECT_FALSE(Toasted("[402]"));
    // The seventh click toasts and leaves the item itself deselected, so the item and the scene's
    // list agree.
    Click(*scene, "p7");
    EXPECT_TRUE(Toasted("[402]"));
    EXPECT_FALSE(Item(*scene, "p7")->IsSelected());
    EXPECT_EQ(scene->selectCardSplitItemIDList.size(), 6u);
    // Called directly because the button is hidden while no rarity toggle is on.
    scene->OnClickSelectAll();
    EXPECT_EQ(scene->SelectAllBtnText->text, "[403]");
    EXPECT_EQ(scene->selectCardSplitItemIDList.size(), 6u) << "six by hand: only the text changes";

    // Each of these cards has rarity 1, so the list stays the same, but the rebuild clears the
    // selection, resets the button text and makes the button visible.
    Rarity(*scene, 1, true);
    Settle(*scene);
    EXPECT_TRUE(scene->selectCardSplitItemIDList.empty());
    EXPECT_EQ(scene->SelectAllBtnText->text, "[399]");
    ASSERT_TRUE(Visible(scene->SelectAllButton));
    Click(*scene, "p3");
    Click(*scene, "p5");
    scene->SelectAllButton->press();
    // Cards picked by hand keep their places; the rest are added in list order until there are
    // six, so p7 and p8 stay out.
    EXPECT_EQ(scene->selectCardSplitItemIDList, (std::vector<std::string>{"p3", "p5", "p1", "p2", "p4", "p6"}));
    EXPECT_EQ(scene->SelectAllBtnText->text, "[403]");
    // With the text at "[403]" the same button clears the selection, on the items as well as in
    // the scene's list.
    scene->SelectAllButton->press();
    EXPECT_TRUE(scene->selectCardSplitItemIDList.empty());
    for (const auto& id : pcids) EXPECT_FALSE(Item(*scene, id)->IsSelected()) << id;
    EXPECT_EQ(scene->SelectAllBtnText->text, "[399]");
}

TEST_F(CardSplitSceneTest, SelectAllInSplitModeTakesEveryItem) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    // Called directly, since no rarity toggle is on and the button is hidden.
    scene->OnClickSelectAll();
    EXPECT_EQ(scene->selectCardSplitItemIDList, (std::vector<std::string>{"107", "101", "105"}));
    // 2 x 5 + 4 x 10 + 10 x 10 = 150, plus the two pieces of 1001 that come from 107.
    EXPECT_EQ(Preview(*scene), (std::vector<Give>{{6, 1001, 2}, {5, 2, 150}}));
}

TEST_F(CardSplitSceneTest, TheRebirthConfirmationWarnsOfDecksBeforeOrangeCards) {
    AnswerSplitList(SplitList({}, {}));
    // One card for each combination: a is plain, o is orange, da is in a deck, do is both.
    OwnHero("a", 2);
    OwnHero("o", 4);
    OwnHero("da", 2);
    OwnHero("do", 4);
    AnswerRebirthList(RebirthList({"a", "o", "da", "do"}, "da,do"));
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    Rebirth(*scene);
    // With nothing selected there is a toast and no alert, so there is nothing to confirm.
    scene->RebirthButton->press();
    EXPECT_TRUE(Toasted("[404]"));
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    // The orange warning must not depend on which card was picked first, hence both orders. A
    // selection with the orange card do still gets the deck text, so the deck check comes before
    // the orange one.
    const struct {
        bool inTeam;
        std::vector<std::string> pick;
        const char* text;
    } cases[] = {{false, {"a"}, "[405]"},          {false, {"a", "o"}, "[407]"}, {false, {"o", "a"}, "[407]"},
                 {true, {"do", "da"}, "[406]"},    {true, {"da", "do"}, "[406]"}};
    for (const auto& c : cases) {
        (c.inTeam ? scene->ShowInTeamToggle : scene->ShowNotInTeamToggle)->set_is_on(true);
        Settle(*scene);
        // Rebuilds the list to drop the picks of the case before, also when the toggle was already
        // on and setting it changed nothing.
        scene->ShowCardSplitItems();
        Settle(*scene);
        for (const auto& id : c.pick) Click(*scene, id);
        scene->RebirthButton->press();
        EXPECT_EQ(alert_testing::AlertText(), c.text) << c.pick.front();
    }
    EXPECT_TRUE(Requests(Scene::kRebirthCmd).empty()) << "nothing confirmed";
}

TEST_F(CardSplitSceneTest, ARebirthRefreshesTheCardsInPlaceShowsTheReturnAndReloadsBothLists) {
    Scene* scene = SelectTwoForRebirth();
    ASSERT_TRUE(scene);
    // Kept to prove later that the refresh updates this same object and does not put a new one in
    // its place.
    const auto p1 = cards->GetCardByPcid("p1");
    ASSERT_EQ(p1->card_level, 1);

    // The answer is held back so that the second confirm falls while the first request is still
    // waiting.
    HoldRebirths();
    const size_t masks = boxes.size();
    ConfirmRebirth(*scene);
    ConfirmRebirth(*scene);
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(Scene::kRebirthCmd).empty(); }));
    const auto sent = Requests(Scene::kRebirthCmd);
    ASSERT_EQ(sent.size(), 1u) << "a second confirm while the first waits sends nothing";
    // Two cards at 100 each, the default return of RebirthList, give 200.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"selectCardPcid", "p1,p2"}, {"returnAwardStr", "5,2,200"}}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "still waiting"));
    EXPECT_TRUE(scene->RebirthInFlight());
    // No mask blocks the screen during a rebirth, so the in-flight mark is what keeps a second
    // confirm from sending again.
    EXPECT_EQ(boxes.size(), masks) << "the rebirth goes without the wait mask";

    eng::Json record = hero_db::Record("p1", 7);
    record["card_id"] = 1012;
    // The second record names a card the player does not own; it is warned about and skipped.
    eng::Json answer{{"newCardInfo", eng::Json::array({record, {{"pcid", "ghost"}}})},
                     {"returnRes", Block("addResource", {{5, 2, 200}})}};
    // The answer has to be set before release_later, which lets the held request be answered.
    peer.reply(Scene::kRebirthCmd, Rule(Rule::Kind::Now, "", answer));
    // Taken before the release, so the checks below count just the reloads caused by this answer.
    const size_t splitLists = Requests(Scene::kGetSplitCmd).size(), rebirthLists = Requests(Scene::kGetRebirthCmd).size();
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return !scene->RebirthInFlight(); }));
    Settle(*scene);
    EXPECT_EQ(cards->GetCardByPcid("p1"), p1);
    EXPECT_EQ(p1->card_level, 7) << "the module's own card, refreshed in place";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "'ghost'"));
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->txtTitle->text, "[410]");
    EXPECT_EQ(UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", "2")->num(), 200);
    EXPECT_EQ(Requests(Scene::kGetRebirthCmd).size(), rebirthLists + 1);
    EXPECT_EQ(Requests(Scene::kGetSplitCmd).size(), splitLists + 1);
    std::vector<std::string> after;
    for (const auto& r : Sent()) after.push_back(r["rpcCmd"]);
    // The total is the last request of the sequence, after both list reloads.
    EXPECT_EQ(after.back(), kTotal) << "the total combat power follows";

    // The reload cleared the selection, so a card has to be chosen again before the next confirm.
    Click(*scene, "p1");
    ConfirmRebirth(*scene);
    ASSERT_TRUE(pump_until_frozen([&] { return Requests(Scene::kRebirthCmd).size() == 2; })) << "the mark is cleared";
}

TEST_F(CardSplitSceneTest, ARebirthWithoutAReturnReloadsNothingButStillReportsTheTotal) {
    AnswerSplitList(SplitList({}, {}));
    OwnHero("p1", 2);
    AnswerRebirthList(RebirthList({"p1"}, ""));
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    Rebirth(*scene);
    Click(*scene, "p1");
    eng::Json record = hero_db::Record("p1", 4);
    record["card_id"] = 1012;
    // This answer has no returnRes. The card is still refreshed and the total still asked for, but
    // the dialog and both reloads depend on the return.
    peer.reply(Scene::kRebirthCmd, Rule(Rule::Kind::Now, "", eng::Json{{"newCardInfo", eng::Json::array({record})}}));
    const size_t lists = Requests(Scene::kGetRebirthCmd).size() + Requests(Scene::kGetSplitCmd).size();
    ConfirmRebirth(*scene);
    // The total is the closing request, so once it is seen a reload would already have been
    // counted.
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(kTotal).empty(); }));
    EXPECT_EQ(cards->GetCardByPcid("p1")->card_level, 4);
    EXPECT_EQ(Requests(Scene::kGetRebirthCmd).size() + Requests(Scene::kGetSplitCmd).size(), lists);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(scene->selectCardSplitItemIDList, (std::vector<std::string>{"p1"})) << "the list is kept";

    peer.reply(Scene::kRebirthCmd, Rule(Rule::Kind::Now, "REBIRTH_REFUSED"));
    // No click is needed first, because without a reload p1 is still selected.
    ConfirmRebirth(*scene);
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "REBIRTH_REFUSED"); }));
    EXPECT_FALSE(scene->RebirthInFlight()) << "an error clears the mark";
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"p1"}));
}

// A new card record that does not read is logged and skipped; the rest of the
// answer is handled: the other card, the return, the lists and the total.
TEST_F(CardSplitSceneTest, ARebirthRecordThatDoesNotReadIsSkippedAndTheRestIsHandled) {
    Scene* scene = SelectTwoForRebirth();
    ASSERT_TRUE(scene);
    eng::Json broken = hero_db::Record("p2", 9);
    broken.erase("pawnData");
    eng::Json record = hero_db::Record("p1", 7);
    record["card_id"] = 1012;
    // The unreadable record comes first, so p1 is refreshed only if the loop goes on after the
    // failure.
    peer.reply(Scene::kRebirthCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"newCardInfo", eng::Json::array({broken, record})},
                              {"returnRes", Block("addResource", {{5, 2, 200}})}}));
    const size_t splitLists = Requests(Scene::kGetSplitCmd).size(), rebirthLists = Requests(Scene::kGetRebirthCmd).size();
    ConfirmRebirth(*scene);
    // Waits for the total as well as the mark, so the checks do not run halfway through handling
    // the answer.
    ASSERT_TRUE(pump_until_frozen([&] { return !scene->RebirthInFlight() && !peer.requests_for(kTotal).empty(); }));
    Settle(*scene);
    // Exactly one error: the record is skipped once and not tried again.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "skipped the card 'p2'"), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "pawnData")) << "the missing key is named";
    EXPECT_EQ(cards->GetCardByPcid("p1")->card_level, 7) << "the record after it still refreshes";
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", "2")->num(), 200);
    EXPECT_EQ(Requests(Scene::kGetRebirthCmd).size(), rebirthLists + 1);
    EXPECT_EQ(Requests(Scene::kGetSplitCmd).size(), splitLists + 1);
}

TEST_F(CardSplitSceneTest, EachModeKeepsItsDataUntilACommand) {
    OwnHero("p1", 2);
    AnswerRebirthList(RebirthList({"p1"}, ""));
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    // Two round trips between the modes. Each mode may ask the server on its first showing and
    // must use its stored data afterwards.
    Rebirth(*scene);
    scene->_labelList[0]->toggle->set_is_on(true);
    Settle(*scene);
    Rebirth(*scene);
    scene->_labelList[0]->toggle->set_is_on(true);
    Settle(*scene);
    EXPECT_EQ(Requests(Scene::kGetSplitCmd).size(), 1u) << "back to split uses the cache";
    EXPECT_EQ(Requests(Scene::kGetRebirthCmd).size(), 1u);
    EXPECT_EQ(Listed(*scene).size(), 3u);

    UIRoot::Forward(CardGroupEditView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); }));
    // The pointer has to be taken anew, because the earlier scene went with its view. The second
    // request shows that the cache does not outlive a visit.
    scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_EQ(Requests(Scene::kGetSplitCmd).size(), 2u) << "each visit asks again";
}

TEST_F(CardSplitSceneTest, TheLoaderMakesOneItemPerFrameAndARebuildStartsOver) {
    UIRoot::Forward(CardSplitView::Command);
    // Enter() would wait for the finished list, so this stops as soon as the data has arrived,
    // with the loader still at work.
    ASSERT_TRUE(pump_until_frozen([&] {
        auto v = View();
        return v && v->wrapper && !v->wrapper->cardDebrisDataList.empty();
    }));
    Scene* scene = View()->wrapper.get();
    const int made = scene->allCardSplitItemInSelectPanel.Count();
    EXPECT_GE(made, 1);
    EXPECT_LT(made, 3);
    step();
    EXPECT_EQ(scene->allCardSplitItemInSelectPanel.Count(), made + 1) << "one more a frame";
    // 107 has the lowest rarity and is made first, so it is sure to exist here.
    Click(*scene, "107");
    Rarity(*scene, 4, true);
    EXPECT_TRUE(scene->selectCardSplitItemIDList.empty());
    EXPECT_TRUE(scene->returnAwardResItemDic.Count() == 0);
    // Read without a frame in between: the rebuild makes its first item at once and leaves the
    // rest to the loader.
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"101"})) << "the old loader stopped";
    // More frames than the one item left needs. A loader still running from before would add 107
    // in them.
    step(3);
    EXPECT_EQ(Listed(*scene), (std::vector<std::string>{"101", "105"}));
    // The panel's children are counted too, so old item objects cannot linger outside the
    // dictionary.
    EXPECT_EQ(scene->CardSelectPanelContentGo->transform().child_count(), 2);
    for (const auto& id : Listed(*scene))
        EXPECT_EQ(Item(*scene, id)->gameObject->transform().local_scale(), (eng::Vec3{0.8f, 0.8f, 1}));

    auto* content = scene->CardSelectPanelContentGo->get<eng::LayoutRect>();
    // The limit for scrolling back is 250 inclusive: 249 stays where it is through a rebuild, 250
    // moves.
    content->set_anchored_position({0, 249});
    Rarity(*scene, 3, true);
    advance(0.5);
    EXPECT_EQ(content->anchored_position().y, 249) << "below 250 it stays";
    content->set_anchored_position({0, 250});
    Rarity(*scene, 3, false);
    // Halfway through the 0.3 s the content must still be on its way, which tells a glide from a
    // jump. The next 0.2 s takes it past the end.
    advance(0.15, 0.05f);
    EXPECT_GT(scene->CardSelectPanelContentGo->transform().local_position().y, 0);
    advance(0.2, 0.05f);
    EXPECT_EQ(scene->CardSelectPanelContentGo->transform().local_position().y, 0) << "back to 0 in 0.3 s";

    // Leaving mid-load: the scene goes and its loader with it.
    const eng::Ref<eng::SceneObject> sceneObject(scene->gameObject);
    // Starts a new load so that the screen is left with a loader at work.
    Rarity(*scene, 3, true);
    UIRoot::Forward(CardGroupEditView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); }));
    // Extra frames in which a loader that outlived its scene would still run.
    step(2);
    EXPECT_FALSE(sceneObject);
}

TEST_F(CardSplitSceneTest, TheCommandButtonsLookGreyUntilSomethingIsChosen) {
    Scene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(Visible(scene->SplitButton));
    EXPECT_FALSE(Visible(scene->RebirthButton));
    EXPECT_EQ(scene->OperationTipsText->text, "[400]");
    EXPECT_EQ(EffectColour(scene->SplitBtnText), *eng::parse_html_color("#5A4B43FF"));
    EXPECT_EQ(MaterialShader(scene->SplitButton), "Q41/UI/Gray");
    Click(*scene, "101");
    EXPECT_EQ(EffectColour(scene->SplitBtnText), *eng::parse_html_color("#9A5050FF"));
    EXPECT_EQ(MaterialShader(scene->SplitButton), "");
    EXPECT_FALSE(scene->SplitButton->owner().get<eng::Image>()->material);
    // Clicking the same item again empties the selection, and the look has to go back as well.
    Click(*scene, "101");
    EXPECT_EQ(MaterialShader(scene->SplitButton), "Q41/UI/Gray");

    Rebirth(*scene);
    EXPECT_FALSE(Visible(scene->SplitButton));
    EXPECT_TRUE(Visible(scene->RebirthButton));
    EXPECT_EQ(scene->OperationTipsText->text, "[401]");
    // The rebirth button starts grey too, since the mode switch leaves nothing selected.
    EXPECT_EQ(EffectColour(scene->RebirthBtnText), *eng::parse_html_color("#5A4B43FF"));
    std::vector<std::string> tabs;
    for (const auto& tab : scene->_labelList) tabs.push_back(tab->Name->text);
    // The titles are the language texts "[395]" and "[396]", broken after their second character.
    EXPECT_EQ(tabs, (std::vector<std::string>{"[3\r\n95]", "[3\r\n96]"})) << "the lantern breaks a long title";
    EXPECT_TRUE(Asked("Friend", "lantern_3_icon_1") && Asked("Friend", "lantern_3_icon_2"));
}

}  // namespace
}  // namespace card_testing
