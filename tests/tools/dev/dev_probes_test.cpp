// The frame-rate and memory readouts of the overlay, the performance test
// scene's switches and its resolution, and the small test pieces.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/material_tags.h"
#include "engine/profiler.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/system_info.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "framework/ZRTransformChangeChecker.h"
#include "framework/ZRUtilTime.h"
#include "ui/text/MagicText.h"
#include "presentation/ZRMeshCombine.h"
#include "presentation/anim/ZRAnimator.h"
#include "tests/support/dev_options.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/DevProbes.h"
#include "tools/dev/ZRDebugPanel.h"

namespace {

// Steps the overlay readouts, the performance scene and several small test components through
// frames of known length and compares texts, colours, materials, renderers and log counts with
// worked values. Objects a component looks up by name are created first, because the readout
// probes hold their texts as soon as they are added. The performance scene registers its switches
// by the end of its first frame; the tests fetch them by name from ZRDebugOptionControl and call
// onValueChanged directly, without going through the panel. The developer options decide whether
// the readouts show at all, so they are set before the probes exist.
const eng::Color kGreen{0, 1, 0, 1}, kYellow{1, 0.92f, 0.016f, 1}, kRed{1, 0, 0, 1};

class DevProbesTest : public testing_support::DevToolsTest {
protected:
    // The overlay's readouts under the UI root's screen space.
    eng::Text& Readout(const char* name, eng::Transform* parent = nullptr) {
        // Goes under the screen space unless a parent is given, as the memory text needs, which
        // sits inside a panel of its own. Call it before AddProbe, which expects to find the text.
        auto o = eng::SceneObject::create(name, parent ? parent : &screen_space->transform());
        return o->add<eng::Text>();
    }
    template <class Probe>
    std::shared_ptr<Probe> AddProbe() {
        auto host = eng::SceneObject::create("Probes");
        return HotGameObjectExt::AddHotComponent<Probe>(*host);
    }
};

TEST_F(DevProbesTest, TheFrameRateReadoutColoursTheRateOfEachWindow) {
    // With this option off the text would be hidden and never written, as the test of the hidden
    // readouts shows.
    testing_support::DevOptions()->showFPS = true;
    eng::Text& text = Readout("Text_FPS");
    auto probe = AddProbe<TestFPS>();
    ASSERT_EQ(probe->text_fps.get(), &text);

    // The first refresh starts the window; until it closes the rate is 0.
    probe->UpdateFPS();
    // A rate of 0 lies at or below 20 and so is already shown in red.
    EXPECT_EQ(text.text, "FPS 0");
    EXPECT_EQ(text.color, kRed);

    // The window closes at the first refresh past 0.5 s: 12 frames in 0.528 s.
    for (int i = 0; i < 11; ++i) {
        // Looked at before each step, the text still reads 0 after ten of them: 10 x 0.048 = 0.48
        // s, short of the 0.5 s window.
        EXPECT_EQ(text.text, "FPS 0");
        step(1, 0.048f);
        probe->UpdateFPS();
    }
    // The refresh before the loop counts as well, hence 12 frames: 12 / 0.528 = 22.7, shown as 23
    // and coloured yellow because it lies between 20 and 30.
    EXPECT_EQ(text.text, "FPS 23");
    EXPECT_EQ(text.color, kYellow);
    step(1, 0.048f);
    probe->UpdateFPS();
    EXPECT_EQ(text.text, "FPS 23") << "the shown rate changes only when a window closes";
    // Closing the window reset the count, and the one refresh since then makes it 1.
    EXPECT_EQ(probe->frames, 1);

    // The colour is decided on the rate itself, before rounding.
    const std::tuple<float, const char*, eng::Color> edges[] = {
        {30, "FPS 30", kGreen}, {29.6f, "FPS 30", kYellow}, {20.4f, "FPS 20", kYellow}, {20, "FPS 20", kRed}};
    for (const auto& [rate, shown, color] : edges) {
        SCOPED_TRACE(shown);
        // Time does not advance in this loop, so no window closes and the rate written here is the
        // one that UpdateFPS shows.
        probe->fps = rate;
        probe->UpdateFPS();
        EXPECT_EQ(text.text, shown);
        EXPECT_EQ(text.color, color);
    }
}

TEST_F(DevProbesTest, TheReadoutsHideWhileTheirOptionsAreOff) {
    testing_support::DevOptions();
    eng::Text& fps = Readout("Text_FPS");
    auto panel = eng::SceneObject::create("textMemory", &screen_space->transform());
    eng::Text& memory = Readout("Text_memory", &panel->transform());
    auto fpsProbe = AddProbe<TestFPS>();
    auto memoryProbe = AddProbe<TestMemory>();
    // The two probes hide different objects: the frame-rate probe hides the text itself, the
    // memory probe the panel around its text.
    EXPECT_FALSE(fps.owner().active_self());
    EXPECT_FALSE(panel->active_self());
    // A marker that neither probe would write, so finding it unchanged proves that a hidden
    // readout skips its text.
    fps.text = "-";
    memory.text = "-";
    fpsProbe->UpdateFPS();
    memoryProbe->UpdateMemory();
    EXPECT_EQ(fps.text, "-");
    EXPECT_EQ(memory.text, "-");
    EXPECT_EQ(fpsProbe->frames, 1) << "it keeps measuring";
}

TEST_F(DevProbesTest, TheMemoryReadoutShowsWholeMegabytes) {
    testing_support::DevOptions()->showMemoryUsage = true;
    auto panel = eng::SceneObject::create("textMemory", &screen_space->transform());
    eng::Text& memory = Readout("Text_memory", &panel->transform());
    auto probe = AddProbe<TestMemory>();
    ASSERT_EQ(probe->memoryUse.get(), &memory);
    EXPECT_EQ(probe->memoryUseGO.get(), panel.get());
    // One megabyte is 1,000,000 bytes and fractions are cut off: 999,999 gives 0M, not a rounded
    // 1M. With 1,048,576 as the divisor the second figure would be 0M as well.
    eng::profiler::set_managed_heap_bytes(999'999);
    eng::profiler::set_total_allocated_bytes(1'000'000);
    probe->UpdateMemory();
    EXPECT_EQ(memory.text, "MonoUsed:0M\nAllMemory:1M\n");
}

TEST_F(DevProbesTest, ThePerformanceSceneScalesDenseScreensAndAddsItsSwitches) {
    eng::Screen::set_size(1440, 2560);
    eng::display::set_dpi(480);
    auto camera = eng::SceneObject::create("Main Camera");
    auto model = eng::SceneObject::create("Model");
    auto head = eng::SceneObject::create(TestPerformanceScene::headNodeName, &model->transform());
    auto hand = eng::SceneObject::create(TestPerformanceScene::leftHandNodeName, &model->transform());
    auto& animator = model->add<ZRAnimation::ZRAnimator>();
    ZRAnimation::AnimateTarget target;
    // The hooks are told apart by the names of their objects, taken from the scene's own
    // constants, so that the ShowHead and ShowLeftHand switches can find them.
    target.hooks = std::vector<eng::Ref<eng::Transform>>{eng::Ref<eng::Transform>(&head->transform()),
                                                         eng::Ref<eng::Transform>(&hand->transform())};
    animator.animTargets = std::vector<ZRAnimation::AnimateTarget>{target};

    auto sceneGo = eng::SceneObject::create("TestScene");
    // The object is inactive while the component is added and given its camera. Activating it
    // afterwards lets the start-up code run with the camera already set.
    sceneGo->set_active(false);
    auto& scene = sceneGo->add<TestPerformanceScene>();
    scene.mainCamera = camera;
    sceneGo->set_active(true);
    // Checked before any step, so the scaling happens on activation. Both sides shrink by the same
    // factor, 1440 x 0.625 = 900 and 2560 x 0.625 = 1600, which keeps the proportions.
    EXPECT_EQ(eng::display::current_resolution().width, 900);
    EXPECT_EQ(eng::display::current_resolution().height, 1600);
    step(1);
    ASSERT_EQ(scene.animators().size(), 1u);
    // By the end of the first frame the scene has collected the animators and given them its
    // camera for the level of detail.
    EXPECT_EQ(animator.LODCameraTransform().get(), &camera->transform());

    // The order matters: the loop below compares by index, so this is the order of registration,
    // with the value each switch starts with. The size is asserted first because the index runs
    // over both lists.
    const std::pair<const char*, bool> expected[] = {
        {"ShowHead", true},       {"ShowLeftHand", true},     {"ShowRightHand", true},
        {"CombineHead", false},   {"CombineLeftHand", false}, {"CombineRightHand", false},
        {"CombineShadow", false}, {"Enable Frame Rate LOD", true}};
    const auto& options = ZRDebugOptionControl::Options();
    ASSERT_EQ(options.size(), std::size(expected));
    for (size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i]->name, expected[i].first);
        EXPECT_EQ(ZRDebugPanel::GetToggleOption(expected[i].first), expected[i].second);
    }

    // The switches reach the attachment points and the animators.
    auto show = ZRDebugOptionControl::GetOptionItem<ZRDebugOptionControl::OptionToggleItem>("ShowHead");
    // Turning off the head must leave the left hand visible, since each attachment point has its
    // own switch.
    show->onValueChanged(false);
    EXPECT_FALSE(head->active_self());
    EXPECT_TRUE(hand->active_self());
    ZRDebugOptionControl::GetOptionItem<ZRDebugOptionControl::OptionToggleItem>("Enable Frame Rate LOD")
        ->onValueChanged(false);
    EXPECT_FALSE(animator.frameRateLODEnabled);

    // The length of this frame sets the distance: after 0.1 s one call moves the camera by 1,
    // forward along z and up along y.
    step(1, 0.1f);
    scene.HandleCameraForward();
    scene.HandleCameraRise();
    EXPECT_FLOAT_EQ(camera->transform().position().z, 1);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 1);
}

TEST_F(DevProbesTest, TheCombineSwitchesPutTheNamedRenderersIntoCombinedMeshesAndOut) {
    // The renderers only refer to the mesh and the material, so both are locals that stay alive to
    // the end of the test.
    auto mesh = std::make_shared<eng::Mesh>("shield");
    mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->set_triangles({0, 1, 2});
    eng::Material skin{"skin"};
    auto renderer = [&](const char* name, eng::Transform& parent) -> eng::Renderer& {
        auto go = eng::SceneObject::create(name, &parent);
        go->add<eng::MeshFilter>().shared_mesh = eng::Ref<eng::Mesh>(mesh.get());
        auto& r = go->add<eng::Renderer>();
        r.shared_materials.push_back(eng::Ref<eng::Material>(&skin));
        return r;
    };
    auto unit = eng::SceneObject::create("Unit");
    // The names are what links a renderer to its switch. The unit is a root of its own and not a
    // child of the test scene, so the search has to reach beyond the scene's object.
    eng::Renderer& shadow = renderer(TestPerformanceScene::shadowObjName, unit->transform());
    eng::Renderer& shield = renderer(TestPerformanceScene::leftHandObjName, unit->transform());
    eng::Renderer& other = renderer("w_other", unit->transform());
    auto host = eng::SceneObject::create("TestScene");
    host->add<TestPerformanceScene>();
    // Switches exist only after this frame, so they cannot be fetched earlier.
    step(1);
    auto toggle = [](const char* name) {
        return ZRDebugOptionControl::GetOptionItem<ZRDebugOptionControl::OptionToggleItem>(name);
    };
    toggle("CombineShadow")->onValueChanged(true);
    toggle("CombineLeftHand")->onValueChanged(true);
    EXPECT_FALSE(shadow.enabled) << "combined renderers are hidden";
    EXPECT_FALSE(shield.enabled);
    EXPECT_TRUE(other.enabled);
    EXPECT_NE(unit->get<ZRTransformChangeChecker>(), nullptr) << "the shadow tracks its parent's moves";
    // Switching one group off brings back just its own renderer: the shield stays combined and
    // hidden.
    toggle("CombineShadow")->onValueChanged(false);
    EXPECT_TRUE(shadow.enabled);
    EXPECT_FALSE(shield.enabled);
}

TEST_F(DevProbesTest, TheMaterialSwitchesSetTheVariantsAndTheGroupMaterialFollowsTheLevels) {
    auto material = std::make_shared<eng::Material>("m");
    std::vector<eng::Ref<eng::Material>> list{eng::Ref<eng::Material>(material.get())};
    // The material switches take either a list or a single material. The test alternates between
    // the two forms to cover both.
    TestPerformanceScene::SetEnableCutout(true, list);
    EXPECT_EQ(eng::material_tags::get(*material, "RenderType"), "TransparentCutout");
    EXPECT_TRUE(material->is_keyword_enabled("ALPHATEST"));
    EXPECT_EQ(material->render_queue, 2450);
    // Turned on by hand so that leaving cutout is shown to clear blending too, and not just the
    // ALPHATEST keyword that it had set itself.
    material->enable_keyword("ALPHABLEND");
    TestPerformanceScene::SetEnableCutout(false, *material);
    EXPECT_EQ(eng::material_tags::get(*material, "RenderType"), "Opaque");
    EXPECT_FALSE(material->is_keyword_enabled("ALPHATEST"));
    EXPECT_FALSE(material->is_keyword_enabled("ALPHABLEND"));
    EXPECT_EQ(material->render_queue, 2000);
    EXPECT_EQ(material->get_float("_SrcBlend"), 1);
    EXPECT_EQ(material->get_float("_DstBlend"), 0);
    EXPECT_EQ(material->get_float("_ZWrite"), 1);
    TestPerformanceScene::SetEnableCulling(true, list);
    EXPECT_EQ(material->get_float("_Cull"), 2);
    TestPerformanceScene::SetEnableCulling(false, *material);
    EXPECT_EQ(material->get_float("_Cull"), 0);
    TestPerformanceScene::SetEnableSpecular(true, list);
    EXPECT_TRUE(material->is_keyword_enabled("SPECULAR"));

    auto host = eng::SceneObject::create("TestScene");
    // The scene is never stepped here: SwitchInstancing needs an instance just for its two shader
    // fields, while the other switches tested here are static.
    auto& scene = host->add<TestPerformanceScene>();
    auto normal = std::make_shared<eng::Shader>("normal"), instancing = std::make_shared<eng::Shader>("instancing");
    scene.normalShader = eng::Ref<eng::Shader>(normal.get());
    scene.instancingShader = eng::Ref<eng::Shader>(instancing.get());
    scene.SwitchInstancing(true, list);
    EXPECT_EQ(material->shader.get(), instancing.get());
    scene.SwitchInstancing(false, *material);
    EXPECT_EQ(material->shader.get(), normal.get());

    auto m0 = std::make_shared<eng::Material>("m0"), m1 = std::make_shared<eng::Material>("m1");
    std::vector<eng::Ref<eng::Material>> mats{eng::Ref<eng::Material>(m0.get()), eng::Ref<eng::Material>(m1.get())};
    auto lod1 = eng::SceneObject::create("arm_head_LOD1");
    auto& r1 = lod1->add<eng::Renderer>();
    auto lod5 = eng::SceneObject::create("arm_head_LOD5");
    auto& r5 = lod5->add<eng::Renderer>();
    auto other = eng::SceneObject::create("arm_body_LOD0");
    auto& rOther = other->add<eng::Renderer>();
    // The group is the start of the object's name and the LOD number is the index into the list.
    // arm_head_LOD1 gets mats[1]; arm_head_LOD5 is past the two entries and is left as it was;
    // arm_body_LOD0 is not in the group.
    TestPerformanceScene::SetGroupMaterial("arm_head", false, mats);
    ASSERT_EQ(r1.shared_materials.size(), 1u);
    EXPECT_EQ(r1.shared_materials[0].get(), m1.get());
    EXPECT_TRUE(r5.shared_materials.empty()) << "a level past the list keeps its material";
    EXPECT_TRUE(rOther.shared_materials.empty());
    // With true the number no longer chooses: the LOD1 renderer now gets m0 instead of m1. The
    // shorter prefix also takes in the body.
    TestPerformanceScene::SetGroupMaterial("arm_", true, mats);
    EXPECT_EQ(r1.shared_materials[0].get(), m0.get());
    EXPECT_EQ(rOther.shared_materials[0].get(), m0.get());
}

TEST_F(DevProbesTest, TheSkillIndicatorKeepsItsRangeUnderScaledParents) {
    auto parent = eng::SceneObject::create("Parent");
    parent->transform().set_local_scale({4, 4, 4});
    auto go = eng::SceneObject::create("Indicator", &parent->transform());
    go->transform().set_local_scale({0.5f, 1, 1});
    auto& indicator = go->add<TestSkillIndicator>();
    step(1);
    // The x axis gives 4 x 0.5 = 2, while y and z would give 4. It is measured before the
    // component overwrites its own scale, as afterwards x would give 4 x 50 = 200.
    EXPECT_FLOAT_EQ(indicator.parentScale(), 2);
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{50, 50, 50}));
}

TEST_F(DevProbesTest, TheAnimationTestPlaysItsClipWithTheEventAndServesItsSwitchesOnce) {
    eng::AnimationClip clip("issue", 2);
    auto go = eng::SceneObject::create("Anim");
    auto& animator = go->add<eng::Animator>();
    auto& test = go->add<TestAnimation>();
    test.issue = eng::Ref<eng::AnimationClip>(&clip);
    log->clear();
    step(1, 0.25f);
    ASSERT_EQ(animator.clip(), &clip);
    // The clip was created without events, so this one was added by the component. It must be
    // there once, or "DoEvent" would be logged more than once per pass.
    ASSERT_EQ(clip.events().size(), 1u);
    // These four frames add 1 s to the first one, enough to pass the event at 1 s but not to reach
    // the end of the 2 s clip.
    step(4, 0.25f);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "DoEvent"), 1) << "the event at 1 s";
    // The flag is a request served by the next frame, which also clears it, so one request gives
    // one replay.
    test.StopCurrentAndPlayOnce = true;
    step(1, 0.25f);
    EXPECT_FALSE(test.StopCurrentAndPlayOnce);
    EXPECT_LT(animator.time(), 0.5f) << "played again from the start";
    // Another 1.25 s from the restart passes the event a second time. The log was not cleared, so
    // the count is 2 in total.
    step(5, 0.25f);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "DoEvent"), 2);
}

TEST_F(DevProbesTest, ThePoolSpawnTestMakesTenPooledCopiesASecond) {
    auto proto = eng::SceneObject::create("Proto");
    auto host = eng::SceneObject::create("Spawner");
    auto spawner = HotGameObjectExt::AddHotComponent<PoolSpawnTest>(*host);
    // Has to be set before the first step, in which the spawner already makes its first ten
    // copies.
    spawner->testPrefab = proto;
    step(1);
    // Goes through the loaded scenes, not just the active one, and counts active objects whose
    // names start with "test". That leaves out the prototype, the spawner and copies that lie
    // inactive in the pool.
    auto count = [] {
        int n = 0;
        for (eng::Scene* scene : eng::Scenes::loaded())
            for (auto& r : scene->roots())
                if (r)
                    r->walk([&n](const eng::SceneObject& o) {
                        n += o.active_in_hierarchy() && o.name().rfind("test", 0) == 0;
                        return true;
                    });
        return n;
    };
    EXPECT_EQ(count(), 10);
    // The name of a copy is "test", its index and a time text. The time is read again here, so
    // this check belongs right after the frame that spawned the copies.
    EXPECT_NE(eng::Scenes::find("test0" + ZRUtilTime::TimeMan()), nullptr);
    // Long enough for one more round of ten but not for two.
    step(45);
    EXPECT_EQ(count(), 20);
}

TEST_F(DevProbesTest, TheRichTextTestsButtonsReplayAndStopTheTextsBelowIt) {
    auto go = eng::SceneObject::create("Texts");
    go->add<MagicTextTest>();
    auto textGo = eng::SceneObject::create("Magic", &go->transform());
    textGo->add<eng::LayoutRect>();
    textGo->add<eng::Text>().text = "abc";
    auto& magic = textGo->add<MagicText>();
    magic.Play();
    ASSERT_TRUE(magic.IsStart());
    // Press and release are queued together, and the two frames that follow let the buttons see
    // both of them.
    auto press = [this](eng::Vec2 at) {
        eng::input::mouse_move(at);
        eng::input::mouse_press(0);
        eng::input::mouse_release(0);
        step(2);
    };
    // The pointer's y counts from the bottom of the screen and the button's from the top, so the
    // middle of a 50 high button in the top row is at height - 25. Across, 120 + 100 / 2 = 170.
    press({170, eng::Screen::height() - 25});  // "Stop" at (120, 0), 100 x 50
    EXPECT_FALSE(magic.IsStart());
    press({50, eng::Screen::height() - 25});  // "Replay" at (0, 0)
    EXPECT_TRUE(magic.IsStart());
    const auto& draws = eng::gui::draws();
    // Two entries after several frames: the list holds the buttons of one frame and does not grow.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, "Replay");
    EXPECT_EQ(draws[1].text, "Stop");
}

TEST_F(DevProbesTest, TheResourceProbeLogsEveryFrameWhileItLives) {
    auto host = eng::SceneObject::create("Load");
    HotGameObjectExt::AddHotComponent<TestResourcesLoad>(*host);
    log->clear();
    step(3);
    // At least one message per frame; the check leaves room for more than one.
    EXPECT_GE(log->count(eng::LogLevel::Error, "load"), 3);
    eng::destroy_now(*host);
    // Cleared after the destruction, so whatever was logged up to then does not count and the two
    // frames must stay silent.
    log->clear();
    step(2);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "load"), 0);
}

}  // namespace
