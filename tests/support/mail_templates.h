/*
 * Builds the JSON of three mail prefabs and hands it to WriteTemplate, so that a test can load the
 * mail screens from a store directory. In each template the root carries a controller script whose
 * fields name node ids, and the child nodes declare those ids. A field and its node are therefore
 * tied by the id string alone, and renaming one side means renaming the other. Click methods are
 * also tied by name, through ScriptClick. Btn and Scroll build the shapes that repeat, and
 * WriteMailTemplates is the entry point that uses the three builders.
 */
#pragma once
// Stub templates of the mail box: the screen (the scrolling list with its
// grid of rows, the disabled-rows cover, the labels and the content holder,
// get-all and delete-all buttons), the content page (a 600-wide text, the
// award area with its scrolling panel, the three buttons) and a row.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace mail_templates {

using award_templates::ScriptClick;
using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;
using deck_templates::At;
using deck_templates::Obj;
using deck_templates::Refs;
using deck_templates::Text;

// The name serves as both node name and id, so a controller field can refer to the button by its
// name. The button has no label child, so buttons with a caption are written out in full instead.
inline Json Btn(const char* name, float x, float y, const char* method) {
    return Node(name, {At(Rect(80, 40), x, y), Type("Image"), ScriptClick(method)}, {}, name);
}
// A scrolling area whose content holds a grid of one column.
inline Json Scroll(const char* name, const char* content, float w, float h) {
    Json c = Rect(w, h);
    // The pivot sits at the middle of the top edge, so when the content's height changes the top
    // row stays put and the list extends downward.
    c["pivot"] = {0.5, 1};
    // The scroll control refers to the content node twice, once for its rectangle and once for its
    // grid. That node must therefore keep both components under the one id. With cells 60 high, a
    // 700-high area shows eleven whole rows (660) before any spacing.
    return Node(name,
                {Rect(w, h),
                 {{"type", "ScrollRectCtrl"},
                  {"content", {{"ref", content}, {"component", "LayoutRect"}}},
                  {"gridlayoutGroup", {{"ref", content}, {"component", "GridLayoutGroup"}}}}},
                {Node(content, {c, {{"type", "GridLayoutGroup"}, {"cell_size", {100, 60}}, {"constraint_count", 1}}}, {},
                      content)},
                name);
}

inline Json MailBoxScene() {
    // MailItemContainer and GridLayout share one id, because the rows' parent is also the node
    // that holds the grid. The get-all and delete-all nodes have no id: the controller binds their
    // labels, and their clicks reach it by method name. Their centres lie 200 apart at a width of
    // 80, so they do not overlap.
    return Node("MailBoxScene",
                {Rect(1920, 1080),
                 Script("MailBoxSceneCtrl",
                        {{"MailsContent", Ref("MailsContent")},
                         {"MailItemContainer", Ref("MailItemContainer")},
                         {"DisableItemContainer", Ref("DisableItemContainer")},
                         {"GridLayout", Ref("MailItemContainer")},
                         {"GetllBtnLabel", Ref("GetllBtnLabel")},
                         {"DeleteAllBtnLabel", Ref("DeleteAllBtnLabel")},
                         {"TipLabel", Ref("TipLabel")},
                         {"MailCountTipLabel", Ref("MailCountTipLabel")},
                         {"NoMailTipLabel", Ref("NoMailTipLabel")},
                         {"MailInfoContent", Ref("MailInfoContent")}})},
                {Scroll("MailsContent", "MailItemContainer", 420, 700), Obj("DisableItemContainer", {}, false),
                 Text("TipLabel"), Text("MailCountTipLabel"), Text("NoMailTipLabel"),
                 Node("GetAll", {At(Rect(80, 40), -700, -480), Type("Image"), ScriptClick("OnClickGetAllBtn")},
                      {Text("GetllBtnLabel")}),
                 Node("DeleteAll", {At(Rect(80, 40), -500, -480), Type("Image"), ScriptClick("OnClickDeleteAllBtn")},
                      {Text("DeleteAllBtnLabel")}),
                 Obj("MailInfoContent")},
                "root");
}

inline Json MailContentPage() {
    // Written out in full to fix the width and font size that text measurement depends on. With
    // raycast_target off, the text takes no pointer hits over its 600 by 300 area.
    Json content = Node("MailContent",
                        {Rect(600, 300), {{"type", "Text"}, {"font_size", 20}, {"text", ""}, {"raycast_target", false}}},
                        {}, "MailContent");
    // Refs takes bare field names, so the bound nodes below need ids equal to their names. The
    // UrlGo button is not in the list and is reached through its click method.
    return Node("MailContentPage",
                {Rect(800, 900),
                 Script("MailContentPageCtrl",
                        Refs({"AwardParentObj", "AwardContentPanel", "ContentContainer", "AwardContainer", "DeleteBtn",
                              "ReceiveBtn", "AlreadyGetAwardSign", "MailTitle", "MailContent", "TimeTip",
                              "DeleteBtnLabel", "ReceiveBtnLabel"}))},
                {Obj("ContentContainer", {Text("MailTitle"), content, Text("TimeTip"),
                                          Btn("UrlGo", 300, -150, "OnClickUrlGoBtn")}),
                 Obj("AwardParentObj", {Scroll("AwardContentPanel", "AwardContainer", 600, 150)}),
                 Node("DeleteBtn", {At(Rect(80, 40), 100, -400), Type("Image"), ScriptClick("OnClickDeleteBtn")},
                      {Text("DeleteBtnLabel")}, "DeleteBtn"),
                 Node("ReceiveBtn", {At(Rect(80, 40), 300, -400), Type("Image"), ScriptClick("OnClickReceiveBtn")},
                      {Text("ReceiveBtnLabel")}, "ReceiveBtn"),
                 Obj("AlreadyGetAwardSign")},
                "root");
}

inline Json MailItem() {
    // The click mask is as large as the row, so a press anywhere in the 400 by 60 area can hit it.
    // It names no click method and is bound as a field instead.
    return Node("MailItem",
                {Rect(400, 60),
                 Script("MailItemCtrl", Refs({"btnClickMask", "isGetAward", "ClickedImg", "SelectedImg", "MailTitle",
                                              "MailReceiveTime"}))},
                {Node("btnClickMask", {Rect(400, 60), Type("Image"), Type("Button")}, {}, "btnClickMask"),
                 Obj("isGetAward"), Obj("ClickedImg"), Obj("SelectedImg"), Text("MailTitle"), Text("MailReceiveTime")});
}

}  // namespace mail_templates

inline void WriteMailTemplates(const std::filesystem::path& store) {
    namespace m = mail_templates;
    const std::string dir = "BuildOut/ScenePrefabs/MailBox/";
    award_templates::WriteTemplate(store, dir + "MailBoxScene.prefab", m::MailBoxScene());
    award_templates::WriteTemplate(store, dir + "MailContentPage.prefab", m::MailContentPage());
    award_templates::WriteTemplate(store, dir + "MailItem.prefab", m::MailItem());
}

}  // namespace testing_support
