#pragma once
// The map's gesture layer: the transparent surface over the whole map, above
// the sprites and the fog, that turns pointer input into map gestures: a
// click on a tile or on the map at all, a drag, a wheel scroll, the start and
// the progress of a two-finger pinch, and the click the adventure player's
// head may claim before all others. A click that lands on an interactable
// sprite is handed down to the sprites (ZRTMEventProcessor) instead of
// reaching the tile. While a pinch is in progress clicks and drags do nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/ZRTick.h"
#include "net/NetEvent.h"

class ZRTMTile;
class ZRTMTileMap;
class ZRTMCamera;

// At most one listener; a listener claims the click by setting
// `IsClickAdvPlayerHead`, which the trigger clears again.
class OnClickAdvHead {
public:
    using Listener = std::function<void()>;
    // Replaces any listener.
    void AddListener(Listener call) {
        _listeners.clear();
        _listeners.push_back(std::make_shared<Listener>(std::move(call)));
        isAddClickAdvPlayerEvent = true;
    }
    void RemoveAllListeners() {
        _listeners.clear();
        isAddClickAdvPlayerEvent = false;
    }
    void Invoke() const {
        const auto snapshot = _listeners;
        for (const auto& l : snapshot) (*l)();
    }
    size_t listenerCount() const { return _listeners.size(); }
    bool IsAddClickAdvPlayerEvent() const { return isAddClickAdvPlayerEvent; }
    bool IsClickAdvPlayerHead() const { return isClickAdvPlayerHead; }
    void set_IsClickAdvPlayerHead(bool value) { isClickAdvPlayerHead = value; }

private:
    std::vector<std::shared_ptr<Listener>> _listeners;
    bool isAddClickAdvPlayerEvent = false;
    bool isClickAdvPlayerHead = false;
};

class ZRTMGestureTrigger : public eng::Behaviour {
public:
    // A click that reaches the map itself and lies on a tile.
    NetEvent<ZRTMTile*> onClickTile;
    // The pointer's movement since the last drag event, in screen pixels.
    NetEvent<eng::Vec2> onDragMap;
    // The distance in screen pixels between the two touches.
    NetEvent<float> onPinchMapStart;
    NetEvent<float> onPinchMap;
    // The wheel's vertical scroll amount.
    NetEvent<float> onScrollWheel;
    // Any click on the map that is not swallowed.
    NetEvent<> onClick;
    OnClickAdvHead onClickAdvHead;

protected:
    explicit ZRTMGestureTrigger(uint32_t hooks = 0) : eng::Behaviour(hooks) {}
};

class ZRTMGestureTriggerImpl : public ZRTMGestureTrigger, public eng::PointerEventHandler {
public:
    ZRTMGestureTriggerImpl() : ZRTMGestureTrigger(kUpdate) {}

    bool isPinchStarted() const { return _isPinchStarted; }
    // Screen pixels the finger spread must change by for a pinch event.
    float pinchSensitive() const { return _pinchSensitive; }

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

    void OnPointerClick(eng::PointerEventData& eventData);
    void OnDrag(eng::PointerEventData& eventData);
    void OnScroll(eng::PointerEventData& eventData);

protected:
    void start() override;
    void update() override;

private:
    // An interactable sprite has a click handler under the pointer.
    bool IsClickSprites(const eng::PointerEventData& eventData);
    void CheckPinch();
    ZRTMCamera* camera();
    ZRTMTileMap* map();

    ZRTick _tick{30, 0.001f};
    eng::Ref<ZRTMTileMap> _map;
    eng::Ref<ZRTMCamera> _camera;
    bool _isPinchStarted = false;
    eng::Vec2 _lastPos1;
    eng::Vec2 _lastPos2;
    float _pinchSensitive = 10;
    std::vector<eng::RaycastResult> _raycastResult;
};
