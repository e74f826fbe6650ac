/*
 * Saves JSON prefab trees for an idle-reward panel with its item, and for a forced-collection
 * dialog with its cost entry. The two functions are independent, so a test can call just the one
 * it needs. The panel's script finds its nodes through Ref ids, while the other trees give no ids
 * and rely on child names.
 */
#pragma once
// Stub templates of the idle-reward panel (HookGetRewardViewCtrl) and its
// productivity items, with the child names the panel binds, written into a
// built-in store folder; the overview it opens comes with a blurred mask.
#include <filesystem>
#include <string>

#include "modes/adventure/HookGetRewardViewCtrl.h"
#include "tests/support/award_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/train_point_templates.h"
#include "ui/bindings/generated/Hook.h"

namespace testing_support {

// Fills the store with the panel, its item and the mask, each as a separate template.
inline void WriteHookRewardTemplates(const std::filesystem::path& store) {
    namespace tpl = award_templates;
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    using tpl::Ref;
    // This PATH gets ".prefab" appended, while the item's PATH below is used as it stands. The ids
    // details, time, items and grid must each match a Ref in the script's map.
    tpl::WriteFile(store / (std::string(HookGetRewardViewCtrl::PATH) + ".prefab"),
                   tpl::TemplateText(Node("HookGetRewardView",
                                          {Rect(), {{"type", "ZRUIAnimation"}, {"ChoseAnimationType", "PopIn"}},
                                           tpl::Script("HookGetRewardViewCtrl", {{"btn_details", Ref("details")},
                                                                                 {"time_Lab", Ref("time")},
                                                                                 {"items", Ref("items")},
                                                                                 {"grid", Ref("grid")}})},
                                          {Node("btn_details", {train_point_templates::At(100, 60, 300, 300), tpl::Type("Image"),
                                                                tpl::Type("Button")},
                                                {}, "details"),
                                           Label("time_Lab", "time"), Node("items", {Rect()}, {}, "items"),
                                           Node("grid", {Rect()}, {}, "grid")})));
    // The script has no field map, so Text_num and Image_icon are reachable by name alone.
    tpl::WriteFile(store / UIWrapper::UIWrapper_ProductivityItem::PATH,
                   tpl::TemplateText(Node("ProductivityItem", {Rect(), tpl::Script("UIWrapper.UIWrapper_ProductivityItem")},
                                          {Label("Text_num"), Node("Image_icon", {Rect(), tpl::Type("Image")})})));
    WriteMaskTemplate(store);
}

// The forced-collection dialog: its two texts, the cost holder with its free
// label, the collect and close buttons, and a cost entry.
inline void WriteHookForceTemplates(const std::filesystem::path& store) {
    namespace tpl = award_templates;
    using tpl::Label;
    using tpl::Node;
    using tpl::Rect;
    // All parts hang under Content, so a lookup by path starts there. GO_Cost carries the Text
    // component itself instead of holding a label child, and the two buttons use different script
    // types.
    tpl::WriteFile(store / "BuildOut/ScenePrefabs/Hook/HookForceRewardDialog.prefab",
                   tpl::TemplateText(Node(
                       "HookForceRewardDialog", {Rect()},
                       {Node("Content", {Rect()},
                             {Label("Text_Time"), Label("Text_Times"),
                              Node("GO_Cost", {Rect(), {{"type", "Text"}, {"font_size", 20}, {"text", "free"}}}),
                              Node("forceBtn", {Rect(200, 80), tpl::Type("Image"), tpl::Script("CommonButton")}),
                              Node("closeBtn", {Rect(80, 80), tpl::Type("Image"), tpl::Script("UIButton")})})})));
    // A cost entry is a file of its own, and GO_Cost above starts without any entry inside it.
    tpl::WriteFile(store / "BuildOut/ScenePrefabs/Hook/Cost.prefab",
                   tpl::TemplateText(Node("Cost", {Rect(100, 40)}, {Node("icon", {Rect(), tpl::Type("Image")}), Label("text")})));
}

}  // namespace testing_support
