#pragma once
// The UI kit's pointer events: the event record, the handler kinds, the
// event-trigger component that keeps per-kind listener lists, and the delivery
// to handlers on a scene object. The event system (engine/ui/event_system.h)
// raycasts the pointers and delivers through `ui::execute`; tests may also
// deliver with `ui::execute` (at once) or `ui::post` (in the UI-event phase of
// the next frame).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"

namespace eng {

class Camera;

// Handler kinds, numbered as the UI kit numbers them.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// The member name ("PointerClick"); the number as text for a value outside the kinds.
std::string to_string(EventTriggerType kind);

// One hit of a raycast: the object hit (a graphic's), the raycaster's canvas
// object, the order keys it was sorted by, and where it was hit.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<SceneObject> module;
    Ref<Camera> event_camera;  // none on an overlay canvas
    float distance = 0;
    int sorting_order = 0;
    int depth = 0;
    Vec2 screen_position;
    Vec3 world_position;
    bool is_valid() const { return !object.is_none(); }
};

// The record every handler kind receives (select, deselect and the other
// non-pointer kinds get it too, with only the fields they need).
struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointer_id = -1;
    InputButton button = InputButton::Left;
    Vec2 position;
    Vec2 delta;
    Vec2 press_position;
    Vec2 scroll_delta;
    int click_count = 0;
    float click_time = 0;
    bool dragging = false;
    bool eligible_for_click = false;
    Ref<SceneObject> pointer_enter;
    Ref<SceneObject> pointer_press;
    Ref<SceneObject> pointer_drag;
    // The object the press hit, whether or not it handles the press.
    Ref<SceneObject> raw_pointer_press;
    // The press object of the pointer's previous press (click counting).
    Ref<SceneObject> last_press;
    // Every object the pointer is over, from the hit up to the top.
    std::vector<Ref<SceneObject>> hovered;
    RaycastResult pointer_current_raycast;
    RaycastResult pointer_press_raycast;
    // The camera of the canvas the press hit (none: overlay) and of the one
    // the pointer is over.
    Ref<Camera> press_event_camera;
    Ref<Camera> enter_event_camera;
    // A potential-drag handler may clear it to start dragging at once.
    bool use_drag_threshold = true;
    bool used = false;

    bool is_pointer_moving() const { return delta.x != 0 || delta.y != 0; }

    void use() { used = true; }
};

// A component that takes pointer events of some kinds.
class PointerEventHandler {
public:
    virtual ~PointerEventHandler() = default;
    virtual bool handles(EventTriggerType kind) const = 0;
    virtual void on_pointer_event(EventTriggerType kind, PointerEventData& data) = 0;
};

// Listeners of one entry. Invoked over a snapshot; an exception stops the
// invocation and reaches the caller (the event delivery logs it).
class TriggerEvent {
public:
    using Listener = std::function<void(PointerEventData&)>;
    void add_listener(Listener listener) { listeners_.push_back(std::make_shared<Listener>(std::move(listener))); }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }
    void invoke(PointerEventData& data) const;

private:
    std::vector<std::shared_ptr<Listener>> listeners_;
};

struct EventTriggerEntry {
    EventTriggerType event_id = EventTriggerType::PointerClick;
    TriggerEvent callback;
};

// Handles every kind: calls the listeners of each entry of the event's kind, in
// entry order.
class EventTrigger : public Behaviour, public PointerEventHandler {
public:
    EventTrigger() = default;
    // A copy keeps the entries' kinds; listeners added at run time stay behind.
    EventTrigger(const EventTrigger& other);
    ENG_CLONEABLE(EventTrigger)

    std::vector<std::shared_ptr<EventTriggerEntry>> triggers;

    bool handles(EventTriggerType) const override { return true; }
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;
};

namespace ui {
// Delivers the event to every handler of the kind on `target` that is active
// and enabled, in component order. An exception of a handler is logged and the
// next handler still runs. True when some handler took it.
bool execute(SceneObject& target, EventTriggerType kind, PointerEventData& data);
// The first of `target` and its ancestors with a handler of the kind; null when none.
SceneObject* get_handler(SceneObject& target, EventTriggerType kind);
// Delivers to that object; answers it, or null.
SceneObject* execute_hierarchy(SceneObject& target, EventTriggerType kind, PointerEventData& data);
// Queues an event for `target`, delivered with execute in the UI-event phase of
// the next frame, in posting order. An event for a destroyed target is dropped.
void post(SceneObject& target, EventTriggerType kind, PointerEventData data = {});
}  // namespace ui

}  // namespace eng

template <>
struct eng::rt::BoxedName<eng::PointerEventData> {
    static std::string full_name() { return "PointerEventData"; }
};

template <>
struct eng::rt::EnumNames<eng::EventTriggerType> {
    static std::string full_name() { return "EventTriggerType"; }
    static std::vector<std::pair<std::string, int64_t>> members();
};
