#include "tools/dev/ZRDebugOptionControl.h"

#include <algorithm>

#include "engine/csnum.h"
#include "engine/runtime.h"

namespace {
struct ZRDebugOptionRegistry {
    std::vector<std::shared_ptr<ZRDebugOptionControl::OptionItemBase>> options;
};
std::vector<std::shared_ptr<ZRDebugOptionControl::OptionItemBase>>& ZRDebugOptions() {
    return eng::reset_static<ZRDebugOptionRegistry>().options;
}
}  // namespace

const std::vector<std::shared_ptr<ZRDebugOptionControl::OptionItemBase>>& ZRDebugOptionControl::Options() {
    return ZRDebugOptions();
}

void ZRDebugOptionControl::AddEnum(const std::string& name, const std::vector<std::string>& enums, int initValue,
                                   std::function<void(int)> onValueChanged) {
    auto item = std::make_shared<OptionEnumItem>();
    item->name = name;
    item->options = enums;
    item->value = initValue;
    item->onValueChanged = std::move(onValueChanged);
    ZRDebugOptions().push_back(std::move(item));
}

void ZRDebugOptionControl::AddToggle(const std::string& name, bool value, std::function<void(bool)> onValueChanged) {
    auto item = std::make_shared<OptionToggleItem>();
    item->name = name;
    item->value = value;
    item->onValueChanged = std::move(onValueChanged);
    ZRDebugOptions().push_back(std::move(item));
}

void ZRDebugOptionControl::AddIntRange(const std::string& name, int value, int min, int max,
                                       std::function<void(int)> onValueChanged) {
    if (min >= max) {
        eng::log::error("max must bigger than min, item range name:" + name);
        return;
    }
    auto item = std::make_shared<OptionIntRangeItem>();
    item->name = name;
    item->value = value;
    item->min = min;
    item->max = max;
    item->onValueChanged = std::move(onValueChanged);
    ZRDebugOptions().push_back(std::move(item));
}

int ZRDebugOptionControl::GetEnum(const std::string& name) {
    auto item = GetOptionItem<OptionEnumItem>(name);
    return item ? item->value : -1;
}

bool ZRDebugOptionControl::GetToggle(const std::string& name) {
    auto item = GetOptionItem<OptionToggleItem>(name);
    return item && item->value;
}

int ZRDebugOptionControl::GetIntRange(const std::string& name) {
    auto item = GetOptionItem<OptionIntRangeItem>(name);
    return item ? item->value : 0;
}

void ZRDebugOptionControl::OptionIntRangeItem::CheckValueChanged(int newValue) {
    const int clamped = std::clamp(newValue, min, max);
    if (clamped == value) return;
    value = clamped;
    if (onValueChanged) onValueChanged(value);
}

void ZRDebugOptionControl::OptionIntRangeItem::OnEndEdit(const std::string& text) {
    int typed = 0;
    try {
        typed = eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return;
    }
    CheckValueChanged(typed);
}

void ZRDebugOptionControl::OptionIntRangeItem::Step(int delta) {
    // A step past the int range would overflow; the clamp keeps it in [min, max] anyway.
    const long long next = static_cast<long long>(value) + delta;
    CheckValueChanged(static_cast<int>(std::clamp<long long>(next, min, max)));
    if (_inputField) _inputField->set_text_without_notify(std::to_string(value));
}

void ZRDebugOptionControl::OptionIntRangeItem::OnClickAdd() { Step(1); }
void ZRDebugOptionControl::OptionIntRangeItem::OnPressAdd(float) { Step(1); }
void ZRDebugOptionControl::OptionIntRangeItem::OnClickSub() { Step(-1); }
void ZRDebugOptionControl::OptionIntRangeItem::OnPressSub(float) { Step(-1); }

// ---------------------------------------------------------------- press and hold

bool ZRDebugLongPressOrClick::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    return kind == K::PointerDown || kind == K::PointerUp || kind == K::PointerExit || kind == K::PointerClick;
}

void ZRDebugLongPressOrClick::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData&) {
    using K = eng::EventTriggerType;
    switch (kind) {
        case K::PointerDown:
            _timePressStarted = eng::Time::unscaled_time();
            _timePressTick = 0;
            _isPointerDown = true;
            _longPressTriggered = false;
            break;
        case K::PointerUp:
        case K::PointerExit: _isPointerDown = false; break;
        case K::PointerClick:
            if (!_longPressTriggered) onClick.invoke();
            break;
        default: break;
    }
}

void ZRDebugLongPressOrClick::update() {
    if (!_isPointerDown) return;
    if (!_longPressTriggered) {
        if (eng::Time::unscaled_time() - _timePressStarted > longPressTriggerTime) {
            _longPressTriggered = true;
            onLongPressStart.invoke();
        }
        return;
    }
    _timePressTick += eng::Time::unscaled_delta_time();
    if (_timePressTick > longPressTickInterval) {
        onLongPressTick.invoke(_timePressTick);
        _timePressTick = 0;
    }
}

// ---------------------------------------------------------------- dragging

void ZRDebugDraggable::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (kind != eng::EventTriggerType::Drag) return;
    eng::Transform& t = owner().transform();
    const eng::Vec3 p = t.position();
    t.set_position({p.x + data.delta.x, p.y + data.delta.y, p.z});
    data.eligible_for_click = false;
    data.used = true;
}
