/*
 * Holds the references behind the tile-map facade in one shared state. Services are looked up
 * through their slot and acquired on the engine object when the slot resolves to none, while map
 * parts are plain slots that stay none until set. Asking for a service can therefore create the
 * engine object, even after Destroy.
 */
#include "tilemap/ZRTileMapEngine.h"

#include "engine/runtime.h"
#include "framework/GameObjectHelper.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMServices.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {
struct State {
    eng::Ref<eng::SceneObject> engine;
    eng::Ref<ZRTMResourceLoader> resourceLoader;
    eng::Ref<eng::SceneObject> mapObj;
    eng::Ref<ZRTMTileMap> map;
    eng::Ref<ZRTMCamera> camera;
    eng::Ref<ZRTMGestureTrigger> gestureTrigger;
    eng::Ref<ZRTMPathFinder> pathFinder;
    eng::Ref<ZRTMFogOfWar> fogOfWar;
    eng::Ref<ZRTMGarbageCollector> GC;
};
State& S() { return eng::reset_static<State>(); }

// The slot is a cache: while its component lives it is returned directly, and once that is gone
// another is acquired and stored.
template <class T>
T& Service(eng::Ref<T>& slot) {
    if (T* t = slot.get()) return *t;
    T& found = GameObjectHelper::AcquireComponent<T>(ZRTileMapEngine::engine());
    slot = &found;
    return found;
}
}  // namespace

eng::SceneObject& ZRTileMapEngine::engine() {
    auto& s = S();
    if (eng::SceneObject* e = s.engine.get()) return *e;
    auto created = eng::SceneObject::create("TileMapEngine");
    // Without this a scene change would destroy the object together with the services on it.
    eng::keep_across_loads(*created);
    s.engine = created;
    return *created;
}

ZRTMResourceLoader& ZRTileMapEngine::resourceLoader() { return Service(S().resourceLoader); }
ZRTMPathFinder& ZRTileMapEngine::pathFinder() { return Service(S().pathFinder); }
ZRTMFogOfWar& ZRTileMapEngine::fogOfWar() { return Service(S().fogOfWar); }
// Replaces the cached service; after setting none, the next fogOfWar() call acquires one on the
// engine object.
void ZRTileMapEngine::set_fogOfWar(ZRTMFogOfWar* fogOfWar) { S().fogOfWar = fogOfWar; }
ZRTMGarbageCollector& ZRTileMapEngine::GC() { return Service(S().GC); }

eng::SceneObject* ZRTileMapEngine::mapObject() { return S().mapObj.get(); }
void ZRTileMapEngine::set_mapObject(eng::SceneObject* mapObject) { S().mapObj = mapObject; }
ZRTMTileMap* ZRTileMapEngine::map() { return S().map.get(); }
void ZRTileMapEngine::set_map(ZRTMTileMap* map) { S().map = map; }
ZRTMCamera* ZRTileMapEngine::camera() { return S().camera.get(); }
void ZRTileMapEngine::set_camera(ZRTMCamera* camera) { S().camera = camera; }
ZRTMGestureTrigger* ZRTileMapEngine::gestureTrigger() { return S().gestureTrigger.get(); }
void ZRTileMapEngine::set_gestureTrigger(ZRTMGestureTrigger* gestureTrigger) { S().gestureTrigger = gestureTrigger; }

// None both when no map is set and when the map is of another type, which setting() passes on as
// none.
ZRTMTileMapImpl* ZRTileMapEngine::mapImpl() { return dynamic_cast<ZRTMTileMapImpl*>(map()); }

ZRTMSettings* ZRTileMapEngine::setting() {
    ZRTMTileMapImpl* impl = mapImpl();
    return impl ? impl->settings().get() : nullptr;
}

void ZRTileMapEngine::Destroy() {
    auto& s = S();
    // Reads the slots directly instead of calling GC() and fogOfWar(), which would create missing
    // services during teardown. Both run before the engine object goes, while their components
    // still exist.
    if (ZRTMGarbageCollector* gc = s.GC.get()) gc->UnloadAll();
    if (ZRTMFogOfWar* fog = s.fogOfWar.get()) fog->Stop();
    if (eng::SceneObject* e = s.engine.get()) eng::destroy_now(*e);
    s.engine = nullptr;
    if (eng::SceneObject* m = s.mapObj.get()) eng::destroy_now(*m);
    s.mapObj = nullptr;
    s.fogOfWar = nullptr;
    s.resourceLoader = nullptr;
    s.map = nullptr;
    s.camera = nullptr;
    s.gestureTrigger = nullptr;
    s.pathFinder = nullptr;
    s.GC = nullptr;
}
