// The map's asset collector on its one-second tick at 45 frames a second:
// delayed unloads through the engine's loader, references taken back within
// the countdown, forced and full unloads, entry reuse and the warnings; and the
// editor's gizmos recorded through the debug-draw sink.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/assets/unload.h"
#include "engine/debugdraw.h"
#include "engine/runtime.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMGarbageCollector.h"
#include "tilemap/engine/ZRTMGizmosDrawer.h"

namespace {

using Entry = ZRTMGarbageCollector::AssetEntry;

// Drives the collector and the gizmo drawer through real engine frames and checks what reaches the
// loader, the log and the drawing sink. Collector tests register textures under a path, mark them
// to give the reference back, then step frames or force a collection and read the textures' unload
// counts. An entry's count, its countdown and its place on the collection list are separate
// states, and the tests check them separately. The gizmo tests tint tiles of a small map and
// compare the recorded commands. Collector and engine are reached through the static facade, so
// destroying it makes a fetched collector pointer stale.
class AssetCollectorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At this rate 45 steps make one second; the frame bounds in the tests below are worked
        // out from it.
        eng::App::set_target_frame_rate(45);
        gc = &ZRTileMapEngine::GC();
    }
    eng::Texture2D& Texture(const std::string& name) {
        textures.push_back(std::make_shared<eng::Texture2D>(name, 4, 4));
        return *textures.back();
    }
    // Frames until the asset's first unload, at most `limit`; -1 when none came.
    int FramesUntilUnloaded(const eng::Texture2D& t, int limit) {
        // Counting from 1 makes the result the number of steps taken. The unload count is
        // cumulative, so a texture that was unloaded earlier would return 1 at once.
        for (int f = 1; f <= limit; ++f) {
            step();
            if (eng::unload_count(t) > 0) return f;
        }
        return -1;
    }
    // Looks at the path alone, so it does not tell which object the entry holds.
    bool Listed(const std::string& path) const {
        for (const auto& e : gc->gcAssets())
            if (e->path == path) return true;
        return false;
    }

    // Not owned. It must be fetched again after the facade's Destroy before it is used.
    ZRTMGarbageCollector* gc = nullptr;
    // Shared pointers keep the references handed out by Texture valid when the vector grows, and
    // keep the objects alive after the collector unloads them.
    std::vector<std::shared_ptr<eng::Texture2D>> textures;
};

TEST_F(AssetCollectorTest, AMarkedAssetIsUnloadedOnTheSecondOrThirdFiring) {
    // The one-second tick fires every 45 frames; its first firing also counts
    // the time before the listing.
    struct Case {
        int framesBeforeMark;
        int earliest, latest;  // frames after the mark
    };
    // Firings come at frames 45, 90 and 135 of the tick. A mark after 30 frames is therefore 60
    // frames from the second firing and 105 from the third; a mark after 44 is 46 and 91 away.
    for (const Case& c : {Case{0, 90, 135}, Case{30, 60, 105}, Case{44, 46, 91}}) {
        SCOPED_TRACE(c.framesBeforeMark);
        // Each case needs a new collector, because its bounds count the tick from this point and
        // not from where the previous case left it.
        ZRTileMapEngine::Destroy();
        gc = &ZRTileMapEngine::GC();
        eng::Texture2D& t = Texture("piece");
        gc->ManageAsset(&t, "BuildOut/Maps/Backgrounds/bg/map01/0_0.jpg");
        step(c.framesBeforeMark);
        gc->MarkAsset(&t, "BuildOut/Maps/Backgrounds/bg/map01/0_0.jpg");
        EXPECT_EQ(gc->FindManagedAsset(&t, "BuildOut/Maps/Backgrounds/bg/map01/0_0.jpg")->gcCountdown, 2.0f);
        const int frames = FramesUntilUnloaded(t, 200);
        EXPECT_GE(frames, c.earliest);
        EXPECT_LE(frames, c.latest);
        // 200 frames hold at least four more firings, enough to show a repeated unload.
        step(200);
        EXPECT_EQ(eng::unload_count(t), 1) << "unloaded once";
        // Still registered, with its object, at count 0 and off the list.
        const Entry* e = gc->FindManagedAsset(nullptr, "BuildOut/Maps/Backgrounds/bg/map01/0_0.jpg");
        // The lookup above passed a null object, so the path is enough to find an entry.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->asset.get(), &t);
        EXPECT_EQ(e->reference, 0);
        EXPECT_EQ(e->gcCountdown, 0.0f);
        EXPECT_TRUE(gc->gcAssets().empty());
    }
}

// Unmarking raises the count but leaves the entry listed. When the countdown runs out with the
// count at 1, the entry leaves the list without an unload and is given 1.5 s, which the next mark
// adds to its usual 2 s.
TEST_F(AssetCollectorTest, TakenBackWithinTheCountdownItIsKeptAndWaitsLongerNextTime) {
    eng::Texture2D& t = Texture("piece");
    const std::string p = "BuildOut/Maps/a.jpg";
    gc->ManageAsset(&t, p);
    gc->MarkAsset(&t, p);
    step(10);
    gc->UnmarkAsset(&t, p);
    EXPECT_TRUE(Listed(p)) << "the count decides when the countdown runs out";
    step(300);
    EXPECT_EQ(eng::unload_count(t), 0);
    EXPECT_FALSE(Listed(p));
    const Entry* e = gc->FindManagedAsset(&t, p);
    EXPECT_EQ(e->reference, 1);
    EXPECT_EQ(e->gcCountdown, 1.5f);

    gc->MarkAsset(&t, p);
    EXPECT_EQ(e->gcCountdown, 3.5f);
    // Whole seconds off 3.5 leave 2.5, 1.5, 0.5 and then 0, so the fourth firing, 5 + 135 = 140
    // frames after the mark, is the earliest that can unload.
    const int frames = FramesUntilUnloaded(t, 400);
    // Marked 310 frames after the tick began: it fires 5 frames later and
    // every 45 after; 3.5 s end on the fourth (at the latest the fifth) firing.
    EXPECT_GE(frames, 5 + 3 * 45);
    EXPECT_LE(frames, 5 + 4 * 45);
    // After the unload the next listing starts from 2 again.
    gc->ManageAsset(&t, p);
    // The entry is the same one as before the unload, so the pointer taken earlier still reads it.
    gc->MarkAsset(&t, p);
    EXPECT_EQ(e->gcCountdown, 2.0f);
}

TEST_F(AssetCollectorTest, CountsNeverGoBelowZeroAndAnEntryIsListedOnce) {
    eng::Texture2D& t = Texture("piece");
    gc->ManageAsset(&t, "p");
    gc->MarkAsset(&t, "p");
    gc->MarkAsset(&t, "p");
    EXPECT_EQ(gc->FindManagedAsset(&t, "p")->reference, 0);
    EXPECT_EQ(gc->gcAssets().size(), 1u);
    EXPECT_EQ(gc->FindManagedAsset(&t, "p")->gcCountdown, 2.0f) << "the second mark adds no countdown";
    // A countdown is capped at 5 s.
    Entry e;
    // Both countdown calls return the new value: 4 + 4 is cut to 5, and 5 - 7 stops at 0.
    EXPECT_EQ(e.IncreaseCountdown(4), 4.0f);
    EXPECT_EQ(e.IncreaseCountdown(4), 5.0f);
    EXPECT_EQ(e.DecreaseCountdown(7), 0.0f);
    EXPECT_EQ(e.Unref(), 0);
    EXPECT_EQ(e.Ref(), 1);
}

TEST_F(AssetCollectorTest, ForceGCUnloadsEveryListedUnreferencedEntryAtOnce) {
    eng::Texture2D& a = Texture("a");
    eng::Texture2D& b = Texture("b");
    eng::Texture2D& c = Texture("c");
    eng::Texture2D& held = Texture("held");
    // The first element spells out the pair type; the braced ones after it have no type of their
    // own and take it from there.
    for (auto [t, p] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}, {&held, "held"}}) gc->ManageAsset(t, p);
    gc->MarkAsset(&a, "a");
    gc->MarkAsset(&b, "b");
    gc->MarkAsset(&held, "held");
    // This leaves "held" on the list with a count of 1, so forcing has to check the count and not
    // just empty the list.
    gc->UnmarkAsset(&held, "held");
    // b's countdown is raised to the maximum: forcing still ends it.
    gc->FindManagedAsset(&b, "b")->IncreaseCountdown(10);
    gc->ForceGC();
    EXPECT_EQ(eng::unload_count(a), 1);
    EXPECT_EQ(eng::unload_count(b), 1);
    EXPECT_EQ(eng::unload_count(c), 0) << "never marked";
    EXPECT_EQ(eng::unload_count(held), 0) << "taken back";
    EXPECT_TRUE(gc->gcAssets().empty());
    // Forcing grants a kept entry the same 1.5 s as a countdown that runs out.
    EXPECT_EQ(gc->FindManagedAsset(&held, "held")->gcCountdown, 1.5f);
}

TEST_F(AssetCollectorTest, ARegistrationAfterAnUnloadCountsOnTheOldEntry) {
    eng::Texture2D& old = Texture("old");
    eng::Texture2D& fresh = Texture("fresh");
    gc->ManageAsset(&old, "p");
    gc->MarkAsset(&old, "p");
    gc->ForceGC();
    ASSERT_EQ(eng::unload_count(old), 1);
    // The path already has an entry, so this adds a reference there and does not store the new
    // object.
    gc->ManageAsset(&fresh, "p");
    const Entry* e = gc->FindManagedAsset(&fresh, "p");
    EXPECT_EQ(e->asset.get(), &old) << "the unloaded object stays valid and is kept";
    EXPECT_EQ(e->reference, 1);
    EXPECT_EQ(gc->managedAssets().size(), 1u);

    // A destroyed object is no longer kept: the new one takes its place.
    gc->MarkAsset(&old, "p");
    gc->ForceGC();
    // The count was brought back to 0 first, so the 1 expected below comes from the new
    // registration alone.
    eng::destroy_now(old);
    gc->ManageAsset(&fresh, "p");
    EXPECT_EQ(e->asset.get(), &fresh);
    EXPECT_EQ(e->reference, 1);
}

// The count runs 1, 2, 1, 2 and the first dispose leaves 1. After the mark takes it to 0, one more
// registration and dispose bring it from 1 to 0, which unloads at once without waiting for the
// tick.
TEST_F(AssetCollectorTest, DisposeUnloadsAtZeroAndRecyclesTheEntry) {
    eng::Texture2D& t = Texture("t");
    gc->ManageAsset(&t, "p");
    gc->ManageAsset(&t, "p");
    gc->MarkAsset(&t, "p");
    gc->ManageAsset(&t, "p");
    gc->DisposeAsset(&t, "p");
    EXPECT_EQ(eng::unload_count(t), 0) << "one reference is left";
    gc->MarkAsset(&t, "p");
    ASSERT_TRUE(Listed("p"));
    // Read before the dispose, since the entry can't be found by its path afterwards; the value is
    // compared once the entry is reused.
    const float countdown = gc->FindManagedAsset(&t, "p")->gcCountdown;
    gc->ManageAsset(&t, "p");
    gc->DisposeAsset(&t, "p");
    EXPECT_EQ(eng::unload_count(t), 1);
    EXPECT_EQ(gc->FindManagedAsset(&t, "p"), nullptr);
    EXPECT_FALSE(Listed("p"));
    EXPECT_EQ(gc->cachedEntryCount(), 1);

    // The next registration takes the cached entry: count 1, its old countdown kept.
    eng::Texture2D& u = Texture("u");
    gc->ManageAsset(&u, "q");
    EXPECT_EQ(gc->cachedEntryCount(), 0);
    const Entry* e = gc->FindManagedAsset(&u, "q");
    EXPECT_EQ(e->asset.get(), &u);
    EXPECT_EQ(e->reference, 1);
    EXPECT_EQ(e->gcCountdown, countdown);
}

TEST_F(AssetCollectorTest, UnloadAllAndDestroyUnloadReferencedAssetsToo) {
    eng::Texture2D& held = Texture("held");
    eng::Texture2D& listed = Texture("listed");
    gc->ManageAsset(&held, "held");
    gc->ManageAsset(&listed, "listed");
    gc->MarkAsset(&listed, "listed");
    gc->UnloadAll();
    EXPECT_EQ(eng::unload_count(held), 1);
    EXPECT_EQ(eng::unload_count(listed), 1);
    EXPECT_TRUE(gc->managedAssets().empty());
    EXPECT_TRUE(gc->gcAssets().empty());
    EXPECT_EQ(gc->cachedEntryCount(), 2);

    // The facade's Destroy does it through the loader before the engine goes.
    std::vector<std::string> unloaded;
    // The texture's unload count is already 1 from UnloadAll, so this handler records the new
    // unload together with its path.
    ZRTileMapEngine::resourceLoader().onUnloadAsset = [&](const std::string& path, eng::Object* asset) {
        unloaded.push_back(path + " " + asset->name());
    };
    gc->ManageAsset(&held, "again");
    ZRTileMapEngine::Destroy();
    EXPECT_EQ(unloaded, (std::vector<std::string>{"again held"}));
}

TEST_F(AssetCollectorTest, PathsNeverRegisteredWarnAndChangeNothing) {
    eng::Texture2D& t = Texture("tex");
    gc->ManageAsset(&t, "p");
    gc->ManageAsset(&t, "gone");
    // Takes the only reference, so the path is forgotten again and the texture's unload count
    // becomes 1.
    gc->DisposeAsset(&t, "gone");
    using Call = std::function<void(eng::Object*, const std::string&)>;
    const std::vector<Call> calls = {
        [this](eng::Object* a, const std::string& p) { gc->MarkAsset(a, p); },
        [this](eng::Object* a, const std::string& p) { gc->UnmarkAsset(a, p); },
        [this](eng::Object* a, const std::string& p) { gc->DisposeAsset(a, p); }};
    // The three arguments cover a managed object under a wrong path, a path that was disposed, and
    // no object at all, whose name is printed empty.
    for (const Call& call : calls) {
        log->clear();
        call(&t, "other");
        call(&t, "gone");
        call(nullptr, "none");
        EXPECT_EQ(log->texts(eng::LogLevel::Warning),
                  (std::vector<std::string>{"asset is not managed, asset:tex path:other",
                                            "asset is not managed, asset:tex path:gone",
                                            "asset is not managed, asset: path:none"}));
    }
    EXPECT_EQ(gc->FindManagedAsset(&t, "p")->reference, 1);
    EXPECT_TRUE(gc->gcAssets().empty());
    EXPECT_EQ(eng::unload_count(t), 1) << "only the dispose of \"gone\"";
}

// ---------------------------------------------------------------- gizmos

class MapGizmosTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two rows of three 64-unit tiles: ids 0 to 5, 192 wide and 128 high. The offset set next
        // shows that grid lines follow the map's position.
        grid = testing_support::BuildTestTileMap(2, 3);
        grid.mapObj->transform().set_position({10, 20, 0});
        drawer = &grid.mapObj->add<ZRTMGizmosDrawer>();
        eng::debug_draw::set_recording(true);
    }
    // Clearing first leaves only this call's commands in the result. The hook is called directly,
    // so a disabled drawer has to hold back by itself.
    std::vector<eng::debug_draw::Command> Draw() {
        eng::debug_draw::clear();
        drawer->OnDrawGizmos();
        return eng::debug_draw::commands();
    }

    testing_support::TestTileMap grid;
    ZRTMGizmosDrawer* drawer = nullptr;
};

// In the last case red is 0.5 * 0.5 = 0.25, blue is 1 * 0.25, and alpha is the larger of 0.3 and
// 0.1. A tile without tints reads as all zeros, not white.
TEST_F(MapGizmosTest, TintsMultiplyColoursAndKeepTheStrongestAlpha) {
    struct Case {
        std::vector<eng::Color> tints;
        eng::Color final;
    };
    for (const Case& c : {Case{{}, {0, 0, 0, 0}}, Case{{{1, 0, 0, 0.5f}, {0, 1, 0, 0.8f}}, {0, 0, 0, 0.8f}},
                          Case{{{0.5f, 1, 1, 0.2f}}, {0.5f, 1, 1, 0.2f}},
                          Case{{{0.5f, 0.5f, 1, 0.3f}, {0.5f, 1, 0.25f, 0.1f}}, {0.25f, 0.5f, 0.25f, 0.3f}}}) {
        // Empties the tile's tint list; otherwise the earlier cases' tints would be multiplied
        // into this one.
        drawer->ClearTileColor(4);
        for (eng::Color t : c.tints) drawer->TintTileColor(4, t);
        EXPECT_EQ(drawer->GetTileColor(4), c.final);
    }
}

TEST_F(MapGizmosTest, GridLinesAndTintedQuads) {
    drawer->drawTileGrids = true;
    auto lines = Draw();
    // Horizontal lines come first, at indices 0 to 2, then the vertical ones at 3 to 6.
    ASSERT_EQ(lines.size(), 3u + 4u) << "rows + 1 horizontal, columns + 1 vertical";
    EXPECT_EQ(lines[0].color, (eng::Color{0, 173.0f / 255, 0, 1}));
    EXPECT_EQ(lines[0].from, (eng::Vec3{10, 20, 0}));
    EXPECT_EQ(lines[0].to, (eng::Vec3{10 + 192, 20, 0}));
    EXPECT_EQ(lines[2].from, (eng::Vec3{10, 20 + 128, 0}));
    EXPECT_EQ(lines[3].from, (eng::Vec3{10, 20, 0}));
    EXPECT_EQ(lines[3].to, (eng::Vec3{10, 20 + 128, 0}));
    EXPECT_EQ(lines[6].from, (eng::Vec3{10 + 192, 20, 0}));

    drawer->drawTileGrids = false;
    drawer->drawTileQuads = true;
    EXPECT_TRUE(Draw().empty()) << "no tile tinted";
    drawer->TintTileColor(4, {1, 0, 0, 0.5f});
    drawer->TintTileColor(4, {0, 1, 0, 0.8f});
    // Tinted last but expected first below: quads follow tile ids, not the order of tinting.
    drawer->TintTileColor(0, {0, 0, 1, 1});
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].mesh, drawer->tileQuad());
    EXPECT_EQ(quads[0].position, (eng::Vec3{32, 32, 0}));
    EXPECT_EQ(quads[1].position, (eng::Vec3{64 + 32, 64 + 32, 0})) << "tile 4: row 1, column 1";
    EXPECT_EQ(quads[1].color, (eng::Color{0, 0, 0, 0.8f}));
    // The mesh is centred on its origin, so a quad's position is the middle of its tile.
    EXPECT_EQ(drawer->tileQuad()->vertices,
              (std::vector<eng::Vec3>{{-32, -32, 0}, {-32, 32, 0}, {32, 32, 0}, {32, -32, 0}}));

    // Untinting keeps the tile on; clearing one or all turns them off.
    drawer->UnTintTileColor(4, {1, 0, 0, 0.5f});
    // Removing red from the list leaves green alone, with green's own alpha.
    EXPECT_EQ(Draw()[1].color, (eng::Color{0, 1, 0, 0.8f}));
    drawer->UnTintTileColor(4, {0, 1, 0, 0.8f});
    quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].color, (eng::Color{0, 0, 0, 0}));
    drawer->ClearTileColor(4);
    EXPECT_EQ(Draw().size(), 1u);
    // Unlike clearing a single tile, this switches tiles off but keeps their tints, so the white
    // tint below multiplies with the old blue and gives blue.
    drawer->ClearAllTilesColor();
    EXPECT_TRUE(Draw().empty());
    drawer->TintTileColor(0, {1, 1, 1, 1});
    EXPECT_EQ(Draw()[0].color, (eng::Color{0, 0, 1, 1})) << "the lists stayed: blue, then white";

    // Grid and quads are now both on and tile 0 is tinted, so only the disabled state can explain
    // an empty result.
    drawer->drawTileGrids = true;
    drawer->set_enabled(false);
    EXPECT_TRUE(Draw().empty()) << "a disabled drawer draws nothing";
    EXPECT_EQ(eng::debug_draw::color(), (eng::Color{1, 1, 1, 1})) << "the sink's colour is restored";
}

TEST_F(MapGizmosTest, IdsOutsideTheMapAreRefused) {
    // With six tiles, 6 is the first id past the end.
    for (int id : {-1, 6, 100}) {
        log->clear();
        drawer->TintTileColor(id, {1, 0, 0, 1});
        drawer->UnTintTileColor(id, {1, 0, 0, 1});
        drawer->ClearTileColor(id);
        // One error for each of the three calls; the colour is read after this count.
        EXPECT_EQ(log->count(eng::LogLevel::Error, "tile id out of map: " + std::to_string(id)), 3);
        EXPECT_EQ(drawer->GetTileColor(id), (eng::Color{0, 0, 0, 0}));
    }
    drawer->drawTileQuads = true;
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
