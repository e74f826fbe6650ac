#pragma once
// The event system: raycasts the pointers against the UI's graphics and
// delivers pointer, drag, drop, scroll and selection events to handler
// components (`PointerEventHandler`, engine/ui_events.h), through `ui::execute`,
// so every handler call is guarded.
//
// Raycast: candidates are active and enabled graphics with `raycast_target`
// whose nearest canvas has an enabled `GraphicRaycaster`, that no canvas group
// above them keeps from blocking rays, whose rectangle holds the point (seen
// through the root canvas's camera; none for overlays), and that every active
// `RaycastFilter` on themselves and their ancestors lets through. Hits sort by:
// overlay canvases above camera and world ones, the canvas's sorting order
// (a nested canvas uses its parent's unless it overrides sorting), the draw
// depth (pre-order within the sorting canvas, later on top), each descending,
// then the distance from the camera, ascending.
//
// Pointers: touches by finger id, the mouse buttons as -1 (left), -2 (right),
// -3 (middle). The input phase's snapshot is read in the UI-event phase: while
// any touch is down only touches count, else the mouse. One step of a pointer,
// at one raycast: enter/exit, press, drag, release, in that order. See
// docs/ARCHITECTURE.md ("Event system") for each rule.
#include <deque>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui_events.h"

namespace eng {

class Camera;

// Decides whether a screen point may hit its object and what lies below it
// (masks clip, `IgnoreRaycast` rejects). Implemented by components; a filter
// that is a behaviour counts only while active and enabled.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool is_raycast_location_valid(Vec2 screen_point, const Camera* event_camera) const = 0;
};

class EventSystem {
public:
    // The one event system of the engine; its pointers and selection go back
    // to nothing at every engine reset.
    static EventSystem& current();

    // Screen pixels a pressed pointer must move before a drag begins.
    float drag_threshold_px = 10;

    // Every hit under the screen point, top first.
    void raycast_all(Vec2 screen_point, std::vector<RaycastResult>& out) const;
    // The topmost hit (the first of raycast_all), found without sorting; invalid when none.
    RaycastResult raycast_first(Vec2 screen_point) const;
    // The topmost hit's object, or null.
    SceneObject* raycast_top(Vec2 screen_point) const;

    // ---- selection
    SceneObject* current_selected_game_object() const { return selected_.get(); }
    // Deselect to the old selection, then Select to the new one; nothing when
    // it is already selected. A call from inside a select or deselect handler
    // is refused with a warning.
    void set_selected_game_object(SceneObject* obj);
    void set_selected_game_object(SceneObject* obj, PointerEventData& data);
    bool already_selecting() const { return selecting_; }

    // ---- pointers, driven by the input phase or directly (test drivers, tools)
    void press(int pointer_id, Vec2 screen_point);
    void move(int pointer_id, Vec2 screen_point);
    void release(int pointer_id, Vec2 screen_point);
    // A wheel or two-finger scroll at the point: Scroll to the nearest handler.
    void scroll(Vec2 screen_point, Vec2 delta);
    // The pointer's record (null when it has none yet).
    const PointerEventData* pointer(int pointer_id) const;
    // Whether the pointer is pressed and dragging.
    bool is_dragging(int pointer_id) const;

    // Reads the input snapshot of this frame (the UI-event phase calls it).
    void process_input();

    // The latest release of a pressed pointer, counted from the engine's
    // start: the topmost objects under it at its press and at its release,
    // and whether it gave a click. A driver tells a click that reached its
    // object from one that a cover, opened between the two, took.
    struct Release {
        uint64_t serial = 0;
        Ref<SceneObject> at_press, at_release;
        bool clicked = false;
    };
    const Release& last_release() const { return last_release_; }

    struct PointerState {
        int id = 0;
        PointerEventData data;
        bool pressed = false;
        bool placed = false;  // has had a position
    };

private:
    EventSystem() = default;
    PointerState& state(int pointer_id);
    void step(PointerState& s, Vec2 pos, bool press, bool release);
    void enter_exit(PointerState& s, SceneObject* target);
    void exit_all(PointerState& s);

    std::deque<PointerState> pointers_;  // stable while handlers run
    Ref<SceneObject> selected_;
    bool selecting_ = false;
    bool mouse_active_ = false;
    Vec2 last_mouse_;
    Release last_release_;
};

namespace ui {
// The raycasters that are enabled, in enabling order (the kit's registry).
std::vector<Component*> enabled_raycasters();
// The camera the canvas at or above `obj` is seen through (none: overlay).
Camera* event_camera_of(const SceneObject& obj);
// The screen point the centre of `obj`'s rectangle shows at.
Vec2 screen_point_of(const SceneObject& obj);
}  // namespace ui

}  // namespace eng
