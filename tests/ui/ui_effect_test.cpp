// The UI shader effects: the driven value over virtual time per loop type, the
// properties and keywords each class writes, sound sources and material copies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "tests/ui/effects_fixture.h"

namespace {

using namespace UIEffect;

// melt() builds an effect on an inactive element, fills in its settings and only then wakes it,
// since waking creates the material and writes the values. The tests then call Play, run virtual
// time and read the driven property back from the effect's own material. `finished` holds the time
// of each callback, so both the number of passes and the gaps between them can be checked.
class UIEffectTest : public testing_support::EffectsTest {
protected:
    // A melt over [from, to] on an image, made and woken with these settings.
    MeltEffect& melt(LoopType loop, float from, float to, float duration = 1) {
        go = element();
        auto& m = go->add<MeltEffect>();
        m.loopType = loop;
        m.from = from;
        m.to = to;
        m.duration = duration;
        go->set_active(true);
        // Set after waking, which is early enough: the effect does not run before Play.
        m.SetFinishedCB([this] { finished.push_back(eng::Time::time()); });
        return m;
    }
    // Reads through the effect's own material, so it needs an effect whose material was loaded.
    float threshold(const UIEffectOnce& e) const { return e.mat()->get_float("_Threshold"); }

    eng::Ref<eng::SceneObject> go;
    std::vector<float> finished;
};

TEST_F(UIEffectTest, OncePassRisesLinearlyAndEndsExactlyAtTheEndValue) {
    auto& m = melt(LoopType::Once, 0, 1);
    m.Play();
    EXPECT_TRUE(m.mat()->is_keyword_enabled("_EFFECT_ON"));
    run_for(0.5f);
    // Each frame writes the value at the time before its own step.
    EXPECT_NEAR(threshold(m), 0.45f, 1e-3f);
    run_for(0.25f);
    EXPECT_NEAR(threshold(m), 0.70f, 1e-3f);
    run_for(2);
    // The lag does not carry over to the end: the finished pass writes the end value itself, and
    // the pass then counts as not playing.
    EXPECT_FLOAT_EQ(threshold(m), 1.0f);
    EXPECT_EQ(finished.size(), 1u) << "one pass, one callback";
    EXPECT_FALSE(m.isPlay);
}

TEST_F(UIEffectTest, PingPongOnceGoesOutAndBackAndEndsAtTheStart) {
    // The duration of 1 s covers the way out and the way back, so the peak of 2 comes at 0.5 s and
    // the value is 1 at both 0.25 s and 0.75 s.
    auto& m = melt(LoopType::PingPongOnce, 0, 2);
    m.Play();
    run_for(0.30f);  // the value of 0.25 s
    EXPECT_NEAR(threshold(m), 1.0f, 1e-3f);
    run_for(0.25f);  // the value of 0.5 s
    EXPECT_NEAR(threshold(m), 2.0f, 1e-3f);
    run_for(0.25f);
    EXPECT_NEAR(threshold(m), 1.0f, 1e-3f);
    run_for(1);
    EXPECT_FLOAT_EQ(threshold(m), 0.0f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(UIEffectTest, LoopPausesLongerThanItsIntervalBetweenPassesAndCallsBackAfterEach) {
    auto& m = melt(LoopType::Loop, 0, 1);
    m.interval = 1;
    m.Play();
    run_for(1.2f);
    ASSERT_EQ(finished.size(), 1u);
    // Now 1.8 s in, about 0.8 s into the pause. The effect reports that it is not playing,
    // although a further pass is still to come.
    run_for(0.6f);
    EXPECT_FLOAT_EQ(threshold(m), 1.0f) << "the end state holds through the pause";
    EXPECT_FALSE(m.isPlay);
    run_for(3);
    ASSERT_GE(finished.size(), 2u);
    // The pause ends on the first frame past 1 s; the pass then takes 1 s.
    EXPECT_GE(finished[1] - finished[0], 2.0f - 1e-3f) << "a pause of more than 1 s, then a pass of 1 s";
    EXPECT_LT(finished[1] - finished[0], 2.3f);
}

TEST_F(UIEffectTest, StoppedEffectNeitherRunsNorLoops) {
    auto& m = melt(LoopType::Loop, 0, 1);
    m.Play();
    run_for(0.3f);
    // Stopping turns the effect keyword off but leaves the driven value where it was. The pass was
    // cut short, so no callback comes, and no further pass follows even though the type is Loop.
    m.Stop();
    float held = threshold(m);
    EXPECT_FALSE(m.mat()->is_keyword_enabled("_EFFECT_ON"));
    run_for(3);
    EXPECT_FLOAT_EQ(threshold(m), held);
    EXPECT_TRUE(finished.empty());
}

TEST_F(UIEffectTest, StreamerWritesItsAttenOnTheFirstFullUpdateThenOne) {
    go = element();
    auto& s = go->add<StreamerEffect>();
    s.atten = 3;
    go->set_active(true);
    EXPECT_FLOAT_EQ(s.mat()->get_float("_Atten"), 3) << "the creation's full update";
    EXPECT_TRUE(s.mat()->is_keyword_enabled("_ENABEL_HALF"));
    s.Play();
    // The configured 3 lasts only until Play, which writes 1 in its place.
    EXPECT_FLOAT_EQ(s.mat()->get_float("_Atten"), 1);
    EXPECT_TRUE(s.mat()->is_keyword_enabled("_NeedTex_ON"));
    // The default colour, given as 8-bit channels divided by 255.
    EXPECT_EQ(s.mat()->get_color("_StreamerColor"), (eng::Color{245 / 255.f, 247 / 255.f, 157 / 255.f, 170 / 255.f}));
}

TEST_F(UIEffectTest, DynamicPaletteDrivesItsTypeAndHoldsTheOtherThreeAtOne) {
    go = element();
    auto& p = go->add<PaletteEffect>();
    p.openDynamic = true;
    p.paletteType = PaletteType::Saturation;
    go->set_active(true);
    p.Play();
    run_for(0.5f);
    eng::Material& m = *p.mat();
    // The saturation runs from -1 to 2, a span of 3. After half a second the written value belongs
    // to 0.45 s, so it is -1 + 1.35 = 0.35.
    EXPECT_NEAR(m.get_float("_Saturation"), -1 + 0.45f * 3, 1e-3f);
    for (const char* other : {"_Brightness", "_Contrast", "_Gray"}) EXPECT_FLOAT_EQ(m.get_float(other), 1) << other;
}

TEST_F(UIEffectTest, StaticPaletteWritesItsSettings) {
    go = element();
    auto& p = go->add<PaletteEffect>();
    p.gray = 0.25f;
    p.brightness = 0.5f;
    p.color = {1, 0, 0, 1};
    // There is no Play here: for a static palette, waking is enough to write the settings.
    // Saturation was not set and shows its default of 1.
    go->set_active(true);
    eng::Material& m = *p.mat();
    EXPECT_FLOAT_EQ(m.get_float("_Gray"), 0.25f);
    EXPECT_FLOAT_EQ(m.get_float("_Brightness"), 0.5f);
    EXPECT_FLOAT_EQ(m.get_float("_Saturation"), 1);
    EXPECT_EQ(m.get_color("_SecondTint"), (eng::Color{1, 0, 0, 1}));
}

TEST_F(UIEffectTest, MeltBeginPositions) {
    struct Case {
        int type;
        eng::Vec2 pos;
    };
    // The values 0 to 8 walk a 3 x 3 grid with x rising within a row and y falling from 1 to 0
    // between rows. So 5 is the last place of the middle row, (1, 0.5). The 9 lies outside the
    // enum's known values and falls back to the centre with an error in the log.
    const Case cases[] = {{0, {0, 1}},   {1, {0.5f, 1}}, {2, {1, 1}},    {3, {0, 0.5f}},   {4, {0.5f, 0.5f}},
                          {5, {1, 0.5f}}, {6, {0, 0}},    {7, {0.5f, 0}}, {8, {1, 0}}, {9, {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        eng::Vec2 p = MeltEffect::BeginPosition(static_cast<MeltEffect::BeginPosType>(c.type));
        EXPECT_EQ(p.x, c.pos.x) << c.type;
        EXPECT_EQ(p.y, c.pos.y) << c.type;
    }
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Undefind type: 9"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Undefind type"), 1) << "only the unknown value logs";

    go = element();
    auto& m = go->add<MeltEffect>();
    m.beginPos = MeltEffect::BeginPosType::Right;
    go->set_active(true);
    EXPECT_EQ(m.mat()->get_vector("_BeginPos"), (eng::Vec4{1, 0.5f, 0, 0}));
    EXPECT_FALSE(m.mat()->is_keyword_enabled("_NeedTimePeriod_ON"));
}

TEST_F(UIEffectTest, TextAndImageVariants) {
    auto text = element<eng::Text>("Label");
    auto& t = text->add<FadeText>();
    text->set_active(true);
    // The graphic beside the effect decides the keyword: a Text turns on the text variant and an
    // Image the image variant, and the other one must stay off.
    EXPECT_TRUE(t.mat()->is_keyword_enabled("_TEXT_EFFECT"));
    EXPECT_FALSE(t.mat()->is_keyword_enabled("_IMAGE_EFFECT"));
    EXPECT_FLOAT_EQ(t.mat()->get_float("_LeftFadeRange"), 10);

    auto image = element();
    auto& f = image->add<FlagEffect>();
    image->set_active(true);
    EXPECT_TRUE(f.mat()->is_keyword_enabled("_IMAGE_EFFECT"));
    EXPECT_FALSE(f.mat()->is_keyword_enabled("_TEXT_EFFECT"));
    EXPECT_FLOAT_EQ(f.mat()->get_float("_FlagRang"), 0.15f);
}

TEST_F(UIEffectTest, EachEffectDrawsWithItsOwnCopyOfTheMaterial) {
    auto a = element(), b = element();
    auto& ea = a->add<MotionEffect>();
    auto& eb = b->add<MotionEffect>();
    a->set_active(true);
    b->set_active(true);
    EXPECT_EQ(a->get<eng::Image>()->material.get(), ea.mat());
    EXPECT_NE(ea.mat(), eb.mat());
    // Loads the source material after both effects have set up theirs. Had they written to it
    // directly, the image keyword would be on here and would show up in whatever else draws with
    // it.
    auto shared = ZRResources::Load<eng::Material>(MotionEffect::Path);
    ASSERT_TRUE(shared);
    EXPECT_FALSE(shared->is_keyword_enabled("_IMAGE_EFFECT")) << "the loaded material is untouched";
    EXPECT_FLOAT_EQ(ea.mat()->get_float("_SpeedX"), 3);

    eng::destroy(ea);
    // The destruction takes effect during the next frame, so the image is checked only after a
    // step.
    step();
    EXPECT_FALSE(a->get<eng::Image>()->material) << "the copy goes with its component";
}

TEST_F(UIEffectTest, RendererGetsTheMaterialToo) {
    auto go3d = eng::SceneObject::create("Model");
    go3d->set_active(false);
    go3d->add<eng::Renderer>();
    auto& o = go3d->add<OutlineEffect>();
    // The type is chosen before waking because it decides which material is loaded, as the name
    // checked below shows.
    o.outlineType = OutlineEffect::OutlineType::Flow;
    go3d->set_active(true);
    auto& r = *go3d->get<eng::Renderer>();
    ASSERT_EQ(r.shared_materials.size(), 1u);
    EXPECT_EQ(r.shared_materials[0].get(), o.mat());
    EXPECT_EQ(o.mat()->name(), "OutlineFlowEffect");
    EXPECT_TRUE(o.mat()->is_keyword_enabled("_NeedTimePeriod_ON"));
}

TEST_F(UIEffectTest, PlayWithoutAMaterialWarnsAndDoesNothingMore) {
    // Removed before the effect is made, so that its load on waking finds nothing and mat() stays
    // null.
    std::filesystem::remove(device_root / "Resources/BuildOut/Materials/UI_effect/Melt.mat");
    go = element();
    auto& m = go->add<MeltEffect>();
    go->set_active(true);
    EXPECT_EQ(m.mat(), nullptr);
    m.Play();
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "error mat == null"), 1);
    // The warning must not leave the effect half started: these frames would otherwise drive a
    // material that does not exist.
    run_for(2);
    EXPECT_EQ(go->get<eng::Image>()->material.get(), nullptr);
}

TEST_F(UIEffectTest, DistortionDrivesItsIntensityWhileDynamic) {
    go = element();
    auto& d = go->add<DistortionEffect>();
    d.intensity = 0.7f;
    go->set_active(true);
    d.Play();
    run_for(0.5f);
    EXPECT_FLOAT_EQ(d.mat()->get_float("_DistortionStrength"), 0.7f);
    EXPECT_TRUE(d.mat()->is_keyword_enabled("_NeedTimePeriod_ON"));
}

TEST_F(UIEffectTest, PlayingUnderAMaskRefreshesItsStencilEachFrame) {
    // The mask is added to the parent before the effect wakes, so that the effect has found it by
    // the time hasMask is read.
    panel->add<eng::Mask>();
    auto& m = melt(LoopType::Once, 0, 1);
    EXPECT_TRUE(m.hasMask);
    m.Play();
    step(5, 0.05f);
    EXPECT_EQ(panel->get<eng::Mask>()->stencil_refresh_count(), 5);
    // The pass lasts 1 s, so after these 2 s it is over. The count taken next is the baseline for
    // the idle frames.
    run_for(2);
    int after = panel->get<eng::Mask>()->stencil_refresh_count();
    step(5, 0.05f);
    EXPECT_EQ(panel->get<eng::Mask>()->stencil_refresh_count(), after) << "an idle effect refreshes nothing";
}

// ---------------------------------------------------------------- sound

class UIEffectSoundTest : public UIEffectTest {
protected:
    // The sources go on first, while the object is still inactive, so the effect finds them when
    // it wakes. Tests add their effect afterwards and then activate the object.
    eng::Ref<eng::SceneObject> with_sources(int n) {
        go = element();
        for (int i = 0; i < n; ++i) go->add<eng::AudioSource>();
        return go;
    }
    eng::AudioClip clip{"ding", 0.5f};
};

TEST_F(UIEffectSoundTest, WithoutAClipEverySourceIsRemoved) {
    with_sources(2);
    auto& m = go->add<MeltEffect>();
    m.useSound = true;
    go->set_active(true);
    // The removal of sources needs a frame to show. Without this step the object could still list
    // them.
    step();
    EXPECT_TRUE(go->get_all<eng::AudioSource>().empty());
    m.Play();
    EXPECT_FALSE(m.audioSource);
}

TEST_F(UIEffectSoundTest, WithAClipTheFirstSourceIsKeptAndPlaysAfterTheDelay) {
    with_sources(2);
    eng::AudioSource* first = go->get<eng::AudioSource>();
    auto& m = go->add<MeltEffect>();
    m.effectSound = eng::Ref<eng::AudioClip>(&clip);
    m.useSound = true;
    m.volume = 0.4f;
    // The delay runs from Play. After 0.25 s the source is still silent; after 0.35 s it has been
    // started exactly once.
    m.delayTime = 0.3f;
    go->set_active(true);
    step();
    ASSERT_EQ(go->get_all<eng::AudioSource>().size(), 1u);
    EXPECT_EQ(m.audioSource.get(), first);
    EXPECT_EQ(first->clip.get(), &clip);
    EXPECT_FLOAT_EQ(first->volume, 0.4f);
    // Turned off so that the source does not sound when the object wakes, ahead of Play and its
    // delay.
    EXPECT_FALSE(first->play_on_awake);

    m.Play();
    run_for(0.25f);
    EXPECT_EQ(first->play_count(), 0);
    run_for(0.1f);
    EXPECT_EQ(first->play_count(), 1);
}

TEST_F(UIEffectSoundTest, WithAClipAndNoSourceOneIsAdded) {
    go = element();
    auto& m = go->add<MeltEffect>();
    m.effectSound = eng::Ref<eng::AudioClip>(&clip);
    go->set_active(true);
    // The clip alone is enough for a source to be added. useSound matters later, when Play decides
    // whether to start it.
    ASSERT_EQ(go->get_all<eng::AudioSource>().size(), 1u);
    m.Play();
    step(3, 0.05f);
    EXPECT_EQ(go->get<eng::AudioSource>()->play_count(), 0) << "useSound is off";
}

// ---------------------------------------------------------------- blur

class BlurEffectTest : public UIEffectTest {
protected:
    BlurEffect& blur() {
        go = element<eng::RawImage>();
        auto& b = go->add<BlurEffect>();
        go->set_active(true);
        // The blur has no material until ChangeType has picked one, so this must come before the
        // texture is set through mat().
        b.ChangeType();
        picture = std::make_shared<eng::Texture2D>("Picture", 256, 256);
        b.mat()->set_texture("_MainTex", eng::Ref<eng::Texture>(picture.get()));
        return b;
    }
    // Held by the fixture so that a test can still ask whether it was destroyed after the effect
    // itself is gone.
    std::shared_ptr<eng::Texture2D> picture;
};

TEST_F(BlurEffectTest, ChangeTypePicksTheMaterialAndTheDrivenProperty) {
    auto& b = blur();
    EXPECT_EQ(b.mat()->name(), "GaussianBlur");
    b.UpdateMatValue(true);
    EXPECT_FLOAT_EQ(b.To(), 4);
    b.blurType = BlurEffect::BlurType::RadialBlur;
    // Writing blurType alone changes nothing yet; this call swaps the material and the property
    // that is driven.
    b.ChangeType();
    EXPECT_EQ(b.mat()->name(), "RadialBlur");
    EXPECT_EQ(b.changeValueID, eng::shader_property_to_id("_BlurFactor"));
    EXPECT_FLOAT_EQ(b.mat()->get_float("_SampleCount"), 5);
    EXPECT_EQ(b.mat()->get_vector("_BlurCenter"), (eng::Vec4{0.5f, 0.5f, 0, 0}));
}

TEST_F(BlurEffectTest, PlayBlursFiveTimesAtTwentyPixelsAndFreesOnlyItsOwnPictures) {
    auto& b = blur();
    // The blit log may already hold entries, so the new ones are counted from here.
    size_t before = eng::graphics::blits().size();
    b.Play();
    auto& blits = eng::graphics::blits();
    ASSERT_EQ(blits.size(), before + 5);
    // The first of the five passes reads the original picture, and the target of the last one is
    // what the material shows afterwards. The other temporary targets are released on the way,
    // which leaves one alive.
    EXPECT_EQ(blits[before].source.get(), picture.get());
    for (size_t i = before; i < blits.size(); ++i) {
        EXPECT_EQ(blits[i].width, 20);
        EXPECT_EQ(blits[i].height, 20);
        EXPECT_EQ(blits[i].material, "GaussianBlur");
    }
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1);
    eng::Ref<eng::Texture> shown = b.mat()->get_texture("_MainTex");
    EXPECT_EQ(shown.get(), blits.back().destination.get());
    EXPECT_FALSE(picture->destroyed()) << "the picture it came with may be shown elsewhere";

    // The second run creates a new result and must release the one from the first, otherwise each
    // Play would leave one more render texture behind.
    b.Play();
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1) << "its previous blur is freed";
    eng::destroy(b);
    step();
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
    EXPECT_FALSE(picture->destroyed());
}

TEST_F(BlurEffectTest, WithoutChangeTypeThereIsNoMaterial) {
    go = element<eng::RawImage>();
    auto& b = go->add<BlurEffect>();
    go->set_active(true);
    b.Play();
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "error mat == null"), 1);
    // Play gives up before it takes a temporary texture, so there is nothing to release.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

}  // namespace
