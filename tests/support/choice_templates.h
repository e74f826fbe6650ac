#pragma once
// The multi-option dialog's templates: the dialog, its option row and the
// talker's head.
#include <filesystem>

#include "flow/MultiOptionsDialog.h"
#include "tests/support/award_templates.h"

namespace testing_support {

inline void WriteChoiceTemplates(const std::filesystem::path& store) {
    namespace t = testing_support::award_templates;
    using t::Json, t::Label, t::Plain, t::Rect, t::Type, t::Script, t::ScriptImage, t::ScriptLabel, t::Raw, t::WriteTemplate;
    // The mask takes a click over the whole screen; the options stand to the
    // right, over it, so a pointer reaches both.
    Json options = t::Node("options", {Rect(), Script("UIGrid")});
    options["components"][0]["anchored_position"] = {600, 0};
    WriteTemplate(store, "BuildOut/ScenePrefabs/Common/MultiOptionsDialog.prefab",
                  t::Node("MultiOptionsDialog", {Rect(600, 400)},
                       {Label("Text_desc"), Plain("GO_Head"), ScriptImage("mask"),
                        t::Node("Btn_mask", {Rect(1920, 1080), Type("Image"), Type("Button")}), std::move(options)}));
    WriteTemplate(store, MultiOptionsDialog::kOptionItem,
                  t::Node("OptionItem", {Rect(200, 40), Type("Image"), Script("UIButton")},
                       {Plain("GO_selected"), ScriptImage("bg"), ScriptImage("icon"), ScriptLabel("title")}));
    WriteTemplate(store, MultiOptionsDialog::kHeadItem,
                  t::Node("NPCDialogHeadItem", {Rect(100, 100), Script("UIWrapper.UIWrapper_NPCDialogHeadItem")},
                       {Label("Text_name"), Raw("RawImage_icon")}));
}

}  // namespace testing_support
