#pragma once
// The city map's gesture recogniser: an engine component on the map picture
// that turns the UI events it receives and the touches it samples into five
// events: wheel scroll, pinch start, pinching, tap and drag. While two fingers
// pinch, drags and taps are not reported.
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/ZRTick.h"
#include "net/NetEvent.h"

class MainCityMapGestureCtrl : public eng::Behaviour, public eng::PointerEventHandler {
public:
    using OnScrollWheel = NetEvent<float>;
    using OnPinchMapStart = NetEvent<float>;
    using OnPinchingMap = NetEvent<float>;
    using OnClickMap = NetEvent<eng::Vec2>;
    using OnDragMap = NetEvent<eng::PointerEventData&>;

    MainCityMapGestureCtrl() : eng::Behaviour(kUpdate) {}
    // A copy (instantiate) starts with no listeners and no pinch.
    MainCityMapGestureCtrl(const MainCityMapGestureCtrl& other)
        : eng::Behaviour(other), pinchSensitive(other.pinchSensitive) {}
    ENG_CLONEABLE(MainCityMapGestureCtrl)

    // The vertical wheel delta.
    OnScrollWheel OnScrollWhell;
    // The two fingers' distance in screen pixels.
    OnPinchMapStart OnPinchStart;
    OnPinchingMap OnPinching;
    // The screen position where the press began.
    OnClickMap OnClick;
    OnDragMap OnDragThis;

    bool isPinchStarted = false;
    eng::Vec2 lastPos1, lastPos2;
    // The least change of the fingers' distance that is reported, in pixels.
    float pinchSensitive = 10;

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void update() override;

private:
    void CheckPinch();
    // At most 30 samples a second, on unscaled time.
    ZRTick _tick{30, 0.001f};
};

// The template readers of the city's engine components.
void RegisterMainCityTemplateComponents();
