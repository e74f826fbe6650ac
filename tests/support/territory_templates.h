/*
 * Writes stub prefabs, an atlas and map pictures for the territory screens into a store folder.
 * One function covers the territory pieces and the move dialog, the other the world map screen,
 * its era rows and the unlock animation; they write different paths, so a test can call either or
 * both. Small helpers build the repeated shapes, and script references meet their nodes through
 * ids that match within one template.
 */
#pragma once
// Stub templates of the territory map: a territory, its parts (region, border
// line, city, cloud), the player's face and the lock, the move dialog with its
// layer anchors, the effects they add, the "BigWorld" atlas and an era's map
// texture, written into a built-in store folder; and the world map screen with
// its era rows and the era-unlock animation.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support::territory_templates {

namespace tpl = award_templates;
using tpl::Json;

// Anchors from 0 to 1 with no size delta make the node fill its parent: inside an 80 by 80 part it
// is 80 by 80 too.
inline Json Stretched() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
}

// A part's root: its script with `refs`, a button that clicks its OnClick.
inline Json Part(const char* name, const char* script, Json refs, Json children) {
    // The root takes the id "root", so a child must not use that id. Both refs and children are
    // moved from, as they arrive by value.
    return tpl::Node(name, {tpl::Rect(80, 80), tpl::Type("Image"), tpl::Script(script, std::move(refs)), tpl::ClickCalls("OnClick")},
                     std::move(children), "root");
}

// Several parts below reuse the id "img"; that is no clash, because each template is a tree of its
// own.
inline void WriteTerritoryTemplates(const std::filesystem::path& store) {
    const std::string dir = "BuildOut/ScenePrefabs/Territory/";
    // Built without Part: the bare territory has a script, but no image, click or references.
    tpl::WriteTemplate(store, dir + "TerritoryItem.prefab", tpl::Node("TerritoryItem", {tpl::Rect(), tpl::Script("TerritoryItemCtrl")}));
    tpl::WriteTemplate(store, dir + "TerritoryTemplateItem.prefab",
                       Part("TerritoryTemplateItem", "TerritoryTemplateItemCtrl", {{"TemplateImg", tpl::Ref("img")}},
                            {tpl::Node("TemplateImg", {Stretched(), tpl::Type("Image")}, {}, "img")}));
    tpl::WriteTemplate(store, dir + "TerritoryNetLineItem.prefab",
                       Part("TerritoryNetLineItem", "TerritoryNetLineItemCtrl", {{"imgNetLine", tpl::Ref("img")}},
                            {tpl::Node("imgNetLine", {Stretched(), tpl::Type("Image")}, {}, "img")}));
    // The city has five references, and each id appears on one child. FightImg adds a CanvasGroup
    // to its image, and the main line arrow starts inactive.
    tpl::WriteTemplate(
        store, dir + "TerritoryCityItem.prefab",
        Part("TerritoryCityItem", "TerritoryCityItemCtrl",
             {{"CityImg", tpl::Ref("city")},
              {"FightImg", tpl::Ref("fight")},
              {"TerritoryName", tpl::Ref("name")},
              {"TrainPointMarkImg", tpl::Ref("mark")},
              {"MainLineArrowImg", tpl::Ref("arrow")}},
             {tpl::Image("CityImg", "city"), tpl::Node("FightImg", {tpl::Rect(), tpl::Type("Image"), tpl::Type("CanvasGroup")}, {}, "fight"),
              tpl::Label("TerritoryName", "name"), tpl::Image("TrainPointMarkImg", "mark"),
              tpl::Node("MainLineArrowImg", {tpl::Rect(), tpl::Type("Image")}, {}, "arrow", false)}));
    // Cloud and player face use a raw image for their picture, where the region, border line and
    // lock use a plain image.
    tpl::WriteTemplate(store, dir + "TerritoryCloudItem.prefab",
                       Part("TerritoryCloudItem", "TerritoryCloudItemCtrl", {{"imgCloud", tpl::Ref("img")}},
                            {tpl::Raw("imgCloud", "img")}));
    tpl::WriteTemplate(store, dir + "TerritoryPlayerFaceItem.prefab",
                       Part("TerritoryPlayerFaceItem", "TerritoryPlayerFaceItemCtrl", {{"PlayerFace", tpl::Ref("img")}},
                            {tpl::Raw("PlayerFace", "img")}));
    tpl::WriteTemplate(store, dir + "TerritoryLockItem.prefab",
                       Part("TerritoryLockItem", "TerritoryLockItemCtrl", {{"LockImg", tpl::Ref("img")}}, {tpl::Image("LockImg", "img")}));
    // The move dialog: the era's map and the layer anchors inside the zoomed content.
    auto anchor = [](const char* name) { return tpl::Node(name, {Stretched()}, {}, name); };
    // ParentCanvasGroup refers to the Content node, the one that holds the CanvasGroup and has the
    // map and all six anchors as children. The anchor helper uses a node's name as its id, so
    // "CityAnchor" is at once field, node and id.
    tpl::WriteTemplate(
        store, dir + "TerritoryAnimationDialog.prefab",
        tpl::Node("TerritoryAnimationDialog",
                  {Stretched(), tpl::Script("TerritoryAnimationDialogCtrl",
                                            {{"TerritoryMapRawImg", tpl::Ref("map")},
                                             {"ItemAnchor", tpl::Ref("ItemAnchor")},
                                             {"TemplateAnchor", tpl::Ref("TemplateAnchor")},
                                             {"NetLineAnchor", tpl::Ref("NetLineAnchor")},
                                             {"CityAnchor", tpl::Ref("CityAnchor")},
                                             {"LockAnchor", tpl::Ref("LockAnchor")},
                                             {"CloudAnchor", tpl::Ref("CloudAnchor")},
                                             {"ParentCanvasGroup", tpl::Ref("content")}})},
                  {tpl::Node("Content", {Stretched(), tpl::Type("CanvasGroup")},
                             {tpl::Node("TerritoryMapRawImg", {Stretched(), tpl::Type("RawImage")}, {}, "map"), anchor("ItemAnchor"),
                              anchor("TemplateAnchor"), anchor("NetLineAnchor"), anchor("CityAnchor"), anchor("LockAnchor"),
                              anchor("CloudAnchor")},
                             "content")}));
    // The effect name serves as both file name and node name, giving for instance
    // BuildOut/Art/EffectUI_q41/ef_ui_yanhua.prefab.
    for (const char* fx : {"ef_ui_yanhua", "ef_ui_jiaozhan"})
        tpl::WriteTemplate(store, std::string("BuildOut/Art/EffectUI_q41/") + fx + ".prefab", tpl::Node(fx, {tpl::Rect()}));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/BigWorld.spriteatlas", R"({"any_name": true})");
    // The picture files hold a small JSON text with the size in place of image data: 1920 by 1080
    // for the map, 300 by 200 for the cloud.
    tpl::WriteFile(store / "BuildOut/Textures/TerritoryMaps/era1.jpg", R"({"width": 1920, "height": 1080})");
    tpl::WriteFile(store / "BuildOut/Textures/BigWorld/cloud_a.png", R"({"width": 300, "height": 200})");
}

// The world map screen: the swipe area under the map's layer anchors, the
// era buttons, the drop-down (its parent's image catches clicks while open)
// holding the era list's toggle group; the era rows and the unlock animation.
inline void WriteTerritoryScene(const std::filesystem::path& store) {
    const std::string dir = "BuildOut/ScenePrefabs/Territory/";
    // The name is also the id, which lets the loop over the anchors below build the references
    // from the same strings.
    auto anchor = [](const char* name) { return tpl::Node(name, {Stretched()}, {}, name); };
    auto button = [](const char* name) { return tpl::Node(name, {tpl::Rect(80, 80), tpl::Type("Image"), tpl::Type("Button")}, {}, name); };
    // These fields differ from their ids, so they are written out: NextDynastyBtn refers to
    // "next", the id that button("next") gives its node.
    Json refs = {{"MapRawImg", tpl::Ref("map")},          {"gesture", tpl::Ref("gesture")},
                 {"NextDynastyBtn", tpl::Ref("next")},    {"PreDynastyBtn", tpl::Ref("pre")},
                 {"DropDownBg", tpl::Ref("bg")},          {"DropDownInfo", tpl::Ref("info")},
                 {"DynastyListParent", tpl::Ref("list")}};
    // Seven anchors, one more than the move dialog has: PlayerFaceAnchor is added here. The list
    // must match the anchors placed in the scene below.
    for (const char* a : {"ItemAnchor", "TemplateAnchor", "NetLineAnchor", "CityAnchor", "LockAnchor", "CloudAnchor", "PlayerFaceAnchor"})
        refs[a] = tpl::Ref(a);
    // DropDownInfo starts inactive with a height of 0, while DropDownBg stays active to open it.
    // The Close node lies inside DropDownInfo, so it is hidden along with the list. Its id "close"
    // is not in the references; its click goes through DropDownClose instead.
    Json dropDown = tpl::Node(
        "DropDown", {tpl::Rect(268, 400), tpl::Type("Image")},
        {tpl::Node("DropDownBg", {tpl::Rect(268, 40), tpl::Type("Image"), tpl::ScriptClick("DropDownOpen")}, {}, "bg"),
         tpl::Node("DropDownInfo", {tpl::Rect(268, 0)},
                   {tpl::Node("DynastyList", {tpl::Rect(268, 360), tpl::Type("ToggleGroup")}, {}, "list"),
                    tpl::Node("Close", {tpl::Rect(40, 40), tpl::Type("Image"), tpl::ScriptClick("DropDownClose")}, {}, "close")},
                   "info", false)});
    // The gesture area comes first among the children, beneath the map and its anchors, and the
    // drop-down comes last, after the buttons. The map starts at 10 by 10 here, not stretched as
    // in the move dialog.
    tpl::WriteTemplate(
        store, dir + "TerritoryScene.prefab",
        tpl::Node("TerritoryScene", {Stretched(), tpl::Script("TerritorySceneCtrl", refs)},
                  {tpl::Node("gesture", {Stretched(), tpl::Type("Image")}, {}, "gesture"),
                   tpl::Node("MapRawImg", {tpl::Rect(10, 10), tpl::Type("RawImage")}, {}, "map"), anchor("ItemAnchor"),
                   anchor("TemplateAnchor"), anchor("NetLineAnchor"), anchor("CityAnchor"), anchor("LockAnchor"),
                   anchor("CloudAnchor"), anchor("PlayerFaceAnchor"), button("next"), button("pre"), dropDown},
                  "root"));
    // ItemToggle refers to "root" because the Toggle component sits on the row's own root node,
    // not on a child.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Mission/MissionItem.prefab",
                       tpl::Node("MissionItem",
                                 {tpl::Rect(200, 60), tpl::Type("Image"), tpl::Type("Toggle"),
                                  tpl::Script("MissionItemCtrl",
                                              {{"Title", tpl::Ref("title")}, {"PressedImg", tpl::Ref("pressed")}, {"ItemToggle", tpl::Ref("root")}})},
                                 {tpl::Label("Title", "title"), tpl::Image("Pressed", "pressed")}, "root"));
    // The camera and the anchor carry no rectangle, unlike the root and the raw image. The raw
    // image is the render target's node and starts inactive.
    tpl::WriteTemplate(store, "BuildOut/Anim_2D/Anim2D_UI.prefab",
                       tpl::Node("Anim2D_UI",
                                 {tpl::Rect(), tpl::Script("Anim2DUI", {{"Anim2DCamera", tpl::Ref("cam")},
                                                                         {"TargetRenderTexture", tpl::Ref("img")},
                                                                         {"Anim2DAnchor", tpl::Ref("anchor")}})},
                                 {tpl::Node("Camera", {tpl::Type("Camera")}, {}, "cam"), tpl::Node("RawImage", {tpl::Rect(), tpl::Type("RawImage")}, {}, "img", false),
                                  tpl::Node("Anchor", Json::array(), {}, "anchor")}));
    // The unlock effect is a lone node with just an Animator, where the two effects of the move
    // dialog have just a rectangle.
    tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_pianzhang.prefab",
                       tpl::Node("ef_ui_pianzhang", {tpl::Type("Animator")}));
}

}  // namespace testing_support::territory_templates
