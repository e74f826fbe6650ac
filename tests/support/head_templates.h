/*
 * Builds small JSON trees that stand in for prefabs and saves each under the path of the prefab it
 * replaces. Each builder returns one whole tree and touches no files; WriteHeadTemplates calls
 * them and does the writing. Where a script has a field map, each Ref in it names an id that a
 * node of the same tree carries as its last argument. A field and its node therefore have to
 * change together.
 */
#pragma once
// Stub templates of the three player head widgets, with the child names they
// bind, and the two atlases of their frames as fixture atlases that answer
// any sprite name. Written into a built-in store folder.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace head_templates {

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

// Puts Image and Button on one node, and the id comes last so a Ref can point at it. The default
// is an empty array, so a leaf such as FightingIcon still hands Node a list of children.
inline Json Clickable(const char* name, const char* id, Json children = Json::array()) {
    return Node(name, {Rect(), Type("Image"), Type("Button")}, std::move(children), id);
}

// A holder above or below the head's centre: its texts stay off the head button.
inline Json Below(float y) {
    // The sign of y picks the side, whatever the name suggests: PlayerHead passes 120 for the name
    // holders and -120 and -170 for the experience and fighting rows. The rest of the rectangle
    // keeps what Rect() gives.
    Json r = Rect();
    r["anchored_position"] = {0, y};
    return r;
}

// The two name holders share the offset 120, so they lie on the same spot, while the rows at -120
// and -170 are 50 apart. Keep these offsets clear of headBtn when adding a row, or its texts land
// on the button.
inline Json PlayerHead() {
    // Each entry pairs a field with an id, not with a child name: the field faceImage holds
    // Ref("face"), and the node made by Raw("faceImage", "face") carries that id. A new field
    // needs both halves.
    return Node("PlayerHead",
                {Rect(200, 200), Script("PlayerHeadCtrl", {{"faceImage", Ref("face")},
                                                           {"frameImage", Ref("frame")},
                                                           {"LeaveTeamButton", Ref("leave")},
                                                           {"LeaveTeamButtonText", Ref("leaveText")},
                                                           {"headBtn", Ref("headBtn")},
                                                           {"teamLeaderTag", Ref("leader")},
                                                           {"TeammateImg", Ref("mate")},
                                                           {"selfNameGo", Ref("selfGo")},
                                                           {"selfName", Ref("self")},
                                                           {"playerNameGo", Ref("otherGo")},
                                                           {"playerName", Ref("other")},
                                                           {"PlayerExpGo", Ref("exp")},
                                                           {"playerLevel", Ref("level")},
                                                           {"PlayerExpFill", Ref("fill")},
                                                           {"TeammateHeadContainer", Ref("mates")},
                                                           {"FightingGo", Ref("fighting")},
                                                           {"FightingIcon", Ref("fightIcon")},
                                                           {"PlayerTotalFightingText", Ref("fightText")},
                                                           {"GO_Red_Anchor", Ref("badge")}})},
                {Clickable("headBtn", "headBtn", {Raw("faceImage", "face"), Image("frameImage", "frame")}),
                 Clickable("LeaveTeamButton", "leave", {Label("LeaveTeamButtonText", "leaveText")}),
                 Image("teamLeaderTag", "leader"), Image("TeammateImg", "mate"),
                 Node("selfNameGo", {Below(120)}, {Label("selfName", "self")}, "selfGo"),
                 Node("playerNameGo", {Below(120)}, {Label("playerName", "other")}, "otherGo"),
                 Node("PlayerExpGo", {Below(-120)}, {Label("playerLevel", "level"), Image("PlayerExpFill", "fill")}, "exp"),
                 Plain("TeammateHeadContainer", "mates"),
                 Node("FightingGo", {Below(-170)},
                      {Clickable("FightingIcon", "fightIcon"), Label("PlayerTotalFightingText", "fightText")},
                      "fighting"),
                 Plain("GO_Red_Anchor", "badge")},
                "root");
}

// The script gets no field map here and the children get no ids, so their names are the sole
// handle on them. Renaming a child breaks whatever looks it up.
inline Json PlayerHeadItem() {
    return Node("PlayerHeadItem", {Rect(), Type("Image"), Script("PlayerHeadItem")},
                {Raw("RawImage_head"), Plain("GO_level"), award_templates::ScriptImage("frame"),
                 award_templates::ScriptLabel("title")});
}

// The button field points at "root", the id of the top node, because the Button component sits on
// that node and not on a child.
inline Json PlayerAdvHead() {
    return Node("PlayerAdvHead",
                {Rect(), Type("Image"), Type("Button"),
                 Script("PlayerAdvHeadCtrl",
                        {{"faceImage", Ref("face")},
                         {"frameImafe", Ref("frame")},
                         {"button", Ref("root")},
                         {"Lv", Ref("lv")}})},
                {Raw("faceImage", "face"), Image("frameImafe", "frame"), Label("Lv", "lv")}, "root");
}

// The shared click tip the fighting icon shows.
inline Json CommonTip() {
    // Both imgBg and FadeCanvasGroup refer to "tip", as the top node carries the Image and the
    // CanvasGroup together. The text node is spelled out by hand to set its own 440 by 40
    // rectangle and font size.
    return Node("CommonTip",
                {Rect(10, 10), Type("CanvasGroup"), Type("Image"),
                 Script("CommonTip", {{"TxtTip", Ref("txt")}, {"imgBg", Ref("tip")}, {"FadeCanvasGroup", Ref("tip")}})},
                {Node("TxtTip", {Rect(440, 40), {{"type", "Text"}, {"font_size", 20}}}, {}, "txt")}, "tip");
}

}  // namespace head_templates

inline void WriteHeadTemplates(const std::filesystem::path& store) {
    using namespace head_templates;
    // The trailing slash matters, because the file names below are appended as plain strings.
    const std::string common = "BuildOut/ScenePrefabs/Common/";
    award_templates::WriteTemplate(store, common + "PlayerHead.prefab", PlayerHead());
    award_templates::WriteTemplate(store, common + "PlayerHeadItem.prefab", PlayerHeadItem());
    award_templates::WriteTemplate(store, common + "PlayerAdvHead.prefab", PlayerAdvHead());
    award_templates::WriteTemplate(store, common + "CommonTip.prefab", CommonTip());
    // The first turn writes BuildOut/SpriteAtlas/SettingRole.spriteatlas below the store. The name
    // is wrapped in std::string because a literal and a char pointer cannot be joined with +.
    for (const char* atlas : {"SettingRole", "MainSceneAtlas"})
        award_templates::WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"),
                                   R"({"any_name": true})");
}

}  // namespace testing_support
