// The fog of war: one pass against a reference written from the formulas, the
// revealer lists, the main thread's hand-over on virtual time, the two overlay
// layers, and the real worker thread against the manual one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFOWRender.h"
#include "tilemap/engine/ZRTMFogOfWar.h"

namespace {

using testing_support::BuildTestTileMap;

// Leaves the fog's lists when it goes, as map parts do.
class FogTestRevealer : public ZRTMIRevealer {
public:
    FogTestRevealer(eng::Vec3 p, float r, bool v = true) : position(p), radius(r), valid(v) {}
    ~FogTestRevealer() override { ZRTMFogOfWar::RemoveRevealer(this); }
    bool CheckIsValid(eng::Vec3& p, float& r) override {
        ++asked;
        p = position;
        r = radius;
        return valid;
    }
    eng::Vec3 position;
    float radius;
    bool valid;
    int asked = 0;
};

// ---------------------------------------------------------------- reference
// Written from the formulas, independently of the component: doubles where the
// formulas allow them, rounding halves to even by hand, the blur through an
// edge-clamping accessor.

int RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return static_cast<int>(f) + 1;
    if (d < 0.5) return static_cast<int>(f);
    return static_cast<int>(f) % 2 == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

struct RefFog {
    int w, h;
    std::vector<Px> b0, b1;
    RefFog(int w_, int h_) : w(w_), h(h_), b0(static_cast<size_t>(w_ * h_)), b1(static_cast<size_t>(w_ * h_)) {}
    Px& at(std::vector<Px>& b, int x, int y) { return b[static_cast<size_t>(x + y * w)]; }

    void Pass(const std::vector<std::pair<eng::Vec3, float>>& revealers, float f, int blurs) {
        auto blend = [f](int a, int b) { return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * f); };
        for (size_t i = 0; i < b0.size(); ++i) {
            b0[i] = {blend(b0[i].r, b1[i].r), blend(b0[i].g, b1[i].g), blend(b0[i].b, b1[i].b), blend(b0[i].a, b1[i].a)};
            b1[i].r = 0;
        }
        for (auto [p, radius] : revealers) {
            // Products in 32-bit floats, as the fog computes them.
            const float px = p.x * 0.05f, py = p.y * 0.05f, r = radius * 0.05f;
            const int x0 = RoundHalfEven(px - r), x1 = RoundHalfEven(px + r);
            const int y0 = RoundHalfEven(py - r), y1 = RoundHalfEven(py + r);
            const int cx = std::min(std::max(RoundHalfEven(px), 0), w - 1);
            const int cy = std::min(std::max(RoundHalfEven(py), 0), h - 1);
            const int r2 = RoundHalfEven(static_cast<float>(r * r));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (x >= 0 && x < w && y >= 0 && y < h && (x - cx) * (x - cx) + (y - cy) * (y - cy) < r2)
                        at(b1, x, y).r = 255;
        }
        for (int k = 0; k < blurs; ++k) {
            std::vector<int> out(b1.size());
            auto clampedR = [&](int x, int y) {
                return at(b1, std::min(std::max(x, 0), w - 1), std::min(std::max(y, 0), h - 1)).r;
            };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) sum += clampedR(x + dx, y + dy);
                    out[static_cast<size_t>(x + y * w)] = sum / 9;
                }
            for (size_t i = 0; i < b1.size(); ++i) b1[i].r = out[i];
        }
        for (Px& p : b1) p.g = std::max(p.g, p.r);
        for (size_t i = 0; i < b0.size(); ++i) {
            b0[i].b = b1[i].r;
            b0[i].a = b1[i].g;
        }
    }
};

void ExpectSameBytes(const RefFog& ref, const ZRTMFogOfWar& fog, const char* what) {
    auto b0 = fog.buffer0();
    auto b1 = fog.buffer1();
    ASSERT_EQ(b0.size(), ref.b0.size());
    int mismatches = 0;
    for (size_t i = 0; i < b0.size(); ++i) {
        const Px& e0 = ref.b0[i];
        const Px& e1 = ref.b1[i];
        if (b0[i].r != e0.r || b0[i].g != e0.g || b0[i].b != e0.b || b0[i].a != e0.a || b1[i].r != e1.r ||
            b1[i].g != e1.g || b1[i].b != 0 || b1[i].a != 0)
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << what;
}

class FogOfWarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
    }
    void WriteMaterial() {
        auto dir = device_root / "Resources" / "BuildOut" / "Materials";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "FOWMat.mat") << R"({"shader":"ZR/FOW"})";
    }
    // The 10 × 8 map of 64-unit tiles: 640 × 512 units, a 32 × 25 fog.
    ZRTMFogOfWar& MakeFog(bool manual = true) {
        grid = BuildTestTileMap(8, 10);
        ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
        fog.set_manual_worker(manual);
        return fog;
    }
    testing_support::TestTileMap grid;
};

const eng::Vec3 kTile45{352, 288, 0};

TEST_F(FogOfWarTest, OnePassMatchesTheReferenceByteForByte) {
    struct Case {
        const char* name;
        int blurs;
    };
    for (const Case c : {Case{"no blur", 0}, Case{"two blurs", 2}, Case{"three blurs", 3}}) {
        ZRTileMapEngine::Destroy();
        ZRTMFogOfWar& fog = MakeFog();
        fog.blurIterations = c.blurs;
        ZRTMIRevealer* tile = dynamic_cast<ZRTMIRevealer*>(grid.map->GetTile(45));
        ASSERT_NE(tile, nullptr);
        ZRTMIRevealer* revealers[] = {tile};
        fog.Startup(revealers);
        EXPECT_EQ(fog.textureSize(), (std::pair<int, int>{32, 25}));
        fog.RenderImmediately();

        RefFog ref(32, 25);
        ref.Pass({{kTile45, 192.f}}, 0.f, c.blurs);
        ExpectSameBytes(ref, fog, c.name);
        if (c.blurs == 0) {
            // Exactly the disc of the notes: R(8.0)..R(27.2) exclusive, R(4.8)..R(24.0)
            // exclusive, centre (18, 14), r² R(92.16) = 92.
            std::set<std::pair<int, int>> lit, expected;
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 32; ++x) {
                    if (fog.buffer1()[static_cast<size_t>(x + y * 32)].r == 255) lit.insert({x, y});
                    if (x >= 8 && x <= 26 && y >= 5 && y <= 23 && (x - 18) * (x - 18) + (y - 14) * (y - 14) < 92)
                        expected.insert({x, y});
                }
            EXPECT_EQ(lit, expected);
        }
        if (c.blurs == 2) {
            // Nothing lit more than two pixels from the disc.
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 32; ++x)
                    if (x < 6 || x > 28 || y < 3) {
                        EXPECT_EQ(fog.buffer1()[static_cast<size_t>(x + y * 32)].r, 0) << x << "," << y;
                    }
        }
        // The second pass blends the first one in (factor 1 after the immediate pass)
        // and the revealer moved to the map's corner, half outside.
        FogTestRevealer corner({10, 10, 0}, 256.f);
        ZRTMFogOfWar::AddRevealer(&corner);
        fog.RenderImmediately();
        ref.Pass({{kTile45, 192.f}, {{10, 10, 0}, 256.f}}, 1.f, c.blurs);
        ExpectSameBytes(ref, fog, c.name);
        ZRTileMapEngine::Destroy();
    }
}

TEST_F(FogOfWarTest, RoundingIsHalfToEven) {
    // A revealer at x = 50 units is P.x = 2.5 fog pixels: the centre is pixel 2,
    // and at 70 units (3.5) it is 4. Radius 10 units: r = 0.5, r² = R(0.25) = 0,
    // so nothing lights; radius 30: r = 1.5, r² = R(2.25) = 2, columns from
    // R(P.x - r) up to R(P.x + r) exclusive.
    struct Case {
        float x, radius;
        std::set<int> lit;  // x of the lit pixels of row 5
    };
    for (const Case& c : {Case{50, 10, {}}, Case{50, 30, {1, 2, 3}}, Case{70, 30, {3, 4}}}) {
        ZRTileMapEngine::Destroy();
        ZRTMFogOfWar& fog = MakeFog();
        fog.blurIterations = 0;
        FogTestRevealer r({c.x, 100, 0}, c.radius);
        ZRTMIRevealer* list[] = {&r};
        fog.Startup(list);
        fog.RenderImmediately();
        std::set<int> lit;
        for (int x = 0; x < 32; ++x)
            if (fog.buffer1()[static_cast<size_t>(x + 5 * 32)].r) lit.insert(x);
        EXPECT_EQ(lit, c.lit) << c.x << " " << c.radius;
        ZRTileMapEngine::Destroy();
    }
}

TEST_F(FogOfWarTest, RevealerListsApplyAdditionsLastToFirstThenRemovals) {
    ZRTMFogOfWar& fog = MakeFog();
    FogTestRevealer a({100, 400, 0}, 64), b({200, 100, 0}, 64), c({300, 100, 0}, 64), gone({400, 300, 0}, 64);
    FogTestRevealer invalid({500, 400, 0}, 64, false);
    ZRTMIRevealer* startup[] = {&a, &b};
    fog.Startup(startup);
    ZRTMFogOfWar::AddRevealer(&c);
    ZRTMFogOfWar::AddRevealer(&b);  // already queued: added once
    ZRTMFogOfWar::AddRevealer(nullptr);
    ZRTMFogOfWar::AddRevealer(&gone);  // added and removed between two passes: never active
    ZRTMFogOfWar::RemoveRevealer(&gone);
    ZRTMFogOfWar::AddRevealer(&invalid);
    ZRTMFogOfWar::RemoveRevealer(nullptr);
    fog.RenderImmediately();
    EXPECT_EQ(ZRTMFogOfWar::ActiveRevealers(), (std::vector<ZRTMIRevealer*>{&invalid, &b, &c, &a}));
    EXPECT_EQ(invalid.asked, 1);
    EXPECT_FALSE(fog.IsExplored({500, 400, 0}));  // skipped, but kept
    EXPECT_TRUE(fog.IsExplored({100, 400, 0}));

    // Removing a revealer that is not active changes nothing; exploration stays.
    ZRTMFogOfWar::RemoveRevealer(&a);
    ZRTMFogOfWar::RemoveRevealer(&a);
    ZRTMFogOfWar::RemoveRevealer(&gone);
    fog.RenderImmediately();
    EXPECT_EQ(ZRTMFogOfWar::ActiveRevealers(), (std::vector<ZRTMIRevealer*>{&invalid, &b, &c}));
    EXPECT_TRUE(fog.IsExplored({100, 400, 0}));
    for (int i = 0; i < 3; ++i) fog.RenderImmediately();
    EXPECT_FALSE(fog.IsVisible({100, 400, 0}));
    EXPECT_TRUE(fog.IsExplored({100, 400, 0}));
    EXPECT_TRUE(fog.IsVisible({200, 100, 0}));

    // Another thread's removal waits for the next pass.
    std::thread([&c] { ZRTMFogOfWar::RemoveRevealer(&c); }).join();
    EXPECT_EQ(ZRTMFogOfWar::ActiveRevealers(), (std::vector<ZRTMIRevealer*>{&invalid, &b, &c}));
    fog.RenderImmediately();
    EXPECT_EQ(ZRTMFogOfWar::ActiveRevealers(), (std::vector<ZRTMIRevealer*>{&invalid, &b}));

    // A revealer that goes after Stop queues a removal; one of the next map that
    // happens to sit at the same address is not taken by it.
    fog.Stop();
    ZRTMFogOfWar::RemoveRevealer(&a);
    ZRTMFogOfWar::AddRevealer(&a);
    fog.Startup();
    fog.RenderImmediately();
    EXPECT_EQ(ZRTMFogOfWar::ActiveRevealers(), (std::vector<ZRTMIRevealer*>{&a}));
}

TEST_F(FogOfWarTest, ARevealerOverTheEdgeLightsOnlyInsideAroundItsClampedCentre) {
    ZRTMFogOfWar& fog = MakeFog();
    fog.blurIterations = 0;
    // Centre pixel (-2, 30) clamps to (0, 24); the box is x -9..4 (exclusive), y 23..36.
    FogTestRevealer r({-40, 600, 0}, 140);
    ZRTMIRevealer* list[] = {&r};
    fog.Startup(list);
    fog.RenderImmediately();
    std::set<std::pair<int, int>> lit, expected;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 32; ++x) {
            if (fog.buffer1()[static_cast<size_t>(x + y * 32)].r) lit.insert({x, y});
            // r = 7, r² = 49; columns up to R(5.0) = 5 exclusive, rows from R(23.0).
            if (x < 5 && y >= 23 && x * x + (y - 24) * (y - 24) < 49) expected.insert({x, y});
        }
    EXPECT_EQ(lit, expected);
    EXPECT_FALSE(lit.empty());
}

TEST_F(FogOfWarTest, HandOverOnVirtualTime) {
    ZRTMFogOfWar& fog = MakeFog();
    int64_t clock = 0;
    fog.set_stopwatch([&clock] { return clock += 20; });  // every pass takes 20 ms
    ZRTMFogOfWar::AddRevealer(dynamic_cast<ZRTMIRevealer*>(grid.map->GetTile(45)));
    fog.Startup();
    fog.Render();
    EXPECT_FALSE(fog.workerRunning());
    ASSERT_NE(fog.texture(), nullptr);
    EXPECT_EQ(fog.texture()->width, 32);
    EXPECT_EQ(fog.texture()->height, 25);
    EXPECT_EQ(fog.texture()->wrap_mode, eng::Texture::WrapMode::Clamp);
    EXPECT_EQ(fog.blendFactor(), 1.f);
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::Blending);
    EXPECT_EQ(fog.textureUploads(), 1);

    const float dt = 1.0f / 45;
    // Frame 1 (game time dt > 0): a pass is asked for; the next one 0.1 s later.
    step(1, dt);
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::NeedUpdate);
    step(1, dt);  // nothing happens while the worker owns the buffers
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::NeedUpdate);
    EXPECT_EQ(fog.textureUploads(), 1);
    fog.worker_step();
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::UpdateTexture);
    EXPECT_FLOAT_EQ(fog.elapsed(), 0.02f);
    step(1, dt);  // frame 3: the upload
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::Blending);
    EXPECT_EQ(fog.textureUploads(), 2);
    EXPECT_EQ(fog.blendFactor(), 0.f);
    step(1, dt);
    EXPECT_FLOAT_EQ(fog.blendFactor(), dt / 0.5f);
    step(1, dt);  // frame 5: 5 dt = 0.111 is not past dt + 0.1
    EXPECT_FLOAT_EQ(fog.blendFactor(), 2 * dt / 0.5f);
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::Blending);
    step(1, dt);  // frame 6: 0.133 is
    EXPECT_EQ(fog.state(), ZRTMFogOfWar::State::NeedUpdate);
    step(30, dt);
    EXPECT_EQ(fog.blendFactor(), 1.f);  // clamped

    // A pixel just lit is visible once its pass is uploaded, while the blended byte is still low.
    FogTestRevealer fresh({600, 50, 0}, 64);
    ZRTMFogOfWar::AddRevealer(&fresh);
    fog.worker_step();
    step(1, dt);  // upload, factor 0
    while (fog.state() != ZRTMFogOfWar::State::NeedUpdate) step(1, dt);
    fog.worker_step();  // this pass takes `fresh`
    step(1, dt);
    const size_t at = static_cast<size_t>(30 + 2 * 32);
    EXPECT_NE(fog.buffer1()[at].r, 0);
    EXPECT_LT(fog.buffer0()[at].r, 65);
    EXPECT_TRUE(fog.IsVisible({600, 50, 0}));
    EXPECT_TRUE(fog.IsExplored({600, 50, 0}));
    EXPECT_FALSE(fog.IsVisible({600, 500, 0}));

    // No blending: the factor is 1 on every frame, uploads included.
    fog.textureBlendTime = 0;
    step(1, dt);
    EXPECT_EQ(fog.blendFactor(), 1.f);
    eng::Ref<eng::Texture2D> shown(fog.texture());
    fog.Stop();
    EXPECT_EQ(fog.texture(), nullptr);
    EXPECT_TRUE(shown.is_none());  // destroyed, not only forgotten
    EXPECT_FALSE(fog.doing());
    EXPECT_TRUE(ZRTMFogOfWar::ActiveRevealers().empty());
    EXPECT_TRUE(fog.IsVisible({600, 500, 0}));
}

TEST_F(FogOfWarTest, WithoutBlendTimeAPassTakesThePreviousPassAtOnce) {
    ZRTMFogOfWar& fog = MakeFog();
    fog.textureBlendTime = 0;
    FogTestRevealer r({320, 256, 0}, 192);
    ZRTMIRevealer* list[] = {&r};
    fog.Startup(list);
    fog.Render();
    step(1);
    fog.worker_step();
    step(1);
    RefFog ref(32, 25);
    ref.Pass({{{320, 256, 0}, 192.f}}, 1.f, 2);
    ref.Pass({{{320, 256, 0}, 192.f}}, 1.f, 2);
    ExpectSameBytes(ref, fog, "textureBlendTime 0");
    for (size_t i = 0; i < ref.b0.size(); ++i) EXPECT_EQ(fog.buffer0()[i].r, fog.buffer1()[i].r);
}

TEST_F(FogOfWarTest, LayersShowTheTextureOrHide) {
    struct Case {
        const char* name;
        bool material;
        bool render;  // Startup then Render, else Startup then Stop
        bool fowActive, candelaActive, texture;
    };
    for (const Case& c : {Case{"running", true, true, true, true, true},
                          Case{"Startup then Stop", true, false, false, true, false},
                          Case{"no material", false, true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        ZRResources::ClearCache(false);
        eng::assets::BuiltIn::unload_all();
        std::filesystem::remove_all(device_root / "Resources");
        if (c.material) WriteMaterial();
        log->clear();
        ZRTMFogOfWar& fog = MakeFog();
        auto canvas = grid.map->canvas();
        auto fowObj = eng::SceneObject::create("FOW", &canvas->owner().transform());
        auto& fowImage = fowObj->add<eng::RawImage>();
        auto& fow = fowObj->add<ZRTMFOWRender>();
        auto candelaObj = eng::SceneObject::create("Candela", &canvas->owner().transform());
        auto& candelaImage = candelaObj->add<eng::RawImage>();
        auto& candela = candelaObj->add<ZRTMCandelaRender>();
        ZRTMIRevealer* list[] = {dynamic_cast<ZRTMIRevealer*>(grid.map->GetTile(45))};
        fog.Startup(list);
        if (c.render) fog.Render();
        else fog.Stop();
        step(1);
        EXPECT_EQ(fow.IsActive(), c.fowActive);
        EXPECT_EQ(candela.IsActive(), c.candelaActive);
        EXPECT_EQ(fog.texture() != nullptr, c.texture);
        EXPECT_EQ(fow.enabled(), c.material);
        EXPECT_EQ(log->has(eng::LogLevel::Error, "FOWMat"), !c.material);
        if (c.material) {
            EXPECT_FALSE(fowImage.raycast_target);
            EXPECT_FALSE(candelaImage.raycast_target);
            ASSERT_TRUE(fow.material);
            ASSERT_TRUE(candela.material);
            EXPECT_NE(fow.material.get(), candela.material.get());  // each its own copy
        }
        if (c.material && c.render) {
            EXPECT_EQ(fowImage.texture.get(), fog.texture());
            EXPECT_EQ(candelaImage.texture.get(), fog.texture());
            EXPECT_EQ(fow.material->get_color("_Unexplored"), (eng::Color{0, 0, 0, 200.f / 255.f}));
            EXPECT_EQ(fow.material->get_color("_Explored"), (eng::Color{0, 0, 0, 0}));
            EXPECT_EQ(candela.material->get_color("_Unexplored"), (eng::Color{0, 0, 0, 250.f / 255.f}));
            EXPECT_EQ(candela.material->get_color("_Explored"), (eng::Color{0, 0, 0, 250.f / 255.f}));
        }
        // Without the material the fog still computes and answers.
        EXPECT_TRUE(fog.IsExplored(kTile45));
        EXPECT_EQ(fog.IsExplored({10, 10, 0}), !c.render);
        ZRTileMapEngine::Destroy();
    }
}

TEST_F(FogOfWarTest, NarrowMapStillHasOnePixel) {
    grid = BuildTestTileMap(1, 1, {}, 16);  // 16 × 16 units: 0.8 fog pixels
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    fog.set_manual_worker(true);
    FogTestRevealer r({8, 8, 0}, 40);
    ZRTMIRevealer* list[] = {&r};
    fog.Startup(list);
    EXPECT_EQ(fog.textureSize(), (std::pair<int, int>{1, 1}));
    fog.RenderImmediately();
    EXPECT_TRUE(fog.IsVisible({8, 8, 0}));
    EXPECT_TRUE(fog.IsVisible({-500, 900, 0}));
}

TEST_F(FogOfWarTest, RenderOrStartupWithALiveWorkerStopsItFirst) {
    ZRTMFogOfWar& fog = MakeFog(false);
    fog.Startup();
    fog.Render();
    EXPECT_TRUE(fog.workerRunning());
    fog.Render();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "worker is still running"), 1);
    EXPECT_TRUE(fog.workerRunning());
    // New buffers never go in under a running pass either.
    fog.Startup();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Startup: the worker is still running"), 1);
    EXPECT_FALSE(fog.workerRunning());
    fog.Render();
    EXPECT_TRUE(fog.workerRunning());
    ZRTileMapEngine::Destroy();  // joins
}

// The real thread against the manual worker: the same moves on the same frames
// give the same bytes. Revealers move, come and go on the main thread while the
// worker runs; the sanitizer build checks that nothing races.
struct Script {
    std::vector<std::unique_ptr<FogTestRevealer>> live;
    int frame = 0;
    void Step() {
        ++frame;
        for (size_t i = 0; i < live.size(); ++i) live[i]->position.x = std::fmod(live[i]->position.x + 7.f, 640.f);
        if (frame % 5 == 0) {
            live.push_back(std::make_unique<FogTestRevealer>(eng::Vec3{float(frame % 640), float((frame * 13) % 512), 0},
                                                             frame % 2 ? 192.f : 256.f));
            ZRTMFogOfWar::AddRevealer(live.back().get());
        }
        if (frame % 7 == 0 && !live.empty()) live.erase(live.begin());  // destroyed: its destructor removes it
    }
};

TEST_F(FogOfWarTest, RealWorkerMatchesManualWorker) {
    std::vector<std::vector<eng::Color32>> uploads[2];
    for (int threaded = 0; threaded < 2; ++threaded) {
        ZRTileMapEngine::Destroy();
        ZRTMFogOfWar& fog = MakeFog(threaded == 0);
        fog.set_stopwatch([] { return int64_t{0}; });  // elapsed 0 for both
        Script script;
        for (int i = 0; i < 3; ++i) {
            script.live.push_back(std::make_unique<FogTestRevealer>(eng::Vec3{100.f * i, 200, 0}, 192.f));
            ZRTMFogOfWar::AddRevealer(script.live.back().get());
        }
        fog.Startup();
        fog.Render();
        int lastUploads = fog.textureUploads();
        for (int f = 0; f < 300; ++f) {
            script.Step();
            step(1);
            if (fog.state() == ZRTMFogOfWar::State::NeedUpdate) {
                if (threaded) {
                    // Wait for the pass the way the frames would, without time moving.
                    while (fog.state() == ZRTMFogOfWar::State::NeedUpdate) std::this_thread::yield();
                } else {
                    fog.worker_step();
                }
            }
            if (fog.textureUploads() != lastUploads) {
                lastUploads = fog.textureUploads();
                uploads[threaded].emplace_back(fog.texturePixels().begin(), fog.texturePixels().end());
            }
        }
        // Stop while a pass is asked for: the worker finishes it, then joins.
        step(5);
        if (fog.state() == ZRTMFogOfWar::State::Blending) {
            while (fog.state() != ZRTMFogOfWar::State::NeedUpdate) step(1);
        }
        fog.Stop();
        EXPECT_FALSE(fog.workerRunning());
        EXPECT_TRUE(fog.IsVisible({0, 0, 0}));
        ZRTileMapEngine::Destroy();
    }
    EXPECT_GT(uploads[0].size(), 20u);
    ASSERT_EQ(uploads[0].size(), uploads[1].size());
    for (size_t i = 0; i < uploads[0].size(); ++i) EXPECT_TRUE(uploads[0][i] == uploads[1][i]) << "upload " << i;
}

}  // namespace
