/*
 * Turns pointer events and touch state into the map's gesture events. Clicks, drags and scrolls
 * arrive through on_pointer_event, while pinches are polled from the touch input in update(). The
 * two paths share _isPinchStarted, which CheckPinch sets and clears and which makes the click and
 * drag handlers return early. A click passes through a fixed order of takers: the adventure head's
 * listener, the general click event, an interactable sprite, and last the tile under the pointer.
 */
#include "tilemap/engine/ZRTMGestureTrigger.h"

#include <cmath>

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMEventProcessor.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {
float Distance(eng::Vec2 a, eng::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void ZRTMGestureTriggerImpl::start() {
    _map = ZRTileMapEngine::map();
    _camera = ZRTileMapEngine::camera();
}

// A camera made after the first frame is taken when first needed.
ZRTMCamera* ZRTMGestureTriggerImpl::camera() {
    if (!_camera) _camera = ZRTileMapEngine::camera();
    return _camera.get();
}

ZRTMTileMap* ZRTMGestureTriggerImpl::map() {
    if (!_map) _map = ZRTileMapEngine::map();
    return _map.get();
}

bool ZRTMGestureTriggerImpl::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    // The event system's first drag step comes as BeginDrag, carrying that
    // step's movement: it is a drag step of the map like every later one.
    return kind == K::PointerClick || kind == K::BeginDrag || kind == K::Drag || kind == K::Scroll;
}

void ZRTMGestureTriggerImpl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    using K = eng::EventTriggerType;
    if (kind == K::PointerClick) OnPointerClick(data);
    else if (kind == K::BeginDrag || kind == K::Drag) OnDrag(data);
    else if (kind == K::Scroll) OnScroll(data);
}

void ZRTMGestureTriggerImpl::OnPointerClick(eng::PointerEventData& eventData) {
    if (_isPinchStarted) return;
    if (onClickAdvHead.IsAddClickAdvPlayerEvent()) {
        onClickAdvHead.Invoke();
        // The claim is read from the engine's registered trigger, not from this object. Clearing
        // it makes the claim count for one click; a claimed click raises neither onClick nor
        // onClickTile.
        ZRTMGestureTrigger* engineTrigger = ZRTileMapEngine::gestureTrigger();
        if (engineTrigger && engineTrigger->onClickAdvHead.IsClickAdvPlayerHead()) {
            engineTrigger->onClickAdvHead.set_IsClickAdvPlayerHead(false);
            return;
        }
    }
    // Raised before the sprite test, so listeners also hear of clicks that are then handed to a
    // sprite.
    onClick.Invoke();
    if (IsClickSprites(eventData)) {
        ZRTMEventProcessor::PassPointerClick(eventData, nullptr);
        return;
    }
    ZRTMCamera* cam = camera();
    ZRTMTileMap* m = map();
    if (!cam || !m) return;
    if (ZRTMTile* tile = m->GetTile(cam->TransformToMapPosition(eventData.position))) onClickTile.Invoke(tile);
}

// Looks through all hits, not just the topmost: each hit is resolved to its click handler and then
// to a sprite at or above that handler. A sprite that is not interactable does not end the search.
bool ZRTMGestureTriggerImpl::IsClickSprites(const eng::PointerEventData& eventData) {
    _raycastResult.clear();
    eng::EventSystem::current().raycast_all(eventData.position, _raycastResult);
    for (const eng::RaycastResult& hit : _raycastResult) {
        eng::SceneObject* obj = hit.object.get();
        eng::SceneObject* handler = obj ? eng::ui::get_handler(*obj, eng::EventTriggerType::PointerClick) : nullptr;
        if (!handler) continue;
        ZRTMSpriteImpl* sprite = handler->get_in_parent<ZRTMSpriteImpl>();
        if (sprite && sprite->interactable) return true;
    }
    return false;
}

void ZRTMGestureTriggerImpl::OnDrag(eng::PointerEventData& eventData) {
    if (_isPinchStarted) return;
    // A drag never ends in a click.
    eventData.eligible_for_click = false;
    onDragMap.Invoke(eventData.delta);
}

void ZRTMGestureTriggerImpl::OnScroll(eng::PointerEventData& eventData) { onScrollWheel.Invoke(eventData.scroll_delta.y); }

void ZRTMGestureTriggerImpl::update() {
    // Unscaled, and popped so the check runs at most 30 times a second.
    if (!_tick.TickUnscaled()) return;
    _tick.PopDelta();
    CheckPinch();
}

void ZRTMGestureTriggerImpl::CheckPinch() {
    namespace input = eng::input;
    if (!_isPinchStarted) {
        if (input::touch_count() <= 1) return;
        _isPinchStarted = true;
        _lastPos1 = input::touch(0)->position;
        _lastPos2 = input::touch(1)->position;
        onPinchMapStart.Invoke(Distance(_lastPos1, _lastPos2));
    }
    // Losing a finger ends the pinch without an event; from then on clicks and drags are handled
    // again.
    if (input::touch_count() < 2) {
        _isPinchStarted = false;
        return;
    }
    const input::Touch* t0 = input::touch(0);
    const input::Touch* t1 = input::touch(1);
    if (t0->phase != input::TouchPhase::Moved && t1->phase != input::TouchPhase::Moved) return;
    const float d = Distance(t0->position, t1->position);
    const float p = Distance(_lastPos1, _lastPos2);
    // The stored positions move only when an event is sent, so slow spreading adds up. From a
    // spread of 200, a check at 206 sends nothing and one at 211 sends 211, which becomes the new
    // base.
    if (std::abs(d - p) < _pinchSensitive) return;
    _lastPos1 = t0->position;
    _lastPos2 = t1->position;
    onPinchMap.Invoke(d);
}
