/*
 * Builds three separate JSON node trees and saves each as a prefab in a store folder. Their
 * scripts sit on the root nodes and reach texts, images and holders by id, which the small
 * builders set equal to the node's name. Buttons are left out of those reference lists and carry
 * the name of their click method instead. The list's grid is written without rows, since the row
 * is a template of its own.
 */
#pragma once
// Stub templates of the battle-report screen: the list (a scrolling grid with
// its size setup and the status text), a row (both sides' texts and faces,
// the win and lose covers, watch and share buttons) and the share box (an
// input with its placeholder over a blurred backdrop, OK and cancel).
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {
namespace report_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::ScriptClick;
using award_templates::Type;
using deck_templates::At;
using deck_templates::Obj;
using deck_templates::Refs;
using deck_templates::Text;

// The name serves as the id too, so the row's script can refer to the face.
inline Json Face(const char* name) { return Node(name, {Rect(80, 80), Type("RawImage")}, {}, name); }
// The height is fixed at y = -40 and only x varies. Buttons are 80 wide, so two of them need x
// values more than 80 apart: Watch at 300 and Share at 400 leave a gap of 20.
inline Json Press(const char* name, float x, const char* method) {
    return Node(name, {At(Rect(80, 40), x, -40), Type("Image"), ScriptClick(method)}, {}, name);
}

inline Json ReportUI() {
    // The id "grid" is used twice, by the script's references and as the content of the
    // ScrollRect, so renaming it means changing both. Horizontal scrolling is off. One column of
    // cells 900 by 120 matches the size of ReportItem, and five such rows fill the 600 of height.
    return Node("ReportUI",
                {Rect(1920, 1080), Script("ReportScene", Refs({"grid", "scrollSetup", "textInfo"}))},
                {Node("scrollSetup",
                      {Rect(900, 600), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("grid")}},
                       Type("ScrollGridAutoSetup")},
                      {Node("grid",
                            {Rect(900, 600),
                             {{"type", "GridLayoutGroup"}, {"cell_size", {900, 120}}, {"constraint_count", 1}}},
                            {}, "grid")},
                      "scrollSetup"),
                 Text("textInfo")},
                "root");
}

inline Json ReportItem() {
    // The thirteen referenced names each match a child below. The buttons fit the row exactly: it
    // reaches from -60 to 60 in height, and they take up -60 to -20.
    return Node("ReportItem",
                {Rect(900, 120),
                 Script("ReportItem",
                        Refs({"contentWin", "contentLose", "textExpendTime", "textTimeAgo", "textResult", "textLocalRank",
                              "textLocalNick", "textLocalStarsCount", "spriteLocalFace", "textOpponentRank",
                              "textOpponentNick", "textOpponentStarsCount", "spriteOpponentFace"}))},
                {Obj("contentWin"), Obj("contentLose"), Text("textExpendTime"), Text("textTimeAgo"), Text("textResult"),
                 Text("textLocalRank"), Text("textLocalNick"), Text("textLocalStarsCount"), Face("spriteLocalFace"),
                 Text("textOpponentRank"), Text("textOpponentNick"), Text("textOpponentStarsCount"),
                 Face("spriteOpponentFace"), Press("Watch", 300, "OnClickVideo"), Press("Share", 400, "OnClickShare")},
                "root");
}

inline Json ReportShareBox() {
    // The placeholder is a child of the input yet is referenced from the root like the others, so
    // references are not limited to direct children. BG is listed ahead of the input and buttons
    // that stand over it.
    return Node("ReportShareBox",
                {Rect(1920, 1080), Script("ReportShareBox", Refs({"input", "textInputHolder", "BG"}))},
                {Node("BG", {Rect(1920, 1080), Type("RawImage")}, {}, "BG"),
                 Node("input", {Rect(300, 60), Type("InputField")}, {Text("textInputHolder")}, "input"),
                 Press("Ok", 100, "OnClickOk"), Press("Cancel", -100, "OnClickCancel")},
                "root");
}

}  // namespace report_templates

// The paths below the store are the prefabs' names to whoever loads them, so they must stay as
// they are even if a builder is renamed.
inline void WriteReportTemplates(const std::filesystem::path& store) {
    namespace t = report_templates;
    award_templates::WriteTemplate(store, "UIPrefab/Report/ReportUI.prefab", t::ReportUI());
    award_templates::WriteTemplate(store, "UIPrefab/Report/ReportItem.prefab", t::ReportItem());
    award_templates::WriteTemplate(store, "UIPrefab/Report/ReportShareBox.prefab", t::ReportShareBox());
}

}  // namespace testing_support
