/*
 * Builds the bounty screens' object trees as JSON and writes them as prefab files into a store
 * folder, so tests can load them by asset path. A builder nests Node calls, each giving a name,
 * components, children and, where needed, an id and an active flag. Where a tree has a script, its
 * fields are listed as Ref(id) and the same id stands on the node that answers the field.
 * WriteBountyTemplates runs the builders and adds the rule dialog, the rarity effects and the
 * atlases. The builders share no state, so they can be called in any order.
 */
#pragma once
// Stub templates of the bounty board, its mission item and its two level
// dialogs, with the child names the bindings and scripts take, and the
// atlas "BountyList" answering any sprite name.
#include <filesystem>
#include <string>

#include "tests/support/adv_battle_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"

namespace testing_support::bounty_templates {

namespace tpl = award_templates;
using tpl::Image;
using tpl::Json;
using tpl::Label;
using tpl::Node;
using tpl::Plain;
using tpl::Rect;
using tpl::Ref;
using tpl::Script;
using tpl::Type;

// Fills the two generated child arrays first, then hands them whole to the tree. No node here gets
// an id and no script is attached, so the object names and the nesting are what a lookup has to go
// by; renaming a node or moving it to another parent changes its path.
inline Json Board() {
    Json places = Json::array();
    // Counting starts at 1, giving MissionPoint1 to MissionPoint9. The concatenated string is a
    // temporary that lives to the end of the full expression, so its c_str() pointer holds while
    // Plain runs; keeping that pointer in a variable for a later statement would leave it
    // dangling.
    for (int i = 1; i <= 9; ++i) places.push_back(Plain(("MissionPoint" + std::to_string(i)).c_str()));
    // The text is placed in the array before the loop adds the images, so under CatImg it is child
    // 0 and Image_Z1 is child 1.
    Json marks = Json::array({Label("Text_NoMissionTips")});
    for (const char* z : {"Image_Z1", "Image_Z2", "Image_Z3", "Image_Z4"}) marks.push_back(Image(z));
    // Nesting matters in two places: the nine points sit under GO_MapImg, and Btn_RuleBtn is a
    // child of the Text_ResetTime text, not its sibling. The level image and the rule button carry
    // a plain Button, while Btn_RefreshBtn carries a ZrCommonButton, so code asking for one type
    // does not find the other.
    return Node(
        "BountyListScene", {Rect(1920, 1080)},
        {Node("Content", {Rect(1920, 1080)},
              {Node("GO_MapImg", {Rect(1600, 900)}, places),
               Node("RawImage_MissionListEmptyTipsMask", {Rect(1920, 1080), Type("RawImage")}),
               Node("GO_NoMissionTipsContent", {Rect()}, {Node("CatImg", {Rect()}, marks)}),
               Node("LevelInfo", {Rect()},
                    {Node("LvSliderBgImg", {Rect()}, {Image("Image_LvFiller"), Label("Text_LvSlider")}),
                     Node("Image_BountyListLvImg", {Rect(), Type("Image"), Type("Button")})}),
               Node("ResetTips", {Rect()},
                    {Label("Text_MissionNum"),
                     Node("Text_ResetTime", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}},
                          {Node("Btn_RuleBtn", {Rect(), Type("Image"), Type("Button")})}),
                     Node("Btn_RefreshBtn", {Rect(200, 80), Type("Image"), {{"type", "ZrCommonButton"}}},
                          {Label("Label")})})})});
}

// Ties each script field to a node through a short id that is local to this template. Seventeen
// fields are served by fewer nodes, because a node holding several components can answer more than
// one field. Adding a field means adding the Ref and a node with the same id.
inline Json MissionItem() {
    // The id "fringe" answers both FringeImg and FringeAnimator, so that node must keep its Image
    // and its Animator. The animator field points at "root", the item itself, which is why the
    // root has an Animator too. The texts, the time fill and the award container lie under
    // Content, whose CanvasGroup is the one the script gets.
    return Node("BountyListMissionItem",
                {Rect(200, 200), Type("Animator"),
                 Script("BountyListMissionItemCtrl",
                        {{"AwardItemContainer", Ref("award")},
                         {"MissionItemBgImg", Ref("bg")},
                         {"FringeImg", Ref("fringe")},
                         {"MissionNameText", Ref("name")},
                         {"TotalTimeText", Ref("time")},
                         {"RemainTimeFillImg", Ref("fill")},
                         {"RemainTimeFillBgImg", Ref("fillBg")},
                         {"MissionCompletedMarkImg", Ref("mark")},
                         {"RedPointImg", Ref("dot")},
                         {"FringeAnimator", Ref("fringe")},
                         {"MissionContentCanvasGroup", Ref("content")},
                         {"FanEffectGo", Ref("fan")},
                         {"ClickAreaBtn", Ref("click")},
                         {"animator", Ref("root")},
                         {"AwardNumText", Ref("count")},
                         {"FlashAnimGo", Ref("flash")},
                         {"MissionBeginEffectGo", Ref("begin")}})},
                {Node("MissionItemBgImg", {Rect(), Type("Image")}, {}, "bg"),
                 Node("FringeImg", {Rect(), Type("Image"), Type("Animator")}, {}, "fringe"),
                 Node("Content", {Rect(), Type("CanvasGroup")},
                      {Node("MissionNameText", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Type("MagicText")}, {},
                            "name"),
                       Label("TotalTimeText", "time"),
                       Node("RemainTimeFillBgImg", {Rect(), Type("Image")}, {Image("RemainTimeFillImg", "fill")}, "fillBg"),
                       Plain("AwardItemContainer", "award"), Label("AwardNumText", "count")},
                      "content"),
                 Image("MissionCompletedMarkImg", "mark"), Image("RedPointImg", "dot"), Plain("FanEffectGo", "fan"),
                 Node("ClickAreaBtn", {Rect(), Type("Image"), Type("Button")}, {}, "click"),
                 Plain("FlashAnimGo", "flash"), Plain("MissionBeginEffectGo", "begin")},
                "root");
}

// Makes one container with three hidden children, Group0 to Group2, counted from 0. The groups get
// no id, so they are reached through the container by name or index, and code that wants one seen
// has to activate it. Each level dialog calls this twice and passes two different ids to keep its
// pools apart.
inline Json Rarities(const char* name, const char* id) {
    Json groups = Json::array();
    // The nullptr fills the id position so that the last argument, the active flag, can be given
    // as false.
    for (int i = 0; i < 3; ++i) groups.push_back(Plain(("Group" + std::to_string(i)).c_str(), nullptr, false));
    return Node(name, {Rect()}, groups, id);
}

// Pairs the current level's parts, which lie directly under the root, with a next-level block that
// can be switched off as a whole. The script gets both the block and the parts inside it, so it
// can fill them one by one or hide them together.
inline Json LevelDetailDialog() {
    // The node "nextBlock" encloses the next title, the second rarity title, the next pool and the
    // next image. Deactivating it takes these four off the screen, while the upgrade condition,
    // its fill and the mission count stay, being siblings of the block. MaskRawImg is 1920 x 1080
    // although the dialog is 800 x 600, so its button covers more than the dialog's own area.
    return Node("BountyListLevelDetailDialog",
                {Rect(800, 600),
                 Script("BountyListLevelDetailDialogCtrl",
                        {{"MaskRawImg", Ref("mask")},
                         {"CurLvMainTitleText", Ref("main")},
                         {"ChangeArrowImg", Ref("arrow")},
                         {"CurLvTitleText", Ref("cur")},
                         {"NextLvTitleText", Ref("next")},
                         {"CanTakeMissionRarityTitle1", Ref("t1")},
                         {"CanTakeMissionRarityTitle2", Ref("t2")},
                         {"CurLvCanTakeMissionRarityContainer", Ref("curPool")},
                         {"NextLvCanTakeMissionRarityContainer", Ref("nextPool")},
                         {"NextLvDetailContainer", Ref("nextBlock")},
                         {"UpgradeConditionTitleText", Ref("condTitle")},
                         {"UpgradeConditionText", Ref("cond")},
                         {"UpgradeFillImg", Ref("fill")},
                         {"CompletedMissionNumText", Ref("num")},
                         {"CurLvImg", Ref("curImg")},
                         {"NextLvImg", Ref("nextImg")},
                         {"ClickTipsText", Ref("tips")}})},
                {Node("MaskRawImg", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"),
                 Label("CurLvMainTitleText", "main"), Image("ChangeArrowImg", "arrow"), Label("CurLvTitleText", "cur"),
                 Label("CanTakeMissionRarityTitle1", "t1"), Rarities("CurLvCanTakeMissionRarityContainer", "curPool"),
                 Image("CurLvImg", "curImg"),
                 Node("NextLvDetailContainer", {Rect()},
                      {Label("NextLvTitleText", "next"), Label("CanTakeMissionRarityTitle2", "t2"),
                       Rarities("NextLvCanTakeMissionRarityContainer", "nextPool"), Image("NextLvImg", "nextImg")},
                      "nextBlock"),
                 Label("UpgradeConditionTitleText", "condTitle"), Label("UpgradeConditionText", "cond"),
                 Image("UpgradeFillImg", "fill"), Label("CompletedMissionNumText", "num"), Label("ClickTipsText", "tips")},
                "root");
}

// Has the same shape as the level detail dialog but compares with the previous level, so the
// fields start with Pre where the other has Next.
inline Json UpgradeDialog() {
    // The previous level's parts are direct children of the root with no block around them, so
    // hiding them takes a call per node. Both pools come from Rarities and start with their groups
    // hidden.
    return Node("BountyListUpgradeDialog",
                {Rect(800, 600),
                 Script("BountyListUpgradeDialogCtrl",
                        {{"MaskRawImg", Ref("mask")},
                         {"CurLvMainTitleText", Ref("main")},
                         {"CurLvTitleText", Ref("cur")},
                         {"PreLvTitleText", Ref("pre")},
                         {"CanTakeMissionRarityTitle1", Ref("t1")},
                         {"CanTakeMissionRarityTitle2", Ref("t2")},
                         {"CurLvCanTakeMissionRarityContainer", Ref("curPool")},
                         {"PreLvCanTakeMissionRarityContainer", Ref("prePool")},
                         {"CurLvImg", Ref("curImg")},
                         {"PreLvImg", Ref("preImg")},
                         {"ClickTipsText", Ref("tips")}})},
                {Node("MaskRawImg", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"),
                 Label("CurLvMainTitleText", "main"), Label("CurLvTitleText", "cur"), Label("PreLvTitleText", "pre"),
                 Label("CanTakeMissionRarityTitle1", "t1"), Label("CanTakeMissionRarityTitle2", "t2"),
                 Rarities("CurLvCanTakeMissionRarityContainer", "curPool"),
                 Rarities("PreLvCanTakeMissionRarityContainer", "prePool"), Image("CurLvImg", "curImg"),
                 Image("PreLvImg", "preImg"), Label("ClickTipsText", "tips")},
                "root");
}


// A slot with three parts under one script. The background is itself the button, and
// CardContainerGo is an empty parent between it and the selection mark, so a card put there does
// not disturb the order of the other two.
inline Json CardItem() {
    return Node("BountyListCardItem",
                {Rect(120, 160),
                 Script("BountyListCardItemCtrl",
                        {{"SelectedMarkImg", Ref("mark")}, {"CardContainerGo", Ref("container")}, {"NoCardBgBtn", Ref("bg")}})},
                {Node("NoCardBgBtn", {Rect(), Type("Image"), Type("Button")}, {}, "bg"), Plain("CardContainerGo", "container"),
                 Image("SelectedMarkImg", "mark")},
                "root");
}

// One country condition whose reached mark starts inactive, so a fresh item reads as not yet met
// until code activates the mark.
inline Json CountryConditionItem() {
    // The mark is written out with Node to reach the trailing active flag, passed here as false;
    // the other two images use the short Image form and stay active. The root needs its own Image
    // besides the CountryImg child.
    return Node("BountyListCardCountryConditionItem",
                {Rect(60, 60), Type("Image"),
                 Script("BountyListCardCountryConditionItemCtrl",
                        {{"CountryImg", Ref("img")}, {"ReachecMarkImg", Ref("mark")}, {"ClickMask", Ref("click")}})},
                {Image("CountryImg", "img"), Node("ReachecMarkImg", {Rect(), Type("Image")}, {}, "mark", false),
                 Image("ClickMask", "click")},
                "root");
}

// Used for the dialog's two send buttons. The clickable component is a ZrCommonButton and the
// caption is a child named Label without an id, so the script gets the button and the caption is
// found beneath it.
inline Json StyledButton(const char* name, const char* id) {
    return Node(name, {Rect(200, 80), Type("Image"), {{"type", "ZrCommonButton"}}}, {Label("Label")}, id);
}

// The star filter holds five toggles, the last one hidden; the country filter four.
inline Json MissionDetailDialog() {
    // These five images become the children of StarImgContainer. They have no ids, so the script
    // receives the container and goes from there to Star1 to Star5.
    Json stars = Json::array();
    for (int i = 1; i <= 5; ++i) stars.push_back(Image(("Star" + std::to_string(i)).c_str()));
    Json starToggles = Json::array();
    // The flag i != 5 is true for 1 to 4 and false for 5, so StarToggle5 exists but starts
    // inactive. Code that walks the children still meets five, and a count of the active ones
    // gives four.
    for (int i = 1; i <= 5; ++i)
        starToggles.push_back(Node(("StarToggle" + std::to_string(i)).c_str(), {Rect(), Type("Image"), Type("Toggle")}, {},
                                   nullptr, i != 5));
    Json countryToggles = Json::array();
    // The id and the active flag are left at their defaults, so the four country toggles start
    // active.
    for (int i = 1; i <= 4; ++i)
        countryToggles.push_back(Node(("CountryToggle" + std::to_string(i)).c_str(), {Rect(), Type("Image"), Type("Toggle")}));
    // The tree has three branches under the root: the mask, the dialog body and the card panel.
    // Body and panel each have an id, so the script can show or move either alone. The id "list"
    // is used twice on purpose, as the script's CardSelectContainer and as the scroll view's
    // content, so cards added by the script become the content that scrolls. Horizontal scrolling
    // is switched off. The star toggles lie inside the popup image and appear and vanish with it.
    return Node(
        "BountyListMissionDetailDialog",
        {Rect(1920, 1080),
         Script("BountyListMissionDetailDialogCtrl",
                {{"Mask", Ref("mask")},
                 {"CloseBtn", Ref("close")},
                 {"MissionNameText", Ref("name")},
                 {"MissionDescText", Ref("desc")},
                 {"AwardContainerGo", Ref("award")},
                 {"StarImgContainer", Ref("stars")},
                 {"EmptyStarImgContainer", Ref("emptyStars")},
                 {"SendCardTitleText", Ref("slotTitle")},
                 {"QuickSendBtn", Ref("quick")},
                 {"SendCardBtn", Ref("send")},
                 {"SendCardListContainerGo", Ref("slots")},
                 {"StarConditionText", Ref("starText")},
                 {"CardCountryConditionGo", Ref("countries")},
                 {"MainDialogContentGo", Ref("body")},
                 {"CardSelectContainer", Ref("list")},
                 {"CardSelectPanel", Ref("panel")},
                 {"StarFilterNumText", Ref("starNum")},
                 {"StarFilterDialogBgImg", Ref("starPopup")},
                 {"StarFilterToggle", Ref("starToggle")},
                 {"CountryFilterContainer", Ref("countryFilter")},
                 {"TestQuickCompleteBtn", Ref("test")}})},
        {Node("Mask", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"),
         Node("MainDialogContentGo", {Rect(1200, 800)},
              {Node("CloseBtn", {Rect(), Type("Image"), Type("Button")}, {}, "close"), Label("MissionNameText", "name"),
               Label("MissionDescText", "desc"), Plain("AwardContainerGo", "award"),
               Node("StarImgContainer", {Rect()}, stars, "stars"), Plain("EmptyStarImgContainer", "emptyStars"),
               Label("SendCardTitleText", "slotTitle"), StyledButton("QuickSendBtn", "quick"),
               StyledButton("SendCardBtn", "send"), Plain("SendCardListContainerGo", "slots"),
               Label("StarConditionText", "starText"), Plain("CardCountryConditionGo", "countries"),
               Node("TestQuickCompleteBtn", {Rect(), Type("Image"), Type("Button")}, {}, "test")},
              "body"),
         Node("CardSelectPanel", {Rect(800, 900)},
              {Node("ScrollView", {Rect(800, 700), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("list")}}},
                    {Plain("CardSelectContainer", "list")}),
               Label("StarFilterNumText", "starNum"), Node("StarFilterToggle", {Rect(), Type("Image"), Type("Toggle")}, {}, "starToggle"),
               Node("StarFilterDialogBgImg", {Rect(), Type("Image")}, starToggles, "starPopup"),
               Node("CountryFilterContainer", {Rect()}, countryToggles, "countryFilter")},
              "panel")},
        "root");
}

// Writes the whole set under `store`. The relative paths are the names the code under test loads
// by, so a changed folder or file name here makes a load miss. Call it before the first load from
// the store.
inline void WriteBountyTemplates(const std::filesystem::path& store) {
    const std::string dir = "BuildOut/ScenePrefabs/BountyList/";
    tpl::WriteTemplate(store, dir + "BountyListScene.prefab", Board());
    tpl::WriteTemplate(store, dir + "BountyListMissionItem.prefab", MissionItem());
    tpl::WriteTemplate(store, dir + "BountyListLevelDetailDialog.prefab", LevelDetailDialog());
    tpl::WriteTemplate(store, dir + "BountyListUpgradeDialog.prefab", UpgradeDialog());
    tpl::WriteTemplate(store, dir + "BountyListCardItem.prefab", CardItem());
    tpl::WriteTemplate(store, dir + "BountyListCardCountryConditionItem.prefab", CountryConditionItem());
    tpl::WriteTemplate(store, dir + "BountyListMissionDetailDialog.prefab", MissionDetailDialog());
    // The rule dialog is borrowed from the battle templates and goes into the shared Dialog
    // folder, outside `dir`, because it does not belong to the bounty screens alone.
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab", adv_battle_templates::CommonRuleDialog());
    // One effect for each rarity from 1 to 5. The number goes into both the file name and the root
    // object's name, so rarity 3 gives ef_ui_renwusx_3.prefab holding an object ef_ui_renwusx_3.
    for (int rarity = 1; rarity <= 5; ++rarity)
        tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_renwusx_" + std::to_string(rarity) + ".prefab",
                           Plain(("ef_ui_renwusx_" + std::to_string(rarity)).c_str()));
    // CommonAtlas and CardAtlas are also produced by CardScreenFiles with the same path and text,
    // so filling one store from both helpers leaves the same content whichever runs first.
    for (const char* atlas : {"BountyList", "CommonAtlas", "CardAtlas"})
        tpl::WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

}  // namespace testing_support::bounty_templates
