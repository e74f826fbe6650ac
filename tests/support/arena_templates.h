/*
 * Produces the arena's template files in two ways: by loading a skeleton and patching its JSON, or
 * by composing a node tree in code whose references are matched by id. Skeletons pass through
 * Furnish before they are written. The clickable and closable variants patch further and use the
 * same paths as the plain copies from WriteArenaTemplates, so the order of those calls matters.
 * The map's figure, objects and view have writers of their own, which WriteArenaTemplates does not
 * call; a test that runs an arena map calls them as well.
 */
#pragma once
// Stub templates of the arena dialogs and rows: the bound dialogs from the
// generated binding skeletons (every node given a rectangle, the two deck
// dropdowns their caption texts), the dialogs and rows whose scripts take
// template references, the name label of the refresh object and the medal
// atlas "DrillGround" answering any sprite name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/tree_paths.h"

namespace testing_support::arena_templates {

namespace tpl = award_templates;
using tpl::ClickCalls;
using tpl::Image;
using tpl::Json;
using tpl::Label;
using tpl::Node;
using tpl::Plain;
using tpl::Raw;
using tpl::Rect;
using tpl::Ref;
using tpl::Script;
using tpl::Type;

// Ends with a slash because file names are appended to it directly.
inline constexpr const char* kDir = "BuildOut/ScenePrefabs/Arena/";

// Gives every node a rectangle, and the dropdown under `dropdowns` the text
// child named there as its caption.
inline void Furnish(Json& node, const std::map<std::string, std::string>& dropdowns) {
    // Indexing creates the entry as null when the node has none, and the next line turns that into
    // an empty array. After Furnish each node therefore has a components array, which the patching
    // functions below rely on.
    Json& components = node["components"];
    if (!components.is_array()) components = Json::array();
    bool rect = false;
    // An existing rectangle is kept with its values; a default one is added only where none is
    // found, so running this twice adds nothing more.
    for (const Json& c : components) rect = rect || c.value("type", "") == "LayoutRect";
    if (!rect) components.insert(components.begin(), Rect());
    const std::string name = node.value("name", "");
    // Two things must match: the node's name is a key of the map and the component is a Dropdown.
    // With the key "Dropdown_AttackCardgroup" the caption becomes a reference to
    // "Text_AttackCardgroupLabel". A listed name without such a component is passed over silently.
    if (auto it = dropdowns.find(name); it != dropdowns.end())
        for (Json& c : components)
            if (c.value("type", "") == "Dropdown") c["caption_text"] = {{"ref", it->second}, {"component", "Text"}};
    // This is the other half of the link: the text node named as a caption gets its own name as
    // id, replacing any id it had. Every entry is compared because the map is keyed by dropdown,
    // not by caption. The two halves are independent, so it does not matter which of the nodes
    // comes first in the tree.
    for (const auto& [dropdown, caption] : dropdowns)
        if (name == caption) node["id"] = caption;
    if (node.contains("children"))
        for (Json& child : node["children"]) Furnish(child, dropdowns);
}

// The furnished root of a bound dialog's skeleton.
inline Json SkeletonRoot(const std::string& name, const std::map<std::string, std::string>& dropdowns = {}) {
    // ZR_BINDING_SKELETONS is a directory that the build must define. The skeleton is only read;
    // the changes are made to the parsed copy.
    std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / (std::string(kDir) + name + ".prefab"),
                     std::ios::binary);
    Json file = Json::parse(in);
    // Only the "root" entry is furnished and returned, since that is what WriteTemplate is handed;
    // anything beside it in the file is dropped.
    Furnish(file["root"], dropdowns);
    return file["root"];
}
inline void CopySkeleton(const std::filesystem::path& store, const std::string& name,
                         const std::map<std::string, std::string>& dropdowns = {}) {
    // The template keeps the skeleton's relative path. With no dropdowns given, furnishing adds
    // rectangles and nothing else.
    tpl::WriteTemplate(store, std::string(kDir) + name + ".prefab", SkeletonRoot(name, dropdowns));
}

// The challenge dialog whose challenge button a click can hit: a picture of
// its own, below the hero picture, which lets pointers through as the
// dialog's art does.
inline void WriteClickableChallengeDialog(const std::filesystem::path& store) {
    Json root = SkeletonRoot("ArenaChallengeDialog");
    // Counts the edits that took effect, so that a skeleton whose names no longer match is noticed
    // after the walk.
    int patched = 0;
    // A std::function is used because the lambda has to call itself by name. It captures locals by
    // reference, which holds since it is called only within this function.
    std::function<void(Json&)> patch = [&](Json& node) {
        const std::string name = node.value("name", "");
        for (Json& c : node["components"]) {
            // Furnish has already given the button a rectangle, so this branch needs only the name
            // to match. The size gives the pointer an area to hit, and the offset moves it 300
            // down, clear of the centre.
            if (name == "Btn_ChallengeBtn" && c.value("type", "") == "LayoutRect") {
                c["size_delta"] = {160, 60};
                c["anchored_position"] = {0, -300};
                ++patched;
            }
            // Without this the hero picture could take the click meant for the button.
            if (name == "RawImage_HeroModel" && c.value("type", "") == "RawImage") {
                c["raycast_target"] = false;
                ++patched;
            }
        }
        // Appended after the loop, because growing the array while iterating over it would
        // invalidate the iteration.
        if (name == "Btn_ChallengeBtn") node["components"].push_back(Type("Image"));
        if (node.contains("children"))
            for (Json& child : node["children"]) patch(child);
    };
    patch(root);
    // One edit is expected for the button and one for the picture. If either is not found the sum
    // is 1 and the setup throws here, rather than leaving a test to click on nothing.
    if (patched != 2) throw std::runtime_error("ArenaChallengeDialog: no challenge button or hero picture");
    tpl::WriteTemplate(store, std::string(kDir) + "ArenaChallengeDialog.prefab", root);
}

// The best-rank dialog whose body sits above the screen's centre, so a click
// there reaches the mask under it, as beside the dialog's art.
inline void WriteClosableBestRankDialog(const std::filesystem::path& store) {
    Json root = SkeletonRoot("ArenaHighestRankUpgradeDialog");
    int patched = 0;
    // Only direct children of the root are searched, with no recursion, so the panel has to stay
    // at the top level. The spelling "ContentPanle" is the one the skeleton must use.
    for (Json& child : root["children"])
        if (child.value("name", "") == "ContentPanle")
            for (Json& c : child["components"])
                if (c.value("type", "") == "LayoutRect") {
                    // Only the position changes; the size stays as the skeleton or Furnish set it.
                    c["anchored_position"] = {0, 360};
                    ++patched;
                }
    // Zero means the panel was not found under the root, and more than one means the name or its
    // rectangle is repeated; both stop the setup.
    if (patched != 1) throw std::runtime_error("ArenaHighestRankUpgradeDialog: no content panel");
    tpl::WriteTemplate(store, std::string(kDir) + "ArenaHighestRankUpgradeDialog.prefab", root);
}

// The id is needed only when a script field refers to the button. Buttons reached through their
// stored click alone leave it null.
inline Json Button(const char* name, const char* method, const char* id = nullptr) {
    return Node(name, {Rect(), Type("Image"), ClickCalls(method)}, {}, id);
}

// The template's name is spelled "Diolag" and the script's "Dialog"; the path in
// WriteArenaTemplates uses the first, so the two spellings must not be evened out. YesBtn has no
// id because no field binds it, and it is shown or hidden along with the Options node around it.
inline Json CardgroupPreview() {
    return Node("ArenaCardgroupPreviewDiolag",
                {Rect(1920, 1080),
                 Script("ArenaCardgroupPreviewDialogCtrl", {{"BgRawImg", Ref("bg")},
                                                            {"PlayerFaceRawImage", Ref("face")},
                                                            {"PlayerNickNameText", Ref("name")},
                                                            {"FightingPointText", Ref("fighting")},
                                                            {"CardContainerGO", Ref("cards")},
                                                            {"CloseBtn", Ref("close")},
                                                            {"Options", Ref("options")}})},
                {Raw("BgRawImg", "bg"), Raw("PlayerFaceRawImage", "face"), Label("PlayerNickNameText", "name"),
                 Label("FightingPointText", "fighting"), Plain("CardContainerGO", "cards"),
                 Button("CloseBtn", "OnClickCloseBtn", "close"),
                 Node("Options", {Rect()}, {Button("YesBtn", "OnClickYes")}, "options")},
                "root");
}

// The Image beside the Toggle gives it a picture that a pointer can hit. The selection flag starts
// hidden, so a test can tell when the item turns it on.
inline Json HeroImgSelectItem() {
    return Node("ArenaHeroImgSelectItem",
                {Rect(120, 120), Script("ArenaHeroImgSelectItemCtrl", {{"CurToggle", Ref("toggle")},
                                                                       {"HeroHeadIconImg", Ref("icon")},
                                                                       {"SelectFlagImg", Ref("flag")}})},
                {Node("CurToggle", {Rect(), Type("Image"), Type("Toggle")}, {}, "toggle"), Raw("HeroHeadIconImg", "icon"),
                 Node("SelectFlagImg", {Rect(), Type("Image")}, {}, "flag", false)},
                "root");
}

// The number text and the medal picture both start visible, so a row that should show only one
// must hide the other itself.
inline Json RankAwardItem() {
    return Node("ArenaRankAwardItem",
                {Rect(600, 100), Script("ArenaRankAwardItemCtrl", {{"RankNumText", Ref("num")},
                                                                   {"RankAwardContainer", Ref("awards")},
                                                                   {"RankImage", Ref("medal")}})},
                {Label("RankNumText", "num"), Plain("RankAwardContainer", "awards"), Image("RankImage", "medal")}, "root");
}

// The list container is written empty; mission rows have a template of their own. The close button
// has no id, as only its stored click is used.
inline Json DailyMissionDialog() {
    return Node("ArenaDailyMissionDialog",
                {Rect(1920, 1080), Script("ArenaDailyMissionDialogCtrl", {{"BgRawImg", Ref("bg")},
                                                                          {"TitleText", Ref("title")},
                                                                          {"MissionListContainer", Ref("list")},
                                                                          {"ResetTipsText", Ref("reset")},
                                                                          {"TodayCountText", Ref("count")}})},
                {Raw("BgRawImg", "bg"), Label("TitleText", "title"), Plain("MissionListContainer", "list"),
                 Label("ResetTipsText", "reset"), Label("TodayCountText", "count"), Button("CloseBtn", "OnClickClose")},
                "root");
}

// The two state pictures and the collect button are all written visible. If one is hidden in a
// test, the running code did it, not the template.
inline Json MissionItem() {
    return Node("ArenaMissionItem",
                {Rect(800, 120), Script("ArenaMissionItemCtrl", {{"MissionContentText", Ref("content")},
                                                                 {"NotReachImg", Ref("notReach")},
                                                                 {"ReceiveAwardImg", Ref("received")},
                                                                 {"GetAwardBtn", Ref("collect")},
                                                                 {"AwardListContainerGO", Ref("awards")}})},
                {Label("MissionContentText", "content"), Image("NotReachImg", "notReach"),
                 Image("ReceiveAwardImg", "received"), Button("GetAwardBtn", "OnClickGetAwardBtn", "collect"),
                 Plain("AwardListContainerGO", "awards")},
                "root");
}

// The ids h1 to h4 only tie the four column texts to their fields. Any unique names would do,
// provided both sides change together.
inline Json BattleRecordDialog() {
    return Node("ArenaBattleRecordDialog",
                {Rect(1920, 1080), Script("ArenaBattleRecordDialogCtrl", {{"BgRawImg", Ref("bg")},
                                                                          {"DialogTitleText", Ref("title")},
                                                                          {"WinOrFailText", Ref("h1")},
                                                                          {"AttactOrDefenseText", Ref("h2")},
                                                                          {"OpponentPlayerText", Ref("h3")},
                                                                          {"TimeText", Ref("h4")},
                                                                          {"BattleRecordContainerGO", Ref("list")}})},
                {Raw("BgRawImg", "bg"), Label("DialogTitleText", "title"), Label("WinOrFailText", "h1"),
                 Label("AttactOrDefenseText", "h2"), Label("OpponentPlayerText", "h3"), Label("TimeText", "h4"),
                 Plain("BattleRecordContainerGO", "list"), Button("CloseBtn", "OnClickClose")},
                "root");
}

// The rank change parts start hidden, as the rows without a change keep them.
inline Json BattleRecordItem() {
    // Each part below is added twice, once as a reference and once as a node with the same id. An
    // entry in only one of them would leave a field without a target or a node that no field
    // reaches.
    Json refs = Json::object();
    Json children = Json::array();
    for (const char* image : {"FailImg", "SuccessImg", "AttackImg", "DefenseImg"}) {
        refs[image] = Ref(image);
        children.push_back(Image(image, image));
    }
    // Written out with Node instead of Image because the hidden flag is passed as its last
    // argument.
    for (const char* image : {"RankUpImg", "RankDownImg"}) {
        refs[image] = Ref(image);
        children.push_back(Node(image, {Rect(), Type("Image")}, {}, image, false));
    }
    refs["OpponentPlayerIcon"] = Ref("OpponentPlayerIcon");
    children.push_back(Raw("OpponentPlayerIcon", "OpponentPlayerIcon"));
    for (const char* text : {"OpponentPlayerLevelText", "OpponentPlayerNameText", "OpponentPlayerFightingText",
                             "BattleTimeText"}) {
        refs[text] = Ref(text);
        children.push_back(Label(text, text));
    }
    refs["RankChangedText"] = Ref("RankChangedText");
    // Built by hand for the same reason as the two rank pictures. It starts with the text "text",
    // so an untouched label can be told from one that was filled.
    children.push_back(Node("RankChangedText", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}}, {},
                            "RankChangedText", false));
    return Node("ArenaBattleRecordItem", {Rect(1000, 120), Script("ArenaBattleRecordItemCtrl", refs)}, children, "root");
}

// The misspelt field names, such as AwardListContaienr, are the keys the script is bound by and
// have to match it letter for letter.
inline Json RuleDialog() {
    return Node("ArenaRuleContentDiolag",
                {Rect(1920, 1080), Script("ArenaRuleDialogCtrl", {{"RawBg", Ref("bg")},
                                                                  {"RulePanleTitleText", Ref("title")},
                                                                  {"RuleContentTitleText", Ref("ruleTitle")},
                                                                  {"AwardTitleText", Ref("awardTitle")},
                                                                  {"RuleContentText", Ref("rule")},
                                                                  {"AwardListContaienr", Ref("bands")}})},
                {Raw("RawBg", "bg"), Label("RulePanleTitleText", "title"), Label("RuleContentTitleText", "ruleTitle"),
                 Label("AwardTitleText", "awardTitle"), Label("RuleContentText", "rule"), Plain("AwardListContaienr", "bands"),
                 Button("CloseBtn", "OnClickClose")},
                "root");
}

// The figure's runner, its hero map animation (an animator over a picture),
// the two effects of its walks and the rank label.
inline constexpr const char* kFigureRunner = "BuildOut/Tilemap/Prefabs/Flow/ArenaPlayerFlowItem.prefab";
inline void WriteFigureTemplates(const std::filesystem::path& store) {
    // The figure's own view comes from a skeleton; the templates after it are composed here.
    CopySkeleton(store, "ArenaPlayerMapItem");
    tpl::WriteTemplate(store, kFigureRunner, Node("ArenaPlayerFlowItem", {Rect(0, 0), Script("ArenaPlayerFlowItem")}));
    // The animator sits on the root and the picture is its child, so the animated object and the
    // image are separate nodes.
    tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/ani.prefab",
                       Node("ani", {Rect(64, 64), Type("Animator")}, {Image("picture")}));
    for (const char* effect : {"ef_ui_leitai_bb", "ef_ui_leitai_bt"})
        tpl::WriteTemplate(store, std::string("BuildOut/Art/EffectUI_q41/") + effect + ".prefab", Node(effect, {Rect()}));
    tpl::WriteTemplate(store, "BuildOut/Tilemap/Prefabs/ArenaPlayerUI.prefab",
                       Node("ArenaPlayerUI", {Rect(100, 40)}, {tpl::ScriptLabel("rank")}));
}

// The fixed map objects' runners, "BuildOut/Tilemap/Prefabs/Flow/" + class +
// ".prefab": each over a picture 60 x 80 (the boards with a badge image after
// it), the rank plate with its digit images, the exit's portal sprite and the
// digit atlas "Arena" answering any sprite name.
inline constexpr const char* kObjectRunners[] = {
    "ArenaMissionFlowItem", "ArenaRankFlowItem",     "ArenaRuleFlowItem",   "ArenaShopFlowItem",
    "ArenaBattleRecordFlowItem", "ArenaAwardBoxFlowItem", "ArenaPortalFlowItem", "ArenaExitFlowItem",
    "ArenaRefreshFlowItem"};
inline std::string ObjectRunnerPath(const std::string& runner) {
    // One class has a file name that does not follow from it: ArenaRankNumFlowItem is stored as
    // ArenaRankNumMapItem.prefab. Any other name is used unchanged, so "ArenaShopFlowItem" gives
    // "BuildOut/Tilemap/Prefabs/Flow/ArenaShopFlowItem.prefab".
    return runner == "ArenaRankNumFlowItem" ? "BuildOut/Tilemap/Prefabs/Flow/ArenaRankNumMapItem.prefab"
                                            : "BuildOut/Tilemap/Prefabs/Flow/" + runner + ".prefab";
}
inline void WriteObjectTemplates(const std::filesystem::path& store) {
    // The rank plate is not in the list because it has a different tree; it is written separately
    // after the loop.
    for (const char* runner : kObjectRunners) {
        const std::string name = runner;
        // These two names also decide whether the script receives a reference to "dot". Both uses
        // depend on the same flag, so a reference is never written without the node it points to.
        const bool badge = name == "ArenaMissionFlowItem" || name == "ArenaBattleRecordFlowItem";
        // Made as an array from the start so that the badge can be appended; the picture stays the
        // first child in either case.
        Json children = Json::array({Node("picture", {Rect(60, 80), Type("Image")})});
        if (badge) children.push_back(Image("RedPointImg", "dot"));
        tpl::WriteTemplate(store, ObjectRunnerPath(name),
                           Node(runner, {Rect(0, 0), badge ? Script(runner, {{"RedPointImg", Ref("dot")}}) : Script(runner)},
                                children));
    }
    // The digit images carry no ids, so they can be told apart only by name or by place: thousands
    // first, ones fourth, the plus sign last.
    tpl::WriteTemplate(store, ObjectRunnerPath("ArenaRankNumFlowItem"),
                       Node("ArenaRankNumMapItem", {Rect(0, 0), Script("ArenaRankNumFlowItem")},
                            {Node("GO_RankNumContainer", {Rect()},
                                  {Image("Image_Thousand"), Image("Image_Hundred"), Image("Image_Ten"),
                                   Image("Image_One"), Image("Image_Plus")})}));
    tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Misc/Map_Portal.prefab", Node("Map_Portal", {Rect(64, 64), Type("Image")}));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/Arena.spriteatlas", R"({"any_name": true})");
}

// The map view and the effect its result animation places over the opponent.
inline void WriteMapViewTemplates(const std::filesystem::path& store) {
    // The view's skeleton lies in the same arena directory as the dialogs', so the same copy
    // function serves it.
    CopySkeleton(store, "ArenaMapView");
    tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_leitai_jz.prefab", Node("ef_ui_leitai_jz", {Rect()}));
}

// An arena map file: `players` ladder units tagged "1".. on the first tiles
// of the second row, each run by the figure, and the spawner on tile 0.
inline MapFileBuilder ArenaMap(const std::string& id, int players) {
    // Tile numbers run on from row to row with ten tiles in each, so the second row holds tiles 10
    // to 19.
    MapFileBuilder map(id, 8, 10);
    map.Spawner(0);
    // Counting starts at 1, so tile 10 stays free: three players become units "1", "2" and "3" on
    // tiles 11, 12 and 13. Up to nine fit in the row, as a tenth would land on tile 20. With zero
    // players the map has only its spawner. The units name the figure's runner, so
    // WriteFigureTemplates has to supply that file.
    for (int i = 1; i <= players; ++i) map.Unit(std::to_string(i), 10 + i, FlowTrigger::Target, kFigureRunner);
    return map;
}

inline void WriteArenaTemplates(const std::filesystem::path& store) {
    CopySkeleton(store, "ArenaChallengeDialog");
    // The only dialog here that needs captions: each dropdown is paired with the text node that
    // shows its choice.
    CopySkeleton(store, "ArenaMyCardGroupDialog",
                 {{"Dropdown_AttackCardgroup", "Text_AttackCardgroupLabel"},
                  {"Dropdown_DefenseCardgroup", "Text_DefenseCardgroupLabel"}});
    CopySkeleton(store, "ArenaPurchaseChallengeCountDialog");
    CopySkeleton(store, "ArenaBoxAwardPreviewDiolag");
    CopySkeleton(store, "ArenaHighestRankUpgradeDialog");
    // A std::string copy, because two character pointers cannot be joined with +.
    const std::string dir = kDir;
    tpl::WriteTemplate(store, dir + "ArenaCardgroupPreviewDiolag.prefab", CardgroupPreview());
    tpl::WriteTemplate(store, dir + "ArenaHeroImgSelectItem.prefab", HeroImgSelectItem());
    tpl::WriteTemplate(store, dir + "ArenaRankAwardItem.prefab", RankAwardItem());
    tpl::WriteTemplate(store, dir + "ArenaDailyMissionDialog.prefab", DailyMissionDialog());
    tpl::WriteTemplate(store, dir + "ArenaMissionItem.prefab", MissionItem());
    tpl::WriteTemplate(store, dir + "ArenaBattleRecordDialog.prefab", BattleRecordDialog());
    tpl::WriteTemplate(store, dir + "ArenaBattleRecordItem.prefab", BattleRecordItem());
    tpl::WriteTemplate(store, dir + "ArenaRuleContentDiolag.prefab", RuleDialog());
    // The flow and mask templates come from the shared support headers, so a test that calls this
    // function need not write them itself.
    WriteFlowTemplates(store);
    WriteMaskTemplate(store);
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/DrillGround.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support::arena_templates
