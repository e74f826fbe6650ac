#pragma once
// Stub templates of the territory map: a territory, its parts (region, border
// line, city, cloud), the player's face and the lock, the move dialog with its
// layer anchors, the effects they add, the "BigWorld" atlas and an era's map
// texture, written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support::territory_templates {

namespace tpl = award_templates;
using tpl::Json;

inline Json Stretched() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
}

// A part's root: its script with `refs`, a button that clicks its OnClick.
inline Json Part(const char* name, const char* script, Json refs, Json children) {
    return tpl::Node(name, {tpl::Rect(80, 80), tpl::Type("Image"), tpl::Script(script, std::move(refs)), tpl::ClickCalls("OnClick")},
                     std::move(children), "root");
}

inline void WriteTerritoryTemplates(const std::filesystem::path& store) {
    const std::string dir = "BuildOut/ScenePrefabs/Territory/";
    tpl::WriteTemplate(store, dir + "TerritoryItem.prefab", tpl::Node("TerritoryItem", {tpl::Rect(), tpl::Script("TerritoryItemCtrl")}));
    tpl::WriteTemplate(store, dir + "TerritoryTemplateItem.prefab",
                       Part("TerritoryTemplateItem", "TerritoryTemplateItemCtrl", {{"TemplateImg", tpl::Ref("img")}},
                            {tpl::Node("TemplateImg", {Stretched(), tpl::Type("Image")}, {}, "img")}));
    tpl::WriteTemplate(store, dir + "TerritoryNetLineItem.prefab",
                       Part("TerritoryNetLineItem", "TerritoryNetLineItemCtrl", {{"imgNetLine", tpl::Ref("img")}},
                            {tpl::Node("imgNetLine", {Stretched(), tpl::Type("Image")}, {}, "img")}));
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
    for (const char* fx : {"ef_ui_yanhua", "ef_ui_jiaozhan"})
        tpl::WriteTemplate(store, std::string("BuildOut/Art/EffectUI_q41/") + fx + ".prefab", tpl::Node(fx, {tpl::Rect()}));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/BigWorld.spriteatlas", R"({"any_name": true})");
    tpl::WriteFile(store / "BuildOut/Textures/TerritoryMaps/era1.jpg", R"({"width": 1920, "height": 1080})");
    tpl::WriteFile(store / "BuildOut/Textures/BigWorld/cloud_a.png", R"({"width": 300, "height": 200})");
}

}  // namespace testing_support::territory_templates
