/*
 * Developer probes and test components. The frame rate and memory readouts find their text objects
 * by path in Awake, and their update methods refresh them while the matching option is on. The
 * performance scene gathers the animators in start, then registers debug panel toggles that act on
 * those animators or on renderers found by name across the loaded scenes. The remaining components
 * each exercise one thing: scaling, a per-frame coroutine, animation events, pooled spawning or
 * text replay.
 */
#include "tools/dev/DevProbes.h"

#include <cmath>
#include <fmt/format.h>
#include <string_view>

#include "engine/assets/store.h"
#include "engine/log.h"
#include "engine/material_tags.h"
#include "engine/profiler.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/system_info.h"
#include "engine/gui.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilTime.h"
#include "ui/text/MagicText.h"
#include "framework/ZRTransformChangeChecker.h"
#include "presentation/ZRMeshCombine.h"
#include "presentation/anim/ZRAnimator.h"
#include "presentation/render/MaterialBatchSplitter.h"
#include "tools/dev/ZRDebugPanel.h"
#include "tools/dev/switches/Options.h"

namespace {
// An active object by "a/b/..." path, its first part named anywhere in the
// loaded scenes.
eng::SceneObject* DevProbeFind(std::string_view path) {
    // "Canvas/Panel/Text" splits into "Canvas" and "Panel/Text". Without a slash, substr(0, npos)
    // takes the whole path and the rest is empty, so the named object itself is the result.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    eng::SceneObject* found = nullptr;
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (auto& root : scene->roots()) {
            // Once something is found the remaining roots are skipped, so the first match in scene
            // and root order wins.
            if (!root || found) continue;
            root->walk([&](const eng::SceneObject& o) {
                if (!o.active_in_hierarchy()) return true;
                if (o.name() != first) return true;
                eng::Transform* t = rest.empty() ? &o.transform() : o.transform().find(rest);
                // If the rest of the path is missing or inactive below this object, the callback
                // still returns true and the search goes on to others of the same name.
                if (t && t->owner().active_in_hierarchy()) found = &t->owner();
                return !found;
            });
        }
    return found;
}

// Asks the live options on every call, so a change shows without a restart; with no options object
// the readout counts as off.
bool DevProbeShowFPS() {
    auto o = Options::inst();
    return o && o->showFPS;
}
bool DevProbeShowMemory() {
    auto o = Options::inst();
    return o && o->showMemoryUsage;
}
}  // namespace

// ---------------------------------------------------------------- frame rate

void TestFPS::RegisterMembers(eng::rt::ClassBuilder<TestFPS>& c) {
    c.field("text_fps", &TestFPS::text_fps);
    c.field("updateInterval", &TestFPS::updateInterval);
    c.method("UpdateFPS", &TestFPS::UpdateFPS);
}

void TestFPS::Awake() {
    // When nothing is found the registered field keeps the value it already had.
    if (eng::SceneObject* o = DevProbeFind(kReadoutPath)) text_fps = eng::Ref<eng::Text>(o->get<eng::Text>());
    if (!DevProbeShowFPS() && text_fps) text_fps->owner().set_active(false);
}

void TestFPS::UpdateFPS() {
    // -1 means that no interval has begun; the first call starts one.
    if (lastInterval == -1) lastInterval = eng::Time::realtime_double();
    ++frames;
    const double now = eng::Time::realtime_double();
    // Divides by the time that really passed, not by updateInterval: 31 frames in 0.51 s with an
    // interval of 0.5 give about 60.8, shown as 61. Until the next interval ends, fps keeps this
    // average.
    if (lastInterval + updateInterval < now) {
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
    // Tested after the counting, so the average stays current while the readout is off.
    if (!DevProbeShowFPS() || !text_fps) return;
    // Colours go by the unrounded value: 30 and up is green, above 20 yellow, the rest red. So
    // 29.6 reads "FPS 30" but is yellow.
    if (fps >= 30)
        text_fps->color = {0, 1, 0, 1};
    else if (fps > 20)
        text_fps->color = {1, 0.92f, 0.016f, 1};
    else
        text_fps->color = {1, 0, 0, 1};
    text_fps->set_text(fmt::format("FPS {}", static_cast<int>(std::lround(fps))));
}

// ---------------------------------------------------------------- memory

void TestMemory::RegisterMembers(eng::rt::ClassBuilder<TestMemory>& c) {
    c.field("memoryUse", &TestMemory::memoryUse);
    c.field("memoryUseGO", &TestMemory::memoryUseGO);
    c.method("UpdateMemory", &TestMemory::UpdateMemory);
}

void TestMemory::Awake() {
    if (eng::SceneObject* o = DevProbeFind(kReadoutPath)) memoryUse = eng::Ref<eng::Text>(o->get<eng::Text>());
    if (eng::SceneObject* o = DevProbeFind(kPanelPath)) memoryUseGO = eng::Ref<eng::SceneObject>(o);
    // The panel is hidden as a whole; the text found above is only where UpdateMemory writes.
    if (!DevProbeShowMemory() && memoryUseGO) memoryUseGO->set_active(false);
}

void TestMemory::UpdateMemory() {
    if (!DevProbeShowMemory()) return;
    sUserMemory.clear();
    // Counts megabytes of 1000000 bytes, not of 1048576.
    sUserMemory += fmt::format("MonoUsed:{}M\n", eng::profiler::managed_heap_bytes() / 1000000);
    sUserMemory += fmt::format("AllMemory:{}M\n", eng::profiler::total_allocated_bytes() / 1000000);
    if (memoryUse) memoryUse->set_text(sUserMemory);
}

// ---------------------------------------------------------------- performance scene

void TestPerformanceScene::awake() {
    const float dpi = eng::display::dpi();
    if (dpi > 300) {
        const eng::Resolution r = eng::display::current_resolution();
        // Scales both sides by 300 / dpi, which keeps the aspect ratio up to truncation: 2400 x
        // 1080 at 400 dpi becomes 1800 x 810. At 300 dpi or below the resolution is left as it is.
        eng::display::set_resolution(static_cast<int>(static_cast<float>(r.width) * 300 / dpi),
                                     static_cast<int>(static_cast<float>(r.height) * 300 / dpi),
                                     eng::FullScreenMode::FullScreenWindow);
    }
}

void TestPerformanceScene::start() {
    // Emptied first so that a second start does not list an animator twice.
    _animators.clear();
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (auto& root : scene->roots())
            if (root)
                for (ZRAnimation::ZRAnimator* a : root->get_all_in_children<ZRAnimation::ZRAnimator>(true)) {
                    _animators.emplace_back(a);
                    if (mainCamera) a->set_LODCameraTransform(eng::Ref<eng::Transform>(&mainCamera->transform()));
                }
    // The panel's callbacks can outlast this component, so they hold a Ref and test it before each
    // use.
    eng::Ref<TestPerformanceScene> self(this);
    // Makes the callback for one hook node. It captures the name as a pointer, not as a copy, so
    // the characters must outlive the panel option.
    auto node = [self](const char* name) {
        return [self, name](bool v) {
            if (self) self->ToggleNode(name, v);
        };
    };
    ZRDebugPanel::AddToggleOption("ShowHead", true, node(headNodeName));
    ZRDebugPanel::AddToggleOption("ShowLeftHand", true, node(leftHandNodeName));
    ZRDebugPanel::AddToggleOption("ShowRightHand", true, node(rightHandNodeName));
    ZRDebugPanel::AddToggleOption("CombineHead", false, [self](bool v) {
        if (self) self->ToggleCombineHead(v);
    });
    // ToggleMeshCombine is static, so these callbacks need no Ref to the component.
    ZRDebugPanel::AddToggleOption("CombineLeftHand", false,
                                  [](bool v) { ToggleMeshCombine(leftHandObjName, v, false); });
    ZRDebugPanel::AddToggleOption("CombineRightHand", false,
                                  [](bool v) { ToggleMeshCombine(rightHandObjName, v, false); });
    ZRDebugPanel::AddToggleOption("CombineShadow", false, [](bool v) { ToggleMeshCombine(shadowObjName, v, true); });
    ZRDebugPanel::AddToggleOption("Enable Frame Rate LOD", true, [self](bool v) {
        if (self) self->SetFrameRateLODEnable(v);
    });
}

void TestPerformanceScene::MoveCamera(eng::Vec3 direction) {
    if (!mainCamera) return;
    // Unscaled time keeps the camera moving at the same speed when game time is slowed or paused.
    // At a speed of 5, a frame of 0.02 s moves it 0.1 units along the fixed axes, whichever way
    // the camera faces.
    const float step = cameraMoveSpeed * eng::Time::unscaled_delta_time();
    eng::Transform& t = mainCamera->transform();
    t.set_position(t.position() + eng::Vec3{direction.x * step, direction.y * step, direction.z * step});
}

void TestPerformanceScene::HandleCameraForward() { MoveCamera({0, 0, 1}); }
void TestPerformanceScene::HandleCameraBackward() { MoveCamera({0, 0, -1}); }
void TestPerformanceScene::HandleCameraLeft() { MoveCamera({-1, 0, 0}); }
void TestPerformanceScene::HandleCameraRight() { MoveCamera({1, 0, 0}); }
void TestPerformanceScene::HandleCameraRise() { MoveCamera({0, 1, 0}); }
void TestPerformanceScene::HandleCameraFall() { MoveCamera({0, -1, 0}); }

void TestPerformanceScene::ToggleNode(const std::string& nodeName, bool active) {
    for (const auto& animator : _animators) {
        // The list dates from start, so an animator destroyed since then is an empty Ref here.
        if (!animator || !animator->animTargets) continue;
        for (const ZRAnimation::AnimateTarget& target : *animator->animTargets) {
            if (!target.hooks) continue;
            // The hook list still holds a node that was switched off, which is how the same toggle
            // can switch it on again. All hooks with the name are changed, on every listed
            // animator.
            for (const auto& hook : *target.hooks)
                if (hook && hook->owner().name() == nodeName) hook->owner().set_active(active);
        }
    }
}

void TestPerformanceScene::SetFrameRateLODEnable(bool enable) {
    for (const auto& animator : _animators)
        if (animator) animator->frameRateLODEnabled = enable;
}

// Only the render type tag, the ALPHATEST keyword and the queue (2450 or 2000) depend on `on`. The
// blend factors, depth write and ALPHABLEND are set to the same state either way, so a material
// that was blended before also ends up consistent.
void TestPerformanceScene::SetEnableCutout(bool on, eng::Material& m) {
    eng::material_tags::set(m, "RenderType", on ? "TransparentCutout" : "Opaque");
    m.set_int("_SrcBlend", 1);
    m.set_int("_DstBlend", 0);
    m.set_int("_ZWrite", 1);
    if (on)
        m.enable_keyword("ALPHATEST");
    else
        m.disable_keyword("ALPHATEST");
    m.disable_keyword("ALPHABLEND");
    m.render_queue = on ? 2450 : 2000;
}

void TestPerformanceScene::SetEnableCulling(bool on, eng::Material& m) { m.set_int("_Cull", on ? 2 : 0); }

void TestPerformanceScene::SetEnableSpecular(bool on, eng::Material& m) {
    if (on)
        m.enable_keyword("SPECULAR");
    else
        m.disable_keyword("SPECULAR");
}

// Changes the material itself, so every renderer sharing it switches shader.
void TestPerformanceScene::SwitchInstancing(bool on, eng::Material& m) { m.shader = on ? instancingShader : normalShader; }

namespace {
// Applies a change to each material and skips empty entries, so the list overloads need no null
// tests of their own.
template <class F>
void DevProbeEachMaterial(const std::vector<eng::Ref<eng::Material>>& materials, F&& apply) {
    for (const auto& m : materials)
        if (m) apply(*m);
}
}  // namespace

void TestPerformanceScene::SetEnableCutout(bool on, const std::vector<eng::Ref<eng::Material>>& materials) {
    DevProbeEachMaterial(materials, [on](eng::Material& m) { SetEnableCutout(on, m); });
}
void TestPerformanceScene::SetEnableCulling(bool on, const std::vector<eng::Ref<eng::Material>>& materials) {
    DevProbeEachMaterial(materials, [on](eng::Material& m) { SetEnableCulling(on, m); });
}
void TestPerformanceScene::SetEnableSpecular(bool on, const std::vector<eng::Ref<eng::Material>>& materials) {
    DevProbeEachMaterial(materials, [on](eng::Material& m) { SetEnableSpecular(on, m); });
}
void TestPerformanceScene::SwitchInstancing(bool on, const std::vector<eng::Ref<eng::Material>>& materials) {
    // Captures `this` because the two shaders are members, unlike in the static setters above.
    DevProbeEachMaterial(materials, [this, on](eng::Material& m) { SwitchInstancing(on, m); });
}

void TestPerformanceScene::SetGroupMaterial(const std::string& rendererName, bool uniformMat,
                                            const std::vector<eng::Ref<eng::Material>>& mats) {
    // Guards the mats[0] below.
    if (mats.empty()) return;
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (auto& root : scene->roots()) {
            if (!root) continue;
            for (eng::Renderer* r : root->get_all_in_children<eng::Renderer>(true)) {
                const std::string& name = r->owner().name();
                // A substring match: "Body" takes in "Body_LOD0" and "Body_LOD1" alike.
                if (name.find(rendererName) == std::string::npos) continue;
                eng::Ref<eng::Material> chosen;
                if (uniformMat) {
                    chosen = mats[0];
                } else {
                    // Reads the level from the single character after the last "_LOD". In
                    // "Body_LOD2" the tag is at 4, so name[8] is '2' and mats[2] is chosen;
                    // "Body_LOD12" would count as level 1. Names with no tag, or no digit after
                    // it, are passed over.
                    const size_t at = name.rfind("_LOD");
                    if (at == std::string::npos || at + 4 >= name.size()) continue;
                    const char digit = name[at + 4];
                    if (digit < '0' || digit > '9') continue;
                    const size_t level = static_cast<size_t>(digit - '0');
                    // A level past the list keeps its material.
                    if (level >= mats.size()) continue;
                    chosen = mats[level];
                }
                // Only the first material slot is replaced; a renderer with further slots keeps
                // those.
                if (r->shared_materials.empty())
                    r->shared_materials.push_back(chosen);
                else
                    r->shared_materials[0] = chosen;
            }
        }
}

namespace {
// The mesh renderers (not the skinned ones) at and below `root`.
std::vector<eng::Renderer*> DevProbeMeshRenderers(const eng::SceneObject& root, const std::string& name) {
    std::vector<eng::Renderer*> out;
    // Here the whole name must match, unlike the substring test in SetGroupMaterial. Skinned
    // renderers are told apart by the cast.
    for (eng::Renderer* r : root.get_all_in_children<eng::Renderer>(true))
        if (!dynamic_cast<eng::SkinnedMeshRenderer*>(r) && r->owner().name() == name) out.push_back(r);
    return out;
}
}  // namespace

void TestPerformanceScene::ToggleCombineHead(bool enable) {
    // Each detail level has its own renderer name, and the number passed along files it under that
    // level in the combiner.
    ToggleHeadLOD(headLOD0, 0, enable);
    ToggleHeadLOD(headLOD1, 1, enable);
    ToggleHeadLOD(headLOD2, 2, enable);
}

void TestPerformanceScene::ToggleHeadLOD(const std::string& rendererName, int lodLevel, bool enable) {
    for (const auto& animator : _animators) {
        if (!animator) continue;
        for (eng::Renderer* r : DevProbeMeshRenderers(animator->owner(), rendererName)) {
            // Requested inside the loop, so an animator with no matching renderer is not asked for
            // a combiner. Combining and removing must use the same level number to refer to the
            // same entry.
            auto& combiner = animator->owner().require<ZRAnimatorLODMeshCombine>();
            if (enable)
                combiner.CombineRenderer(r, lodLevel, r->transform().parent());
            else
                combiner.RemoveRenderer(r, lodLevel);
        }
    }
}

void TestPerformanceScene::ToggleMeshCombine(const std::string& rendererName, bool enable, bool useChangeChecker) {
    // All matches are gathered before the first is combined, so the walk through the scenes is
    // finished by the time anything changes.
    std::vector<eng::Renderer*> renderers;
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (auto& root : scene->roots())
            if (root)
                for (eng::Renderer* r : DevProbeMeshRenderers(*root, rendererName)) renderers.push_back(r);
    for (eng::Renderer* r : renderers) {
        if (!enable) {
            ZRMeshCombineManager::RemoveRenderer(r);
            continue;
        }
        eng::Transform* parent = r->transform().parent();
        // The checker sits on the parent object, so a renderer without a parent takes the plain
        // overload, which then receives a null parent.
        if (useChangeChecker && parent)
            ZRMeshCombineManager::CombineRenderer(r, &parent->owner().require<ZRTransformChangeChecker>());
        else
            ZRMeshCombineManager::CombineRenderer(r, parent);
    }
}

void TestPerformanceScene::SwitchBatchSplit(bool enable, int batchLimit) {
    // The flag set below limits the splitting to the first enable; later enables only pass on a
    // new limit. Animators without a splitter component are passed over.
    if (enable && !initBatchSplitter)
        for (const auto& animator : _animators)
            if (animator)
                if (auto splitter = HotGameObjectExt::GetHotComponent<MaterialBatchSplitter>(animator->owner()))
                    splitter->SplitChildrenRenderer();
    if (!enable) {
        MaterialBatchSplitter::RestoreMaterials();
        return;
    }
    initBatchSplitter = true;
    MaterialBatchSplitter::set_maxMaterialPerBatch(batchLimit);
}

// ---------------------------------------------------------------- small pieces

void TestSkillIndicator::start() {
    // Multiplies the x scales from this object up to the root, its own included. This has to
    // happen before update overwrites the local scale, and later changes to a parent are not
    // followed.
    _parentScale = 1;
    for (eng::Transform* t = &transform(); t; t = t->parent()) _parentScale *= t->local_scale().x;
}

void TestSkillIndicator::update() {
    // Cancels the inherited scale. With an own scale of 1 under parents of 2 and 3 the product is
    // 6, so a Range of 12 gives a local scale of 2 and a world size of 12. A zero product would
    // divide by zero, so Range is then used directly.
    const float s = _parentScale != 0 ? Range / _parentScale : Range;
    transform().set_local_scale({s, s, s});
}

void TestResourcesLoad::RegisterMembers(eng::rt::ClassBuilder<TestResourcesLoad>& c) {
    c.method("Clear", &TestResourcesLoad::Clear);
}

void TestResourcesLoad::Start() { StartCoroutine(LoadLoop()); }

eng::Routine TestResourcesLoad::LoadLoop() {
    // Has no exit of its own: it logs once a frame for as long as the coroutine runs.
    while (true) {
        eng::log::error("load");
        co_await eng::next_frame();
    }
}

void TestResourcesLoad::Clear() {
    // The references go first, because assets still held here would not count as unused in the
    // unload below.
    held = {};
    // Also stands for the collection a managed runtime would force here.
    eng::assets::unload_unused_assets();
}

// ---------------------------------------------------------------- animation, pool, rich text

void TestAnimation::start() {
    if (!issue) return;
    eng::AnimationEvent ev;
    ev.time = 1;
    ev.function_name = "DoEvent";
    // The event has to be on the clip before it plays. Its function name must equal the one
    // receive_animation_event tests for.
    issue->add_event(ev);
    PlayIssue();
}

void TestAnimation::PlayIssue() {
    if (!issue) return;
    if (auto* animator = owner().get<eng::Animator>()) animator->play(*issue);
}

void TestAnimation::update() {
    // Both flags are one-shot triggers, cleared as they are handled so that setting one gives one
    // play rather than one per frame.
    if (PlayOnce) {
        PlayOnce = false;
        PlayIssue();
    }
    if (StopCurrentAndPlayOnce) {
        StopCurrentAndPlayOnce = false;
        // Stops first so that the clip does not merely carry on from where it was.
        if (auto* animator = owner().get<eng::Animator>()) animator->stop();
        PlayIssue();
    }
}

bool TestAnimation::receive_animation_event(const eng::AnimationEvent& ev) {
    // False reports the event as not handled here.
    if (ev.function_name != "DoEvent") return false;
    eng::log::error("DoEvent");
    return true;
}

void PoolSpawnTest::RegisterMembers(eng::rt::ClassBuilder<PoolSpawnTest>& c) {
    c.field("testPrefab", &PoolSpawnTest::testPrefab);
}

void PoolSpawnTest::Start() { StartCoroutine(SpawnLoop()); }

eng::Routine PoolSpawnTest::SpawnLoop() {
    while (true) {
        // Constructed anew on each pass, so every batch of ten is timed by itself.
        ZRTimeStatistic timing("PoolSpawnTest");
        for (int i = 0; i < 10; ++i) {
            // Tested per spawn, so a missing prefab skips the spawning while the timing and the
            // wait go on.
            if (!testPrefab) break;
            eng::Ref<eng::SceneObject> go = ObjectPoolManager::CreatePooled(testPrefab, {0, 0, 0}, eng::Quat{});
            // The index tells the ten of one batch apart, and the time text sets one batch apart
            // from another.
            if (go) go->set_name("test" + std::to_string(i) + ZRUtilTime::TimeMan());
        }
        timing.Record("循环耗时");
        timing.EndsWithPrint("帧结束", true, 0);
        // The wait begins after the work, so a pass takes one second plus the time of the
        // spawning.
        co_await eng::wait_seconds(1);
    }
}

void MagicTextTest::update() {
    // Both buttons are called before either result is tested: an immediate-mode button is drawn by
    // its call, so a short-circuited test would drop "Stop" in the frame "Replay" is pressed.
    const bool replay = eng::gui::button({0, 0, 100, 50}, "Replay");
    const bool stop = eng::gui::button({120, 0, 100, 50}, "Stop");
    if (!replay && !stop) return;
    for (MagicText* text : owner().get_all_in_children<MagicText>(true)) {
        if (replay) text->Replay();
        if (stop) text->Stop();
    }
}
