/*
 * Routes one click through a list of sprites built by a single raycast. The static entry points
 * forward to a shared processor and do nothing without a map. The first pass of a click stores the
 * sprites hit; a later pass looks its sprite up in that list and delivers to the entry after it.
 * Taking the click, or passing it from the last sprite, empties the list.
 */
#include "tilemap/engine/ZRTMEventProcessor.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMSprite.h"

namespace {
struct CurrentEventProcessor {
    eng::Ref<ZRTMEventProcessor> processor;
};
CurrentEventProcessor& EventProcessorState() { return eng::reset_static<CurrentEventProcessor>(); }
}  // namespace

ZRTMEventProcessor* ZRTMEventProcessor::instance() {
    auto& s = EventProcessorState();
    if (ZRTMEventProcessor* p = s.processor.get()) return p;
    eng::SceneObject* mapObject = ZRTileMapEngine::mapObject();
    if (!mapObject) return nullptr;
    ZRTMEventProcessor* p = &mapObject->require<ZRTMEventProcessor>();
    s.processor = p;
    return p;
}

void ZRTMEventProcessor::UsePointerClick(eng::PointerEventData& eventData) {
    if (ZRTMEventProcessor* p = instance()) p->DoUsePointerClick(eventData);
}

void ZRTMEventProcessor::PassPointerClick(eng::PointerEventData& eventData, ZRTMSprite* sprite) {
    if (ZRTMEventProcessor* p = instance()) p->DoPassPointerClick(eventData, sprite);
}

void ZRTMEventProcessor::on_destroy() {
    auto& s = EventProcessorState();
    // Only the cached processor clears the slot, so destroying another one leaves the cache
    // intact.
    if (s.processor.get() == this) s.processor = nullptr;
}

void ZRTMEventProcessor::Forget() {
    _eventData = nullptr;
    _raycastSprites.clear();
}

void ZRTMEventProcessor::DoUsePointerClick(eng::PointerEventData&) { Forget(); }

void ZRTMEventProcessor::Deliver(ZRTMSprite* sprite, eng::PointerEventData& eventData) {
    if (sprite) eng::ui::execute(sprite->owner(), eng::EventTriggerType::PointerClick, eventData);
}

void ZRTMEventProcessor::DoPassPointerClick(eng::PointerEventData& eventData, ZRTMSprite* sprite) {
    using K = eng::EventTriggerType;
    // A further pass of the same click reuses the stored list; a new click fails this test and
    // raycasts afresh.
    if (!IsRemembered(eventData)) {
        _eventData = &eventData;
        _clickTime = eventData.click_time;
        _pressPosition = eventData.press_position;
        _raycastSprites.clear();
        _raycastResult.clear();
        eng::EventSystem::current().raycast_all(eventData.position, _raycastResult);
        for (const eng::RaycastResult& hit : _raycastResult) {
            eng::SceneObject* obj = hit.object.get();
            eng::SceneObject* handler = obj ? eng::ui::get_handler(*obj, K::PointerClick) : nullptr;
            if (!handler) continue;
            if (ZRTMSprite* s = handler->get<ZRTMSprite>()) {
                _raycastSprites.emplace_back(s);
            } else if (!handler->get<ZRTMGestureTrigger>()) {
                // No sprite has been given the click yet, so this handler wins even when sprites
                // precede it in the hits.
                Forget();
                eng::ui::execute(*handler, K::PointerClick, eventData);
                return;
            }
        }
    }
    // With sprites A and B stored, null delivers to A, A passing delivers to B, and B passing
    // forgets the click.
    if (sprite) {
        auto it = std::find_if(_raycastSprites.begin(), _raycastSprites.end(),
                               [&](const eng::Ref<ZRTMSprite>& s) { return s.get() == sprite; });
        if (it == _raycastSprites.end()) return;
        if (std::next(it) == _raycastSprites.end()) {
            Forget();
            return;
        }
        Deliver(std::next(it)->get(), eventData);
        return;
    }
    if (_raycastSprites.empty()) return;
    ZRTMSprite* top = _raycastSprites.front().get();
    // A lone sprite has nothing below it, so routing ends before delivery; top is read first
    // because Forget clears the list.
    if (_raycastSprites.size() == 1) Forget();
    Deliver(top, eventData);
}
