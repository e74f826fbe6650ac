#pragma once
// The settings screen's templates for tests: the view and the signature and
// guest-bind dialogs from their binding skeletons (every node given a
// rectangle), and the rename dialog with its buttons.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/recharge_templates.h"
#include "tests/support/tree_paths.h"

namespace testing_support {

namespace setting_templates {
namespace tpl = award_templates;
using tpl::Json;

inline constexpr const char* kSettingNew = "BuildOut/ScenePrefabs/SettingNew/";

inline void CopySettingSkeleton(const std::filesystem::path& store, const std::string& name) {
    const std::string rel = std::string(kSettingNew) + name + ".prefab";
    std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / rel, std::ios::binary);
    Json file = Json::parse(in);
    recharge_templates::RechargeFurnish(file["root"]);
    tpl::WriteTemplate(store, rel, file["root"]);
}

inline Json NameButton(const char* name, const char* method) {
    return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"), tpl::ClickCalls(method)});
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
}  // namespace setting_templates

inline void WriteSettingTemplates(const std::filesystem::path& store) {
    using namespace setting_templates;
    CopySettingSkeleton(store, "SettingView");
    CopySettingSkeleton(store, "SettingChangeSignatureDialog");
    CopySettingSkeleton(store, "GuestBindDialog");
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Setting/SettingChangeNameAlert.prefab", NameAlert());
}

}  // namespace testing_support
