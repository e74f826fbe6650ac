// Map building and the asset road: the scene BuildMap makes, LoadMap's camera
// and view-range hook, the loader's loads by full, common and map paths with
// their hooks, the resource boundary, the background database, and a built map
// whose fog answers after one pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/assets/unload.h"
#include "engine/layers.h"
#include "engine/ui/widgets.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/current_map.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/MapControllerHelper.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMFOWRender.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMResourceDatabase.h"
#include "tilemap/engine/ZRTMServices.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {

// Each test runs in its own device folder: assets are written under Resources and read back
// through the real loader and stores. The facade ZRTileMapEngine is shared state, so a test that
// builds several maps calls Destroy before each one.
class MapBuildingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        // The delegate, adapter and binding objects are handed over by shared_ptr, so the fixture
        // keeps no copies. The last argument is left empty.
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The built-in store is pointed at the test's folder before ZRResources starts, so that a
        // path such as "BuildOut/Maps/Sprites/a.png" is looked up below Resources.
        eng::assets::BuiltIn::set_root(Resources());
        ZRResources::Init(ZRBundleType::Full);
    }
    std::filesystem::path Resources() const { return device_root / "Resources"; }
    // The parent folders are made first because ofstream creates a file but no directories. The
    // stream is a temporary: it closes at the end of the statement, so a load on the next line
    // sees the whole text.
    void Write(const std::string& path, const std::string& text) {
        auto file = Resources() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Rows come before columns. With 64-unit tiles, Settings(3, 4) describes a map 256 wide and
    // 192 high; swapping the two would give 192 by 256.
    static ZRTMSettings Settings(int rows, int columns, bool fow = false, bool candela = false) {
        ZRTMSettings s;
        s.tileSize = 64;
        s.verticalTileCount = rows;
        s.horizonTileCount = columns;
        s.mapName = "Map_Test";
        s.cameraDefaultViewHeight = 6;
        s.fow = fow;
        s.candela = candela;
        return s;
    }
    // Names come out in child order, so comparing the result with a list checks the order of the
    // siblings as well as their presence.
    static std::vector<std::string> ChildNames(const eng::SceneObject& obj) {
        std::vector<std::string> out;
        for (const auto& c : obj.children()) out.push_back(c->name());
        return out;
    }
    // Looks at direct children and returns the first match, or null when there is none. The
    // pointer does not own the object: it is good as long as the parent keeps that child.
    static eng::SceneObject* Child(const eng::SceneObject& obj, const std::string& name) {
        for (const auto& c : obj.children())
            if (c->name() == name) return c.get();
        return nullptr;
    }
    // Asks the facade on each call instead of keeping a reference, because several tests destroy
    // the facade between cases and then need the loader that belongs to the new one.
    ZRTMResourceLoader& loader() { return ZRTileMapEngine::resourceLoader(); }
};

// Builds a 3 by 4 map three times with different overlays and checks the whole tree: canvas,
// layers, background, tiles with their neighbours and terrain, and the overlays.
TEST_F(MapBuildingTest, BuildMapMakesTheSceneTree) {
    struct Case {
        bool fow, candela;
        std::vector<std::string> canvasChildren;
    };
    // The lists fix the sibling order: fog comes after the ground, candela after fog, and Gesture
    // stays last whichever overlays are switched on.
    for (const Case& c : {Case{false, false, {"_BgRawReference", "Tiles", "Ground", "Gesture"}},
                          Case{true, true, {"_BgRawReference", "Tiles", "Ground", "FOW", "Candela", "Gesture"}},
                          Case{true, false, {"_BgRawReference", "Tiles", "Ground", "FOW", "Gesture"}}}) {
        // The child counts 4, 6 and 5 differ, so the number alone tells which case failed.
        SCOPED_TRACE(c.canvasChildren.size());
        ZRTileMapEngine::Destroy();
        ZRTMSettings s = Settings(3, 4, c.fow, c.candela);
        // Tile ids count along the rows, so id 5 on a four-column map is row 1, column 1 (1 * 4 +
        // 1).
        s.terrains = std::unordered_set<int32_t>{5};
        eng::SceneObject* mapObj = loader().BuildMap(s);
        ASSERT_NE(mapObj, nullptr);
        EXPECT_EQ(mapObj->name(), "Map_Test");
        EXPECT_EQ(ZRTileMapEngine::mapObject(), mapObj);
        ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->settings()->mapName, "Map_Test");
        // BuildMap alone gives the map object a canvas and no camera; the camera comes with
        // LoadMap.
        EXPECT_EQ(ChildNames(*mapObj), std::vector<std::string>{"Canvas"});

        eng::SceneObject* canvasObj = Child(*mapObj, "Canvas");
        ASSERT_NE(canvasObj, nullptr);
        EXPECT_EQ(map->canvas(), canvasObj->get<eng::Canvas>());
        EXPECT_EQ(map->canvas()->render_mode, eng::Canvas::RenderMode::World);
        EXPECT_NE(canvasObj->get<eng::CanvasScaler>(), nullptr);
        EXPECT_NE(canvasObj->get<eng::GraphicRaycaster>(), nullptr);
        auto* canvasRect = canvasObj->get<eng::LayoutRect>();
        // Four columns of 64 make 256 and three rows make 192. With pivot and anchors at zero, the
        // rect grows right and up from its lower left corner.
        EXPECT_EQ(canvasRect->size_delta(), (eng::Vec2{256, 192}));
        EXPECT_EQ(canvasRect->pivot(), (eng::Vec2{0, 0}));
        EXPECT_EQ(canvasRect->anchor_min(), (eng::Vec2{0, 0}));
        EXPECT_EQ(canvasRect->anchor_max(), (eng::Vec2{0, 0}));
        EXPECT_EQ(ChildNames(*canvasObj), c.canvasChildren);

        // Every object on the map layer but the background.
        const int layer = ZRTMDefines::tileMapLayer();
        EXPECT_EQ(layer, eng::layers::name_to_layer("ZRTileMap"));
        // Walks the tree with an explicit stack, starting at the map object itself, so the layer
        // is checked at each depth and not just on the canvas's children.
        std::vector<const eng::SceneObject*> stack{mapObj};
        while (!stack.empty()) {
            const eng::SceneObject* o = stack.back();
            stack.pop_back();
            if (o->name() == "_BgRawReference") {
                EXPECT_NE(o->layer(), layer);
            } else {
                EXPECT_EQ(o->layer(), layer) << o->name();
            }
            for (const auto& ch : o->children()) stack.push_back(ch.get());
        }

        // Anchors from (0, 0) to (1, 1) with zero offsets stretch the background over its parent,
        // so it covers the canvas at whatever size the map has.
        eng::SceneObject* bg = Child(*canvasObj, "_BgRawReference");
        auto* bgRect = bg->get<eng::LayoutRect>();
        EXPECT_EQ(bgRect->anchor_min(), (eng::Vec2{0, 0}));
        EXPECT_EQ(bgRect->anchor_max(), (eng::Vec2{1, 1}));
        EXPECT_EQ(bgRect->offset_min(), (eng::Vec2{0, 0}));
        EXPECT_EQ(bgRect->offset_max(), (eng::Vec2{0, 0}));
        ASSERT_NE(bg->get<eng::RawImage>(), nullptr);
        // The settings give no bgRawPath here, so the image component exists but holds no texture.
        EXPECT_FALSE(bg->get<eng::RawImage>()->texture);

        eng::SceneObject* tilesObj = Child(*canvasObj, "Tiles");
        // Tiles are named "row_column" and listed row by row, which makes a tile's child index
        // equal to its id: "1_2" is 1 * 4 + 2 = 6.
        std::vector<std::string> names;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col) names.push_back(std::to_string(r) + "_" + std::to_string(col));
        EXPECT_EQ(ChildNames(*tilesObj), names);
        ZRTMTile* t6 = map->GetTile(6);
        ASSERT_NE(t6, nullptr);
        EXPECT_EQ(t6->owner().name(), "1_2");
        // The map position is the tile's centre and the anchored position its lower left corner.
        // Column 2, row 1 starts at (128, 64); half a tile more gives (160, 96).
        EXPECT_EQ(t6->mapPosition(), (eng::Vec3{160, 96, 0}));
        EXPECT_EQ(t6->owner().get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{128, 64}));
        std::vector<int> ids;
        for (ZRTMTile* n : t6->neighbors()) ids.push_back(n->id());
        // The order is part of the check: it starts one row up (6 + 4 = 10) and goes clockwise
        // through 11, 7, 3, 2, 1 and 5 to 9. Tile 6 touches no side edge of the map, so it has
        // eight neighbours.
        EXPECT_EQ(ids, (std::vector<int>{10, 11, 7, 3, 2, 1, 5, 9}));
        // The terrains set in the settings comes back as an attribute on the tile, and a tile
        // outside the set must not have it.
        const auto mountains = map->GetTilesWithAttribute<ZRTMTerrainAttribute>();
        ASSERT_EQ(mountains.size(), 1u);
        EXPECT_EQ(mountains[0]->id(), 5);

        // An overlay the case leaves out is skipped here; its absence was already checked through
        // the child list.
        for (const char* overlay : {"FOW", "Candela", "Gesture"}) {
            eng::SceneObject* o = Child(*canvasObj, overlay);
            if (!o) continue;
            auto* rect = o->get<eng::LayoutRect>();
            EXPECT_EQ(rect->size_delta(), (eng::Vec2{256, 192})) << overlay;
            EXPECT_EQ(rect->pivot(), (eng::Vec2{0, 0})) << overlay;
            EXPECT_NE(o->get<eng::RawImage>(), nullptr) << overlay;
        }
        // Alpha 0 matters because Gesture is the last sibling: an opaque image there would cover
        // the tiles and the fog.
        EXPECT_EQ(Child(*canvasObj, "Gesture")->get<eng::RawImage>()->color, (eng::Color{0, 0, 0, 0}));
        if (c.fow) {
            EXPECT_NE(Child(*canvasObj, "FOW")->get<ZRTMFOWRender>(), nullptr);
        }
        if (c.candela) {
            EXPECT_NE(Child(*canvasObj, "Candela")->get<ZRTMCandelaRender>(), nullptr);
        }
    }
}

// LoadMap goes further than BuildMap: it adds a camera, sets its unlockView from the current map's
// row and hooks the loader to its view range.
TEST_F(MapBuildingTest, LoadMapGivesACameraAndFollowsItsView) {
    struct Case {
        const char* name;
        std::optional<std::string> mapId;
        std::vector<testing_support::ConfigTable> tables;
        bool unlockView;
    };
    // The map module holds only maps with a row, so a map without one is not a case.
    const testing_support::ConfigTable language{"t_language_map", {"id", "desc"}, {}};
    // One table holds both values, so the first two cases differ just in which map is current:
    // "101" reads as unlocked and "102" as locked.
    const testing_support::ConfigTable withColumn{
        "t_adv_map_info", {"id", "GroupId", "mapPath", "unlockView"}, {{"101", "g", "101", "1"}, {"102", "g2", "102", "0"}}};
    // The same row without the unlockView column: a missing column has to read as locked and must
    // not stop the load.
    const testing_support::ConfigTable noColumn{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {{"101", "g", "101"}}};
    for (const Case& c : {Case{"unlockView 1", "101", {withColumn, language}, true},
                          Case{"unlockView 0", "102", {withColumn, language}, false},
                          Case{"no column", "101", {noColumn, language}, false},
                          Case{"no map", std::nullopt, {withColumn, language}, false}}) {
        SCOPED_TRACE(c.name);
        ZRTileMapEngine::Destroy();
        // The file takes the case's name, so each case opens a database of its own and sees no
        // rows of the case before.
        testing_support::OpenConfigDb(device_root / (std::string(c.name) + ".db"), c.tables);
        // Database and current map are put in place before LoadMap, because unlockView is read
        // from the camera right after it with no further step.
        testing_support::HoldCurrentMap(Resources(), c.mapId);
        ASSERT_TRUE(loader().LoadMap(Settings(8, 10)));
        eng::SceneObject* mapObj = ZRTileMapEngine::mapObject();
        EXPECT_EQ(mapObj->transform().position(), (eng::Vec3{0, 0, 0}));
        EXPECT_EQ(ChildNames(*mapObj), (std::vector<std::string>{"Canvas", "Camera"}));
        // The camera hangs under the map object but stays off the map layer, unlike the canvas and
        // its tiles.
        EXPECT_NE(Child(*mapObj, "Camera")->layer(), ZRTMDefines::tileMapLayer());
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->unlockView(), c.unlockView);
        // One listener means the loader is hooked exactly once; a second hook would report one
        // view change twice.
        EXPECT_EQ(camera->onViewRangeChanged.size(), 1u);
        // Settings(8, 10) means 10 * 64 = 640 wide and 8 * 64 = 512 high.
        EXPECT_EQ(Child(*mapObj, "Canvas")->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{640, 512}));
    }
}

// The hook fires when some part of the view lies outside the boundary. It is tried first by
// calling OnViewRangeChanged by hand, then through a real camera.
TEST_F(MapBuildingTest, ResourceBoundaryFiresOnlyWhenTheViewLeavesIt) {
    struct Case {
        eng::Rect boundary, view;
        bool fires;
    };
    // A boundary of zero width counts as unset and never fires, even for a far view. Against 1000
    // by 1000, a view from 900 with size 200 reaches 1100 and fires; one from 100 to 300 lies
    // inside and does not.
    for (const Case& c : {Case{{0, 0, 0, 100}, {900, 900, 200, 200}, false},
                          Case{{0, 0, 1000, 1000}, {900, 900, 200, 200}, true},
                          Case{{0, 0, 1000, 1000}, {100, 100, 200, 200}, false},
                          Case{{0, 0, 1000, 1000}, {2000, 2000, 10, 10}, true}}) {
        std::vector<std::pair<eng::Rect, eng::Rect>> fired;
        ZRTMResourceLoader& l = loader();
        // The hook records its arguments in order, view first and boundary second, since both are
        // Rects and a swap would still compile.
        l.onCameraExceedResourceBoundary = [&fired](eng::Rect v, eng::Rect r) { fired.push_back({v, r}); };
        l.set_resourceBoundary(c.boundary);  // no camera: nothing checked yet
        EXPECT_TRUE(fired.empty());
        l.OnViewRangeChanged(c.view);
        ASSERT_EQ(fired.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(fired[0].first, c.view);
            EXPECT_EQ(fired[0].second, c.boundary);
        }
        // The loader outlives this pass of the loop, but the hook refers to the local list, so it
        // is taken off before the list goes.
        l.onCameraExceedResourceBoundary = nullptr;
    }
    // With a camera the boundary is checked at once against its view.
    ASSERT_TRUE(loader().LoadMap(Settings(8, 10)));
    int fired = 0;
    loader().onCameraExceedResourceBoundary = [&fired](eng::Rect, eng::Rect) { ++fired; };
    // The view is 384 units high, so it cannot fit in a 10 by 10 boundary, and the setter fires by
    // itself without waiting for the camera to move.
    loader().set_resourceBoundary({0, 0, 10, 10});
    EXPECT_EQ(fired, 1);
    // The camera's own view changes reach the loader.
    ZRTileMapEngine::camera()->MoveTo({320, 256, 0}, false);
    // The move changes the view range once, and the new view still exceeds the boundary, so the
    // count goes from 1 to 2.
    EXPECT_EQ(fired, 2);
}

// A common path is a prefix joined to the asset's path, while a map path is used as given. Both
// end at the same store, so one file reached by both ways is one object.
TEST_F(MapBuildingTest, CommonAndMapPaths) {
    ZRTMResourceLoader& l = loader();
    struct Case {
        std::string set, reads;
    };
    // The prefix is kept with one closing slash whether or not it was given with one. An empty
    // prefix stays empty and does not become "/", which is how the operations below recognise it
    // as unset.
    for (const Case& c : {Case{"BuildOut/Maps", "BuildOut/Maps/"}, Case{"BuildOut/Maps/", "BuildOut/Maps/"}, Case{"", ""}}) {
        l.set_commonResourcePath(c.set);
        EXPECT_EQ(l.commonResourcePath(), c.reads);
    }
    // Empty: every common operation logs and gives nothing.
    EXPECT_FALSE(l.LoadCommonAsset("Sprites/a.png"));
    // The async form must still answer when the prefix is empty: its callback runs once, inside
    // the call, with an empty handle. No step is needed, unlike an ordinary async load.
    int calls = 0;
    bool gotNone = false;
    l.LoadCommonAssetAsync("Sprites/a.png", [&](eng::Ref<eng::Object> a) {
        ++calls;
        gotNone = !a;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNone);
    l.UnloadCommonAsset("Sprites/a.png", nullptr);
    // One error each for the load, the async load and the unload.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "null common resource path"), 3);

    // The test's picture is a small JSON text with its size; the width of 4 read back below shows
    // that this very file was loaded.
    Write("BuildOut/Maps/Sprites/a.png", R"({"width": 4, "height": 2})");
    l.set_commonResourcePath("BuildOut/Maps");
    EXPECT_EQ(l.CombineCommonResourcePath("Sprites/a.png"), "BuildOut/Maps/Sprites/a.png");
    eng::Ref<eng::Object> a = l.LoadCommonAsset("Sprites/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(dynamic_cast<eng::Texture2D*>(a.get())->width, 4);
    // Map paths: nothing sets the prefix, so they are used unchanged.
    EXPECT_EQ(l.mapPath(), "");
    EXPECT_EQ(l.CombineMapPath("BuildOut/Maps/Sprites/a.png"), "BuildOut/Maps/Sprites/a.png");
    // Equal to the handle from the common load: the full path is the same, so the cached object is
    // returned instead of a second copy.
    EXPECT_EQ(l.LoadMapAsset("BuildOut/Maps/Sprites/a.png"), a);

    // The default unload frees the payload; the object and its handle stay and load again.
    auto* tex = dynamic_cast<eng::Asset*>(a.get());
    l.UnloadCommonAsset("Sprites/a.png", a.get());
    l.UnloadMapAsset("BuildOut/Maps/Sprites/a.png", a.get());
    // The unloads went through the common path and the map path, yet both count on the same
    // texture.
    EXPECT_EQ(eng::unload_count(*tex), 2);
    EXPECT_EQ(eng::unload_asset_requests(), 2);
    EXPECT_TRUE(a);
    EXPECT_EQ(l.LoadCommonAsset("Sprites/a.png"), a);
}

// Covers three fates of an async load: an asset already cached, a missing one, and one whose
// loader is destroyed before it finishes.
TEST_F(MapBuildingTest, AsyncLoadsComeBackOnceThroughTheRoutine) {
    Write("BuildOut/Maps/Sprites/a.png", R"({"width": 4, "height": 2})");
    ZRTMResourceLoader& l = loader();
    // The synchronous load puts the picture in the cache, so the async request after it has
    // nothing left to read.
    eng::Ref<eng::Object> cached = l.LoadAsset("BuildOut/Maps/Sprites/a.png");
    ASSERT_TRUE(cached);
    std::vector<eng::Ref<eng::Object>> got;
    auto record = [&got](eng::Ref<eng::Object> a) { got.push_back(a); };
    l.LoadAssetAsync("BuildOut/Maps/Sprites/a.png", record);  // already cached
    // Even a cached asset is not handed over inside the call. Callers can count on the callback
    // coming in a later step, after LoadAssetAsync has returned.
    EXPECT_TRUE(got.empty());
    step(3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], cached);
    l.LoadAssetAsync("BuildOut/Maps/Sprites/missing.png", record);
    step(3);
    ASSERT_EQ(got.size(), 2u);
    // A missing file still calls back, with an empty handle, so a waiting caller is not left
    // hanging.
    EXPECT_FALSE(got[1]);

    // Pending when the facade goes: never calls back.
    Write("BuildOut/Maps/Sprites/b.png", R"({"width": 1, "height": 1})");
    ZRTileMapEngine::resourceLoader().LoadAssetAsync("BuildOut/Maps/Sprites/b.png", record);
    // Destroy comes with no step in between, so the request for b.png is still pending. The count
    // staying at 2 shows that its callback was dropped.
    ZRTileMapEngine::Destroy();
    step(5);
    EXPECT_EQ(got.size(), 2u);
}

// With hooks set, load, async load and unload go to them in place of the default store, and they
// receive the path after any prefix has been joined.
TEST_F(MapBuildingTest, HooksReplaceTheDefaultLoads) {
    ZRTMResourceLoader& l = loader();
    // The test owns this texture and the hooks capture it by reference, so it is what identifies
    // the result: any other pointer would come from the default load.
    auto tex = std::make_shared<eng::Texture2D>("hooked", 2, 2);
    std::vector<std::string> journal;
    l.onLoadAsset = [&](const std::string& p) {
        journal.push_back("load " + p);
        return eng::Ref<eng::Object>(tex.get());
    };
    l.onLoadAssetAsync = [&](const std::string& p, ZRTMResourceLoader::OnLoadAssetAsyncComplete cb) {
        journal.push_back("async " + p);
        // The hook completes inside the call, so the callback count is 1 below without a step. The
        // loader adds no delay of its own to a hook.
        cb(tex.get());
    };
    l.onUnloadAsset = [&](const std::string& p, eng::Object* a) { journal.push_back("unload " + p + " " + a->name()); };
    l.set_commonResourcePath("Common");
    EXPECT_EQ(l.LoadCommonAsset("x.png").get(), tex.get());
    int called = 0;
    l.LoadMapAssetAsync("y.png", [&called](eng::Ref<eng::Object>) { ++called; });
    l.UnloadAsset("z.png", tex.get());
    EXPECT_EQ(called, 1);
    // "x.png" arrives with its common prefix, while "y.png" and "z.png" arrive unchanged.
    EXPECT_EQ(journal, (std::vector<std::string>{"load Common/x.png", "async y.png", "unload z.png hooked"}));
    // The unload hook replaces the default unload instead of running beside it, so the texture's
    // payload is not freed.
    EXPECT_EQ(eng::unload_count(*tex), 0);

    // The background goes through the hook too, "Assets/ResourcesHot/" taken out.
    journal.clear();
    ZRTMSettings s = Settings(2, 2);
    s.bgRawPath = "Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png";
    eng::SceneObject* mapObj = l.BuildMap(s);
    // A single entry shows that BuildMap loads just the background through this hook, under the
    // shortened path.
    EXPECT_EQ(journal, (std::vector<std::string>{"load BuildOut/Maps/Bg/map01.png"}));
    eng::SceneObject* bg = Child(*Child(*mapObj, "Canvas"), "_BgRawReference");
    EXPECT_EQ(bg->get<eng::RawImage>()->texture.get(), tex.get());
}

// A background that cannot be loaded must not stop the map: each case still gets its map object,
// with or without a texture.
TEST_F(MapBuildingTest, BackgroundFromTheStoreAndARefusedPath) {
    struct Case {
        std::string bgRawPath;
        bool texture;
        const char* logged;
    };
    Write("BuildOut/Maps/Bg/map01.png", R"({"width": 640, "height": 512})");
    Write("BuildOut/Maps/Bg/notes.txt", "not a picture");
    // The four cases are a real picture, a file that exists but is no picture, a path that climbs
    // out of the resource folder, and no path. A null logged means the log is not checked for that
    // case.
    for (const Case& c : {Case{"Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png", true, nullptr},
                          Case{"BuildOut/Maps/Bg/notes.txt", false, nullptr},
                          Case{"../../x", false, "refused asset path: ../../x"}, Case{"", false, nullptr}}) {
        SCOPED_TRACE(c.bgRawPath);
        ZRTileMapEngine::Destroy();
        // Cleared for each case so that a warning found below belongs to this path.
        log->clear();
        ZRTMSettings s = Settings(8, 10);
        s.bgRawPath = c.bgRawPath;
        eng::SceneObject* mapObj = loader().BuildMap(s);
        ASSERT_NE(mapObj, nullptr);
        eng::SceneObject* bg = Child(*Child(*mapObj, "Canvas"), "_BgRawReference");
        EXPECT_EQ(static_cast<bool>(bg->get<eng::RawImage>()->texture), c.texture);
        if (c.logged) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, c.logged));
        }
    }
}

// Follows the database from a missing file through lookups, adding and removing entries, to a
// reload after it was destroyed.
TEST_F(MapBuildingTest, BackgroundDatabase) {
    // Without the file the result is null and an error names the path. The failure is not
    // remembered: once the file is written, the next call loads it.
    EXPECT_EQ(ZRTMResourceDatabase::instance(), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "BuildOut/Maps/database.asset"));

    // The second entry leaves out resolution, grids and gridSize, which must not keep it from
    // loading. In the first, 4096 / 8 and 2048 / 4 both give the 512 of its grid size.
    Write("BuildOut/Maps/database.asset", R"({"type": "ZRTMResourceDatabase", "_backgrounds": [
        {"rawImagePath": "Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png",
         "splitImagePath": "BuildOut/Maps/Backgrounds/bg/map01",
         "resolution": {"x": 4096, "y": 2048}, "grids": {"x": 8, "y": 4}, "gridSize": {"x": 512, "y": 512}},
        {"rawImagePath": "Assets/ResourcesHot/BuildOut/Maps/Bg/map02.png", "splitImagePath": "B/map02"}]})");
    ZRTMResourceDatabase* db = ZRTMResourceDatabase::instance();
    ASSERT_NE(db, nullptr);
    // A second call returns the same object, so changes made through one pointer are seen by later
    // users.
    EXPECT_EQ(ZRTMResourceDatabase::instance(), db);
    auto all = db->AllBackgrounds();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].resolution, (eng::Vec2{4096, 2048}));
    EXPECT_EQ(all[0].grids, (eng::Vec2{8, 4}));
    EXPECT_EQ(all[0].gridSize, (eng::Vec2{512, 512}));
    EXPECT_EQ(all[1].splitImagePath, "B/map02");

    const std::string p1 = "Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png";
    // The two numbers are appended as given. 10 lies beyond the 8 by 4 grid and still yields a
    // path, so a caller has to keep its indices in range.
    EXPECT_EQ(db->GetSplitImageGridPath(p1, 2, 10), "BuildOut/Maps/Backgrounds/bg/map01/2_10");
    // The lookup compares letter case: the same path with a lower-case start finds nothing and
    // gives nullopt, not an empty string.
    EXPECT_EQ(db->GetSplitImageGridPath("assets/resourceshot/BuildOut/Maps/Bg/map01.png", 0, 0), std::nullopt);
    // The folder is worked out from the path text alone: the leading "Assets/" and the extension
    // are taken off and the rest is put below the Backgrounds folder.
    EXPECT_EQ(ZRTMResourceDatabase::GetSplitImageFolder(p1),
              "Assets/ResourcesHot/BuildOut/Maps/Backgrounds/ResourcesHot/BuildOut/Maps/Bg/map01");
    // A second "Assets/" further in is kept, and just the last extension goes: "bg.big.png"
    // becomes "bg.big".
    EXPECT_EQ(ZRTMResourceDatabase::GetSplitImageFolder("Assets/Art/Assets/bg.big.png"),
              "Assets/ResourcesHot/BuildOut/Maps/Backgrounds/Art/Assets/bg.big");

    // Entries are identified by raw image path, so this one clashes with the first although its
    // split path differs.
    BackgroundResource dup;
    dup.rawImagePath = p1;
    dup.splitImagePath = "elsewhere";
    log->clear();
    EXPECT_FALSE(db->AddBackground(dup));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "already contains background named:" + p1 + " raw image path:" + p1));
    // The refused entry has not overwritten the stored one: the old split path is still there.
    EXPECT_EQ(db->FindBackground(p1)->splitImagePath, "BuildOut/Maps/Backgrounds/bg/map01");
    BackgroundResource fresh;
    fresh.rawImagePath = "C/map03.png";
    EXPECT_TRUE(db->AddBackground(fresh));
    EXPECT_EQ(db->AllBackgrounds().back().rawImagePath, "C/map03.png");
    EXPECT_TRUE(db->RemoveBackground(p1));
    // Removing an entry twice is harmless; the second call finds nothing and says so.
    EXPECT_FALSE(db->RemoveBackground(p1));
    EXPECT_EQ(db->FindBackground(p1), nullptr);

    // A destroyed database is loaded again on the next use.
    eng::destroy_now(*db);
    // Both caches are emptied after the object is destroyed, so the next load has to read the file
    // again and cannot be served from what they held.
    ZRResources::ClearCache(false);
    eng::assets::BuiltIn::unload_all();
    ZRTMResourceDatabase* again = ZRTMResourceDatabase::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->AllBackgrounds().size(), 2u);
}

// Puts the pieces together: a map from LoadMap, fog started with one revealing tile, and a render
// pass that makes the fog answer queries and feeds its texture to the overlay.
TEST_F(MapBuildingTest, ABuiltMapWithFogAnswersAfterOnePass) {
    // Written before the map is loaded, so that the fog's material is there to be found.
    Write("BuildOut/Materials/FOWMat.mat", R"({"shader": "ZR/FOW"})");
    ASSERT_TRUE(loader().LoadMap(Settings(8, 10, true, true)));
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    // Switched to manual before Startup, so that the answers below depend on the Render call and
    // not on timing.
    fog.set_manual_worker(true);
    // On ten columns, id 45 is row 4, column 5, with its centre at (352, 288). Id 79 is the last
    // tile, row 7, column 9, at (608, 480): 320 units or five tiles away, too far to be revealed.
    ZRTMIRevealer* found[] = {dynamic_cast<ZRTMIRevealer*>(map->GetTile(45))};
    fog.Startup(found);
    const eng::Vec3 tile45 = map->GetTile(45)->mapPosition();
    const eng::Vec3 far = map->GetTile(79)->mapPosition();
    // Startup by itself reveals nothing; before a pass even the revealing tile reads as
    // unexplored.
    EXPECT_FALSE(fog.IsExplored(tile45));
    fog.Render();  // the first pass at once
    EXPECT_TRUE(fog.IsExplored(tile45));
    EXPECT_TRUE(fog.IsVisible(tile45));
    EXPECT_FALSE(fog.IsExplored(far));
    // The overlay is compared after one engine step, which gives its render component a turn to
    // take the fog's texture.
    step(1);
    auto* fowImage = Child(*Child(*ZRTileMapEngine::mapObject(), "Canvas"), "FOW")->get<eng::RawImage>();
    EXPECT_EQ(fowImage->texture.get(), fog.texture());
    ZRTileMapEngine::Destroy();
    EXPECT_EQ(ZRTileMapEngine::mapObject(), nullptr);
}

}  // namespace
