/*
 * Listens to the map's gesture trigger while enabled and turns its events into calls on the
 * engine's current camera. Drags become immediate moves, while the wheel and the pinch ask for
 * smooth zooms. A pinch takes two kinds of event: the start stores a distance and a zoom, and the
 * later ones are measured against that pair. Handlers fetch the camera anew each time, so none is
 * kept across map loads.
 */
#include "tilemap/engine/ZRTMCameraGestureController.h"

#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "ui/Dialogs.h"

void ZRTMCameraGestureController::RegisterMembers(eng::rt::ClassBuilder<ZRTMCameraGestureController>& c) {
    c.field("scrollWheelSpeed", &ZRTMCameraGestureController::scrollWheelSpeed);
}

namespace {
using Self = ZRTMCameraGestureController;
eng::Delegate<void(eng::Vec2)> DragListener(Self* self) {
    return eng::Delegate<void(eng::Vec2)>::bind(self, &Self::OnDragMap);
}
eng::Delegate<void(float)> FloatListener(Self* self, void (Self::*method)(float)) {
    return eng::Delegate<void(float)>::bind(self, method);
}
}  // namespace

void ZRTMCameraGestureController::OnEnable() {
    ZRTMGestureTrigger* trigger = ZRTileMapEngine::gestureTrigger();
    if (!trigger) return;
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    // Decided once, here: changing unlockView later has no effect on dragging until this is
    // enabled again.
    if (camera && !camera->unlockView()) trigger->onDragMap += DragListener(this);
    trigger->onScrollWheel += FloatListener(this, &Self::OnScrollWheel);
    trigger->onPinchMapStart += FloatListener(this, &Self::OnPinchStart);
    trigger->onPinchMap += FloatListener(this, &Self::OnPinch);
}

void ZRTMCameraGestureController::OnDisable() {
    ZRTMGestureTrigger* trigger = ZRTileMapEngine::gestureTrigger();
    if (!trigger) return;
    trigger->onDragMap -= DragListener(this);
    trigger->onScrollWheel -= FloatListener(this, &Self::OnScrollWheel);
    trigger->onPinchMapStart -= FloatListener(this, &Self::OnPinchStart);
    trigger->onPinchMap -= FloatListener(this, &Self::OnPinch);
}

void ZRTMCameraGestureController::OnDragMap(eng::Vec2 mouseDelta) {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    const float u = camera->currentUnitsPerPixel();
    // Negated because the camera moves against the drag, which makes the map follow the pointer:
    // 10 pixels right at 1.5 units per pixel move the camera 15 units left.
    camera->MoveBy({-mouseDelta.x * u, -mouseDelta.y * u, 0}, false);
}

void ZRTMCameraGestureController::OnScrollWheel(float wheelDelta) {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    const float z = camera->currentZoomScale() + scrollWheelSpeed * wheelDelta;
    // Leaves before the jump to the player below, as ZoomTo would refuse such a value with an
    // error.
    if (z <= 0) return;
    if (camera->unlockView()) {
        auto dialog = Dialogs::TilemapDialog();
        if (dialog && dialog->LocalPlayerCtrl && dialog->LocalPlayerCtrl->transform)
            camera->FollowTarget(dialog->LocalPlayerCtrl->transform.get(), false);
    }
    camera->ZoomTo(z, true);
}

void ZRTMCameraGestureController::OnPinchStart(float distance) {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    _pinchStartDistance = distance;
    _pinchStartZoom = camera ? camera->currentZoomScale() : 0;
}

void ZRTMCameraGestureController::OnPinch(float distance) {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera || !(_pinchStartDistance > 0)) return;
    // Measured from the pinch's start and not from the last event, so steps do not add up: fingers
    // going from 100 to 150 apart at a starting zoom of 1 ask for 1.5.
    camera->ZoomTo(distance / _pinchStartDistance * _pinchStartZoom, true);
}
