/*
 * Delivers pointer events to the handler components of scene objects, at once or through a queue
 * that the UI-event phase of a frame empties. Both ways end in execute, which picks the components
 * that take the kind and runs them one by one; the hierarchy variant first climbs the parents to
 * find an object with such a component. An EventTrigger reached this way passes the event to the
 * listeners of its matching entries.
 */
#include "engine/ui_events.h"

#include <deque>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng {

namespace {
// The position is the enum value (entry 4 is "PointerClick"), so names must keep the enum's order
// without gaps; to_string and the reflected members both index by it.
constexpr const char* kKindNames[] = {
    "PointerEnter", "PointerExit",  "PointerDown",    "PointerUp", "PointerClick", "Drag",
    "Drop",         "Scroll",       "UpdateSelected", "Select",    "Deselect",     "Move",
    "InitializePotentialDrag",      "BeginDrag",      "EndDrag",   "Submit",       "Cancel",
};
constexpr int kKindCount = static_cast<int>(sizeof kKindNames / sizeof kKindNames[0]);
}  // namespace

std::string to_string(EventTriggerType kind) {
    int n = static_cast<int>(kind);
    if (n >= 0 && n < kKindCount) return kKindNames[n];
    return std::to_string(n);
}

}  // namespace eng

std::vector<std::pair<std::string, int64_t>> eng::rt::EnumNames<eng::EventTriggerType>::members() {
    std::vector<std::pair<std::string, int64_t>> out;
    for (int i = 0; i < kKindCount; ++i) out.emplace_back(kKindNames[i], i);
    return out;
}

namespace eng {

// The copied list shares ownership of the listeners, so one that clears the list while running
// destroys neither itself nor those still to run.
void TriggerEvent::invoke(PointerEventData& data) const {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
        if (*l) (*l)(data);
}

// Entries are held by shared pointer: copying the vector would make both components share them,
// and a listener added to one would fire for the other.
EventTrigger::EventTrigger(const EventTrigger& other) : Behaviour(other) {
    for (auto& e : other.triggers) {
        auto copy = std::make_shared<EventTriggerEntry>();
        copy->event_id = e->event_id;
        triggers.push_back(std::move(copy));
    }
}

void EventTrigger::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    auto snapshot = triggers;  // listeners may remove entries
    for (auto& e : snapshot)
        if (e->event_id == kind) e->callback.invoke(data);
}

namespace ui {
namespace {

bool takes(const Component& c, EventTriggerType kind) {
    if (c.destroyed()) return false;
    auto* h = dynamic_cast<const PointerEventHandler*>(&c);
    if (!h || !h->handles(kind)) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->is_active_and_enabled();
    return c.owner().active_in_hierarchy();
}

struct Posted {
    Ref<SceneObject> target;
    EventTriggerType kind;
    PointerEventData data;
};

// The first call registers the hooks, once. The deque is never deleted, so the pointer they
// capture stays valid.
std::deque<Posted>& queue() {
    static std::deque<Posted>* q = [] {
        auto* d = new std::deque<Posted>();
        Engine::instance().add_frame_hook(Phase::UiEvents, [d] {
            // Events posted while delivering wait for the next frame.
            auto batch = std::move(*d);
            // A moved-from deque has no guaranteed content; clearing makes it surely empty before
            // handlers post again.
            d->clear();
            for (auto& p : batch)
                if (SceneObject* t = p.target.get()) execute(*t, p.kind, p.data);
        });
        Engine::instance().on_reset([d] { d->clear(); });
        return d;
    }();
    return *q;
}

}  // namespace

bool execute(SceneObject& target, EventTriggerType kind, PointerEventData& data) {
    std::vector<Ref<Component>> handlers;
    // Collected before any handler runs, since a handler may change the component list.
    for (auto& c : target.components())
        if (takes(*c, kind)) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& r : handlers) {
        Component* c = r.get();
        if (!c || !takes(*c, kind)) continue;  // gone or switched off by an earlier handler
        any = true;
        guarded("", [&] { dynamic_cast<PointerEventHandler*>(c)->on_pointer_event(kind, data); }, c);
    }
    return any;
}

SceneObject* get_handler(SceneObject& target, EventTriggerType kind) {
    for (SceneObject* o = &target; o; o = o->parent())
        for (auto& c : o->components())
            if (takes(*c, kind)) return o;
    return nullptr;
}

SceneObject* execute_hierarchy(SceneObject& target, EventTriggerType kind, PointerEventData& data) {
    SceneObject* h = get_handler(target, kind);
    if (h) execute(*h, kind, data);
    return h;
}

void post(SceneObject& target, EventTriggerType kind, PointerEventData data) {
    queue().push_back({Ref<SceneObject>(&target), kind, std::move(data)});
}

}  // namespace ui
}  // namespace eng
