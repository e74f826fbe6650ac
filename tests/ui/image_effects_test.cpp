// Blurred dialog backgrounds, the picture change through a distortion or melt,
// and the mask tint of a model.
#include <gtest/gtest.h>

#include "data/ZRResources.h"

#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRRenderTextureDepositor.h"
#include "presentation/GrabBlurTexture.h"
#include "tests/ui/effects_fixture.h"
#include "ui/effects/EffectUtils.h"

namespace {

// Gives each blur test a dialog under the panel with a 10 x 10 background of an odd, half
// transparent colour. Both values differ from what the effect writes, so a test can tell a
// replaced background from an untouched one.
class BlurBackgroundTest : public testing_support::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        write_blur_shader();
        dialog = eng::SceneObject::create("Dialog", &panel->transform());
        auto bgo = eng::SceneObject::create("bg", &dialog->transform());
        auto& r = bgo->add<eng::LayoutRect>();
        r.set_size_delta({10, 10});
        bg = &bgo->add<eng::RawImage>();
        bg->set_color({0.2f, 0.3f, 0.4f, 0.5f});
    }
    // The returned function captures the fixture, so it must not be called after the test ends.
    // Handing it to several effects adds their calls up in one counter.
    std::function<void()> counting() {
        return [this] { ++finished; };
    }
    eng::Ref<eng::SceneObject> dialog;
    eng::RawImage* bg = nullptr;
    int finished = 0;
};

// The effect works in two phases. The call itself hides the dialog and the background, so that
// neither gets into the grabbed picture; the next frame delivers the picture, shows both again and
// reports the end.
TEST_F(BlurBackgroundTest, SupportedBlurHidesTheDialogForTheGrabThenShowsTheFullScreenPicture) {
    EffectUtils::ShowBlurEffect(dialog.get(), bg, counting());
    EXPECT_FALSE(dialog->active_self()) << "the dialog is not in the picture";
    EXPECT_FALSE(bg->owner().active_self());
    EXPECT_EQ(finished, 0);
    step();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dialog->active_self());
    EXPECT_TRUE(bg->owner().active_self());
    ASSERT_TRUE(bg->texture);
    // White replaces the fixture's tint, which would otherwise darken and fade the picture.
    EXPECT_EQ(bg->color, (eng::Color{1, 1, 1, 1}));
    // The background is a child of the dialog, yet it must cover the whole canvas. It therefore
    // takes the canvas's anchors and size and is moved to the canvas's world position.
    auto* canvas_rect = eng::LayoutRect::of(*screen_space);
    auto* r = eng::LayoutRect::of(bg->owner());
    EXPECT_EQ(r->anchor_min(), canvas_rect->anchor_min());
    EXPECT_EQ(r->anchor_max(), canvas_rect->anchor_max());
    EXPECT_EQ(r->size_delta(), canvas_rect->size_delta());
    eng::Vec3 at = bg->owner().transform().position(), want = screen_space->transform().position();
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
    // More frames pass to show that the grabber, which stays on the camera's object, does not
    // report again.
    step(3);
    EXPECT_EQ(finished, 1) << "once";
    auto grabber = HotGameObjectExt::GetHotComponent<GrabBlurTexture>(camera->owner());
    ASSERT_TRUE(grabber);
    EXPECT_EQ(grabber->downsample, 2);
    EXPECT_FLOAT_EQ(grabber->blurSize, 1);
}

// Each grab makes a temporary texture of its own. The depositor on the background's object keeps
// both, so a second grab does not release the first; their lifetime is tied to that object, and
// destroying it brings the live count from 2 to 0.
TEST_F(BlurBackgroundTest, TwoGrabsKeepTwoPicturesUntilTheBackgroundGoes) {
    EffectUtils::ShowBlurEffect(nullptr, bg, counting());
    step();
    EffectUtils::ShowBlurEffect(nullptr, bg, counting());
    step();
    EXPECT_EQ(finished, 2);
    auto* holder = bg->owner().get<ZRRenderTextureDepositor>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Count(), 2u);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 2);
    EXPECT_TRUE(dialog->active_self()) << "without a dialog only the background hides";
    eng::destroy(bg->owner());
    step();
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

// With the shader unsupported there is no picture to wait for: the callback has already run when
// the call returns, before any frame. The mask is black with an alpha of 200 / 255, about 0.78.
TEST_F(BlurBackgroundTest, WithoutBlurTheBackgroundBecomesADarkMaskAtOnce) {
    eng::graphics::set_shader_supported("Hidden/FastBlur", false);
    EffectUtils::ShowBlurEffect(dialog.get(), bg, counting());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dialog->active_self());
    EXPECT_TRUE(bg->owner().active_self());
    EXPECT_EQ(bg->color, (eng::Color{0, 0, 0, 200.f / 255.f}));
    EXPECT_FALSE(bg->texture);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "not support blur effect, use transparent RarityImg"));
    EXPECT_EQ(eng::LayoutRect::of(bg->owner())->size_delta(), (eng::Vec2{10, 10})) << "the rectangle stays";
    step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

TEST_F(BlurBackgroundTest, GetBlurTextureHandsThePictureOverOrCallsNothing) {
    std::shared_ptr<eng::RenderTexture> got;
    EffectUtils::GetBlurTexture([&](std::shared_ptr<eng::RenderTexture> t) { got = std::move(t); });
    EXPECT_FALSE(got);
    step();
    ASSERT_TRUE(got);
    // No background is passed to this call whose depositor could keep the picture, so the receiver
    // releases it here.
    got->release();
    got.reset();

    eng::graphics::set_shader_supported("Hidden/FastBlur", false);
    // The grabber from the first half is still on the camera and has a support flag of its own, so
    // the test clears that flag as well as the shader's support.
    auto grabber = HotGameObjectExt::GetHotComponent<GrabBlurTexture>(camera->owner());
    grabber->isSupport = false;
    bool called = false;
    EffectUtils::GetBlurTexture([&](std::shared_ptr<eng::RenderTexture>) { called = true; });
    // One frame was enough for the successful grab above, so two without a call show that the
    // callback is dropped, not late.
    step(2);
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- image change

class ImageChangeTest : public testing_support::EffectsTest {
protected:
    // The kind is set before the object is activated, so the component already has it when it
    // wakes. Tests that need another kind later change the field themselves.
    ImageChangeEffect& change(ImageChangeEffect::Type type = ImageChangeEffect::Type::Distortion) {
        go = element<eng::RawImage>();
        auto& c = go->add<ImageChangeEffect>();
        c.type = type;
        go->set_active(true);
        return c;
    }
    eng::Ref<eng::SceneObject> go;
    eng::AudioClip clip{"whoosh", 1};
};

// One change is two runs of the same effect: the strength rises from 0 to 30, the callback swaps
// the picture at the peak, then From and To are turned round and it falls back to 0.
TEST_F(ImageChangeTest, PicturesSwapAtThePeakAndTheSoundPlaysInTheFirstHalfOnly) {
    auto& c = change();
    c.useSound = true;
    c.effectSound = eng::Ref<eng::AudioClip>(&clip);
    c.delayTime = 0.1f;
    auto* d = dynamic_cast<UIEffect::DistortionEffect*>(c.EffectCtrl());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->openDynamic);
    ASSERT_TRUE(d->noiseTex);
    EXPECT_EQ(d->noiseTex->name(), "noise4");
    int swaps = 0;
    c.Change2NextImage([&] { ++swaps; });
    ASSERT_TRUE(d->audioSource);
    run_for(0.05f);
    EXPECT_EQ(d->audioSource->play_count(), 0);
    run_for(0.1f);
    EXPECT_EQ(d->audioSource->play_count(), 1) << "after delayTime";
    EXPECT_EQ(swaps, 0);
    // The expected value is 30 * 0.1 / 0.2 = 15, halfway to the peak; the tolerance of 1 allows
    // for the size of a frame.
    EXPECT_NEAR(d->mat()->get_float("_DistortionStrength"), 30 * 0.1f / 0.2f, 1.f);
    run_for(0.1f);
    EXPECT_EQ(swaps, 1) << "at the peak";
    EXPECT_FLOAT_EQ(d->From(), 30);
    EXPECT_FLOAT_EQ(d->To(), 0);
    run_for(0.5f);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(d->audioSource->play_count(), 1) << "the second half is silent";
    EXPECT_FLOAT_EQ(d->mat()->get_float("_DistortionStrength"), 0);
}

// "type" names the component in a template, so the effect's kind has a key of its own.
TEST_F(ImageChangeTest, ATemplateCarriesTheEffectsKind) {
    // Two fields are set, so the test covers both an enum read from its name and a plain number.
    write("BuildOut/Test/Change.prefab",
          R"({"format":"zr.template/1","root":{"name":"Change","components":[{"type":"LayoutRect"},)"
          R"({"type":"RawImage"},{"type":"ImageChangeEffect","type_":"Melt","duration":2}]}})");
    auto proto = ZRResources::Load<eng::SceneObject>("BuildOut/Test/Change.prefab");
    ASSERT_TRUE(proto);
    auto* c = proto->get<ImageChangeEffect>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->type, ImageChangeEffect::Type::Melt);
    EXPECT_FLOAT_EQ(c->duration, 2);
}

TEST_F(ImageChangeTest, ATypeChangeReplacesTheEffectBeforePlaying) {
    auto& c = change();
    // This reference turns false once the component is destroyed, which is how the test sees that
    // the old effect is gone.
    eng::Ref<UIEffect::UIEffectOnce> first(c.EffectCtrl());
    c.type = ImageChangeEffect::Type::Melt;
    // By the time this returns, the effect matches the changed field: the melt exists and the
    // distortion is already destroyed, with no frame in between.
    c.Change2NextImage(nullptr);
    auto* m = dynamic_cast<UIEffect::MeltEffect*>(c.EffectCtrl());
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(first) << "the distortion is gone";
    EXPECT_EQ(m->noiseTex->name(), "noise7");
    EXPECT_EQ(m->beginPos, UIEffect::MeltEffect::BeginPosType::Center);
    EXPECT_EQ(m->edgeColor1, (eng::Color{1, 47 / 255.f, 112 / 255.f, 1}));
    run_for(0.3f);
    EXPECT_FLOAT_EQ(m->From(), 1) << "no callback given, the fade back still plays";
    run_for(0.3f);
    EXPECT_FLOAT_EQ(m->mat()->get_float("_Threshold"), 0);
    // The object still carries a single effect, so the melt took the distortion's place and was
    // not added beside it.
    EXPECT_EQ(go->get_all<UIEffect::UIEffectOnce>().size(), 1u);
}

// ---------------------------------------------------------------- mask tint

class MaskTintTest : public testing_support::EffectsTest {
protected:
    // The model stays inactive until its renderer and material are in place, because MaskTint
    // looks for them when it wakes. The fixture's list owns the materials, as the renderer is
    // given mere references.
    eng::Ref<eng::SceneObject> model(const char* shader) {
        auto m = eng::SceneObject::create("Model");
        m->set_active(false);
        auto mat = std::make_shared<eng::Material>("Body");
        mat->shader_name = shader;
        mats.push_back(mat);
        auto part = eng::SceneObject::create("Body", &m->transform());
        part->add<eng::Renderer>().shared_materials = {eng::Ref<eng::Material>(mat.get())};
        m->add<MaskTint>();
        m->set_active(true);
        return m;
    }
    std::vector<std::shared_ptr<eng::Material>> mats;
};

TEST_F(MaskTintTest, TintsTheRenderersOwnCopies) {
    auto m = model(MaskTint::ShaderName);
    auto& tint = *m->get<MaskTint>();
    ASSERT_EQ(tint.Materials().size(), 1u);
    tint.SetColor({1, 0, 0, 1});
    EXPECT_EQ(tint.GetColor(), (eng::Color{1, 0, 0, 1}));
    // The tint goes to copies, so other models that share this material keep their look.
    EXPECT_FALSE(mats[0]->has_color("_TintColor")) << "the shared material is untouched";
}

TEST_F(MaskTintTest, WithoutTheShaderGetColorIsWhite) {
    auto m = model("Standard");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "not find Mask Tint Shader"));
    auto& tint = *m->get<MaskTint>();
    // No material qualifies here, so the colour has nowhere to go and reading it back gives white.
    tint.SetColor({1, 0, 0, 1});
    EXPECT_EQ(tint.GetColor(), (eng::Color{1, 1, 1, 1}));

    auto bare = eng::SceneObject::create("Bare");
    bare->add<MaskTint>();
    step();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "not find any Renderer component"));
}

}  // namespace
