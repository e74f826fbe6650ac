// The ripple surface with its worker thread live: the drop's disc and edges,
// the pointer's drops through the main camera, one pass's arithmetic and
// extent, the texture it reaches, and destruction while the worker runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/input.h"
#include "engine/perspective_camera.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "presentation/WaterEffect.h"
#include "tests/support/engine_fixture.h"

namespace {

class WaterEffectTest : public testing_support::EngineTest {
protected:
    // A surface whose worker has started; time stands still, so no pass runs
    // until a test lets fixed steps happen.
    WaterEffect& surface(int w, int h, int radius, float atten = 0) {
        auto go = eng::SceneObject::create("water");
        go->add<eng::Renderer>().shared_materials.push_back(eng::Ref<eng::Material>(&material));
        auto& water = go->add<WaterEffect>();
        water.waveWidth = w;
        water.waveHeight = h;
        water.radius = radius;
        water.atten = atten;
        eng::Time::set_time_scale(0);
        step();
        return water;
    }
    // Lets exactly one fixed step happen, then waits (in real time) until its
    // pass has reached the texture.
    void one_pass(WaterEffect& water) {
        int before = water.PassesShown();
        eng::Time::set_time_scale(1);
        step(1, eng::Time::fixed_delta_time());
        eng::Time::set_time_scale(0);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (water.PassesShown() == before && std::chrono::steady_clock::now() < until) step();
        ASSERT_EQ(water.PassesShown(), before + 1);
    }
    eng::Material material{"Water"};
};

TEST_F(WaterEffectTest, TheSurfaceShowsItsTextureOnTheMaterial) {
    WaterEffect& water = surface(16, 8, 2);
    EXPECT_TRUE(water.WorkerRunning());
    auto* r = water.owner().get<eng::Renderer>();
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->get_texture("_WaveTex").get(), water.texture());
    EXPECT_FLOAT_EQ(r->material()->get_float("_A"), 0.1f);
    EXPECT_EQ(water.texture()->width, 16);
    EXPECT_EQ(water.texture()->height, 8);
}

TEST_F(WaterEffectTest, ADropSetsACosineDiscInsideTheEdgeRule) {
    WaterEffect& water = surface(128, 128, 8);
    water.PutDrop(64, 64);
    struct Cell {
        int x, y;
        float height;
    };
    const float pi = std::numbers::pi_v<float>;
    for (const Cell& c : {Cell{64, 64, 1.f}, Cell{68, 64, 0.f}, Cell{71, 64, std::cos(7 * pi / 8)},
                          Cell{64, 57, std::cos(7 * pi / 8)}, Cell{69, 69, std::cos(std::sqrt(50.f) * pi / 8)},
                          Cell{72, 64, 0.f}, Cell{56, 64, 0.f}, Cell{70, 70, 0.f}})
        EXPECT_NEAR(water.Height(c.x, c.y), c.height, 1e-5) << c.x << "," << c.y;
    int set = 0;
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y) set += std::fabs(water.Height(x, y)) > 1e-6f;
    int disc = 0;
    for (int i = -8; i < 8; ++i)
        for (int j = -8; j < 8; ++j) disc += i * i + j * j < 64 && (i != 4 || j != 0) && (i != -4 || j != 0) &&
                                             (i != 0 || j != 4) && (i != 0 || j != -4);
    EXPECT_EQ(set, disc) << "every cell of the disc but those at half the radius, where the cosine is 0";

    // Near the edges only cells in 0 .. size - 2 of each axis change.
    WaterEffect& edge = surface(16, 16, 3);
    edge.PutDrop(0, 0);
    edge.PutDrop(15, 15);
    EXPECT_FLOAT_EQ(edge.Height(0, 0), 1.f);
    EXPECT_NEAR(edge.Height(0, 2), std::cos(2 * pi / 3), 1e-6);
    EXPECT_FLOAT_EQ(edge.Height(15, 15), 0.f) << "the last cell of an axis is never dropped on";
    EXPECT_NEAR(edge.Height(14, 14), std::cos(std::sqrt(2.f) * pi / 3), 1e-6);
    EXPECT_FLOAT_EQ(edge.Height(15, 14), 0.f);
}

// The held pointer drops where the main camera's ray meets the surface: the
// field after one fixed step is that of a drop put there by hand. A pointer
// that is not held, or whose ray meets nothing, drops nothing; a surface far
// from the hit point is left alone.
TEST_F(WaterEffectTest, TheHeldPointerDropsWhereTheMainCamerasRayMeetsTheSurface) {
    auto cameraGo = eng::SceneObject::create("Main Camera");
    cameraGo->set_tag("MainCamera");
    cameraGo->transform().set_position({0, 0, -10});
    cameraGo->add<eng::PerspectiveCamera>();
    // The surface spans -0.5 .. 0.5 of its object: 4 x 4 in the world, facing the camera.
    WaterEffect& water = surface(32, 32, 3);
    water.owner().transform().set_local_scale({4, 4, 1});
    water.owner().add<eng::BoxCollider>().size = {1, 1, 0};
    WaterEffect& far = surface(32, 32, 3);
    far.owner().transform().set_position({100, 0, 0});
    WaterEffect& byHand = surface(32, 32, 3);
    byHand.owner().transform().set_position({-100, 0, 0});
    auto fieldOf = [](WaterEffect& w) {
        std::vector<float> out;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) out.push_back(w.Height(x, y));
        return out;
    };
    // One fixed step, then its passes finished: every step grants each surface one.
    auto fixedStep = [&] {
        eng::Time::set_time_scale(1);
        step(1, eng::Time::fixed_delta_time());
        eng::Time::set_time_scale(0);
        for (WaterEffect* w : {&water, &far, &byHand}) (void)w->Height(0, 0);
    };
    const std::vector<float> still(32 * 32, 0.f);
    const eng::Vec2 centre{eng::Screen::width() / 2, eng::Screen::height() / 2};

    // Not held, or held over nothing: no drop.
    eng::input::mouse_move(centre);
    fixedStep();
    EXPECT_EQ(fieldOf(water), still);
    eng::input::mouse_move({1, 1});
    eng::input::mouse_press(0);
    fixedStep();
    EXPECT_EQ(fieldOf(water), still) << "the ray misses the surface";

    // Held over the surface's middle: the drop lands on cell (16, 16).
    eng::input::mouse_move(centre);
    byHand.PutDrop(16, 16);
    fixedStep();
    eng::input::mouse_release(0);
    const std::vector<float> dropped = fieldOf(water);
    EXPECT_NE(dropped, still);
    EXPECT_EQ(dropped, fieldOf(byHand));
    EXPECT_EQ(fieldOf(far), still) << "the hit point is nowhere on the far surface";
}

TEST_F(WaterEffectTest, APassSpreadsDampsAndColoursFromTheFieldAsItIsWritten) {
    WaterEffect& water = surface(5, 5, 1, 0.5f);
    water.PutDrop(2, 2);  // radius 1: the centre cell only
    one_pass(water);
    // Each neighbour of the drop: 1 x 0.25, then damped by half.
    EXPECT_FLOAT_EQ(water.Height(1, 1), 0.125f);
    EXPECT_FLOAT_EQ(water.Height(3, 2), 0.125f);
    EXPECT_FLOAT_EQ(water.Height(2, 2), 0.f);
    const auto& c = water.TextureColors();
    ASSERT_EQ(c.size(), 25u);
    auto at = [&](int x, int y) { return c[static_cast<size_t>(x + y * 5)]; };
    // (1, 1) reads neighbours not yet computed in this pass (still 0).
    EXPECT_FLOAT_EQ(at(1, 1).r, 0.5f);
    EXPECT_FLOAT_EQ(at(1, 1).g, 0.5f);
    // (3, 3) reads (2, 3) and (3, 2) as this pass left them: 0.125.
    EXPECT_FLOAT_EQ(at(3, 3).r, 0.125f * 0.25f + 0.5f);
    EXPECT_FLOAT_EQ(at(3, 3).g, 0.125f * 0.25f + 0.5f);
    EXPECT_FLOAT_EQ(at(3, 3).a, 1.f);
    EXPECT_FLOAT_EQ(at(0, 2).a, 0.f) << "border colours stay zero";
    EXPECT_FLOAT_EQ(at(4, 4).a, 0.f);
}

TEST_F(WaterEffectTest, AGridThreeCellsWideComputesOneColumn) {
    WaterEffect& water = surface(3, 6, 1);
    one_pass(water);
    const auto& c = water.TextureColors();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) {
            bool computed = x == 1 && y >= 1 && y <= 4;
            EXPECT_FLOAT_EQ(c[static_cast<size_t>(x + y * 3)].a, computed ? 1.f : 0.f) << x << "," << y;
        }
}

TEST_F(WaterEffectTest, OnePassPerFixedStepAndDestructionJoinsTheRunningWorker) {
    WaterEffect& water = surface(256, 256, 8, 0.01f);
    water.PutDrop(128, 128);
    eng::Time::set_time_scale(1);
    const float fixed = eng::Time::fixed_delta_time();
    step(10, fixed);
    EXPECT_LE(water.PassesShown(), 10) << "never more passes than fixed steps";
    auto ref = eng::Ref<WaterEffect>(&water);
    eng::destroy_now(water.owner());
    EXPECT_FALSE(ref);
    step(3, fixed);  // reports of passes of the gone surface are dropped

    // An engine reset frees a surface whose worker still runs.
    WaterEffect& other = surface(128, 128, 8);
    eng::Time::set_time_scale(1);
    step(2, fixed);
    EXPECT_TRUE(other.WorkerRunning());
}

}  // namespace
