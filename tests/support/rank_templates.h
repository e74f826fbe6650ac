/*
 * Builds the leaderboard's templates as JSON and writes them into a store directory.
 * WriteRankTemplates is the entry: it builds the screen, the tab button and the rows, and puts
 * each under the path that the rank classes themselves give. The rows all come from Row, directly
 * or through FightingRow, which DiscoveryRow copies and renames. Scripts point at nodes by id, so
 * each reference needs a node with that id in the same template.
 */
#pragma once
// Stub templates of the leaderboard: the screen (tab group, the shared
// recycling list of 800 x 100 cells over a 500-high view, the own row's
// anchor), the tab button and the three row kinds; the atlases they load from
// answer any sprite name.
#include <filesystem>
#include <string>

#include "modes/rank/RankBases.h"
#include "modes/rank/RankView.h"
#include "tests/support/award_templates.h"

namespace testing_support {
namespace rank_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

inline Json Screen() {
    // Both anchors and the pivot sit at the top centre, so the content hangs from the top edge of
    // the list and grows downwards when its height changes.
    Json content = Rect(800, 500);
    content["anchor_min"] = {0.5, 1};
    content["anchor_max"] = {0.5, 1};
    content["pivot"] = {0.5, 1};
    Json scroll = {{"type", "ScrollRect"},       {"horizontal", false},
                   {"content", Ref("content")}, {"viewport", Ref("list")}, {"movement_type", "Clamped"}};
    // One cell per line and 5 lines of 100 fill the 500-high list exactly; a change to the cell
    // height or the list's height has to keep the two in step. The cell width is 700 although the
    // list and the rows are 800 wide. The scroll reference names its component because the "list"
    // node carries several.
    Json warp = {{"type", "UIWarpContent_V2"}, {"arrangement", "Vertical"}, {"maxPerLine", 1},
                 {"cellWidth", 700},           {"cellHeight", 100},         {"viewLinesCount", 5},
                 {"updateDetalCount", 2},      {"scrollRect", {{"ref", "list"}, {"component", "ScrollRect"}}},
                 {"content", Ref("content")}};
    // The "list" node serves as drag panel, viewport and scroll holder at once. The own row's
    // anchor is its sibling, not its child, so it stays put while the content scrolls.
    return Node("Rank",
                {Rect(1920, 1080), Script("RankCtrl", {{"DragPanel", Ref("list")},
                                                       {"selfAnchor", Ref("self")},
                                                       {"RankContent", Ref("content")},
                                                       {"RankLableToggleGroup", Ref("tabs")}})},
                {Node("Tabs", {Rect(400, 600), {{"type", "ToggleGroup"}, {"allow_switch_off", false}}}, {}, "tabs"),
                 Node("List", {Rect(800, 500), scroll, warp}, {Node("Content", {content}, {}, "content")}, "list"),
                 Node("selfAnchor", {Rect(800, 100)}, {}, "self")},
                "root");
}

inline Json TabButton() {
    return Node("RankSelectItem",
                {Rect(100, 100), Type("Image"),
                 {{"type", "ZrLableToggle"}, {"LableText", {{"ref", "label"}, {"component", "Text"}}}}},
                {Label("LableText", "label"), Node("FunctionImg", {Rect(), Type("Image")})}, "root");
}

// A row whose script takes the named texts, objects and images.
inline Json Row(const char* name, const char* script, std::initializer_list<const char*> texts,
                std::initializer_list<const char*> objects, std::initializer_list<const char*> images,
                const char* clickable) {
    // Each name is used as node name, id and reference key together, so it must be unique across
    // the three lists of a row: a repeat would overwrite the reference and leave two nodes with
    // one id.
    eng::Json refs = eng::Json::object();
    eng::Json children = eng::Json::array();
    // Takes the node by value and returns it, with a Button added if its name is the clickable
    // one. The std::string makes this compare characters and not pointers.
    auto clickableNode = [&](eng::Json node, const char* n) {
        if (std::string(n) == clickable) node["components"].push_back(Type("Button"));
        return node;
    };
    for (const char* t : texts) {
        refs[t] = Ref(t);
        children.push_back(clickableNode(Label(t, t), t));
    }
    // These nodes skip the clickable check, so naming one of them as clickable adds no Button.
    for (const char* o : objects) {
        refs[o] = Ref(o);
        children.push_back(Plain(o, o));
    }
    for (const char* i : images) {
        refs[i] = Ref(i);
        // A name containing "Raw" gets a RawImage and others an Image: "PlayerHeadRawImg" becomes
        // a RawImage, "RankImage" an Image. The match is case-sensitive.
        children.push_back(clickableNode(Node(i, {Rect(), Type(std::string(i).find("Raw") != std::string::npos ? "RawImage" : "Image")}, {}, i), i));
    }
    // The script has to stay second after the Rect, since FightingRow and DiscoveryRow reach it as
    // components[1].
    return Node(name, {Rect(800, 100), Script(script, refs)}, children, "root");
}

inline Json FightingRow() {
    Json row = Row("FightingRankInfoItem", "FightingRankInfoItemCtrl",
                   {"txtRankNum", "txtPlayerName", "txtPlayerTitle", "txtFighting", "txtLevel", "txtSlef", "txtMyRank"},
                   {"selfSign", "selfBg", "originBg"}, {"rankImg"}, "txtRankNum");
    // Added by hand because Row would give "head", a name without "Raw", a plain Image. The
    // reference must then be added to the script as well.
    row["children"].push_back(Node("head", {Rect(), Type("RawImage")}, {}, "head"));
    row["components"][1]["_referencesObject"]["head"] = Ref("head");
    return row;
}

inline Json ArenaRow() {
    return Row("ArenaRankInfoItem", "ArenaRankInfoItemCtrl",
               {"RankNumText", "PlayerLevelText", "PlayerNicknameText", "PlayerTitleText", "FightingPointText",
                "SelfTagText", "SelfRankTipsText", "NoDataTipsText"},
               {"NoDataTipsGO", "PlayerInfoGO"}, {"RankImage", "SelfTagImg", "SelfBg", "OtherBg", "PlayerHeadRawImg"},
               "PlayerHeadRawImg");
}

// Keeps the fighting row's children and references and changes just the node name and the script
// class, so an edit to FightingRow shows up here too.
inline Json DiscoveryRow() {
    Json row = FightingRow();
    row["name"] = "DiscoveryProgressRankInfoItem";
    row["components"][1]["hotBehaviourName"] = "DiscoveryProgressRankInfoItemCtrl";
    return row;
}

inline void WriteRankTemplates(const std::filesystem::path& store) {
    auto prefab = [&](const std::string& path, const Json& t) {
        // Appends the extension only where it is missing: "a/Row" becomes "a/Row.prefab", while
        // "a/Row.prefab" stays as it is. The suffix is 7 characters long, so the size test asks
        // for a name in front of it.
        const std::string file = path.size() > 7 && path.ends_with(".prefab") ? path : path + ".prefab";
        award_templates::WriteTemplate(store, file, t);
    };
    prefab(RankView::kScenePath, Screen());
    prefab(BaseRankSelectItemCtrl::kPath, TabButton());
    prefab(BaseRankInfoItemCtrl::TemplateOf(RankType::Fighting), FightingRow());
    prefab(BaseRankInfoItemCtrl::TemplateOf(RankType::Arena), ArenaRow());
    prefab(BaseRankInfoItemCtrl::TemplateOf(RankType::DiscoveryProgress), DiscoveryRow());
    for (const char* atlas : {"DrillGround", "CommonAtlas"})
        award_templates::WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"),
                                   R"({"any_name": true})");
}

}  // namespace rank_templates
}  // namespace testing_support
