// Level of detail of animated models: the engine group and its heights, the
// read-back of the shown level, forcing, extra renderers and hook attachments.
#include <gtest/gtest.h>

#include "engine/lod_group.h"
#include "tests/presentation/anim/anim_fixture.h"

namespace anim_test {
namespace {

// Checks how an animated model's levels map to the engine's LOD group and back. Creating an
// animator builds the group, the tests then set renderer visibility by hand, and Update turns that
// into lodLevel and isCulled. Forcing a level takes effect before the next Update, while restoring
// waits for it. Later tests follow a level change into the written meshes and add outside
// renderers to the group.
class LODTest : public AnimTest {
protected:
    eng::Renderer& R(ZRAnimator& a, int target, int level) {
        return *(*a.animTargets)[static_cast<size_t>(target)].lods[static_cast<size_t>(level)].renderer;
    }
    // The cast is needed because lod() is called on a non-const animator. Nothing is changed
    // through it.
    static std::vector<float> Heights(const ZRAnimator& a) {
        std::vector<float> h;
        for (auto& l : const_cast<ZRAnimator&>(a).lod().lodGroup()->lods()) h.push_back(l.screen_relative_height);
        return h;
    }
};

TEST_F(LODTest, ModelsWithLevelsGetAGroupWithEvenlySpacedHeights) {
    auto& three = MakeAnimator({{{8, 4, 2}}, {{6, 3, 1}}}, "Three");
    ASSERT_TRUE(three.lod().lodGroup());
    EXPECT_EQ(three.lod().lodCount, 3);
    auto h = Heights(three);
    ASSERT_EQ(h.size(), 3u);
    // Heights run from 0.06 down to 0.002 in equal steps of 0.058 / (levels - 1). Three levels
    // give a step of 0.029 and so 0.031 in the middle; four levels give about 0.0193.
    EXPECT_FLOAT_EQ(h[0], 0.06f);
    EXPECT_NEAR(h[1], 0.031f, 1e-6f);
    EXPECT_NEAR(h[2], 0.002f, 1e-6f);
    // Level l holds the level-l renderer of every mesh.
    const auto& lods = three.lod().lodGroup()->lods();
    EXPECT_EQ(lods[1].renderers, (std::vector<eng::Ref<eng::Renderer>>{R(three, 0, 1), R(three, 1, 1)}));

    auto& four = MakeAnimator({{{8, 4, 2, 1}}}, "Four");
    h = Heights(four);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_NEAR(h[1], 0.0406667f, 1e-6f);
    EXPECT_NEAR(h[2], 0.0213333f, 1e-6f);
    EXPECT_NEAR(h[3], 0.002f, 1e-6f);

    auto& one = MakeAnimator({{{8}}}, "One");
    // A single level has nothing to switch between, so no group is made and code using lodGroup()
    // must allow for null. Update still works and stays at level 0.
    EXPECT_EQ(one.lod().lodGroup(), nullptr);
    EXPECT_EQ(one.owner().get<eng::LODGroup>(), nullptr);
    one.lod().Update();
    EXPECT_EQ(one.lod().lodLevel, 0);
    EXPECT_FALSE(one.lod().isCulled);
    // Nothing to extend: a warning, no failure.
    log->clear();
    one.AddLODRenderer({R(one, 0, 0)}, 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "LOD renderers not added"), 1);
}

TEST_F(LODTest, TheReadBackTakesTheCoarsestVisibleLevelAndKeepsTheLastWhenCulled) {
    auto& a = MakeAnimator({{{8, 4, 2}}});
    ZRAnimLOD& lod = a.lod();
    eng::lod::set_visible(R(a, 0, 0), true);
    lod.Update();
    EXPECT_EQ(lod.lodLevel, 0);
    eng::lod::set_visible(R(a, 0, 2), true);
    lod.Update();
    // Levels 0 and 2 are both visible here, and the higher index, the coarser one, wins.
    EXPECT_EQ(lod.lodLevel, 2);
    EXPECT_FALSE(lod.isCulled);
    eng::lod::set_visible(R(a, 0, 0), false);
    eng::lod::set_visible(R(a, 0, 2), false);
    lod.Update();
    EXPECT_TRUE(lod.isCulled);
    // Culling does not reset the level, so lodLevel alone does not tell whether the model is
    // visible.
    EXPECT_EQ(lod.lodLevel, 2);

    // Disabled renderers are never seen; a disabled read-back keeps its values.
    eng::lod::set_visible(R(a, 0, 1), true);
    a.SetLODVisible(1, false);
    lod.Update();
    EXPECT_TRUE(lod.isCulled);
    a.SetLODVisible(1, true);
    // With level 1 visible and enabled again, Update would now clear isCulled. That it stays true
    // shows that the read-back is skipped while disabled.
    a.SetLODEnabled(false);
    lod.Update();
    EXPECT_TRUE(lod.isCulled);
    EXPECT_FALSE(lod.lodGroup()->enabled);
    a.SetLODEnabled(true);
    lod.Update();
    EXPECT_EQ(lod.lodLevel, 1);
}

TEST_F(LODTest, ForcingAppliesAtOnceAndRestoringAtTheNextReadBack) {
    auto& a = MakeAnimator({{{8, 4, 2}}});
    for (int l = 0; l < 3; ++l) eng::lod::set_visible(R(a, 0, l), true);
    a.lod().Update();
    EXPECT_EQ(a.lod().lodLevel, 2);
    a.ForceLOD(0);
    // No Update has run since ForceLOD, so the level was set by the call itself.
    EXPECT_EQ(a.lod().lodLevel, 0);
    EXPECT_EQ(a.lod().lodGroup()->forced_lod(), 0);
    a.lod().Update();
    EXPECT_EQ(a.lod().lodLevel, 0);  // only the forced level shows
    a.RestoreLOD();
    // Restoring leaves the forced value in place. Only the next read-back finds all three levels
    // visible and returns to level 2.
    EXPECT_EQ(a.lod().lodLevel, 0);
    a.lod().Update();
    EXPECT_EQ(a.lod().lodLevel, 2);
}

TEST_F(LODTest, AForcedLevelChangeWritesTheMeshesInTheNextFrameStep) {
    auto& a = MakeAnimator({{{4, 2}}});
    a.useMeshCache = false;
    a.set_animateFrameRate(1);  // the mesh throttle alone would not fire for a second
    ASSERT_TRUE(a.AddAnimation(Clip(Shape(), "idle")));
    a.ChangeMainState("idle", false);
    step(1, 1.f / 30);
    auto& filter1 = *(*a.animTargets)[0].lods[1].meshFilter;
    // Kept only for comparing addresses, never dereferenced, since the filter may have let go of
    // that mesh by then.
    eng::Mesh* before = filter1.shared_mesh.get();
    a.ForceLOD(1);
    step(1, 1.f / 30);
    // Two steps of 1/30 are far below the one-second interval, so the write must come from the
    // level change and not from the throttle.
    EXPECT_EQ(a.lodLevel(), 1);
    EXPECT_NE(filter1.shared_mesh.get(), before);  // the level's own copy, written
    EXPECT_EQ(filter1.shared_mesh->vertex_count(), 2);
}

TEST_F(LODTest, ExtraRenderersAndHookAttachmentsJoinTheirLevel) {
    auto& a = MakeAnimator({{{8, 4, 2}, 1}});
    eng::Transform& hook = *(*a.animTargets)[0].hooks->front();
    // The level is taken from the _LOD1 part of the name, even with the (Clone) suffix after it.
    // The shield has no such part and is left out.
    auto sword = eng::SceneObject::create("Sword_LOD1(Clone)", &hook);
    auto& blade = eng::SceneObject::create("Blade", &sword->transform())->add<eng::Renderer>();
    auto& hilt = sword->add<eng::Renderer>();
    auto plain = eng::SceneObject::create("Shield", &hook);
    plain->add<eng::Renderer>();
    a.AddHookPointsLODRenderers();
    const auto& lods = a.lod().lodGroup()->lods();
    ASSERT_EQ(lods.size(), 3u);
    // The sword's own renderer comes before its child's, although the blade was added first: the
    // order follows the hierarchy.
    EXPECT_EQ(lods[1].renderers,
              (std::vector<eng::Ref<eng::Renderer>>{R(a, 0, 1), eng::Ref<eng::Renderer>(hilt), eng::Ref<eng::Renderer>(blade)}));
    EXPECT_EQ(lods[0].renderers.size(), 1u);

    // Beyond the levels: one new last level with the height of the asked level.
    auto& extra = eng::SceneObject::create("Flag")->add<eng::Renderer>();
    a.AddLODRenderer({extra}, 5);
    ASSERT_EQ(lods.size(), 4u);
    // The entry lands at index 3, but its height is computed for level 5: 0.06 - 0.029 x 5 =
    // -0.085.
    EXPECT_NEAR(lods[3].screen_relative_height, 0.06f - 0.058f / 2 * 5, 1e-6f);
    // The added entry belongs to the group only. lodCount keeps counting the model's own levels.
    EXPECT_EQ(a.lod().lodCount, 3);
    a.RemoveLODRenderer({hilt}, 1);
    EXPECT_EQ(a.lod().lodGroup()->lods()[1].renderers.size(), 2u);
    a.RemoveLODRenderer({extra}, 7);  // no such level: nothing
    EXPECT_EQ(a.lod().lodGroup()->lods()[3].renderers.size(), 1u);
}

}  // namespace
}  // namespace anim_test
