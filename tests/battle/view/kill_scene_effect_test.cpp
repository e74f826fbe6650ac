// The kill-scene look: which renderer gets which shader, the camera's
// replacement shader, and the exact restore on close.
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/units/ArmyManager.h"
#include "battle/view/KillSceneEffectManager.h"
#include "engine/perspective_camera.h"
#include "engine/renderer.h"
#include "tests/battle/view/camera_rig.h"
#include "tests/support/battle_testbed.h"

namespace {

using BattleLogic::KillSceneEffectManager;

// Checks how the kill-scene look swaps shaders on renderers and on the camera, and how it puts
// them back. SetUp writes stand-alone shader files, one shared material and a ready camera rig.
// The tests hang renderers on heroes, pawns or loose effects with Part, drive the manager through
// look(), and read the result with ShaderOf and the rig's lens. What a call does depends on
// whether the look is on, so the order of opening, recording, closing and clearing is what each
// test is about.
class KillSceneEffectTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        // Each file holds one JSON object whose name is the path's stem, and the tests compare
        // shader names with these. The folders must exist first, because opening an ofstream does
        // not create them.
        for (const char* path : {KillSceneEffectManager::kKillEffectPath, KillSceneEffectManager::kKillEffect2DPath,
                                 KillSceneEffectManager::kEffectShaderPath, KillSceneEffectManager::kArmyShaderPath}) {
            auto p = device_root / "Resources" / path;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << R"({"name":")" + std::filesystem::path(path).stem().string() + R"("})";
        }
        own = std::make_shared<eng::Material>("own");
        own->shader = eng::Shader::find("Standard");
        rig = battle_view_testing::CameraRig::Make();
        rig.camera->RaiseOnCameraReached();  // the camera is ready: the look can reach its lens
    }
    // A renderer drawing with the shared material, on a new child of parent.
    eng::Renderer& Part(const std::string& name, eng::Transform* parent) {
        auto go = eng::SceneObject::create(name, parent);
        auto& r = go->add<eng::Renderer>();
        // Every part points at the one material in own, so a shader written into the shared
        // material would show on all parts at once. The first test checks that own still has
        // Standard while the look is on.
        r.shared_materials.push_back(eng::Ref<eng::Material>(own.get()));
        return r;
    }
    static std::string ShaderOf(eng::Renderer& r) {
        // Reads through material() and not shared_materials, so it sees the shader this one
        // renderer draws with. A material without a shader gives an empty name.
        eng::Shader* s = r.material()->shader.get();
        return s ? s->name() : "";
    }
    KillSceneEffectManager& look() { return KillSceneEffectManager::Inst(); }

    std::shared_ptr<eng::Material> own;
    battle_view_testing::CameraRig rig;
};

TEST_F(KillSceneEffectTest, OpenSwitchesHeroPartsAndCloseRestoresEachRenderer) {
    auto corps = Corps(CardFaction::Army1, 1);
    eng::Transform* hero = &corps.hero->gameObject->transform();
    eng::Renderer& body = Part("hero_body", hero);
    eng::Renderer& cloak = Part("cloak", hero);
    eng::Renderer& shadow = Part("BlobShadow_01", hero);
    // This part has a hero_ name as well but hangs on a pawn, so its unchanged shader shows that
    // the name alone does not bring the look.
    eng::Renderer& pawn = Part("hero_pawn", &corps.pawns[0]->gameObject->transform());

    look().Open();
    EXPECT_TRUE(look().isOpenKillSceneEffect());
    EXPECT_EQ(ShaderOf(body), "KillScene_Army");
    EXPECT_EQ(ShaderOf(cloak), "KillScene_EffectObj");
    EXPECT_EQ(ShaderOf(shadow), "Standard");
    EXPECT_EQ(ShaderOf(pawn), "Standard") << "only heroes take the look";
    ASSERT_NE(rig.lens().replacement_shader(), nullptr);
    EXPECT_EQ(rig.lens().replacement_shader()->name(), "KillEffect");
    EXPECT_EQ(rig.lens().replacement_tag(), "RenderType");
    EXPECT_EQ(own->shader->name(), "Standard") << "the shared material is never changed";

    // A second open changes nothing, its 2D choice included.
    look().Open_2D();
    // Had the second open taken effect, the name would be KillEffect_2D, as in the attack effect
    // test.
    EXPECT_EQ(rig.lens().replacement_shader()->name(), "KillEffect");

    // An effect fetched while on takes the effect shader.
    auto fx = eng::SceneObject::create("ef_hit");
    eng::Renderer& spark = Part("spark", &fx->transform());
    look().AddRecord(fx);
    EXPECT_EQ(ShaderOf(spark), "KillScene_EffectObj");

    // A part destroyed since its record is skipped.
    eng::destroy_now(cloak.owner());
    look().Close();
    EXPECT_FALSE(look().isOpenKillSceneEffect());
    EXPECT_EQ(rig.lens().replacement_shader(), nullptr);
    for (eng::Renderer* r : {&body, &spark, &shadow}) EXPECT_EQ(ShaderOf(*r), "Standard");
    // Three parts were switched while the look was on: body, cloak and spark.
    EXPECT_EQ(look().recordCount(), 3u) << "records stay after a close";
    look().Close();  // off: nothing
}

TEST_F(KillSceneEffectTest, AttackEffectsKeepTheirShaderUntilTheNextOpen) {
    auto arrow = eng::SceneObject::create("arrow");
    eng::Renderer& shaft = Part("shaft", &arrow->transform());
    // The look is off, so the arrow is noted but keeps Standard. The next open switches it
    // together with the rest.
    look().RecordAttackEffect(arrow);
    look().RecordAttackEffect(arrow);  // the pool hands the same object out again
    // The object is counted once however often it is recorded.
    EXPECT_EQ(look().attackEffectCount(), 1u);
    EXPECT_EQ(ShaderOf(shaft), "Standard");
    look().Open_2D();
    EXPECT_EQ(ShaderOf(shaft), "KillScene_EffectObj");
    EXPECT_EQ(rig.lens().replacement_shader()->name(), "KillEffect_2D");
    // Recorded while on: switched at once.
    auto second = eng::SceneObject::create("arrow2");
    eng::Renderer& tip = Part("tip", &second->transform());
    look().RecordAttackEffect(second);
    EXPECT_EQ(ShaderOf(tip), "KillScene_EffectObj");
    look().Close();
    // Both ways in end the same: the shaft switched by the open and the tip switched on recording
    // are each restored by one close.
    EXPECT_EQ(ShaderOf(shaft), "Standard");
    EXPECT_EQ(ShaderOf(tip), "Standard");
}

TEST_F(KillSceneEffectTest, ClearWhileOnForgetsEverythingAndRestoresNothing) {
    auto corps = Corps(CardFaction::Army1, 0);
    eng::Renderer& body = Part("hero_body", &corps.hero->gameObject->transform());
    look().Open();
    // Clear drops the records and turns the look off without touching a shader. The close below
    // then has nothing to act on, so code that wants the old shaders back must call Close before
    // Clear.
    look().Clear();
    EXPECT_FALSE(look().isOpenKillSceneEffect());
    EXPECT_EQ(look().recordCount(), 0u);
    EXPECT_EQ(ShaderOf(body), "KillScene_Army");
    ASSERT_NE(rig.lens().replacement_shader(), nullptr);
    look().Close();  // off after the clear: the camera keeps its shader
    EXPECT_NE(rig.lens().replacement_shader(), nullptr);
}

}  // namespace
