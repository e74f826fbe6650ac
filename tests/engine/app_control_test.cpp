// Application and device settings kept for the host, the back key, and scene
// unloads that finish in a later frame.
#include <gtest/gtest.h>

#include "engine/app_control.h"
#include "engine/input.h"
#include "engine/scene_async.h"
#include "tests/support/engine_fixture.h"

namespace {

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class AppControlTest : public testing_support::EngineTest {};

TEST_F(AppControlTest, SettingsAreKeptUntilReset) {
    eng::app::set_run_in_background(true);
    eng::app::set_never_sleep(true);
    eng::app::set_anti_aliasing(4);
    eng::app::open_url("https://example.org/update");
    eng::network::set_reachability(eng::Reachability::Mobile);
    // 3 is refused by an exception before anything is stored, so the 4 set earlier still stands.
    EXPECT_THROW(eng::app::set_anti_aliasing(3), eng::ArgumentError);
    EXPECT_EQ(eng::app::anti_aliasing(), 4);
    EXPECT_EQ(eng::app::opened_urls(), std::vector<std::string>{"https://example.org/update"});
    // Reset puts each setting back to its default: the flags off, anti-aliasing 0, no opened
    // addresses and reachability Other.
    eng::Engine::instance().reset();
    EXPECT_FALSE(eng::app::run_in_background());
    EXPECT_FALSE(eng::app::never_sleep());
    EXPECT_EQ(eng::app::anti_aliasing(), 0);
    EXPECT_TRUE(eng::app::opened_urls().empty());
    EXPECT_EQ(eng::network::reachability(), eng::Reachability::Other);
}

TEST_F(AppControlTest, TheBackKeyIsDownForTheWholeNextFrameOnly) {
    EXPECT_FALSE(eng::input::back_key_down());
    // The press is only noted here. The first step makes the key read as down, and the second
    // clears it without any release call.
    eng::input::press_back();
    EXPECT_FALSE(eng::input::back_key_down());
    step();
    EXPECT_TRUE(eng::input::back_key_down());
    step();
    EXPECT_FALSE(eng::input::back_key_down());
}

TEST_F(AppControlTest, AnAsynchronousUnloadFinishesInTheNextFrame) {
    eng::Scenes::register_scene("Startup", [](eng::Scene&) { eng::SceneObject::create("LoadStartup"); });
    eng::Scenes::register_scene("Game", [](eng::Scene&) { eng::SceneObject::create("GameRoot"); });
    eng::Scene* start = eng::Scenes::load("Startup");
    // An additive load keeps Startup loaded and active, so the unload below takes away the active
    // scene.
    ASSERT_TRUE(eng::Scenes::load("Game", eng::LoadMode::Additive));
    EXPECT_EQ(eng::Scenes::active().name(), "Startup");

    auto op = eng::unload_scene_async(*start);
    ASSERT_TRUE(op);
    bool called = false;
    op->on_completed([&](eng::SceneUnloadOperation& o) { called = o.unloaded(); });
    // The request alone changes nothing: the scene's objects can still be found until the next
    // step.
    EXPECT_NE(eng::Scenes::find("LoadStartup"), nullptr);
    EXPECT_FALSE(op->is_done());
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(called);
    EXPECT_EQ(eng::Scenes::find("LoadStartup"), nullptr);
    EXPECT_NE(eng::Scenes::find("GameRoot"), nullptr);
    // With the active scene gone, the remaining Game scene becomes active.
    EXPECT_EQ(eng::Scenes::active().name(), "Game");
    // The persistent scene cannot be unloaded, and the refusal is a null operation, so callers
    // must check the result before using it.
    EXPECT_EQ(eng::unload_scene_async(eng::Scenes::persistent()), nullptr);
}

TEST_F(AppControlTest, AnUnloadOfAScenesGoneMeanwhileDoesNothing) {
    eng::Scenes::register_scene("Startup", {});
    eng::Scenes::register_scene("Game", {});
    eng::Scene* start = eng::Scenes::load("Startup");
    auto op = eng::unload_scene_async(*start);
    eng::Scenes::load("Game");  // a single load takes the start scene away first
    step();
    EXPECT_TRUE(op->is_done());
    // Done does not mean unloaded: when the scene went away by other means the operation still
    // completes, and only unloaded() tells the two cases apart.
    EXPECT_FALSE(op->unloaded());
    EXPECT_EQ(eng::Scenes::active().name(), "Game");
}

}  // namespace
