/*
 * Builds JSON node trees for a dialog, a popup and the small pieces shown with them, then saves
 * each as its own prefab. Nodes are mostly given a name and no id, so names and nesting are what
 * tells them apart and should not be changed lightly. The dialog is put together from the inside
 * out: star item, level row, content, and finally the frame beside it. Holders such as GO_cost and
 * GO_Content are left empty, while the cost item and description lines are saved as separate
 * templates.
 */
#pragma once
// Stub templates of the resource building dialog with the children its
// bindings take: the dialog (frame, level row with its star grid and info
// button, battle and cost holders, description list, the two hero slots and
// the level-up button), its description line, the floating yield text, the
// bonus breakdown popup and its line.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/train_point_templates.h"

namespace testing_support {
namespace res_building_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::ScriptImage;
using award_templates::ScriptLabel;
using award_templates::Type;

// Buttons stand apart, so a tap on one reaches it.
using train_point_templates::At;
// At takes width, height, x and y here. The size is the side of a square and can be made smaller
// or larger where buttons stand close together, as in HeroSlot.
inline Json ScriptButton(const char* name, float x, float y, float size = 60) {
    return Node(name, {At(size, size, x, y), Type("Image"), Script("UIButton")});
}

// A slot at (x, y): its click area in the middle, the deselect button at its corner.
inline Json HeroSlot(const char* name, float x, float y) {
    // The slot's name goes into the prefix of its card face, giving "hero0_sc_" and "hero1_sc_",
    // because both slots live in one dialog and their faces must stay distinct.
    Json hero = Node("HeroItem", {Rect(), Script("UIWrapper.UIWrapper_DomainHeroItem")},
                     {Label("Text_name"), Label("Text_rate"), Plain("GO_selected"),
                      card_screen_templates::SmallCardFace("CardSmallCard", std::string(name) + "_sc_")});
    // The click area covers -50 to 50 in both directions and the deselect button 65 to 95, so they
    // do not overlap and both stay inside the 200 by 200 slot. Keep that gap when changing a size,
    // or a tap could reach the wrong one.
    return Node(name, {At(200, 200, x, y), Script("UIBase")},
                {Node("GO_bg", {Rect(), Type("Image"), Type("Button")}), Node("GO_lock", {Rect()}, {Label("Text_tips")}),
                 Node("GO_hero", {Rect()}, {hero}), ScriptButton("ClickArea", 0, 0, 100),
                 ScriptButton("deselectBtn", 80, 80, 30)});
}

inline Json Dialog() {
    // The star item needs an id, unlike its neighbours, because the grid below names it as its
    // resource. It is also placed inside that grid, so the reference is met within the dialog's
    // own template.
    Json star = Node("DomainStarItem", {Rect(30, 30), Script("UIBase")}, {Plain("GO_active")}, "star");
    Json level = Node("GO_level", {Rect()},
                      {Node("Slider_level", {Rect(), Type("Slider")}), Label("Text_level"),
                       Node("Btn_info", {At(80, 40, 300, 200), Type("Image"), Type("Button")}, {ScriptLabel("Text_addition")}),
                       Node("stars", {Rect(300, 30), Script("UIGrid", {{"resource", Ref("star")}})}, {star})});
    // The slots are 200 wide and 300 apart, which leaves 100 between them. Their lower edge is at
    // -250 and the level-up button's upper edge at -290, so a tap on either is unambiguous.
    Json content = Node("Content", {Rect(1000, 700)},
                        {Plain("GO_building"), Node("GO_battle", {Rect()}, {Label("Text_battle")}), Plain("GO_cost"), level,
                         Node("List_Addition", {Rect()}, {Node("Viewport", {Rect()}, {Plain("GO_Content")})}),
                         Node("selected", {Rect()}, {HeroSlot("hero0", -300, -150), HeroSlot("hero1", 0, -150)}),
                         Node("LevelupBtn", {At(120, 60, 0, -320), Type("Image"), Script("CommonButton")})});
    // The close button spans 520 to 580 across, outside the content's half width of 500 but within
    // the dialog's 600, so the content does not cover it.
    return Node("AdventureResBuildingDialog", {Rect(1200, 800)},
                {Node("frame", {Rect(), Script("CommonFrame")}, {Label("title"), ScriptButton("close", 550, 350)}), content});
}

inline Json AdditionLine() {
    // Text_desc is written out as a full node because it holds a child, the RawImage with the
    // StreamerEffect.
    return Node("ResAdditionItem", {Rect(600, 40)},
                {Node("Text_desc", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}},
                      {Node("RawImage", {Rect(), Type("RawImage"), Type("StreamerEffect")})}),
                 Plain("GO_effect"), ScriptImage("icon")});
}

inline Json YieldText() { return Node("DomainUpgradeUI", {Rect()}, {ScriptImage("icon"), ScriptLabel("title")}); }

inline Json DetailPopup() {
    // Repeats the List_Addition, Viewport, GO_Content chain of the dialog, so a change to that
    // nesting probably concerns both.
    return Node("AdvResDetailPopup", {Rect(400, 300)},
                {ScriptLabel("title"),
                 Node("List_Addition", {Rect()}, {Node("Viewport", {Rect()}, {Plain("GO_Content")})})});
}

inline Json InfoLine() { return Node("ResPointInfoItem", {Rect(300, 40)}, {ScriptLabel("desc"), ScriptLabel("additon")}); }

inline Json CostItem() {
    // Saved apart from the dialog, whose GO_cost holder starts without children.
    return Node("ResPointLevelupCostItem", {Rect()}, {Label("Text_cost"), Node("Image_icon", {Rect(), Type("Image")})});
}

}  // namespace res_building_templates

inline void WriteResBuildingTemplates(const std::filesystem::path& store) {
    using namespace res_building_templates;
    const std::string adv = "BuildOut/ScenePrefabs/Adventure/";
    award_templates::WriteTemplate(store, adv + "AdventureResBuildingDialog.prefab", Dialog());
    award_templates::WriteTemplate(store, adv + "ResAdditionItem.prefab", AdditionLine());
    award_templates::WriteTemplate(store, adv + "AdvResDetailPopup.prefab", DetailPopup());
    award_templates::WriteTemplate(store, adv + "ResPointInfoItem.prefab", InfoLine());
    award_templates::WriteTemplate(store, adv + "ResPointLevelupCostItem.prefab", CostItem());
    // The yield text lies in the tilemap folder, so it does not use the adv prefix of the others.
    award_templates::WriteTemplate(store, "BuildOut/Tilemap/Prefabs/DomainUpgradeUI.prefab", YieldText());
}

}  // namespace testing_support
