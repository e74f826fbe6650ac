/*
 * Turns the engine's pointer triggers and raw touches into battle gestures. Awake ties the
 * triggers on this object to the handler methods, which check two flags, dragging and pinching,
 * before they raise the shared events. Update polls the touches, closes a running drag once two
 * fingers are down and measures how the finger spread changes. The flags belong to one listener,
 * while the event lists are shared.
 */
#include "battle/view/BFGestureListener.h"

#include <cmath>

#include "engine/input.h"
#include "engine/runtime.h"
#include "framework/HotBehaviourTrigger.h"

namespace BattleLogic {

namespace {
struct GestureEvents {
    BFGestureListener::PointerEvent up, down, dragBegin, drag, dragEnd, scroll;
    BFGestureListener::PinchEvent pinch;
};
GestureEvents& Gestures() { return eng::reset_static<GestureEvents>(); }
}  // namespace

BFGestureListener::PointerEvent& BFGestureListener::OnFingerUp() { return Gestures().up; }
BFGestureListener::PointerEvent& BFGestureListener::OnFingerDown() { return Gestures().down; }
BFGestureListener::PointerEvent& BFGestureListener::OnFingerDragBegin() { return Gestures().dragBegin; }
BFGestureListener::PointerEvent& BFGestureListener::OnFingerDrag() { return Gestures().drag; }
BFGestureListener::PointerEvent& BFGestureListener::OnFingerDragEnd() { return Gestures().dragEnd; }
BFGestureListener::PointerEvent& BFGestureListener::OnFingerIScroll() { return Gestures().scroll; }
BFGestureListener::PinchEvent& BFGestureListener::OnFingerPinchMove() { return Gestures().pinch; }

void BFGestureListener::Awake() {
    using T = eng::EventTriggerType;
    // The triggers hold only a weak pointer, so they do not keep the listener alive, and an event
    // that comes after it is gone does nothing.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto forward = [self](void (BFGestureListener::*op)(eng::PointerEventData*)) {
        return [self, op](eng::PointerEventData* e) {
            if (auto me = std::static_pointer_cast<BFGestureListener>(self.lock())) ((*me).*op)(e);
        };
    };
    HotBehaviourTrigger::Create(*gameObject, T::PointerDown, forward(&BFGestureListener::OnPointerDown));
    HotBehaviourTrigger::Create(*gameObject, T::PointerUp, forward(&BFGestureListener::OnPointerUp));
    HotBehaviourTrigger::Create(*gameObject, T::BeginDrag, forward(&BFGestureListener::OnBeginDrag));
    HotBehaviourTrigger::Create(*gameObject, T::Drag, forward(&BFGestureListener::OnDrag));
    HotBehaviourTrigger::Create(*gameObject, T::EndDrag, forward(&BFGestureListener::OnEndDrag));
}

void BFGestureListener::OnPointerDown(eng::PointerEventData* e) {
    if (_isInPinch || _isInDrag) return;
    OnFingerDown().raise(e);
}

void BFGestureListener::OnPointerUp(eng::PointerEventData* e) {
    // A release during an open drag or pinch is not reported as finger up.
    if (_isInPinch || _isInDrag) return;
    OnFingerUp().raise(e);
}

void BFGestureListener::OnBeginDrag(eng::PointerEventData* e) {
    if (_isInPinch) return;
    _isInDrag = true;
    OnFingerDragBegin().raise(e);
}

void BFGestureListener::OnDrag(eng::PointerEventData* e) {
    // The copy is taken even while pinching. It must be a copy, because Update may hand it out
    // after this call has returned.
    _dragEventEndData = e ? std::make_shared<eng::PointerEventData>(*e) : nullptr;
    if (_isInPinch) return;
    OnFingerDrag().raise(e);
}

void BFGestureListener::OnEndDrag(eng::PointerEventData* e) {
    if (_isInPinch) return;
    // Raised before the flag drops, so a handler that asks isInDrag() still gets true.
    OnFingerDragEnd().raise(e);
    _isInDrag = false;
}

void BFGestureListener::OnScroll(eng::PointerEventData* e) { OnFingerIScroll().raise(e); }

void BFGestureListener::OnPintchMove(float delta, eng::Vec3 pos1, eng::Vec3 pos2) {
    OnFingerPinchMove().raise(delta, pos1, pos2);
}

// Fingers at (0, 0) and (300, 400) are 500 apart; if they close to 300 apart the result is 500 -
// 300 = 200. Two fingers that move in parallel give 0.
float BFGestureListener::CalculateZoomDelta(eng::Vec2 oP1, eng::Vec2 oP2, eng::Vec2 nP1, eng::Vec2 nP2) {
    const eng::Vec2 o = oP1 - oP2, n = nP1 - nP2;
    return std::sqrt(o.x * o.x + o.y * o.y) - std::sqrt(n.x * n.x + n.y * n.y);
}

void BFGestureListener::Update() {
    if (eng::input::touch_count() < 2) {
        _isInPinch = false;
        return;
    }
    if (_isInDrag) {
        auto last = _dragEventEndData;  // kept alive through the handlers
        OnFingerDragEnd().raise(last.get());
        _isInDrag = false;
    }
    const eng::input::Touch* t0 = eng::input::touch(0);
    const eng::input::Touch* t1 = eng::input::touch(1);
    if (!t0 || !t1) return;
    using eng::input::TouchPhase;
    if (t0->phase != TouchPhase::Moved && t1->phase != TouchPhase::Moved) return;
    const eng::Vec2 p1 = t0->position, p2 = t1->position;
    const float delta = CalculateZoomDelta(oldPosition1, oldPosition2, p1, p2);
    zoomDelta = delta;
    // Stored before the first-step return below: the old positions may stem from an earlier pinch,
    // so the first moved frame only sets the base and the next one gives a real delta.
    oldPosition1 = p1;
    oldPosition2 = p2;
    if (!_isInPinch) {
        _isInPinch = true;
        return;
    }
    // The change is compared per moved frame and not summed: 6 is dropped, while -12 is passed on
    // as the fingers part.
    if (std::fabs(delta) >= _zoomThreshold) OnPintchMove(delta, {p1.x, p1.y, 0}, {p2.x, p2.y, 0});
}

}  // namespace BattleLogic
