/*
 * Composes UI templates as JSON trees in memory and writes them to disk. Small makers such as
 * Rect, Type, Script and Node are nested into one function per template; a script refers to nodes
 * by id through Ref, so an id used there has to be given to a node of the same tree. TemplateText
 * wraps a finished tree and WriteTemplate stores it. WriteAwardTemplates does this for the whole
 * set and adds the shader and atlases. A test that wants a variant edits a tree with FindNode or
 * PlaceAt and writes it after WriteAwardTemplates, which would otherwise replace it.
 */
#pragma once
// Stub templates of the resource item widgets, the award item and the detail
// popups, with the child names the widgets bind, the grey shader, and the
// three atlases they load from as fixture atlases that answer any sprite name. Written into a
// built-in store folder (its "BuildOut" folder at the root).
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json.h"

namespace testing_support {

namespace award_templates {

using eng::Json;

// Both anchors sit at the parent's centre, so size_delta is the full size and does not depend on
// the parent: Rect(400, 300) is 400 x 300 anywhere.
inline Json Rect(float w = 100, float h = 100) {
    return {{"type", "LayoutRect"}, {"anchor_min", {0.5, 0.5}}, {"anchor_max", {0.5, 0.5}}, {"size_delta", {w, h}}};
}
inline Json Type(const char* type) { return {{"type", type}}; }
// `refs` maps a field name of the script to a Ref. Without it the script still carries an empty
// reference object, and its children can only be told apart by name.
inline Json Script(const char* name, Json refs = Json::object()) {
    return {{"type", "HotBehaviourRef"}, {"hotBehaviourName", name}, {"_referencesObject", std::move(refs)}};
}
// Points at the node whose "id" equals `id`; node names play no part, so a reference key and the
// node it leads to may be named differently.
inline Json Ref(const char* id) { return {{"ref", id}}; }
// A stored click of the template's button on the root's script.
inline Json ClickCalls(const char* method) {
    // The stored call goes to InvokeHotMethod and `method` travels as its single string argument.
    // The target is looked up as "root", so the template's top node must have that id and a Script
    // component.
    return {{"type", "Button"},
            {"on_click", Json::array({{{"target", {{"ref", "root"}, {"component", "HotBehaviourRef"}}},
                                       {"method", "InvokeHotMethod"},
                                       {"args", Json::array({method})}}})}};
}
// A button whose stored click calls `method` of the script on the root (no arguments).
inline Json ScriptClick(const char* method) {
    // Unlike ClickCalls, `method` is itself the called method and no "args" key is written. The
    // same "root" id is needed on the top node.
    return {{"type", "Button"},
            {"on_click", Json::array({{{"target", {{"ref", "root"}, {"component", "HotBehaviourRef"}}},
                                       {"method", method}}})}};
}
inline Json Node(const char* name, Json components, Json children = Json::array(), const char* id = nullptr,
                 bool active = true) {
    // Callers that need a later argument pass {} for the children, which makes a null Json;
    // turning it into an empty array keeps "children" a list in each node.
    if (children.is_null()) children = Json::array();
    Json n = {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    // Both optional keys are written only when they say something: a node without an id cannot be
    // the target of a Ref, and "active" appears only as false.
    if (id) n["id"] = id;
    if (!active) n["active"] = false;
    return n;
}
inline Json Image(const char* name, const char* id = nullptr) { return Node(name, {Rect(), Type("Image")}, {}, id); }
inline Json Raw(const char* name, const char* id = nullptr) { return Node(name, {Rect(), Type("RawImage")}, {}, id); }
// A text 300 wide of font size 20 (lines 24 high) holding one line.
inline Json Label(const char* name, const char* id = nullptr) {
    // The height of 40 has room for one line of 24 but not for two, which would need 48.
    return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}}, {}, id);
}
// Carries a rectangle and nothing that draws, for nodes that serve as bare containers.
inline Json Plain(const char* name, const char* id = nullptr, bool active = true) {
    return Node(name, {Rect()}, {}, id, active);
}
// Takes no id, so no Ref can lead here; a widget using such a child has to find it by name. The
// same holds for ScriptLabel.
inline Json ScriptImage(const char* name) { return Node(name, {Rect(), Type("Image"), Script("UIImage")}); }
// Differs from Label in having no stored text and in being 200 wide instead of 300.
inline Json ScriptLabel(const char* name) {
    return Node(name, {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")});
}

// Each of the script's references has a node with that id below. Key and node name differ for
// UpgradeFxCtrl, which leads to the node UpgradeFx. The award and equip images hang under
// CommonParent and the three debris images under DebrisParent, so each group follows its parent.
// SelectIcon starts inactive.
inline Json AwardResItem() {
    return Node("AwardResItem",
                {Rect(120, 120), Type("Image"), Type("Button"),
                 Script("AwardResItemCtrl",
                        {{"CommonParent", Ref("common")},     {"CardParent", Ref("card")},
                         {"DebrisParent", Ref("debris")},     {"txtCount", Ref("count")},
                         {"imgRarityFrame", Ref("frame")},    {"rimgDebris", Ref("head")},
                         {"imgDebrisBG", Ref("bg")},          {"imgDebrisBGColor", Ref("tint")},
                         {"UpgradeFxCtrl", Ref("fx")},        {"Slider", Ref("slider")},
                         {"imgAward", Ref("award")},          {"imgEquip", Ref("equip")},
                         {"SelectIcon", Ref("select")}})},
                {Node("CommonParent", {Rect()}, {Image("imgAward", "award"), Image("imgEquip", "equip")}, "common"),
                 Node("DebrisParent", {Rect()},
                      {Image("imgDebrisBG", "bg"), Image("imgDebrisBGColor", "tint"), Raw("rimgDebris", "head")},
                      "debris"),
                 Plain("CardParent", "card"), Image("imgRarityFrame", "frame"), Label("txtCount", "count"),
                 Node("Slider", {Rect(), Type("Slider")}, {}, "slider"),
                 Node("UpgradeFx", {Rect(), Type("ParticleEffectPlayCtrl")}, {}, "fx"),
                 Node("SelectIcon", {Rect(), Type("Image")}, {}, "select", false)},
                "root");
}

// The popup: 400 x 300, its forward buttons in a grid of cells 60 high with
// a spacing of 10.
inline Json ResourceDetailInfo() {
    // The grid cell of 200 x 60 equals the size of ResForwardButton's root. Stacked in one column,
    // three buttons take 3 * 60 + 2 * 10 = 200 in height; a change to cell or spacing shifts such
    // sums.
    return Node("ResourceDetailInfo",
                {Rect(400, 300), Script("ResourceDetailInfoCtrl",
                                        {{"btnShowDetail", Ref("buttons")}, {"ResItemContainerGo", Ref("icon")},
                                         {"ButtomObj", Ref("bottom")},      {"txtName", Ref("name")},
                                         {"txtCount", Ref("count")},        {"txtDesc", Ref("desc")},
                                         {"btnDetailLabel", Ref("label")}})},
                {Label("txtName", "name"), Label("txtCount", "count"), Label("txtDesc", "desc"),
                 Label("btnDetailLabel", "label"), Plain("ResItemContainerGo", "icon"),
                 Node("ButtomObj", {Rect()},
                      {Node("btnShowDetail",
                            {Rect(), {{"type", "GridLayoutGroup"}, {"cell_size", {200, 60}}, {"spacing", {0, 10}}}},
                            {}, "buttons")},
                      "bottom")},
                "root");
}

// Has the same references as ResourceDetailInfo plus MaskBg, a 1920 x 1080 raw image with a button
// that stores no click. Here btnShowDetail is a plain container without a grid, so the template
// itself gives no cell size or spacing to what is put in it.
inline Json ResourceMaskDetailInfo() {
    return Node("ResourceMaskDetailInfo",
                {Rect(600, 400), Script("ResourceMaskDetailInfoCtrl",
                                        {{"MaskBg", Ref("mask")},           {"btnShowDetail", Ref("buttons")},
                                         {"ResItemContainerGo", Ref("icon")}, {"ButtomObj", Ref("bottom")},
                                         {"txtName", Ref("name")},          {"txtCount", Ref("count")},
                                         {"txtDesc", Ref("desc")},          {"btnDetailLabel", Ref("label")}})},
                {Node("MaskBg", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"),
                 Label("txtName", "name"), Label("txtCount", "count"), Label("txtDesc", "desc"),
                 Label("btnDetailLabel", "label"), Plain("ResItemContainerGo", "icon"),
                 Node("ButtomObj", {Rect()}, {Plain("btnShowDetail", "buttons")}, "bottom")},
                "root");
}

// The equip and debris pictures are children of their backgrounds, so hiding a background hides
// its picture too. The root has no button.
inline Json ResCostItem() {
    return Node("ResCostItem",
                {Rect(), Type("Image"),
                 Script("ResCostItem", {{"txtCount", Ref("count")},
                                        {"ResItemImg", Ref("icon")},
                                        {"imgEquipMatBG", Ref("equipBg")},
                                        {"imgEquipMat", Ref("equip")},
                                        {"imgHeroDebrisBG", Ref("debrisBg")},
                                        {"rimgHero", Ref("head")}})},
                {Label("txtCount", "count"), Image("ResItemImg", "icon"),
                 Node("imgEquipMatBG", {Rect(), Type("Image")}, {Image("imgEquipMat", "equip")}, "equipBg"),
                 Node("imgHeroDebrisBG", {Rect(), Type("Image")}, {Raw("rimgHero", "head")}, "debrisBg")},
                "root");
}

// The click is stored in the template through ClickCalls, which is why the root has to keep the id
// "root". The imgBGUpDown node starts inactive.
inline Json ResSimpleItem() {
    return Node("ResSimpleItem",
                {Rect(), Type("Image"), ClickCalls("OnClickItem"),
                 Script("ResSimpleItem", {{"imgItem", Ref("item")},
                                          {"imgFrame", Ref("frame")},
                                          {"txtCostCount", Ref("count")},
                                          {"imgRarity", Ref("rarity")},
                                          {"heroRawImg", Ref("head")},
                                          {"imgBGUpDown", Ref("updown")}})},
                {Image("imgFrame", "frame"), Image("imgItem", "item"), Image("imgRarity", "rarity"),
                 Raw("heroRawImg", "head"), Node("imgBGUpDown", {Rect(), Type("Image")}, {}, "updown", false),
                 Label("txtCostCount", "count")},
                "root");
}

// Its button holds no stored click, in contrast to ResSimpleItem, so a handler has to be attached
// at run time.
inline Json CommonSimpleResItem() {
    return Node("CommonSimpleResItem",
                {Rect(), Type("Image"), Type("Button"),
                 Script("CommonSimpleResItem", {{"imgItem", Ref("item")}, {"txtCount", Ref("count")}})},
                {Image("imgItem", "item"), Label("txtCount", "count")}, "root");
}

// The script has no references and the nodes have no ids, so the child names "GO_content" and
// "count" are the binding: renaming one here breaks the lookup. RewardItem and ResourceSimpleItem
// are built in the same way.
inline Json ResourceItem() {
    return Node("ResourceItem", {Rect(), Script("ResourceItem")}, {Plain("GO_content"), ScriptLabel("count")});
}
inline Json RewardItem() {
    return Node("RewardItem", {Rect(), Type("Image"), Script("RewardItem")}, {ScriptImage("icon"), ScriptImage("frame")});
}
// Offers both a raw image and a scripted image for the icon, under the separate names
// "RawImage_icon" and "icon".
inline Json ResourceSimpleItem() {
    return Node("ResourceSimpleItem", {Rect(), Script("ResourceSimpleItem")},
                {Raw("RawImage_icon"), ScriptImage("iconFrame"), ScriptImage("icon"), ScriptLabel("title")});
}
// The root has the id "face" instead of "root", because btnImage refers to the image on the root
// itself. A click made by ClickCalls or ScriptClick would therefore find no target in this
// template.
inline Json ResForwardButton() {
    return Node("ResForwardButton",
                {Rect(200, 60), Type("Image"), Type("Button"),
                 Script("ResForwardInfoCtrl", {{"forwardDesc", Ref("desc")}, {"btnImage", Ref("face")}})},
                {Label("forwardDesc", "desc")}, "face");
}

// Moves a template node to (x, y) of its parent's centre.
inline void PlaceAt(Json& node, float x, float y) {
    // Changes only the tree in memory, so it has to run before the template is written. A second
    // call replaces the first position, and a node without a LayoutRect stays as it is.
    for (Json& c : node["components"])
        if (c.value("type", "") == "LayoutRect") c["anchored_position"] = {x, y};
}
// The first node named `name` at or under `node`, depth first; null when none.
inline Json* FindNode(Json& node, const std::string& name) {
    // The node itself is tested before its children, so with duplicate names the outer or earlier
    // one wins. The pointer leads into the caller's tree and is meant for editing in place; adding
    // or removing nodes can invalidate it.
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (Json& child : node["children"])
            if (Json* found = FindNode(child, name)) return found;
    return nullptr;
}

// Makes missing parent folders first, since opening a file does not create them. An existing file
// is replaced, and binary mode keeps line ends as given. The stream is a temporary, so the file is
// closed before the function returns.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
// A template file's text; asset packs carry the same text.
inline std::string TemplateText(const Json& root) {
    return eng::json::dump(Json{{"format", "zr.template/1"}, {"root", root}});
}
// `path` must be relative: joining an absolute path would drop `store` and write outside it.
inline void WriteTemplate(const std::filesystem::path& store, const std::string& path, const Json& root) {
    WriteFile(store / path, TemplateText(root));
}

}  // namespace award_templates

inline void WriteAwardTemplates(const std::filesystem::path& store) {
    using namespace award_templates;
    // The widgets are split over two folders, and a template is found only under the exact path
    // written here.
    const std::string award = "BuildOut/ScenePrefabs/Award/", common = "BuildOut/ScenePrefabs/Common/";
    WriteTemplate(store, award + "AwardResItem.prefab", AwardResItem());
    WriteTemplate(store, award + "ResourceDetailInfo.prefab", ResourceDetailInfo());
    WriteTemplate(store, award + "ResourceMaskDetailInfo.prefab", ResourceMaskDetailInfo());
    WriteTemplate(store, award + "ResCostItem.prefab", ResCostItem());
    WriteTemplate(store, award + "ResSimpleItem.prefab", ResSimpleItem());
    WriteTemplate(store, award + "CommonSimpleResItem.prefab", CommonSimpleResItem());
    WriteTemplate(store, award + "ResForwardButton.prefab", ResForwardButton());
    WriteTemplate(store, common + "ResourceItem.prefab", ResourceItem());
    WriteTemplate(store, common + "RewardItem.prefab", RewardItem());
    WriteTemplate(store, common + "ResourceSimpleItem.prefab", ResourceSimpleItem());
    // The grey look of images.
    WriteFile(store / "BuildOut/Shaders/DefaultGray.shader", R"({"name":"UI/DefaultGray"})");
    // Each atlas gets a file of its own name, for example
    // BuildOut/SpriteAtlas/CardAtlas.spriteatlas, all with the same content.
    for (const char* atlas : {"CommonAtlas", "CardAtlas", "EquipMaterial"})
        WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

}  // namespace testing_support
