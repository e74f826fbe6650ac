#pragma once
// The debug panel's option registry: any code registers named options (a
// switch, a whole number in a range, a choice of texts) with a callback and
// reads their values by name. Class-wide for the process (an engine reset, a
// restart, empties it); a second registration of a name adds a second item.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"

class ZRDebugPanel;

class ZRDebugOptionControl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ZRDebugOptionControl, HotBehaviour, "ZRDebugOptionControl")

public:
    struct OptionItemBase : std::enable_shared_from_this<OptionItemBase> {
        virtual ~OptionItemBase() = default;
        std::string name;
        // Builds the option's row from the control's panel; none for the base.
        virtual eng::Ref<eng::SceneObject> Create(ZRDebugOptionControl& control);
    };
    struct OptionEnumItem : OptionItemBase {
        std::function<void(int)> onValueChanged;
        int value = 0;
        std::vector<std::string> options;
        eng::Ref<eng::SceneObject> Create(ZRDebugOptionControl& control) override;
    };
    struct OptionToggleItem : OptionItemBase {
        bool value = false;
        std::function<void(bool)> onValueChanged;
        eng::Ref<eng::SceneObject> Create(ZRDebugOptionControl& control) override;
    };
    struct OptionIntRangeItem : OptionItemBase {
        eng::Ref<eng::SceneObject> Create(ZRDebugOptionControl& control) override;
        int min = 0, max = 0, value = 0;
        std::function<void(int)> onValueChanged;
        // The row's widgets, once the row exists.
        eng::Ref<eng::InputField> _inputField;
        eng::Ref<eng::SceneObject> _buttonAdd, _buttonSub;

        // Clamped to [min, max]; a change is stored and told to the callback.
        void CheckValueChanged(int newValue);
        // The end of an edit: whole-number text goes to the check, the field
        // keeps what was typed; other text changes nothing.
        void OnEndEdit(const std::string& text);
        void OnClickAdd();
        void OnPressAdd(float elapsed);
        void OnClickSub();
        void OnPressSub(float elapsed);

    private:
        void Step(int delta);
    };

    static void AddEnum(const std::string& name, const std::vector<std::string>& enums, int initValue,
                        std::function<void(int)> onValueChanged);
    static void AddToggle(const std::string& name, bool value, std::function<void(bool)> onValueChanged);
    // Refused, with an error, unless min is below max; the value is not clamped here.
    static void AddIntRange(const std::string& name, int value, int min, int max,
                            std::function<void(int)> onValueChanged);

    // The value of the first item of that name: -1, false or 0 when there is
    // none ("No option named:" logged) or it is of another kind (nothing logged).
    static int GetEnum(const std::string& name);
    static bool GetToggle(const std::string& name);
    static int GetIntRange(const std::string& name);

    // The first item of that name when it is a T; none otherwise.
    template <class T>
    static std::shared_ptr<T> GetOptionItem(const std::string& name) {
        for (const auto& item : Options())
            if (item->name == name) return std::dynamic_pointer_cast<T>(item);
        eng::log::error("No option named:" + name);
        return nullptr;
    }

    // Every registered item, in registration order.
    static const std::vector<std::shared_ptr<OptionItemBase>>& Options();

    void Initialize(const std::shared_ptr<ZRDebugPanel>& panel) { _panel = panel; }
    std::shared_ptr<ZRDebugPanel> panel() const { return _panel.lock(); }
    // One row per registered option, under `container`.
    void UpdatePanel(eng::SceneObject& container);
    void CreateOptions(const std::vector<std::shared_ptr<OptionItemBase>>& list, eng::SceneObject& parent);

private:
    std::weak_ptr<ZRDebugPanel> _panel;
};

// A button that repeats while held: a click when released before the long
// press began, else a start after `longPressTriggerTime` and then a tick each
// time more than `longPressTickInterval` of frames has gathered. Counted in
// unscaled time, so it works while the game is paused.
class ZRDebugLongPressOrClick : public eng::Behaviour, public eng::PointerEventHandler {
public:
    ZRDebugLongPressOrClick() : eng::Behaviour(kUpdate) {}
    ZRDebugLongPressOrClick(const ZRDebugLongPressOrClick& other)
        : eng::Behaviour(other),
          longPressTriggerTime(other.longPressTriggerTime),
          longPressTickInterval(other.longPressTickInterval) {}
    ENG_CLONEABLE(ZRDebugLongPressOrClick)

    float longPressTriggerTime = 0.8f;
    float longPressTickInterval = 0.08f;
    eng::UiEvent onLongPressStart;
    eng::UiEventOf<float> onLongPressTick;  // the gathered tick time
    eng::UiEvent onClick;

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

    // The unscaled time of the last press.
    float timePressStarted() const { return _timePressStarted; }

protected:
    void update() override;

private:
    bool _isPointerDown = false;
    bool _longPressTriggered = false;
    float _timePressStarted = 0;
    float _timePressTick = 0;
};

// A floating control of the debug panel that follows the pointer while
// dragged; releasing after a drag does not press it.
class ZRDebugDraggable : public eng::Behaviour, public eng::PointerEventHandler {
public:
    ZRDebugDraggable() = default;
    ZRDebugDraggable(const ZRDebugDraggable&) = default;
    ENG_CLONEABLE(ZRDebugDraggable)

    bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::Drag; }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;
};
