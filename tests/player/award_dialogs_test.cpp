// The award dialogs: the receive dialog with its pop-in, sound and new-card
// reveals, the award popup beside its trigger, the level-up award dialog
// opened by the player update against the real game server, the naming
// dialog's requests and states, and the experience bar item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "flow/ConditionModule.h"
#include "flow/DialogNode.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/ResForwardInfoCtrl.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/PlayerExpInfoResItemCtrl.h"
#include "player/PlayerNameDialog.h"
#include "player/PlayerUpgradeAwardDialogCtrl.h"
#include "player/ResourceDetailInfo.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/map_host_templates.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/widgets/UILabel.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/presence.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/Dialog.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "tests/support/announced_points.h"

namespace card_testing {
namespace {

// The server call that refreshes the player record. Tests script its reply and count its requests
// under this name.
const char* const kUpdate = "main.logic_player_information.on_updatePlayerInfo";
// The frame length behind the timed checks; sample times such as 0.65 are whole multiples of it.
constexpr float kDt = 0.05f;

// Common ground for the dialog tests: writes the templates and the sound to disk, replaces the
// language texts, and offers awards and look-ups over what is open on the panel.
class AwardDialogsTest : public AwardItemsTest {
protected:
    // The base runs first because it provides device_root. The templates must be on disk before a
    // test shows a dialog that is built from them.
    void SetUp() override {
        AwardItemsTest::SetUp();
        store = device_root / "Resources";
        testing_support::WriteAwardDialogTemplates(store);
        // The sound asset below points to this clip, and its file name is what the played list
        // reports as "award".
        testing_support::award_templates::WriteFile(store / "BuildOut/Sounds/award.wav", R"({"length": 0.5})");
        testing_support::award_templates::WriteFile(store / "BuildOut/Sounds/UI/ui_awardcommon.asset",
                                                    R"({"type":"TAudioClip","clip":"BuildOut/Sounds/award.wav","groupTag":"UI"})");
        // Each key yields "L" and itself, so a test can see which text was asked for: 1023 becomes
        // "L1023". Key 1022 alone keeps a placeholder, to show that the level is filled in.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "1022" ? "升到{0}级" : "L" + key; });
    }
    void TearDown() override {
        // The look-up is set through a static call and would otherwise stay in force for the tests
        // that follow.
        HotBehaviour::SetLanguageLookup({});
        AwardItemsTest::TearDown();
    }
    // Frames of kDt covering `seconds` of game time.
    void run_for(double seconds) { step(static_cast<int>(seconds / kDt + 0.5), kDt); }

    static std::shared_ptr<AwardData> Gold(int64_t count) { return AwardData::InitParse(ResourceType::COMMON, 2, count, 1); }
    // Id and pcid are separate, so two awards can share a card id and still hold different cards.
    // Reveals are keyed by the id.
    std::shared_ptr<AwardData> NewCard(int id, const std::string& pcid) {
        auto a = std::make_shared<AwardData>();
        a->ResType = ResourceType::CARD;
        a->ResId = id;
        a->Count = 1;
        a->CardAwardResData = Card(pcid);
        a->IsNewCard = true;
        return a;
    }
    std::vector<std::shared_ptr<DivinationInfoAlertCtrl>> Reveals() {
        return HotGameObjectExt::GetHotComponentsInChildren<DivinationInfoAlertCtrl>(*panel, true);
    }
    // The engine's list keeps growing during a test, so a caller that wants just the new sounds
    // has to note its size beforehand.
    static std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& p : eng::audio::played()) clips.push_back(p.clip);
        return clips;
    }
    // The loading alert may not exist yet, which counts as nothing open.
    static size_t OpenLoading() {
        AlertLoading* l = AlertLoading::Instance();
        return l ? l->OpenIds().size() : 0;
    }
    // Looks at the newest toast, which may be left from an earlier step. An empty string means
    // there is none or it has no label.
    static std::string LastToast() {
        auto toasts = AlertBoxMini::Instances();
        return toasts.empty() || !toasts.back()->labelText ? std::string() : toasts.back()->labelText->text;
    }

    std::filesystem::path store;
};

// ---------------------------------------------------------------- receive dialog

TEST_F(AwardDialogsTest, TheDialogSortsTheCallersListCentresShortRowsAndSoundsOnlyWhenGained) {
    // Four awards are centred and five are not, which pins the limit between them. The empty list
    // is checked too: it still centres and still sounds.
    const struct {
        int awards;
        bool preview;
        bool centred;
    } cases[] = {{4, false, true}, {5, false, false}, {2, true, true}, {0, false, true}};
    for (const auto& c : cases) {
        const size_t playedBefore = eng::audio::played().size();
        // Gold before debris: the sort puts debris first.
        AwardData::List list;
        // Five awards make two of gold followed by three of debris, the reverse of the sorted
        // order, so a missing sort would be noticed.
        for (int i = 0; i < c.awards; ++i)
            list.push_back(i < c.awards / 2 ? Gold(10 + i) : AwardData::InitParse(ResourceType::CardDebris, 1001, 3, 0));
        const size_t count = list.size();

        // The list is passed by reference and sorted in place, which is why the checks below
        // compare the items with the caller's own list.
        auto dialog = AwardReceiveDialog::Show("奖励", list, c.preview);
        ASSERT_TRUE(dialog) << c.awards;
        EXPECT_EQ(dialog->txtTitle->text, "奖励");
        ASSERT_EQ(dialog->items.size(), count);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                                   [](const auto& a, const auto& b) { return AwardHelper::LstAwardSort(*a, *b) < 0; }))
            << "the caller's list comes back sorted";
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(dialog->items[i]->data(), list[i]) << "items follow the sorted list";
        auto* row = eng::LayoutRect::of(*dialog->AwardContainer);
        if (c.centred) {
            EXPECT_EQ(row->pivot(), eng::Vec2(0.5f, 0.5f)) << c.awards;
            EXPECT_EQ(row->anchored_position(), eng::Vec2(0, 0)) << c.awards;
        } else {
            EXPECT_EQ(row->pivot(), eng::Vec2(0, 1)) << "the template's layout";
            EXPECT_EQ(row->anchored_position(), eng::Vec2(-300, 200));
        }
        EXPECT_EQ(Shown(dialog->GoFaguangFx), !c.preview);
        EXPECT_EQ(Shown(dialog->RibbonEffectGo), !c.preview);
        EXPECT_EQ(Shown(dialog->GainAwardPanel), !c.preview);
        EXPECT_EQ(Shown(dialog->PreviewAwardPanel), c.preview);
        EXPECT_EQ(dialog->isPreview, c.preview);
        // Gives a sound that starts a little late time to be recorded; otherwise the empty list
        // expected for a preview could pass too early.
        step(3, kDt);
        const std::vector<std::string> all = Played();
        const std::vector<std::string> played(all.begin() + static_cast<long>(playedBefore), all.end());
        EXPECT_EQ(played, c.preview ? std::vector<std::string>{} : std::vector<std::string>{"award"})
            << c.awards;
        EXPECT_EQ(OpenLoading(), 0u) << "no new card: no reveal mask";
        // Removes the dialog at once, so that the next case starts with a clean panel.
        eng::destroy_now(*dialog->gameObject);
    }
}

TEST_F(AwardDialogsTest, EveryItemPopsInAtOnceFromNothingOvershootingItsScale) {
    AwardData::List list{Gold(5), Gold(6), Gold(7)};
    auto dialog = AwardReceiveDialog::Show("t", list, false);
    ASSERT_EQ(dialog->items.size(), 3u);
    // The scale grows from 0 to 1.2 in 0.6 seconds and settles at 1 after 0.7. Halfway back it is
    // already 1.025 = 1.2 - 0.2 × 0.875, so the return is quickest at its start. All items share
    // each sample, so none may start later than another.
    const struct {
        double at;
        float scale;
    } samples[] = {{0, 0}, {0.3, 0.6f}, {0.6, 1.2f}, {0.65, 1.025f}, {0.7, 1}};
    double done = 0;
    for (const auto& s : samples) {
        // Advances by the difference from the last sample. run_for rounds to whole frames, so a
        // difference that comes out slightly under 0.05 still gives one frame.
        run_for(s.at - done);
        done = s.at;
        for (const auto& item : dialog->items)
            EXPECT_NEAR(item->transform->local_scale().x, s.scale, 1e-3) << "at " << s.at;
    }
}

TEST_F(AwardDialogsTest, NewCardsAreRevealedInListOrderOnceEachAfterTheMask) {
    // a and twin share card id 1001 but hold different cards; the gold between the new cards must
    // not break the chain.
    auto a = NewCard(1001, "pc-a"), twin = NewCard(1001, "pc-a2"), b = NewCard(1002, "pc-b");
    AwardData::List list{a, twin, Gold(3), b};
    auto dialog = AwardReceiveDialog::Show("t", list, false);
    EXPECT_EQ(OpenLoading(), 1u);
    // The mask is still up after 0.65 seconds and gone after 0.75, when the first reveal opens.
    // Both sides of that moment are checked.
    run_for(0.65);
    EXPECT_EQ(OpenLoading(), 1u);
    EXPECT_TRUE(Reveals().empty());
    run_for(0.1);
    EXPECT_EQ(OpenLoading(), 0u);
    auto reveals = Reveals();
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0]->card, a->CardAwardResData) << "the first new card of the list";
    EXPECT_EQ(reveals[0]->ownState, CardOwnedState::CARD_OWN_STATE_NO);
    EXPECT_FALSE(reveals[0]->showDivinationStyle);
    EXPECT_FALSE(Shown(reveals[0]->CloseMaskBtn)) << "hidden at once";
    // The dialog notes each revealed card id here, and this record is what makes it pass over the
    // twin.
    EXPECT_EQ(dialog->cardCord.count(1001), 1u);
    // The close control stays hidden for the first part of the popup, so a click has to wait until
    // it is back.
    run_for(0.85);
    ASSERT_TRUE(Shown(reveals[0]->CloseMaskBtn)) << "the popup brings it back";

    Click(reveals[0]->CloseMaskBtn->owner());
    // Closing a reveal clears the mark on the award it showed. The twin was never shown, so it
    // keeps its own.
    EXPECT_FALSE(a->IsNewCard);
    EXPECT_TRUE(twin->IsNewCard) << "its card id was revealed already";
    // One frame lets the closed popup disappear and the next one open; counting earlier could find
    // the wrong number.
    step(1, kDt);
    reveals = Reveals();
    ASSERT_EQ(reveals.size(), 1u) << "the first popup closed, the next one is open";
    EXPECT_EQ(reveals[0]->card, b->CardAwardResData);
    run_for(0.85);
    Click(reveals[0]->CloseMaskBtn->owner());
    step(1, kDt);
    EXPECT_FALSE(b->IsNewCard);
    // Long enough for a third popup to appear, had the twin been queued after all.
    run_for(1);
    EXPECT_TRUE(Reveals().empty()) << "the chain ends";
    EXPECT_TRUE(dialog->gameObject) << "the items stay behind the reveals";
}

TEST_F(AwardDialogsTest, AMarkedAwardWithoutItsCardIsPassedOverAndTheChainGoesOn) {
    auto bare = NewCard(1003, "pc-x");
    // The award is still marked as new, so the chain reaches it and must log and go on instead of
    // stopping or using a null card.
    bare->CardAwardResData = nullptr;
    auto b = NewCard(1002, "pc-b");
    AwardData::List list{bare, b};
    AwardReceiveDialog::Show("t", list, true);
    run_for(0.75);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "new card award without its card: 1003"));
    auto reveals = Reveals();
    ASSERT_EQ(reveals.size(), 1u) << "reveals happen in preview mode too";
    EXPECT_EQ(reveals[0]->card, b->CardAwardResData);
}

TEST_F(AwardDialogsTest, ClosingHidesEmptiesTheRevealsAndAsksTheTutorialTwice) {
    // Made before the dialog so that it hears what the close announces.
    testing_support::AnnouncedPoints announced;
    // Five: the row keeps the template's place, off the centre of the backdrop.
    AwardData::List list{Gold(4), Gold(5), Gold(6), Gold(7), Gold(8)};
    auto dialog = AwardReceiveDialog::Show("t", list, false);
    // None of these awards is a new card, so an entry is put in by hand; otherwise the map would
    // be empty before the close and the check would prove nothing.
    dialog->cardCord[1] = {};
    int closed = 0;
    dialog->closeFinishedCb.AddListener([&] { ++closed; });
    step(1, kDt);
    Click(dialog->BlurMask->owner());
    EXPECT_TRUE(dialog->cardCord.empty());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(IsNone(dialog));
    // Compared as a whole list, so the order counts and a third announcement would fail too.
    EXPECT_EQ(announced.points(), (std::vector<std::string>{"AdventureScene", "MainCityFooter"}));

    // A jump from an item's detail popup closes the dialog as well.
    AwardData::List again{Gold(9)};
    auto second = AwardReceiveDialog::Show("t", again, false);
    // The path goes from the item to its detail popup and from there to the first place the
    // resource can be found; following that link is what closes the dialog.
    second->items[0]->OnClickItem();
    auto popups = HotGameObjectExt::GetHotComponentsInChildren<ResourceDetailInfoCtrl>(*panel);
    ASSERT_EQ(popups.size(), 1u);
    auto forwards = HotGameObjectExt::GetHotComponentsInChildren<ResForwardInfoCtrl>(*popups[0]->btnShowDetail);
    ASSERT_FALSE(forwards.empty());
    forwards[0]->OnClick();
    step(1, kDt);
    EXPECT_TRUE(IsNone(second));
}

// ---------------------------------------------------------------- award popup

TEST_F(AwardDialogsTest, ThePopupIsMovedAndRefilledAndKeepsItsFirstTrigger) {
    auto first = eng::SceneObject::create("MissionA", &panel->transform());
    first->add<eng::LayoutRect>();
    auto other = eng::SceneObject::create("MissionB", &panel->transform());
    other->add<eng::LayoutRect>();
    auto& events = eng::EventSystem::current();
    // The popup watches the current selection and fades when it leaves the trigger, so the trigger
    // is selected before the popup opens.
    events.set_selected_game_object(first.get());

    auto popup = AwardModalCtrl::Show(*first, {Gold(1), Gold(2)}, {10, 20, 0});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->TriggerName, "MissionA");
    EXPECT_EQ(popup->Content->transform().child_count(), 2);
    // A second Show reuses the popup: it moves under the new parent and takes the new items and
    // place, but still answers to the name of the first trigger.
    auto again = AwardModalCtrl::Show(*other, {Gold(3), Gold(4), Gold(5)}, {30, 40, 5});
    EXPECT_EQ(again, popup) << "one popup";
    EXPECT_EQ(&popup->transform->parent()->owner(), other.get());
    EXPECT_EQ(eng::LayoutRect::of(*popup->gameObject)->anchored_position(), eng::Vec2(30, 40));
    EXPECT_FLOAT_EQ(popup->transform->local_position().z, 5);
    EXPECT_EQ(popup->TriggerName, "MissionA") << "set only when made";
    step(1, kDt);
    EXPECT_EQ(popup->Content->transform().child_count(), 3) << "the old items went at the end of the frame";

    // It stays while the selection is its trigger, inside it or under the wait mask.
    auto wait = eng::SceneObject::create("AlertWaitLoading(Clone)", &panel->transform());
    // The selection is a child of the mask and not the mask itself, so the check has to look up
    // through the parents.
    auto spinner = eng::SceneObject::create("Spinner", &wait->transform());
    for (eng::SceneObject* keep : {first.get(), popup->Content.get(), spinner.get()}) {
        events.set_selected_game_object(keep);
        // Half a second is longer than the 0.4 in which an unwanted popup vanishes below, so one
        // that survives this is really being kept.
        run_for(0.5);
        ASSERT_FALSE(IsNone(popup)) << keep->name();
    }
    // The popup now sits under this object, yet selecting it closes the popup, because the trigger
    // name is still "MissionA".
    events.set_selected_game_object(other.get());
    // After 0.25 seconds the popup is partly transparent but alive; another 0.15 finishes the fade
    // and destroys it.
    run_for(0.25);
    ASSERT_FALSE(IsNone(popup)) << "fading";
    EXPECT_LT(popup->gameObject->get<eng::CanvasGroup>()->alpha, 1.f);
    run_for(0.15);
    EXPECT_TRUE(IsNone(popup));
    // With the instance cleared, the next Show builds a new popup instead of reusing a dead one.
    EXPECT_EQ(AwardModalCtrl::Instance(), nullptr);
    events.set_selected_game_object(other.get());
    auto fresh = AwardModalCtrl::Show(*other, {Gold(1)}, {});
    EXPECT_EQ(fresh->TriggerName, "MissionB") << "a new popup takes its own parent's name";
}

// ---------------------------------------------------------------- level-up dialog

class LevelUpDialogTest : public AwardDialogsTest {
protected:
    // Listens for the level-up event of the player. The handler saves what it sees at that moment,
    // because the order of applying the award and opening the dialog cannot be read off
    // afterwards.
    void SetUp() override {
        AwardDialogsTest::SetUp();
        Modules::Add(ConditionModule::Command, std::make_shared<ConditionModule>());
        Player::LocalPlayer().OnPlayerLevelUp += eng::Delegate<void(const eng::Json&)>([this](const eng::Json& rst) {
            // Assigned on each level-up, so a null result in a battle replaces the dialog found by
            // the one before.
            fromReply = PlayerUpgradeAwardDialogCtrl::FromReply(rst);
            // resultCache in the reply shows that the award has already been applied when the
            // event fires.
            applied = rst["upgradeAward"].contains("resultCache");
            ++levelUps;
        });
    }
    // Sends a real update request and answers it with the new level and an award of gold. Returns
    // after the update has completed and the event has fired exactly once; a failed ASSERT in here
    // does not end the calling test.
    void LevelUp(int level) {
        // Starts from the ordinary player record so that the level is the one thing that changes.
        eng::Json info = PlayerMap("p-1");
        info["player_level"] = level;
        peer.reply(kUpdate, Rule(Rule::Kind::Now, "",
                                 eng::Json{{"levelChanged", "True"},
                                           {"playerInfo", info},
                                           {"upgradeAward",
                                            {{"addResource",
                                              {{"common",
                                                {{"dynamic_data", {{"5", {{"2", {{"r_num", 1500}, {"add_num", 500}}}}}}},
                                                 {"static_data",
                                                  {{"5", {{"2", {{"r_type", 5}, {"r_id", 2}, {"name", "gold"}, {"desc", ""},
                                                               {"img", "gold_big;gold_small"}, {"params", ""},
                                                               {"forward", ""}, {"rarity", 1}}}}}}}}}}}}}}));
        bool done = false;
        const int before = levelUps;
        Player::LocalPlayer().UpdatePlayerData([&] { done = true; }, {});
        ASSERT_TRUE(pump_until([&] { return done; }));
        ASSERT_EQ(levelUps, before + 1);
    }
    // Looks up what is on the panel, independently of the event, and gives null when no dialog is
    // open.
    std::shared_ptr<PlayerUpgradeAwardDialogCtrl> Dialog() {
        auto all = HotGameObjectExt::GetHotComponentsInChildren<PlayerUpgradeAwardDialogCtrl>(*panel);
        return all.empty() ? nullptr : all.back();
    }
    std::shared_ptr<PlayerUpgradeAwardDialogCtrl> fromReply;
    bool applied = false;
    int levelUps = 0;
};

// Two level-ups run in one test: the first opens the dialog, the second arrives in a battle and
// must not.
TEST_F(LevelUpDialogTest, ALevelChangeOpensTheDialogWithTheAppliedAwardsOutsideBattle) {
    LevelUp(7);
    step(1, kDt);
    auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(fromReply, dialog) << "the update reply names the dialog";
    EXPECT_TRUE(applied) << "the award was applied before the dialog listed it";
    EXPECT_EQ(dialog->AwardTitleText->text, "升到7级");
    EXPECT_EQ(dialog->ClickTipsText->text, "L1023");
    EXPECT_TRUE(TextureAsked("TalkerHead/Hero_1"));
    auto items = HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*dialog->AwardContainer);
    ASSERT_EQ(items.size(), 1u);
    // The reply holds a total of 1,500 and a gain of 500; the dialog lists the gain.
    EXPECT_EQ(items[0]->data()->Count, 500);
    EXPECT_EQ(items[0]->txtCount->text, "500");
    EXPECT_TRUE(DialogNode::wait()) << "dialogue waits while the dialog is up";

    // A view change sweeps it and lets dialogue go on.
    HotBaseDialog::OnChangeView();
    // No close control was clicked: the view change alone removes the dialog and must also release
    // the wait, or dialogue would hang.
    EXPECT_TRUE(IsNone(dialog));
    EXPECT_FALSE(DialogNode::wait());

    UIRoot::Forward("Battle");
    // Changing the view takes several frames; a level-up before the battle is recognised would
    // still open the dialog.
    ASSERT_TRUE(pump_until([] { return UIUtils::IsBattleScene(); }));
    LevelUp(8);
    EXPECT_FALSE(Dialog()) << "no dialog in a battle";
    EXPECT_EQ(fromReply, nullptr);
}

TEST_F(LevelUpDialogTest, AnEmptyListShowsTitleTipAndPortraitAndTheCloseRunsAfterTheHide) {
    // No level-up event and no reply is involved here: the dialog is shown directly for level 3.
    auto dialog = PlayerUpgradeAwardDialogCtrl::Show(3, {});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->AwardTitleText->text, "升到3级");
    EXPECT_EQ(dialog->AwardContainer->transform().child_count(), 0);
    EXPECT_TRUE(DialogNode::wait());
    bool goneFirst = false;
    int closes = 0;
    dialog->PlayerUpgradeDialogCloseCb = [&] {
        // Runs inside the close callback. The controller is still held by the local pointer, but
        // its scene object must already be gone.
        goneFirst = !dialog->gameObject;
        ++closes;
    };
    step(1, kDt);
    dialog->OnClickClose();  // the template's close control
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(goneFirst);
    EXPECT_FALSE(DialogNode::wait());
}

// ---------------------------------------------------------------- naming dialog

class NameDialogTest : public AwardDialogsTest {
protected:
    // Adds the map row "195" that one test enters later, and a language table without rows. The
    // base part stays first so that its tables are kept.
    void Catalogue() override {
        AwardDialogsTest::Catalogue();
        // The map a case holds as the current one.
        config.extra.push_back({"t_adv_map_info", {"id", "GroupId", "mapPath"}, {{"195", "g1", "195"}}});
        config.extra.push_back({"t_language_map", {"id", "desc"}, {}});
    }
    // Opens the dialog the way the game does, with its completion callback passed as a boxed
    // argument together with its type.
    void SetUp() override {
        AwardDialogsTest::SetUp();
        dialog = UIDialog::CreateDialog<PlayerNameDialog>();
        ASSERT_TRUE(dialog);
        // Records the nickname and the state of the bar's button when the callback runs. Checks
        // made after the test's wait could not show whether those updates came before the
        // completion. Most tests have no bar, so it may be null.
        eng::rt::Args args{eng::rt::Any::boxed(std::make_shared<ZRCallBackBool>([this](bool ok) {
                                                   completions.push_back(ok);
                                                   namedAtCompletion = Player::LocalPlayer().PlayerNickname();
                                                   barButtonAtCompletion = bar && bar->HideOthersBtn->owner().active_self();
                                               }),
                                               eng::rt::type_of<ZRCallBackBool>())};
        UIUtils::Show(dialog, &args);
        // The bindings are ready after these frames. The helpers below use the wrapper without
        // testing it, so the ASSERT stops here if it is missing.
        step(2, kDt);
        ASSERT_TRUE(dialog->wrapper);
    }
    void Type(const std::string& text) { dialog->wrapper->InputField_name->set_text(text); }
    // Sent() follows the click, so that a test can read the peer's request list straight away.
    void Confirm() {
        Click(dialog->wrapper->Btn_confirm->owner());
        Sent();
    }
    std::string Field() const { return dialog->wrapper->InputField_name->text(); }

    std::shared_ptr<PlayerNameDialog> dialog;
    std::shared_ptr<HeadBannerCtrl> bar;
    std::vector<bool> completions;
    std::string namedAtCompletion;
    bool barButtonAtCompletion = false;
};

TEST_F(NameDialogTest, AnEmptyNameSendsNothingAndRefusedNamesKeepTheDialog) {
    Confirm();
    // The field has not been filled yet, so the click must stop in the client.
    EXPECT_TRUE(peer.requests_for(PlayerNameDialog::kRename).empty());

    // The first two states have a toast of their own. The third stands for a state without one,
    // and it must keep the dialog open as well.
    const struct {
        const char* state;
        const char* toast;
    } cases[] = {{"Used", "L195"}, {"OverLength", "L196"}, {"Later", ""}};
    for (const auto& c : cases) {
        peer.reply(PlayerNameDialog::kRename, Rule(Rule::Kind::Now, "", eng::Json{{"state", c.state}}));
        // Earlier cases have already sent requests, so each case checks for exactly one more.
        const size_t before = peer.requests_for(PlayerNameDialog::kRename).size();
        Type("小明");
        Confirm();
        ASSERT_EQ(peer.requests_for(PlayerNameDialog::kRename).size(), before + 1);
        EXPECT_EQ(peer.requests_for(PlayerNameDialog::kRename).back()["data"], (eng::Json{{"newNikeName", "小明"}}));
        // The boxes shown during the request have to be closed before the outcome is judged.
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
        step(1, kDt);
        // Skipped for an empty text because LastToast could still return the toast of the case
        // before.
        if (*c.toast) {
            EXPECT_EQ(LastToast(), c.toast) << c.state;
        }
        EXPECT_EQ(Field(), "小明") << "the typed name stays";
        EXPECT_TRUE(dialog->gameObject->active_self()) << c.state;
    }
    // The failure text of the call is shown to the player as it is. The field still holds the name
    // from the loop, so nothing is typed again.
    peer.reply(PlayerNameDialog::kRename, Rule(Rule::Kind::Now, "名字不合法"));
    Confirm();
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
    step(1, kDt);
    EXPECT_EQ(LastToast(), "名字不合法");
    // A refusal of any kind neither completes the dialog nor asks for a fresh player record.
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(peer.requests_for(kUpdate).empty());
}

TEST_F(NameDialogTest, AnAcceptedNameHidesRefreshesThePlayerAndCompletesOnce) {
    auto barGo = eng::SceneObject::create("HeadBanner", &panel->transform());
    bar = HotGameObjectExt::AddHotComponent<HeadBannerCtrl>(*barGo);
    auto hide = eng::SceneObject::create("HideOthersBtn", &barGo->transform());
    hide->add<eng::LayoutRect>();
    bar->HideOthersBtn = &hide->add<eng::Button>();
    // Starts out hidden, so finding it active at the completion proves that the bar was redrawn
    // before.
    hide->set_active(false);
    testing_support::ForwardPresenceView(device_root / "Resources", "195", peer);
    // The scene arrives over several frames. The test waits until the model names the right
    // command and loading is over, so that the dialogs set up next are not swept away.
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == EndlessCaveSceneCtrl::Command && !UIRoot::loading(); }));
    auto map = std::make_shared<TilemapDialog>();
    testing_support::map_host_templates::WriteTemplates(store);
    // The map gets a player item of its own, so that the name shown above the player can be
    // checked after the rename.
    map->LocalPlayerCtrl = UIUtils::CreateUIElement<AdvPlayerItem>(nullptr, TilemapDialog::kPlayerTemplate);
    Dialogs::SetTilemapDialog(map);

    // The new name reaches the player record through this update reply, not from the text typed
    // into the field.
    eng::Json renamed = PlayerMap("p-1");
    renamed["player_nickname"] = "小明";
    peer.reply(PlayerNameDialog::kRename, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Ok"}}));
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "False"}, {"playerInfo", renamed}}));
    Type("小明");
    Confirm();
    ASSERT_TRUE(pump_until([&] { return !completions.empty(); }));
    step(2, kDt);
    // The whole list is compared, so a second completion or a false one would fail.
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(namedAtCompletion, "小明") << "after the record refresh";
    EXPECT_TRUE(barButtonAtCompletion) << "the bar redrew its player part first";
    ASSERT_TRUE(map->LocalPlayerCtrl->wrapper);
    EXPECT_EQ(map->LocalPlayerCtrl->wrapper->name->content(), "小明");
    EXPECT_TRUE(IsNone(dialog)) << "a hidden naming dialog is destroyed";
    EXPECT_EQ(peer.requests_for(kUpdate).size(), 1u);
}

TEST_F(NameDialogTest, AFailedRefreshAfterAnAcceptedNameNeverCompletes) {
    peer.reply(PlayerNameDialog::kRename, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Ok"}}));
    // The rename has already gone through on the server when the refresh fails, so the dialog is
    // caught between the two calls.
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "ERROR: SEND ERROR"));
    Type("阿强");
    Confirm();
    ASSERT_TRUE(pump_until([&] {
        // No callback will come to wait for. The update request must have gone out, the boxes must
        // be closed and no call may be pending before silence means anything.
        return !peer.requests_for(kUpdate).empty() && OpenBoxes() == 0 && RpcClient::inst()->PendingCount() == 0;
    }));
    step(2, kDt);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "更新失败！"));
}

TEST_F(NameDialogTest, ARandomNameFillsTheFieldOrEmptiesIt) {
    peer.reply(PlayerNameDialog::kRandomName, Rule(Rule::Kind::Now, "", eng::Json{{"name", "云中鹤"}}));
    Click(dialog->wrapper->Btn_random->owner());
    ASSERT_TRUE(pump_until([&] { return Field() == "云中鹤"; }));
    // The request carries an empty object as its data, not null.
    EXPECT_EQ(peer.requests_for(PlayerNameDialog::kRandomName)[0]["data"], eng::Json::object());
    // A reply without a name clears the field instead of leaving the last suggestion in it.
    peer.reply(PlayerNameDialog::kRandomName, Rule(Rule::Kind::Now, "", eng::Json{{"other", 1}}));
    Click(dialog->wrapper->Btn_random->owner());
    ASSERT_TRUE(pump_until([&] { return Field().empty(); }));
    peer.reply(PlayerNameDialog::kRandomName, Rule(Rule::Kind::Now, "Client Time Out !"));
    Click(dialog->wrapper->Btn_random->owner());
    // The open boxes alone could read zero before the request has left, so the third request must
    // have arrived too.
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && peer.requests_for(PlayerNameDialog::kRandomName).size() == 3; }));
    step(1, kDt);
    EXPECT_EQ(LastToast(), "Client Time Out !");
}

// ---------------------------------------------------------------- experience bar

class ExpBarTest : public AwardDialogsTest {
protected:
    // The level-up effect is a real particle template that lasts 0.1 seconds and plays by itself
    // when loaded, which the play counts below have to allow for.
    void SetUp() override {
        AwardDialogsTest::SetUp();
        testing_support::award_templates::WriteTemplate(
            store, "BuildOut/Art/EffectUI_q41/ef_ui_shengxing_01.prefab",
            testing_support::award_templates::Node(
                "ef_ui_shengxing_01", {{{"type", "ParticleSystem"}, {"duration", 0.1}, {"play_on_awake", true}}}));
    }
    // begin and add are whole levels; from and to are how full the bar is, between 0 and 1. The
    // 250 is just the figure shown as "+250".
    static AwardSliderData Data(int begin, int add, float from, float to) {
        AwardSliderData d;
        d.Name = "Lv.";
        d.BeginNum = begin;
        d.AddNum = add;
        d.BeginRatio = from;
        d.EndRatio = to;
        d.addCount = 250;
        return d;
    }
};

TEST_F(ExpBarTest, TheBarFillsCountingLevelsAndStopsAtTheEndRatio) {
    // The first case fills within one level, from 0.2 to 0.5. The second crosses two levels, 5 to
    // 7, and plays the effect twice. The third gains no level but ends lower than it began, so
    // there is nothing to fill.
    const struct {
        int add;
        float from, to;
        int plays;
        const char* label;
        double seconds;  // the fill takes that long at 1 per second
    } cases[] = {{0, 0.2f, 0.5f, 0, "Lv.5", 0.3}, {2, 0.5f, 0.3f, 2, "Lv.7", 2.8}, {0, 0.6f, 0.4f, 0, "Lv.5", 0}};
    for (const auto& c : cases) {
        auto parent = eng::SceneObject::create("Panel", &panel->transform());
        auto item = PlayerExpInfoResItemCtrl::Show(&parent->transform(), "CardHead/p.png", Data(5, c.add, c.from, c.to));
        ASSERT_TRUE(item);
        EXPECT_FLOAT_EQ(item->RatioUpSpeed, 0.1f) << "the template's speed";
        EXPECT_EQ(item->AddNum->text, "+250");
        EXPECT_EQ(item->LevelLabel->text, "Lv.5");
        // Read before any frame has run: the case that ends lower already stands at its end value,
        // 0.4, while the others are still at their start.
        EXPECT_FLOAT_EQ(item->SliderUI->value(), c.add == 0 && c.to < c.from ? c.to : c.from) << "the first step";
        auto* effect = item->UpGradeEffCtrl->EffectGO()->get<eng::ParticleSystem>();
        // The effect has played once on loading or may have, so just the plays after this point
        // count as level-ups.
        const int loaded = effect->play_count();
        run_for(c.seconds + 0.2);
        EXPECT_FLOAT_EQ(item->SliderUI->value(), c.to) << c.add;
        EXPECT_EQ(item->LevelLabel->text, c.label);
        EXPECT_EQ(effect->play_count() - loaded, c.plays) << c.add;
        // A fill that did not stop would have moved on by now.
        run_for(0.5);
        EXPECT_FLOAT_EQ(item->SliderUI->value(), c.to) << "the routine ended";
        // The bar belongs to this panel, so removing the panel keeps one case from showing in the
        // next.
        eng::destroy_now(*parent);
    }
    // The image is requested without its file extension.
    EXPECT_TRUE(TextureAsked("CardHead/p"));
}

TEST_F(ExpBarTest, ABarFromTheTemplateWithoutSpeedStandsAndWarns) {
    auto root = testing_support::award_dialog_templates::PlayerExpInfoResItem();
    // The ordinary template is taken as a base and just its speed is set to "0", as text, the way
    // references are stored there.
    root["components"][1]["_referencesCommon"]["RatioUpSpeed"] = "0";
    // Written over the file from the fixture's set-up, and before Show, which builds the item from
    // it.
    testing_support::award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/FinallyDialog/PlayerExpInfoResItem.prefab",
                                                    root);
    auto item = PlayerExpInfoResItemCtrl::Show(&panel->transform(), "CardHead/p.png", Data(1, 0, 0.2f, 0.5f));
    run_for(1);
    // With no speed the bar could never reach 0.5. It stays at its start value and names the field
    // in a warning.
    EXPECT_FLOAT_EQ(item->SliderUI->value(), 0.2f);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "RatioUpSpeed"));
}

}  // namespace
}  // namespace card_testing
