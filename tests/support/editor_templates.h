#pragma once
// Authored templates of the map editor's widgets: where the editor's Parts
// name more children than the generated skeletons carry (the menu's item, the
// paged list's two grids, the radio button's mark).
#include <filesystem>

#include "tests/support/award_templates.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/bindings/generated/Tilemap.h"

namespace testing_support::editor_templates {

namespace tpl = award_templates;
using tpl::Json;

// A menu entry: its text "title" (a UILabel) and the hover mark "over".
inline Json MenuItem(const char* name, const char* id = nullptr, bool active = true) {
    const std::string over = std::string(id ? id : name) + "_over";
    Json n = tpl::Node(name, {tpl::Rect(120, 30), tpl::Type("Image"), tpl::Script("EditMap.MenuItem", {{"over_GO", tpl::Ref(over.c_str())}})},
                       {tpl::ScriptLabel("title"), tpl::Plain("over", over.c_str())}, id, active);
    return n;
}
// A radio button with its mark "selected" and a "title" text.
inline Json RadioButton(const char* name, const char* id) {
    const std::string mark = std::string(id) + "_sel";
    return tpl::Node(name, {tpl::Rect(100, 30), tpl::Type("Image"), tpl::Script("EditMap.RadioButton", {{"selected_GO", tpl::Ref(mark.c_str())}})},
                     {tpl::Label("title"), tpl::Plain("selected", mark.c_str())}, id);
}
// A menu grid (`script` EditMap.Menu or EditMap.TopMenu) whose item template is a hidden child.
inline Json MenuGrid(const char* name, const char* script, const char* itemId) {
    return tpl::Node(name, {tpl::Rect(400, 40), tpl::Script(script, {{"resource", tpl::Ref(itemId)}})},
                     {MenuItem("item", itemId, false)});
}
// The paged list: "indexes" (page buttons) and "items" (the slots), both radio buttons.
inline Json CommonGrid(const char* name, const char* idPrefix = "cg") {
    const std::string page = std::string(idPrefix) + "_page", slot = std::string(idPrefix) + "_slot";
    return tpl::Node(name, {tpl::Rect(400, 400), tpl::Script("EditMap.CommonGrid")},
                     {tpl::Node("indexes", {tpl::Rect(400, 40), tpl::Script("UIGrid", {{"resource", tpl::Ref(page.c_str())}})},
                                {RadioButton("page", page.c_str())}),
                      tpl::Node("items", {tpl::Rect(400, 300), tpl::Script("UIGrid", {{"resource", tpl::Ref(slot.c_str())}})},
                                {RadioButton("slot", slot.c_str())})});
}

// An editor button with its tinted image.
inline Json Button(const char* name) {
    return tpl::Node(name, {tpl::Rect(80, 30), tpl::Type("Image"), tpl::Script("EditMap.Button")}, {tpl::ScriptImage("bg")});
}
// The dialog frame: a "title", the close button first, then the three editor buttons.
inline Json Frame(const char* name = "Frame") {
    return tpl::Node(name, {tpl::Rect(400, 300), tpl::Script("EditMap.Frame")},
                     {tpl::Node("CloseBtn", {tpl::Rect(30, 30), tpl::Type("Image"), tpl::Script("UIButton")}), tpl::Label("title"),
                      Button("confirmBtn"), Button("cancelBtn"), Button("applyBtn")});
}
inline Json InputField(const char* name) { return tpl::Node(name, {tpl::Rect(300, 60), tpl::Type("InputField")}); }
inline Json KitButton(const char* name) { return tpl::Node(name, {tpl::Rect(100, 40), tpl::Type("Image"), tpl::Type("Button")}); }

// The global variable editor and its count dialog.
inline void WriteVariableDialogs(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_EditGlobalCommonDialog::PATH,
                       tpl::Node("EditGlobalCommonDialog", {tpl::Rect(800, 600)},
                                 {tpl::Label("Text_name"), InputField("InputField_name"), Frame("frame"), Button("editBtn"),
                                  CommonGrid("grid")}));
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_ChangeVariableRangeDialog::PATH,
                       tpl::Node("ChangeVariableRangeDialog", {tpl::Rect(400, 300)},
                                 {KitButton("Btn_bg"), InputField("InputField_value"), KitButton("Btn_confirm"),
                                  KitButton("Btn_cancel")}));
}

// The sprite picker and its page.
inline void WriteImageDialogs(const std::filesystem::path& store) {
    Json tab = RadioButton("tab", "tab_item");
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_EditImageDialog::PATH,
                       tpl::Node("EditImageDialog", {tpl::Rect(800, 600)},
                                 {tpl::Plain("GO_anchor"), tpl::Label("Text_size"), tpl::Label("Text_name"), tpl::Plain("GO_pages"),
                                  Frame("Frame"),
                                  tpl::Node("tabs", {tpl::Rect(800, 40), tpl::Script("UITabs", {{"resource", tpl::Ref("tab_item")}})},
                                            {tab})}));
    tpl::WriteTemplate(
        store, UIWrapper::UIWrapper_SpritesPage::PATH,
        tpl::Node("SpritesPage", {tpl::Rect(600, 400), tpl::Script("SpritesPage")},
                  {tpl::Node("Scroll View", {tpl::Rect()},
                             {tpl::Node("Viewport", {tpl::Rect()},
                                        {tpl::Node("sprites", {tpl::Rect(600, 400), tpl::Script("UIGrid", {{"resource", tpl::Ref("sprite_item")}})},
                                                   {RadioButton("item", "sprite_item")})})})}));
}

// The main view (its menu bar "top") and the map picker it opens.
inline void WriteMainView(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_EditTileMapUIView::PATH,
                       tpl::Node("EditTileMapUIView", {tpl::Rect(1920, 1080)}, {MenuGrid("top", "EditMap.TopMenu", "bar_item")}));
    Json item = tpl::Node("MapItem", {tpl::Rect(200, 30), tpl::Type("Image"), tpl::Script("UIButton")}, {tpl::Label("title")},
                          "map_item", false);
    Json grid = tpl::Node("maps", {tpl::Rect(300, 200), tpl::Script("UIGrid", {{"resource", tpl::Ref("map_item")}})});
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_TilemapSelectDialog::PATH,
                       tpl::Node("TilemapSelectDialog", {tpl::Rect(600, 400)},
                                 {Frame("Frame"), tpl::Node("Scroll View", {tpl::Rect()}, {tpl::Node("Viewport", {tpl::Rect()}, {grid})}),
                                  item}));
}

// The tile marker.
inline void WriteGizmos(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_GizmosUI::PATH,
                       tpl::Node("GizmosUI", {tpl::Rect(64, 64), tpl::Script("GizmosUI")},
                                 {tpl::Image("Image_terrain"), tpl::Plain("GO_loader"), tpl::Label("Text_tag"),
                                  tpl::Image("Image_tag"), tpl::Label("Text_pass")}));
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_SelectedGizmos::PATH,
                       tpl::Node("SelectedGizmos", {tpl::Rect(64, 64), tpl::Type("Image")}));
}

// The pop-up menu's template at its catalogue path.
inline void WriteMenu(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_Menu::PATH, MenuGrid("Menu", "EditMap.Menu", "menu_item"));
}

}  // namespace testing_support::editor_templates
