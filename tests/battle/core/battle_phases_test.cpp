// The battle from its creation to its disposal: the Load sub-steps on the
// battle clock at 45 frames per second, the scenes, the boss warning, the
// guarded steps that lead back to the main city, and a creation that fails.
#include <string>
#include <utility>
#include <vector>

#include "battle/core/BEventComp.h"
#include "battle/core/EventDef.h"
#include "battle/skills/SkillManager.h"
#include "engine/layers.h"
#include "engine/render_settings.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "tests/battle/core/battle_fixture.h"

namespace {

using namespace battle_testing;

class BattlePhaseTest : public BattleFixture {
protected:
    // Leaves the battle view: the battle is disposed and the game scene loaded.
    void Leave() {
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
    }
    static std::string TopOfViews() { return UIRoot::stack().empty() ? "" : UIRoot::stack().back()->cmd; }
};

TEST_F(BattlePhaseTest, LoadRunsOneSubStepPerTickAfterTheOpeningWaitAndTheTeardownRestoresTheClock) {
    auto battle = Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, "9001"));
    EXPECT_EQ(Battle::current(), battle);
    EXPECT_EQ(battle->machine->index(), Battle::LOAD);
    ASSERT_NE(std::dynamic_pointer_cast<BattleView>(UIRoot::current()), nullptr) << "the battle view opens in OnInit";
    EXPECT_EQ(battle->eventComp->battleId, "9001");
    int loaded = 0;
    battle->GetEvent<EVENT_DEF::ON_BATTLE_LOADED>().AddListener([&] { ++loaded; });

    // (frame, step) at each change, until the Formate phase.
    std::vector<std::pair<int, int>> steps;
    int formateFrame = 0;
    for (int last = 0; battle->machine->index() == Battle::LOAD && frame() < 200;) {
        Frames(1);
        if (battle->step != last) steps.emplace_back(frame(), last = battle->step);
        if (battle->machine->index() == Battle::FORMATE) formateFrame = frame();
    }
    // The lists fire every 2nd frame with 2/45 s: 22 ticks of waiting, then
    // sub-step 0 on the 23rd tick and one sub-step per tick.
    // The Formate phase's begin sets the step back to 0.
    const std::vector<std::pair<int, int>> expected{{46, 1}, {48, 2}, {50, 3}, {52, 4}, {54, 5}, {56, 6}, {58, 0}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(formateFrame, 58);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "<color=#00FF00FF>MeshCombinedRecord.Clear()</color>"), 1);
    EXPECT_EQ(eng::Scenes::active().name(), "battle_test");
    auto field = BattleFieldController::inst();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->BattleId(), "9001");
    EXPECT_EQ(field->BattleMode(), BattleMode::Adventure);
    EXPECT_EQ(field->SceneID(), "0");
    ASSERT_NE(field->baseBattleFieldCtrl(), nullptr);
    EXPECT_EQ(field->baseBattleFieldCtrl()->createInitialArmyCount, 1);
    // The scene's furniture: the HUD's panels, the damage tips and the unit container.
    ASSERT_NE(field->BattleHUD, nullptr);
    EXPECT_NE(field->HeroHPBarPanel, nullptr);
    EXPECT_NE(field->PawnHPBarPanel, nullptr);
    EXPECT_NE(field->SkillTipPanel, nullptr);
    EXPECT_NE(field->DamageTipPanel, nullptr);
    ASSERT_NE(field->PawnsAnchor(), nullptr);
    EXPECT_EQ(field->PawnsAnchor()->owner().name(), "PawnsContainer");
    ASSERT_NE(field->BattleCamera(), nullptr);
    const uint32_t mask = eng::render::culling_mask(*field->BattleCamera());
    EXPECT_EQ(mask & (1u << eng::layers::name_to_layer("UI")), 0u);
    EXPECT_EQ(mask & (1u << eng::layers::name_to_layer("ZRTileMap")), 0u);
    EXPECT_NE(mask & 1u, 0u) << "the other layers stay";
    EXPECT_EQ(eng::render::ambient_intensity(), 1);

    Frames(20);
    EXPECT_EQ(loaded, 1) << "raised once";
    battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(2.0f);
    EXPECT_EQ(eng::Time::time_scale(), 2);

    Leave();
    EXPECT_EQ(Battle::current(), nullptr);
    EXPECT_EQ(eng::Time::time_scale(), 1);
    EXPECT_EQ(BattleFieldController::inst(), nullptr) << "the battle scene is gone";
    EXPECT_EQ(eng::Scenes::active().name(), "Game");
}

TEST_F(BattlePhaseTest, TheDuelModesLoadTheDuelSceneWithoutTheMapTable) {
    for (BattleMode mode : {BattleMode::PK, BattleMode::BO5}) {
        if (mode == BattleMode::PK) Battle::CreateBattle<PKBattle>(Match(mode, "9001", "no-such-scene"));
        else Battle::CreateBattle<BO5Battle>(Match(mode, "9001", "no-such-scene"));
        ASSERT_TRUE(RunWhile(Battle::LOAD)) << static_cast<int>(mode);
        EXPECT_EQ(Battle::current()->machine->index(), Battle::FORMATE);
        EXPECT_EQ(eng::Scenes::active().name(), Battle::kDuelScene);
        // The fixture ships none of the preloaded assets, so each request is
        // reported: the best-of-five's two effects are asked for in its battle only.
        EXPECT_EQ(log->has(eng::LogLevel::Error, "BuildOut/Art/EffectUI_q41/ef_ui_danttw"), mode == BattleMode::BO5);
        EXPECT_EQ(log->has(eng::LogLevel::Error, "BuildOut/Art/EffectUI_q41/ef_ui_dantfg"), mode == BattleMode::BO5);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "BuildOut/Sounds/SFX_Battle/block1.asset"));
        Leave();
    }
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "Error Code"));
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "t_battle_map_config"));
}

TEST_F(BattlePhaseTest, TheFixedPreloadsWithoutAnExtensionAreAskedForAsTemplates) {
    Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, "9001"));
    ASSERT_TRUE(RunWhile(Battle::LOAD));
    // Asked for as templates: no untyped request, no bare name in no pack.
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "传入路径没有后缀"));
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "bundleName：assets.ab"));
    Leave();
}

TEST_F(BattlePhaseTest, TheBossWarningComesAfterTheModesDelayOnlyForABossWithAnIcon) {
    struct Case {
        BattleMode mode;
        const char* battleId;
        int frames;  // after the Formate phase began; < 0: no warning
    } cases[] = {
        // 3.0 s: 68 ticks of 2/45 s sum past it, the 69th sets the step, the 70th warns.
        {BattleMode::Adventure, "9001", 140}, {BattleMode::Cooperate, "9001", 140},
        {BattleMode::WorldBoss, "9001", 140},
        // 1.5 s: 34 ticks, then 2.
        {BattleMode::PK, "9001", 72}, {BattleMode::BO5, "9001", 72},
        {BattleMode::Adventure, "9002", -1}, {BattleMode::Adventure, "9003", -1},
    };
    for (const Case& c : cases) {
        FinishMatchData data = Match(c.mode, c.battleId);
        std::shared_ptr<Battle> battle;
        switch (c.mode) {
            case BattleMode::Adventure: battle = Battle::CreateBattle<AdventureBattle>(data); break;
            case BattleMode::Cooperate: battle = Battle::CreateBattle<CooperateBattle>(data); break;
            case BattleMode::WorldBoss: battle = Battle::CreateBattle<WorldBossBattle>(data); break;
            case BattleMode::PK: battle = Battle::CreateBattle<PKBattle>(data); break;
            default: battle = Battle::CreateBattle<BO5Battle>(data); break;
        }
        std::vector<std::string> warned;
        battle->GetEvent<EVENT_DEF::ON_BATTLE_BOSS_WARNING>().AddListener(
            [&](std::shared_ptr<const MonsterInfo> boss) { warned.push_back(boss->id); });
        ASSERT_TRUE(RunWhile(Battle::LOAD));
        const int start = frame();
        int at = -1;
        for (int i = 0; i < 250 && warned.empty(); ++i) {
            Frames(1);
            if (!warned.empty()) at = frame() - start;
        }
        if (c.frames < 0) {
            EXPECT_TRUE(warned.empty()) << c.battleId;
        } else {
            EXPECT_EQ(warned, std::vector<std::string>{"M1"}) << static_cast<int>(c.mode);
            EXPECT_EQ(at, c.frames) << static_cast<int>(c.mode);
        }
        Leave();
    }
}

TEST_F(BattlePhaseTest, StartingDuringLoadEndsTheFormatePhaseOnItsFirstTick) {
    auto battle = Battle::CreateBattle<ArenaBattle>(Match(BattleMode::Arena, ""));
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::LOAD));
    const int formate = frame();
    ASSERT_TRUE(RunWhile(Battle::FORMATE));
    EXPECT_EQ(frame() - formate, 2) << "the next tick";
    EXPECT_EQ(battle->machine->index(), Battle::BATTLE);
    EXPECT_TRUE(BattleFieldController::inst()->IsBattleStarted);
}

// Preloading takes what it can: an event without its row preloads nothing
// (the log says so) and the battle loads.
TEST_F(BattlePhaseTest, AnEventWithoutItsRowPreloadsNothingAndTheBattleLoads) {
    auto battle = Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, "9004"));
    ASSERT_TRUE(RunWhile(Battle::LOAD));
    EXPECT_EQ(battle->machine->index(), Battle::FORMATE);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "preload: t_battle_event_map has no row 501"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "Error Code：1003"), 0);
}

// A continued ambush names its monster second, as the other ambushes do; a
// monster without its row preloads nothing and the battle still loads.
TEST_F(BattlePhaseTest, AContinuedAmbushPreloadsItsMonsterAndAMissingMonsterFailsNoLoad) {
    // The events' own build needs their triggers: only the preload runs here.
    // This fixture has no card tables, so the found monster's card is where
    // the preload of 9006 stops: past its monster row.
    auto battle = Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, "9001"));
    battle->data.battleId = "9006";
    try {
        battle->PreloadBattleResources();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find("t_adv_battle_monster"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("t_card_"), std::string::npos) << e.what();
    }
    battle->data.battleId = "9007";
    EXPECT_NO_THROW(battle->PreloadBattleResources());
    EXPECT_EQ(log->count(eng::LogLevel::Error, "t_adv_battle_monster has no row BF_CENTER_RESPAWN_PNT"), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "preload: t_adv_battle_monster has no row M9 (battle event 503)"), 1);
}

// The fight of a side without units would only wait for the time-out.
TEST_F(BattlePhaseTest, ASideWithoutUnitsAtTheStartIsWarnedOfWithTheBattle) {
    auto battle = Battle::CreateBattle<ArenaBattle>(Match(BattleMode::Arena, "A7"));
    ArmyManager::Inst();
    Unit(10000101, CardFaction::Army1);
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::LOAD));
    ASSERT_TRUE(RunWhile(Battle::FORMATE));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "battle A7: the opponent has no units at the start"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "the local side has no units"), 0);
}

// A scene id without its row, and a preloading that throws: a toast with the
// step's code, the battle's managers cleaned up and the main city; the
// battle view closes, which disposes the battle.
TEST_F(BattlePhaseTest, AFailedLoadStepGoesBackToTheMainCityWithItsCode) {
    struct Case {
        const char* battleId;
        const char* sceneId;
        bool armyFails;  // the field's start throws
        const char* toast;
    } cases[] = {
        {"9001", "no-such-scene", false, "Error Code：1004:Message:t_battle_map_config has no row no-such-scene"},
        {"9005", "0", false, "Error Code：1003:Message:"},
        {"9001", "0", true, "Error Code：1004:Message:no army"},
    };
    for (const Case& c : cases) {
        BaseBattleFieldCtrl::CreateInitialArmyHook() = nullptr;
        if (c.armyFails)
            BaseBattleFieldCtrl::CreateInitialArmyHook() = [](BattleMode, const eng::Json&) {
                throw eng::InvalidOperationError("no army");
            };
        auto battle = Battle::CreateBattle<AdventureBattle>(Match(BattleMode::Adventure, c.battleId, c.sceneId));
        ArmyManager::Inst();
        Unit(10000101, CardFaction::Army1);
        Frames(120);
        EXPECT_EQ(log->count(eng::LogLevel::Info, c.toast), 1) << c.battleId;
        EXPECT_EQ(TopOfViews(), HotInterfaceCommand::MainCity);
        EXPECT_EQ(Battle::current(), nullptr) << "leaving the battle view disposed it";
        EXPECT_FALSE(battle->machine->fatalError()) << "the machine was never stopped";
        EXPECT_TRUE(ArmyManager::Inst().AllArmies().Count() == 0) << "the managers were cleaned up";
    }
}

TEST_F(BattlePhaseTest, ACreationThatThrowsLeavesNoBattleAndANewOneStartsFresh) {
    EXPECT_THROW(Battle::CreateBattle<PKBattle>(Match(BattleMode::PK, "no-such-battle")), eng::Exception);
    EXPECT_EQ(Battle::current(), nullptr);
    auto battle = Battle::CreateBattle<TestBattle>(Match(BattleMode::Test, "Test"));
    EXPECT_EQ(Battle::current(), battle);
    EXPECT_EQ(battle->machine->index(), Battle::LOAD);
    EXPECT_EQ(battle->_loadUpdateTime, 0);
}

}  // namespace
