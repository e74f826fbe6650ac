#pragma once
// Stub templates of the common shop: the view (header, keeper, refresh
// button, timer, tips, and the goods and tab lists under a panel with an
// entry animation), its goods item (award holder, debris badge, price,
// refresh flash, discount badge and the sold-out mask with its animator) and
// the goods dialog. Buttons stand apart on the screen, so clicks reach them
// through the event system. Written beside the award templates.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace shop_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Script;
using award_templates::Type;
using deck_templates::At;
using deck_templates::Img;
using deck_templates::Obj;
using deck_templates::Text;

inline Json ShopBtn(const char* name, float x, float y, Json children = Json::array()) {
    return Node(name, {At(Rect(60, 60), x, y), Type("Image"), Type("Button")}, std::move(children));
}

inline Json GoodItem() {
    Json raw = Node("RawImage", {Rect(), {{"type", "RawImage"}, {"raycast_target", false}}});
    return Node("GoodItem", {Rect(150, 150), Type("Image"), Type("Button"), Script("UIButton")},
                {Text("Text_name"), Obj("GO_award"),
                 Obj("GO_DerbisIcon", {Obj("DerbisBG", {Obj("DerbirsFrame", {raw})})}), Text("Text_price"),
                 Img("Image_priceIcon"), Obj("GO_refresh", Json::array(), false),
                 Obj("GO_discount", {Text("Text_discount")}),
                 Node("GO_mask", {Rect(), Type("Animator")}, {}, nullptr, false)});
}

inline Json ShopView() {
    Json goods = card_screen_templates::Grid("goods", GoodItem(), "shop_goodItem");
    Json tabs = card_screen_templates::Grid("shops", card_screen_templates::LanternBtn(), "shop_tab");
    Json panel = Node("Scroll View", {At(Rect(800, 600), 0, -40), {{"type", "ZRUIAnimation"}, {"ChoseAnimationType", "PopIn"},
                                                        {"PlayType", "Custom"}, {"IsLoop", false}}},
                      {Obj("Viewport", {goods, tabs})});
    return Node("ShopView", {Rect(1920, 1080)},
                {Obj("Content", {Text("Text_shopname"), Img("Image_costicon"), Text("Text_shopcost"),
                                 ShopBtn("Btn_npc", -700, 300, {Img("Image_npc")}), ShopBtn("Btn_refresh", 700, 300),
                                 Obj("GO_timer", {Text("Text_time")}), Text("Text_tips"), panel})});
}

inline Json GoodsDetailsDialogue() {
    return Node("GoodsDetailsDialogue", {Rect(1920, 1080)},
                {Obj("bg", {ShopBtn("Btn_close", 400, 300)}), ShopBtn("Btn_bg", 0, -450),
                 Obj("Content", {Text("Text_name"), Text("Text_count"), Text("Text_desc"), ShopBtn("Btn_buy", 0, -200),
                                 Img("Image_priceIcon"), Text("Text_pricecount"), Obj("GO_award"),
                                 Obj("GO_discount", {Text("Text_discount")}), Img("Image_priceIcon_1")})});
}

}  // namespace shop_templates

inline void WriteShopTemplates(const std::filesystem::path& store) {
    namespace s = shop_templates;
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Shop/ShopView.prefab", s::ShopView());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Shop/GoodItem.prefab", s::GoodItem());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Shop/GoodsDetailsDialogue.prefab",
                                   s::GoodsDetailsDialogue());
}

}  // namespace testing_support
