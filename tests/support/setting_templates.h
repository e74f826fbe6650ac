#pragma once
// The settings screen's templates for tests: the view and the signature and
// guest-bind dialogs from their binding skeletons (every node given a
// rectangle), and the rename dialog with its buttons; and the answer of the
// screen's resource row.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json.h"
#include "player/setting/SettingView.h"
#include "tests/support/award_templates.h"
#include "tests/support/recharge_templates.h"
#include "tests/support/tree_paths.h"

namespace testing_support {

namespace setting_templates {
namespace tpl = award_templates;
using tpl::Json;

inline constexpr const char* kSettingNew = "BuildOut/ScenePrefabs/SettingNew/";

inline Json SettingSkeleton(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / (std::string(kSettingNew) + name + ".prefab"),
                     std::ios::binary);
    Json file = Json::parse(in);
    recharge_templates::RechargeFurnish(file["root"]);
    return file["root"];
}

inline void CopySettingSkeleton(const std::filesystem::path& store, const std::string& name) {
    tpl::WriteTemplate(store, std::string(kSettingNew) + name + ".prefab", SettingSkeleton(name));
}

inline Json NameButton(const char* name, const char* method) {
    return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"), tpl::ScriptClick(method)});
}

// "Setting/SettingChangeNameAlert": input, free notice, cost holder, and the
// random, confirm and close buttons calling the dialog's handlers.
inline Json NameAlert() {
    return tpl::Node("SettingChangeNameAlert",
                     {tpl::Rect(1920, 1080),
                      tpl::Script("SettingChangeNameAlertCtrl", {{"Bg", tpl::Ref("bg")},
                                                                 {"InputText", tpl::Ref("input")},
                                                                 {"CostResGo", tpl::Ref("cost")},
                                                                 {"FreeTips", tpl::Ref("free")}})},
                     {tpl::Raw("Bg", "bg"),
                      tpl::Node("InputText", {tpl::Rect(), tpl::Type("InputField")}, {}, "input"),
                      tpl::Node("CostResGo", {tpl::Rect()}, {}, "cost"), tpl::Node("FreeTips", {tpl::Rect()}, {}, "free"),
                      NameButton("RandomBtn", "OnClickRandomName"), NameButton("SureBtn", "onClickSureForChangeName"),
                      NameButton("CloseBtn", "OnClickClose")},
                     "root");
}

// "Setting/SettingChangeHeadAlert": the two tabs and pages at their paths, the
// preview holder, the icon holders with their groups and the two confirm buttons.
inline Json HeadAlert() {
    auto tab = [](const char* name) { return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"), tpl::Type("Toggle")}); };
    auto group = [](const char* name, const char* id) {
        return tpl::Node(name, {tpl::Rect(), tpl::Type("ToggleGroup")}, {}, id);
    };
    auto confirm = [](const char* name, const char* id) {
        return tpl::Node(name, {tpl::Rect(200, 80), tpl::Type("Image"), {{"type", "ZrCommonButton"}}}, {}, id);
    };
    return tpl::Node(
        "SettingChangeHeadAlert",
        {tpl::Rect(1920, 1080),
         tpl::Script("SettingChangeHeadAlertCtrl",
                     {{"Bg", tpl::Ref("bg")},           {"PlayerNickName", tpl::Ref("nick")},
                      {"PlayerHeadGo", tpl::Ref("preview")}, {"ZrHeadBtn", tpl::Ref("headOk")},
                      {"ZrFrameBtn", tpl::Ref("frameOk")},  {"HeadGo", tpl::Ref("heads")},
                      {"FrameGo", tpl::Ref("frames")},      {"selfHeadToggleGroup", tpl::Ref("heads")},
                      {"selfFrameToggleGroup", tpl::Ref("frames")}})},
        {tpl::Raw("Bg", "bg"),
         tpl::Node("content", {tpl::Rect()},
                   {tpl::Node("Palyer", {tpl::Rect()},
                              {tpl::Node("toggleBtns", {tpl::Rect()}, {tab("HeadBtn"), tab("HeadFrameBtn")})}),
                    tpl::Node("SettingPannles", {tpl::Rect()},
                              {tpl::Node("ConnectorHead", {tpl::Rect()}, {group("HeadGo", "heads"), confirm("ZrHeadBtn", "headOk")}),
                               tpl::Node("ConnectorFrame", {tpl::Rect()},
                                         {group("FrameGo", "frames"), confirm("ZrFrameBtn", "frameOk")})})}),
         tpl::Label("PlayerNickName", "nick"), tpl::Node("PlayerHeadGo", {tpl::Rect()}, {}, "preview"),
         NameButton("CloseBtn", "OnClickClose")},
        "root");
}


// The node at `path` (child names joined by "/") below `root`.
inline Json& SettingChild(Json& root, const std::string& path) {
    Json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Json* next = nullptr;
        for (Json& child : (*node)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) throw std::runtime_error("no child " + name);
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return *node;
}

// The settings screen a pointer can work: the section tabs are pictures in a
// group in a column at the left, the profile's on first; each switch has its
// two faces calling it, the logout button a picture; the system section's
// rows stand apart in the lower half, clear of the top bar.
inline Json ClickableSettingView() {
    Json view = SettingSkeleton("SettingView");
    Json& tabs = SettingChild(view, "Content/SettingToggles");
    tabs["id"] = "settingTabs";
    tabs["components"].push_back(tpl::Type("ToggleGroup"));
    float y = -200;
    for (Json& tab : tabs["children"]) {
        for (Json& c : tab["components"])
            if (c.value("type", "") == "Toggle") {
                c["group"] = {{"ref", "settingTabs"}, {"component", "ToggleGroup"}};
                c["is_on"] = tab.value("name", "") == "Toggle_PersonalInfoToggle";
            }
        tab["components"].push_back(tpl::Type("Image"));
        tpl::PlaceAt(tab, -700, y);
        y -= 130;
    }
    const struct {
        const char* row;
        float y;
    } rows[] = {{"top", -200}, {"middle", -330}, {"bottom", -460}};
    for (const auto& r : rows) {
        Json& row = SettingChild(view, std::string("Content/SettingPannles/GO_systemSetting/") + r.row);
        tpl::PlaceAt(row, 0, r.y);
        float x = -300;
        for (Json& item : row["children"]) {
            tpl::PlaceAt(item, x, 0);
            x += 300;
            const std::string name = item.value("name", "");
            if (name.rfind("Switch_", 0) != 0) {
                // The logout button: a picture a pointer reaches.
                item["components"].push_back(tpl::Type("Image"));
                continue;
            }
            const std::string id = "sw_" + name;
            item["id"] = id;
            auto face = [&id](const char* faceName, const std::string& faceId, const char* method) {
                Json calls = Json::array({{{"target", {{"ref", id}, {"component", "SwitchController"}}}, {"method", method}}});
                return Json{{"id", faceId},
                            {"name", faceName},
                            {"components", Json::array({tpl::Rect(), tpl::Type("Image"), {{"type", "Button"}, {"on_click", calls}}})},
                            {"children", Json::array()}};
            };
            item["children"] = Json::array({face("BtnON", id + "_on", "OnBtnClickOn"), face("BtnOFF", id + "_off", "OnBtnClickOff")});
            for (Json& c : item["components"])
                if (c.value("type", "") == "SwitchController") {
                    c["BtnON"] = tpl::Ref((id + "_on").c_str());
                    c["BtnOFF"] = tpl::Ref((id + "_off").c_str());
                }
        }
    }
    return view;
}

// The change-model dialog with its tab item (a button) inside the tabs.
inline Json ChangeModelDialog() {
    Json dialog = SettingSkeleton("ChangeModelDialog");
    Json option = SettingSkeleton("ModelOptions");
    option["id"] = "modelOption";
    option["components"].push_back({{"type", "HotBehaviourRef"}, {"hotBehaviourName", "UIButton"}});
    Json& tabs = SettingChild(dialog, "Content/optionToggles");
    for (Json& c : tabs["components"])
        if (c.value("type", "") == "HotBehaviourRef") c["_referencesObject"] = {{"resource", {{"ref", "modelOption"}}}};
    tabs["children"] = Json::array({option});
    return dialog;
}

// The frame item: its lock a picture, its frame picture with a palette effect.
inline Json FrameItem() {
    Json item = SettingSkeleton("ShowFrameItem");
    SettingChild(item, "GO_LOCK")["components"].push_back(tpl::Type("Image"));
    SettingChild(item, "Image_Frame")["components"].push_back({{"type", "PaletteEffect"}});
    return item;
}

// The pet page with a title and an icon on its use button.
inline Json PetPage() {
    Json page = SettingSkeleton("PetPage");
    SettingChild(page, "right/UseBtn")["children"] =
        Json::array({tpl::Node("title", {tpl::Rect(), tpl::Type("Text")}), tpl::Node("icon", {tpl::Rect(), tpl::Type("Image")})});
    return page;
}

// A role sprite: a picture with its animator.
inline Json RoleModel(const char* name) { return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"), tpl::Type("Animator")}); }

inline Json HeadIcon(const char* script, const char* picture, const char* pictureType) {
    return tpl::Node(script, {tpl::Rect(), tpl::Type("Image"), tpl::Type("Toggle"),
                              tpl::Script(script, {{picture, tpl::Ref("pic")}, {"selfToggle", tpl::Ref("root")}})},
                     {tpl::Node(picture, {tpl::Rect(), tpl::Type(pictureType)}, {}, "pic")}, "root");
}
}  // namespace setting_templates

// The game server's answer to the screen's resource row: `amounts` of its six
// pairs in order (0 past the end), with their static rows.
inline eng::Json SettingResAnswer(const std::vector<int64_t>& amounts) {
    eng::Json dynamic = eng::Json::object(), statics = eng::Json::object();
    for (size_t i = 0; i < SettingView::ResPairs().size(); ++i) {
        const auto& pair = SettingView::ResPairs()[i];
        const std::string type = std::to_string(pair[0]), id = std::to_string(pair[1]);
        dynamic[type][id] = {{"r_num", i < amounts.size() ? amounts[i] : 0}};
        statics[type][id] = {{"r_type", type}, {"r_id", pair[1]}, {"name", "r" + id}, {"desc", ""},
                             {"img", "big;icon" + id}, {"params", ""}, {"forward", ""}, {"rarity", 1}};
    }
    return eng::Json{{"dynamic_data", dynamic}, {"static_data", statics}};
}

inline void WriteSettingTemplates(const std::filesystem::path& store) {
    using namespace setting_templates;
    tpl::WriteTemplate(store, std::string(kSettingNew) + "SettingView.prefab", ClickableSettingView());
    CopySettingSkeleton(store, "SettingChangeSignatureDialog");
    CopySettingSkeleton(store, "GuestBindDialog");
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Setting/SettingChangeNameAlert.prefab", NameAlert());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Setting/SettingChangeHeadAlert.prefab", HeadAlert());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Setting/SettingPlayerHeadIcon.prefab",
                       HeadIcon("SettingPlayerHeadIconCtrl", "headIcon", "RawImage"));
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Setting/SettingPlayerFrameIcon.prefab",
                       HeadIcon("SettingPlayerFrameIconCtrl", "FrameIcon", "Image"));
}

// The change-model dialog, its pages, items and model dialogs, the role
// sprites of `models` and the pet models of `pets`.
inline void WriteModelTemplates(const std::filesystem::path& store, const std::vector<std::string>& models,
                                const std::vector<std::string>& pets = {}) {
    using namespace setting_templates;
    tpl::WriteTemplate(store, std::string(kSettingNew) + "ChangeModelDialog.prefab", ChangeModelDialog());
    for (const char* name : {"RolePage", "ShowModelItem", "ChoseModelDialog", "ModelScoreDialog", "ModelScoreItem",
                             "ModelScoreUpDialog", "PetItem", "FramePage"})
        CopySettingSkeleton(store, name);
    tpl::WriteTemplate(store, std::string(kSettingNew) + "ShowFrameItem.prefab", FrameItem());
    tpl::WriteTemplate(store, std::string(kSettingNew) + "PetPage.prefab", PetPage());
    for (const std::string& model : models)
        tpl::WriteTemplate(store, std::string(SettingView::kHeroModelRoot) + model + ".prefab", RoleModel(model.c_str()));
    for (const std::string& pet : pets)
        tpl::WriteTemplate(store, std::string(SettingView::kPetRoot) + pet + ".prefab", RoleModel(pet.c_str()));
}

}  // namespace testing_support
