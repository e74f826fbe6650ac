#pragma once
// Pointer input over the battlefield as seven battle gestures: finger down,
// up, drag begin, drag, drag end, wheel and pinch. The events are static, so
// subscribers need no listener. While two fingers pinch, single-finger events
// are held back, and a running drag ends when the second finger arrives.
#include <memory>
#include <vector>

#include "engine/delegate.h"
#include "engine/math.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class BFGestureListener : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BFGestureListener, HotBehaviour, "BattleLogic.BFGestureListener")

public:
    // One handler list: handlers run in the order added; remove takes out the
    // last equal one (same target and method).
    template <class Sig>
    class Event {
    public:
        using Handler = eng::Delegate<Sig>;
        void add(const Handler& h) { _handlers.push_back(h); }
        void remove(const Handler& h) {
            for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it)
                if (*it == h) {
                    _handlers.erase(std::next(it).base());
                    return;
                }
        }
        template <class... A>
        void raise(A&&... args) const {
            const auto copy = _handlers;  // a handler may unsubscribe
            for (const auto& h : copy) h(args...);
        }
        size_t size() const { return _handlers.size(); }
        void clear() { _handlers.clear(); }

    private:
        std::vector<Handler> _handlers;
    };

    using OnFingerUpEvent = eng::Delegate<void(eng::PointerEventData*)>;
    using OnFingerDownEvent = OnFingerUpEvent;
    using OnFingerDragBeginEvent = OnFingerUpEvent;
    using OnFingerDragEvent = OnFingerUpEvent;
    using OnFingerDragEndEvent = OnFingerUpEvent;
    using OnFingerIScrollEvent = OnFingerUpEvent;
    using OnPintchMoveEvent = eng::Delegate<void(float, eng::Vec3, eng::Vec3)>;
    using PointerEvent = Event<void(eng::PointerEventData*)>;
    using PinchEvent = Event<void(float, eng::Vec3, eng::Vec3)>;

    static PointerEvent& OnFingerUp();
    static PointerEvent& OnFingerDown();
    static PointerEvent& OnFingerDragBegin();
    static PointerEvent& OnFingerDrag();
    static PointerEvent& OnFingerDragEnd();
    static PointerEvent& OnFingerIScroll();
    static PinchEvent& OnFingerPinchMove();

    static constexpr float _zoomThreshold = 10;

    void Awake();
    void Update() override;

    void OnPointerDown(eng::PointerEventData* e);
    void OnPointerUp(eng::PointerEventData* e);
    void OnBeginDrag(eng::PointerEventData* e);
    void OnDrag(eng::PointerEventData* e);
    void OnEndDrag(eng::PointerEventData* e);
    void OnScroll(eng::PointerEventData* e);
    void OnPintchMove(float delta, eng::Vec3 pos1, eng::Vec3 pos2);
    // The old finger spread minus the new one: positive when the fingers close.
    static float CalculateZoomDelta(eng::Vec2 oP1, eng::Vec2 oP2, eng::Vec2 nP1, eng::Vec2 nP2);

    bool isInDrag() const { return _isInDrag; }
    bool isInPinch() const { return _isInPinch; }
    float zoomDelta = 1;

private:
    bool _isInDrag = false;
    eng::Vec2 oldPosition1{}, oldPosition2{};
    bool _isInPinch = false;
    // A copy of the last drag step's data, to end a drag when a pinch begins.
    std::shared_ptr<eng::PointerEventData> _dragEventEndData;
};

}  // namespace BattleLogic
