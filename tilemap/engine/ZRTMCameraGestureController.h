#pragma once
// Turns the map's gestures into camera moves: a drag pans one pixel for one
// pixel at any zoom, the wheel and a two-finger pinch zoom smoothly. Maps with
// `unlockView` do not pan on drag, and their wheel first jumps onto the local
// player. Re-enable it after each map load so the listeners follow the new map.
#include "engine/math.h"
#include "framework/HotBehaviour.h"

class ZRTMCameraGestureController : public HotBehaviour {
    ZR_CLASS(ZRTMCameraGestureController, HotBehaviour, "ZRTMCameraGestureController")

public:
    float scrollWheelSpeed = 0.1f;

    void OnDragMap(eng::Vec2 mouseDelta);
    void OnScrollWheel(float wheelDelta);
    void OnPinchStart(float distance);
    // Ignored while the pinch began with no spread: 0/0 would poison the zoom.
    void OnPinch(float distance);

private:
    void OnEnable();
    void OnDisable();

    float _pinchStartDistance = 0;
    float _pinchStartZoom = 0;
};
