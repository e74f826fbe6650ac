// The battle HUD on its template: the template by mode, the reveal after the
// camera's preparation and the start button that starts the fight, the speed
// and automatic-casting switches, the countdown and its missing length, the
// skill icon's cooldown text and the total-HP bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "engine/ui/event_system.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/EventDef.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/CampItem.h"
#include "battle/view/FormChangeCardDialog.h"
#include "battle/view/FormChangeGroupDialog.h"
#include "cards/CardGroupModel.h"
#include "engine/ui/slider.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/support/battle/tiny_battle.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/battle_hud_templates.h"
#include "ui/alerts/AlertWidgets.h"
#include "framework/CallRecord.h"
#include "tests/support/announced_points.h"
#include "tests/support/dev_options.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace battle_testing {
namespace {

// Where a UI driver finds the start button.
constexpr const char* kStartPath = "UIRoot/ScreenSpace/UIPanel/BattleUI(Clone)/BattleFieldUI/StartBattleBtn";

// Modes 8, 10 and 11 have templates of their own. The others in the table share BattleFieldUI, and
// so does 99, which stands for a number without an entry: it falls back and does not fail.
TEST(BattleHudTemplateTest, EachModeHasItsTemplate) {
    struct Case {
        int mode;
        const char* name;
    } cases[] = {{1, "BattleFieldUI"},  {2, "BattleFieldUI"},    {3, "BattleFieldUI"},       {4, "BattleFieldUI"},
                 {5, "BattleFieldUI"},  {6, "BattleFieldUI"},    {7, "BattleFieldUI"},       {8, "BattleFieldPKUI"},
                 {9, "BattleFieldUI"},  {10, "BattleFieldBO5UI"}, {11, "BattleFieldWorldBossUI"}, {99, "BattleFieldUI"}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleFieldUIController::TemplatePath(static_cast<BattleMode>(c.mode)),
                  std::string("BuildOut/BattlePrefabs/") + c.name + ".prefab")
            << c.mode;
}

// Above one second the fraction is cut off, so 12.7 reads "12" and 1.2 reads "1". From exactly 1
// downwards the value is rounded to one decimal: 0.46 reads "0.5", and 0.04 still reads "0.0". At
// zero or below the text is empty.
TEST(BattleHudTemplateTest, TheCooldownTextShowsWholeSecondsAboveOneAndOneDecimalUpToIt) {
    struct Case {
        float c;
        const char* text;
    } cases[] = {{12.7f, "12"}, {1.2f, "1"}, {1.0f, "1.0"}, {0.46f, "0.5"}, {0.04f, "0.0"}, {0, ""}, {-0.5f, ""}};
    for (const Case& c : cases) EXPECT_EQ(SkillIconCtrl::CDText(c.c), c.text) << c.c;
}

// A negative index takes the last entry too, not the first. An empty list has no last entry and
// gives an empty string.
TEST(BattleHudTemplateTest, ACampLevelOutsideItsListTakesTheLastEntry) {
    EXPECT_EQ(CampItem::EntryAt({"a", "b"}, 0, "Img"), "a");
    EXPECT_EQ(CampItem::EntryAt({"a", "b"}, 1, "Img"), "b");
    EXPECT_EQ(CampItem::EntryAt({"a", "b"}, 5, "Img"), "b");
    EXPECT_EQ(CampItem::EntryAt({"a", "b"}, -1, "Img"), "b");
    EXPECT_EQ(CampItem::EntryAt({}, 0, "Img"), "");
}

class BattleHudTest : public BattleFixture {
protected:
    // Swaps the fixture's first table for a common configuration with the battle lengths wanted
    // here, so that table has to stay at index 0. The fields read here are set by the derived
    // fixtures' constructors, which run before SetUp.
    std::vector<ConfigTable> Tables() override {
        auto tables = BattleFixture::Tables();
        // Leaves the key out altogether, which is a different case from a key with a bad value;
        // battleLength is ignored then.
        if (noLength) tables[0] = testing_support::CommonConfig({{"pvp_battle_time", "90"}});
        else tables[0] = testing_support::CommonConfig({{"nomal_battle_time", battleLength}, {"pvp_battle_time", "90"}});
        return tables;
    }

    // An adventure battle in its formation phase, with `own` corps of the
    // local player (in the local deck) and one enemy corps.
    void Formation(int own = 3) {
        // Pointer hits on the screen's canvas, as the client's UI root has them.
        eng::Scenes::find("UIRoot/ScreenSpace")->add<eng::GraphicRaycaster>();
        // Steps in order: create the battle with an entry for the local player "p1", run it out of
        // LOAD, pick up the field and its HUD, start the card roster, then add the corps. The HUD
        // does not exist before loading is over.
        FinishMatchData data = Match(BattleMode::Adventure, "9001");
        data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
        battle = Battle::CreateBattle<AdventureBattle>(data);
        ASSERT_TRUE(RunWhile(Battle::LOAD));
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        testing_support::use_alert_canvas();  // after the battle scene replaced the scenes
        field = BattleFieldController::inst();
        ASSERT_NE(field, nullptr);
        hud = field->BUIController();
        ASSERT_NE(hud, nullptr);
        // The deck's hero count is what the start button weighs (no card rows here).
        // (The fixture's battle has no match screen to start the roster.)
        deck = std::make_shared<CardGroupModel>();
        // The heroes are null because their number is all that counts. Formation(0) therefore
        // gives the empty deck that the start button refuses.
        deck->Heros.assign(static_cast<size_t>(own), nullptr);
        BattleCardManager::Groups groups;
        groups.Set("p1", deck);
        BattleCardManager::Inst().Startup(BattleMode::Adventure, groups, eng::Json::object());
        // The local player's corps stand in `corps` in the order they were added, so corps[0]
        // exists from Formation(1) on. The enemy is kept apart, as tests use it as the source of
        // hits.
        for (int i = 0; i < own; ++i) corps.push_back(tiny.AddCorps(CardFaction::Army1, "p1", 1));
        enemy = tiny.AddCorps(CardFaction::Army2, "MonsterPlayer", 1);
    }
    // The button's offset from its place: kStartButtonHiddenY while it waits below the screen, 0
    // once it has slid in.
    float StartY() const { return hud->StartBattleBtn->transform().local_position().y; }
    // Counts toasts by the info line they leave in the log with the localized text of `id`.
    int Toasts(int id) const { return log->count(eng::LogLevel::Info, HotBehaviour::LANG(id)); }

    // Kept as text because it goes into a configuration cell unchanged, which lets derived
    // fixtures try values such as "-5".
    std::string battleLength = "120";
    bool noLength = false;
    testing_support::TinyBattle tiny;
    std::vector<testing_support::TinyBattle::Corps> corps;
    testing_support::TinyBattle::Corps enemy;
    std::shared_ptr<CardGroupModel> deck;
    std::shared_ptr<Battle> battle;
    std::shared_ptr<BattleFieldController> field;
    // A plain pointer that owns nothing. It is null until Formation() has run, and `field` above
    // holds the controller it was taken from.
    BattleFieldUIController* hud = nullptr;
};

class BattleHudWithoutDialogsTest : public BattleHudTest {
protected:
    void SetUp() override {
        // Names the two dialog templates to leave out. It must be set before the base SetUp, which
        // ships the templates.
        leftOut = {std::string(FormChangeCardDialog::kPath) + ".prefab", std::string(FormChangeGroupDialog::kPath) + ".prefab"};
        BattleHudTest::SetUp();
    }
};

TEST_F(BattleHudWithoutDialogsTest, ADeckDialogWithoutItsTemplateLeavesTheButtonReadyAndTheCameraBack) {
    Formation(1);
    auto* camera = BCameraComp::Inst();
    ASSERT_NE(camera, nullptr);
    // `effect` points to a member of the HUD, so the same loop can check the effect object
    // belonging to whichever button was tapped.
    struct Case {
        const char* what;
        std::function<void()> tap;
        eng::Ref<eng::SceneObject> BattleFieldUIController::*effect;
    };
    const Case cases[] = {{"cards", [&] { hud->OnClickChangeHero(); }, &BattleFieldUIController::GO_ChangeHeroEff},
                          {"decks", [&] { hud->OnClickChangeGroup(); }, &BattleFieldUIController::GO_ChangeGroupEff}};
    for (const Case& c : cases) {
        // The second tap matters: had the first left an open flag set, it would be ignored as a
        // tap on an open dialog. The two warnings counted per dialog at the end confirm that both
        // taps got through.
        for (int tap = 1; tap <= 2; ++tap) {
            c.tap();
            EXPECT_EQ(hud->formChangeCard, nullptr) << c.what;
            EXPECT_EQ(hud->formChangeGroup, nullptr) << c.what;
            EXPECT_FALSE(hud->changeHeroCardIsOpen || hud->changeHeroGroupIsOpen || hud->openFlag) << c.what << " " << tap;
            EXPECT_FALSE((hud->*c.effect)->active_self()) << c.what;
            // Checked right after the tap and again 60 frames, or 1.33 s, later. The first catches
            // a camera that jumped away, the second a move that was started and went on.
            EXPECT_FLOAT_EQ(camera->transform->local_position().z, 0) << c.what << " " << tap;
            Frames(60);  // no offset move left running
            EXPECT_FLOAT_EQ(camera->transform->local_position().z, 0) << c.what << " " << tap;
            // Passes when there is no loading widget at all or when it holds no open mask, so a
            // failed opening does not leave the screen covered.
            EXPECT_TRUE(!AlertLoading::Instance() || AlertLoading::Instance()->OpenIds().empty()) << c.what << " " << tap;
        }
    }
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no card dialog template"), 2) << "the second tap tried again";
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no deck dialog template"), 2);
}

TEST_F(BattleHudTest, TheHudIsTheTemplatesScriptWithItsInitRunAndTheRowsBound) {
    Formation();
    EXPECT_EQ(hud->gameObject->name(), "BattleFieldUI");
    EXPECT_EQ(hud->gameObject->parent(), field->BUIAnchor());
    EXPECT_EQ(hud->GetClass().full_name, std::string("BattleLogic.BattleFieldUIController"));
    // The length comes from the table built in Tables(), whose default is "120". It is read before
    // any further frame, hence by Init.
    EXPECT_EQ(hud->totleBattleTime(), 120) << "Init ran inside Create";
    EXPECT_EQ(hud->TxtFightTime->text, "120");
    EXPECT_EQ(hud->SkillIconParent(), &hud->goSkillIcon->transform());
    EXPECT_FALSE(hud->IsAutoSkill);
    EXPECT_EQ(HotGameObjectExt::GetHotComponentInChildren<BattleTestDialog>(*hud->gameObject, true), nullptr)
        << "no switch panel without the developer option";
}

TEST_F(BattleHudTest, TheSwitchPanelIsPlacedOnlyWithTheDeveloperOption) {
    // Set before Formation(), since the panel is placed while the HUD is being built.
    testing_support::DevOptions()->openBattleOpt = true;
    Formation();
    auto panel = HotGameObjectExt::GetHotComponentInChildren<BattleTestDialog>(*hud->gameObject, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject->parent(), hud->gameObject.get());
    EXPECT_EQ(panel->grid->transform().child_count(), 14);
}

TEST_F(BattleHudTest, FromTheRevealThroughTheStartButtonToTheFight) {
    // Created ahead of the battle so that it is listening when the reveal announces its point.
    testing_support::AnnouncedPoints points;
    Formation(3);
    auto* camera = BCameraComp::Inst();
    ASSERT_NE(camera, nullptr);
    // Locked by hand, so that the unlocking seen below can be put down to the reveal.
    camera->SetLockCamera(true);
    EXPECT_EQ(StartY(), testing_support::battle_hud_templates::kStartButtonHiddenY);
    EXPECT_LT(eng::ui::screen_point_of(*hud->StartBattleBtn).y, 0) << "below the screen before the reveal";

    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    // Three own corps: the button waits 3 / 5 s, then slides up for 1 s.
    Frames(26);  // 0.578 s
    EXPECT_EQ(StartY(), testing_support::battle_hud_templates::kStartButtonHiddenY);
    EXPECT_TRUE(camera->isLocked());
    EXPECT_FALSE(hud->timeScaleEnabel());
    Frames(2);  // 0.622 s
    EXPECT_FALSE(camera->isLocked()) << "unlocked at the reveal";
    EXPECT_TRUE(hud->timeScaleEnabel());
    EXPECT_GT(StartY(), testing_support::battle_hud_templates::kStartButtonHiddenY);
    EXPECT_FALSE(hud->StartBattleBtn->get<eng::Image>()->raycast_target) << "no touch while it slides";
    // 74 frames since the event, or 1.64 s. The wait of 0.6 s and the slide of 1 s end at 1.6 s,
    // so the button is in place and takes touches again.
    Frames(46);
    EXPECT_EQ(StartY(), 0);
    EXPECT_TRUE(hud->StartBattleBtn->get<eng::Image>()->raycast_target);
    EXPECT_EQ(points.last(), "BattleFieldUI");

    // The deck holds the three heroes and no more are owned: the fight starts at once.
    ASSERT_TRUE(UIDriver::CanClick(kStartPath));
    // Goes through the pointer path instead of calling the handler, so it depends on the raycaster
    // that Formation() adds to the canvas and on the button's image accepting hits.
    ASSERT_TRUE(UIDriver::Click(kStartPath));
    Frames(3);
    EXPECT_TRUE(RunWhile(Battle::FORMATE, 10));
    EXPECT_EQ(battle->machine->index(), Battle::BATTLE);
    EXPECT_TRUE(field->IsBattleStarted);
    EXPECT_FALSE(hud->StartBattleBtn->active_self()) << "hidden at the fight's start";
    EXPECT_TRUE(field->FormationComp()->isClear);
    // 1144 is the toast the empty deck gets in the next test; a full deck must not raise it.
    EXPECT_EQ(Toasts(1144), 0);
}

TEST_F(BattleHudTest, AnEmptyDeckDoesNotStart) {
    Formation(0);
    // Calls the handler directly, because without the reveal the button is still below the screen.
    // The battle has to remain in its formation phase.
    hud->OnClickStartBattle();
    EXPECT_EQ(Toasts(1144), 1);
    Frames(3);
    EXPECT_EQ(battle->machine->index(), Battle::FORMATE);
}

TEST_F(BattleHudTest, ASpeedBeforeTheRevealIsShownAndStoredButLeavesTheClock) {
    Formation(1);
    std::vector<float> scales;
    // Collects the scales sent to the battle's clock, which tells a speed that is merely displayed
    // from one that is applied.
    battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().AddListener([&scales](float s) { scales.push_back(s); });
    hud->ExecuteSetBattleSpeed(2);
    EXPECT_EQ(hud->goBtnSpeed->get_in_children<eng::Text>()->text, "x2");
    EXPECT_TRUE(hud->GO_SpeedEff->active_self());
    EXPECT_EQ(hud->fightSpeed(), 2);
    EXPECT_TRUE(scales.empty()) << "the clock waits for the reveal";
    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    // 12 frames are 0.267 s. With one corps the reveal waits 1 / 5 s, which is 9 frames.
    Frames(12);  // past 1 / 5 s
    ASSERT_TRUE(hud->timeScaleEnabel());
    hud->ExecuteSetBattleSpeed(1);
    // The list holds this 1 alone: neither the earlier request for 2 nor the reveal sent a scale.
    EXPECT_EQ(scales, std::vector<float>{1});
    EXPECT_FALSE(hud->GO_SpeedEff->active_self());
}

TEST_F(BattleHudTest, ThePingLabelIsGreenUpTo300AndCapsAt9999) {
    Formation(0);
    // 300 is the last green value and 301 the first that is not. Beyond 9999 the text becomes
    // ">9999ms" and loses the localized prefix that the other two carry.
    struct Case {
        int ms;
        bool green;
        std::string text;
    } cases[] = {{300, true, HotBehaviour::LANG(1139) + "300ms"},
                 {301, false, HotBehaviour::LANG(1139) + "301ms"},
                 {10000, false, ">9999ms"}};
    auto ping = std::make_shared<IntParam>();
    for (const Case& c : cases) {
        ping->value = c.ms;
        BGame::EventSystem().DispatchEvent(BEventID::PingChanged, ping);
        EXPECT_EQ(hud->txtPing->text, c.text);
        EXPECT_EQ(hud->txtPing->color.g == 1 && hud->txtPing->color.r == 0, c.green) << c.ms;
    }
}

TEST_F(BattleHudTest, TheEnteredBattleHasBothTotalBarsTheOpponentsMirroredAndRightToLeft) {
    Formation(1);
    // Raised by hand, so the bars are created while the battle stays in its formation phase and no
    // fighting changes the HP.
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle);
    auto local = hud->localHpBar();
    auto opponent = hud->opponentHpBar();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(local->gameObject->parent(), hud->_localCorpsTipsAnchorTransform.get());
    EXPECT_EQ(opponent->UISlider->direction(), eng::Slider::Direction::RightToLeft);
    EXPECT_EQ(local->UISlider->direction(), eng::Slider::Direction::LeftToRight);
    // The opponent's bar fills from the right, and its fill image is flipped on x to match.
    EXPECT_EQ(opponent->ImgFill->owner().transform().local_scale(), (eng::Vec3{-1, 1, 1}));
    Frames(1);
    EXPECT_EQ(local->UISlider->value(), 1);
    EXPECT_FALSE(local->damaged());
    // The first point of damage switches the look for good, even once healed.
    testing_support::TinyBattle::Hit(enemy.hero, corps[0].hero, -25);
    Frames(1);
    EXPECT_FLOAT_EQ(local->UISlider->value(), 0.75f);
    EXPECT_TRUE(local->damaged());
    auto* fill = local->ImgFill->owner().get<eng::LayoutRect>();
    EXPECT_EQ(fill->offset_min(), (eng::Vec2{0, -14}));
    EXPECT_EQ(fill->offset_max(), (eng::Vec2{0, 20}));
    testing_support::TinyBattle::Hit(enemy.hero, corps[0].hero, 25);
    Frames(1);
    EXPECT_TRUE(local->damaged());
    // The opponent's hero dealt the hit but took none; its bar keeps its own state and the
    // undamaged look.
    EXPECT_FALSE(opponent->damaged());
}

TEST_F(BattleHudTest, TheDeckDialogSwitchOpensNoMaskAndTheLastCloseOpensTheCamerasReturnMask) {
    Formation(1);
    auto module = Modules::BattleModule();
    hud->OnClickChangeHero();
    ASSERT_NE(hud->formChangeCard, nullptr);
    EXPECT_TRUE(hud->changeHeroCardIsOpen);
    EXPECT_TRUE(hud->openFlag);
    EXPECT_TRUE(hud->GO_ChangeHeroEff->active_self());
    hud->OnClickChangeHero();
    EXPECT_FALSE(hud->formChangeCard->closed) << "a second tap while open is ignored";

    // Opening the deck dialog while the card dialog is open closes the latter with Switch set.
    // That marks the close as a change of dialog: the camera stays where it is, so no mask is
    // needed for a way back.
    hud->OnClickChangeGroup();
    ASSERT_NE(hud->formChangeGroup, nullptr);
    EXPECT_TRUE(hud->formChangeCard->closed);
    EXPECT_TRUE(hud->formChangeCard->Switch);
    EXPECT_FALSE(hud->changeHeroCardIsOpen);
    EXPECT_TRUE(hud->changeHeroGroupIsOpen);
    EXPECT_FALSE(hud->GO_ChangeHeroEff->active_self());
    EXPECT_TRUE(module->maskId.empty()) << "switching opens no mask";

    // No other dialog follows this close, so the camera returns and a mask covers the move. Its id
    // is kept in the module for whoever has to close it.
    hud->formChangeGroup->OnClickClose();
    EXPECT_FALSE(hud->changeHeroGroupIsOpen);
    EXPECT_FALSE(hud->openFlag);
    ASSERT_FALSE(module->maskId.empty()) << "the camera's way back is covered";
    // Copied, because the fight's start empties maskId and the id is still needed to check that
    // the mask itself has gone from the open ones.
    const std::string mask = module->maskId;
    // The fight's start closes that mask.
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    EXPECT_TRUE(module->maskId.empty());
    const auto open = AlertLoading::Instance()->OpenIds();
    EXPECT_EQ(std::find(open.begin(), open.end(), mask), open.end());
}

TEST_F(BattleHudTest, OnceTheFightIsWonRetreatDoesNothingAndItsButtonGoesInTheSameFrame) {
    Formation(1);
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    Frames(5);
    ASSERT_TRUE(hud->RetreatBtn->active_self());
    // The field has its result at once, while the battle takes it over when the BATTLE phase ends.
    // Retreat is tried in that gap, by the button's handler and by the battle's own call, and
    // neither may replace the victory.
    field->ExcuteVictory();
    hud->OnClickRetreat();
    battle->Retreat();
    EXPECT_NE(battle->BResult, BattleResult::RETREAT);
    EXPECT_EQ(field->BResult(), BattleResult::VICTORY);
    Frames(1);
    EXPECT_FALSE(hud->RetreatBtn->active_self());
    // Runs until the phase is left, at most 60 frames; the battle's own result is read after that.
    ASSERT_TRUE(RunWhile(Battle::BATTLE, 60));
    EXPECT_EQ(battle->BResult, BattleResult::VICTORY) << "settled as won";
}

class BattleHudShortTest : public BattleHudTest {
protected:
    // Set in the constructor because SetUp, which leads to Tables(), comes later. The same holds
    // for the other two length fixtures.
    BattleHudShortTest() { battleLength = "3"; }
};

TEST_F(BattleHudShortTest, TheCountdownReachesZeroThenTimesOut) {
    Formation(1);
    EXPECT_EQ(hud->TxtFightTime->text, "3");
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    while (BChronosComp::TimeSec() < 2 && frame() < 1000) Frames(1);
    // The text is the whole seconds left: 3 - 2 = 1. The frame limit in the loops keeps a clock
    // that stands still from hanging the test.
    EXPECT_EQ(hud->TxtFightTime->text, "1");
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
    while (BChronosComp::TimeSec() < 3 && frame() < 1000) Frames(1);
    // One more frame after the clock reaches 3 s, so that the HUD has shown the 0 and the field
    // has its result.
    Frames(1);
    EXPECT_EQ(hud->TxtFightTime->text, "0");
    EXPECT_EQ(field->BResult(), BattleResult::TIMEOUT) << "both sides kept their heroes";
}

class BattleHudNoLengthTest : public BattleHudTest {
protected:
    BattleHudNoLengthTest() { noLength = true; }
};

// A battle length the configuration lacks runs no countdown and no time-out.
TEST_F(BattleHudNoLengthTest, AMissingLengthIsLoggedAndNeverTimesOut) {
    Formation(1);
    EXPECT_FALSE(hud->hasBattleTime());
    // At least one error is asked for, as the missing key may be reported more than once; the
    // error just has to name it.
    EXPECT_GE(log->count(eng::LogLevel::Error, "nomal_battle_time"), 1);
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    // 135 frames are 3 s, the time after which the short fixture's fight is timed out.
    Frames(45 * 3);
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
}

class BattleHudBadLengthTest : public BattleHudTest, public testing::WithParamInterface<const char*> {
protected:
    // The parameter is already available in the constructor of a parameterized fixture, so it can
    // be handed on before SetUp.
    BattleHudBadLengthTest() { battleLength = GetParam(); }
};

// A length of 0 or below would time every fight out in its first frames.
TEST_P(BattleHudBadLengthTest, ALengthNotAboveZeroIsLoggedWithItsKeyAndNeverTimesOut) {
    Formation(1);
    EXPECT_FALSE(hud->hasBattleTime());
    // Exactly one line, with the key and the value as it was configured, so that the bad cell can
    // be found from the log.
    EXPECT_EQ(log->count(eng::LogLevel::Error, std::string("nomal_battle_time is not above 0: ") + GetParam()), 1);
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    Frames(45 * 3);
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
}

// One value below zero and zero itself, the upper edge of what is refused.
INSTANTIATE_TEST_SUITE_P(Lengths, BattleHudBadLengthTest, testing::Values("-5", "0"));

}  // namespace
}  // namespace battle_testing
