#pragma once
// Toggles and toggle groups. A click flips a toggle; a toggle in a group that
// turns on turns the group's other toggles off, and a group that does not allow
// switching off keeps its last toggle on. Listeners hear a change only, never a
// value set again.
#include <vector>

#include "engine/ui/ui_event.h"
#include "engine/ui/widgets.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Toggle() = default;
    // A copy keeps the settings; run-time listeners stay with the original.
    Toggle(const Toggle& other)
        : Selectable(other), graphic(other.graphic), group_(other.group_), is_on_(other.is_on_) {}
    ~Toggle() override;
    ENG_CLONEABLE(Toggle)
    void remap(const CloneMap& map) override;

    // Shown while the toggle is on.
    Ref<Graphic> graphic;
    UiEventOf<bool> on_value_changed;

    bool is_on() const noexcept { return is_on_; }
    // Notifies the listeners on a change (never on the value set again); a
    // group turns its others off.
    // Order: when this turns on in a group, the others go off first and their
    // listeners hear it, then this toggle's listeners hear it on.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (none: no group).
    void set_group(ToggleGroup* group);

    bool handles(EventTriggerType kind) const override;
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;

protected:
    void on_enable() override;
    void on_disable() override;
    // A primary click on an active, interactable toggle flips it.
    virtual void on_pointer_click(PointerEventData& data);
    // Pressed-state feedback; the kit's own has nothing to draw headless.
    virtual void on_pointer_down(PointerEventData& data) { (void)data; }
    virtual void on_pointer_up(PointerEventData& data) { (void)data; }

private:
    friend class ToggleGroup;
    void apply(bool on, bool notify);
    Ref<ToggleGroup> group_;
    bool is_on_ = false;
};

class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    // Members join a copy when their copies wake.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allow_switch_off(other.allow_switch_off) {}
    ENG_CLONEABLE(ToggleGroup)

    bool allow_switch_off = false;

    // The enabled members, in joining order.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool any_toggles_on() const;
    std::vector<Toggle*> active_toggles() const;
    // Every member off, listeners told.
    void set_all_toggles_off();

private:
    friend class Toggle;
    void enrol(Toggle& t);
    void leave(Toggle& t);
    void turned_on(Toggle& t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace eng
