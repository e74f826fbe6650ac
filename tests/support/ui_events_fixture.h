#pragma once
// Screens for event tests: canvases and images placed by centre and size, and
// a handler that records every event kind it is told to take.
#include <set>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

// Records "object:Kind" for each event of its kinds into a shared list.
class EventRecorder : public eng::Behaviour, public eng::PointerEventHandler {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = default;
    ENG_CLONEABLE(EventRecorder)

    std::set<eng::EventTriggerType> kinds;
    std::vector<std::string>* out = nullptr;
    // The records as they came (copies).
    std::vector<eng::PointerEventData> seen;
    bool throws = false;

    bool handles(eng::EventTriggerType kind) const override { return kinds.count(kind) > 0; }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override {
        if (out) out->push_back(owner().name() + ":" + eng::to_string(kind));
        seen.push_back(data);
        if (throws) throw eng::Exception("InvalidOperationException", "handler failed");
    }
};

class UiEventsTest : public EngineTest {
public:
    // A canvas (with a raycaster unless told otherwise) covering its parent or the screen.
    eng::SceneObject& canvas(const char* name, eng::SceneObject* parent = nullptr, int sorting = 0,
                             bool override_sorting = false, bool raycaster = true) {
        auto o = eng::SceneObject::create(name, parent ? &parent->transform() : nullptr);
        auto& r = o->add<eng::LayoutRect>();
        if (parent) r.stretch_over_parent();
        auto& c = o->add<eng::Canvas>();
        c.sorting_order = sorting;
        c.override_sorting = override_sorting;
        if (raycaster) o->add<eng::GraphicRaycaster>();
        return *o;
    }
    // An image centred at `pos` (canvas units from the parent's centre).
    eng::SceneObject& image(const char* name, eng::SceneObject& parent, eng::Vec2 pos = {}, eng::Vec2 size = {100, 100}) {
        auto o = eng::SceneObject::create(name, &parent.transform());
        auto& r = o->add<eng::LayoutRect>();
        r.set_size_delta(size);
        r.set_anchored_position(pos);
        o->add<eng::Image>();
        return *o;
    }
    EventRecorder& record(eng::SceneObject& obj, std::set<eng::EventTriggerType> kinds) {
        auto& r = obj.add<EventRecorder>();
        r.kinds = std::move(kinds);
        r.out = &events;
        return r;
    }
    // The screen point at canvas units from the centre of an overlay screen.
    static eng::Vec2 at(eng::Vec2 p = {}) { return {p.x + eng::Screen::width() / 2, p.y + eng::Screen::height() / 2}; }
    std::vector<std::string> hit_names(eng::Vec2 screen) {
        std::vector<eng::RaycastResult> hits;
        eng::EventSystem::current().raycast_all(screen, hits);
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.object->name());
        return out;
    }
    std::vector<std::string> events;
};

}  // namespace testing_support
