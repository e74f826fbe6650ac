#pragma once
// Hands a click on the map's gesture layer down the stack of sprites under
// the pointer: the topmost sprite first, each one taking it
// (`UsePointerClick`) or passing it to the one below (`PassPointerClick`).
// A clickable element under the pointer that is neither a sprite nor the
// gesture layer (a button inside a sprite) takes the click before any sprite.
// One processor per map, on the map object, made on first use.
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui_events.h"

class ZRTMSprite;

class ZRTMEventProcessor : public eng::Behaviour {
public:
    // The processor on the engine's map object (found or added); null without a map.
    static ZRTMEventProcessor* instance();
    // The click was taken: routing ends.
    static void UsePointerClick(eng::PointerEventData& eventData);
    // To the topmost sprite (sprite null) or to the one below `sprite`.
    static void PassPointerClick(eng::PointerEventData& eventData, ZRTMSprite* sprite);

    void DoUsePointerClick(eng::PointerEventData& eventData);
    void DoPassPointerClick(eng::PointerEventData& eventData, ZRTMSprite* sprite);
    // Whether a pointer event is being routed among sprites.
    bool routing() const { return _eventData != nullptr; }

protected:
    void on_destroy() override;

private:
    // A pointer's record is reused for its every click: a click is the record
    // and the time of its press.
    bool IsRemembered(const eng::PointerEventData& eventData) const {
        return _eventData == &eventData && _clickTime == eventData.click_time &&
               _pressPosition == eventData.press_position;
    }
    void Forget();
    void Deliver(ZRTMSprite* sprite, eng::PointerEventData& eventData);

    const eng::PointerEventData* _eventData = nullptr;
    float _clickTime = 0;
    eng::Vec2 _pressPosition;
    std::vector<eng::Ref<ZRTMSprite>> _raycastSprites;
    std::vector<eng::RaycastResult> _raycastResult;
};
