/*
 * Keeps a toggle's value, its graphic and its group's other members in step. Clicks and both
 * setters go through apply, which may refuse a switch-off and otherwise hands a switch-on to the
 * group before telling its own listeners. A group lists its members by raw pointer, so toggles
 * enrol when enabled and leave when disabled, regrouped or destroyed.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace eng {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->leave(*this);
}

void Toggle::remap(const CloneMap& map) {
    graphic = map.remap(graphic);
    group_ = map.remap(group_);
}

bool Toggle::handles(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerClick || kind == EventTriggerType::PointerDown ||
           kind == EventTriggerType::PointerUp;
}

void Toggle::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    switch (kind) {
        case EventTriggerType::PointerClick: on_pointer_click(data); break;
        case EventTriggerType::PointerDown: on_pointer_down(data); break;
        case EventTriggerType::PointerUp: on_pointer_up(data); break;
        default: break;
    }
}

void Toggle::on_pointer_click(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!is_on_);
}

void Toggle::set_is_on(bool on) { apply(on, true); }
void Toggle::set_is_on_without_notify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    if (on == is_on_) return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that does not allow switching off stays on.
    if (!on && g && !g->allow_switch_off && is_active_and_enabled() && std::count(g->toggles_.begin(), g->toggles_.end(), this)) {
        // With no other member on, the request ends here: value, graphic and listeners stay
        // untouched. The rule binds enrolled toggles only, so a disabled one can still be switched
        // off.
        if (!std::any_of(g->toggles_.begin(), g->toggles_.end(), [this](Toggle* t) { return t != this && t->is_on_; }))
            return;
    }
    // Stored before the group and the listeners run, so a listener of another member that is going
    // off already sees this toggle on.
    is_on_ = on;
    if (graphic) graphic->owner().set_active(on);
    if (on && g) g->turned_on(*this, notify);
    if (notify) on_value_changed.invoke(on);
}

void Toggle::set_group(ToggleGroup* group) {
    // Must come before group_ is overwritten, as the old group is reached through it.
    if (ToggleGroup* old = group_.get()) old->leave(*this);
    group_ = group ? Ref<ToggleGroup>(*group) : Ref<ToggleGroup>();
    // An inactive toggle only stores the reference here; on_enable enrols it later.
    if (group && is_active_and_enabled()) {
        group->enrol(*this);
        if (is_on_) group->turned_on(*this, true);
    }
}

void Toggle::on_enable() {
    if (ToggleGroup* g = group_.get()) {
        g->enrol(*this);
        if (is_on_) g->turned_on(*this, true);
    }
}

void Toggle::on_disable() {
    if (ToggleGroup* g = group_.get()) g->leave(*this);
}

void ToggleGroup::enrol(Toggle& t) {
    // A toggle already listed is not added twice, so its place in the joining order stays.
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::leave(Toggle& t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &t), toggles_.end()); }

// Writes the members' values directly instead of calling apply, so the keep-last rule plays no
// part. The loop runs over a copy because a listener may make members enrol or leave.
void ToggleGroup::turned_on(Toggle& on, bool notify) {
    auto members = toggles_;
    for (Toggle* t : members)
        if (t != &on && t->is_on_) {
            t->is_on_ = false;
            if (t->graphic) t->graphic->owner().set_active(false);
            if (notify) t->on_value_changed.invoke(false);
        }
}

bool ToggleGroup::any_toggles_on() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->is_on(); });
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->is_on()) out.push_back(t);
    return out;
}

void ToggleGroup::set_all_toggles_off() {
    bool keep = allow_switch_off;
    // Without this, apply would refuse to switch off the last member that is on. The group's own
    // setting is put back after the loop.
    allow_switch_off = true;
    auto members = toggles_;
    for (Toggle* t : members) t->set_is_on(false);
    allow_switch_off = keep;
}

}  // namespace eng
