/*
 * Turns pointer events and sampled touches into the map's gesture events. Clicks, drags and the
 * wheel arrive through on_pointer_event, while pinches are found by polling in update. Both paths
 * share isPinchStarted, which the polling sets and clears and the pointer path reads to hold back
 * drags and taps.
 */
#include "modes/maincity/MainCityMapGestureCtrl.h"

#include <cmath>

#include "engine/assets/template.h"
#include "engine/input.h"
#include "engine/ui/template_readers.h"

namespace {
float Distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// Must list the same kinds as the switch in on_pointer_event.
bool MainCityMapGestureCtrl::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    // The first drag step comes as BeginDrag with that step's movement.
    return kind == K::PointerClick || kind == K::BeginDrag || kind == K::Drag || kind == K::Scroll;
}

void MainCityMapGestureCtrl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    using K = eng::EventTriggerType;
    switch (kind) {
        case K::BeginDrag:
        case K::Drag:
            // A dragged pointer ends in no tap, pinching or not.
            data.eligible_for_click = false;
            if (!isPinchStarted) OnDragThis.Invoke(data);
            break;
        case K::Scroll: OnScrollWhell.Invoke(data.scroll_delta.y); break;
        case K::PointerClick:
            if (!data.dragging && !isPinchStarted) OnClick.Invoke(data.press_position);
            break;
        default: break;
    }
}

void MainCityMapGestureCtrl::update() {
    // The pinch flag changes only on these samples, so it can trail the real touches by one
    // interval.
    if (!_tick.TickUnscaled()) return;
    _tick.PopDelta();
    CheckPinch();
}

void MainCityMapGestureCtrl::CheckPinch() {
    namespace input = eng::input;
    if (!isPinchStarted && input::touch_count() > 1) {
        isPinchStarted = true;
        lastPos1 = input::touch(0)->position;
        lastPos2 = input::touch(1)->position;
        OnPinchStart.Invoke(Distance(lastPos1, lastPos2));
    }
    if (!isPinchStarted) return;
    // Lifting a finger ends the pinch silently; no event reports it.
    if (input::touch_count() < 2) {
        isPinchStarted = false;
        return;
    }
    const input::Touch* t0 = input::touch(0);
    const input::Touch* t1 = input::touch(1);
    if (t0->phase != input::TouchPhase::Moved && t1->phase != input::TouchPhase::Moved) return;
    const float now = Distance(t0->position, t1->position);
    // Compared with the last reported positions, not the last sample, so slow movement adds up.
    // From 200, a distance of 206 is skipped, and 211 is reported and becomes the new base.
    if (std::abs(now - Distance(lastPos1, lastPos2)) < pinchSensitive) return;
    lastPos1 = t0->position;
    lastPos2 = t1->position;
    OnPinching.Invoke(now);
}

void RegisterMainCityTemplateComponents() {
    // The static initialiser runs once, so repeated calls register nothing twice.
    static const bool done = [] {
        eng::assets::register_component<MainCityMapGestureCtrl>(
            "MainCityMapGestureCtrl", [](MainCityMapGestureCtrl& c, const eng::Json& s, eng::assets::TemplateReader& r) {
                c.set_enabled(eng::assets::TemplateReader::flag(s, "enabled", true));
                c.pinchSensitive = eng::ui::read_number(s, "pinchSensitive", c.pinchSensitive, r);
            });
        return true;
    }();
    (void)done;
}
