// The in-battle banners and the settlement dialog on a running battle: the
// boss warning the battle raises shows its banner, which holds its pause tag
// from show to hide and hides itself after 6 s of real time whatever the time
// scale, unless the tutorial's step takes over; its widgets from the monster
// row; and the settlement dialog's MVP scores, panel and exit.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleDialogs.h"
#include "battle/core/EventDef.h"
#include "cards/MonsterInfo.h"
#include "engine/graphics.h"
#include "engine/runtime.h"
#include "services/SessionManagers.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/view/settlement_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace battle_testing;
namespace tpl = testing_support::award_templates;
using eng::Json;

// Builds the warning banner's prefab as a tree in memory, which SetUp ships as text under
// BossWarningDialog.prefab. The name label sits one level down, as the child "Name" of Text_name,
// so the two nodes have to stay nested.
Json WarningTemplate() {
    return tpl::Node("BossWarningDialog", {tpl::Rect()},
                     {tpl::Plain("Image (1)"), tpl::Plain("GO_job_tip"), tpl::Image("Image_rarity"),
                      tpl::Image("Image_job"), tpl::Node("Text_name", {tpl::Rect()}, {tpl::Label("Name")}),
                      tpl::Label("Text_desc"), tpl::Label("Text_skill_name"), tpl::Label("Text_job"),
                      tpl::Raw("RawImage")});
}

// Same idea for the summon banner, with the widgets mixed: plain labels and images next to
// ScriptLabel and ScriptImage ones. Those made by the Script helpers are read through one more
// step, so the picture test below reads Text_name->text()->text here but name->text on the warning
// banner.
Json SummonTemplate() {
    return tpl::Node("BattleSummonDialog", {tpl::Rect()},
                     {tpl::Plain("GO_effect_1"), tpl::Image("Image_Bg"), tpl::Raw("RawImage_boss"),
                      tpl::Image("Image_bg_2"), tpl::Image("Image_name_bg"), tpl::Plain("GO_effect_2"),
                      tpl::Label("Text_job_title"), tpl::Label("Text_desc"), tpl::Label("Text_rarity"),
                      tpl::Label("Text_skillTip"), tpl::Plain("GO_job_tip"), tpl::ScriptImage("Image_job"),
                      tpl::ScriptLabel("Text_job"), tpl::ScriptImage("Image_rarity"),
                      tpl::Node("Text_name", {tpl::Rect()}, {tpl::ScriptLabel("Name")}),
                      tpl::ScriptLabel("Text_skill_desc"), tpl::ScriptLabel("Text_skill_name")});
}

class BattleBannerTest : public BattleFixture {
protected:
    // Ships what the tests reach by path: the duel scene, the two banners, the settlement panel,
    // the tutorial's mask, and the main city that the looping tests forward to between rounds. A
    // test that opens another dialog needs its prefab added to this list.
    void SetUp() override {
        BattleFixture::SetUp();
        testing_support::ShipBattleScenes(
            {"battle_test", Battle::kDuelScene},
            {{"BuildOut/Scenes/Game.unity", Json{{"format", "zr.scene/1"}, {"roots", Json::array()}}.dump()},
             {testing_support::kMaskTemplatePath, tpl::TemplateText(testing_support::MaskTemplate())},
             {"BuildOut/ScenePrefabs/MainCityScene/MainCityTMScene.prefab",
              tpl::TemplateText(testing_support::maincity_templates::MainCityTMScene())},
             {"BuildOut/ScenePrefabs/Match/BossWarningDialog.prefab", tpl::TemplateText(WarningTemplate())},
             {"BuildOut/ScenePrefabs/Match/BattleSummonDialog.prefab", tpl::TemplateText(SummonTemplate())},
             {std::string(BattleSettlementCtrl::kPath) + ".prefab",
              tpl::TemplateText(settlement_testing::SettlementTemplate())}});
    }
    void TearDown() override {
        // The time scale and the guidance manager outlive a single test, and a failed ASSERT
        // returns before a test's own resets. Undoing them here, ahead of the fixture's teardown,
        // keeps a frozen clock or a leftover step out of the next test.
        eng::Time::set_time_scale(1);
        GuidanceSystemManager::Instance().GuidanceStepStack.clear();
        GuidanceSystemManager::Instance().CurGuidanceCtrl = nullptr;
        BattleFixture::TearDown();
    }
    // An adventure battle in its formation phase, its view current.
    std::shared_ptr<BattleView> Formation() {
        // EXPECT is used instead of ASSERT because the helper returns a value, which ASSERT does
        // not allow. A current view of another type gives null, so callers check the result before
        // using it. The battle itself is reached later through Battle::current().
        auto battle = Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, "9001"));
        EXPECT_TRUE(RunWhile(Battle::LOAD));
        return std::dynamic_pointer_cast<BattleView>(UIRoot::current());
    }
    // Searches the running battle's list of pause tags for one tag. With no current battle the
    // answer is false, the same as for a battle that does not hold the tag.
    static bool Paused(const std::string& tag) {
        auto battle = Battle::current();
        if (!battle) return false;
        const auto& tags = battle->BChronosComp->lstPause();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    // Frames of 1/45 s of real time until `done`, at most `limit`; the count.
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        // The condition is tested before a frame is run, so one that already holds returns 0.
        // After `limit` frames the result is -1, which is why callers compare with >= 0: that
        // separates "at once" from "not in time".
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(BattleBannerTest, TheBossWarningHoldsItsTagAndHidesAfterSixSecondsOfRealTime) {
    // The scale is changed after the banner is up, so the wait for the battle to raise its warning
    // runs at normal speed in all three rounds. Only the countdown to hiding is measured under the
    // changed scale.
    for (float scale : {1.f, 0.f, 2.f}) {
        SCOPED_TRACE(scale);
        auto view = Formation();
        ASSERT_NE(view, nullptr);
        auto banner = view->BossWarningDialog;
        ASSERT_GE(FramesUntil([&] { return banner->shown(); }, 400), 0) << "the battle warned of its boss";
        EXPECT_TRUE(Paused("BossWarning"));
        eng::Time::set_time_scale(scale);
        // A countdown on scaled time would show here: at scale 2 the banner would go after about
        // 135 frames, and at scale 0 it would stay and the count would be -1. The expected count
        // is 270 in all rounds.
        const int hidden = FramesUntil([&] { return !banner->shown(); });
        // 6 s of real time at 45 frames a second, whatever the battle's speed.
        EXPECT_NEAR(hidden, 6 * 45, 2);
        EXPECT_FALSE(Paused("BossWarning")) << "hiding resumed the clock";
        eng::Time::set_time_scale(1);
        // Going to the main city leaves this battle, so the next round's Formation() starts from a
        // new one with its own view and banner.
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
    }
}

TEST_F(BattleBannerTest, ASecondShowRestartsTheCountdownAndAnEarlyHideEndsIt) {
    auto view = Formation();
    ASSERT_NE(view, nullptr);
    auto banner = view->BossWarningDialog;
    ASSERT_GE(FramesUntil([&] { return banner->shown(); }, 400), 0);
    // 135 frames, half of the 270-frame countdown. Without a restart the banner would go about 135
    // frames after the second show; the check asks for more than 225. A banner that stays up gives
    // -1 and fails as well.
    Frames(3 * 45);
    banner->Show();
    EXPECT_EQ(FramesUntil([&] { return !banner->shown(); }) > 5 * 45, true) << "counted from the second show";
    EXPECT_FALSE(Paused("BossWarning"));

    // Shown again after it hid itself, then hidden by hand long before its 6 s are over. The tag
    // must go with the hide and not wait for the countdown.
    banner->Show();
    Frames(2);
    EXPECT_TRUE(Paused("BossWarning"));
    banner->Hide();
    Frames(2);
    EXPECT_FALSE(Paused("BossWarning")) << "resumed at once";
    // The countdown of the hidden show began four frames before this one. Were it still running,
    // the banner would go after 264 counted frames instead of 268, which is just outside the
    // tolerance of 3. Changing the frame counts around here or the tolerance can blunt this check.
    banner->Show();
    Frames(2);
    // The earlier countdown is gone: only the new one hides, 6 s after this show.
    EXPECT_NEAR(FramesUntil([&] { return !banner->shown(); }), 6 * 45 - 2, 3);
}

TEST_F(BattleBannerTest, TheTutorialsStepTakesOverTheClosing) {
    // Pairs a banner with the step id that takes over its closing: 26 for the summon banner, 24
    // for the boss warning.
    struct Case {
        bool summon;
        int step;
    } cases[] = {{true, 26}, {false, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto view = Formation();
        ASSERT_NE(view, nullptr);
        int pressed = 0;
        // The step's controller with its click area, as the highlight mask builds it.
        auto ctrl = std::make_shared<GuidanceBaseCtrl>();
        auto area = eng::SceneObject::create("HighlightSpotBtn");
        ctrl->SpotClickArea = &area->add<eng::Button>();
        // The listener counts presses and does nothing else. When the 6 s are over the banner
        // presses this area instead of hiding itself, so with no real step behind the button the
        // banner stays up and both effects can be checked.
        ctrl->SpotClickArea->on_click.add_listener([&] { ++pressed; });
        auto& guidance = GuidanceSystemManager::Instance();
        guidance.CurGuidanceCtrl = ctrl;
        // The step under test is the sole entry, so it is the top of the stack while the banner
        // runs.
        guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(GuidanceConfigData{c.step})};
        std::shared_ptr<UIDialog> banner;
        auto boss = std::make_shared<MonsterInfo>();
        boss->boss = true;
        if (c.summon) {
            banner = view->BattleSummonDialog;
            view->showSummon(boss, CardFaction::Army1);
        } else {
            banner = view->BossWarningDialog;
            // The row goes in before Show(), as the banner fills its widgets from it. The summon
            // banner is opened through the view, which takes the boss and its side as arguments.
            view->BossWarningDialog->info = boss;
            view->BossWarningDialog->Show();
        }
        ASSERT_GE(FramesUntil([&] { return banner->shown(); }, 50), 0);
        // Five frames past the 270 of the countdown, enough for the press to have happened. The
        // count of exactly 1 also rules out a press repeated in the following frames.
        Frames(6 * 45 + 5);
        EXPECT_EQ(pressed, 1);
        EXPECT_TRUE(banner->shown()) << "the tutorial step closes it";
        banner->Hide();
        guidance.GuidanceStepStack.clear();
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
    }
}

// The tutorial in a running battle: a scene step under the skill or star
// command holds the battle's pause tag from its show to its tap, and a
// formation step spots the player's cell and selects it on a tap.
TEST_F(BattleBannerTest, TutorialStepsPauseTheBattleByTagAndSelectAFormationCell) {
    auto view = Formation();
    ASSERT_NE(view, nullptr);
    // Written before the first step is shown, so that the guidance controllers find their
    // templates in the device's Resources folder.
    testing_support::guidance_templates::WriteGuidanceTemplates(device_root / "Resources");
    auto& guidance = GuidanceSystemManager::Instance();
    // Puts a step built from the given cells on top of a placeholder step 99 and shows it. The
    // last element is the top, so once the step is done TopStepId() reads 99. The ASSERT leaves
    // the lambda, not the test.
    auto show = [&](const testing_support::Cells& cells) {
        auto step = GuidanceConfigData::Parse(testing_support::MakeRow(
            guidance_rows::Step(5, 1, 5, testing_support::WithCells({{"highlightSpotSize", "100,100"}}, cells))));
        ASSERT_TRUE(step);
        guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(GuidanceConfigData{99}), step};
        guidance.ShowTopOfStackGuidance();
        Frames(2);
    };
    auto tap = [&] {
        // The copy keeps the controller alive through the press, which ends the very step it
        // belongs to and can drop the manager's own reference.
        auto ctrl = guidance.CurGuidanceCtrl;
        ASSERT_TRUE(ctrl && ctrl->SpotClickArea) << "a spot to tap";
        ctrl->SpotClickArea->press();
        EXPECT_EQ(guidance.TopStepId(), 99);
        EXPECT_TRUE(guidance.MaskTokens().empty());
    };
    auto panel = UIRootCtrl::DefaultPanel();
    ASSERT_NE(panel, nullptr);
    // The step finds this widget by its name, which is the text in its hightlightContent cell. The
    // rectangle gives it a place on the panel, and the button counts the taps passed on to it.
    auto widget = eng::SceneObject::create("SkillBtn", panel);
    widget->add<eng::LayoutRect>();
    int clicked = 0;
    widget->add<eng::Button>().on_click.add_listener([&] { ++clicked; });
    // The first two tags pause the battle. "HeadBanner" is the counterexample: its step is shown
    // and tapped the same way but leaves the clock alone.
    for (const char* tag : {SceneUiGuidanceCtrl::kSkillCdTag, SceneUiGuidanceCtrl::kStarBattleTag, "HeadBanner"}) {
        SCOPED_TRACE(tag);
        show({{"triggerSceneCommand", tag}, {"hightlightContent", "SkillBtn"}});
        const bool paused = std::string(tag) != "HeadBanner";
        EXPECT_EQ(Paused(tag), paused);
        tap();
        EXPECT_FALSE(Paused(tag)) << "resumed at the tap";
    }
    // One click per tag: tapping the spot also presses the highlighted widget, whether or not the
    // step paused the battle.
    EXPECT_EQ(clicked, 3);

    BattleLogic::FormationComp* grid = BattleFieldController::inst()->FormationComp();
    ASSERT_NE(grid, nullptr);
    const int cell = 7;
    ASSERT_TRUE(grid->LeftGrids().count(cell));
    const auto& form = grid->LeftGrids().at(cell);
    ASSERT_TRUE(form && form->Halo);
    // For a formation step the content cell holds a cell number instead of a widget name. The halo
    // must still be off here, otherwise its being on after the tap would prove nothing.
    show({{"highlightContentType", "EmbattleFormationGrid"}, {"hightlightContent", std::to_string(cell)}});
    EXPECT_FALSE(form->Halo->active_self());
    tap();
    EXPECT_TRUE(form->Halo->active_self()) << "the cell was chosen";

    // A cell the player's side does not hold ends the module.
    show({{"highlightContentType", "EmbattleFormationGrid"}, {"hightlightContent", "99"}});
    // Unlike a tap, which removes the top step and leaves 99, this clears the whole stack, the
    // placeholder included.
    EXPECT_TRUE(guidance.GuidanceStackIsEmpty());
    EXPECT_TRUE(guidance.MaskTokens().empty());
    EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr);
    // The widget hangs under the default panel, so it is destroyed at once instead of staying
    // there as a second "SkillBtn" to be found by name.
    eng::destroy_now(*widget);
}

// A step that ends without its tap gives the battle back: the module's error
// exit and the skip corner's eleven taps each leave no pause tag.
TEST_F(BattleBannerTest, AStepEndedWithoutItsTapResumesTheBattleItPaused) {
    auto view = Formation();
    ASSERT_NE(view, nullptr);
    testing_support::guidance_templates::WriteGuidanceTemplates(device_root / "Resources");
    auto& guidance = GuidanceSystemManager::Instance();
    auto panel = UIRootCtrl::DefaultPanel();
    ASSERT_NE(panel, nullptr);
    auto widget = eng::SceneObject::create("SkillBtn", panel);
    widget->add<eng::LayoutRect>();
    widget->add<eng::Button>();
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the error exit", [&] { guidance.ForceFinishCurModuleGuidance(); }},
        {"eleven corner taps",
         [&] {
             // Fetched when the case runs, since every round shows its step anew and has its own
             // controller. The corner button is a child of the mask image's object.
             auto ctrl = guidance.CurGuidanceCtrl;
             ASSERT_TRUE(ctrl && ctrl->BlackMaskImg);
             eng::Transform* corner = ctrl->BlackMaskImg->owner().transform().find("shipBtn");
             ASSERT_NE(corner, nullptr);
             for (int i = 0; i < 11; ++i) corner->owner().get<eng::Button>()->press();
             Frames(1);
         }},
    };
    for (const char* tag : {SceneUiGuidanceCtrl::kSkillCdTag, SceneUiGuidanceCtrl::kStarBattleTag}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ", " + c.name);
            auto step = GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(
                5, 1, 5,
                {{"highlightSpotSize", "100,100"}, {"triggerSceneCommand", tag}, {"hightlightContent", "SkillBtn"}})));
            ASSERT_TRUE(step);
            // The skip flag and the tap counter live in the manager and not in the step. They are
            // cleared before each round so that the eleven taps start from zero.
            guidance.shipGuidance = false;
            guidance.clickCount = 0;
            guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(GuidanceConfigData{99}), step};
            guidance.ShowTopOfStackGuidance();
            Frames(2);
            // Checked first, because the final "not paused" would also hold for a step that had
            // not paused the battle at all.
            ASSERT_TRUE(Paused(tag)) << "the step holds the battle";
            c.end();
            Frames(2);
            EXPECT_EQ(guidance.CurGuidanceCtrl, nullptr) << "the step ended";
            EXPECT_FALSE(Paused(tag)) << "the battle runs again";
        }
    }
    // TearDown does not touch these two fields, so the test puts them back itself.
    guidance.shipGuidance = false;
    guidance.clickCount = 0;
    eng::destroy_now(*widget);
}

TEST_F(BattleBannerTest, TheBannersPlaceTheBossPictureFromTheRow) {
    // Text in the row, then the expected place and scale. An empty text or an empty first part
    // (",5") quietly gives the defaults (0, 195) and (1, 1, 0). "12,-30" is taken as written.
    // "x,1" and the single number "1.5" also give the defaults, but with a warning in the log.
    struct Case {
        const char* pos;
        const char* scale;
        eng::Vec2 at;
        eng::Vec3 scaled;
        bool warned;
    } cases[] = {
        {"", "", {0, 195}, {1, 1, 0}, false},
        {",5", ",2", {0, 195}, {1, 1, 0}, false},
        {"12,-30", "1.2,0.8", {12, -30}, {1.2f, 0.8f, 0}, false},
        {"x,1", "1.5", {0, 195}, {1, 1, 0}, true},
    };
    // Both dialogs are reused for all rows, so the last row also shows that a default overwrites
    // the values left by "12,-30" and "1.2,0.8".
    auto warning = UIDialog::CreateDialog<BossWarningDialog>();
    auto summon = UIDialog::CreateDialog<BattleSummonDialog>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        // Emptied per row, so a warning found below belongs to this row.
        log->clear();
        auto boss = std::make_shared<MonsterInfo>();
        boss->name_remark = "Lu";
        boss->skill_name = "Halberd";
        boss->boss_icon = "lu";
        boss->boss_icon_pos = c.pos;
        boss->boss_icon_scale = c.scale;
        warning->info = boss;
        summon->_info = boss;
        for (UIDialog* d : {static_cast<UIDialog*>(warning.get()), static_cast<UIDialog*>(summon.get())}) d->Show();
        Frames(1);
        ASSERT_NE(warning->wrapper, nullptr);
        ASSERT_NE(summon->wrapper, nullptr);
        eng::Transform& w = warning->wrapper->bossIcon->owner().transform();
        eng::Transform& s = summon->wrapper->RawImage_boss->owner().transform();
        for (eng::Transform* t : {&w, &s}) {
            EXPECT_FLOAT_EQ(t->local_position().x, c.at.x);
            EXPECT_FLOAT_EQ(t->local_position().y, c.at.y);
            EXPECT_FLOAT_EQ(t->local_position().z, 0) << "z kept";
            EXPECT_EQ(t->local_scale(), c.scaled);
        }
        EXPECT_EQ(warning->wrapper->name->text, "Lu");
        EXPECT_EQ(warning->wrapper->skillName->text, "Halberd");
        EXPECT_EQ(summon->wrapper->Text_name->text()->text, "Lu");
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "malformed, the default is used"), c.warned);
        warning->Hide();
        summon->Hide();
        Frames(1);
    }
}

TEST_F(BattleBannerTest, TheSettlementDialogScoresTheHeroesInFloatAndItsHideLeavesOnce) {
    // The arguments are healing, damage, damage reduction and kills. The first three are added and
    // multiplied by kills / 10 + 1: (100 + 500 + 400) * 1.5 = 1500. With all zero the factor is
    // still 1, but the sum makes the score 0.
    EXPECT_FLOAT_EQ(BattleSettlementDialog::MvpScore(100, 500, 400, 5), 1500.f);
    EXPECT_EQ(BattleSettlementDialog::MvpScore(0, 0, 0, 0), 0.f);
    // The quotient first, in float: 0.3f + 1 is not 1.3 in double.
    EXPECT_EQ(BattleSettlementDialog::MvpScore(1, 0, 0, 3), (3.f / 10.f + 1.f));

    auto view = Formation();
    ASSERT_NE(view, nullptr);
    auto module = Modules::BattleModule();
    auto stats = [](float addHp, float damage, float reduceHp, float kills) {
        BattleModule::StatisticsTable::mapped_type s;
        s.Set("AddHp", addHp);
        s.Set("Damage", damage);
        s.Set("ReduceHp", reduceHp);
        s.Set("KillCount", kills);
        return s;
    };
    module->ownBattleData.Set("Zhao_1", stats(100, 500, 400, 5));
    module->enemyBattleData.Set("Lu_2", stats(0, 0, 0, 0));
    auto record = std::make_shared<BSettlementData>();
    record->battleID = "9001";
    record->mode = BattleMode::Test;
    record->result = BattleResult::VICTORY;
    // The dialog opens inside this call: it is asserted as shown with no frame in between, and by
    // then the scores are written back into the module's two tables under "MvpScore".
    Battle::current()->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().Call(record);
    auto dialog = view->BattleSettlementDialog;
    ASSERT_TRUE(dialog->shown());
    EXPECT_EQ(module->ownBattleData.Get("Zhao_1").Get("MvpScore"), 1500.f);
    EXPECT_EQ(module->enemyBattleData.Get("Lu_2").Get("MvpScore"), 0.f);
    ASSERT_NE(dialog->wrapper1, nullptr);
    EXPECT_EQ(&dialog->content(), dialog->wrapper1->gameObject.get()) << "the panel is the dialog's content";
    EXPECT_EQ(dialog->wrapper1->content->transform().local_scale(), (eng::Vec3{0, 0, 0}));
    // 30 frames are two thirds of a second, enough for the panel to grow from scale 0 to full
    // size.
    Frames(30);
    EXPECT_NEAR(dialog->wrapper1->content->transform().local_scale().x, 1.f, 1e-4) << "grown to the dialog's scale";

    // The exit is counted through the graphics clears it causes. The count is taken just before
    // hiding, and the three frames after it give a second exit time to show up as a second clear.
    const size_t clears = eng::graphics::clears().size();
    dialog->Hide();
    Frames(3);
    EXPECT_EQ(eng::graphics::clears().size(), clears + 1) << "the panel's exit ran once";
}

}  // namespace
