/*
 * Builds JSON descriptions of prefabs in memory and writes each one to a fixed asset path under
 * the store. A builder nests nodes and gives a node its id as the last argument; a script field
 * reaches that node through Ref with the same id, so the two spellings must agree. The builders
 * share no state and return a fresh value on each call, so a caller may edit the result before
 * storing it. The local services do that with the bar, while WriteHudTemplates stores the plain
 * versions.
 */
#pragma once
// Stub templates of the top HUD bar, its resource counter, the activity
// button, the team invitation alert and the flying award icons, with the child names the bar binds: a resource grid of 3 columns
// with cells 180 x 60 and a spacing of 8 (so the six counters make 2 rows),
// a strip of top buttons with a spacing of 10, a title background 200 wide by
// default. Written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/team_news_templates.h"

namespace testing_support {

namespace hud_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// The local services' head_banner_template edits this result by name: it looks for the nodes
// Common, BtnReturn, BtnRule and PlayerHead, and for the component types Button and LayoutRect. A
// renamed node is passed over without an error, and the bar then goes out without its stored
// click, sounds or placing.
inline Json HeadBanner() {
    Json script = Script("HeadBannerCtrl",
                         {{"CommonContainer", Ref("common")},
                          {"TeamInvitationContainerGo", Ref("team")},
                          {"goReturn", Ref("return")},
                          {"BtnRule", Ref("rule")},
                          {"goTitleContent", Ref("title")},
                          {"FunctionUnlockTipsContainer", Ref("tips")},
                          {"labelTitle", Ref("label")},
                          {"TitleBg", Ref("titleBg")},
                          {"PlayerHeadGo", Ref("head")},
                          {"goResMiniContent", Ref("res")},
                          {"goResMiniLayout", Ref("grid")},
                          {"goResMiniLayoutRect", Ref("clip")},
                          {"goResMiniLayoutBG", Ref("bg")},
                          {"goResMiniBtn", Ref("resBtn")},
                          {"goResMiniDirectBg", Ref("arrow")},
                          {"ShowAnimation", Ref("anim")},
                          {"HideOthersBtn", Ref("hide")},
                          {"goActMiniBtn", Ref("actBtn")},
                          {"goActMiniLayoutRect", Ref("actClip")},
                          {"topActGropu", Ref("top")},
                          {"rightActGroup", Ref("right")}});
    // A plain value rather than a reference, so it goes in a map of its own, as text. It equals
    // the width of the TitleBg node below; change both together.
    script["_referencesCommon"] = {{"TitleBgDefaultWidth", "200"}};
    // A row is 3 x 180 + 2 x 10 = 560 wide, the width given to Clip, Grid and BG. Clip is 60 high
    // and so spans one row, while six counters need 2 x 60 + 8 = 128, which fits the grid's height
    // of 200.
    Json grid = {{"type", "GridLayoutGroup"},
                 {"cell_size", {180, 60}},
                 {"spacing", {10, 8}},
                 {"constraint", "FixedColumnCount"},
                 {"constraint_count", 3}};
    // Ids work at any depth: "arrow" sits inside "resBtn" and "grid" inside "clip", yet the script
    // on the root refers to them directly.
    return Node(
        "HeadBanner", {Rect(1920, 200), script},
        {Node("Common", {Rect()},
              {Node("BtnReturn", {Rect(), Type("Image"), Type("Button"), Type("Canvas")}, {}, "return"),
               Node("BtnRule", {Rect(), Type("Image"), Type("Button")}, {}, "rule"),
               Node("Title", {Rect()}, {Node("TitleBg", {Rect(200, 50)}, {}, "titleBg"), Label("labelTitle", "label")},
                    "title")},
              "common"),
         Plain("TeamInvitations", "team"), Plain("FunctionUnlockTips", "tips"), Plain("PlayerHead", "head"),
         Node("HideOthersBtn", {Rect(), Type("Image"), Type("Button")}, {Plain("ef_ui_yindtx", "pointer")}, "hide"),
         Node("ShowAnimation", {Rect(), Type("Animator")}, {}, "anim"),
         Node("ResMini", {Rect()},
              {Node("Clip", {Rect(560, 60)}, {Node("Grid", {Rect(560, 200), grid}, {}, "grid")}, "clip"),
               Node("BG", {Rect(560, 60)}, {}, "bg"), Node("ResMiniBtn", {Rect(40, 40)}, {Plain("Arrow", "arrow")}, "resBtn")},
              "res"),
         Node("ActClip", {Rect(0, 100)}, {}, "actClip"), Plain("ActMiniBtn", "actBtn"),
         Node("TopAct", {Rect(), {{"type", "HorizontalLayoutGroup"}, {"spacing", 10}}}, {}, "top"),
         Node("RightAct", {Rect(), {{"type", "VerticalLayoutGroup"}, {"spacing", 10}}}, {}, "right")},
        "root");
}

// The size repeats the grid's cell_size in HeadBanner, so keep the two equal.
inline Json ResMiniItem() {
    return Node("ResMiniItem",
                {Rect(180, 60), Type("Image"), Type("Button"),
                 Script("HeadBannerResMiniCtrl", {{"imgResIcon", Ref("icon")}, {"txtCurNum", Ref("num")}})},
                {award_templates::Image("imgResIcon", "icon"), Label("txtCurNum", "num")}, "root");
}

inline Json HomeActivityBtn() {
    return Node("HomeActivityBtn", {Rect(100, 100), Type("Image"), Script("HomeActivityBtn", {{"go_rp", Ref("dot")}})},
                {Plain("go_rp", "dot")}, "root");
}

// The flying award icons and their item.
inline Json CurveItem(const char* script) { return Node(script, {Rect(50, 50), Script(script)}); }
// Unlike the curve items, the root here has no script of its own; the icon is a child.
inline Json FlyingResItem() { return Node("ResItem", {Rect(50, 50)}, {award_templates::ScriptImage("icon")}); }

// Forwards to the team news builder, so the alert has one definition and a change there reaches
// both users.
inline Json TeamInvitations() { return team_news_templates::TeamInvitations(); }

}  // namespace hud_templates

// The paths are relative to the store and include the extension. CurveItem serves two files, and
// its argument is both the node's name and the script's name, so it has to match the class that
// the file is meant to carry.
inline void WriteHudTemplates(const std::filesystem::path& store) {
    using namespace hud_templates;
    const std::string common = "BuildOut/ScenePrefabs/Common/";
    award_templates::WriteTemplate(store, common + "HeadBanner.prefab", HeadBanner());
    award_templates::WriteTemplate(store, common + "ResMiniItem.prefab", ResMiniItem());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/RechargeActivity/HomeActivityBtn.prefab",
                                   HomeActivityBtn());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/TeamNews/TeamInvitations.prefab", TeamInvitations());
    award_templates::WriteTemplate(store, common + "BezierCurveItem.prefab", CurveItem("BezierCurveItem"));
    award_templates::WriteTemplate(store, common + "CommonCurveItem.prefab", CurveItem("CommonCurveItem"));
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Award/ResItem.prefab", FlyingResItem());
}

}  // namespace testing_support
