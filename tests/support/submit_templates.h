#pragma once
// Stub templates of the resource submission dialog and its rows, with the
// children their bindings take.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "ui/bindings/generated/Adventure.h"

namespace testing_support {

inline void WriteSubmitResourceTemplates(const std::filesystem::path& store) {
    using namespace award_templates;
    WriteTemplate(
        store, UIWrapper::UIWrapper_SubmitResourceDialog::PATH,
        Node("SubmitResourceDialog", {Rect(600, 400)},
             {Node("frame", {Rect(600, 400), Script("CommonFrame")},
                   {Label("title"), Node("close", {Rect(40, 40), Type("Image"), Type("Button"), Script("UIButton")})}),
              Node("submitBtn", {Rect(120, 40), Type("Image"), Type("Button"), Script("CommonButton")},
                   {Node("icon", {Rect(40, 40), Type("Image"), {{"type", "PaletteEffect"}, {"gray", 0.5}}})}),
              Node("resources", {Rect(400, 200), Script("UIGrid")})}));
    WriteTemplate(store, UIWrapper::UIWrapper_SubmitResourceItem::PATH,
                  Node("SubmitResourceItem", {Rect(100, 100), Script("SubmitResourceItem")},
                       {Node("item", {Rect(), Script("ResourceItem")}, {Plain("GO_content"), ScriptLabel("count")}),
                        ScriptLabel("title")}));
}

}  // namespace testing_support
