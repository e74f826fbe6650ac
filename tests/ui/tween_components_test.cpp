// The small motion components of the UI templates, on virtual time.
#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "tests/ui/effects_fixture.h"
#include "ui/effects/TweenComponents.h"

namespace {

// Steps are passed with their own length here, mostly 0.05 s, so the times in the checks are step
// counts times that length.
class TweenComponentsTest : public testing_support::EffectsTest {
protected:
    template <class T>
    std::shared_ptr<T> script(eng::SceneObject& go) {
        return HotGameObjectExt::AddHotComponent<T>(go);
    }
    // The angle reads as 0 to 360, so a clockwise turn of 45 degrees comes out as 315.
    static float z_of(const eng::Transform& t) { return eng::euler_of(t.local_rotation()).z; }
};

TEST_F(TweenComponentsTest, RotateTurnsHalfATurnPerSecondClockwiseAndStopSnapsBack) {
    auto go = eng::SceneObject::create("Spinner", &panel->transform());
    auto r = script<Rotate>(*go);
    // Speed is in turns per second: 0.5 means 180 degrees each second.
    r->speed = 0.5f;
    step(1, 0.05f);  // the first pass only arms a new script
    // Five steps of 0.05 s are 0.25 s, so 45 degrees.
    step(5, 0.05f);
    EXPECT_NEAR(z_of(go->transform()), 360 - 45, 0.1f) << "-180 degrees per second";
    r->Stop();
    EXPECT_EQ(go->transform().local_rotation(), eng::Quat::identity());
    step(5, 0.05f);
    EXPECT_EQ(go->transform().local_rotation(), eng::Quat::identity());
    r->Play();
    // Both steps turn it, 0.1 s or 18 degrees: only a new script needs the arming pass, not a
    // restart.
    step(2, 0.05f);
    EXPECT_NEAR(z_of(go->transform()), 360 - 18, 0.1f);
}

TEST_F(TweenComponentsTest, ScaleBeatsComeAtDurationThenEverySecond) {
    auto go = eng::SceneObject::create("Beat", &panel->transform());
    // Kept inactive until the fields are set, so the beat timer starts with this duration and not
    // with a default.
    go->set_active(false);
    auto& h = go->add<TweenScaleHelper>();
    h.Duration = 2;
    h.MinScale = {0.5f, 0.5f, 0.5f};
    h.MaxScale = {2, 2, 2};
    go->set_active(true);
    struct Case {
        float at;
        int count;
    };
    // Each beat lasts 2 s, so the next starts before the last ends.
    const Case cases[] = {{1.9f, 0}, {2.1f, 1}, {2.9f, 1}, {3.1f, 2}, {4.1f, 3}};
    float now = 0;
    for (const Case& c : cases) {
        // Only the difference to the previous case is run, so the cases must be in rising order.
        run_for(c.at - now, 0.02f);
        now = c.at;
        EXPECT_EQ(h.Count(), c.count) << c.at;
        if (c.at == 2.1f) {
            EXPECT_GT(go->transform().local_scale().x, 1.0f) << "the first beat grows";
        }
    }
}

TEST_F(TweenComponentsTest, ImageFlashIsGoneAfterPointFourSecondsWithItsComponent) {
    auto go = eng::SceneObject::create("Icon", &panel->transform());
    go->add<eng::LayoutRect>();
    auto& raw = go->add<eng::RawImage>();
    auto tex = std::make_shared<eng::Texture2D>("icon", 64, 32);
    raw.texture = eng::Ref<eng::Texture>(tex.get());
    raw.set_color({0.5f, 0.6f, 0.7f, 0.3f});
    go->transform().set_local_position({12, 34, 0});
    step(1, 0.05f);
    // `Get` answers the component on the object, adding one if there is none.
    auto flash = ScaleFadeUI::Get(*go);
    flash->StartFade();
    eng::Ref<eng::SceneObject> copy(flash->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "effect");
    EXPECT_EQ(copy->parent(), panel.get());
    auto* ci = copy->get<eng::RawImage>();
    EXPECT_EQ(ci->texture.get(), tex.get());
    // The icon's own rect was never sized, so the copy's 64 by 32 comes from the texture.
    EXPECT_EQ(eng::LayoutRect::of(*copy)->size_delta(), (eng::Vec2{64, 32})) << "native size";
    ASSERT_TRUE(ci->material);
    EXPECT_EQ(ci->material->shader->name(), ScaleFadeUI::ShaderName);
    // The copy keeps the icon's x but is moved to z -10, off the icon's own plane at 0.
    EXPECT_FLOAT_EQ(copy->transform().local_position().z, -10);
    EXPECT_FLOAT_EQ(copy->transform().local_position().x, 12);
    flash->StartFade();
    EXPECT_EQ(flash->Copy(), copy.get()) << "a second start while playing does nothing";
    // Now 0.25 s in: the copy has grown past 50 times while its red value is still the source's.
    step(5, 0.05f);
    ASSERT_TRUE(copy);
    EXPECT_GT(copy->transform().local_scale().x, 50.f);
    EXPECT_EQ(ci->color.r, 0.5f);
    // Nine steps make 0.45 s, just past the end at 0.4 s. `flash` still holds the removed
    // component, so its fields can be read.
    step(4, 0.05f);
    EXPECT_FALSE(copy) << "gone at 0.4 s";
    EXPECT_FALSE(flash->isPlaying);
    EXPECT_TRUE(IsNone(HotGameObjectExt::GetHotComponent<ScaleFadeUI>(*go))) << "the component removed itself";
    auto fresh = ScaleFadeUI::Get(*go);
    EXPECT_FALSE(IsNone(fresh));
    // The old component is not reused: asking again after the flash adds a new one.
    EXPECT_NE(fresh.get(), flash.get());
}

TEST_F(TweenComponentsTest, ImageFlashNeedsARawImage) {
    auto go = eng::SceneObject::create("Plain", &panel->transform());
    auto flash = ScaleFadeUI::Get(*go);
    // Without an image to copy, the start returns before anything is marked as playing.
    flash->StartFade();
    EXPECT_FALSE(flash->isPlaying);
    EXPECT_EQ(flash->Copy(), nullptr);
}

TEST_F(TweenComponentsTest, ModelFlashFadesItsCopysRenderers) {
    auto holder = eng::SceneObject::create("Holder");
    auto go = eng::SceneObject::create("Model", &holder->transform());
    auto mat = std::make_shared<eng::Material>("Skin");
    // The copy's renderer must not share this material, or fading the copy would fade the model
    // too; the check on "_Color" below covers that.
    go->add<eng::Renderer>().shared_materials = {eng::Ref<eng::Material>(mat.get())};
    auto flash = ScaleFadeModel::Get(*go);
    eng::Ref<eng::SceneObject> copy = flash->StartFade();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), holder.get());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "effect"));
    EXPECT_FALSE(flash->StartFade()) << "none while one plays";
    EXPECT_FALSE(mat->has_color("_Color")) << "the copy fades its own material copies";
    step(10, 0.05f);
    ASSERT_TRUE(copy);
    // Alpha starts at 0.8 and falls by 0.75 per second; after ten steps, 0.5 s, it is 0.8 - 0.375
    // = 0.425.
    EXPECT_NEAR(copy->get<eng::Renderer>()->material()->get_color("_Color").a, 0.8f - 0.5f * 0.75f, 0.06f);
    // Alpha reaches zero at 0.8 / 0.75, about 1.07 s; 23 steps make 1.15 s.
    step(13, 0.05f);
    EXPECT_FALSE(copy) << "about 1.07 s";
    EXPECT_TRUE(IsNone(HotGameObjectExt::GetHotComponent<ScaleFadeModel>(*go)));
}

TEST_F(TweenComponentsTest, RepeatingMoveJumpsBackToTheOrigin) {
    auto a = eng::SceneObject::create("A");
    auto b = eng::SceneObject::create("B");
    a->transform().set_local_position({0, 0, 0});
    b->transform().set_local_position({100, 0, 0});
    auto go = eng::SceneObject::create("Mover");
    // Inactive until both end points are set, because the move starts on activation.
    go->set_active(false);
    auto m = script<TweenPosition>(*go);
    m->OriginPos = a;
    m->TargetPos = b;
    go->set_active(true);
    step(1, 0.05f);
    // At about 1.45 s the mover is near the target at 100; 0.2 s later it is below 50, which only
    // a jump back explains.
    run_for(1.4f, 0.05f);
    EXPECT_GT(go->transform().local_position().x, 90.f);
    run_for(0.2f, 0.05f);
    EXPECT_LT(go->transform().local_position().x, 50.f) << "a new move from the origin";
}

TEST_F(TweenComponentsTest, ChestPopResetsAtOnceAndStaysThere) {
    auto go = eng::SceneObject::create("Chest");
    go->transform().set_local_scale({2, 2, 2});
    auto box = script<BoxAnimCtrl>(*go);
    box->SetAnim(true);
    // 0.15 s is enough for the growth of 0.1 s to finish: 2 times 1.5 is 3.
    step(3, 0.05f);
    EXPECT_NEAR(go->transform().local_scale().x, 3.f, 0.05f) << "grown by half in 0.1 s";
    box->SetAnim(false);
    // No frame is stepped in between, so the reset has to happen inside the call. The angle is
    // left at 359, one degree short of a full turn.
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{2, 2, 2}));
    EXPECT_NEAR(eng::euler_of(go->transform().local_rotation()).z, 359, 0.01f);
    step(5, 0.05f);
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{2, 2, 2}));
}

TEST_F(TweenComponentsTest, TimersThatMoveNothing) {
    auto go = eng::SceneObject::create("Idle");
    // All five scripts are attached while the object is inactive, so they start together on
    // activation, with the position set just before it.
    go->set_active(false);
    auto show = ScaleShowAnim::AttachToForShow(*go, 0.3f, 0.2f);
    EXPECT_FLOAT_EQ(show->scaleBegin, 0.3f);
    int finished = 0;
    show->onFinishedAnim = [&] { ++finished; };
    auto jump = script<JumpAnimCtrl>(*go);
    auto slide = script<SlidingAnimCtrl>(*go);
    auto suspend = script<SuspendAnimCtrl>(*go);
    auto pulse = script<SuspendBigSmallAnim>(*go);
    go->transform().set_local_position({5, 6, 0});
    go->set_active(true);
    step(1, 0.05f);
    // The finish callback comes with the first step; the last check shows that it does not come
    // again.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(jump->IsWaiting());
    run_for(1.6f, 0.05f);
    EXPECT_FALSE(jump->IsWaiting()) << "at most delay2";
    jump->BeginJump();
    // Stopping right after beginning leaves no wait pending.
    jump->StopJump();
    EXPECT_FALSE(jump->IsWaiting());

    // Moved and scaled away from the state at activation, so that a restore can be told from
    // standing still.
    go->transform().set_local_position({50, 60, 0});
    go->transform().set_local_scale({3, 3, 3});
    run_for(0.8f, 0.05f);
    EXPECT_EQ(go->transform().local_position(), (eng::Vec3{5, 6, 0})) << "the slide puts it back";
    // Disabling restores at once, without a step: the position from activation, and scale 1 in
    // place of the 3 set above.
    go->set_active(false);
    EXPECT_EQ(go->transform().local_position(), (eng::Vec3{5, 6, 0})) << "restored on disable";
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(finished, 1);
}

}  // namespace
