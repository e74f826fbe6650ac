#pragma once
// Stub templates of the inventory: the scene (the grid with its toggle group,
// the detail area, the two box panels with their minus, plus and open
// buttons, the tab holder, the sources group and the museum and carnet use
// groups) and its grid cell. Written into a built-in store folder, beside
// the award templates (which bring the atlases and the grey shader).
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace knapsack_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Script;
using award_templates::Type;
using deck_templates::At;
using deck_templates::Img;
using deck_templates::Obj;
using deck_templates::Refs;
using deck_templates::Text;

// A raycast button at (x, y) of the screen's centre.
inline Json Btn(const char* name, float x, float y) {
    return Node(name, {At(Rect(60, 60), x, y), Type("Image"), Type("Button")}, {}, name);
}
inline Json RawImg(const char* name) {
    return Node(name, {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}}, {}, name);
}

inline Json KnapsackScene() {
    return Node(
        "KnapsackScene",
        {Rect(1920, 1080),
         Script("KnapsackCtrl",
                Refs({"GoodsContainerGO", "GoodsToggleGroup", "GoodsInfoGO", "GoodsIconContainerGo", "GoodsName",
                      "GoodsDesText", "NoItemBg", "SourceButtonGO", "SourceText", "sourceBtn", "OpenBoxPanleGo",
                      "subtractBtn", "addBtn", "BoxCunt", "OpenBoxBtn", "OpenHangUpPanleGo", "subtractHangUpBtn",
                      "addHangUpBtn", "BoxHangUpCunt", "OpenHangUpBoxBtn", "ToggleContainer", "UseMuseumResBtnGo",
                      "ActivationBtn", "UseCarnetBtnGo", "UseCarnetBtn"}))},
        {Node("GoodsToggleGroup", {Rect(), {{"type", "ToggleGroup"}}}, {}, "GoodsToggleGroup"),
         Node("GoodsContainerGO", {At(Rect(800, 800), -300, 0)}, {}, "GoodsContainerGO"),
         Obj("GoodsInfoGO", {Obj("GoodsIconContainerGo"), Text("GoodsName")}), Text("GoodsDesText"),
         Img("NoItemBg", false),
         Obj("SourceButtonGO", {Text("SourceText"), Btn("sourceBtn", 500, -300)}),
         Obj("OpenBoxPanleGo",
             {Btn("subtractBtn", 400, -400), Btn("addBtn", 600, -400), Text("BoxCunt"), Btn("OpenBoxBtn", 500, -480)}),
         Obj("OpenHangUpPanleGo",
             {Btn("subtractHangUpBtn", 400, -200), Btn("addHangUpBtn", 600, -200), Text("BoxHangUpCunt"),
              Btn("OpenHangUpBoxBtn", 500, -120)}),
         Node("ToggleContainer", {At(Rect(200, 600), -850, 0), {{"type", "ToggleGroup"}}}, {}, "ToggleContainer"),
         Obj("UseMuseumResBtnGo", {Btn("ActivationBtn", 700, 300)}), Obj("UseCarnetBtnGo", {Btn("UseCarnetBtn", 700, 200)})});
}

// The cell, its content and country badge shown; the hero group, the
// selection mark and the empty picture hidden, as in the game's template.
inline Json KnapsackGoodsItem() {
    return Node("KnapsackGoodsItem",
                {Rect(150, 150),
                 Script("KnapsackGoodsItemCtrl",
                        Refs({"CurToggle", "HeroGo", "ResIconImg", "imgFrame", "DerbisColorImgBg", "EmptyGoodsImg",
                              "DebrisHeadImg", "DebrisBgImg", "Count", "Kuang", "SelectFlagImg", "ItemContentGO",
                              "campSkillAnchor", "campSkillImg"}))},
                {Node("CurToggle", {Rect(150, 150), Type("Image"), Type("Toggle")}, {}, "CurToggle"),
                 Obj("ItemContentGO",
                     {Img("imgFrame"), Img("ResIconImg"),
                      Obj("HeroGo", {Img("DerbisColorImgBg"), Img("DebrisBgImg"), RawImg("DebrisHeadImg")}, false),
                      Text("Count"), Img("Kuang"), Img("SelectFlagImg", false),
                      Obj("campSkillAnchor", {RawImg("campSkillImg")}, false)},
                     false),
                 Img("EmptyGoodsImg")});
}

}  // namespace knapsack_templates

inline void WriteKnapsackTemplates(const std::filesystem::path& store) {
    namespace k = knapsack_templates;
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Knapsack/KnapsackScene.prefab", k::KnapsackScene());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Knapsack/KnapsackGoodsItem.prefab",
                                   k::KnapsackGoodsItem());
}

}  // namespace testing_support
