#pragma once
// The map editor's condition and step dialogs on their generated binding
// skeletons, furnished where the Parts name more than the bindings carry:
// every node a rectangle, the frame's caption "title", the variable button's
// title, the scripts on the rows and items, and the row templates of the
// lists (hidden children of the dialog). The items without a binding (the
// configured-rule item, the dialogue option row) are authored here.
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/editor_templates.h"
#include "tests/support/tree_paths.h"

namespace testing_support::step_dialog_templates {

namespace tpl = award_templates;
using tpl::Json;

inline constexpr const char* kDir = "BuildOut/ScenePrefabs/EditMap/";

// The node named `name`, depth first; throws when there is none.
inline Json& Child(Json& node, const std::string& name) {
    std::function<Json*(Json&)> find = [&](Json& n) -> Json* {
        if (n.value("name", "") == name) return &n;
        if (n.contains("children"))
            for (Json& c : n["children"])
                if (Json* hit = find(c)) return hit;
        return nullptr;
    };
    if (Json* hit = find(node)) return *hit;
    throw std::runtime_error("no template node " + name);
}

// The skeleton's root: every node a rectangle, every editor frame a caption.
inline Json Skeleton(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / (std::string(kDir) + name + ".prefab"), std::ios::binary);
    if (!in) throw std::runtime_error("no skeleton " + name);
    Json root = Json::parse(in)["root"];
    std::function<void(Json&)> furnish = [&](Json& node) {
        Json& components = node["components"];
        if (!components.is_array()) components = Json::array();
        components.insert(components.begin(), tpl::Rect());
        bool frame = false;
        for (const Json& c : components) frame = frame || c.value("hotBehaviourName", "") == "EditMap.Frame";
        if (!node.contains("children")) node["children"] = Json::array();
        for (Json& child : node["children"]) furnish(child);
        if (frame) node["children"].push_back(tpl::Label("title"));
    };
    furnish(root);
    return root;
}

// Gives the first script of `node` its template references.
inline void ScriptRefs(Json& node, Json refs, Json common = Json()) {
    for (Json& c : node["components"])
        if (c.value("type", "") == "HotBehaviourRef") {
            c["_referencesObject"] = std::move(refs);
            if (!common.is_null()) c["_referencesCommon"] = std::move(common);
            return;
        }
    throw std::runtime_error("no script on " + node.value("name", ""));
}

// `root` with `script` (and an image, for a button) on its root.
inline Json WithScript(Json root, const char* script, bool button = false) {
    if (button) root["components"].push_back(tpl::Type("Image"));
    root["components"].push_back(tpl::Script(script));
    return root;
}

// A row template under `root`, referred to by `id`; hidden unless the list
// copies it as it is (a plain list does not wake its copies).
inline void AddRow(Json& root, Json row, const char* id, bool hidden = true) {
    row["id"] = id;
    if (hidden) row["active"] = false;
    root["children"].push_back(std::move(row));
}

inline void Write(const std::filesystem::path& store, const std::string& name, const Json& root) {
    tpl::WriteTemplate(store, std::string(kDir) + name + ".prefab", root);
}

// The picker with its item rows, the two condition editors and the four items.
inline void WriteConditionTemplates(const std::filesystem::path& store) {
    Json picker = Skeleton("ConditionSelectDialog");
    AddRow(picker, WithScript(Skeleton("ConditionSelectItem"), "UIButton", true), "select_item");
    ScriptRefs(Child(picker, "selects"), {{"resource", tpl::Ref("select_item")}});
    Write(store, "ConditionSelectDialog", picker);
    Write(store, "LevelConditionDialog", Skeleton("LevelConditionDialog"));
    Write(store, "GlobalVarsConditionDialog", Skeleton("GlobalVarsConditionDialog"));

    Json vars = WithScript(Skeleton("ConditionGlobalVarsItem"), "ConditionGlobalVarsItem");
    Child(vars, "valueBtn")["children"].push_back(tpl::Label("title"));
    Write(store, "ConditionGlobalVarsItem", vars);
    Write(store, "ConditionLevelItem", WithScript(Skeleton("ConditionLevelItem"), "ConditionLevelItem"));
    Write(store, "ConditionToggleItem", WithScript(Skeleton("ConditionToggleItem"), "ConditionToggleItem"));
    Write(store, "ConditionOtherItem",
          tpl::Node("ConditionOtherItem", {tpl::Rect(), tpl::Script("ConditionOtherItem")},
                    {tpl::Node("Toggle_enable", {tpl::Rect(), tpl::Type("Toggle")}),
                     tpl::Node("InputField_value", {tpl::Rect(), tpl::Type("InputField")})}));
}

// The seven dialogue step dialogs with their rows, and the dialogue option row.
inline void WriteDialogueStepTemplates(const std::filesystem::path& store) {
    Json dialogue = Skeleton("DialogNodeDialog");
    AddRow(dialogue, WithScript(Skeleton("DialogDataItem"), "DialogDataItem", true), "line_item");
    ScriptRefs(Child(dialogue, "dialogs"), {{"resource", tpl::Ref("line_item")}});
    Write(store, "DialogNodeDialog", dialogue);

    Json choice = Skeleton("SelectNodeDialog");
    AddRow(choice, WithScript(Skeleton("SelectOptionItem"), "SelectOptionItem"), "option_item", false);
    ScriptRefs(Child(choice, "options"), {{"item", tpl::Ref("option_item")}}, {{"type", "Single"}});
    Write(store, "SelectNodeDialog", choice);

    for (const char* name : {"PlotTextNodeDialog", "AlertNodeDialog", "EmotionNodeDialog", "EditOtherNodeDialog", "AddEffNodeDialog"})
        Write(store, name, Skeleton(name));

    using tpl::Node, tpl::Rect, tpl::Type;
    tpl::WriteTemplate(
        store, "BuildOut/ScenePrefabs/Dialog/DialogOptionItem.prefab",
        Node("DialogOptionItem",
             {Rect(), tpl::Script("DialogOptionItemCtrl", {{"Name", tpl::Ref("name")},
                                                          {"Count", tpl::Ref("count")},
                                                          {"Des", tpl::Ref("des")},
                                                          {"Icon", tpl::Ref("icon")},
                                                          {"DetailAnchor", tpl::Ref("detail")},
                                                          {"DesAnchor", tpl::Ref("desAnchor")},
                                                          {"OkAnchor", tpl::Ref("ok")}})},
             {Node("DetailAnchor", {Rect()}, {tpl::Label("Name", "name"), tpl::Label("Count", "count"), tpl::Image("Icon", "icon")},
                   "detail", false),
              Node("DesAnchor", {Rect()}, {tpl::Label("Des", "des")}, "desAnchor", false),
              Node("OkAnchor", {Rect()}, {}, "ok", false)}));
}

// The dialogs of the variable, battle, reward and map steps: the battle's
// paged list, the reward faces and the plot rows; the variable picker's own
// templates come from editor_templates::WriteVariableDialogs.
inline void WriteValueAndMapStepTemplates(const std::filesystem::path& store) {
    for (const char* name : {"ChangeValueNodeDialog", "ExpandChangeValueNodeDialog", "CommonNodeDialog", "SwitchNodeDialog",
                             "TeleportNodeDialog", "MapOccupyNodeDialog"})
        Write(store, name, Skeleton(name));

    Json battle = Skeleton("BattleNodeDialog");
    Child(battle, "grid") = editor_templates::CommonGrid("grid", "battle");
    Write(store, "BattleNodeDialog", battle);

    testing_support::WriteAwardTemplates(store);
    Json reward = Skeleton("RewardNodeDialog");
    AddRow(reward, tpl::ResourceItem(), "reward_item");
    ScriptRefs(Child(reward, "resources"), {{"resource", tpl::Ref("reward_item")}});
    Write(store, "RewardNodeDialog", reward);

    Json plots = Skeleton("PlotAnimNodeDialog");
    AddRow(plots, tpl::Node("PlotItem", {tpl::Rect(), tpl::Type("Image"), tpl::Script("UIButton")}, {tpl::Label("title")}),
           "plot_item");
    ScriptRefs(Child(plots, "prefabs"), {{"resource", tpl::Ref("plot_item")}});
    Write(store, "PlotAnimNodeDialog", plots);
}

// The flow page with its step rows (menu entries) and the step kind picker
// with its item rows.
inline void WriteFlowPageTemplates(const std::filesystem::path& store) {
    Json page = WithScript(Skeleton("FlowDetailsPage"), "FlowDetailsPage");
    // The grids copy their row templates as they are: shown ones, beside the grids.
    AddRow(page, editor_templates::MenuItem("row", "flow_row", true), "flow_row", false);
    ScriptRefs(Child(page, "events"), {{"resource", tpl::Ref("flow_row")}});
    Write(store, "FlowDetailsPage", page);

    Json picker = Skeleton("NodeSelectDialog");
    AddRow(picker, WithScript(Skeleton("NodeSelectItem"), "UIButton", true), "node_item", false);
    ScriptRefs(Child(picker, "selects"), {{"resource", tpl::Ref("node_item")}});
    Write(store, "NodeSelectDialog", picker);
}

// The unit editor with its tab row (a flow tab button).
inline void WriteUnitDialogTemplate(const std::filesystem::path& store) {
    Json unit = Skeleton("EditUnitDialog");
    AddRow(unit, tpl::Node("tab", {tpl::Rect(), tpl::Type("Image"), tpl::Script("FlowTabButton")}, {tpl::Label("title")}), "flow_tab",
           false);
    ScriptRefs(Child(unit, "flows"), {{"resource", tpl::Ref("flow_tab")}});
    Write(store, "EditUnitDialog", unit);
}

// The feature step dialogs; the mission progress dialog's two grids get
// title rows.
inline void WriteFeatureStepTemplates(const std::filesystem::path& store) {
    for (const char* name : {"MuseumNodeDialog", "SwitchNodeDialog", "UnlockFunctionNodeDialog", "SubmitNodeDialog"})
        Write(store, name, Skeleton(name));
    Json progress = Skeleton("MissionProgressNodeDialog");
    for (const char* grid : {"missions", "progresses"}) {
        const std::string row = std::string(grid) + "_row";
        AddRow(progress, tpl::Node(row.c_str(), {tpl::Rect(), tpl::Type("Image"), tpl::Script("UIButton")}, {tpl::Label("title")}),
               row.c_str());
        ScriptRefs(Child(progress, grid), {{"resource", tpl::Ref(row.c_str())}});
    }
    Write(store, "MissionProgressNodeDialog", progress);
}

// The mission editor with its tab row, and its page with the step row.
inline void WriteMissionEditorTemplates(const std::filesystem::path& store) {
    Json dialog = Skeleton("EditMissionDialog");
    AddRow(dialog, tpl::Node("mission_tab", {tpl::Rect(), tpl::Type("Image"), tpl::Script("UIButton")}, {tpl::Label("title")}),
           "mission_tab");
    ScriptRefs(Child(dialog, "missions"), {{"resource", tpl::Ref("mission_tab")}});
    Write(store, "EditMissionDialog", dialog);
    Json page = WithScript(Skeleton("EditMissionPage"), "EditMissionPage");
    AddRow(page, tpl::Node("step_row", {tpl::Rect(), tpl::Type("Image"), tpl::Script("UIButton")}, {tpl::Label("title")}),
           "step_row");
    ScriptRefs(Child(page, "progresses"), {{"resource", tpl::Ref("step_row")}});
    Write(store, "EditMissionPage", page);
}

}  // namespace testing_support::step_dialog_templates
