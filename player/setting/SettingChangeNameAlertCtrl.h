#pragma once
// The rename dialog: a nickname typed or drawn at random from the server, free
// while the server says so and otherwise at the configured cost. The client
// refuses only an empty or unchanged name; every other check is the server's.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class SettingChangeNameAlertCtrl : public HotBaseDialog {
    ZR_CLASS(SettingChangeNameAlertCtrl, HotBaseDialog, "SettingChangeNameAlertCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Setting/SettingChangeNameAlert";
    static constexpr const char* kFreeCmd = "main.logic_player_information.on_checkPlayerChangeNameFree";
    static constexpr const char* kRandomCmd = "main.logic_player_information.on_randomName";
    static constexpr const char* kRenameCmd = "main.logic_player_information.on_updatePlayerName";
    static constexpr const char* kCostKey = "setting_change_name_cost";

    // Set on the template.
    eng::Ref<eng::RawImage> Bg;
    eng::Ref<eng::InputField> InputText;
    eng::Ref<eng::SceneObject> CostResGo;
    eng::Ref<eng::SceneObject> FreeTips;

    std::function<void(const std::string&)> _RefreshNickName;

    // A new dialog under the default panel, initialised; none without its template.
    static std::shared_ptr<SettingChangeNameAlertCtrl> Show();
    void Init();
    void SetRefreshNickNameCallBackVoid(std::function<void(const std::string&)> action) {
        _RefreshNickName = std::move(action);
    }
    void OnClickRandomName();
    void onClickSureForChangeName();
    void OnClickClose() { HideDialog(); }

private:
    std::weak_ptr<SettingChangeNameAlertCtrl> Self();
    void ShowCost(bool free);
};
