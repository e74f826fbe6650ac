// A renderer's property block (one texture drawn over a material it shares
// with others) and its two-material form (its own material, then a shadow's).
#include <gtest/gtest.h>

#include "engine/asset.h"
#include "engine/renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks how a renderer changes its look without touching materials that others share. A property
// block is copied in and out, and a clone starts with the original's block until it sets its own.
// The second-material form rewrites the material list as the renderer's first material followed by
// the given one. The tests hold the materials and textures in shared pointers while the renderers
// refer to them through Ref, so those pointers have to outlive the checks.
class RendererTest : public testing_support::EngineTest {};

TEST_F(RendererTest, APropertyBlockIsKeptAsACopyAndClonesShareItWithoutTheMaterial) {
    auto go = eng::SceneObject::create("flag");
    auto& renderer = go->add<eng::SkinnedMeshRenderer>();
    auto shared = std::make_shared<eng::Material>("flag_mat");
    renderer.shared_materials = {eng::Ref<eng::Material>(shared.get())};
    auto picture = std::make_shared<eng::Texture2D>("lan_arm_dantiao_flag_0");
    EXPECT_FALSE(renderer.has_property_block());

    eng::MaterialPropertyBlock block;
    block.set_texture("_MainTex", eng::Ref<eng::Texture>(picture.get()));
    renderer.set_property_block(block);
    block.clear();  // the renderer keeps its own copy
    eng::MaterialPropertyBlock read;
    renderer.get_property_block(read);
    EXPECT_TRUE(renderer.has_property_block());
    EXPECT_EQ(read.get_texture("_MainTex").get(), picture.get());
    EXPECT_FALSE(read.has_texture("_BumpMap"));
    EXPECT_FALSE(shared->has_texture("_MainTex")) << "the shared material is untouched";
    EXPECT_EQ(renderer.shared_materials.front().get(), shared.get());

    eng::Ref<eng::SceneObject> copy = eng::instantiate(*go);
    auto* cloned = copy->get<eng::SkinnedMeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    cloned->get_property_block(read);
    EXPECT_EQ(read.get_texture("_MainTex").get(), picture.get());
    // Replaces the block of the clone alone; whatever the two share after cloning, a set on one
    // must not reach the other.
    cloned->set_property_block(eng::MaterialPropertyBlock{});
    EXPECT_FALSE(cloned->has_property_block()) << "an empty block removes it";
    EXPECT_TRUE(renderer.has_property_block()) << "the original keeps its own";
    // read still holds the picture from the call before, so an empty result shows that the getter
    // overwrites its argument even when there is no block.
    cloned->get_property_block(read);
    EXPECT_TRUE(read.is_empty());
}

TEST_F(RendererTest, ASecondMaterialFollowsTheRenderersOwnOrNone) {
    auto body = std::make_shared<eng::Material>("body");
    auto shadow = std::make_shared<eng::Material>("PlanarShadow");
    auto go = eng::SceneObject::create("referee");
    auto& withOwn = go->add<eng::Renderer>();
    // The list starts with two entries, so the call has to replace the one in slot 1 and not
    // append a third.
    withOwn.shared_materials = {eng::Ref<eng::Material>(body.get()), eng::Ref<eng::Material>(body.get())};
    withOwn.set_second_material(eng::Ref<eng::Material>(shadow.get()));
    ASSERT_EQ(withOwn.shared_materials.size(), 2u);
    EXPECT_EQ(withOwn.shared_materials[0].get(), body.get());
    EXPECT_EQ(withOwn.shared_materials[1].get(), shadow.get());
    withOwn.set_second_material(eng::Ref<eng::Material>(shadow.get()));
    EXPECT_EQ(withOwn.shared_materials.size(), 2u) << "set again, not added";

    // The Ref that create returns is dropped at the end of this line, so the object must live on
    // without it: bare is used below.
    auto& bare = eng::SceneObject::create("bare")->add<eng::Renderer>();
    bare.set_second_material(eng::Ref<eng::Material>(shadow.get()));
    ASSERT_EQ(bare.shared_materials.size(), 2u);
    // A renderer without a material gets an empty first slot, so that the shadow is always at
    // index 1.
    EXPECT_EQ(bare.shared_materials[0], nullptr);
    EXPECT_EQ(bare.shared_materials[1].get(), shadow.get());
}

}  // namespace
