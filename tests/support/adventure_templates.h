#pragma once
// Stub templates of the adventure scene (the children its binding and the
// view look for) and of the cloud dialog, and the development world's
// answer to the map-data request.
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support {
namespace adventure_templates {

namespace tpl = award_templates;

// The children the discovery button's binding takes.
inline eng::Json DiscoveryButtonChildren() {
    using tpl::Node;
    return {tpl::Plain("GO_boxParent"), tpl::Plain("GO_rcvAllImg"), tpl::Label("Text_PrestigeProgress"),
            Node("Slider_PrestigeProgress", {tpl::Rect(), tpl::Type("Slider")}), tpl::ScriptImage("icon"),
            tpl::ScriptLabel("title")};
}

inline eng::Json AdventureScene() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Script;
    using tpl::Type;
    eng::Json text = Node("Text_effect", {Rect(600, 80), {{"type", "Text"}, {"font_size", 40}, {"text", ""}}}, {}, nullptr,
                          false);
    return Node("AdventureScene", {Rect(1920, 1080)},
                {Plain("GO_miniChatAnchor"),
                 Node("Content", {Rect(1920, 1080)},
                      {Node("TileEffect", {Rect()}, {text}),
                       Node("TopContainer", {Rect()}, {Node("discoveryBtn", {Rect(), Type("Image"), Script("DiscoveryButton")}, DiscoveryButtonChildren())}),
                       Node("TopContainerWithOutProgress", {Rect(), Script("UIBase")}, {}, nullptr, false)}),
                 Plain("GO_FootBtnAnchor")});
}

inline eng::Json CloudAnimDialogTemplate() {
    using tpl::Node;
    using tpl::Rect;
    return Node("CloudAnimDialog", {Rect()}, {Node("Clouds", {Rect(), tpl::Type("Animator")})});
}

// A map-data answer: the player was on `playerMap`, the map record is `mapId`'s.
inline eng::Json MapData(int mapId, int playerMap, const std::string& showProgress = "0") {
    return {{"mapData", {{"mapName", "map-" + std::to_string(mapId)}, {"show_progress", showProgress}}},
            {"player",
             {{"playerId", "p1"}, {"mapId", playerMap}, {"isTeamLeader", false}, {"isInTeam", false}, {"isInBattle", false}}},
            {"map",
             {{"id", std::to_string(mapId)}, {"toggles", eng::Json::array()}, {"tiles", ""}, {"records", eng::Json::array()},
              {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}}}};
}

}  // namespace adventure_templates
}  // namespace testing_support
