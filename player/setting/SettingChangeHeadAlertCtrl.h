#pragma once
// The head and frame dialog: the face of the player's head widget, chosen from
// the owned hero cards and the role's own face, and one of the three frames.
// Opened by its static Show alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class PlayerHeadCtrl;
class ZrCommonButton;

class SettingPlayerHeadIconCtrl : public HotBehaviour {
    ZR_CLASS(SettingPlayerHeadIconCtrl, HotBehaviour, "SettingPlayerHeadIconCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Setting/SettingPlayerHeadIcon";
    // Set on the template.
    eng::Ref<eng::RawImage> headIcon;
    eng::Ref<eng::Toggle> selfToggle;
    std::string _StrFaceIcon;

    static std::shared_ptr<SettingPlayerHeadIconCtrl> Show(eng::Transform* parent, const std::string& faceId);
    void SetGroupToggle(eng::ToggleGroup* group);
    const std::string& GetIconId() const { return _StrFaceIcon; }
};

class SettingPlayerFrameIconCtrl : public HotBehaviour {
    ZR_CLASS(SettingPlayerFrameIconCtrl, HotBehaviour, "SettingPlayerFrameIconCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Setting/SettingPlayerFrameIcon";
    // Set on the template.
    eng::Ref<eng::Image> FrameIcon;
    eng::Ref<eng::Toggle> selfToggle;
    int _intFrameId = 0;

    static std::shared_ptr<SettingPlayerFrameIconCtrl> Show(eng::Transform* parent, int frameId);
    void SetGroupToggle(eng::ToggleGroup* group);
    int GetIconId() const { return _intFrameId; }
};

class SettingChangeHeadAlertCtrl : public HotBaseDialog {
    ZR_CLASS(SettingChangeHeadAlertCtrl, HotBaseDialog, "SettingChangeHeadAlertCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Setting/SettingChangeHeadAlert";
    static constexpr const char* kHeadCmd = "main.logic_player_information.on_updateHeadFaceIcon";
    static constexpr const char* kFrameCmd = "main.logic_player_information.on_updateHeadFrameIcon";
    static constexpr int kFrames[] = {1, 2, 3};

    // Set on the template.
    eng::Ref<eng::RawImage> Bg;
    eng::Ref<eng::Text> PlayerNickName;
    eng::Ref<eng::SceneObject> PlayerHeadGo;
    // ZrCommonButton, bound as the buttons they are.
    eng::Ref<eng::Button> ZrHeadBtn, ZrFrameBtn;
    eng::Ref<eng::SceneObject> HeadGo, FrameGo;
    eng::Ref<eng::ToggleGroup> selfHeadToggleGroup, selfFrameToggleGroup;

    std::vector<eng::Ref<eng::Toggle>> PlayerSettingToggleList;
    std::vector<eng::Ref<eng::SceneObject>> PlayerSettingPannlesList;
    std::string UsingHeadFaceIconStr, SelectedHeadFaceIconStr;
    int UsingFrameIconId = 0, SelectedFrameIconId = 0;
    std::function<void(const std::string&)> RefreshHeadImg;
    std::function<void(int)> RefreshFrameImg;
    std::shared_ptr<PlayerHeadCtrl> playerHeadCtrl;
    std::vector<std::shared_ptr<SettingPlayerHeadIconCtrl>> headIcons;
    std::vector<std::shared_ptr<SettingPlayerFrameIconCtrl>> frameIcons;

    static std::shared_ptr<SettingChangeHeadAlertCtrl> Show();
    void Init();
    void SetOnChangeHeadFaceIconRefreshHeadImg(std::function<void(const std::string&)> action) {
        RefreshHeadImg = std::move(action);
    }
    void SetOnChangeFrameIconRefreshFrameImg(std::function<void(int)> action) { RefreshFrameImg = std::move(action); }
    void OnChoseClickHead(const std::string& face);
    void OnChoseClickFrame(int id);
    void OnClickHeadOk();
    void OnClickFrameOk();
    void OnClickClose() { HideDialog(); }

private:
    std::weak_ptr<SettingChangeHeadAlertCtrl> Self();
    void ShowTabPage();
    // Sends one change; on success the player data, the new value's action,
    // the banner and toast 1053; on an error the value in use before.
    void SendChange(const char* cmd, const eng::Json& args, std::function<void()> onDone, std::function<void()> restore);
};
