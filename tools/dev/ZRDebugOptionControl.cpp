/*
 * Keeps the process-wide list of debug options and turns it into UI rows copied from the panel's
 * templates. The Add calls append items and the Get calls read values back by name, so neither
 * needs a panel or a row. UpdatePanel has each item create its own row, whose listeners hold the
 * item, store the edited value in it and then call its callback. The range row's two buttons use
 * the press component further down, where a click and a hold tick lead to the same one-unit step.
 * The last part moves a dragged control with the pointer.
 */
#include "tools/dev/ZRDebugOptionControl.h"

#include <algorithm>

#include "engine/csnum.h"
#include "engine/runtime.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"
#include "tools/dev/ZRDebugPanel.h"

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

// `initValue` is an index into `enums` and is stored as given. Registering does not call the
// callback, so a caller that needs the initial value applied does that itself.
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
    // Equal bounds are refused too. The later std::clamp calls rely on this check, as clamping
    // with min above max is undefined.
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

// The comparison comes after the clamp, so input beyond a limit already reached is no change: with
// max 10 and value 10, a typed 50 clamps to 10 and the callback stays quiet. The value is stored
// before the callback runs, so GetIntRange called from inside it returns the new number.
void ZRDebugOptionControl::OptionIntRangeItem::CheckValueChanged(int newValue) {
    const int clamped = std::clamp(newValue, min, max);
    if (clamped == value) return;
    value = clamped;
    if (onValueChanged) onValueChanged(value);
}

void ZRDebugOptionControl::OptionIntRangeItem::OnEndEdit(const std::string& text) {
    int typed = 0;
    // A parse error ends here and does not travel on into the input field's event that called
    // this.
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
    // Written even when the value did not move, so a step also replaces text left over from
    // typing: with max 10, a typed 50 stays in the field while the value is 10, and the next step
    // up shows 10. There is no field before the row is created.
    if (_inputField) _inputField->set_text_without_notify(std::to_string(value));
}

void ZRDebugOptionControl::OptionIntRangeItem::OnClickAdd() { Step(1); }
// The gathered time is ignored: a tick is one step however long it took.
void ZRDebugOptionControl::OptionIntRangeItem::OnPressAdd(float) { Step(1); }
void ZRDebugOptionControl::OptionIntRangeItem::OnClickSub() { Step(-1); }
void ZRDebugOptionControl::OptionIntRangeItem::OnPressSub(float) { Step(-1); }

// ---------------------------------------------------------------- rows

namespace {
// A copy of the panel's row template, or none without a panel or template.
eng::Ref<eng::SceneObject> ZRDebugOptionRow(ZRDebugOptionControl& control,
                                            eng::Ref<eng::SceneObject> ZRDebugPanel::*which) {
    // The panel is held weakly and may be gone. The empty result passes through Create to
    // CreateOptions, which skips that option.
    auto panel = control.panel();
    if (!panel) return {};
    const eng::Ref<eng::SceneObject>& proto = (*panel).*which;
    if (!proto) return {};
    return eng::instantiate(*proto);
}

eng::Text* ZRDebugOptionChildText(eng::SceneObject& row, const char* child) {
    eng::Transform* t = row.transform().find(child);
    return t ? t->owner().get<eng::Text>() : nullptr;
}
}  // namespace

eng::Ref<eng::SceneObject> ZRDebugOptionControl::OptionItemBase::Create(ZRDebugOptionControl&) { return {}; }

eng::Ref<eng::SceneObject> ZRDebugOptionControl::OptionEnumItem::Create(ZRDebugOptionControl& control) {
    eng::Ref<eng::SceneObject> row = ZRDebugOptionRow(control, &ZRDebugPanel::optionEnumTemplate);
    if (!row) return row;
    if (eng::Text* label = ZRDebugOptionChildText(*row, "Name")) label->set_text(name);
    if (auto* dropdown = row->get_in_children<eng::Dropdown>(true)) {
        // The options go in before the value, which is an index into them. Setting it without
        // notifying keeps the filling of a row from counting as a user's choice.
        dropdown->clear_options();
        dropdown->add_options(options);
        dropdown->set_value_without_notify(value);
        dropdown->refresh_shown_value();
        // Needs an item owned by a shared_ptr, as the Add calls make it. The listener's copy keeps
        // the item alive for as long as the row can fire, even after the registry is emptied.
        auto self = std::static_pointer_cast<OptionEnumItem>(shared_from_this());
        dropdown->on_value_changed.add_listener([self](int index) {
            // Stored before the callback, so GetEnum called from inside it gives the new index.
            self->value = index;
            if (self->onValueChanged) self->onValueChanged(index);
        });
    }
    return row;
}

eng::Ref<eng::SceneObject> ZRDebugOptionControl::OptionToggleItem::Create(ZRDebugOptionControl& control) {
    eng::Ref<eng::SceneObject> row = ZRDebugOptionRow(control, &ZRDebugPanel::optionToggleTemplate);
    if (!row) return row;
    if (auto* label = row->get_in_children<eng::Text>(true)) label->set_text(name);
    if (auto* toggle = row->get_in_children<eng::Toggle>(true)) {
        toggle->set_is_on_without_notify(value);
        auto self = std::static_pointer_cast<OptionToggleItem>(shared_from_this());
        toggle->on_value_changed.add_listener([self](bool on) {
            self->value = on;
            if (self->onValueChanged) self->onValueChanged(on);
        });
    }
    return row;
}

eng::Ref<eng::SceneObject> ZRDebugOptionControl::OptionIntRangeItem::Create(ZRDebugOptionControl& control) {
    eng::Ref<eng::SceneObject> row = ZRDebugOptionRow(control, &ZRDebugPanel::optionIntRangeTemplate);
    if (!row) return row;
    if (eng::Text* label = ZRDebugOptionChildText(*row, "TextName")) label->set_text(name);
    auto self = std::static_pointer_cast<OptionIntRangeItem>(shared_from_this());
    if (auto* field = row->get_in_children<eng::InputField>(true)) {
        // An item remembers one field. Creating another row for it points this at the newer one,
        // and Step then updates that row's text alone.
        _inputField = eng::Ref<eng::InputField>(field);
        field->set_text_without_notify(std::to_string(value));
        field->on_end_edit.add_listener([self](const std::string& text) { self->OnEndEdit(text); });
    }
    // Hooks up one button by child name and leaves `slot` untouched when the child is missing. The
    // listeners outlive this call, so they capture `self` and the member pointers by value, not
    // the locals by reference.
    auto wire = [&](const char* child, eng::Ref<eng::SceneObject>& slot, void (OptionIntRangeItem::*click)(),
                    void (OptionIntRangeItem::*tick)(float)) {
        eng::Transform* t = row->transform().find(child);
        if (!t) return;
        slot = eng::Ref<eng::SceneObject>(&t->owner());
        auto& press = t->owner().add<ZRDebugLongPressOrClick>();
        press.onClick.add_listener([self, click] { ((*self).*click)(); });
        press.onLongPressTick.add_listener([self, tick](float elapsed) { ((*self).*tick)(elapsed); });
    };
    wire("ButtonAdd", _buttonAdd, &OptionIntRangeItem::OnClickAdd, &OptionIntRangeItem::OnPressAdd);
    wire("ButtonSub", _buttonSub, &OptionIntRangeItem::OnClickSub, &OptionIntRangeItem::OnPressSub);
    return row;
}

// Rows are added to what `container` already holds; a second call without clearing it first gives
// a second set.
void ZRDebugOptionControl::UpdatePanel(eng::SceneObject& container) { CreateOptions(Options(), container); }

void ZRDebugOptionControl::CreateOptions(const std::vector<std::shared_ptr<OptionItemBase>>& list,
                                         eng::SceneObject& parent) {
    // A copy: a row's creation may register options of its own.
    const auto items = list;
    for (const auto& item : items) {
        eng::Ref<eng::SceneObject> row = item->Create(*this);
        if (!row) continue;
        // The copy has to show even when its template is kept inactive.
        row->set_active(true);
        row->transform().set_parent(&parent.transform(), false);
        // Set after parenting, so neither the template's scale nor the change of parent affects
        // the row's final local scale.
        row->transform().set_local_scale(eng::Vec3::one());
    }
}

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
        // Leaving the button ends the hold, and coming back does not resume it without a new
        // press. `_longPressTriggered` stays set here, because the click that follows a release
        // still has to see it.
        case K::PointerExit: _isPointerDown = false; break;
        case K::PointerClick:
            // The click that ends a long hold is dropped, or the value would move one step more on
            // release.
            if (!_longPressTriggered) onClick.invoke();
            break;
        default: break;
    }
}

// The frame that starts the long press returns without a tick; gathering begins on the next one.
// With the default interval of 0.08 and frames of 0.03, the sum goes 0.03, 0.06, 0.09, so the
// third frame ticks with 0.09. The sum then restarts at 0, dropping the excess, and a long frame
// still gives a single tick.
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
    // Moves by the event's delta instead of jumping to the pointer, which keeps the point where
    // the control was grabbed under it. z is kept, so dragging does not change depth.
    t.set_position({p.x + data.delta.x, p.y + data.delta.y, p.z});
    data.eligible_for_click = false;
    data.used = true;
}
