// The engine facade: the one persistent engine object, services made on first
// use, the loaded map's parts registering themselves, and Destroy's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMPathFinder.h"

namespace {

using testing_support::BuildTestTileMap;

// One list shared by the spies on different objects, so that the order between them can be
// checked. It is static and outlives a test, which is why the fixture empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Stands in for the garbage collector and records what still exists at the moment it is called,
// which a check after Destroy could no longer find out.
class SpyGC : public ZRTMGarbageCollector {
public:
    void UnloadAll() override {
        // The loader and both objects still live.
        Journal().push_back(std::string("UnloadAll") + (ZRTileMapEngine::mapObject() ? " map" : "") +
                            (owner().get<ZRTMResourceLoader>() ? " loader" : ""));
    }
};
// Records whether the map object is still there when the fog is told to stop.
class SpyFog : public ZRTMFogOfWar {
public:
    void Stop() override { Journal().push_back(std::string("Stop") + (ZRTileMapEngine::mapObject() ? " map" : "")); }
};
class Gesture : public ZRTMGestureTrigger {};
// Writes its name when the object it sits on is destroyed, which puts the destruction of the
// engine and map objects into the same journal as the service calls.
class Witness : public eng::Behaviour {
public:
    std::string name;
    void on_destroy() override { Journal().push_back(name + " destroyed"); }
};

class TileMapEngineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

// The getters for the map, its settings and its camera return null while no map is loaded, but the
// service getters return references and make what they need. That is why the null checks come
// first.
TEST_F(TileMapEngineTest, OneEngineObjectKeptAcrossSceneLoads) {
    EXPECT_EQ(ZRTileMapEngine::mapImpl(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::setting(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::camera(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::map(), nullptr);

    eng::SceneObject& engine = ZRTileMapEngine::engine();
    EXPECT_EQ(engine.name(), "TileMapEngine");
    EXPECT_TRUE(engine.persistent());
    auto& finder = ZRTileMapEngine::pathFinder();
    auto& loader = ZRTileMapEngine::resourceLoader();
    EXPECT_EQ(&finder.owner(), &engine);
    EXPECT_EQ(&loader.owner(), &engine);
    EXPECT_EQ(&ZRTileMapEngine::fogOfWar().owner(), &engine);
    EXPECT_EQ(&ZRTileMapEngine::GC().owner(), &engine);
    EXPECT_EQ(&ZRTileMapEngine::pathFinder(), &finder) << "made once";

    // The scene that is loaded is empty, so an engine object found afterwards at the same address,
    // with the same path finder, must have survived the change of scene.
    eng::Scenes::register_scene("Other", [](eng::Scene&) {});
    eng::Scenes::load("Other");
    step();
    EXPECT_EQ(&ZRTileMapEngine::engine(), &engine);
    EXPECT_EQ(&ZRTileMapEngine::pathFinder(), &finder);
}

// The test sets none of the parts by hand: building the grid is enough for the getters to find the
// map, its object and its settings. The camera is added later and then found in the same way.
TEST_F(TileMapEngineTest, TheMapsPartsRegisterThemselves) {
    auto grid = BuildTestTileMap(4, 5);
    EXPECT_EQ(ZRTileMapEngine::map(), grid.map);
    EXPECT_EQ(ZRTileMapEngine::mapImpl(), grid.map);
    EXPECT_EQ(ZRTileMapEngine::mapObject(), grid.mapObj.get());
    EXPECT_EQ(ZRTileMapEngine::setting(), grid.settings.get());
    EXPECT_EQ(ZRTileMapEngine::setting()->horizonTileCount, 5);

    auto camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
    eng::Camera& camera = testing_support::AddMapCamera(*camObj);
    ASSERT_NE(ZRTileMapEngine::camera(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::camera()->tmCamera(), &camera);

    // A destroyed part reads as none.
    eng::destroy_now(*camObj);
    // The map itself is still loaded here, so the null comes from the destroyed camera object
    // alone. Code that keeps a camera pointer across frames doesn't get this protection and should
    // ask again.
    EXPECT_EQ(ZRTileMapEngine::camera(), nullptr);
}

TEST_F(TileMapEngineTest, DestroyReleasesStopsThenDestroysBothObjectsAtOnce) {
    auto grid = BuildTestTileMap(2, 2);
    eng::SceneObject& engine = ZRTileMapEngine::engine();
    // The spy goes on the engine object before GC() is first called. The getter takes a collector
    // it finds there instead of adding its own, as the cast further down confirms.
    engine.add<SpyGC>();
    engine.add<Witness>().name = "engine";
    grid.mapObj->add<Witness>().name = "map";
    // The fog sits on an object of its own, under neither the engine nor the map, and is handed
    // over through the setter.
    auto fogObj = eng::SceneObject::create("Fog");
    auto& fog = fogObj->add<SpyFog>();
    ZRTileMapEngine::set_fogOfWar(&fog);
    ASSERT_EQ(&ZRTileMapEngine::fogOfWar(), &fog);
    // Called only to make the loader exist; without it the journal entry of the collector would
    // lack its \"loader\" part.
    ZRTileMapEngine::resourceLoader();
    ASSERT_NE(dynamic_cast<SpyGC*>(&ZRTileMapEngine::GC()), nullptr) << "the one on the engine object";
    auto gestureObj = eng::SceneObject::create("Gesture", &grid.mapObj->transform());
    ZRTileMapEngine::set_gestureTrigger(&gestureObj->add<Gesture>());
    // One entry in the tile table, so that the empty table at the end shows that nothing is
    // carried over to the next path finder.
    ZRTileMapEngine::pathFinder().tiles.emplace(1, ZRTMPathFinder::TileItem(1, FlowTrigger::Click));

    // The plain reference can't be used once Destroy has run, whereas this Ref can still be asked
    // whether its object is gone.
    eng::Ref<eng::SceneObject> oldEngine(engine);
    ZRTileMapEngine::Destroy();
    EXPECT_TRUE(oldEngine.is_none());
    EXPECT_TRUE(grid.mapObj.is_none());
    // The order matters: unloading needs both the map and the loader, stopping the fog needs the
    // map, and only then do the two objects go, engine first. Moving a destruction forward would
    // remove the \"map\" or \"loader\" marks from these entries.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"UnloadAll map loader", "Stop map", "engine destroyed", "map destroyed"}));
    EXPECT_EQ(ZRTileMapEngine::map(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::mapObject(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::gestureTrigger(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::camera(), nullptr);

    // Fresh services afterwards: a new engine object, a new fog, an empty table.
    EXPECT_FALSE(eng::Ref<eng::SceneObject>(ZRTileMapEngine::engine()).is_none());
    // The old fog's object was not among those destroyed, so a different address shows that
    // Destroy also forgot the fog that had been set.
    EXPECT_NE(&ZRTileMapEngine::fogOfWar(), &fog);
    EXPECT_EQ(dynamic_cast<SpyGC*>(&ZRTileMapEngine::GC()), nullptr);
    EXPECT_TRUE(ZRTileMapEngine::pathFinder().tiles.empty());
}

// The first Destroy runs before anything was made and must simply do nothing. The second finds an
// engine object without a map, and the journal shows that one destruction and no more.
TEST_F(TileMapEngineTest, DestroyWithoutAMapDestroysOnlyTheEngineObject) {
    ZRTileMapEngine::Destroy();  // nothing at all yet
    eng::Ref<eng::SceneObject> engine(ZRTileMapEngine::engine());
    ZRTileMapEngine::engine().add<Witness>().name = "engine";
    ZRTileMapEngine::Destroy();
    EXPECT_TRUE(engine.is_none());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"engine destroyed"}));
    EXPECT_EQ(ZRTileMapEngine::map(), nullptr);
    EXPECT_EQ(ZRTileMapEngine::mapObject(), nullptr);
    // Asking for a service after Destroy makes a new engine object to hold it, so the engine can
    // be used again without a separate start call.
    eng::Ref<eng::SceneObject> next(ZRTileMapEngine::pathFinder().owner());
    EXPECT_FALSE(next.is_none());
    EXPECT_NE(next, engine);
}

}  // namespace
