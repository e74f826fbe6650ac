/*
 * Builders return JSON node trees, and BattleHudAssets turns them into pairs that a pack can take
 * or WriteBattleHudTemplates can put on disk. BattleFieldUI makes the tree that the normal, duel
 * and world-boss HUDs start from; the latter two edit its result, adding refs to the script
 * component and nodes to the children, so they depend on its component order. Script fields find
 * nodes by id, and where field name and id are the same string a loop fills the refs. The smaller
 * templates stand alone, and one panel is read from the client's resources instead of being built.
 */
#pragma once
// Stub templates of the battle HUD of every mode, its skill icons, total-HP
// bar, camp items and camp bubble, with the child names the scripts bind.
// The start button "StartBattleBtn" is a real button (image and click call)
// centred on the HUD: it waits below the screen (local y -700) until the
// HUD's reveal slides it to y 0, where a UI driver can click it by path:
// ".../BattleUI/BattleFieldUI/StartBattleBtn". For the split packs of a
// battle (`BattleHudAssets`) or a built-in store (`WriteBattleHudTemplates`).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/tree_paths.h"

namespace testing_support {

namespace battle_hud_templates {

using award_templates::Image;
using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Raw;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// The start button's local y before the reveal.
inline constexpr float kStartButtonHiddenY = -700;

// A button whose stored click calls `method` of the HUD script on the root.
inline Json ClickCalls(const char* method) { return award_templates::ScriptClick(method); }

// The anchors lie on opposite corners of the parent and no size is added, so the rect takes the
// parent's size, whatever that is. HUD roots and dialogs use it where Rect would give a fixed
// size.
inline Json Stretch() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
}
// The position is relative to the parent, so moving a holder moves what is inside: a bar layer at
// y 70 is at y 270 while its holder is at y 200.
inline Json At(float w, float h, float x, float y) {
    Json r = Rect(w, h);
    r["anchored_position"] = {x, y};
    return r;
}
// The id falls back to the name, so a button can be bound by its field name without spelling an
// id. The image gives the click something to hit. The size is fixed at 200 by 80, so a button at x
// 0 reaches from -100 to 100.
inline Json Button(const char* name, const char* method, float x, float y, Json children = Json::array(),
                   const char* id = nullptr) {
    return Node(name, {At(200, 80, x, y), Type("Image"), ClickCalls(method)}, std::move(children), id ? id : name);
}

// The kill banner under the HUD's "killTips": its script and the fields it
// binds, high on the HUD, clear of the start button; hidden until a hero dies.
inline Json KillTips() {
    // The ids start with "kill" because this tree becomes part of the HUD's, where they must
    // differ from the other ids; the standalone kill banner can use short ones. The id "killTips"
    // is used twice: by FadeCanvasGroup, as the CanvasGroup sits beside the script, and by the
    // HUD's own field of that name.
    return Node("killTips",
                {At(300, 60, 0, 400), Type("CanvasGroup"),
                 Script("BattleLogic.KillHeroTip", {{"txtKill", Ref("killTxt")},
                                                    {"killerBG", Ref("killKillerBg")},
                                                    {"victimBG", Ref("killVictimBg")},
                                                    {"killerRI", Ref("killKiller")},
                                                    {"victimRI", Ref("killVictim")},
                                                    {"FadeCanvasGroup", Ref("killTips")},
                                                    {"SlashImg", Ref("killSlash")}})},
                {Node("txtKill", {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}}, {}, "killTxt"),
                 Image("killerBG", "killKillerBg"), Image("victimBG", "killVictimBg"), Raw("killerRI", "killKiller"),
                 Raw("victimRI", "killVictim"), Image("SlashImg", "killSlash")},
                "killTips", false);
}

// The HUD of `script` (none: a template that carries no HUD script).
inline Json BattleFieldUI(const char* name, const char* script) {
    Json refs = Json::object();
    // Each name in this list is both the field and the id of its node, so it needs a node with
    // that id in the tree below. Depth doesn't matter to a ref: AutoSkillBtn is inside goBtnAuto
    // and goFormHeroReddot inside goBtnChangeHero.
    for (const char* field :
         {"lbFps", "txtPing", "TxtFightTime", "ImgFightSpeed", "TextAuto", "StartBattleBtn", "RetreatBtn", "AutoSkillBtn",
          "FightSpeedBtn", "WaitTipGO", "goGlobalSkill", "goSkillIcon", "goLocalInfo", "goOpponentInfo", "goTopMid",
          "goBtnChangeHero", "goBtnChangeGroup", "goBtnAuto", "goBtnSpeed", "goFormHeroReddot", "blueCampSkillParent",
          "redCampSkillParent", "_txtLocalPlayerName", "_txtOpponentPlayerName", "LocalPlayerFace", "OpponentPlayerFace",
          "_localCorpsTipsAnchorTransform", "_opponentCorpsTipsAnchorTransform", "killTips", "txtBlueCampFight",
          "txtRedCampFight", "bossHeadBg", "imageLeft", "imageRight", "GO_ChangeHeroEff", "GO_ChangeGroupEff",
          "GO_AutoEff", "GO_SpeedEff", "rotateImg", "imgFlick"})
        refs[field] = Ref(field);
    // The rect goes first and the script second. BattleFieldWorldBossUI and DuelUI reach the refs
    // through index 1, so a component put between these two would break both.
    Json components = Json::array({Stretch()});
    // With a null script the refs are dropped and the rect is the root's one component, while the
    // children stay the same. Such a tree has no refs to extend, so the builders that add to it
    // need a script name.
    if (script) components.push_back(Script(script, refs));
    // The start button comes to rest at the centre, where goGlobalSkill and goTopMid also lie,
    // later in the list; they have a rect but no image of their own. The kill banner is high up
    // and imgFlick starts hidden. A visible image added at the centre after the button could cover
    // it and take its clicks.
    return Node(
        name, components,
        {Label("lbFps", "lbFps"), Label("txtPing", "txtPing"), Label("TxtFightTime", "TxtFightTime"),
         Image("ImgFightSpeed", "ImgFightSpeed"), Label("TextAuto", "TextAuto"),
         Button("StartBattleBtn", "OnClickStartBattle", 0, kStartButtonHiddenY),
         Button("RetreatBtn", "OnClickRetreat", 400, 300), Plain("WaitTipGO", "WaitTipGO", false),
         Node("goGlobalSkill", {At(600, 100, 0, 0)}, {}, "goGlobalSkill"),
         Node("goSkillIcon", {At(800, 120, 0, -200)}, {}, "goSkillIcon"),
         Node("goLocalInfo", {At(400, 100, -500, 0)},
              {Label("_txtLocalPlayerName", "_txtLocalPlayerName"), Raw("LocalPlayerFace", "LocalPlayerFace"),
               Plain("blueCampSkillParent", "blueCampSkillParent"), Label("txtBlueCampFight", "txtBlueCampFight"),
               Plain("_localCorpsTipsAnchorTransform", "_localCorpsTipsAnchorTransform")},
              "goLocalInfo"),
         Node("goOpponentInfo", {At(400, 100, 500, 0)},
              {Label("_txtOpponentPlayerName", "_txtOpponentPlayerName"), Raw("OpponentPlayerFace", "OpponentPlayerFace"),
               Plain("redCampSkillParent", "redCampSkillParent"), Label("txtRedCampFight", "txtRedCampFight"),
               Plain("_opponentCorpsTipsAnchorTransform", "_opponentCorpsTipsAnchorTransform"),
               Plain("bossHeadBg", "bossHeadBg", false)},
              "goOpponentInfo"),
         Node("goTopMid", {At(300, 80, 0, 0)}, {}, "goTopMid"),
         Button("goBtnChangeHero", "OnClickChangeHero", -800, -100,
                {Plain("goFormHeroReddot", "goFormHeroReddot", false), Plain("GO_ChangeHeroEff", "GO_ChangeHeroEff", false)}),
         Button("goBtnChangeGroup", "OnClickChangeGroup", -800, 0,
                {Plain("GO_ChangeGroupEff", "GO_ChangeGroupEff", false)}),
         Node("goBtnAuto", {At(120, 120, 800, -100)},
              {Button("AutoSkillBtn", "OnClickSwitchAutoSkill", 0, 0), Plain("GO_AutoEff", "GO_AutoEff", false),
               Node("rotateImg", {Rect(), Type("Image"), Script("Rotate")}, {}, "rotateImg")},
              "goBtnAuto"),
         Node("goBtnSpeed", {At(120, 120, 800, 0)},
              {Button("FightSpeedBtn", "OnClickSwitchFightSpeed", 0, 0, {Label("SpeedLabel")}),
               Plain("GO_SpeedEff", "GO_SpeedEff", false)},
              "goBtnSpeed"),
         Plain("imageLeft", "imageLeft"), Plain("imageRight", "imageRight"), KillTips(),
         Node("imgFlick", {Rect(), Type("Image")}, {}, "imgFlick", false)},
        "root");
}

// The world-boss HUD: the battle HUD with the damage bar's holder (local y
// 200 until the preparation slides it to 0) holding the bar's two layers
// (744 wide when full, 30 high), the step's box icon with its animator, the
// buff icon whose click shows the buff tip, and the three counters.
inline Json BattleFieldWorldBossUI() {
    Json hud = BattleFieldUI("BattleFieldWorldBossUI", "BattleLogic.BattleFieldWorldBossUIController");
    // Index 0 is the rect and 1 the script, as BattleFieldUI builds them. The reference stays
    // valid through the push_backs below, because those grow "children", a separate array.
    Json& refs = hud["components"][1]["_referencesObject"];
    for (const char* field : {"bloodBarBG", "bloodBar", "BoxIcon", "BuffIcon", "BoxCount", "Damage", "BuffCount"})
        refs[field] = Ref(field);
    refs["BoxAnim"] = Ref("BoxIcon");  // the box icon carries its animator
    // goBossBar has an id but is not among the bound fields. With the holder at y 0, a layer 30
    // high at y 70 covers 55 to 85 and the damage text at -60 covers -75 to -45, while the start
    // button, 80 high, covers -40 to 40, so they stay apart. The box icon at x 420 is clear of it
    // sideways. Both layers start 0 wide and show nothing until a width is set.
    hud["children"].push_back(Node("goBossBar", {At(800, 60, 0, 200)},
                                   {// Above and below the bar's middle: the HUD slides the start
                                    // button to the centre, where the bar comes to rest too.
                                    Node("bloodBarBG", {At(0, 30, 0, 70), Type("Image")}, {}, "bloodBarBG"),
                                    Node("bloodBar", {At(0, 30, 0, 70), Type("Image")}, {}, "bloodBar"),
                                    Node("BoxIcon", {At(60, 60, 420, 0), Type("Image"), Type("Animator")}, {}, "BoxIcon"),
                                    Node("Damage", {At(300, 30, 0, -60), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}},
                                         {}, "Damage")},
                                   "goBossBar"));
    // Built by hand because Button fixes the size at 200 by 80 and this icon is 60 by 60. Like
    // BoxCount below, it hangs on the HUD root and not in the holder, so it doesn't slide with the
    // bar.
    hud["children"].push_back(Node("BuffIcon", {At(60, 60, -600, 200), Type("Image"), ClickCalls("OnBuffIconClick")},
                                   {Label("BuffCount", "BuffCount")}, "BuffIcon"));
    hud["children"].push_back(Node("BoxCount", {At(100, 40, 600, 300), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}},
                                   {}, "BoxCount"));
    return hud;
}

// A world-boss award box: a 40 x 40 world-space image tagged "WorldBossBox".
inline Json WorldBossBoxImage() {
    Json box = Node("WorldBossBoxImage",
                    {Rect(40, 40), Script("BattleLogic.BattleFieldWorldBossBoxCtrl", {{"BoxImg", Ref("img")}})},
                    {Node("BoxImg", {Rect(40, 40), Type("Image")}, {}, "img")}, "root");
    // The tag goes on the root, so a search by tag finds the object with the script and not the
    // child with the image.
    box["tag"] = "WorldBossBox";
    return box;
}

// It has neither script nor id, so no field of a script can refer to it.
inline Json WorldBossBoxAward() { return Node("WorldBossBoxAward", {Rect(60, 60), Type("Image")}); }

// The coin effect: its particles on "ef_buff_jinbi_Ani/lizi_1".
inline Json CoinEffect() {
    // The node names make up the path to the particles, so renaming a level or adding one between
    // them would break the lookup. The two outer levels have empty component lists; the innermost
    // carries the particle system, with a duration of 1.
    return Node("ef_buff_jinbi", Json::array(),
                {Node("ef_buff_jinbi_Ani", Json::array(),
                      {Node("lizi_1", Json::array({{{"type", "ParticleSystem"}, {"duration", 1.0}}}))})});
}

// A duel HUD: the battle HUD's parts, the clouds and the two close-up views
// (placed by the duel field) and, in best of five, three win icons a side,
// smaller than a won one.
inline Json DuelUI(const char* name, const char* script, bool bestOfFive) {
    // A script name is required, since the refs are taken from component 1. The two references
    // point into hud, so its component and child arrays must not be replaced as a whole while they
    // are in use.
    Json hud = BattleFieldUI(name, script);
    Json& refs = hud["components"][1]["_referencesObject"];
    Json& children = hud["children"];
    refs["CloudAnimator"] = Ref("CloudAnimator");
    children.push_back(Node("CloudAnimator", {Stretch(), Type("Animator")}, {}, "CloudAnimator"));
    for (const std::string side : {"Left", "Right"}) {
        // Each string serves as field name, node name and id at once: for "Left" they are
        // "LeftCameraRenderTextureParent" and "LeftCameraRenderTexture". The image hangs below the
        // parent, so placing the parent moves the view with it.
        const std::string parent = side + "CameraRenderTextureParent", image = side + "CameraRenderTexture";
        refs[parent] = Ref(parent.c_str());
        refs[image] = Ref(image.c_str());
        children.push_back(Node(parent.c_str(), {Rect()}, {Raw(image.c_str(), image.c_str())}, parent.c_str()));
    }
    // The plain duel ends here, with the clouds and the camera views added but no win icon holders
    // and no refs to them.
    if (!bestOfFive) return hud;
    for (const std::string army : {"Army1", "Army2"}) {
        const std::string parent = army + "WinIconParent";
        refs[parent] = Ref(parent.c_str());
        Json icons = Json::array();
        // The icons are named WinIcon1 to WinIcon3 and have no ids; the script gets their holder
        // and has to reach them as its children. Three wins decide a best of five, so a side never
        // needs a fourth.
        for (int i = 1; i <= 3; ++i)
            icons.push_back(Node(("WinIcon" + std::to_string(i)).c_str(), {Rect(40, 12), Type("Image")}));
        children.push_back(Node(parent.c_str(), {Rect(300, 30)}, std::move(icons), parent.c_str()));
    }
    return hud;
}

inline Json SkillIcon() {
    Json refs = Json::object();
    // Field name and node id are the same string, so a field added here needs a node with that id
    // in the tree below.
    for (const char* field : {"txtCDTimer", "rimgHero", "imgFrame", "imgCDMask", "imgHeroHP", "imgScheme", "btnHeroGO",
                              "deadIcon", "muteIcon", "CDMaskGo", "schemeGO", "fxReadyGO_BG", "fxReadyGO_FG",
                              "fxClickCtrl_BG", "fxClickCtrl_FG"})
        refs[field] = Ref(field);
    Json stars = Json::array();
    // These stars have no refs and no ids, so they are reached as children of StarAnchor. They
    // count from 1 and start hidden, whereas the hero blood bar's stars run from "star0" to
    // "star4" and are bound as an array.
    for (int i = 1; i <= 5; ++i) {
        const std::string star = "StarIcon_" + std::to_string(i);
        stars.push_back(Node(star.c_str(), {Rect(10, 10), Type("Image")}, {}, nullptr, false));
    }
    // btnHeroGO is a rect that holds the portrait, with no button component. The dead and mute
    // icons and both ready effects start hidden; the cooldown mask, the scheme holder and the
    // click effects start active, so a fresh icon has them on until something switches them off.
    return Node("SkillIcon", {Rect(120, 120), Script("BattleLogic.SkillIconCtrl", refs)},
                {Node("btnHeroGO", {Rect()}, {Raw("rimgHero", "rimgHero")}, "btnHeroGO"), Image("imgFrame", "imgFrame"),
                 Node("CDMaskGo", {Rect()}, {Image("imgCDMask", "imgCDMask"), Label("txtCDTimer", "txtCDTimer")},
                      "CDMaskGo"),
                 Image("imgHeroHP", "imgHeroHP"), Node("schemeGO", {Rect()}, {Image("imgScheme", "imgScheme")}, "schemeGO"),
                 Plain("deadIcon", "deadIcon", false), Plain("muteIcon", "muteIcon", false),
                 Plain("fxReadyGO_BG", "fxReadyGO_BG", false), Plain("fxReadyGO_FG", "fxReadyGO_FG", false),
                 Plain("fxClickCtrl_BG", "fxClickCtrl_BG"), Plain("fxClickCtrl_FG", "fxClickCtrl_FG"),
                 Node("StarAnchor", {Rect()}, stars)},
                "root");
}

// The slider runs from 0 to 1 and starts full, so its value is a fraction: 0.25 is a quarter of
// the bar. UISlider refers to "root" because the slider sits on the script's own object. The
// slider entry names no fill part; the Fill image is tied to the script's ImgFill.
inline Json TotalHpBar() {
    return Node("BF_UI_TotalHpBar",
                {Rect(400, 30), {{"type", "Slider"}, {"min_value", 0}, {"max_value", 1}, {"value", 1}},
                 Script("BattleLogic.BF_UI_TotalHpBar", {{"ImgFill", Ref("fill")}, {"UISlider", Ref("root")}})},
                {Node("Fill", {Stretch(), Type("Image")}, {}, "fill")}, "root");
}

// The button has no stored click, unlike those made with ClickCalls, so a handler has to be
// attached in code before a click does anything.
inline Json CampItem() {
    return Node("CampItem",
                {Rect(60, 60), Type("Image"), Type("Button"),
                 Script("BattleLogic.CampItem", {{"rimgIcon", Ref("icon")}, {"imgRarity", Ref("rarity")}})},
                {Raw("Icon", "icon"), Image("Rarity", "rarity")}, "root");
}

// The CanvasGroup has no ref; code that fades the panel has to take it from the root object.
inline Json CampItemDescPanel() {
    return Node("CampItemDescPanel",
                {Rect(300, 100), Type("CanvasGroup"),
                 Script("BattleLogic.CampItemDescPanel", {{"txtName", Ref("name")}, {"txtDesc", Ref("desc")}})},
                {Label("txtName", "name"), Label("txtDesc", "desc")}, "root");
}

// The root here is the icon itself, so the stored click goes to OnClick of the icon's own script
// and not to the HUD.
inline Json GlobalSkillIcon() {
    return Node("BattleFieldSkillIcon",
                {Rect(80, 80), Type("Image"), ClickCalls("OnClick"),
                 Script("BattleLogic.BattleFieldSkillIconCtrl", {{"Icon", Ref("icon")}})},
                {Raw("Icon", "icon")}, "root");
}

// In contrast to the icon above, no click is stored: the script gets its button through btn, which
// refers to "root" because the button sits there.
inline Json AreaSkillIcon() {
    return Node("BattleFieldAreaSkillIcon",
                {Rect(80, 80), Type("Image"), Type("Button"),
                 Script("BattleLogic.BattleFieldAreaSkillIconCtrl", {{"areaImg", Ref("area")}, {"btn", Ref("root")}})},
                {Image("areaImg", "area")}, "root");
}

// The formation phase's deck dialogs, their items and tabs, and the scheme arrows.
inline Json FormChangeCardDialog() {
    // countryTypeParent and countryTypeToggle share the id "tabs": one node is both the parent for
    // the tabs and the carrier of the toggle group.
    Json refs = {{"cardParent", Ref("cards")},
                 {"countryTypeParent", Ref("tabs")},
                 {"countryTypeToggle", Ref("tabs")},
                 {"cacheParent", Ref("cache")},
                 {"heroCount", Ref("count")}};
    // cacheParent starts inactive, so whatever is put below it is hidden too without being
    // switched off itself. The close button needs no ref, since its stored click names the method
    // to call.
    return Node("FormChangeCardDialog", {Stretch(), Script("BattleLogic.FormChangeCardDialog", refs)},
                {Node("countryTypeParent", {Rect(600, 60), {{"type", "ToggleGroup"}}}, {}, "tabs"),
                 Node("cardParent", {Rect(600, 400), {{"type", "HorizontalLayoutGroup"}}}, {}, "cards"),
                 Plain("cacheParent", "cache", false), Label("heroCount", "count"),
                 Button("BtnClose", "OnClickClose", 300, 300)},
                "root");
}

inline Json FormCardItem() {
    Json refs = Json::object();
    for (const char* field : {"goContent", "goCard", "goMercenary", "goSelectMask", "goLockMask", "goCdMask",
                              "goHpSlider", "goDeathMask", "hpSlider", "txtCdTimer"})
        refs[field] = Ref(field);
    // A fresh card has goContent and goCard on, with the mercenary mark, the masks and the HP
    // slider off. txtCdTimer and hpSlider lie inside hidden holders, so setting them shows nothing
    // until the holder is switched on.
    return Node("FormCardItem", {Rect(100, 120), Script("BattleLogic.FormCardItem", refs)},
                {Node("goContent", {Rect(), Type("Image")},
                      {Plain("goCard", "goCard"), Node("goMercenary", {Rect(), Type("Image")}, {}, "goMercenary", false),
                       Plain("goSelectMask", "goSelectMask", false), Plain("goLockMask", "goLockMask", false),
                       Node("goCdMask", {Rect()}, {Label("txtCdTimer", "txtCdTimer")}, "goCdMask", false),
                       Node("goHpSlider", {Rect()},
                            {Node("hpSlider", {Rect(), {{"type", "Slider"}, {"min_value", 0}, {"max_value", 1}}}, {},
                                  "hpSlider")},
                            "goHpSlider", false),
                       Plain("goDeathMask", "goDeathMask", false)},
                      "goContent")},
                "root");
}

inline Json FormCountryTypeToggle() {
    Json refs = Json::object();
    for (const char* field : {"imgUnselect", "imgSelect", "frame", "txtAllType", "line"}) refs[field] = Ref(field);
    // Set apart from the loop because the toggle sits on the root, whose id is not the field's
    // name.
    refs["toggle"] = Ref("root");
    return Node("FormCountryTypeToggle", {Rect(100, 60), Type("Image"), Type("Toggle"),
                                          Script("BattleLogic.FormCountryTypeToggle", refs)},
                {Image("imgUnselect", "imgUnselect"), Image("imgSelect", "imgSelect"), Plain("frame", "frame", false),
                 Label("txtAllType", "txtAllType"), Plain("line", "line")},
                "root");
}

// The toggle group is on this root, while the toggles come with the separate FormGroupItem
// template. Neither template links the two, so the items must be joined to the group at run time
// for one choice to clear the others.
inline Json FormChangeGroupDialog() {
    return Node("FormChangeGroupDialog",
                {Stretch(), {{"type", "ToggleGroup"}},
                 Script("BattleLogic.FormChangeGroupDialog", {{"toggleGroup", Ref("root")}, {"itemParent", Ref("items")}})},
                {Node("itemParent", {Rect(600, 400), {{"type", "VerticalLayoutGroup"}}}, {}, "items"),
                 Button("BtnConfirm", "OnClickConfirm", 0, -300), Button("BtnClose", "OnClickClose", 300, 300)},
                "root");
}

// The toggle is on the root, so the whole row is its target. The card row is 500 wide and a
// FormGroupCard 80, so six cards take 480 and fit if there are no gaps.
inline Json FormGroupItem() {
    Json refs = {{"toggle", Ref("root")},
                 {"imgSelected", Ref("imgSelected")},
                 {"txtGroupName", Ref("txtGroupName")},
                 {"HLGCardParent", Ref("HLGCardParent")}};
    return Node("FormGroupItem", {Rect(600, 120), Type("Image"), Type("Toggle"), Script("BattleLogic.FormGroupItem", refs)},
                {Plain("imgSelected", "imgSelected", false), Label("txtGroupName", "txtGroupName"),
                 Node("HLGCardParent", {Rect(500, 100), {{"type", "HorizontalLayoutGroup"}}}, {}, "HLGCardParent")},
                "root");
}

inline Json FormGroupCard() {
    return Node("FormGroupCard",
                {Rect(80, 100), Script("BattleLogic.FormGroupCard", {{"goCard", Ref("goCard")}, {"goDeathMask", Ref("dead")}})},
                {Plain("goCard", "goCard"), Plain("goDeathMask", "dead", false)}, "root");
}

// Neither node has a rect, unlike the dialogs above, and the anchor has no components at all: it
// offers just a transform to attach to.
inline Json SchemeArrowComp() {
    return Node("SchemeArrowComp", {Script("BattleLogic.SchemeArrowComp", {{"arrowAnchor", Ref("anchor")}})},
                {Node("arrowAnchor", Json::array(), {}, "anchor")}, "root");
}

// The images lie on the ground: their up direction is the world's +z.
inline Json AIArrow() {
    auto flat = [](const char* name, const char* id) {
        Json n = Node(name, {Type("SpriteRenderer")}, {}, id);
        // The order is x, y, z, w, and the value is a quarter turn about x, since 2 * acos(0.7071)
        // is 90 degrees. Up, (0, 1, 0), becomes (0, 0, 1): its y is w * w - x * x = 0 and its z is
        // 2 * x * w = 1.
        n["transform"] = {{"rotation", {0.70710678, 0, 0, 0.70710678}}};
        return n;
    };
    return Node("AIArrow",
                {Script("BattleLogic.AIArrow",
                        {{"imgArrow01", Ref("a1")}, {"imgArrow02", Ref("a2")}, {"imgFrontSight", Ref("sight")}})},
                {flat("imgArrow01", "a1"), flat("imgArrow02", "a2"), flat("imgFrontSight", "sight")}, "root");
}

}  // namespace battle_hud_templates

// Every template of the battle HUD, path and text.
// A battle template of the client's built-in store, as shipped.
inline std::string ShippedBattleTemplate(const std::string& name) {
    // The name must include its extension. Binary mode keeps the bytes unchanged. If the file
    // can't be opened the result is an empty string with no error, so a wrong name shows up later,
    // when the template is used.
    std::ifstream in(std::filesystem::path(ZR_BUILTIN_RESOURCES) / "BuildOut/BattlePrefabs" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each call builds the trees anew and reads the shipped panel from disk again, so keep the result
// if it is needed more than once.
inline std::vector<std::pair<std::string, std::string>> BattleHudAssets() {
    using namespace battle_hud_templates;
    using award_templates::TemplateText;
    const std::string dir = "BuildOut/BattlePrefabs/";
    // The duel builder makes two of these: false leaves out the win icons for the PK HUD and true
    // adds them for best of five. The coin effect is the entry that lies outside dir, so its path
    // is spelled out.
    return {
        {dir + "BattleFieldUI.prefab", TemplateText(BattleFieldUI("BattleFieldUI", "BattleLogic.BattleFieldUIController"))},
        {dir + "BattleFieldPKUI.prefab",
         TemplateText(DuelUI("BattleFieldPKUI", "BattleLogic.BattleFieldPKUIController", false))},
        {dir + "BattleFieldBO5UI.prefab",
         TemplateText(DuelUI("BattleFieldBO5UI", "BattleLogic.BattleFieldBO5UIController", true))},
        {dir + "BattleFieldWorldBossUI.prefab",
         TemplateText(BattleFieldWorldBossUI())},
        {dir + "SkillIcon.prefab", TemplateText(SkillIcon())},
        {dir + "BF_UI_TotalHpBar.prefab", TemplateText(TotalHpBar())},
        {dir + "CampItem.prefab", TemplateText(CampItem())},
        {dir + "CampItemDescPanel.prefab", TemplateText(CampItemDescPanel())},
        {dir + "BattleFieldSkillIcon.prefab", TemplateText(GlobalSkillIcon())},
        {dir + "BattleFieldAreaSkillIcon.prefab", TemplateText(AreaSkillIcon())},
        {dir + "WorldBossBoxImage.prefab", TemplateText(WorldBossBoxImage())},
        {dir + "WorldBossBoxAward.prefab", TemplateText(WorldBossBoxAward())},
        {"BuildOut/Art/Effect_q41/ef_buff_jinbi.prefab", TemplateText(CoinEffect())},
        {dir + "FormChangeCardDialog.prefab", TemplateText(FormChangeCardDialog())},
        {dir + "FormCardItem.prefab", TemplateText(FormCardItem())},
        {dir + "FormCountryTypeToggle.prefab", TemplateText(FormCountryTypeToggle())},
        {dir + "FormChangeGroupDialog.prefab", TemplateText(FormChangeGroupDialog())},
        {dir + "FormGroupItem.prefab", TemplateText(FormGroupItem())},
        {dir + "FormGroupCard.prefab", TemplateText(FormGroupCard())},
        {dir + "SchemeArrowComp.prefab", TemplateText(SchemeArrowComp())},
        {dir + "AIArrow.prefab", TemplateText(AIArrow())},
        // The developer switch panel, as the client ships it.
        {dir + "BattleTestDialog.prefab", ShippedBattleTemplate("BattleTestDialog.prefab")},
    };
}

inline void WriteBattleHudTemplates(const std::filesystem::path& store) {
    // The texts are already serialized, so they go to WriteFile and not to WriteTemplate. The
    // paths must stay relative, because an absolute path on the right of "/" would replace the
    // store folder. The loop keeps the returned vector alive while path and text refer into it.
    for (const auto& [path, text] : BattleHudAssets()) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
