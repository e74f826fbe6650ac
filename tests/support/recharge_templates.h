/*
 * Assembles UI templates as JSON trees and writes them into a store folder. Small builders return
 * single nodes, larger ones nest them, and RechargeShop joins the tabs, cards and both grids into
 * one screen. A script's references are tied to nodes by id, so a name in a reference list and the
 * id of its node must change together. The plain recharge list and its item come from skeleton
 * files on disk instead, which RechargeFurnish completes before use. WriteRechargeTemplates saves
 * the results, while a caller that wants to alter the shop first can take the tree from
 * RechargeShop.
 */
#pragma once
// Stub templates of the recharge shop: the screen with its page tabs and
// markers, the three page roots, the treasure grid and its item, the two
// welfare card buttons with their award holders, the days-left text, the
// badges, the gift tabs, the page count-down and the pack grid with its item; the plain recharge list and its item
// from the generated binding skeletons (every node given a rectangle, the
// list its item template); and the atlas "Recharge" answering any sprite name.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/tree_paths.h"

namespace testing_support {

namespace recharge_templates {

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

// A UIButton at (x, y) of the screen's centre.
inline Json TabButton(const char* name, float x, float y) {
    // The name is passed a second time as the id, which is what the screen's references look for.
    return Node(name, {At(Rect(120, 60), x, y), Type("Image"), Type("Button"), Script("UIButton")}, {}, name);
}
inline Json CardButton(const char* name, float x, float y) {
    // Starts from the shared common button and changes only its place and id. Component 0 must be
    // the button's rectangle, because its anchored_position is overwritten by index.
    Json b = card_screen_templates::CommonButtonNode(name);
    b["components"][0]["anchored_position"] = {x, y};
    b["id"] = name;
    return b;
}

// The id "treasureItem" is the one RechargeShop hands to the grid as its item template, so both
// must stay equal.
inline Json TreasureItem() {
    return Node("RechargeShopItem",
                {Rect(200, 200), Type("Image"), Type("Button"),
                 Script("RechargeShopItem", Refs({"treasureImg", "shouchongTip", "scTxt", "descTxt", "priceTxt"}))},
                {Img("treasureImg"), Obj("shouchongTip", {Text("scTxt")}, false), Text("descTxt"), Text("priceTxt")},
                "treasureItem");
}

// A common button whose title has an outline.
inline Json OutlinedCommonButton(const char* name, float x, float y) {
    Json b = CardButton(name, x, y);
    // The loop takes children by reference so that the added Outline lands in b itself. Only
    // direct children named "title" are changed; a button without one comes back as it was.
    for (Json& child : b["children"])
        if (child.value("name", "") == "title") child["components"].push_back(Type("Outline"));
    return b;
}

// The pack item sits inside the screen's template: its ids carry "gi_".
inline Json GiftItem() {
    // Turns "img_cd" into "gi_img_cd". The prefix matters because the shop has an img_cd of its
    // own in the same template, and one id must not stand for two nodes. The string is a
    // temporary, so its c_str() is good only within the expression that calls id.
    auto id = [](const char* name) { return std::string("gi_") + name; };
    auto obj = [&](const char* name, Json children = Json::array(), bool active = true) {
        return Node(name, {Rect()}, std::move(children), id(name).c_str(), active);
    };
    auto img = [&](const char* name) {
        // These images start inactive and take no raycasts, so once shown they do not catch a
        // pointer meant for something beneath them.
        return Node(name, {Rect(), {{"type", "Image"}, {"raycast_target", false}}}, {}, id(name).c_str(), false);
    };
    auto text = [&](const char* name) {
        // Text sets up the whole node first; only its id is then replaced by the prefixed one. The
        // txt_itemCd text below is built by Text directly and so gets no prefix.
        Json t = Text(name);
        t["id"] = id(name);
        return t;
    };
    auto button = [&](const char* name) {
        // Both receive buttons get the same place, (0, -100), so they overlap whenever both are
        // active. The id that CardButton set is replaced on the next line.
        Json b = OutlinedCommonButton(name, 0, -100);
        b["id"] = id(name);
        return b;
    };
    Json refs = Json::object();
    // Keys stay the plain binding names while the values point at prefixed ids, for example
    // "rcvBtn" to "gi_rcvBtn". A name added here needs a child of that name in the node below.
    for (const char* n : {"img_chaozhi", "img_tuijian", "img_cd", "txt_title", "go_mainAward", "go_otherAward",
                          "txt_remainTime", "rcvBtn", "rcvBtn_yuanbao"})
        refs[n] = award_templates::Ref(id(n).c_str());
    return Node("RechargeShopGiftItem", {Rect(300, 300), Script("RechargeShopGiftItem", refs)},
                {img("img_chaozhi"), img("img_tuijian"), obj("img_cd", {Text("txt_itemCd")}, false), text("txt_title"),
                 obj("go_mainAward"), obj("go_otherAward"), text("txt_remainTime"), button("rcvBtn"),
                 button("rcvBtn_yuanbao")},
                "giftItem");
}

inline Json RechargeShop() {
    // Each grid holds its item template inside itself and knows it by the id given as third
    // argument. The grid's own id is set afterwards because the screen's references name it.
    Json grid = card_screen_templates::Grid("treasureGrid", TreasureItem(), "treasureItem", "UIGrid");
    grid["id"] = "treasureGrid";
    Json gifts = card_screen_templates::Grid("go_giftItem", GiftItem(), "giftItem", "UIGrid");
    gifts["id"] = "go_giftItem";
    // The days-left text starts inactive and empty.
    Json days = Node("yueLeftDays", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", ""}}}, {},
                     "yueLeftDays", false);
    // Every name in the reference list has its node somewhere in the tree below, at whatever
    // depth. Tabs are 120 by 60 and spaced so that none covers another: the page tabs are 100
    // apart in height, leaving 40 between them, and the gift tabs 200 apart in width, leaving 80.
    return Node(
        "RechargeShop",
        {Rect(1920, 1080),
         Script("RechargeShopCtrl",
                Refs({"treasureBtn", "cardBtn", "giftBtn", "treasureSelected", "cardSelected", "giftSelected",
                      "GO_treasures", "GO_cards", "GO_gifts", "treasureGrid", "yueBtn", "yongBtn", "yueAwardOne",
                      "yueAwardTwo", "yongAwardOne", "yongAwardTwo", "yueLeftDays", "go_cardMask", "rp_fuliCard",
                      "panel_empty", "go_giftItem", "img_cd", "btn_day", "btn_week", "btn_month", "btn_limit", "rp_gift",
                      "rp_gift_day", "rp_gift_week", "rp_gift_month", "rp_gift_limit"}))},
        {TabButton("treasureBtn", -850, 300), TabButton("cardBtn", -850, 200), TabButton("giftBtn", -850, 100),
         Img("treasureSelected", false), Img("cardSelected", false), Img("giftSelected", false),
         Img("rp_fuliCard", false), Img("rp_gift", false), Img("panel_empty", false),
         Obj("GO_treasures", {grid}, false),
         Obj("GO_cards",
             {Obj("go_cardMask",
                  {CardButton("yueBtn", -300, -300), CardButton("yongBtn", 300, -300), Obj("yueAwardOne"),
                   Obj("yueAwardTwo"), Obj("yongAwardOne"), Obj("yongAwardTwo"), days})},
             false),
         Obj("GO_gifts",
             {TabButton("btn_day", -600, 400), TabButton("btn_week", -400, 400), TabButton("btn_month", -200, 400),
              TabButton("btn_limit", 0, 400), Img("rp_gift_day", false), Img("rp_gift_week", false),
              Img("rp_gift_month", false), Img("rp_gift_limit", false), Obj("img_cd", {Text("txt_pageCd")}, false), gifts},
             false)});
}

// Every node of a skeleton gets a rectangle.
inline void RechargeFurnish(Json& node) {
    // A node without a component list gets an empty one here, so the search and insertion below
    // have an array to work on.
    Json& components = node["components"];
    if (!components.is_array()) components = Json::array();
    bool rect = false;
    for (const Json& c : components) rect = rect || c.value("type", "") == "LayoutRect";
    // The rectangle goes to the front, and only if no LayoutRect is there yet, so a size given by
    // the skeleton is kept.
    if (!rect) components.insert(components.begin(), Rect());
    if (node.contains("children"))
        for (Json& child : node["children"]) RechargeFurnish(child);
}
// Reads the file anew on each call and returns the furnished root by value, so callers can change
// their tree freely. ZR_BINDING_SKELETONS must be defined by the build as the folder of the
// skeletons.
inline Json RechargeSkeleton(const char* name) {
    std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / "BuildOut/ScenePrefabs/Shop" / name,
                     std::ios::binary);
    Json file = Json::parse(in);
    RechargeFurnish(file["root"]);
    return file["root"];
}
// The list's item template is the item skeleton, placed inside the list.
inline Json RechargeView() {
    Json view = RechargeSkeleton("RechargeView.prefab");
    Json item = RechargeSkeleton("RechargeItem.prefab");
    item["id"] = "rechargeItem";
    // The list node is reached by position, as the first child four levels down, so this depends
    // on the skeleton's nesting. Check it whenever the skeleton is regenerated with another
    // layout.
    Json& goods = view["children"][0]["children"][0]["children"][0]["children"][0];
    for (Json& c : goods["components"])
        if (c.value("type", "") == "HotBehaviourRef") c["_referencesObject"] = {{"resource", {{"ref", "rechargeItem"}}}};
    // Replaces whatever children the list had with the item alone, so the "rechargeItem" reference
    // set above finds its target inside the same template.
    goods["children"] = Json::array({item});
    return view;
}

}  // namespace recharge_templates

inline void WriteRechargeTemplates(const std::filesystem::path& store) {
    namespace r = recharge_templates;
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Activity/RechargeShop/RechargeShop.prefab",
                                   r::RechargeShop());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Shop/RechargeView.prefab", r::RechargeView());
    // The item is also saved on its own, straight from the skeleton and without the "rechargeItem"
    // id.
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Shop/RechargeItem.prefab",
                                   r::RechargeSkeleton("RechargeItem.prefab"));
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/Recharge.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support
