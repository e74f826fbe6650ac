#pragma once
// Stub templates of the carnet dialog and its entry, with the children the
// bindings read: a scroll view 1000 wide over a content 3000 wide, a close
// button, the owner's name, and per entry its stamp, name, date and two
// hidden line images; and the "Carnet" atlas, which answers any sprite name.
#include <filesystem>

#include "tests/support/award_templates.h"

namespace testing_support {

inline void WriteCarnetTemplates(const std::filesystem::path& store) {
    namespace tpl = award_templates;
    using tpl::Node;
    using tpl::Rect;
    using tpl::Type;
    const tpl::Json content = Node("GO_Content", {Rect(3000, 600)}, {}, "content");
    const tpl::Json scroll =
        Node("GO_ScrollView",
             {Rect(1000, 600), {{"type", "ScrollRect"}, {"vertical", false}, {"movement_type", "Clamped"}, {"content", tpl::Ref("content")}}},
             {content});
    const tpl::Json bg = Node("GO_bg", {Rect(1200, 800), Type("Image")},
                              {Node("GO_BtnHide", {Rect(80, 80), Type("Image"), Type("Button")}), scroll});
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Carnet/CarnetDialog.prefab",
                       Node("CarnetDialog", {Rect(1920, 1080)}, {bg, tpl::ScriptLabel("Text"), tpl::ScriptLabel("Text1")}));
    const tpl::Json stamp = Node("GO_yz", {Rect(200, 200)},
                                 {Node("Image_yz", {Rect(150, 150), Type("Image")}), tpl::ScriptLabel("name"),
                                  tpl::ScriptLabel("date")});
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Carnet/CarnetItem.prefab",
                       Node("CarnetItem", {Rect(400, 600)},
                            {stamp, Node("Image_line1", {Rect(120, 10), Type("Image")}, {}, nullptr, false),
                             Node("Image_line2", {Rect(120, 10), Type("Image")}, {}, nullptr, false)}));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/Carnet.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support
