// Animation clip and controller assets read from the store: a clip's length,
// loop flag and events, a controller's states filled with their clips, and
// malformed files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

// Each test writes asset text under device_root/Resources and reads it back through
// eng::assets::BuiltIn, whose root SetUp points at that folder. Write takes a path with its
// extension, Load one without: "Anim/Fly.anim" on disk is asked for as "Anim/Fly".
class AnimClipAssetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
    }
    // Parent folders are made first because an ofstream does not create directories. The stream is
    // a temporary, closed at the end of the statement, so the file is complete before a test loads
    // it.
    void Write(const std::string& path, const std::string& text) {
        auto p = device_root / "Resources" / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    template <class T>
    static T* Load(const std::string& path) {
        // A dynamic_cast of null is null, so a failed load and an object of another type both come
        // back as nullptr.
        return dynamic_cast<T*>(eng::assets::BuiltIn::load(path, &eng::rt::type_of<T>()).get());
    }
};

TEST_F(AnimClipAssetTest, AClipCarriesItsEventsAndAControllerItsClips) {
    // The event at 2 s is written before the one at 0.5 s, so the checks below can tell sorting by
    // time from file order.
    Write("Anim/Fly.anim", R"({"length": 2, "events": [
        {"time": 2, "function": "OnTriggerAnimEvent", "string": "Reached"},
        {"time": 0.5, "function": "Mid", "float": 1.5, "int": 3}]})");
    // Idle has a slot but no clip, which is allowed and leaves that slot null.
    Write("Anim/Cam.controller", R"({"states": [{"name": "Fly", "slot": "fly", "clip": "Anim/Fly.anim"},
                                                {"name": "Idle", "slot": "idle"}]})");
    auto* clip = Load<eng::AnimationClip>("Anim/Fly");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 2);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].function_name, "Mid") << "in time order";
    EXPECT_FLOAT_EQ(clip->events()[0].float_parameter, 1.5f);
    EXPECT_EQ(clip->events()[0].int_parameter, 3);
    EXPECT_EQ(clip->events()[1].string_parameter, "Reached");

    auto* graph = Load<eng::AnimGraphOverride>("Anim/Cam");
    ASSERT_NE(graph, nullptr);
    // Pointer equality: the controller's "Anim/Fly.anim" and the direct load of "Anim/Fly" lead to
    // one shared clip object.
    EXPECT_EQ(graph->slot("fly"), clip);
    EXPECT_EQ(graph->slot("idle"), nullptr);

    // The state plays the clip in its slot.
    auto go = eng::SceneObject::create("Camera");
    auto& animator = go->add<eng::Animator>();
    // The animator gets a copy of the store's graph. Copying keeps the clip pointer in each slot,
    // so the clip compared below is still the store's own.
    animator.set_controller(std::make_shared<eng::AnimGraphOverride>(*graph));
    animator.play("Fly");
    EXPECT_EQ(animator.clip(), clip);
}

TEST_F(AnimClipAssetTest, MalformedClipsAndControllersAreRefused) {
    // By row: events given as an object instead of a list, an event without a function, a length
    // given as text, a state with a clip but no slot, and a clip path with no file behind it.
    const std::pair<const char*, const char*> files[] = {
        {"Bad/Events.anim", R"({"length": 1, "events": {"time": 1}})"},
        {"Bad/Event.anim", R"({"length": 1, "events": [{"time": 1}]})"},
        {"Bad/Length.anim", R"({"length": "1"})"},
        {"Bad/NoSlot.controller", R"({"states": [{"name": "A", "clip": "Anim/None.anim"}]})"},
        {"Bad/Missing.controller", R"({"states": [{"name": "A", "slot": "a", "clip": "Anim/None.anim"}]})"},
    };
    for (const auto& [path, text] : files) {
        SCOPED_TRACE(path);
        Write(path, text);
        // Only the last extension is cut: "Bad/Events.anim" becomes "Bad/Events".
        const std::string stem = std::string(path).substr(0, std::string(path).rfind('.'));
        // No type is asked for, so a null here cannot come from a type mismatch.
        EXPECT_EQ(eng::assets::BuiltIn::load(stem), nullptr);
    }
}

}  // namespace

namespace {

// A template's animator names its controller asset; each instance plays a
// copy of its own, so a slot changed on one stays its own.
TEST_F(AnimClipAssetTest, ATemplatesAnimatorPlaysItsOwnCopyOfTheNamedController) {
    Write("Anim/Fly.anim", R"({"length": 2})");
    Write("Anim/Cam.controller", R"({"states": [{"name": "Fly", "slot": "fly", "clip": "Anim/Fly.anim"}]})");
    Write("UI/Rig.prefab", R"({"format":"zr.template/1","root":{"name":"Rig","components":[
        {"type":"Animator","controller":{"asset":"Anim/Cam.controller"}}]}})");
    auto* proto = Load<eng::SceneObject>("UI/Rig");
    ASSERT_NE(proto, nullptr);
    eng::Ref<eng::SceneObject> a = eng::instantiate(*proto), b = eng::instantiate(*proto);
    ASSERT_TRUE(a && b);
    auto* first = a->get<eng::Animator>();
    auto* second = b->get<eng::Animator>();
    ASSERT_TRUE(first && second && first->controller() && second->controller());
    EXPECT_NE(first->controller(), second->controller());
    first->play("Fly");
    EXPECT_EQ(first->clip(), Load<eng::AnimationClip>("Anim/Fly"));
    // Setting null empties the slot and still returns true, since the slot exists. The second
    // instance must go on holding the clip.
    EXPECT_TRUE(first->controller()->set_slot("fly", nullptr));
    EXPECT_EQ(second->controller()->slot("fly"), Load<eng::AnimationClip>("Anim/Fly"));
}

// A controller that is not there leaves the animator without one, with a warning.
TEST_F(AnimClipAssetTest, AMissingControllerLeavesTheAnimatorWithout) {
    Write("UI/Rig.prefab", R"({"format":"zr.template/1","root":{"name":"Rig","components":[
        {"type":"Animator","controller":{"asset":"Anim/None.controller"}}]}})");
    auto* proto = Load<eng::SceneObject>("UI/Rig");
    ASSERT_NE(proto, nullptr);
    eng::Ref<eng::SceneObject> a = eng::instantiate(*proto);
    // The missing controller fails neither the template nor the component: the animator is there,
    // just without a graph.
    ASSERT_TRUE(a && a->get<eng::Animator>());
    EXPECT_EQ(a->get<eng::Animator>()->controller(), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "asset not found: Anim/None.controller"));
}

}  // namespace
