// War-cry after-images: what a capture takes, the snapshot and its
// materials, the drift, swell and fade drawn each frame, and the removal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/setup/BattleCryFX.h"
#include "battle/ArmyBaseModel.h"
#include "battle/skills/SkillManager.h"
#include "battle/view/ActiveWC.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/graphics.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

class BattleCryFXTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        tri = std::make_shared<eng::Mesh>("tri");
        tri->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        tri->set_triangles({0, 1, 2});
        hero = eng::SceneObject::create("Hero");
    }
    eng::SkinnedMeshRenderer& Skinned(const std::string& name, eng::Transform& parent) {
        auto& r = eng::SceneObject::create(name, &parent)->add<eng::SkinnedMeshRenderer>();
        r.shared_mesh = eng::Ref<eng::Mesh>(tri.get());
        return r;
    }
    eng::Renderer& Static(const std::string& name, eng::Transform& parent) {
        auto go = eng::SceneObject::create(name, &parent);
        go->add<eng::MeshFilter>().shared_mesh = eng::Ref<eng::Mesh>(tri.get());
        return go->add<eng::Renderer>();
    }
    // The script, past the pass that only arms its late update.
    std::shared_ptr<BattleCryFX> Fx() {
        auto fx = HotGameObjectExt::AddHotComponent<BattleCryFX>(*hero);
        step(1, 0.05f);
        return fx;
    }
    static const eng::graphics::MeshDrawRecord* FirstDraw() {
        const auto& draws = eng::graphics::mesh_draws();
        return draws.empty() ? nullptr : &draws.front();
    }

    std::shared_ptr<eng::Mesh> tri;
    eng::Ref<eng::SceneObject> hero;
};

TEST_F(BattleCryFXTest, ADefaultImageDriftsSwellsAndFadesAndGoesAfterTheSettingsTime) {
    Skinned("hero_body", hero->transform());
    auto fx = Fx();
    ASSERT_TRUE(fx->material);
    ASSERT_NE(fx->material->shader.get(), nullptr);
    EXPECT_EQ(fx->material->shader->name(), "Legacy Shaders/Transparent/Diffuse");
    fx->Play();
    ASSERT_EQ(fx->imageList().size(), 1u);
    // 16 frames of 0.05 s: progress 0.5.
    step(16, 0.05f);
    const auto* draw = FirstDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(eng::graphics::mesh_draws().size(), 2u) << "this frame's draws only: the body, taken twice";
    EXPECT_NEAR(draw->color.a, 0.55f, 1e-4);
    EXPECT_NEAR(draw->matrix.m[0][0], 1 + 1.3f * std::pow(0.5f, 0.11f), 1e-4);  // ≈2.2046
    EXPECT_NEAR(draw->matrix.m[2][3], -8 * std::pow(0.5f, 0.21f), 1e-3);         // ≈6.916 backwards
    EXPECT_NEAR(draw->matrix.m[2][3], -6.916f, 1e-3);
    // The image follows the moving hero.
    hero->transform().set_position({10, 0, 0});
    step(1, 0.05f);
    EXPECT_NEAR(FirstDraw()->matrix.m[0][3], 10, 1e-4);
    // Kept (invisible past p ≈ 0.894) until the lifetime, summed as the frames
    // give it, exceeds 1.6 s.
    float life = 0;
    for (int f = 0; f < 17; ++f) life += 0.05f;
    while (life + 0.05f <= 1.6f) {
        step(1, 0.05f);
        life += 0.05f;
        ASSERT_EQ(fx->imageList().size(), 1u) << life;
    }
    step(1, 0.05f);
    EXPECT_TRUE(fx->imageList().empty());
    EXPECT_TRUE(eng::graphics::mesh_draws().empty());
}

TEST_F(BattleCryFXTest, ABurstCapturesItsImagesAnIntervalApartAndEachGoesAfterTheSettingsTime) {
    Static("sword", hero->transform());
    auto fx = Fx();
    fx->fadeoutTime = 1.5f;  // binary fractions throughout: frames and waits meet exactly
    fx->Play(3, 0.125f, 1.5f, std::nullopt);
    std::vector<size_t> counts{fx->imageList().size()};
    for (int f = 1; f <= 60; ++f) {
        step(1, 0.03125f);
        counts.push_back(fx->imageList().size());
    }
    EXPECT_EQ(counts[0], 1u) << "the first at once";
    EXPECT_EQ(counts[3], 1u);
    EXPECT_EQ(counts[4], 2u) << "the second 0.125 s later";
    EXPECT_EQ(counts[8], 3u);
    // Lifetime 1.5 (frame 48) is kept, the frame past it removes the image; the
    // others follow one and two intervals later.
    EXPECT_EQ(counts[48], 3u);
    EXPECT_EQ(counts[49], 2u);
    EXPECT_EQ(counts[52], 2u);
    EXPECT_EQ(counts[53], 1u);
    EXPECT_EQ(counts[56], 1u);
    EXPECT_EQ(counts[57], 0u);
    fx->Play(0, 0.1f, 1.6f, std::nullopt);
    step(1, 0.05f);
    EXPECT_TRUE(fx->imageList().empty()) << "a count below 1 adds nothing";
}

TEST_F(BattleCryFXTest, TheSnapshotHoldsOneSubMeshAndOneMaterialPerRendererSkinnedFirst) {
    hero->transform().set_position({0, 0, 5});
    auto textured = std::make_shared<eng::Material>("hero_mat");
    auto texture = std::make_shared<eng::Texture2D>("hero_tex");
    textured->main_texture = eng::Ref<eng::Texture2D>(texture.get());
    eng::Renderer& shield = Static("shield", hero->transform());
    shield.owner().transform().set_local_position({2, 0, 0});
    eng::SkinnedMeshRenderer& body = Skinned("hero_body", hero->transform());
    body.shared_materials.push_back(eng::Ref<eng::Material>(textured.get()));
    auto fx = Fx();
    fx->Play(1, 0.1f, 1.6f, std::nullopt);
    ASSERT_EQ(fx->imageList().size(), 1u);
    const BattleCryFX::GhostImage& image = *fx->imageList().front();
    // Without root names the body is taken twice; the static mesh comes last.
    ASSERT_EQ(image.materials.size(), 3u);
    EXPECT_EQ(image.combinedMesh->sub_mesh_count(), 3);
    EXPECT_EQ(image.materials[0]->main_texture.get(), texture.get());
    EXPECT_EQ(image.materials[2]->main_texture.get(), nullptr);
    EXPECT_NE(image.materials[0].get(), fx->material.get()) << "each renderer has its own copy";
    // In the hero's local space: the shield's triangle sits 2 to the right.
    const auto shieldTriangle = image.combinedMesh->sub_mesh_triangles(2);
    ASSERT_EQ(shieldTriangle.size(), 3u);
    EXPECT_EQ(image.combinedMesh->vertices()[static_cast<size_t>(shieldTriangle[1])], (eng::Vec3{3, 0, 0}));
    step(1, 0.05f);
    EXPECT_EQ(eng::graphics::mesh_draws().size(), 3u);
    EXPECT_EQ(eng::graphics::mesh_draws()[2].sub_mesh, 2);
}

TEST_F(BattleCryFXTest, TheWarCryWaitsEightFramesThenShowsTheBannerAndTheHandsHorseAndBody) {
    eng::Transform& rig = eng::SceneObject::create("Bip01", &hero->transform())->transform();
    Static("Bip01 L_Hand", rig);
    Skinned("hero_horse_01", rig);
    Skinned("hero_body", hero->transform());
    Static("banner_pole", hero->transform());  // not under a named root: left out
    // The war-cry banner of hero 7, from its template.
    eng::assets::BuiltIn::set_root(device_root / "Resources");
    ZRResources::Init(ZRBundleType::Full);
    testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
    BattleLogic::ArmyBaseModel model;
    model.Bid = 7;
    auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
    auto skill = std::make_shared<SkillInfo>();
    skill->skBase = base;
    model.Skills.push_back(skill);
    BattleLogic::SkillManager::Inst().InitOneSkillWarCry(model);
    BattleLogic::ActiveWC* banner = BattleLogic::SkillManager::Inst().SkillPerson(7);
    ASSERT_NE(banner, nullptr);
    auto fx = Fx();
    fx->ShowShadow(7);
    step(7, 0.05f);
    EXPECT_FALSE(banner->content->active_self());
    EXPECT_TRUE(fx->imageList().empty());
    step(2, 0.05f);
    EXPECT_TRUE(banner->content->active_self()) << "the banner shows with the after-image";
    BattleLogic::SkillManager::Inst().Clear();
    ASSERT_EQ(fx->imageList().size(), 1u);
    // The horse (root "hero_horse") and the body are skinned, then the hand; the
    // horse is a "hero_" mesh too, so it is taken again.
    EXPECT_EQ(fx->imageList().front()->materials.size(), 4u);
    EXPECT_FLOAT_EQ(fx->imageList().front()->fadeoutTime, 1);
}

TEST_F(BattleCryFXTest, AModelWithoutMeshesMakesNoImageAndNoError) {
    eng::SceneObject::create("empty", &hero->transform());
    auto fx = Fx();
    fx->Play();
    fx->ShowShadow(3);
    step(12, 0.05f);
    EXPECT_TRUE(fx->imageList().empty());
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty());
}

TEST_F(BattleCryFXTest, BakedPosesGoAtOnceAndLiveImagesWithTheScriptsObject) {
    Skinned("hero_body", hero->transform());
    auto fx = Fx();
    const size_t before = eng::live_object_count();
    fx->Play();
    ASSERT_EQ(fx->imageList().size(), 1u);
    const BattleCryFX::GhostImage& image = *fx->imageList().front();
    ASSERT_EQ(image.materials.size(), 2u);
    // Only the snapshot and its material copies stay: both baked poses are gone.
    EXPECT_EQ(eng::live_object_count(), before + 1 + image.materials.size());
    eng::Ref<eng::Mesh> snapshot(image.combinedMesh.get());
    eng::Ref<eng::Material> copy(image.materials.front().get());
    ASSERT_TRUE(snapshot);
    eng::destroy_now(*hero);
    step(1, 0.05f);
    EXPECT_FALSE(snapshot);
    EXPECT_FALSE(copy);
}

}  // namespace
