/*
 * Builds small prefab descriptions as Json trees and writes them, with the sprite atlases and
 * portrait they go with, into a store folder. Inside a template, a script's fields name other
 * nodes through Ref, and each Ref string matches an id handed to a node of the same tree, so the
 * two must change together. The ids are short and reused from one template to the next, which
 * works because each tree is written to a file of its own. WriteGuidanceTemplates is the entry
 * point: it calls the builders and fixes the store paths. The size constants feed both the
 * templates and the atlas entries.
 */
#pragma once
// Stub templates of the tutorial's pieces (the talking dialog, the arrow, the
// tap effect) and of the unlock notices (the three dialogs, their row and the
// upcoming-unlock icon), with the child names their scripts take; the atlases
// "Guidance", "FunctionUnlock" and "CommonAtlas", and a portrait.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"

namespace testing_support::guidance_templates {

namespace tpl = award_templates;
using tpl::Image;
using tpl::Json;
using tpl::Label;
using tpl::Node;
using tpl::Plain;
using tpl::Raw;
using tpl::Rect;
using tpl::Ref;
using tpl::Script;
using tpl::Type;

// The finger and the arrow have sizes of their own, so native sizes show.
constexpr int kFingerW = 90, kFingerH = 120;
// Finger and arrow are both 3:4, so a test can tell them apart by size but not by proportion.
constexpr int kArrowW = 60, kArrowH = 80;
// The notices' row grid: cells 120 high, 10 apart.
constexpr float kRowHeight = 120, kRowSpacing = 10;
// The player-level dialog's background as the template places it.
constexpr float kBgWidth = 900, kBgHeight = 600;
// The bare file stem; WriteGuidanceTemplates adds the TalkerHead folder and the .png ending.
constexpr const char* kPortrait = "guide_girl";
constexpr float kShowTime = 0.3f;

// The left and right halves have the same shape and differ only in names and id prefix, so one
// lambda builds both and the script refers to each half's parts separately.
inline Json GuidanceDialog() {
    // The ids of the parts are the side's id plus a letter: "l" gives "lh" for the head image,
    // "lt" for the title and "lb" for the body. The prefix keeps the two sides' ids distinct
    // within the one tree. The temporary strings behind c_str() live only until the return
    // statement ends, so a helper must not keep the pointer beyond that.
    auto side = [](const char* content, const char* head, const char* title, const char* body, const char* id) {
        return Node(content, {Rect(600, 200)},
                    {Raw(head, (std::string(id) + "h").c_str()), Label(title, (std::string(id) + "t").c_str()),
                     Label(body, (std::string(id) + "b").c_str())},
                    id);
    };
    // These Refs spell out the ids that the lambda puts together, so a new suffix or prefix there
    // has to be repeated here.
    return Node("GuidanceDialog",
                {Rect(600, 200), Script("GuidanceDialogCtrl", {{"ContentLeft", Ref("l")},
                                                               {"ContentRight", Ref("r")},
                                                               {"SpeakerImgLeft", Ref("lh")},
                                                               {"SpeakerImgRight", Ref("rh")},
                                                               {"DialogTitleTextLeft", Ref("lt")},
                                                               {"DialogContentTextLeft", Ref("lb")},
                                                               {"DialogTitleTextRight", Ref("rt")},
                                                               {"DialogContentTextRight", Ref("rb")}})},
                {side("ContentLeft", "SpeakerImgLeft", "DialogTitleTextLeft", "DialogContentTextLeft", "l"),
                 side("ContentRight", "SpeakerImgRight", "DialogTitleTextRight", "DialogContentTextRight", "r")},
                "root");
}

// The rect is 10 by 10 while the atlas lists guide_arrow as 60 by 80, so an arrow left at its
// template size differs from one set to the sprite's size. The sprite name and atlas path must
// match what WriteGuidanceTemplates writes.
inline Json GuidanceArrow() {
    return Node("GuidanceArrow",
                {Rect(10, 10),
                 {{"type", "Image"},
                  {"sprite", {{"asset", "BuildOut/SpriteAtlas/Guidance.spriteatlas"}, {"sprite", "guide_arrow"}}}}});
}

// The inner label gets no id, so no script field refers to it; a button whose text a script must
// reach is built by hand, as ForwardBtn is in SingleFunctionUnlockDialog.
inline Json StyledButton(const char* name, const char* id) {
    return Node(name, {Rect(200, 80), Type("Image"), {{"type", "ZrCommonButton"}}}, {Label("Label")}, id);
}
// The notices pop in over 0.3 s, so their show ends frames later.
inline Json ShowAnimation() {
    // At 60 frames a second, 0.3 s is about 18 frames, so a test has to step time forward before
    // it expects the show to have ended.
    return {{"type", "ZRUIAnimation"}, {"ChoseAnimationType", "PopIn"}, {"PlayType", "PlayOnShow"},
            {"AnimationDuration", kShowTime}};
}
// The id "mask" is fixed, so a template can hold one backdrop, and its script reaches it by
// Ref("mask").
inline Json Backdrop() { return Node("MaskRawImg", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"); }
// The grid starts without rows. Rows begin 130 apart (120 high plus 10 of spacing), so three take
// 3 * 120 + 2 * 10 = 380 of the 400 height and a fourth would reach 510.
inline Json RowGrid(const char* id) {
    return Node("FunctionUnlockItemContainerGo",
                {Rect(800, 400),
                 {{"type", "GridLayoutGroup"}, {"cell_size", {800, kRowHeight}}, {"spacing", {0, kRowSpacing}}}},
                {}, id);
}

// The row is 800 by kRowHeight, the same as a RowGrid cell, so a row keeps its size when the grid
// lays it out.
inline Json FunctionUnlockItem() {
    return Node("FunctionUnlockItem",
                {Rect(800, kRowHeight), Script("FunctionUnlockItemCtrl", {{"FunctionIconImg", Ref("icon")},
                                                                          {"ForwardButton", Ref("go")},
                                                                          {"FunctionNameText", Ref("name")},
                                                                          {"FunctionDesText", Ref("des")}})},
                {Image("FunctionIconImg", "icon"), StyledButton("ForwardButton", "go"), Label("FunctionNameText", "name"),
                 Label("FunctionDesText", "des")},
                "root");
}

// The background carries the id "bg" because this script takes it as a field; the texts and the
// grid are its children, so their places are relative to it.
inline Json PlayerLvUnlockFunctionDialog() {
    return Node("PlayerLvUnlockFunctionDialog",
                {Rect(1920, 1080), ShowAnimation(), Script("PlayerLevelUnlockFunctionDialogCtrl",
                                          {{"FunctionOpenTipsText", Ref("tips")},
                                           {"FunctionUnlockItemContainerGo", Ref("grid")},
                                           {"DialogTitleText", Ref("title")},
                                           {"ClickTipsText", Ref("click")},
                                           {"MaskRawImg", Ref("mask")},
                                           {"DialogBgImg", Ref("bg")}})},
                {Backdrop(),
                 Node("DialogBgImg", {Rect(kBgWidth, kBgHeight), Type("Image")},
                      {Label("FunctionOpenTipsText", "tips"), Label("DialogTitleText", "title"), RowGrid("grid"),
                       Label("ClickTipsText", "click")},
                      "bg")},
                "root");
}

// Here the background has no id, since the script has no field for it, and it also holds an empty
// ResItemContainerGo that the script does take.
inline Json MainCityLvUnlockFunctionDialog() {
    return Node("MainCityLvUnlockFunctionDialog",
                {Rect(1920, 1080), ShowAnimation(), Script("MainCityLvUnlockFunctionDailogCtrl",
                                          {{"FunctionOpenTipsText", Ref("tips")},
                                           {"FunctionUnlockItemContainerGo", Ref("grid")},
                                           {"DialogTitleText", Ref("title")},
                                           {"ClickTipsText", Ref("click")},
                                           {"MaskRawImg", Ref("mask")},
                                           {"ResItemContainerGo", Ref("res")}})},
                {Backdrop(),
                 Node("DialogBgImg", {Rect(kBgWidth, kBgHeight), Type("Image")},
                      {Label("FunctionOpenTipsText", "tips"), Label("DialogTitleText", "title"), RowGrid("grid"),
                       Plain("ResItemContainerGo", "res"), Label("ClickTipsText", "click")})},
                "root");
}

// This dialog shows one function, so it has no row grid and its parts sit directly under the root.
// Similar parts need separate ids: "title" is the text and "titleImg" the image, "go" the button
// and "goText" its label, "tipsBg" the frame and "tips" the text inside it.
inline Json SingleFunctionUnlockDialog() {
    return Node("SingleFunctionUnlockDialog",
                {Rect(1920, 1080), ShowAnimation(), Script("SingleFunctionUnlockDialogCtrl",
                                          {{"DialogTitleText", Ref("title")},
                                           {"ClickTipsText", Ref("click")},
                                           {"MaskRawImg", Ref("mask")},
                                           {"FunctionIconImg", Ref("icon")},
                                           {"UnlockTipsBgImg", Ref("tipsBg")},
                                           {"UnlockTipsText", Ref("tips")},
                                           {"FunctionTitleText", Ref("name")},
                                           {"FunctionDesText", Ref("des")},
                                           {"ForwardBtn", Ref("go")},
                                           {"ButtonText", Ref("goText")},
                                           {"titleImage", Ref("titleImg")}})},
                {Backdrop(), Label("DialogTitleText", "title"), Image("titleImage", "titleImg"),
                 Image("FunctionIconImg", "icon"),
                 Node("UnlockTipsBgImg", {Rect(), Type("Image")}, {Label("UnlockTipsText", "tips")}, "tipsBg"),
                 Label("FunctionTitleText", "name"), Label("FunctionDesText", "des"),
                 Node("ForwardBtn", {Rect(200, 80), Type("Image"), Type("Button")}, {Label("ButtonText", "goText")}, "go"),
                 Label("ClickTipsText", "click")},
                "root");
}

// The icon image is a child of the button while the text is the button's sibling, so moving or
// scaling the button carries the icon along but not the text.
inline Json FunctionUnlockTipsIcon() {
    return Node("FunctionUnlockTipsIcon",
                {Rect(80, 80), Script("FunctionUnlockTipsIconCtrl", {{"FunctionIconImg", Ref("icon")},
                                                                     {"FunctionUnlockTipsText", Ref("text")},
                                                                     {"FunctionIconBtn", Ref("btn")}})},
                {Node("FunctionIconBtn", {Rect(80, 80), Type("Image"), Type("Button")}, {Image("FunctionIconImg", "icon")},
                      "btn"),
                 Label("FunctionUnlockTipsText", "text")},
                "root");
}

// The tutorial's pieces and the notices, written into a built-in store folder.
inline void WriteGuidanceTemplates(const std::filesystem::path& store) {
    // Each file name below repeats the name of its template's root node, under the folder its kind
    // belongs to.
    const std::string guide = "BuildOut/ScenePrefabs/Guidance/";
    tpl::WriteTemplate(store, guide + "GuidanceDialog.prefab", GuidanceDialog());
    tpl::WriteTemplate(store, guide + "GuidanceArrow.prefab", GuidanceArrow());
    // The tap effect is a plain node with no script or children given, enough for a load by this
    // path to find something.
    tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_yindtx.prefab", Plain("ef_ui_yindtx"));
    const std::string unlock = "BuildOut/ScenePrefabs/FunctionUnlock/";
    tpl::WriteTemplate(store, unlock + "FunctionUnlockItem.prefab", FunctionUnlockItem());
    tpl::WriteTemplate(store, unlock + "PlayerLvUnlockFunctionDialog.prefab", PlayerLvUnlockFunctionDialog());
    tpl::WriteTemplate(store, unlock + "MainCityLvUnlockFunctionDialog.prefab", MainCityLvUnlockFunctionDialog());
    tpl::WriteTemplate(store, unlock + "SingleFunctionUnlockDialog.prefab", SingleFunctionUnlockDialog());
    tpl::WriteTemplate(store, unlock + "FunctionUnlockTipsIcon.prefab", FunctionUnlockTipsIcon());
    const std::string atlas = "BuildOut/SpriteAtlas/";
    // This atlas lists its sprites with explicit sizes taken from the constants, so a test can
    // compare a native size with the same constants. The name guide_arrow is the one GuidanceArrow
    // asks for.
    tpl::WriteFile(store / (atlas + "Guidance.spriteatlas"),
                   eng::json::dump(Json{{"sprites", Json::array({{{"name", "tutorial_hand"}, {"width", kFingerW}, {"height", kFingerH}},
                                                                 {{"name", "guide_arrow"}, {"width", kArrowW}, {"height", kArrowH}}})}}));
    // These two atlases carry an any_name flag in place of a sprite list, so they give no sprite
    // names or sizes to compare against.
    for (const char* name : {"FunctionUnlock", "CommonAtlas"})
        tpl::WriteFile(store / (atlas + name + ".spriteatlas"), R"({"any_name": true})");
    // The std::string around kPortrait is needed because a literal and a char pointer cannot be
    // joined with +. The result ends in TalkerHead/guide_girl.png.
    tpl::WriteFile(store / ("BuildOut/Textures/TalkerHead/" + std::string(kPortrait) + ".png"), png_square());
}

}  // namespace testing_support::guidance_templates
