/*
 * Sets up everything a battle needs before a test creates one, and takes it down again. SetUp
 * builds the UI tree, opens the configuration, adds the modules, ships the scenes and starts two
 * players; a test then describes a battle with Match and steps its machine with RunWhile. Derived
 * tests change the starting state through leftOut, shipped and Tables, which are read during SetUp
 * and have no effect afterwards. Battle::current, ArmyManager and BPlayerManager are shared by the
 * whole process, so TearDown has to empty them for the next test.
 */
#pragma once
// A battle from its creation: the UI root with the battle view, the battle's
// configuration, the modules it reads, the players, and the battle scenes
// shipped in packs, on the battle clock (45 frames per second).
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/setup/BattleView.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "framework/Modules.h"
#include "framework/ReflectFactory.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "tests/support/battle/bare_unit.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle_scene.h"
#include "tests/support/client_factory.h"
#include "tests/support/config_db.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/recording_ai.h"
#include "ui/core/UIRoot.h"

namespace battle_testing {

using namespace BattleLogic;
using testing_support::Cells;
using testing_support::ConfigTable;

// Only the id, the boss flag and the boss icon differ between monsters. Every other cell is the
// same, so differences in a test come from those three. All cells are text, as in the other
// configuration rows.
inline Cells MonsterRow(const std::string& id, const std::string& boss, const std::string& icon) {
    return {{"id", id},           {"card_id", "1001"},        {"name_remark", "怪"},    {"card_level", "1"},
            {"card_star", "1"},   {"breakNum", "0"},          {"skill_id", "0"},        {"skill_level", "1"},
            {"equipment_rarity", "0"}, {"equipment_star", "0"}, {"pawn_record", "51"}, {"pawn_level", "1"},
            {"pawn_star", "1"},   {"pawn_class", "1"},        {"fighting", "1"},        {"passiveskill_record", ""},
            {"boss", boss},       {"skill_name", ""},         {"skill_desc", ""},       {"boss_icon", icon},
            {"boss_icon_pos", ""}, {"boss_icon_scale", ""}};
}

class BattleFixture : public testing_support::BattleClockFixture {
protected:
    // An empty events text leaves the battle without an event. A given one is the id looked for in
    // t_battle_event_map, such as "502".
    static Cells Info(const std::string& id, const std::string& monster, const std::string& events = "") {
        return testing_support::BattleInfoRow(id, monster, "1", {{"event_id", events}});
    }

    void SetUp() override {
        BattleClockFixture::SetUp();
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        StartUi();
        // Tables() is virtual and is called here rather than in a constructor, so the override of
        // a derived test supplies the rows.
        testing_support::OpenConfigDb(device_root / "config.sqlite", Tables());
        testing_support::LoadCommonModule();
        testing_support::LoadModule<BattleModule>();
        // The player data is filled in by hand, with only the level set to 7; the other fields
        // keep their defaults.
        auto player = std::make_shared<PlayerModule>();
        player->data = std::make_shared<PlayerData>();
        player->data->player_level = 7;
        Modules::Add(PlayerModule::Command, player);
        // The fixture's own assets come first and those of the test follow. Paths in leftOut are
        // passed along so that a test can run a battle with an asset missing.
        testing_support::ShipBattleScenes(
            {"battle_test", Battle::kDuelScene},
            Joined(shipped,
                   {{"BuildOut/Scenes/Game.unity", eng::Json{{"format", "zr.scene/1"}, {"roots", eng::Json::array()}}.dump()},
                    {testing_support::kMaskTemplatePath,
                     testing_support::award_templates::TemplateText(testing_support::MaskTemplate())},
                    // A failed load goes back to the main city.
                    {"BuildOut/ScenePrefabs/MainCityScene/MainCityTMScene.prefab",
                     testing_support::award_templates::TemplateText(testing_support::maincity_templates::MainCityTMScene())},
                    testing_support::DialogueTemplateEntry(),
                    {AdvLocalPlayerCtrl::AdvPlayerLoadPath,
                     testing_support::award_templates::TemplateText(testing_support::maincity_templates::AvatarTemplate())}}),
            leftOut);
        // The first argument names the main player, here the local p1, so the commands reserved
        // for the main player run on this client. The opponent is on team Two.
        BPlayerManager::Inst()->Startup(
            "p1", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                   std::make_shared<BattlePlayer>("MonsterPlayer", "m", 1, "f", BattleTeam::Two, true)});
        ArmyManager::Clear();
    }
    void TearDown() override {
        // The battle goes first, while the units and players it refers to are still there. A test
        // may have no current battle, hence the check. The base class is torn down last, the
        // reverse of SetUp.
        if (auto battle = Battle::current()) battle->Dispose();
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    // Battle assets a test leaves out before SetUp ships them.
    std::vector<std::string> leftOut;
    // Assets a test adds before SetUp ships them.
    std::vector<std::pair<std::string, std::string>> shipped;

    // The rows a test changes before SetUp reads them.
    virtual std::vector<ConfigTable> Tables() {
        // Several rows point at nothing on purpose: 9004 names event 501, which has no row in the
        // event map, and 9007 leads through event 503 to monster M9, which has none either. M2 is
        // a boss without an icon and M3 has an icon without being a boss, so the flag and the icon
        // can be told apart.
        return {testing_support::CommonConfig({{"nomal_battle_time", "120"}, {"pvp_battle_time", "90"}}),
                ConfigTable{"t_battle_map_config", {"id", "base_scene"}, {{"0", "battle_test"}}},
                ConfigTable::FromCells("t_adv_battle_info",
                                       {Info("9001", "M1"), Info("9002", "M2"), Info("9003", "M3"),
                                        Info("9004", "M1", "501"),
                                        // A battle-field skill without its row.
                                        testing_support::BattleInfoRow("9005", "M1", "1", {{"battle_field_skill", "999"}}),
                                        // A continued ambush of M2 ("faction;monsterID;site"), and one of a monster without its row.
                                        Info("9006", "M1", "502"), Info("9007", "M1", "503")}),
                ConfigTable::FromCells("t_adv_battle_monster",
                                       {MonsterRow("M1", "1", "boss_icon_1"), MonsterRow("M2", "1", ""),
                                        MonsterRow("M3", "0", "boss_icon_3")}),
                ConfigTable{"t_battle_event_map",
                            {"id", "event_type", "event_params"},
                            {{"502", "13", "2;M2;BF_CENTER_RESPAWN_PNT"}, {"503", "13", "2;M9;BF_CENTER_RESPAWN_PNT"}}}};
    }

    // The default scene id "0" is the one row of t_battle_map_config, whose base scene is
    // battle_test, one of the scenes SetUp ships. Fields not set here keep their defaults.
    static FinishMatchData Match(BattleMode mode, const std::string& battleId, const std::string& sceneId = "0") {
        FinishMatchData data;
        data.battleId = battleId;
        data.battleMode = mode;
        data.battleSceneId = sceneId;
        return data;
    }

    // Frames until the machine leaves `phase` (at most `limit`); false when it did not.
    bool RunWhile(int phase, int limit = 400) {
        // The phase is checked before each frame, so a machine that has already moved on costs no
        // frame. There must be a current battle, as it is read without a check. The default of 400
        // frames is just under nine seconds at 45 frames per second.
        for (int i = 0; i < limit; ++i) {
            if (Battle::current()->machine->index() != phase) return true;
            Frames(1);
        }
        // The loop ends right after a frame, so a phase left during that last frame is only seen
        // here.
        return Battle::current()->machine->index() != phase;
    }

    static ArmyRef Unit(int bid, CardFaction faction, CardType type = CardType::Hero) {
        return testing_support::BareUnit(bid, faction, type);
    }

    // The last act a unit was given, told by what it left: escaping marks the
    // model as running away, winning plays the Win action, retreating runs off.
    static std::vector<std::string> Acts(const ArmyRef& unit) {
        // The flag is tested before the action, so a unit that is running away is told as Escape
        // even if its action is Move. Any action other than Win or Move gives an empty list.
        if (unit->model()->IsRunAway) return {"Escape"};
        const AnimAction action = unit->controller()->GetAction();
        if (action == AnimAction::Win) return {"Win"};
        if (action == AnimAction::Move) return {"Retreat"};
        return {};
    }

private:
    using Assets = std::vector<std::pair<std::string, std::string>>;
    static Assets Joined(const Assets& more, Assets assets) {
        // The list is taken by value, so the entries are added to a copy, and the member shipped
        // stays as the test filled it.
        assets.insert(assets.end(), more.begin(), more.end());
        return assets;
    }
    void StartUi() {
        eng::rt::register_class<BattleView>();
        // UIRoot holds ScreenSpace, with UIPanel below it, and UICamera3D. The tree is complete
        // before UIRootCtrl::Init runs at the end.
        auto root = eng::SceneObject::create("UIRoot");
        auto screen = eng::SceneObject::create("ScreenSpace", &root->transform());
        screen->add<eng::LayoutRect>();
        screen->add<eng::Canvas>();
        auto panel = eng::SceneObject::create("UIPanel", &screen->transform());
        panel->add<eng::LayoutRect>();
        auto cam = eng::SceneObject::create("UICamera3D", &root->transform());
        cam->add<eng::Camera>();
        // The factory is shared, so classes registered by an earlier test are dropped before the
        // client's classes are filled in.
        ReflectFactory::Clear();
        testing_support::FillFactoryWithClientClasses();
        UIRootCtrl::Init();
    }
};

}  // namespace battle_testing
