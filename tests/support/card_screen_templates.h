/*
 * Builds the card screens' object trees as JSON and turns them into asset files. Small helpers
 * make the leaves, and larger builders nest them into items, dialogs and pages. A script field
 * finds its node through an id made of the template's prefix and the field name: Refs writes the
 * references, and Img, RawImg, Text and Obj put the same id on the nodes. Parts without an id are
 * looked up by name and path. CardScreenFiles collects the results as path and text, redirecting
 * asset references for packs, and WriteCardScreenTemplates puts them into a folder.
 */
#pragma once
// Stub templates of the card faces, the star, the upgrade block, the camp
// badge, the camp skill item and popup, the skill item, its popup and the
// compact skill icon, the skill group panel, the property and attribute items,
// the star dialogs and the level-up confirmation, the card detail view with its pages and lantern tabs, the
// pawn page and the pawn head icon, the star break page's points and popup,
// the equipment popups, the skill slot dialog, the star-upgrade and rarity
// panels, the equipment page and its slot item, the skill book item, the
// passive skill preview and the card sheet,
// and the effects, the experience bars
// with their level-up effect, the experience-medicine dialog and the combat
// power popup, with the children
// their scripts bind; the card atlases as fixture atlases that answer any
// sprite name and the UI grey shader. Written into a built-in store folder.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace card_screen_templates {

using award_templates::Image;
using award_templates::Json;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Raw;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// The one place where an id is formed, used by the node helpers as well as by Refs. With prefix
// "sc_" and name "CardBg" both sides arrive at "sc_CardBg", which is what links a script field to
// its node.
inline std::string Id(const std::string& prefix, const char* name) { return prefix + name; }
// The faces' graphics take no pointer hits, so a face over a screen's own
// click area (a mask, a slot) leaves it reachable; code presses a face's button.
inline Json Inert(const char* type) { return {{"type", type}, {"raycast_target", false}}; }
// An image whose object name doubles as the script field name. The id string is a temporary that
// lives until the Node call has returned, so the pointer must be used inside this expression and
// not saved.
inline Json Img(const std::string& p, const char* name) {
    return Node(name, {Rect(), Inert("Image")}, {}, Id(p, name).c_str());
}
// The same with a RawImage component. Choose between the two by the component type the script asks
// for, since some object names in these templates suggest the other one.
inline Json RawImg(const std::string& p, const char* name) {
    return Node(name, {Rect(), Inert("RawImage")}, {}, Id(p, name).c_str());
}
// A text 300 wide of font size 20: lines 24 high.
inline Json Text(const std::string& p, const char* name) {
    // The Rect comes first in the component list, and callers depend on that: they reach
    // components[0] to set a position and append further components at the end.
    return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}, {"raycast_target", false}}},
                {}, Id(p, name).c_str());
}
// Takes the node by value and returns it changed, so it can wrap a helper that has no active
// parameter, as with the skill name in SkillInfoItem.
inline Json Hidden(Json node) {
    node["active"] = false;
    return node;
}
// A bare object with an id, used as a container or an anchor. The active flag comes last, so a
// hidden one without children still has to pass an empty child list first.
inline Json Obj(const std::string& p, const char* name, Json children = Json::array(), bool active = true) {
    return Node(name, {Rect()}, std::move(children), Id(p, name).c_str(), active);
}
// Makes the field table for Script, one reference per name. It fits where the field name equals
// the name the node's id was built from; where they differ, the node has to be given the expected
// id by hand. A name listed here without such a node leaves a reference pointing at no node in the
// tree.
inline Json Refs(const std::string& p, std::initializer_list<const char*> names) {
    Json refs = Json::object();
    for (const char* n : names) refs[n] = Ref(Id(p, n).c_str());
    return refs;
}
// Five images named Image1 to Image5 under one parent, without ids, so scripts reach them through
// the parent. The parent has no id either; StandardCardFace adds one afterwards.
inline Json Stars(const char* name) {
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i) stars.push_back(Node(("Image" + std::to_string(i)).c_str(), {Rect(), Inert("Image")}));
    return Node(name, {Rect()}, stars);
}

// The small face; `name` names its object where another template embeds it.
// Its ids start with `p`: a template that holds several gives each its own.
inline Json SmallCardFace(const char* name = "CardSmallCard", const std::string& p = "sc_") {
    // Eleven fields are bound and each has its node below. CountryRarityColorImg is written with
    // Node because Img cannot take children and this image holds the two country images. The stars
    // are not bound and lie at Content/Star. The prefix lets several faces stand in one template:
    // with "a_" and "b_" their level texts become a_LVText and b_LVText.
    return Node(name,
                {Rect(120, 160), Inert("Image"), Type("Button"),
                 Script("CardSmallCardCtrl",
                        Refs(p, {"CardBg", "CardFace", "PawnType", "PawnBg", "PawnImg", "CountryRarityColorImg",
                                 "CountryBgImg", "CountryImg", "Level", "LvBg", "LVText"}))},
                {Img(p, "CardBg"), RawImg(p, "CardFace"),
                 Obj(p, "PawnType", {Img(p, "PawnBg"), RawImg(p, "PawnImg")}),
                 Node("CountryRarityColorImg", {Rect(), Inert("Image")}, {Img(p, "CountryBgImg"), Img(p, "CountryImg")},
                      Id(p, "CountryRarityColorImg").c_str()),
                 Obj(p, "Level", {Img(p, "LvBg"), Text(p, "LVText")}), Node("Content", {Rect()}, {Stars("Star")})});
}

// The larger face, with its parts one level deeper, under Content. It takes no prefix argument, so
// embedding it twice in one template would repeat its ids.
inline Json StandardCardFace() {
    const std::string p = "st_";
    // Content carries the id "st_ContentGo" because the script field is ContentGo, not the
    // object's name. RawImagePawnType is built with Img and so holds an Image component. MVP
    // starts inactive, while the honor object beside it starts active.
    return Node("CardStandardCard",
                {Rect(200, 280), Inert("Image"), Type("Button"),
                 Script("CardStandardCardCtrl",
                        Refs(p, {"ContentGo", "RawImgCardFace", "ImgCardBg", "HeroNameBG", "HeroName", "LvContainer",
                                 "LvBg", "Lv", "CountryRarityColorImg", "CountryBgImg", "CountryImg", "Grid",
                                 "StarsContainer", "PawnGo", "PawnBg", "RawImagePawnType", "ImgInTeam", "MVP",
                                 "honor"}))},
                {Node("Content", {Rect()},
                      {RawImg(p, "RawImgCardFace"), Img(p, "ImgCardBg"), Img(p, "HeroNameBG"), Text(p, "HeroName"),
                       Obj(p, "LvContainer", {Img(p, "LvBg"), Text(p, "Lv")}),
                       Node("CountryRarityColorImg", {Rect(), Inert("Image")},
                            {Img(p, "CountryBgImg"), Img(p, "CountryImg")}, "st_CountryRarityColorImg"),
                       Obj(p, "Grid"),
                       [&] {
                           // Stars has no id parameter, but the script binds StarsContainer, so
                           // the id is set on the finished node. The lambda allows these extra
                           // statements in the middle of the child list.
                           Json s = Stars("StarsContainer");
                           s["id"] = "st_StarsContainer";
                           return s;
                       }(),
                       Obj(p, "PawnGo", {Img(p, "PawnBg"), Img(p, "RawImagePawnType")}), Img(p, "ImgInTeam"),
                       Obj(p, "MVP", Json::array(), false), Obj(p, "honor")},
                      "st_ContentGo")});
}

// A single star whose field rawImgStar points at the RawImage child through the id "star".
inline Json CardStar() {
    return Node("CardStar", {Rect(), Script("CardStarCtrl", {{"rawImgStar", Ref("star")}})}, {Raw("rawImgStar", "star")});
}

// Two bound children: an empty container that takes the icon, and the kill count image. The ids
// are plain words, which is enough as long as the template is not nested in another that uses the
// same ones.
inline Json CardUpgradeInfo() {
    return Node("CardUpgradeInfo",
                {Rect(), Script("CardUpgradeInfoCtrl", {{"CardIconContainer", Ref("icon")}, {"KillCountImg", Ref("kill")}})},
                {Plain("CardIconContainer", "icon"), Image("KillCountImg", "kill")});
}

// The root and its first child share the name CountryRarityColorImg, so the id "colour" is what
// makes the field mean the child. CountryImg and CountryImgBtn both point at "icon", the node that
// holds the RawImage and the Button together.
inline Json CountryBadge() {
    return Node("CountryRarityColorImg",
                {Rect(60, 60), Script("CountryRarityColorImgCtrl", {{"CountryRarityColorImg", Ref("colour")},
                                                                   {"CountryRarityColorFrameImg", Ref("frame")},
                                                                   {"CountryImg", Ref("icon")},
                                                                   {"CountryImgBtn", Ref("icon")}})},
                {Image("CountryRarityColorImg", "colour"), Image("CountryRarityColorFrameImg", "frame"),
                 Node("CountryImg", {Rect(60, 60), Type("RawImage"), Type("Button")}, {}, "icon")});
}

// The icon takes the press: its node has a Button beside the RawImage, and its 80 x 80 size equals
// the root's. The two rarity images have no button.
inline Json CampSkillItem() {
    return Node("CampSkillItem",
                {Rect(80, 80), Type("Image"),
                 Script("CampSkillItemCtrl",
                        {{"rimgIcon", Ref("icon")}, {"imgRarity", Ref("rarity")}, {"imgRarityBg", Ref("bg")}})},
                {Node("rimgIcon", {Rect(80, 80), Type("RawImage"), Type("Button")}, {}, "icon"),
                 Image("imgRarity", "rarity"), Image("imgRarityBg", "bg")});
}

// The popup: its effect text anchored at (0, -100).
inline Json CampSkillDescInfo() {
    // The prefix must be the one given to Refs below, as it is what both sides build their ids
    // from.
    const std::string p = "cd_";
    Json multi = Text(p, "txtMultiDesc");
    // Component 0 is the rectangle, because Text lists it first. The change has to come before the
    // node goes into the tree below, which would otherwise hold the text at its default position.
    multi["components"][0]["anchored_position"] = {0, -100};
    return Node("CampSkillDescInfo",
                {Rect(504, 400), Type("CanvasGroup"),
                 Script("CampSkillDescInfoCtrl",
                        Refs(p, {"SkillIconRawImg", "CampImgRarity", "txtName", "txtTotalDesc", "txtMultiDesc"}))},
                {RawImg(p, "SkillIconRawImg"), Img(p, "CampImgRarity"), Text(p, "txtName"), Text(p, "txtTotalDesc"),
                 multi});
}

// The skill name starts hidden. LockImg lies inside LockMaskGo, so switching the mask off hides
// the lock as well, although the script has a field for each.
inline Json SkillInfoItem() {
    const std::string p = "si_";
    // The click mask uses Type("Image") where the other graphics use Inert, so pointer hits are
    // not turned off for it, and its 100 x 100 size covers the whole item. Built with Img, it
    // would no longer receive taps.
    return Node("CardDetailSkillInfoItem",
                {Rect(100, 100),
                 Script("CardDetailSkillInfoItemCtrl",
                        Refs(p, {"SkillIconRawImg", "imgCampRarity", "SkillBgImg", "SkillTypeImg", "LockImg",
                                 "SkillTypeTagText", "SkillNameText", "LockMaskGo", "btnClickMask"}))},
                {RawImg(p, "SkillIconRawImg"), Img(p, "imgCampRarity"), Img(p, "SkillBgImg"), Img(p, "SkillTypeImg"),
                 Text(p, "SkillTypeTagText"), Hidden(Text(p, "SkillNameText")), Obj(p, "LockMaskGo", {Img(p, "LockImg")}),
                 Node("btnClickMask", {Rect(100, 100), Type("Image"), Type("Button")}, {}, "si_btnClickMask")});
}

// An image widget of the common atlas.
inline Json AtlasImage(const char* name) {
    // The atlas is given by asset path, so that file has to be in the same store or pack;
    // CardScreenFiles supplies it. The path starts with BuildOut/, which is the form the
    // redirection for packs searches for.
    return Node(name, {Rect(), Type("Image"),
                       Script("UIImage", {{"atlas", {{"asset", "BuildOut/SpriteAtlas/CommonAtlas.spriteatlas"}}}})});
}
inline Json ScriptText(const char* name) {
    // A text with the UILabel script and no id, meant to be found by its object name. Unlike Text
    // it does not switch pointer hits off.
    return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}, Script("UILabel")});
}

// The skill icon used across the pages. It has no ids inside, so a template may hold many of them
// without a clash. The name argument sets the object name where a binding expects another one,
// such as "skill" in the dialogs.
inline Json CardSkillItem(const char* name = "CardSkillItem") {
    return Node(name, {Rect(80, 80), Type("Image"), Type("Button"), Script("CardSkillItem")},
                {Raw("RawImage_icon"), Plain("GO_lock"), AtlasImage("frame"), AtlasImage("tag_icon"), ScriptText("tag")});
}

// The description popup, 526.1 x 600.
inline Json SkillDescDiolag() {
    // The skill icon is embedded under the name "skill"; its own children keep their names, so the
    // tag text lies at skill/tag. The other texts are direct children.
    return Node("CardDetailSkillDescDiolag", {Rect(526.1f, 600), Script("CardDetailSkillDescDiolagCtrl")},
                {Plain("GO_Line"), CardSkillItem("skill"), ScriptText("name"), ScriptText("desc"),
                 ScriptText("level_desc"), ScriptText("CDLable")});
}

// The passive title and the passive list lie inside PassiveSkillGroupGo, so a hero without
// passives needs one object switched off. The active title and list have no such parent.
inline Json SkillItemGroup() {
    const std::string p = "sg_";
    return Node("CardSkillItemGroup",
                {Rect(), Script("CardSkillItemGroupCtrl",
                                Refs(p, {"ActiveSkillTypeTitleText", "PassiveSkillTypeTitleText",
                                         "ActiveSkillListContainer", "PassiveSkillListContainer",
                                         "PassiveSkillGroupGo"}))},
                {Text(p, "ActiveSkillTypeTitleText"), Obj(p, "ActiveSkillListContainer"),
                 Obj(p, "PassiveSkillGroupGo", {Text(p, "PassiveSkillTypeTitleText"), Obj(p, "PassiveSkillListContainer")})});
}


// A property line; a template that embeds it gives its ids their own prefix.
inline Json PropSimpleItem(const std::string& p = "pi_") {
    // The root gets an id as well, "pi_root" by default. When the line serves as a grid's item,
    // Grid replaces that root id and leaves the ids of the children with their prefix.
    return Node("PropSimpleItem",
                {Rect(400, 60), Type("Image"),
                 Script("PropSimpleItemCtrl", Refs(p, {"PropIconRawImg", "imgValue", "GreenArrowImg", "PropTitleText",
                                                       "PropValueText", "PropIncrementValueText", "TxtBottomDesc",
                                                       "goTip"}))},
                {RawImg(p, "PropIconRawImg"), Img(p, "imgValue"), Img(p, "GreenArrowImg"), Text(p, "PropTitleText"),
                 Text(p, "PropValueText"), Text(p, "PropIncrementValueText"), Text(p, "TxtBottomDesc"),
                 Obj(p, "goTip")},
                Id(p, "root").c_str());
}

// The script name is a parameter because dialogs want a CommonButton where pages want a UIButton;
// the components around it stay the same.
inline Json ScriptButton(const char* name, const char* script = "UIButton") {
    return Node(name, {Rect(120, 60), Type("Image"), Type("Button"), Script(script)});
}
// A grid whose item template is `item` (its id `itemId`).
inline Json Grid(const char* name, Json item, const char* itemId, const char* script = "UIGrid") {
    // Replaces the id the item came with. The grid's "resource" field must find exactly this node,
    // so two grids in one template need two different ids.
    item["id"] = itemId;
    // The item template is itself the grid's child, so the tree starts with one entry even before
    // any data is set. The script argument turns the same layout into a tab strip with "UITabs".
    return Node(name, {Rect(600, 100), Script(script, {{"resource", Ref(itemId)}})}, {std::move(item)});
}

// The line item is built with the prefix "pg_" and then receives the id "pg_item" from Grid in
// place of "pg_root". Its inner references still match, because they use the prefix and not the
// root's id.
inline Json PropSimpleGroup() {
    return Node("PropSimpleGroup", {Rect(), Script("PropSimpleGroupCtrl")},
                {ScriptText("title"), ScriptButton("infoBtn"), Grid("attributes", PropSimpleItem("pg_"), "pg_item")});
}

// Old value, arrow and new value stand in reading order among the children. The script finds them
// by id, so the order matters to the layout and not to the binding.
inline Json PropertiesChangeItem() {
    const std::string p = "pc_";
    return Node("PropertiesChangeItem",
                {Rect(400, 40), Script("PropertiesChangeItem", Refs(p, {"PropName", "OldValue", "NewValue", "ArrowImg"}))},
                {Text(p, "PropName"), Text(p, "OldValue"), Img(p, "ArrowImg"), Text(p, "NewValue")});
}

// One bound text under a bare root; the size is whatever Rect() gives by default.
inline Json PropertyDiolag() {
    const std::string p = "pd_";
    return Node("PropertyDiolag", {Rect(), Script("PropertyDiolagCtrl", Refs(p, {"InfoText"}))}, {Text(p, "InfoText")});
}

// An attribute line with two alternative grounds, GO_yellow and GO_white, and two value texts. All
// start active, so the code that fills the line has to pick what stays visible. It has no ids
// inside and can be repeated in grids freely.
inline Json CardAttributeItem() {
    return Node("CardAttributeItem", {Rect(200, 40), Type("Image"), Type("Button"), Script("CardAttributeItem")},
                {Plain("GO_yellow"), Plain("GO_white"), AtlasImage("icon"), ScriptText("title"), ScriptText("value"),
                 ScriptText("valueW")});
}

// The short form for gains: a name and a value, without ground, icon or button.
inline Json CardAttributeDeltaItem() {
    return Node("CardAttributeDeltaItem", {Rect(200, 40), Script("CardAttributeDeltaItem")},
                {ScriptText("name"), ScriptText("value")});
}

// The star used as a grid item. It has no id until Grid gives it one, so each star grid can name
// its own.
inline Json StarImage() { return Node("star", {Rect(30, 30), Type("Image"), Script("UIBase")}); }

// The two star grids take separate ids, "cs_before_star" and "cs_after_star". With a shared id the
// references of both would no longer tell the two item nodes apart.
inline Json UpgradeCardStarDialog() {
    return Node("UpgradeCardStarDialog", {Rect(800, 600)},
                {Node("frame", {Rect(800, 600), Script("UIBase")}), ScriptText("before_level"),
                 ScriptText("after_level"), ScriptText("before_fight"), ScriptText("after_fight"),
                 Grid("before_stars", StarImage(), "cs_before_star"), Grid("after_stars", StarImage(), "cs_after_star")});
}

// The cost items are resource cost items; the star rows are tab strips.
inline Json UpgradePawnStarDialog() {
    // Six kinds of entry are told apart by the "ps_" ids. The two tab strips use the same button
    // but need "ps_tab1" and "ps_tab2" so that each finds its own template. The object name
    // comfirmBtn is spelled as the lookup expects and has to stay so.
    return Node("UpgradePawnStarDialog", {Rect(800, 600)},
                {Node("frame", {Rect(800, 600), Script("UIBase")}), CardSkillItem("skill"), ScriptText("before_fight"),
                 ScriptText("after_fight"), ScriptText("before_level"), ScriptText("after_level"),
                 ScriptButton("cancelBtn", "CommonButton"), ScriptButton("comfirmBtn", "CommonButton"),
                 Grid("cost", award_templates::ResCostItem(), "ps_cost"),
                 Grid("attributes", CardAttributeDeltaItem(), "ps_gain"),
                 Grid("uitabs1", ScriptButton("tab"), "ps_tab1", "UITabs"),
                 Grid("uitabs2", ScriptButton("tab"), "ps_tab2", "UITabs")});
}

// The level-up confirmation: its skill item in the middle, the two powers,
// the resource cost grid below it and the buttons at the bottom, apart, so a
// pointer reaches each.
inline Json UpgradeCardLevelDialog() {
    // Works on its own copy of the rectangle and returns it, so it can be used in the middle of a
    // component list.
    const auto placed = [](Json rect, float x, float y) {
        rect["anchored_position"] = {x, y};
        return rect;
    };
    // The cost grid is wired by hand because Grid makes its rectangle itself and leaves no way to
    // give a position.
    Json cost = award_templates::ResCostItem();
    // This id and the Ref in the "resource" field below must be the same text, which Grid would
    // otherwise see to.
    cost["id"] = "lv_cost";
    // With centred pivots the cost grid reaches from y -170 to -70 and the buttons from -280 to
    // -220, leaving 50 between them. The buttons are 120 wide at x -200 and 200, so they do not
    // touch either. Keep such gaps when sizes change, or one element starts taking the other's
    // taps.
    return Node("UpgradeCardLevelDialog", {Rect(800, 600)},
                {Node("frame", {Rect(800, 600), Script("UIBase")}), CardSkillItem("skill"), ScriptText("before_fight"),
                 ScriptText("after_fight"),
                 Node("cancelBtn", {placed(Rect(120, 60), -200, -250), Type("Image"), Type("Button"), Script("CommonButton")}),
                 Node("comfirmBtn", {placed(Rect(120, 60), 200, -250), Type("Image"), Type("Button"), Script("CommonButton")}),
                 Node("cost", {placed(Rect(600, 100), 0, -120), Script("UIGrid", {{"resource", Ref("lv_cost")}})},
                      {std::move(cost)})});
}

// The star-up panel with every reference its script names.
inline Json CardInfoUpstarInfoDiolag() {
    // Twenty fields are bound by name, several with unusual spellings. The same spelling serves as
    // field name, object name and id, so a name must be changed in the Refs list and in the tree
    // together or the reference finds no node.
    const std::string p = "cu_";
    // The unlock group holds its text, images, description anchor and effect player, so it is
    // shown or hidden as one. The before and after skills lie directly under the root.
    // BeforeSkillImg and AfrerSkillImg are RawImage nodes, while their grounds are plain images.
    return Node("CardInfoUpstarInfoDiolag",
                {Rect(1200, 800),
                 Script("CardInfoUpstarInfoDiolagCtrl",
                        Refs(p, {"SuccessPanleGO", "PreviewPanleGO", "UnlockPassSkillGO", "PassiveSkillDesGO",
                                 "BeforeSkillDesGO", "AfterSkillDesGO", "UnlockSkillRawImage", "BeforeSkillImg",
                                 "AfrerSkillImg", "MaxkRawImage", "SkillBgImg", "BeforeSkillBgImg", "AfterSkillBgImg",
                                 "BeforeGromRateText", "AfterGromRateText", "SuccessTitleText", "PreviewTitleText",
                                 "GrowRateTipsText", "UnlockTipsText", "PlarticlEffectPlayCtrl"}))},
                {RawImg(p, "MaxkRawImage"),
                 Obj(p, "SuccessPanleGO", {Text(p, "SuccessTitleText")}),
                 Obj(p, "PreviewPanleGO", {Text(p, "PreviewTitleText")}),
                 Text(p, "GrowRateTipsText"), Text(p, "BeforeGromRateText"), Text(p, "AfterGromRateText"),
                 Obj(p, "UnlockPassSkillGO",
                     {Text(p, "UnlockTipsText"), Img(p, "SkillBgImg"), RawImg(p, "UnlockSkillRawImage"),
                      Obj(p, "PassiveSkillDesGO"),
                      Node("PlarticlEffectPlayCtrl", {Rect(), Type("ParticleEffectPlayCtrl")}, {},
                           Id(p, "PlarticlEffectPlayCtrl").c_str())}),
                 Img(p, "BeforeSkillBgImg"), RawImg(p, "BeforeSkillImg"), Obj(p, "BeforeSkillDesGO"),
                 Img(p, "AfterSkillBgImg"), RawImg(p, "AfrerSkillImg"), Obj(p, "AfterSkillDesGO")});
}


// ---- the card detail view, its pages and the model viewer

// A tab button of the lantern strip: a radio button with the lantern children.
inline Json LanternBtn() {
    // The script entry is kept in a variable because a field has to be added to it before it goes
    // into the component list.
    Json script = Script("UIButton");
    // Sets the common reference to the type RadioButton, which is how one lantern differs from an
    // ordinary UIButton and can serve as a tab.
    script["_referencesCommon"] = {{"type", "RadioButton"}};
    return Node("LanternBtn", {Rect(100, 60), Type("Image"), Type("Button"), script},
                {Node("background", {Rect(100, 60), Inert("Image")}), award_templates::ScriptImage("light"),
                 award_templates::ScriptImage("selected"), award_templates::ScriptImage("icon"),
                 award_templates::ScriptLabel("title"), Node("reddot", {Rect(20, 20), Script("UIBase")})});
}

// A one-shot light sweep over an image.
inline Json LightSweep(const char* name) {
    // Joins a graphic that takes no pointer hits with the effect component, so a sweep laid over a
    // button does not block it.
    return Node(name, {Rect(), Inert("Image"), Type("StreamerEffect")});
}

// The drag viewer over the model, 600 x 600, with the base that turns with it.
inline Json RotateHeroModel() {
    // The reference "cd_bottom" has no matching node inside this subtree. It is answered by
    // RoleModelBottom in CardsDetailInfoScene, so this node has to be embedded where that id
    // exists.
    return Node("RotateHeroModel",
                {Rect(600, 600), Type("Image"), Script("HeroDragRotateModel", {{"RoleModelBottom", Ref("cd_bottom")}})});
}

// The scene: the skeleton of its binding, the "Tabs" animation and the
// viewer's base.
inline Json CardsDetailInfoScene() {
    // Built ahead of the tree to keep the nesting readable. The strip takes LanternBtn as its item
    // under the id "cd_lantern".
    Json lanterns = Grid("lanters", LanternBtn(), "cd_lantern", "UITabs");
    // RoleModelBottom carries the id the drag viewer refers to and is its sibling under GO_model.
    // The pages anchor, the lantern anchors and the strip share the parent Tabs, whose Animator
    // can therefore move them together. Most parts are plain anchors that the screen fills at run
    // time.
    return Node("CardsDetailInfoScene", {Rect(1920, 1080)},
                {Node("GO_model", {Rect()},
                      {Node("ModelParent", {Rect()}, {Plain("GO_anchor")}), RotateHeroModel(),
                       Node("RoleModelBottom", {Rect()}, {}, "cd_bottom")}),
                 Node("GO_fight", {Rect()}, {LightSweep("GO_IconLight"), ScriptText("value")}),
                 Plain("GO_camps"),
                 Node("GO_name", {Rect()}, {AtlasImage("frame"), ScriptText("name")}),
                 Node("Tabs", {Rect(), Type("Animator")},
                      {Plain("GO_pages"),
                       Node("GO_lanterFak", {Rect()},
                            {Plain("GO_A"), Plain("GO_B"), Plain("GO_C"), Plain("GO_D"), Plain("GO_later_down")}),
                       lanterns}),
                 Plain("GO_PropertyChange"), Grid("stars", StarImage(), "cd_star"), AtlasImage("rarity"),
                 ScriptButton("preBtn"), ScriptButton("nextBtn")});
}

// A common button with its icon and its two titles.
inline Json CommonButtonNode(const char* name) {
    // The rectangle stands first in the component list, so the pages can move the finished button
    // through components[0]. Both titles start active; the script decides which one shows.
    return Node(name, {Rect(160, 60), Type("Image"), Type("Button"), Script("CommonButton")},
                {AtlasImage("icon"), ScriptText("title"), ScriptText("title_gray")});
}
// Differs from the common button in its script, its width of 120 and its single title.
inline Json IconButton(const char* name) {
    return Node(name, {Rect(120, 60), Type("Image"), Type("Button"), Script("UIButton")},
                {AtlasImage("icon"), ScriptText("title")});
}

// The hero page: its binding's children, the press tip the template sets
// (a background 400 x 100 over a text 300 x 40) and the light sweeps.
inline Json CardPropBtnHeroDetailPage() {
    // The prefix is local to this page. The pawn page uses "pp_" for the same three tip fields, so
    // the two pages keep separate ids.
    const std::string p = "hp_";
    Json tipText = Text(p, "tipMessage");
    // Appended at the end so that the rectangle and the text keep their places. The fitter sizes
    // the text to its content, which makes the message length count in the tip's layout.
    tipText["components"].push_back(Type("ContentSizeFitter"));
    // Only the three tip fields are bound by reference; grids, buttons and labels are found by
    // name. The tip starts inactive, and its CanvasGroup sits on the same node that carries the id
    // "hp_tipFadeCanvasGroup". The three card grids and the cost grid each have their own item id.
    return Node("CardPropBtnHeroDetailPage",
                {Rect(800, 600), Script("CardPropBtnHeroDetailPageCtrl", Refs(p, {"tipBG", "tipMessage", "tipFadeCanvasGroup"}))},
                {LightSweep("GO_light1"), LightSweep("GO_light2"), LightSweep("GO_light3"), Plain("GO_max"),
                 ScriptText("level"), ScriptButton("infoBtn"), Grid("attributes", CardAttributeItem(), "hp_attr"),
                 IconButton("cardJobBtn"), Grid("skills", CardSkillItem(), "hp_skill"), IconButton("equipBtn"),
                 Grid("passiveSkills", CardSkillItem(), "hp_passive"),
                 Grid("costs", award_templates::ResCostItem(), "hp_cost"), [] {
                     // Below the grids, so a tap reaches it.
                     Json b = CommonButtonNode("upgradeBtn");
                     // Grids are 100 high at the default position, so with centred pivots they end
                     // at y -50, and this button, 60 high, starts at -220.
                     b["components"][0]["anchored_position"] = {0, -250};
                     return b;
                 }(),
                 ScriptText("tips"),
                 Node("tip", {Rect(400, 100), Type("CanvasGroup")},
                      {Node("tipBG", {Rect(400, 100), Inert("Image")}, {}, "hp_tipBG"), tipText}, "hp_tipFadeCanvasGroup",
                      false)});
}

// The pawn page: its binding's children (the level item's title, the light
// sweeps, the picture under "mask") and the press tip as on the hero page.
inline Json CardPropBtnPawnDetailPage() {
    // The prefix has to agree with the two literal ids "pp_tipBG" and "pp_tipFadeCanvasGroup"
    // further down, which are written out because those nodes carry their own sizes and
    // components.
    const std::string p = "pp_";
    Json tipText = Text(p, "tipMessage");
    tipText["components"].push_back(Type("ContentSizeFitter"));
    // Built before the tree so that its position can be set; the hero page does the same with a
    // lambda in place.
    Json button = CommonButtonNode("upgradeBtn");
    button["components"][0]["anchored_position"] = {0, -250};
    // The script name differs from the object name here, so neither can be derived from the other.
    // The picture sits under "mask", and the level title under CardLevelItem, so both are one step
    // deeper than the remaining labels. A star grid with the id "pp_star" comes on top of what the
    // hero page has.
    return Node("CardPropBtnPawnDetailPage",
                {Rect(800, 600), Script("CardPropBtnHeroPawnDetailPageCtrl", Refs(p, {"tipBG", "tipMessage", "tipFadeCanvasGroup"}))},
                {Plain("GO_max"), LightSweep("GO_Image"), LightSweep("GO_light2"), LightSweep("GO_light3"),
                 Node("mask", {Rect()}, {Node("RawImage_pawn", {Rect(), Inert("RawImage")})}),
                 Node("CardLevelItem", {Rect(), Script("UIBase")}, {ScriptText("title")}), ScriptButton("infoBtn"),
                 Grid("attributes", CardAttributeItem(), "pp_attr"), Grid("skills", CardSkillItem(), "pp_skill"),
                 Grid("passiveSkills", CardSkillItem(), "pp_passive"),
                 Grid("costs", award_templates::ResCostItem(), "pp_cost"), button, Grid("stars", StarImage(), "pp_star"),
                 IconButton("pawnJobBtn"),
                 Node("tip", {Rect(400, 100), Type("CanvasGroup")},
                      {Node("tipBG", {Rect(400, 100), Inert("Image")}, {}, "pp_tipBG"), tipText}, "pp_tipFadeCanvasGroup",
                      false)});
}

// The pawn head icon: head, ground, frame, the number and five stars.
inline Json PawnInfoHeadIcon() {
    // The four graphics are bound through this prefix, while the stars are left to a lookup by
    // path.
    const std::string p = "ph_";
    Json stars = Json::array();
    // The stars are called Star1 to Star5 here, not Image1 to Image5, so the shared Stars helper
    // does not fit.
    for (int i = 1; i <= 5; ++i) stars.push_back(Node(("Star" + std::to_string(i)).c_str(), {Rect(), Inert("Image")}));
    // The stars lie at PawnClassFrameImg/StarList, two levels below the root. Both parents are
    // bare rectangles that exist for the path's sake.
    return Node("PawnInfoHeadIcon",
                {Rect(100, 100), Script("PawnInfoHeadIconCtrl", Refs(p, {"PawnHeadRawImg", "PawnRarityBgImg",
                                                                          "PawnRarityFrameBgImg", "CommondNumText"}))},
                {Img(p, "PawnRarityBgImg"), RawImg(p, "PawnHeadRawImg"), Img(p, "PawnRarityFrameBgImg"),
                 Text(p, "CommondNumText"),
                 Node("PawnClassFrameImg", {Rect()}, {Node("StarList", {Rect()}, stars)})});
}

// A break point: the popup anchor, the path line, the icon, its lit ground
// and the effect player, ids under `p`.
inline Json BreakPoint(const char* name, const std::string& p) {
    // The root gets no id, since the page's script reaches the points through their container. The
    // five inner fields have the same names in every point, so the prefix alone keeps them apart:
    // TipsGO is "bp_3_TipsGO" in the third point and "bp_4_TipsGO" in the fourth.
    return Node(name,
                {Rect(60, 60), Type("Image"), Type("Button"),
                 Script("BreakPointCtrl", Refs(p, {"TipsGO", "ActivePointPathImg", "ActivePointImg", "ActivePointBGImg",
                                                   "PlarticlEffectPlayCtrl"}))},
                {Obj(p, "TipsGO"), Img(p, "ActivePointPathImg"), Img(p, "ActivePointBGImg"), Img(p, "ActivePointImg"),
                 Node("PlarticlEffectPlayCtrl", {Rect(), Type("ParticleEffectPlayCtrl")}, {},
                      Id(p, "PlarticlEffectPlayCtrl").c_str())});
}

// The star break page: the star point and ten break points in the binding's
// container, the cost container, the tips and the break button.
inline Json CardPropBtnBreakNewPage() {
    const std::string p = "bp_";
    // Collected in an array because ten of the eleven points come from a loop.
    Json points = Json::array();
    // Its prefix "bp_s_" cannot collide with the numbered ones, which have a digit in that place.
    Json start = BreakPoint("StartPoint", "bp_s_");
    // The page's script binds this point directly as StarPointGO, so its root needs the id made
    // from the page prefix and that field name. The object name stays StartPoint.
    start["id"] = "bp_StarPointGO";
    // Added first, so it is child 0 and BreakPoint1 to BreakPoint10 sit at the child indices 1 to
    // 10, equal to their numbers.
    points.push_back(start);
    for (int i = 1; i <= 10; ++i) {
        // A named string keeps the characters alive for the c_str() call in the next statement; a
        // pointer taken from the bare concatenation would already dangle there.
        const std::string name = "BreakPoint" + std::to_string(i);
        points.push_back(BreakPoint(name.c_str(), "bp_" + std::to_string(i) + "_"));
    }
    // The break button goes below the centre, like the upgrade buttons of the other pages, and is
    // placed under Content and not under the root.
    Json button = CommonButtonNode("breakBtn");
    button["components"][0]["anchored_position"] = {0, -250};
    // The container lies at Content/InfoContainer/DragonPanel and carries its id by hand, because
    // Obj would not let it be told apart from its field name and the array is passed in ready. The
    // change text is inside PropertyChangeGO and hides with it. The cost container starts empty.
    return Node("CardPropBtnBreakNewPage",
                {Rect(800, 600), Script("CardPropBtnBreakNewPageCtrl",
                                        Refs(p, {"PropertyChangeText", "PropertyChangeGO", "StarTipsText",
                                                 "CostResContainerGO", "StarPointGO", "BreakPointContainer"}))},
                {Plain("GO_maxlv"),
                 Node("Content", {Rect(800, 600)},
                      {Node("InfoContainer", {Rect()},
                            {Node("DragonPanel", {Rect()},
                                  {Node("BreakPointContainer", {Rect()}, points, "bp_BreakPointContainer")})}),
                       button}),
                 Text(p, "StarTipsText"), Obj(p, "PropertyChangeGO", {Text(p, "PropertyChangeText")}),
                 Obj(p, "CostResContainerGO")});
}

// Two grounds, GO_r and GO_g, and two tags, tag_0 and tag_1, all start active, so the filling code
// has to switch off the one of each pair it does not want.
inline Json CardBreakInfoPopupItem() {
    return Node("CardBreakInfoPopupItem", {Rect(400, 200), Script("CardBreakInfoPopupItem")},
                {Plain("GO_r"), Plain("GO_g"), ScriptText("title"), ScriptText("desc"), ScriptText("tag_0"),
                 ScriptText("tag_1"), AtlasImage("icon")});
}

// A title over one attribute grid. The item id "dg_attr" differs from those of the other pages
// that use the same attribute line.
inline Json CardPropDetailGroupPage() {
    return Node("CardPropDetailGroupPage", {Rect(500, 600), Script("CardPropDetailGroupPageCtrl")},
                {ScriptText("title"), Grid("attributes", CardAttributeItem(), "dg_attr")});
}

// The combat power popup: the number, and the rise with its canvas group.
inline Json FightingShowAlert() {
    // The field names start with an underscore, so prefix and name meet in a double one: "fs_" and
    // "_UpFight" give "fs__UpFight".
    const std::string p = "fs_";
    // The fields are listed by hand because _UpFight and CG_UpFight mean the same node, one for
    // its text and one for its CanvasGroup; Refs would have given them two ids. The rise starts
    // with an empty text and alpha 0, so it is active but not visible until code fades it in.
    return Node("FightingShowAlert",
                {Rect(400, 100), Script("FightingShowAlertCtrl", Json{{"_CurrentFight", Ref("fs__CurrentFight")},
                                                                      {"_UpFight", Ref("fs__UpFight")},
                                                                      {"CG_UpFight", Ref("fs__UpFight")}})},
                {Text(p, "_CurrentFight"),
                 Node("_UpFight",
                      {Rect(100, 40), {{"type", "Text"}, {"font_size", 20}, {"text", ""}}, {{"type", "CanvasGroup"}, {"alpha", 0}}},
                      {}, "fs__UpFight")});
}

// The experience-medicine dialog: four medicine toggles of one group (the
// second starts on), each with its "AwardContainer"; the slider, the two
// long-press buttons, the labels and the two fills.
inline Json CardPropHeroUpdataeAlert() {
    // The same prefix is written out in the literals "mu_group" and "mu_ExpMedicUseNumSlider"
    // below, so a change has to reach them too.
    const std::string p = "mu_";
    Json toggles = Json::array();
    for (int i = 0; i < 4; ++i) {
        // Each toggle names the group by id and component type. The group node is created later in
        // this function, which works because the link is an id in the data and not a pointer.
        Json toggle = {{"type", "Toggle"}, {"group", {{"ref", "mu_group"}, {"component", "ToggleGroup"}}}};
        // The key is set for Medic1 alone; the other three leave it out and start at the default.
        // Setting it for a second toggle would start the group with two choices on.
        if (i == 1) toggle["is_on"] = true;
        // The award container is as large as the toggle, 120 x 120, and has no id, so it is found
        // below its toggle by name.
        toggles.push_back(Node(("Medic" + std::to_string(i)).c_str(), {Rect(120, 120), Type("Image"), toggle},
                               {Node("AwardContainer", {Rect(120, 120)})}));
    }
    // Captures the prefix so that both buttons get ids that match the field list. The press
    // component is UIButtonLongPress and there is no plain Button beside it.
    auto longPress = [&](const char* name) {
        return Node(name, {Rect(60, 60), Type("Image"), Type("UIButtonLongPress")}, {}, Id(p, name).c_str());
    };
    // The node "group" answers the field of the same name and is also the target of the toggles'
    // links. It allows switching off, so a tap on the chosen medicine may leave none chosen, and
    // the dialog's code has to cope with that. The slider gives no range here and keeps the
    // component's defaults.
    return Node("CardPropHeroUpdataeAlert",
                {Rect(1920, 1080),
                 Script("CardPropHeroUpdataeAlert",
                        Refs(p, {"MaskRawImg", "CurLevelText", "TargetLevelText", "CurExpText", "TargetExpText",
                                 "IncresedExpNumText", "CurExpSliderFillImg", "IncresedExperFillImg",
                                 "ExpMedicUseNumSlider", "HeroHeadAnchors", "ExpMedicContainer", "HeroName",
                                 "ExpMedicUseNumberText", "ExpNumAddBtn", "ExpNumSubBtn", "group"}))},
                {RawImg(p, "MaskRawImg"), Obj(p, "HeroHeadAnchors"), Text(p, "HeroName"), Text(p, "CurLevelText"),
                 Text(p, "TargetLevelText"), Text(p, "CurExpText"), Text(p, "TargetExpText"),
                 Text(p, "IncresedExpNumText"), Img(p, "CurExpSliderFillImg"), Img(p, "IncresedExperFillImg"),
                 Node("ExpMedicUseNumSlider", {Rect(300, 20), {{"type", "Slider"}}}, {}, "mu_ExpMedicUseNumSlider"),
                 Text(p, "ExpMedicUseNumberText"), longPress("ExpNumAddBtn"), longPress("ExpNumSubBtn"),
                 Obj(p, "ExpMedicContainer",
                     {Node("group", {Rect(600, 120), {{"type", "ToggleGroup"}, {"allow_switch_off", true}}}, toggles,
                           "mu_group")})});
}

// The two experience bars; the hero's sign starts hidden.
inline Json ExpSlider(const char* name, const char* script, const std::string& p,
                      std::initializer_list<const char*> refs, Json extra) {
    // The slider is put in by this function because both bars have one; the caller's field list
    // must still name "ExpSlider" for the script to receive it.
    Json children = Json::array({Node("ExpSlider", {Rect(300, 20), {{"type", "Slider"}}}, {}, Id(p, "ExpSlider").c_str())});
    // Adds the extra nodes one at a time so that they become siblings of the slider. Pushing
    // `extra` itself would add one array as a single child.
    for (auto& child : extra) children.push_back(child);
    // Fields and nodes are given separately by the caller, so a name added to `refs` needs a node
    // with the same prefixed id in `extra`.
    return Node(name, {Rect(300, 60), Script(script, Refs(p, refs))}, children);
}
// Passes the hero bar's own nodes to ExpSlider. UpGradeSign starts inactive, while the effect
// player beside it is active and waits to be played.
inline Json HeroExpSlider() {
    const std::string p = "hx_";
    return ExpSlider("HeroExpSlider", "HeroSliderUpLvCtrl", p,
                     {"ExpSlider", "HeroLv", "HeroAddExp", "HeroLvBg", "UpGradeSign", "UpGradeEffCtrl"},
                     {Text(p, "HeroLv"), Text(p, "HeroAddExp"), Img(p, "HeroLvBg"), Obj(p, "UpGradeSign", {}, false),
                      Node("UpGradeEffCtrl", {Rect(), Type("ParticleEffectPlayCtrl")}, {}, Id(p, "UpGradeEffCtrl").c_str())});
}
// The pawn bar has neither sign nor effect player. In their stead it binds PawnTypeImg, which is a
// RawImage.
inline Json PawnExpSlider() {
    const std::string p = "px_";
    return ExpSlider("PawnExpSlider", "PawnSliderUpLvCtrl", p, {"ExpSlider", "PawnLv", "PawnAddExp", "PawnTypeImg"},
                     {Text(p, "PawnLv"), Text(p, "PawnAddExp"), RawImg(p, "PawnTypeImg")});
}

// ---- the equipment popups and the passive skill preview

inline Json CardEquipmentInfoDialog() {
    // Shows one piece's attributes. No field is bound by reference apart from the grid's own item,
    // so the names title, icon and attributes have to stay.
    return Node("CardEquipmentInfoDialog", {Rect(500, 400), Script("CardEquipmentDescInfoDialogCtrl")},
                {ScriptText("title"), AtlasImage("icon"), Grid("attributes", CardAttributeItem(), "ed_attr")});
}

// A skill book: the learned mark, its reward item, count and name.
inline Json HeroPassiveSKillBookItem(const char* name = "HeroPassiveSKillBookItem") {
    // The reward item comes with the name of its own template and is renamed, because here it has
    // to be the child called "item".
    Json item = award_templates::RewardItem();
    item["name"] = "item";
    // The whole book is the button. GO_learned starts active, so code has to switch it off for a
    // book that is not learned.
    return Node(name, {Rect(120, 140), Type("Image"), Type("Button"), Script("HeroPassiveSKillBookItemCtrl")},
                {Plain("GO_learned"), item, ScriptText("count"), ScriptText("name")});
}

// The embedded book is named "item" and has a child of that name itself, so the reward lies at
// item/item. A search by bare name may meet the outer one first.
inline Json CardEquipmentCastPopup() {
    return Node("CardEquipmentCastPopup", {Rect(400, 300), Script("CardEquipmentCastPopup")},
                {ScriptText("title"), HeroPassiveSKillBookItem("item"), CommonButtonNode("castBtn")});
}

// One piece: its ground, icon and five stars under "Star/StarList".
inline Json CardEquipExhibitionItem() {
    // The prefix covers the ground and the icon; the stars have no ids.
    const std::string p = "ex_";
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i) stars.push_back(Node(("Image" + std::to_string(i)).c_str(), {Rect(), Inert("Image")}));
    // The bound script name and the object name are spelled differently and are used as they
    // stand. The stars are found at Star/StarList/Image1 to Image5, one level deeper than in the
    // card faces.
    return Node("CardEquipExhibitionItem",
                {Rect(100, 100), Script("CardEquipExibitionItemCtrl", Refs(p, {"RarityBgImg", "EquipIconImg"}))},
                {Img(p, "RarityBgImg"), Img(p, "EquipIconImg"),
                 Node("Star", {Rect()}, {Node("StarList", {Rect()}, stars)})});
}

// A title over an empty group object that the script fills with pieces, which is why no item
// template is placed here.
inline Json CardEquipExhibition() {
    const std::string p = "eh_";
    return Node("CardEquipExhibition",
                {Rect(600, 300), Script("CardEquipExhibitionCtrl", Refs(p, {"TitleText", "EquipItemGroup"}))},
                {Text(p, "TitleText"), Obj(p, "EquipItemGroup")});
}

// The skill slot dialog: the slot's skill and description, the books under
// "Scroll View/Viewport".
inline Json UpgradeEquipmentRarityDialog() {
    // The root has no script of its own. "Scroll View" is written with a space and holds no
    // ScrollRect, so it gives the books their path without scrolling.
    return Node("UpgradeEquipmentRarityDialog", {Rect(800, 600)},
                {Node("frame", {Rect(800, 600), Script("UIBase")}), CardSkillItem("skill"), ScriptText("desc"),
                 Node("Scroll View", {Rect(600, 300)},
                      {Node("Viewport", {Rect(600, 300)}, {Grid("books", HeroPassiveSKillBookItem(), "ud_book")})})});
}

// A row of five stars "star_<n>_bg/star_<n>", all off.
inline Json StarsContainer() {
    // Builds the pairs of ground and star as an array for the single parent below.
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // The ground stays active and the star inside it starts inactive. Lighting three stars
        // therefore means activating star_1_bg/star_1 to star_3_bg/star_3, and the grounds of the
        // other two still show.
        stars.push_back(Node(("star_" + n + "_bg").c_str(), {Rect()}, {Node(("star_" + n).c_str(), {Rect()}, {}, nullptr, false)}));
    }
    return Node("StarsContainer", {Rect(), Script("StarsContainerCtrl")}, stars);
}

// The star-upgrade panel of one piece.
inline Json EquipmentRebirthPanel() {
    // The prefix serves Refs and the helpers, and the confirm button repeats it in its literal id.
    const std::string p = "er_";
    // Made with Type("Image") so that pointer hits stay on for it; the Img helper would turn them
    // off and could not add the Button.
    Json confirm = Node("ComfirmBtn", {Rect(160, 60), Type("Image"), Type("Button")}, {}, "er_ComfirmBtn");
    // The parents for the piece, the item, the cost and the maximum tip are empty, as are both
    // star contents; the script puts other templates into them. A test of this panel therefore
    // needs those templates in the store as well.
    return Node("EquipmentRebirthPanel",
                {Rect(600, 500), Script("EquipmentRebirthCtrl",
                                        Refs(p, {"EquipParent", "ItemParent", "ResCostParent", "MaxTipParent",
                                                 "ComfirmBtn", "LevelLimit", "EquipName", "ArrowImg", "LeftStarContent",
                                                 "RightStarContent"}))},
                {Obj(p, "EquipParent"), Text(p, "EquipName"), Obj(p, "LeftStarContent"), Img(p, "ArrowImg"),
                 Obj(p, "RightStarContent"), Obj(p, "ItemParent"), Obj(p, "ResCostParent"), Obj(p, "MaxTipParent"),
                 Text(p, "LevelLimit"), confirm});
}

// The rarity result panel.
inline Json EquipmentRarityPanel() {
    // The images have small initials here, and ids follow the exact letters: preRarity becomes
    // "eq_preRarity".
    const std::string p = "eq_";
    // Each rarity ground comes before its image among the children. The blur background is a
    // RawImage, and ItemParent is left empty for the upgraded piece.
    return Node("EquipmentRarityPanel",
                {Rect(1920, 1080), Script("EquipmentRarityCtrl", Refs(p, {"ItemParent", "preRarity", "preRarityBg",
                                                                          "nextRarity", "nextRarityBg", "blurBG"}))},
                {RawImg(p, "blurBG"), Img(p, "preRarityBg"), Img(p, "preRarity"), Img(p, "nextRarityBg"),
                 Img(p, "nextRarity"), Obj(p, "ItemParent")});
}

// A slot of the equipment page: frame, icon, arrow, the wipe effect, the
// five stars under "stars" and the three marks.
inline Json EquipmentItem() {
    // The literal ids "ei_fxCtrl" and "ei_StarsContainer" below have to keep this prefix.
    const std::string p = "ei_";
    Json stars = Json::array();
    // The stars are bare rectangles without an image, so a test can check which are active but not
    // what they draw.
    for (int i = 1; i <= 5; ++i) stars.push_back(Node(("star_" + std::to_string(i)).c_str(), {Rect()}));
    // The object is named "stars" while the field is StarsContainer, so its id is written out. As
    // a grid item in CardPropBtnEquipmentPage the root receives the id "ep_item", and the inner
    // ids keep "ei_". The three marks start active, and the script has to switch them off for a
    // plain slot.
    return Node("EquipmentItem",
                {Rect(120, 120), Type("Image"), Type("Button"),
                 Script("EquipmentItemCtrl", Refs(p, {"fxCtrl", "ArrowImg", "EquipIcon", "ImgRarityFrame",
                                                      "StarsContainer", "SelectedMark", "RebirthEffect", "RedPoint"}))},
                {Img(p, "ImgRarityFrame"), Img(p, "EquipIcon"), Img(p, "ArrowImg"),
                 Node("fxCtrl", {Rect(), Inert("Image"), Type("StreamerEffect")}, {}, "ei_fxCtrl"),
                 Node("stars", {Rect()}, stars, "ei_StarsContainer"), Obj(p, "SelectedMark"),
                 Obj(p, "RebirthEffect"), Obj(p, "RedPoint")});
}

// The equipment page: the rarity area with its progress, cost and button,
// the maximum notice, the effect player of the rarity rise, the slots and
// the universal skill slots.
inline Json CardPropBtnEquipmentPage() {
    // One field is bound, the effect player, through "ep_fx". The progress text, cost grid and
    // button lie inside GO_UpdateRarityContainer, so the page can swap that block for
    // GO_MaxContainer once nothing is left to raise. The slots and the skills are separate grids
    // with their own item ids.
    return Node("CardPropBtnEquipmentPage",
                {Rect(800, 600), Script("CardPropBtnEquipmentPageCtrl", {{"UpgradeRaityFXCtrl", Ref("ep_fx")}})},
                {Node("GO_UpdateRarityContainer", {Rect()},
                      {ScriptText("progress"), Grid("cost", award_templates::ResCostItem(), "ep_cost"),
                       CommonButtonNode("UpdateRarityBtn")}),
                 Plain("GO_MaxContainer"), Node("GO_UpgradeRarityFX", {Rect(), Type("ParticleEffectPlayCtrl")}, {}, "ep_fx"),
                 Grid("equipments", EquipmentItem(), "ep_item"), Grid("skills", CardSkillItem(), "ep_skill")});
}

// The card sheet: its texts, images and buttons, the card name "Text", the
// attribute and skill grids and the passive grid under "Scroll View/Viewport".
inline Json CardDetailInfoDialog() {
    // This prefix is also written out in the id of the profession icon and in those of the grid
    // items.
    const std::string p = "di_";
    // The card's name gets no id, since its object name "Text" is what the lookup uses.
    Json name = Node("Text", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}});
    // ProfessionIconImg is made with Type("Image") and not with Img, so pointer hits are left on
    // for it alone among the bound images. The colour, the ground and the country icon are
    // siblings here, not nested as in the card faces. The passive grid lies under the scroll
    // view's path, the other two directly under the root.
    return Node("CardDetailInfoDialog",
                {Rect(1200, 800),
                 Script("CardDetailInfoDialogCtrl",
                        Refs(p, {"BlurMaskRawImg", "CardContainerGo", "ProfessionTipsContainerGo", "TitleText",
                                 "CountryLableText", "RarityLableText", "ProfessionLableText", "FightingValueText",
                                 "level", "CountryRarityColorImg", "CountryBgImg", "CountyIconImg",
                                 "CardRarityIconImg", "ProfessionIconImg"}))},
                {RawImg(p, "BlurMaskRawImg"), Obj(p, "CardContainerGo"), Obj(p, "ProfessionTipsContainerGo"),
                 Text(p, "TitleText"), Text(p, "CountryLableText"), Text(p, "RarityLableText"),
                 Text(p, "ProfessionLableText"), Text(p, "FightingValueText"), Text(p, "level"),
                 Img(p, "CountryRarityColorImg"), Img(p, "CountryBgImg"), Img(p, "CountyIconImg"),
                 Img(p, "CardRarityIconImg"), Node("ProfessionIconImg", {Rect(), Type("Image")}, {}, "di_ProfessionIconImg"),
                 name, IconButton("infoBtn"), IconButton("cardJobBtn"), IconButton("equipBtn"),
                 Grid("attributes", CardAttributeItem(), "di_attr"), Grid("skills", CardSkillItem(), "di_skill"),
                 Node("Scroll View", {Rect(600, 300)},
                      {Node("Viewport", {Rect(600, 300)}, {Grid("passiveSkills", CardSkillItem(), "di_passive")})})});
}

// The preview page: a content column with a vertical layout.
inline Json HeroPassiveSkillPreviewInfoPage() {
    // The prefix is repeated in the literal id of the content column.
    const std::string p = "hv_";
    // The column starts with height 0, and its sections are added by the script. RawBg is a bare
    // object without an image component. The width of 1120 is the same as that of a section.
    return Node("HeroPassiveSkillPreviewInfoPage",
                {Rect(1200, 800), Script("HeroPassiveSkillPreviewInfoPageCtrl", Refs(p, {"ContentContainer", "RawBg", "Title"}))},
                {Obj(p, "RawBg"), Text(p, "Title"),
                 Node("ContentContainer", {Rect(1120, 0), Type("VerticalLayoutGroup")}, {}, "hv_ContentContainer")});
}

// A section: cells 100 x 120 with a vertical spacing of 20, in `columns`
// columns.
inline Json HeroPassiveSkillPreviewItem(int columns = 3) {
    // The prefix is repeated in the literal id of the grid.
    const std::string p = "hs_";
    // Root and grid start with height 0, so the script has to work the height out from the rows.
    // With 3 columns, 7 skills take 3 rows, which need 3 x 120 + 2 x 20 = 400. In width 3 x 100 +
    // 2 x 10 = 320 fits well into 1120. The column count is a parameter so that a test can change
    // the number of rows for the same skills.
    return Node("HeroPassiveSkillPreviewItem",
                {Rect(1120, 0), Script("HeroPassiveSkillPreviewItemCtrl", Refs(p, {"SkillGrid", "TitleLabel"}))},
                {Text(p, "TitleLabel"),
                 Node("SkillGrid",
                      {Rect(1120, 0),
                       {{"type", "GridLayoutGroup"}, {"cell_size", {100, 120}}, {"spacing", {10, 20}},
                        {"constraint", "FixedColumnCount"}, {"constraint_count", columns}}},
                      {}, "hs_SkillGrid")});
}

// The size of 100 x 120 equals the grid's cell in the section above. The level text lies inside
// levelContainner and hides with it, and descTips is an empty anchor.
inline Json PassiveSkillPreviewInfoItem() {
    const std::string p = "hi_";
    return Node("PassiveSkillPreviewInfoItem",
                {Rect(100, 120), Script("PassiveSkillPreviewInfoItem",
                                        Refs(p, {"nameTxt", "levelTxt", "skillIcon", "levelContainner", "descTips"}))},
                {Text(p, "nameTxt"), Obj(p, "levelContainner", {Text(p, "levelTxt")}), RawImg(p, "skillIcon"),
                 Obj(p, "descTips")});
}

}  // namespace card_screen_templates

// The template, shader and atlas files as (path, text), for a store or a pack;
// the templates' asset references start with `assetRoot` ("Assets/ResourcesHot/"
// for files that go into packs, where a reference names its entry path).
inline std::vector<std::pair<std::string, std::string>> CardScreenFiles(const std::string& assetRoot = "") {
    using namespace card_screen_templates;
    using award_templates::TemplateText;
    // The two folders most of the templates live in. Moving a template from one to the other
    // changes the path it is loaded by.
    const std::string edit = "BuildOut/ScenePrefabs/cardEdit/", info = "BuildOut/ScenePrefabs/CardsInfo/";
    // The file name must be the one the game code asks for, while the builder sets the object's
    // name inside. Two effects are given a particle system of 0.5 seconds, so tests that wait for
    // their end have a known time. Builders with parameters are called with their defaults here.
    std::vector<std::pair<std::string, std::string>> files{
        {edit + "CardSmallCard.prefab", TemplateText(SmallCardFace())},
        {edit + "CardStandardCard.prefab", TemplateText(StandardCardFace())},
        {edit + "CardUpgradeInfo.prefab", TemplateText(CardUpgradeInfo())},
        {edit + "CountryRarityColorImg.prefab", TemplateText(CountryBadge())},
        {info + "CardStar.prefab", TemplateText(CardStar())},
        {info + "CampSkillItem.prefab", TemplateText(CampSkillItem())},
        {info + "CampSkillDescInfo.prefab", TemplateText(CampSkillDescInfo())},
        {info + "CardDetailSkillInfoItem.prefab", TemplateText(SkillInfoItem())},
        {info + "CardDetailSkillDescDiolag.prefab", TemplateText(SkillDescDiolag())},
        {info + "CardSkillItemGroup.prefab", TemplateText(SkillItemGroup())},
        {info + "PropSimpleItem.prefab", TemplateText(PropSimpleItem())},
        {info + "PropSimpleGroup.prefab", TemplateText(PropSimpleGroup())},
        {info + "PropertiesChangeItem.prefab", TemplateText(PropertiesChangeItem())},
        {edit + "PropertyDiolag.prefab", TemplateText(PropertyDiolag())},
        {info + "CardAttributeItem.prefab", TemplateText(CardAttributeItem())},
        {info + "CardAttributeDeltaItem.prefab", TemplateText(CardAttributeDeltaItem())},
        {info + "UpgradeCardStarDialog.prefab", TemplateText(UpgradeCardStarDialog())},
        {info + "UpgradePawnStarDialog.prefab", TemplateText(UpgradePawnStarDialog())},
        {info + "UpgradeCardLevelDialog.prefab", TemplateText(UpgradeCardLevelDialog())},
        {info + "CardInfoUpstarInfoDiolag.prefab", TemplateText(CardInfoUpstarInfoDiolag())},
        {info + "FightingShowAlert.prefab", TemplateText(FightingShowAlert())},
        {info + "CardPropHeroUpdataeAlert.prefab", TemplateText(CardPropHeroUpdataeAlert())},
        {edit + "HeroExpSlider.prefab", TemplateText(HeroExpSlider())},
        {edit + "PawnExpSlider.prefab", TemplateText(PawnExpSlider())},
        {"BuildOut/Art/EffectUI_q41/ef_ui_shengj_01.prefab",
         TemplateText(Node("ef_ui_shengj_01", {Rect(), {{"type", "ParticleSystem"}, {"duration", 0.5}}}))},
        {"BuildOut/Art/EffectUI_q41/ef_ui_zhuangbeijingjie.prefab",
         TemplateText(Node("ef_ui_zhuangbeijingjie", {Rect(), {{"type", "ParticleSystem"}, {"duration", 0.5}}}))},
        {"BuildOut/ScenePrefabs/Common/CardSkillItem.prefab", TemplateText(CardSkillItem())},
        {"BuildOut/ScenePrefabs/Common/LanternBtn.prefab", TemplateText(LanternBtn())},
        {info + "CardsDetailInfoScene.prefab", TemplateText(CardsDetailInfoScene())},
        {info + "CardPropBtnHeroDetailPage.prefab", TemplateText(CardPropBtnHeroDetailPage())},
        {info + "CardPropDetailGroupPage.prefab", TemplateText(CardPropDetailGroupPage())},
        {info + "CardPropBtnPawnDetailPage.prefab", TemplateText(CardPropBtnPawnDetailPage())},
        {info + "PawnInfoHeadIcon.prefab", TemplateText(PawnInfoHeadIcon())},
        {info + "CardPropBtnEquipmentPage.prefab", TemplateText(CardPropBtnEquipmentPage())},
        {info + "EquipmentItem.prefab", TemplateText(EquipmentItem())},
        {info + "CardPropBtnBreakNewPage.prefab", TemplateText(CardPropBtnBreakNewPage())},
        {info + "CardBreakInfoPopupItem.prefab", TemplateText(CardBreakInfoPopupItem())},
        {info + "CardEquipmentInfoDialog.prefab", TemplateText(CardEquipmentInfoDialog())},
        {info + "CardEquipmentCastPopup.prefab", TemplateText(CardEquipmentCastPopup())},
        {info + "HeroPassiveSKillBookItem.prefab", TemplateText(HeroPassiveSKillBookItem())},
        {info + "UpgradeEquipmentRarityDialog.prefab", TemplateText(UpgradeEquipmentRarityDialog())},
        {info + "EquipmentRebirthPanel.prefab", TemplateText(EquipmentRebirthPanel())},
        {info + "EquipmentRarityPanel.prefab", TemplateText(EquipmentRarityPanel())},
        {"BuildOut/ScenePrefabs/Common/StarsContainer.prefab", TemplateText(StarsContainer())},
        {info + "CardEquipExhibitionItem.prefab", TemplateText(CardEquipExhibitionItem())},
        {info + "CardEquipExhibition.prefab", TemplateText(CardEquipExhibition())},
        {info + "HeroPassiveSkillPreviewInfoPage.prefab", TemplateText(HeroPassiveSkillPreviewInfoPage())},
        {info + "HeroPassiveSkillPreviewItem.prefab", TemplateText(HeroPassiveSkillPreviewItem())},
        {info + "PassiveSkillPreviewInfoItem.prefab", TemplateText(PassiveSkillPreviewInfoItem())},
        {"BuildOut/ScenePrefabs/Common/CardDetailInfoDialog.prefab", TemplateText(CardDetailInfoDialog())},
        {"BuildOut/Shaders/Q41/UI/Gray.shader", R"({"name":"Q41/UI/Gray"})"}};
    // These effects are bare objects named after their file, enough for code that creates them and
    // looks no further.
    for (const char* effect : {"ef_ui_kapaisj", "ef_ui_kapaitp", "ef_ui_tup_04_1", "ef_ui_tup_01", "ef_ui_tup_03"})
        files.emplace_back(std::string("BuildOut/Art/EffectUI_q41/") + effect + ".prefab", TemplateText(Plain(effect)));
    // CommonAtlas must stay in this list, since AtlasImage refers to it by path.
    for (const char* atlas : {"CommonAtlas", "CardAtlas", "CardDetailSceneAtlas", "EquipMaterial"})
        files.emplace_back("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas", R"({"any_name": true})");
    // Comes after the last file has been added, so the effects are covered as well. With an empty
    // root the references keep their BuildOut/ paths, which suits a plain store.
    if (!assetRoot.empty()) {
        // Searches for the key together with the start of its value, so other texts that mention
        // BuildOut/ are left alone. It counts on the text having no space after the colon. With
        // the root "Assets/ResourcesHot/" the common atlas becomes
        // "Assets/ResourcesHot/BuildOut/SpriteAtlas/CommonAtlas.spriteatlas".
        const std::string from = R"("asset":"BuildOut/)", to = R"("asset":")" + assetRoot + "BuildOut/";
        for (auto& [path, text] : files) {
            // Atlases and the shader hold no asset references and are passed over. The paths in
            // the list are not changed, so a pack builder has to add the root to them itself.
            if (!path.ends_with(".prefab")) continue;
            // Goes on behind the inserted text and not at the match. With a root that itself
            // starts with BuildOut/, searching again from the same place would find the new text
            // and never end.
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        }
    }
    return files;
}

// Writes each pair below `store`, with the path taken as relative to it. The second argument is
// handed on and changes the references inside the files, not where the files go.
inline void WriteCardScreenTemplates(const std::filesystem::path& store, const std::string& assetRoot = "") {
    for (const auto& [path, text] : CardScreenFiles(assetRoot)) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
