/*
 * Writes the two prefab templates a submission dialog test needs, the dialog itself and the row
 * for one resource, into the store folder it is given. Both paths come from the generated UI
 * bindings, so the files land where those bindings point. No template references are passed to the
 * scripts, so node names and nesting are all that tells the children apart.
 */
#pragma once
// The submission dialog's templates for tests: the dialog with its frame,
// submit button (a greyable icon) and resource grid, and the row of one
// resource.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "ui/bindings/generated/Adventure.h"

namespace testing_support {

inline void WriteSubmitTemplates(const std::filesystem::path& store) {
    namespace tpl = award_templates;
    // The icon sits inside the button and starts with a gray of 0.5. The grid starts with no rows.
    tpl::WriteTemplate(
        store, UIWrapper::UIWrapper_SubmitResourceDialog::PATH,
        tpl::Node("SubmitResourceDialog", {tpl::Rect(600, 400)},
                  {tpl::Node("frame", {tpl::Rect(600, 400), tpl::Script("CommonFrame")},
                             {tpl::Label("title"), tpl::Node("close", {tpl::Rect(40, 40), tpl::Type("Image"),
                                                                      tpl::Type("Button"), tpl::Script("UIButton")})}),
                   tpl::Node("submitBtn", {tpl::Rect(120, 40), tpl::Type("Image"), tpl::Type("Button"), tpl::Script("CommonButton")},
                             {tpl::Node("icon", {tpl::Rect(40, 40), tpl::Type("Image"), {{"type", "PaletteEffect"}, {"gray", 0.5}}})}),
                   tpl::Node("resources", {tpl::Rect(400, 200), tpl::Script("UIGrid")})}));
    // The row nests a whole ResourceItem with its own content and count, beside the row's title.
    tpl::WriteTemplate(store, UIWrapper::UIWrapper_SubmitResourceItem::PATH,
                       tpl::Node("SubmitResourceItem", {tpl::Rect(100, 100), tpl::Script("SubmitResourceItem")},
                                 {tpl::Node("item", {tpl::Rect(), tpl::Script("ResourceItem")},
                                            {tpl::Plain("GO_content"), tpl::ScriptLabel("count")}),
                                  tpl::ScriptLabel("title")}));
}

}  // namespace testing_support
