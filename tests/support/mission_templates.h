/*
 * Composes JSON scene nodes into two templates, the dialog and one daily row, and pairs each one's
 * serialised text with an asset path. The small builders for texts, lists and items feed
 * MissionDialog and DailyMissionItem, and Files turns the two results into strings. Nothing is
 * written to disk here, so the caller has to store the pairs. Lists find their item template by
 * id, so a name passed to List has to match an id set on an item in the same template.
 */
#pragma once
// Stub templates of the mission dialog: the children its binding takes, the
// tab, branch and box lists with their item templates (kept apart under an
// inactive holder, since a list clears its own children), and the daily row.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {
namespace mission_templates {

namespace tpl = award_templates;
using eng::Json;

inline Json Text(const char* name) { return tpl::Node(name, {tpl::Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}}); }
// `item` none: a list whose items its owner adds itself.
inline Json List(const char* name, const char* item = nullptr, const char* type = "None") {
    // Without an item the refs stay an empty object, so the script carries no "item" key at all
    // instead of a reference to nothing.
    Json refs = Json::object();
    if (item) refs["item"] = tpl::Ref(item);
    Json script = tpl::Script("UIList", std::move(refs));
    script["_referencesCommon"] = {{"type", type}};
    return tpl::Node(name, {tpl::Rect(800, 100), std::move(script)});
}
// Tabs and branches share this node name and layout; only the id tells the two templates apart,
// and it is the id that a list's reference uses.
inline Json MissionItem(const char* id) {
    return tpl::Node("MissionItem", {tpl::Rect(200, 60), tpl::Script("UIWrapper.UIWrapper_MissionItem")},
                     {tpl::Node("Content", {tpl::Rect()}, {tpl::Image("Image_pressbg"), Text("Text_title"), tpl::Plain("GO_reddot")})},
                     id);
}
// The id is fixed to "box", which the "boxes" list refers to, so a dialog can hold this template
// once.
inline Json RewardItem() {
    return tpl::Node("DailyMissionRewardItem", {tpl::Rect(80, 80), tpl::Script("UIWrapper.UIWrapper_DailyMissionRewardItem")},
                     {tpl::Plain("GO_monster"), tpl::Plain("GO_Eff"),
                      tpl::Node("Image_close", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Animator")}),
                      tpl::Image("Image_open"), Text("Text_score"), List("rewards")},
                     "box");
}
inline Json MissionDialog() {
    using tpl::Node;
    using tpl::Plain;
    Json details = Node("GO_missionDetails", {tpl::Rect()},
                        {Text("Text_mission"), Text("Text_desc"), Text("Text_progress"),
                         Node("Btn_goto", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Type("Button")}),
                         List("rewards")});
    // The "items" node starts 0 high and has no item reference, unlike "boxes", which names its
    // template.
    Json daily = Node("GO_Daily", {tpl::Rect()},
                      {Node("Slider_progress", {tpl::Rect(820, 20), tpl::Type("Slider")}),
                       Node("GO_Xiaoren", {tpl::Rect()}, {Plain("GO_Arrow", nullptr, false)}),
                       Node("HotImage", {tpl::Rect()}, {Text("Text_total")}),
                       Node("Scroll View", {tpl::Rect()},
                            {Node("Viewport", {tpl::Rect()},
                                  {Node("items", {tpl::Rect(800, 0), tpl::Script("DailyMissionGrid")})})}),
                       List("boxes", "box", "Button")});
    Json content = Node("Content", {tpl::Rect(1600, 900)},
                        {details, daily, Node("Btn_close", {tpl::Rect(60, 60), tpl::Type("Image"), tpl::Type("Button")}),
                         Node("GO_branch", {tpl::Rect()}, {Node("Viewport", {tpl::Rect()}, {List("branches", "branch", "Single")})}),
                         List("toggles", "tab", "Single")});
    // The ids "tab", "branch" and "box" here answer the references of "toggles", "branches" and
    // "boxes"; renaming one means changing both places. The null is the holder's own id, which
    // nothing refers to.
    Json holder = Node("Templates", {tpl::Rect()}, {MissionItem("tab"), MissionItem("branch"), RewardItem()}, nullptr, false);
    return Node("MissionDialog", {tpl::Rect(1600, 900)},
                {content, Node("Backgrounds", {tpl::Rect()}, {tpl::ScriptImage("Image")}), holder});
}
// This template is a file of its own, so it needs no id and no place in the dialog's holder.
inline Json DailyMissionItem() {
    using tpl::Node;
    return Node("DailyMissionItem", {tpl::Rect(800, 100)},
                {Node("Btn_goto", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Type("Button")}),
                 Node("Btn_receive", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Type("Button")}), Text("Text_content"),
                 Node("Slider_progress", {tpl::Rect(300, 20), tpl::Type("Slider")}), Text("Text_progress"),
                 tpl::Plain("GO_got"), List("rewards")});
}

// Asset path and template text of each.
inline std::vector<std::pair<std::string, std::string>> Files() {
    return {{"BuildOut/ScenePrefabs/Mission/MissionDialog.prefab", tpl::TemplateText(MissionDialog())},
            {"BuildOut/ScenePrefabs/Mission/DailyMissionItem.prefab", tpl::TemplateText(DailyMissionItem())}};
}

}  // namespace mission_templates
}  // namespace testing_support
