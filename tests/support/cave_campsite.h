#pragma once
// The endless cave's view for tests that only need it current: its scene
// template, the cave tables a campsite reply reads, the cave module, and the
// game server's one campsite answer (floor 0, no map record) with an empty
// award book. A floor world grows from here: the cave's own tests add maps
// and tiles.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Modules.h"
#include "framework/ReflectFactory.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "player/ResourceModule.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/game_server_peer.h"
#include "ui/bindings/generated/EndlessCave.h"

namespace testing_support::cave_campsite {

namespace cave_tpl = testing_support::award_templates;

// The scene with every child the view binds.
inline eng::Json SceneTemplate() {
    using cave_tpl::Label;
    using cave_tpl::Node;
    using cave_tpl::Plain;
    using cave_tpl::Rect;
    using cave_tpl::Type;
    auto button = [](const char* name, eng::Json children = eng::Json::array()) {
        return Node(name, {Rect(), Type("Image"), Type("Button")}, std::move(children));
    };
    eng::Json effect = Node("Text_effect", {Rect(600, 80), {{"type", "Text"}, {"font_size", 40}, {"text", ""}}}, {},
                            nullptr, false);
    return Node(
        "EndlessCaveScene", {Rect(1920, 1080)},
        {Plain("GO_miniChatAnchor"),
         Node("Content", {Rect(1920, 1080)},
              {Node("TileEffect", {Rect()}, {effect}),
               Node("GO_TopContainer", {Rect()},
                    {button("Btn_DiamondBG", {Label("Text_mapName"), Label("Text_CurFloorNumText")})}),
               Node("GO_TestBtn", {Rect()},
                    {Node("InputField", {Rect()}, {Label("Text_InputField")}), button("Btn_TestConfirmButton")}),
               Node("BombBg", {Rect()},
                    {Node("BombContainer", {Rect()}, {cave_tpl::Image("Image_BombImg")}),
                     Node("NumBg", {Rect()}, {Label("Text_BombNum")})})}),
         Plain("GO_FootBtnAnchor")});
}

// The revive dialog the view makes at entry.
inline eng::Json ReviveDialogTemplate() {
    using cave_tpl::Label;
    using cave_tpl::Node;
    using cave_tpl::Rect;
    auto button = [](const char* name) {
        return Node(name, {Rect(), cave_tpl::Type("Image"), cave_tpl::Script("UIButton")}, {Label("title")});
    };
    return Node("EndlessCaveRevivePlayerDialog", {Rect(800, 700)},
                {Node("Content", {Rect(800, 700)},
                      {Node("TextContent", {Rect()}, {Label("Text_ContentText"), Label("Text_ReviveTimeText")}),
                       Node("BtnNormalParent", {Rect(800, 700)},
                            {Label("Text_ReviveCount"), cave_tpl::Plain("GO_CostContainer"), button("CofirmBtn"),
                             button("CanleBtn")})})});
}

inline void WriteScene(const std::filesystem::path& store) {
    cave_tpl::WriteFile(store / UIWrapper::UIWrapper_EndlessCaveScene::PATH, cave_tpl::TemplateText(SceneTemplate()));
    cave_tpl::WriteFile(store / UIWrapper::UIWrapper_EndlessCaveRevivePlayerDialog::PATH,
                        cave_tpl::TemplateText(ReviveDialogTemplate()));
}

// The tables a campsite reply reads: the campsite's floor row on map
// `mapId`, and no difficulty, boss or award-book rows.
inline std::vector<ConfigTable> Tables(const std::string& mapId = "300") {
    return {ConfigTable{"t_endless_cave_floor_config",
                        {"id", "minFloor", "maxFloor", "mapId", "mapAvailableTiles"},
                        {{"1", "0", "0", mapId, ""}}},
            ConfigTable{"t_endless_battle_difficulty", {"id", "floorNum"}, {}},
            ConfigTable{"t_endless_boss", {"id", "floorNum", "bossId", "isLoop"}, {}},
            ConfigTable{"t_endless_award_book", {"id", "floorNum", "award", "showBig"}, {}}};
}

// Adds to `tables` the campsite's tables it does not hold by name: a
// fixture's own cave table stands instead of the campsite's.
inline void AddMissingTables(std::vector<ConfigTable>& tables, const std::string& mapId = "300") {
    for (auto& table : Tables(mapId)) {
        bool held = false;
        for (const auto& have : tables) held = held || have.name == table.name;
        if (!held) tables.push_back(std::move(table));
    }
}

// The state block of a living player at the campsite.
inline eng::Json CampsiteBlock() {
    return {{"maxFloorNum", 0},     {"curFloorNum", 0},      {"isPlayerDead", false}, {"isNpcTipsFinished", true},
            {"boxIsOpen", false},   {"bossIsKilled", false}, {"bossIsVisible", false}, {"reviveCount", 0},
            {"clumpAwardList", eng::Json::array()},          {"clumpTiles", eng::Json::array()}};
}

// The cave module (added when missing), the resource module the view
// counts its bombs on (added empty when missing), and the peer's campsite
// answers.
inline void Answer(GameServerPeer& peer) {
    LoadModule<EndlessCaveModule>();
    try {
        Modules::Get<ResourceModule>();
    } catch (const eng::KeyNotFoundError&) {
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
    }
    using Rule = GameServerPeer::Rule;
    peer.reply(endless_cave_commands::kGetPlayerEndlessCaveData,
               Rule(Rule::Kind::Now, "", eng::Json{{endless_cave_commands::kPlayerEndlessCaveData, CampsiteBlock()}}));
    peer.reply(endless_cave_commands::kGetAwardReceivedRecord,
               Rule(Rule::Kind::Now, "", eng::Json{{endless_cave_commands::kRecordDic, eng::Json::object()}}));
}

// All of it: the template under `store`, the module and the answers. The
// caller's configuration must hold Tables().
inline void Prepare(const std::filesystem::path& store, GameServerPeer& peer) {
    WriteScene(store);
    Answer(peer);
    // The view's class, known to the view stack by its command.
    eng::rt::register_class<EndlessCaveSceneCtrl>();
    ReflectFactory::Clear();
    ReflectFactory::Init();
}

}  // namespace testing_support::cave_campsite
