#pragma once
// The system-information overlay: a frame-time label drawn at the top-left
// corner every frame, and a panel with the system summary, the feature list
// and three display settings (target frame rate, vertical sync, render
// resolution) that apply at once and revert unless confirmed within 3 s of
// game time. Nothing in the game creates it: it exists where a developer
// calls Create() or a test scene carries the template.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/system_info.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class ZRSystemInfoPanel : public HotBehaviour {
    ZR_CLASS(ZRSystemInfoPanel, HotBehaviour, "ZRSystemInfoPanel")

public:
    static constexpr const char* resPath = "Prefabs/Common/ZRSystemInfoPanel";
    static constexpr const char* kSaveQuestion = "确认保存当前配置？";
    static constexpr float kConfirmSeconds = 3;

    eng::Ref<eng::Button> openButton, closeButton;
    eng::Ref<eng::SceneObject> infoPanel;
    eng::Ref<eng::Text> infoText;
    eng::Ref<eng::SceneObject> optionPanel;
    eng::Ref<eng::SceneObject> eventSystem;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::SceneObject> dialog;
    eng::Ref<eng::Text> dialogText;
    eng::Ref<eng::Button> buttonYes, buttonNo;
    eng::Ref<eng::InputField> targetFrameRate;
    eng::Ref<eng::Dropdown> vSyncCount;
    eng::Ref<eng::Dropdown> renderScale;
    // The view buttons of the panel area.
    eng::Ref<eng::Button> systemButton, featuresButton, optionsButton;

    std::vector<std::string> renderScaleOptions;
    std::vector<eng::Resolution> scaleResolutions;
    // The smoothed frame time.
    float deltaTime = 0;

    // The label's style: upper-left, a font of the screen's height × 2 / 50, green.
    static const eng::gui::GuiStyle& fpsStyle();

    static void Create();
    static void Destroy();
    static eng::SceneObject* Instance();

    void OpenPanel();
    void ClosePanel();
    void ViewSystem();
    void ViewFeatures();
    void ViewOptions();
    void OnSetTargetFrameRate();
    void OnSetVSync();
    void OnSetRenderScale();

    const eng::Resolution& curRes() const { return _curRes; }
    int curScaleOptionIndex() const { return _curScaleOptionIndex; }

    void Start();
    void OnDestroy();
    void Update() override;

private:
    void InitPanel();
    void WireControls();
    void SwitchContent(eng::SceneObject& content);
    void RequestSaveSettings(std::function<void()> onClickYes, std::function<void()> onClickNoOrTimeout);
    // Reverts the change still waiting for its confirmation, and closes its dialog.
    void RevertOpenRequest();
    void CloseDialog();
    eng::Routine Countdown(std::shared_ptr<bool> closed, std::function<void()> onTimeout);

    eng::Resolution _curRes;
    int _curScaleOptionIndex = 0;
    std::shared_ptr<bool> _openRequest;  // the open confirmation's end mark
    std::function<void()> _openRevert;   // and its No-or-time-out action
};
