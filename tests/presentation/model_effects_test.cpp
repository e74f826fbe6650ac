// A unit model's looks: the render-mode table as every material ends up, the
// hit flash and the dissolve over time, the batch splitter's copies, and the
// static material helpers.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/units/ArmyServiceLocator.h"
#include "engine/renderer.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/MeshCombinedRecord.h"
#include "presentation/render/MaterialBatchSplitter.h"
#include "presentation/render/ModelEffects.h"
#include "presentation/render/OwnedMaterials.h"
#include "tests/presentation/effects_fixture.h"

namespace {

using BattleLogic::ArmyBaseModel;
using BattleLogic::HeroServiceLocator;

// Checks the effects on a unit model and the static material helpers by reading back floats,
// colours, keywords, render queues and shader names. The unit tests build a model with MakeUnit,
// attach an effect with Add or directly, advance frames with step and read the materials the
// effect wrote. The fixture's shared material is what both renderers start with, and comparing
// pointers with it tells a private copy from the original. The combined material is reachable for
// the effects only through the MeshCombinedRecord entry made for the body. The splitter test works
// on a crowd of plain renderers instead, and its cap is static state.
class ModelEffectsTest : public testing_support::PresentationEffectsTest {
protected:
    // A unit of `type` whose child "model" has two renderers ("body" and
    // "weapon") drawing with `shared`, and one material the combined-mesh
    // record holds for the body.
    struct Unit {
        // The root carries the locator and the child carries the renderers and effects. The raw
        // renderer pointers below are valid only until the root is destroyed.
        eng::Ref<eng::SceneObject> root, model;
        std::vector<eng::Renderer*> renderers;
    };
    Unit MakeUnit(CardType type) {
        Unit u;
        u.root = eng::SceneObject::create("unit");
        auto locator = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*u.root);
        auto model = std::make_shared<ArmyBaseModel>();
        model->CardType = type;
        // The model has to be in place before an effect is added, because the card type decides
        // whether the effect collects materials: a Hero yields three, a Pawn or Mount none.
        locator->SetModel(model);
        u.model = eng::SceneObject::create("model", &u.root->transform());
        for (const char* name : {"body", "weapon"}) {
            auto part = eng::SceneObject::create(name, &u.model->transform());
            auto& r = part->add<eng::Renderer>();
            r.shared_materials = {eng::Ref<eng::Material>(shared.get())};
            u.renderers.push_back(&r);
        }
        // Only the body has a record, so a hero has two renderer copies plus this one, three
        // materials in all.
        MeshCombinedRecord::Instance().AddRecord(*u.renderers[0], {eng::Ref<eng::Material>(combined.get())});
        return u;
    }
    template <class T>
    std::shared_ptr<T> Add(const Unit& u) {
        // The effect goes on the child while the locator sits on the root, so it has to find its
        // unit further up the hierarchy.
        return HotGameObjectExt::AddHotComponent<T>(*u.model);
    }
    // What the effects write to: each renderer's own copy and the combined one.
    std::vector<eng::Material*> Written(const Unit& u) {
        // Asking a renderer for material() gives it a private copy. Tests that must prove no copy
        // exists read shared_materials instead, since this call would spoil the check.
        return {u.renderers[0]->material(), u.renderers[1]->material(), combined.get()};
    }

    // It starts without any of the effect properties, so a has_float or has_color that stays false
    // proves nobody wrote to it.
    std::shared_ptr<eng::Material> shared = std::make_shared<eng::Material>("hero_mat");
    std::shared_ptr<eng::Material> combined = std::make_shared<eng::Material>("combined_mat");
};

TEST_F(ModelEffectsTest, RenderModesLeaveEveryCollectedMaterialAsTheTableSays) {
    Unit u = MakeUnit(CardType::Hero);
    auto ctrl = Add<ModelRenderCtrl>(u);
    ASSERT_EQ(ctrl->mats().size(), 3u) << "two own copies and the combined material";

    ctrl->ChangeRenderMode(RenderType::STEALTH_BLUE);
    for (eng::Material* m : Written(u)) {
        SCOPED_TRACE(m->name());
        EXPECT_FLOAT_EQ(m->get_float("_Alpha"), 0.5f);
        const eng::Color rim = m->get_color("_RimColor");
        // The rim colour goes in as 169 and 245, not divided by 255, in contrast to the flash
        // colour, whose peak is 168 / 255. Scaling it would change the expected look.
        EXPECT_FLOAT_EQ(rim.g, 169) << "the blue rim stands unscaled";
        EXPECT_FLOAT_EQ(rim.b, 245);
        EXPECT_FLOAT_EQ(m->get_float("_RimPower"), 2);
        EXPECT_FLOAT_EQ(m->get_float("_rimIntensity"), 1.5f);
        EXPECT_TRUE(m->is_keyword_enabled("RIMCOLOR_ON"));
        EXPECT_TRUE(m->is_keyword_enabled("ONLY_DISPLAY_RIMCOLOR"));
        EXPECT_FLOAT_EQ(m->get_float("_ZWrite2"), 0);
        EXPECT_EQ(m->render_queue, 3000);
        EXPECT_FALSE(m->get_shader_pass_enabled("Always")) << "only-rim turns the outline off";
    }
    EXPECT_FALSE(ctrl->isOpenOutline);

    // The same copies are used again, so the default mode must write every value back itself.
    // Anything it skipped would keep its stealth setting, such as alpha 0.5 or queue 3000.
    ctrl->ChangeRenderMode(RenderType::DEFAULT);
    for (eng::Material* m : Written(u)) {
        SCOPED_TRACE(m->name());
        EXPECT_FALSE(m->is_keyword_enabled("RIMCOLOR_ON"));
        EXPECT_FALSE(m->is_keyword_enabled("ONLY_DISPLAY_RIMCOLOR"));
        EXPECT_FALSE(m->is_keyword_enabled("BLACK_AND_RIMCOLOR"));
        EXPECT_FLOAT_EQ(m->get_float("_Alpha"), 1);
        EXPECT_FLOAT_EQ(m->get_float("_ZWrite2"), 1);
        EXPECT_EQ(m->render_queue, 4000);
        EXPECT_EQ(m->get_color("_RimColor"), (eng::Color{0, 0, 0, 0}));
    }
    EXPECT_FALSE(shared->has_float("_Alpha")) << "the shared material is never written";

    ctrl->ChangeRenderMode(RenderType::LOCKED_HERO);
    EXPECT_TRUE(Written(u)[0]->is_keyword_enabled("BLACK_AND_RIMCOLOR"));
    EXPECT_EQ(Written(u)[0]->render_queue, 4000) << "a rim without only-rim";

    // A value without an entry in the table warns and falls back to the default look, yet rType()
    // still reports the 9 that was asked for. Coming from LOCKED_HERO makes the fallback visible,
    // because its keyword has to go off.
    ctrl->ChangeRenderMode(static_cast<RenderType>(9));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未找到此模型渲染类型：9"));
    EXPECT_EQ(ctrl->rType(), static_cast<RenderType>(9));
    EXPECT_FALSE(Written(u)[0]->is_keyword_enabled("BLACK_AND_RIMCOLOR")) << "the default record was applied";
    EXPECT_FLOAT_EQ(Written(u)[0]->get_float("_Alpha"), 1);
}

TEST_F(ModelEffectsTest, OnlyAHeroModelChangesItsLook) {
    for (CardType type : {CardType::Pawn, CardType::Mount}) {
        Unit u = MakeUnit(type);
        auto ctrl = Add<ModelRenderCtrl>(u);
        auto glitter = Add<ModelGlitter>(u);
        auto melt = Add<ModelMeltCtrl>(u);
        EXPECT_TRUE(ctrl->mats().empty());
        ctrl->ChangeRenderMode(RenderType::STEALTH_RED);
        glitter->Play();
        melt->StartBurn(nullptr);
        // Several frames pass so that an effect that wrongly started would have had time to write
        // something.
        step(5);
        for (auto* r : u.renderers) {
            EXPECT_EQ(r->shared_materials[0].get(), shared.get()) << "no private copy was asked for";
        }
        EXPECT_FALSE(shared->has_float("_Alpha"));
        EXPECT_FALSE(shared->has_color("_ColorGlitter"));
        EXPECT_FALSE(combined->has_float("_Threshold"));
        // The unit goes before the next card type is tried, so the effects of one round cannot run
        // on into the other.
        eng::destroy_now(*u.root);
    }
    // No unit at all: nothing collected, nothing fails.
    auto lone = eng::SceneObject::create("lone");
    lone->add<eng::Renderer>().shared_materials = {eng::Ref<eng::Material>(shared.get())};
    // No locator exists above this object, so the unit lookup finds nothing and the collection
    // must stay empty without an error.
    auto ctrl = HotGameObjectExt::AddHotComponent<ModelRenderCtrl>(*lone);
    EXPECT_TRUE(ctrl->mats().empty());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, ""));
}

TEST_F(ModelEffectsTest, TheFlashRisesAndFallsOverItsDurationAndAStartedFlashIgnoresAnotherPlay) {
    // Plays one flash on a fresh unit and returns the red value of each frame, so that runs with
    // different numbers of Play() calls can be compared.
    auto run = [&](int plays) {
        Unit u = MakeUnit(CardType::Hero);
        auto glitter = Add<ModelGlitter>(u);
        // 0.25 s is 16 frames of 1/64 s. Both numbers are exact in binary, so the time adds up
        // without rounding and the frame counts below can be exact.
        glitter->duration = 0.25f;  // whole frames of 1/64 s
        step();
        for (int i = 0; i < plays; ++i) glitter->Play();
        std::vector<float> reds;
        // The first frame runs without asking isPlaying(). The limit of 40 lies above the expected
        // 32 and stops the loop should a flash never end.
        for (int frame = 0; frame < 40 && (frame == 0 || glitter->isPlaying()); ++frame) {
            step(1, 1.f / 64);
            reds.push_back(Written(u)[0]->get_color("_ColorGlitter").r);
        }
        EXPECT_FALSE(glitter->isPlaying());
        EXPECT_EQ(Written(u)[2]->get_color("_ColorGlitter"), (eng::Color{0, 0, 0, 0})) << "the last frame";
        eng::destroy_now(*u.root);
        return reds;
    };
    std::vector<float> once = run(1);
    ASSERT_EQ(once.size(), 32u) << "16 frames up to the duration, 16 down";
    // Index 15 is the 16th frame, when 16/64 s equals the duration. Index 7 is the 8th, half way
    // up, so it holds half the peak.
    EXPECT_FLOAT_EQ(once[15], 168.f / 255.f) << "the peak is the full grey";
    EXPECT_FLOAT_EQ(once[7], 0.5f * 168.f / 255.f) << "linear";
    for (size_t i = 1; i <= 15; ++i) EXPECT_GT(once[i], once[i - 1]) << i;
    for (size_t i = 16; i < once.size(); ++i) EXPECT_LT(once[i], once[i - 1]) << i;
    EXPECT_FLOAT_EQ(once.back(), 0);
    // The values match frame by frame, so a second Play() neither restarts the flash nor makes it
    // longer.
    EXPECT_EQ(run(2), once);
}

TEST_F(ModelEffectsTest, ABurnReachesOneOnTimeAndABirthStartedMidBurnDropsTheBurnCallback) {
    Unit u = MakeUnit(CardType::Hero);
    auto melt = Add<ModelMeltCtrl>(u);
    step();  // started: per-frame updates from the next frame on
    // At speed 4 the threshold gains 4/64 = 1/16 per frame, so it stands at 15/16 after 15 frames
    // and reaches 1 on the 16th.
    melt->speed = 4;
    int burnt = 0, born = 0;
    melt->StartBurn([&] { ++burnt; });
    eng::Material* m = Written(u)[1];
    // These values are written by StartBurn itself, before any frame has run: the edge is set, the
    // threshold starts at 0 and the outline pass is off.
    EXPECT_FLOAT_EQ(m->get_float("_EdgeLength"), 0.03f);
    EXPECT_FLOAT_EQ(m->get_float("_Threshold"), 0);
    EXPECT_FALSE(m->get_shader_pass_enabled("Always"));
    step(15, 1.f / 64);
    EXPECT_FLOAT_EQ(m->get_float("_Threshold"), 15.f / 16);
    EXPECT_EQ(burnt, 0);
    step(1, 1.f / 64);  // 0.25 s in all
    EXPECT_FLOAT_EQ(m->get_float("_Threshold"), 1);
    EXPECT_EQ(burnt, 1);
    // The burn edge is cleared on the same frame that reports the end.
    EXPECT_FLOAT_EQ(m->get_float("_EdgeLength"), 0);
    step(5, 1.f / 64);
    EXPECT_EQ(burnt, 1) << "called once";

    melt->StartBurn([&] { ++burnt; });
    // Four frames bring the second burn to 4/16 = 0.25, so it is clearly under way when the birth
    // takes over.
    step(4, 1.f / 64);
    melt->StartBirth([&] { ++born; });
    // A birth starts from a fully dissolved 1 and not from the 0.25 the burn had reached, then
    // runs down to 0.
    EXPECT_FLOAT_EQ(m->get_float("_Threshold"), 1);
    // Forty frames are far more than the 16 a whole burn needs, so a callback left over from the
    // burn would have fired by now.
    step(40, 1.f / 64);
    EXPECT_EQ(burnt, 1) << "the interrupted burn never reports";
    EXPECT_EQ(born, 1);
    EXPECT_FLOAT_EQ(m->get_float("_Threshold"), 0);
    EXPECT_TRUE(m->get_shader_pass_enabled("Always")) << "a finished birth turns the outline back on";
}

TEST_F(ModelEffectsTest, TheSplitterCapsRenderersPerMaterialAndRedoesTheSplitWhenTheCapChanges) {
    auto root = eng::SceneObject::create("crowd");
    std::vector<eng::Renderer*> rs;
    for (int i = 0; i < 700; ++i) {
        auto go = eng::SceneObject::create("r" + std::to_string(i), &root->transform());
        auto& r = go->add<eng::Renderer>();
        r.shared_materials = {eng::Ref<eng::Material>(shared.get())};
        rs.push_back(&r);
    }
    auto splitter = HotGameObjectExt::AddHotComponent<MaterialBatchSplitter>(*root);
    // Counts renderers per material pointer, in the order the materials are first met. The order
    // lets the test check that the original material comes first.
    auto groups = [&] {
        std::vector<const eng::Material*> order;
        std::vector<int> counts;
        for (auto* r : rs) {
            const eng::Material* m = r->shared_materials[0].get();
            size_t at = std::find(order.begin(), order.end(), m) - order.begin();
            if (at == order.size()) {
                order.push_back(m);
                counts.push_back(0);
            }
            ++counts[at];
        }
        return std::make_pair(order, counts);
    };

    splitter->SplitChildrenRenderer();
    auto [mats, counts] = groups();
    // The group left on the original material is one short of the cap of 300, while a copy fills
    // up to it: 299 + 300 + 101 = 700. Two copies were made, hence two log lines.
    EXPECT_EQ(counts, (std::vector<int>{299, 300, 101}));
    EXPECT_EQ(mats[0], shared.get());
    EXPECT_EQ(log->count(eng::LogLevel::Info, "new material:"), 2);

    // The log is emptied so that the next count covers only what the repeated cap causes.
    log->clear();
    MaterialBatchSplitter::set_maxMaterialPerBatch(300);
    EXPECT_EQ(groups().second, (std::vector<int>{299, 300, 101})) << "the same cap changes nothing";
    EXPECT_EQ(log->count(eng::LogLevel::Info, "new material:"), 0);

    // A negative cap is clamped to 0. At 0 no renderer may share, so even the first one leaves the
    // original material and 700 different materials result.
    MaterialBatchSplitter::set_maxMaterialPerBatch(-5);
    EXPECT_EQ(MaterialBatchSplitter::maxMaterialPerBatch(), 0);
    auto [own, ones] = groups();
    EXPECT_EQ(own.size(), 700u) << "every renderer has a copy of its own";
    EXPECT_EQ(std::count(own.begin(), own.end(), shared.get()), 0);

    // Restoring puts the original material back on all renderers but keeps the splitter's records,
    // which the next cap change needs to split again.
    MaterialBatchSplitter::RestoreMaterials();
    EXPECT_EQ(groups().second, (std::vector<int>{700}));
    EXPECT_EQ(splitter->renderers().size(), 700u) << "the records stay";
    // The cap stood at 0, so 300 counts as a change here and triggers the split that the same call
    // skipped earlier. It also leaves the static cap at the value it had at the start.
    MaterialBatchSplitter::set_maxMaterialPerBatch(300);
    EXPECT_EQ(groups().second, (std::vector<int>{299, 300, 101})) << "split again from the records";

    splitter->CheckNotProcessed(*rs[5]);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "renderer has been processed:"));

    // Copies live with the renderers that draw with them.
    std::weak_ptr<eng::Material> probe;
    {
        auto extra = eng::SceneObject::create("extra");
        auto& r = extra->add<eng::Renderer>();
        auto copy = std::make_shared<eng::Material>("copy");
        probe = copy;
        r.shared_materials = {eng::Ref<eng::Material>(OwnedMaterials::Keep(*extra, copy))};
        // The test gives up its own hold, and a weak pointer does not keep anything alive. A probe
        // that has not expired therefore shows that Keep() holds the copy for the object.
        copy.reset();
        EXPECT_FALSE(probe.expired());
        eng::destroy_now(*extra);
        step();
    }
    EXPECT_TRUE(probe.expired());
    eng::destroy_now(*root);
    // Destroying the root takes the splitter off the static list at once, so later cap changes no
    // longer reach it.
    EXPECT_TRUE(MaterialBatchSplitter::instances().empty());
}

TEST_F(ModelEffectsTest, MaterialHelpers) {
    // The helpers load these by path, so they must be written before the first call. The first
    // describes a material through its shader; the other two are shaders with a name.
    write_asset(ShadowCtrl::kPlanarShadow, R"({"shader": "PlanarShadow"})");
    write_asset(Q41ShaderHelper::equipSelectedShader, R"({"name": "Q41/DetailEquipment"})");
    write_asset(Q41ShaderHelper::equipNormalShader, R"({"name": "Q41/BattleUnitStandardInstancing"})");

    // Planar shadow: the simple shadow object goes, effects and outlines are left alone.
    auto model = eng::SceneObject::create("model");
    std::vector<eng::Renderer*> rs;
    for (const char* name : {"body", "ef_fire", "cape_outline", "weapon"}) {
        auto& r = eng::SceneObject::create(name, &model->transform())->add<eng::Renderer>();
        r.shared_materials = {eng::Ref<eng::Material>(shared.get())};
        rs.push_back(&r);
    }
    auto simple = eng::SceneObject::create("shadow", &model->transform());
    HotGameObjectExt::AddHotComponent<ShadowCtrl>(*simple);
    eng::Ref<eng::SceneObject> simpleRef(simple.get());
    ShadowCtrl::ShowPlanarShadow(*model);
    // The object is checked after a frame, when its destruction has gone through.
    step();
    EXPECT_FALSE(simpleRef) << "the simple shadow object is destroyed";
    for (size_t i = 0; i < rs.size(); ++i) {
        // Indexes 1 and 2 are ef_fire and cape_outline, which are left out because of their names.
        // The others get the shadow as a second material, with their own still first.
        const bool skipped = i == 1 || i == 2;
        ASSERT_EQ(rs[i]->shared_materials.size(), skipped ? 1u : 2u) << i;
        EXPECT_EQ(rs[i]->shared_materials[0].get(), shared.get());
        if (!skipped) {
            ASSERT_TRUE(rs[i]->shared_materials[1]);
            EXPECT_EQ(rs[i]->shared_materials[1]->shader_name, "PlanarShadow");
        }
    }
    ShadowCtrl::RemovePlanarShadow(*model);
    for (auto* r : rs) EXPECT_EQ(r->shared_materials.size(), 1u);

    // Ambient off, on copies.
    shared->enable_keyword("FLAT_AMBIENT");
    auto noAmbient = Q41ShaderHelper::DisableAmbient(*shared);
    EXPECT_TRUE(noAmbient->is_keyword_enabled("NO_AMBIENT"));
    EXPECT_FALSE(noAmbient->is_keyword_enabled("FLAT_AMBIENT"));
    EXPECT_TRUE(noAmbient->has_float("_AmbientMode"));
    EXPECT_TRUE(shared->is_keyword_enabled("FLAT_AMBIENT")) << "the original is untouched";
    // The overload for an object replaces the material on all of its renderers, including the two
    // that the planar shadow left out.
    Q41ShaderHelper::DisableAmbient(*model);
    for (auto* r : rs) EXPECT_TRUE(r->shared_materials[0]->is_keyword_enabled("NO_AMBIENT"));

    // Equipment highlight.
    auto weapon = eng::SceneObject::create("equip");
    auto& wr = weapon->add<eng::Renderer>();
    wr.shared_materials = {eng::Ref<eng::Material>(shared.get())};
    // The highlight must work on a copy, because other renderers still draw with the shared
    // material.
    Q41ShaderHelper::ChangeEquipmentShader(*weapon, true, {1, 0, 0, 1}, {0, 0, 1, 1});
    ASSERT_NE(wr.shared_materials[0].get(), shared.get());
    EXPECT_EQ(wr.shared_materials[0]->shader_name, "Q41/DetailEquipment");
    EXPECT_FLOAT_EQ(wr.shared_materials[0]->get_float("_LineRange"), 0.005f);
    EXPECT_FLOAT_EQ(wr.shared_materials[0]->get_float("_RimPower"), 8);
    EXPECT_EQ(wr.shared_materials[0]->get_color("_LineColor"), (eng::Color{1, 0, 0, 1}));
    Q41ShaderHelper::ChangeEquipmentShader(*weapon, false, {}, {});
    EXPECT_EQ(wr.shared_materials[0]->shader_name, "Q41/BattleUnitStandardInstancing");
    // Each of the two calls made a copy, and the first is still held although only the second is
    // drawn. Code that counts copies must allow for this one-call delay.
    EXPECT_EQ(weapon->get<OwnedMaterials>()->count(), 2u) << "the copy no longer drawn is let go at the next";
    // An object without a renderer is reported in the log, and the call returns normally.
    auto bare = eng::SceneObject::create("bare");
    Q41ShaderHelper::ChangeEquipmentShader(*bare, true, {}, {});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "null renderer"));

    // The forward-add pass.
    Q41ShaderHelper::SetForwardAddEnable(*weapon, false);
    EXPECT_FALSE(wr.shared_materials[0]->get_shader_pass_enabled("ADD"));

    // The UI outline: a copy with the keyword, the outline texture set to repeat.
    auto icon = eng::SceneObject::create("icon");
    auto& img = icon->add<eng::Image>();
    EXPECT_NO_THROW(Q41ShaderHelper::SetUIOutlineState(img, true)) << "no material: nothing";
    EXPECT_FALSE(img.material);
    auto outline = std::make_shared<eng::Texture2D>("outline");
    auto uiMat = std::make_shared<eng::Material>("ui");
    uiMat->set_texture("_OutlineTex", eng::Ref<eng::Texture>(outline.get()));
    img.material = eng::Ref<eng::Material>(uiMat.get());
    Q41ShaderHelper::SetUIOutlineState(img, true);
    // The wrap mode is set on the texture itself, which is not copied, so every material that uses
    // this texture sees the change. The keyword, by contrast, goes only to the copied material.
    EXPECT_EQ(outline->wrap_mode, eng::Texture::WrapMode::Repeat);
    ASSERT_TRUE(img.material);
    EXPECT_NE(img.material.get(), uiMat.get());
    EXPECT_TRUE(img.material->is_keyword_enabled("SHOW_OUTLINE"));
    EXPECT_FALSE(uiMat->is_keyword_enabled("SHOW_OUTLINE"));
    Q41ShaderHelper::SetUIOutlineState(img, false);
    // The state is read through img.material again rather than through a saved pointer, so the
    // check holds whether or not the call swaps in another copy.
    EXPECT_FALSE(img.material->is_keyword_enabled("SHOW_OUTLINE"));
}

TEST_F(ModelEffectsTest, TheStatueLookWaitsAFrameThenWritesItsSettingsEveryFrame) {
    write_asset(StatueRenderer::kShader, R"({"name": "Q41/Statue"})");
    Unit u = MakeUnit(CardType::Hero);
    auto marble = std::make_shared<eng::Texture2D>("marble");
    auto statue = HotGameObjectExt::AddHotComponent<StatueRenderer>(*u.model);
    // The texture is assigned before the first frame, so it is there when the delayed set-up runs.
    statue->statueTxt = eng::Ref<eng::Texture>(marble.get());
    step();
    EXPECT_FALSE(statue->checked()) << "the set-up waits one frame";
    step();
    ASSERT_TRUE(statue->checked());
    // Both settings change after the set-up is done. Only a write on each frame can carry them to
    // the materials, so a component that wrote once would fail here.
    statue->statueDegree = 0.25f;
    statue->statueScale = {2, 3};
    step();
    for (auto* r : u.renderers) {
        eng::Material* m = r->material();
        EXPECT_EQ(m->shader_name, "Q41/Statue");
        EXPECT_EQ(m->get_texture("_StatueTex").get(), marble.get());
        EXPECT_FLOAT_EQ(m->get_float("_StatueDegree"), 0.25f);
        // The test never sets the brightness, so this is the component's own default.
        EXPECT_FLOAT_EQ(m->get_float("_Brightness"), 1);
        // The scale fills the first two components and the offset in the last two stays zero.
        EXPECT_EQ(m->get_vector("_StatueTex_ST"), (eng::Vec4{2, 3, 0, 0}));
    }
}

}  // namespace
