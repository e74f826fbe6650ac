// What the debug tools ask of the scenes: the tag list and the static flag,
// the build list by index, the roots of every loaded scene, and the event
// systems of the scenes.
#include <gtest/gtest.h>

#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/object_marks.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_list.h"
#include "engine/ui/event_system_component.h"
#include "tests/support/engine_fixture.h"

namespace {

// Covers the queries and changes that debug tools make on scenes and their objects. Tags,
// registered scenes and active event systems live in lists that belong to the engine, not to an
// object, so the order in which a test registers, loads or enables things decides what it reads
// back. Static flags belong to the object and are carried along when it is copied.
class SceneMarksTest : public testing_support::EngineTest {};

TEST_F(SceneMarksTest, ATagOffTheListIsRefusedAndTheObjectKeepsItsOwn) {
    auto obj = eng::SceneObject::create("o");
    EXPECT_TRUE(eng::tags::set_checked(*obj, "Player"));
    EXPECT_EQ(obj->tag(), "Player");
    // Clears earlier messages so that the count below belongs to the refused tag alone.
    log->clear();
    EXPECT_FALSE(eng::tags::set_checked(*obj, "Nope"));
    EXPECT_EQ(obj->tag(), "Player");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Tag: Nope is not defined."), 1);
    eng::tags::add("Nope");
    EXPECT_TRUE(eng::tags::set_checked(*obj, "Nope"));
    eng::Engine::instance().reset();
    EXPECT_FALSE(eng::tags::is_defined("Nope")) << "a reset restores the list";
    EXPECT_TRUE(eng::tags::is_defined("Untagged"));
}

TEST_F(SceneMarksTest, TheStaticFlagComesFromTheTemplateAndGoesWithCopies) {
    eng::assets::DecodeContext ctx{"t.prefab", nullptr};
    eng::assets::TemplateReader reader(ctx);
    auto asset = reader.read("t", R"({"format":"zr.template/1","root":{"name":"R","static":true,)"
                                  R"("children":[{"name":"C"}]}})",
                             false);
    eng::SceneObject* proto = asset->root();
    ASSERT_TRUE(proto);
    EXPECT_TRUE(eng::is_static(*proto));
    // The flag is read for each object by itself: a child does not take it from a static parent.
    EXPECT_FALSE(eng::is_static(proto->transform().child(0).owner()));
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*proto);
    EXPECT_TRUE(eng::is_static(*copy));
    // A copy starts with the template's flag but has its own from then on, so this change leaves
    // the template static.
    eng::set_static(*copy, false);
    EXPECT_FALSE(eng::is_static(*copy));
    EXPECT_TRUE(eng::is_static(*proto));
}

TEST_F(SceneMarksTest, TheBuildListLoadsByIndexAndTheRootsComeSceneBySceneActiveOnly) {
    // The callback runs when the scene is loaded, not here, and the objects it creates become
    // roots of that scene.
    eng::Scenes::register_scene("Scenes/One.unity", [](eng::Scene&) { eng::SceneObject::create("InOne"); });
    eng::Scenes::register_scene("Scenes/Two.unity", [](eng::Scene&) {
        eng::SceneObject::create("InTwo");
        eng::SceneObject::create("Off")->set_active(false);
    });
    const auto names = eng::scene_list::build_names();
    ASSERT_GE(names.size(), 2u);
    // Counted from the end, because the list may already hold other scenes; newly registered ones
    // are appended in order.
    EXPECT_EQ(names[names.size() - 2], "Scenes/One.unity");
    EXPECT_EQ(names.back(), "Scenes/Two.unity");
    const int two = static_cast<int>(names.size()) - 1;
    eng::Scene* scene = eng::scene_list::load(two);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->build_index(), two);
    EXPECT_EQ(eng::Scenes::active().name(), "Scenes/Two.unity");

    log->clear();
    // One past the last index and -1 are both refused, with a null result and one error line each.
    EXPECT_EQ(eng::scene_list::load(two + 1), nullptr);
    EXPECT_EQ(eng::scene_list::load(-1), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Invalid scene index"), 2);

    // Index two - 1 is Scenes/One.unity; loading it additively leaves Scenes/Two.unity and its
    // objects in place.
    eng::scene_list::load(two - 1, eng::LoadMode::Additive);
    auto kept = eng::SceneObject::create("Kept");
    eng::keep_across_loads(*kept);
    std::vector<std::string> roots;
    for (eng::SceneObject* o : eng::scene_list::active_roots()) roots.push_back(o->name());
    // Scenes follow the order in which they were loaded, not their build index, and the object
    // kept across loads comes last. "Off" is missing because it is inactive.
    EXPECT_EQ(roots, (std::vector<std::string>{"InTwo", "InOne", "Kept"}));
}

TEST_F(SceneMarksTest, EventSystemsAreListedWhileActiveAndEnabledInTheOrderTheyBecameSo) {
    auto a = eng::SceneObject::create("A");
    auto& first = a->add<eng::EventSystemComponent>();
    auto b = eng::SceneObject::create("B");
    auto& second = b->add<eng::EventSystemComponent>();
    EXPECT_EQ(eng::EventSystemComponent::active_list(),
              (std::vector<eng::EventSystemComponent*>{&first, &second}));
    // The current system is the head of the active list, so when the first is deactivated the
    // second moves up.
    EXPECT_EQ(eng::EventSystemComponent::current(), &first);
    a->set_active(false);
    EXPECT_EQ(eng::EventSystemComponent::current(), &second);
    a->set_active(true);
    second.set_enabled(false);
    EXPECT_EQ(eng::EventSystemComponent::active_list(), (std::vector<eng::EventSystemComponent*>{&first}));
    eng::destroy_now(*a);
    // The second component still exists but is disabled, so it does not take over and there is no
    // current system.
    EXPECT_EQ(eng::EventSystemComponent::current(), nullptr);
}

}  // namespace
