/*
 * Writes two page templates into the given store, at the paths the dialog and its row class name
 * themselves. A test calls it before opening the floor award page.
 */
#pragma once
// Stub templates of the cave's award pages, with the child names their
// bindings read.
#include <filesystem>

#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "tests/support/award_templates.h"
#include "ui/bindings/generated/EndlessCave.h"

namespace cave_testing {

// The floor award page and its row.
inline void WriteFloorAwardTemplates(const std::filesystem::path& store) {
    namespace tpl = testing_support::award_templates;
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    // GO_Container starts empty. The nesting matters as well as the names: Content holds the
    // labels and FloorAwardPanel, which holds the container.
    tpl::WriteFile(store / UIWrapper::UIWrapper_EndlessCaveFloorAwardDialog::PATH,
                   tpl::TemplateText(Node("EndlessCaveFloorAwardDialog", {Rect(1000, 800)},
                                          {Node("Content", {Rect(1000, 800)},
                                                {Label("Text_TitleText"), Label("Text_ClickTipsText"),
                                                 Node("FloorAwardPanel", {Rect()}, {tpl::Plain("GO_Container")})})})));
    // The lock image sits beside the floor number inside FloorAwardInfo, while the award list
    // container is a sibling of that group.
    tpl::WriteFile(store / EndlessCaveFloorAwardInfoCtrl::PATH,
                   tpl::TemplateText(Node("EndlessCaveFloorAwardInfo", {Rect(900, 100)},
                                          {Node("FloorAwardInfo", {Rect()},
                                                {Label("Text_FloorNum"), Node("Image_LockImg", {Rect(), tpl::Type("Image")})}),
                                           tpl::Plain("GO_AwardListContainer")})));
}

}  // namespace cave_testing
