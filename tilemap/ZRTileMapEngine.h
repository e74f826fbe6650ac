#pragma once
// The tile-map engine's one static facade. It owns the long-lived
// "TileMapEngine" object (kept across scene loads) that carries the engine's
// services, each made on first use, and refers to the parts of the loaded map,
// which register themselves while the map is built.
//
// Rule: `Destroy` is the one place that destroys the engine object and the map
// object, in a fixed order (assets released, fog stopped, engine object, map
// object); every reference resolves to none afterwards.
#include "engine/object.h"
#include "engine/scene.h"

class ZRTMResourceLoader;
class ZRTMPathFinder;
class ZRTMFogOfWar;
class ZRTMGarbageCollector;
class ZRTMTileMap;
class ZRTMTileMapImpl;
class ZRTMCamera;
class ZRTMGestureTrigger;
class ZRTMSettings;

class ZRTileMapEngine {
public:
    ZRTileMapEngine() = delete;

    static eng::SceneObject& engine();
    static ZRTMResourceLoader& resourceLoader();
    static ZRTMPathFinder& pathFinder();
    static ZRTMFogOfWar& fogOfWar();
    static void set_fogOfWar(ZRTMFogOfWar* fogOfWar);
    static ZRTMGarbageCollector& GC();

    // None while no map is loaded (or once its part was destroyed).
    static eng::SceneObject* mapObject();
    static void set_mapObject(eng::SceneObject* mapObject);
    static ZRTMTileMap* map();
    static void set_map(ZRTMTileMap* map);
    static ZRTMCamera* camera();
    static void set_camera(ZRTMCamera* camera);
    static ZRTMGestureTrigger* gestureTrigger();
    static void set_gestureTrigger(ZRTMGestureTrigger* gestureTrigger);
    static ZRTMTileMapImpl* mapImpl();
    static ZRTMSettings* setting();

    static void Destroy();
};

// Build-time forwarders of the map.
class ZRTileMapEngineInternal {
public:
    ZRTileMapEngineInternal() = delete;
    static void InternalSetMapObject(eng::SceneObject* mapObject) { ZRTileMapEngine::set_mapObject(mapObject); }
    static void InternalSetMap(ZRTMTileMap* map) { ZRTileMapEngine::set_map(map); }
};
