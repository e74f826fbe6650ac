#pragma once
// Buttons. UIButton is the framework's own: its look follows a four-state
// controller ("up", "down", "disabled", "over"), it shrinks to 0.95 and plays
// the click sound on "down", and it acts as a plain button, a radio button (a
// click selects; a selected one ignores clicks) or a check box (a click
// toggles). It reports clicks, double clicks (under 0.5 s of real time apart)
// and holds (every frame once held past the threshold). On a tap the kit
// delivers down, up, then click, so a plain button is "up" again when its
// click handlers run, and isOnPress still tells them that a hold just ended.
//
// UIButtonLongPress (on the kit button) and LongPress (a plain component)
// report holds and auto-repeat.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "ui/bindings/UIWrapper_CommonButton.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

enum class ButtonType : int32_t { Button = 0, RadioButton = 1, Checkbox = 2 };

template <>
struct eng::rt::EnumNames<ButtonType> {
    static std::string full_name() { return "ButtonType"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Button", 0}, {"RadioButton", 1}, {"Checkbox", 2}};
    }
};

class UIButton : public UIBase {
    ZR_CLASS(UIButton, UIBase, "UIButton")

public:
    static constexpr const char* BTN_STATE_UP = "up";
    static constexpr const char* BTN_STATE_DOWN = "down";
    static constexpr const char* BTN_STATE_OVER = "over";
    static constexpr const char* BTN_STATE_DISABLE = "disabled";
    static constexpr const char* kClickSound = "BuildOut/Sounds/UI/ui_click.asset";
    static constexpr float kDoubleClickWindow = 0.5f;

    bool enable() const { return _enable; }
    // "up" when enabled, "disabled" when not; `selected` stays as it is.
    void set_enable(bool v);
    bool selected() const { return _selected; }
    void set_selected(bool v);
    UIController& controller() { return _controller; }
    eng::UiEvent& onClick() { return _onClick; }
    void set_onClick(eng::UiEvent e) { _onClick = std::move(e); }
    eng::UiEvent& onDoubleClick() { return _onDoubleClick; }
    void set_onDoubleClick(eng::UiEvent e) { _onDoubleClick = std::move(e); }

    // Shown in "down", hidden in "up".
    eng::Ref<eng::SceneObject> check;
    bool anim = true;
    bool sound = true;
    ButtonType type = ButtonType::Button;
    float durationThreshold = 0.5f;
    // The hold: every frame while held past durationThreshold, with the frame time.
    UpdateEvent onPress;
    // From the first frame the hold fired until the first frame after release.
    bool isOnPress = false;

    // The pointer handlers, fed by the event forwarders on the button's object.
    void OnPointerClick(eng::PointerEventData& eventData);
    void OnPointerDown(eng::PointerEventData& eventData);
    void OnPointerUp(eng::PointerEventData& eventData);
    void OnPointerEnter(eng::PointerEventData& eventData);
    void OnPointerExit(eng::PointerEventData& eventData);

    bool isPointerDown() const { return _isPointerDown; }
    eng::Vec3 orignal() const { return _orignal; }

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    // Sets the controller's state, only while the object is active in the hierarchy.
    void SetControllerState(const std::string& state);
    void ButtonState(const std::string& state);
    void DoPlayAnim(const std::string& state);
    void DoPlaySound(const std::string& state);
    void DoSeletced(const std::string& state);
    void OnDoubleClick();

private:
    void OnDisable();
    bool Usable() const;

    bool _enable = true;
    bool _selected = false;
    UIController _controller{{BTN_STATE_UP, BTN_STATE_DOWN, BTN_STATE_DISABLE, BTN_STATE_OVER}};
    eng::UiEvent _onClick;
    float t = 0;
    float t1 = 0;
    eng::UiEvent _onDoubleClick;
    bool _isPointerDown = false;
    float timePressStarted = 0;
    eng::Vec3 _orignal{};
};

// A button with a grey look (the grey title and a grey icon material) that
// still takes clicks.
class CommonButton : public UIButton {
    ZR_CLASS(CommonButton, UIButton, "CommonButton")

public:
    static constexpr const char* kGrayShader = "BuildOut/Shaders/Q41/UI/Gray.shader";

    bool gray() const { return _gray; }
    void set_gray(bool v);
    // A new material of the grey shader; its owner keeps it alive.
    static std::shared_ptr<eng::Material> NewGrayMaterial();
    const UIWrapper_CommonButton& wrapper() const { return _wrapper; }

protected:
    void OnCreate() override;

private:
    bool _gray = false;
    UIWrapper_CommonButton _wrapper;
    std::shared_ptr<eng::Material> _grayMaterial;
};

// The kit button with a hold timer: its own down and up handling replaces the
// kit's pressed state; its click still fires.
class UIButtonLongPress : public eng::Button {
public:
    UIButtonLongPress() : eng::Button(kUpdate) {}
    // A copy keeps the trigger time; callbacks stay with the original.
    UIButtonLongPress(const UIButtonLongPress& other) : eng::Button(other), TriggerTime(other.TriggerTime) {}
    ENG_CLONEABLE(UIButtonLongPress)

    float TriggerTime = 0.5f;
    // Every frame of a hold from the frame its summed time reaches TriggerTime.
    ZRCallBackFloat LongPressed;
    // The release, with the held time.
    ZRCallBackFloat OnPointerUpCb;
    ZRCallBackVoid OnPointerDownCb;

    bool IsPressing() const { return isPressing; }

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void update() override;
    void on_disable() override { isPressing = false; }

private:
    float pressContinueTime = 0;
    bool isPressing = false;
};

// Auto-repeat: fires at pointer down, then at most once a frame whenever more
// than `interval` has passed since the last time, until up or exit.
class LongPress : public eng::Behaviour, public eng::PointerEventHandler {
public:
    LongPress() : eng::Behaviour(kUpdate) {}
    LongPress(const LongPress& other)
        : eng::Behaviour(other),
          interval(other.interval),
          unscaledTime(other.unscaledTime),
          m_OnLongpress_calls(other.m_OnLongpress_calls) {}
    ENG_CLONEABLE(LongPress)
    void remap(const CloneMap& map) override {
        for (auto& c : m_OnLongpress_calls) c.target = map.remap(c.target);
    }

    float interval = 0.1f;
    bool unscaledTime = false;
    // The event: the template's calls first, then the run-time listeners.
    std::vector<eng::PersistentCall> m_OnLongpress_calls;
    eng::UiEvent m_OnLongpress;

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void update() override;
    // Hidden during a hold it never hears the release: the hold ends here.
    void on_disable() override { isPointDown = false; }

private:
    void Fire();
    float Now() const;
    bool isPointDown = false;
    float lastInvokeTime = 0;
};
