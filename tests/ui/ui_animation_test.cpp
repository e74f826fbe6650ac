// UI show and hide animations: what each type builds, and the passes that
// start one play type under a root and call back once all have finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "engine/assets/store.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "tests/support/engine_fixture.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/events/IgnoreRaycast.h"

namespace {

using Type = ZRUIAnimation::AnimationType;
using Play = ZRUIAnimation::AnimationPlayType;
using eng::Vec3;

// An eighth of a second is exact in binary floating point, so frame times add up without rounding.
// A 0.5 s animation therefore ends exactly on its fourth frame, which lets the tests compare end
// values with EXPECT_EQ.
constexpr float kAnimDt = 0.125f;

// The tests share one 1920 x 1080 panel as the UI root and hang their animated elements under it,
// directly or through a dialog, scene or holder. An element with the default Play::Custom stays
// still until a test calls PlayAnimation; the other play types are started by the util's passes.
// Time moves only when a test steps it, and `finished` counts the callbacks.
class UiAnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = eng::SceneObject::create("UIPanel");
        panel->add<eng::LayoutRect>().set_size_delta({1920, 1080});
        // The slides from outside the screen measure against this size. Half of it, 960 and 540,
        // turns up in their expected values.
        ZRUIAnimation::InitUIRoot(panel, {1920, 1080, 0});
    }
    // A 200 x 100 element at (x, y) under `parent` (the panel by default).
    ZRUIAnimation& element(Type type, Play play = Play::Custom, Vec3 at = {}, eng::SceneObject* parent = nullptr,
                           float duration = 0.5f) {
        auto go = eng::SceneObject::create("element", &(parent ? *parent : *panel).transform());
        go->add<eng::LayoutRect>().set_size_delta({200, 100});
        go->transform().set_local_position(at);
        // An enabled component with the default AutoPlay starts at once, so the type, play type,
        // duration and ease all have to be in place before the object becomes active.
        go->set_active(false);  // set up before it wakes
        auto& a = go->add<ZRUIAnimation>();
        a.ChoseAnimationType = type;
        a.PlayType = play;
        a.AnimationDuration = duration;
        // Linear easing makes the value halfway through a duration the plain midpoint, which the
        // halfway checks below rely on.
        a.TweenEase = eng::tween::Ease::Linear;
        go->set_active(true);
        return a;
    }
    // The callback captures the fixture and adds to the running count. A test that wants a fresh
    // count sets `finished` to 0 itself.
    ZRCallBackVoid count() {
        return [this] { ++finished; };
    }
    // Rounds to the nearest whole number of frames: 0.75 s gives 6.5, cut to 6 frames. A time that
    // is no multiple of 0.125 s is moved to one, so 0.8 s would also run 6 frames.
    void seconds(float s) { step(static_cast<int>(s / kAnimDt + 0.5f), kAnimDt); }

    eng::Ref<eng::SceneObject> panel;
    int finished = 0;
};

// Folds an angle above 180 to its negative twin, so 350 reads as -10. Without it a small swing to
// the negative side would look like a turn of almost 360 degrees.
float z_angle(const eng::Transform& t) {
    float z = eng::euler_of(t.local_rotation()).z;
    return z > 180 ? z - 360 : z;
}

// ---------------------------------------------------------------- passes

TEST_F(UiAnimationTest, APassCallsBackOnceAfterItsLastAnimation) {
    auto& util = ZRUIAnimationUtil::GetInstance();
    auto dialog = eng::SceneObject::create("dialog", &panel->transform());
    util.PlayDialogShowAnimation(dialog.get(), count());
    EXPECT_EQ(finished, 1);  // none there: at once

    finished = 0;
    element(Type::PopIn, Play::PlayOnShow, {}, dialog.get(), 0.5f);
    // The longer of the two show animations decides when the pass ends. After 6 frames (0.75 s)
    // the pop is done but this fade is not; the seventh frame, at 0.875 s, passes 0.8 s and brings
    // the callback.
    element(Type::FadeIn, Play::PlayOnShow, {}, dialog.get(), 0.8f);
    auto& other_kind = element(Type::PopOut, Play::PlayOnHide, {}, dialog.get());
    util.PlayDialogShowAnimation(dialog.get(), count());
    seconds(0.75f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(other_kind.transform().local_scale(), Vec3::one());  // a hide animation: not played
    seconds(0.125f);
    EXPECT_EQ(finished, 1);
    // Runs well past the end to show that the callback is not repeated on later frames.
    seconds(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiAnimationTest, APassSkipsInactiveObjects) {
    auto dialog = eng::SceneObject::create("dialog", &panel->transform());
    element(Type::PopIn, Play::PlayOnShow, {}, dialog.get());
    // Never finishes: selected by mistake, it would hold the callback back.
    auto& asleep = element(Type::Custom, Play::PlayOnShow, {}, dialog.get());
    // The parent of `asleep` is the dialog, so this is one more direct child of it and not a child
    // of the sleeping object. It is inactive by its own flag.
    auto& asleep_pop = element(Type::PopIn, Play::PlayOnShow, {}, asleep.owner().parent());
    asleep.owner().set_active(false);
    asleep_pop.owner().set_active(false);
    ZRUIAnimationUtil::GetInstance().PlayDialogShowAnimation(dialog.get(), count());
    seconds(0.5f);
    EXPECT_EQ(finished, 1);
    // A pop-in sets the scale to zero the moment it starts, so a scale still at one proves that
    // this one was not started.
    EXPECT_EQ(asleep_pop.transform().local_scale(), Vec3::one());
}

TEST_F(UiAnimationTest, ALoopingAnimationHoldsThePassUntilItIsDisabled) {
    auto dialog = eng::SceneObject::create("dialog", &panel->transform());
    element(Type::FadeIn, Play::PlayOnShow, {}, dialog.get());
    // The fade ends after 0.5 s, but the shake loops by default and has no end of its own. The
    // pass waits for both, so five seconds bring no callback.
    auto& shake = element(Type::Shake, Play::PlayOnShow, {}, dialog.get());
    ZRUIAnimationUtil::GetInstance().PlayDialogShowAnimation(dialog.get(), count());
    seconds(5);
    EXPECT_EQ(finished, 0);
    shake.owner().set_active(false);  // AutoKillOnDisable: killed with completion
    // There is no step between the disable and this check: the completion, and with it the pass's
    // callback, runs inside set_active.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(shake.currentTween());
    seconds(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiAnimationTest, TheHideMakesTheDialogIgnorePointersAndANullDialogCallsBackAtOnce) {
    auto& util = ZRUIAnimationUtil::GetInstance();
    util.PlayDialogHideAnimation(nullptr, count());
    EXPECT_EQ(finished, 1);

    finished = 0;
    auto dialog = eng::SceneObject::create("dialog", &panel->transform());
    auto& out = element(Type::FadeOut, Play::PlayOnHide, {}, dialog.get());
    util.PlayDialogHideAnimation(dialog.get(), count());
    // The component is there as soon as the hide starts, before a single frame has run, so the
    // dialog stops taking pointers while it is still fading.
    EXPECT_TRUE(dialog->get<IgnoreRaycast>());
    seconds(0.25f);
    // Half of the 0.5 s linear fade from 1 to 0 leaves an alpha of 0.5.
    EXPECT_NEAR(out.owner().get<eng::CanvasGroup>()->alpha, 0.5f, 1e-4);
    seconds(0.25f);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiAnimationTest, SceneShowAndHidePassesPickTheirOwnTypes) {
    auto scene = eng::SceneObject::create("scene", &panel->transform());
    auto& show = element(Type::PopIn, Play::PlayOnSceneShow, {}, scene.get());
    auto& hide = element(Type::PopOut, Play::PlayOnSceneHide, {}, scene.get());
    auto& util = ZRUIAnimationUtil::GetInstance();
    util.PlaySceneShowAnimation(scene.get(), count());
    // No frame has run yet. The pop-in has already put its element at zero scale, while the
    // pop-out in the same scene belongs to the other pass and is untouched.
    EXPECT_EQ(show.transform().local_scale(), Vec3{});
    EXPECT_EQ(hide.transform().local_scale(), Vec3::one());
    seconds(0.5f);
    util.PlaySceneHideAnimation(scene.get(), count());
    seconds(0.5f);
    // The count is not reset between the passes, so 2 means one callback from each.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(hide.transform().local_scale(), Vec3{});
}

// ---------------------------------------------------------------- builds

TEST_F(UiAnimationTest, PopInGrowsToTheAuthoredScaleAgainAfterAPopOut) {
    auto& a = element(Type::PopIn);
    // The scale is changed after the element woke and before it plays. The pop-in has to take its
    // target from this value, so halfway through, the x scale is 1 and not 0.5.
    a.transform().set_local_scale({2, 2, 2});
    a.PlayAnimation();
    EXPECT_EQ(a.transform().local_scale(), Vec3{});
    seconds(0.25f);
    EXPECT_NEAR(a.transform().local_scale().x, 1, 1e-4);
    seconds(0.25f);
    EXPECT_EQ(a.transform().local_scale(), (Vec3{2, 2, 2}));
    // After the pop-out the transform stands at zero, so the next pop-in cannot read its target
    // there. It must come from the scale remembered earlier, or the element would stay invisible.
    a.ChoseAnimationType = Type::PopOut;
    a.PlayAnimation();
    seconds(0.5f);
    EXPECT_EQ(a.transform().local_scale(), Vec3{});
    a.ChoseAnimationType = Type::PopIn;
    a.PlayAnimation();
    seconds(0.5f);
    EXPECT_EQ(a.transform().local_scale(), (Vec3{2, 2, 2}));

    // At (1, 1, 1) it grows to the remembered scale.
    for (Vec3 remembered : {Vec3::one(), Vec3{3, 3, 3}}) {
        auto& b = element(Type::PopIn);
        b.myLocalScale = remembered;
        b.PlayAnimation();
        seconds(0.5f);
        EXPECT_EQ(b.transform().local_scale(), remembered);
    }
}

TEST_F(UiAnimationTest, SlidesStartOrEndOneBoundsSizeAway) {
    // One end of each slide is the element's own place and the other lies one bounds size away:
    // 200 for the horizontal types, 100 for the vertical ones. The In types start away and the Out
    // types end away.
    struct Case {
        Type type;
        Vec3 start, end;  // world offsets from the element's place
    };
    const Vec3 place{50, 20, 0};
    for (const Case& c : {Case{Type::LeftIn, {-200, 0, 0}, {}}, Case{Type::RightIn, {200, 0, 0}, {}},
                          Case{Type::TopIn, {0, 100, 0}, {}}, Case{Type::DownIn, {0, -100, 0}, {}},
                          Case{Type::LeftOut, {}, {-200, 0, 0}}, Case{Type::RightOut, {}, {200, 0, 0}},
                          Case{Type::TopOut, {}, {0, 100, 0}}, Case{Type::DownOut, {}, {0, -100, 0}}}) {
        auto& a = element(c.type, Play::Custom, place);
        a.SetAnimationFinishCallBack(count());
        // Reset for each case, so the check for 1 below counts the current slide alone.
        finished = 0;
        a.PlayAnimation();
        Vec3 p = a.transform().position();
        EXPECT_EQ(p, place + c.start) << static_cast<int>(c.type);
        seconds(0.25f);
        // The midpoint of the two offsets holds for In and Out alike. For LeftIn it is 50 - 100 =
        // -50 in x, with y still at 20.
        Vec3 half = place + (c.start + c.end) * 0.5f;
        EXPECT_NEAR((a.transform().position() - half).magnitude(), 0, 1e-3) << static_cast<int>(c.type);
        seconds(0.25f);
        EXPECT_EQ(a.transform().position(), place + c.end) << static_cast<int>(c.type);
        EXPECT_EQ(finished, 1) << static_cast<int>(c.type);
        eng::destroy_now(a.owner());
    }
}

TEST_F(UiAnimationTest, SlidesFromOutsideTheScreenAddTheEdgeDistance) {
    // 200 wide at x = 100 on a 1920-wide canvas: the left edge of the element
    // is 960 from the screen's left edge.
    auto& left = element(Type::LeftIn, Play::Custom, {100, 0, 0});
    left.IsOutOfScreen = true;
    left.PlayAnimation();
    // The start is -1060. Adding the element's own width to the edge distance matters: its right
    // side, 100 from its centre, then lies exactly on the screen's left edge at -960, so nothing
    // of it shows.
    EXPECT_NEAR(left.transform().position().x, 100 - (960 + 200), 1e-3);
    // Bottom edge: 540 - 50 from the element's lower side at y = 0.
    auto& down = element(Type::DownOut, Play::Custom, {});
    down.IsOutOfScreen = true;
    down.PlayAnimation();
    seconds(0.5f);
    // The end is -590, where the upper side of the 100-high element is at -540, the bottom edge of
    // the canvas.
    EXPECT_NEAR(down.transform().position().y, -(490 + 100), 1e-3);
}

TEST_F(UiAnimationTest, LocalSlidesMoveInTheParentsUnits) {
    auto holder = eng::SceneObject::create("holder", &panel->transform());
    // The doubled scale separates the two spaces. Local x = 10 is world x = 20, and a width of 200
    // local units covers 400 in the world; with a scale of one both modes would give the same
    // numbers.
    holder->transform().set_local_scale({2, 2, 2});
    auto& world = element(Type::LeftIn, Play::Custom, {10, 0, 0}, holder.get());
    world.PlayAnimation();
    EXPECT_NEAR(world.transform().position().x, 20 - 400, 1e-3);  // the bounds width, scaled into the world
    auto& local = element(Type::LeftIn, Play::Custom, {10, 0, 0}, holder.get());
    // The distance is now the unscaled width, applied to the local position: the slide starts at
    // 10 - 200 = -190 and comes back to 10.
    local.IsWordSpace = false;
    local.PlayAnimation();
    EXPECT_NEAR(local.transform().local_position().x, 10 - 200, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(local.transform().local_position().x, 10, 1e-3);
}

TEST_F(UiAnimationTest, FadesAndADisableHalfwayCompleteTheFade) {
    auto& in = element(Type::FadeIn);
    in.SetAnimationFinishCallBack(count());
    in.PlayAnimation();
    // The element was made without a CanvasGroup; playing the fade puts one on it. Hence the group
    // is fetched after PlayAnimation.
    auto* group = in.owner().get<eng::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->alpha, 0);
    seconds(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    // Disabling halfway does not freeze the fade at 0.5. It jumps to its end value and calls back,
    // so an element enabled again later is not left half transparent.
    in.owner().set_active(false);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(finished, 1);

    auto& out = element(Type::FadeOut);
    out.PlayAnimation();
    EXPECT_EQ(out.owner().get<eng::CanvasGroup>()->alpha, 1);
    seconds(0.5f);
    EXPECT_EQ(out.owner().get<eng::CanvasGroup>()->alpha, 0);
}

TEST_F(UiAnimationTest, DelayHoldsTheStartAndACurveCanEase) {
    auto& a = element(Type::PopIn);
    // The delay comes on top of the 0.5 s duration, so the callback is due at 1 s. The start value
    // is applied at once: the element is at zero scale all through the delay and does not show at
    // full size first.
    a.Delay = 0.5f;
    a.SetAnimationFinishCallBack(count());
    a.PlayAnimation();
    seconds(0.5f);
    EXPECT_EQ(a.transform().local_scale(), Vec3{});
    seconds(0.25f);
    EXPECT_NEAR(a.transform().local_scale().x, 0.5f, 1e-4);
    EXPECT_EQ(finished, 0);
    seconds(0.25f);
    EXPECT_EQ(finished, 1);

    // A curve that holds 0 to the end: the element stays small until the last moment.
    auto& b = element(Type::PopIn);
    // With this off the curve replaces TweenEase. At 0.375 s the tween is 0.75 through: the curve
    // still gives 0 there, where the linear ease set by element() would give 0.75.
    b.IsUseTweenEase = false;
    b.Curve = eng::AnimationCurve({{0, 0, 0, 0}, {0.99f, 0, 0, 0}, {1, 1, 0, 0}});
    b.PlayAnimation();
    seconds(0.375f);
    EXPECT_NEAR(b.transform().local_scale().x, 0, 1e-4);
    seconds(0.125f);
    EXPECT_EQ(b.transform().local_scale(), Vec3::one());
}

TEST_F(UiAnimationTest, MoveWithAndWithoutSnapping) {
    auto holder = eng::SceneObject::create("holder", &panel->transform());
    holder->transform().set_local_position({100, 0, 0});
    holder->transform().set_local_scale({2, 2, 2});
    struct Case {
        bool snapping;
        Vec3 want;  // world
    };
    // With snapping, TargetValue is the local position to reach: 100 + 2 * 10 = 120. Without it,
    // it is an offset from the current local position: 5 + 10 = 15, in the world 130. Only x tells
    // the two apart, because y starts at 0 and ends at 40 either way.
    for (const Case& c : {Case{true, {120, 40, 0}}, Case{false, {100 + 2 * 5 + 20, 40, 0}}}) {
        auto& a = element(Type::Move, Play::Custom, {5, 0, 0}, holder.get());
        a.IsSnapping = c.snapping;
        a.TargetValue = {10, 20, 0};
        a.SetAnimationFinishCallBack(count());
        finished = 0;
        a.PlayAnimation();
        seconds(0.5f);
        EXPECT_NEAR((a.transform().position() - c.want).magnitude(), 0, 1e-3) << c.snapping;
        EXPECT_EQ(finished, 1);
        eng::destroy_now(a.owner());
    }
}

TEST_F(UiAnimationTest, RotateGoesTheShortestWay) {
    auto& a = element(Type::Rotate);
    // Without snapping the target is added to the current angle: 350 + 20 is 370, the same as 10.
    // Going the short way crosses 360 halfway, so the angle reads about 0 there; going back the
    // long way would pass through 180.
    a.transform().set_local_rotation(eng::quat_from_euler({0, 0, 350}));
    a.TargetValue = {0, 0, 20};
    a.PlayAnimation();
    seconds(0.25f);
    EXPECT_NEAR(z_angle(a.transform()), 0, 1e-2);
    seconds(0.25f);
    EXPECT_NEAR(z_angle(a.transform()), 10, 1e-2);

    auto& b = element(Type::Rotate);
    b.IsSnapping = true;
    // With snapping the target is the final angle. An Euler angle of -90 may be read back as 270,
    // which z_angle folds again.
    b.TargetValue = {0, 0, -90};
    b.PlayAnimation();
    seconds(0.5f);
    EXPECT_NEAR(z_angle(b.transform()), -90, 1e-2);
}

TEST_F(UiAnimationTest, ShakeShakesForASecondThenRestsForTheLoopInterval) {
    auto effect = eng::SceneObject::create("spark");
    // An offset that must not survive in the clone: the decoration is placed at the centre of its
    // new parent, whatever the position of the source object.
    effect->transform().set_local_position({7, 7, 0});
    auto& a = element(Type::Shake);
    a.Effect = effect;
    auto kid = eng::SceneObject::create("kid", &a.transform());
    a.PlayAnimation();
    ASSERT_TRUE(a.currentEffect());
    EXPECT_EQ(a.transform().child(0).owner().name(), "spark(Clone)");
    EXPECT_EQ(a.currentEffect()->transform().local_position(), Vec3{});
    // The kid was the first child until the decoration was put in front of it, which moved it from
    // index 0 to 1.
    EXPECT_EQ(kid->transform().sibling_index(), 1);
    // The widest swing over the next `frames` frames.
    auto widest = [&](int frames) {
        float w = 0;
        for (int i = 0; i < frames; ++i) {
            step(1, kAnimDt);
            w = std::max(w, std::fabs(z_angle(a.transform())));
        }
        return w;
    };
    // Seven frames at a time leave out the moments at 1 s and 2 s where shaking and resting meet;
    // the single steps between the calls pass over them. The windows cover 0.125 to 0.875 s, 1.125
    // to 1.875 s and 2.125 to 2.875 s.
    float first = widest(7);  // to 0.875 s
    EXPECT_GT(first, 5);
    EXPECT_LE(first, 30.01f);
    step(1, kAnimDt);
    EXPECT_LT(widest(7), 1e-3);  // from 1 s to 2 s: still
    step(1, kAnimDt);
    EXPECT_GT(widest(7), 5);  // and again
    // Playing again must reuse the existing decoration. The loop counts children by the clone's
    // name, so a second clone would give 2.
    a.PlayAnimation();
    int decorations = 0;
    for (int i = 0; i < a.transform().child_count(); ++i)
        decorations += a.transform().child(i).owner().name() == "spark(Clone)";
    EXPECT_EQ(decorations, 1);  // made once
}

// The four loops run side by side on one clock, so a step serves several checks. Their times
// differ: breath returns to full scale every 2 s, floating needs 4 s for a full round, and the
// jump is a hop of 0.5 s followed by a rest of 1 s.
TEST_F(UiAnimationTest, LoopingAnimationsRepeatTheirCycle) {
    auto& breath = element(Type::BreathScale);
    breath.transform().set_local_scale({2, 2, 2});
    auto& floating = element(Type::Floating, Play::Custom, {0, 100, 0});
    auto& flash = element(Type::Flash);
    auto& jump = element(Type::Jump, Play::Custom, {0, 10, 0});
    for (ZRUIAnimation* a : {&breath, &floating, &flash, &jump}) a->PlayAnimation();
    auto* group = flash.owner().get<eng::CanvasGroup>();
    // Playing moves the element at once to the low end, 20 below its place at 100. It climbs to
    // 120 by 2 s and is back at 80 by 4 s.
    EXPECT_EQ(floating.transform().local_position().y, 80);
    EXPECT_EQ(group->alpha, 0);
    seconds(0.25f);
    EXPECT_NEAR(jump.transform().local_position().y, 30, 1e-3);  // the top of the hop
    seconds(0.75f);  // 1 s
    EXPECT_NEAR(breath.transform().local_scale().x, 1.9f, 1e-4);
    EXPECT_NEAR(group->alpha, 1, 1e-4);
    EXPECT_NEAR(jump.transform().local_position().y, 10, 1e-3);  // resting through the interval
    seconds(0.5f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4);  // halfway down to 0.5
    seconds(0.25f);
    // The first hop ends at 0.5 s and the rest at 1.5 s, so the second hop reaches its top, 20
    // above the place at 10, a quarter of a second later.
    EXPECT_NEAR(jump.transform().local_position().y, 30, 1e-3);  // hopping again at 1.75 s
    seconds(0.25f);  // 2 s
    EXPECT_NEAR(breath.transform().local_scale().x, 2, 1e-4);
    EXPECT_NEAR(floating.transform().local_position().y, 120, 1e-3);
    seconds(1);  // 3 s: the next cycles begin from their starts
    EXPECT_NEAR(breath.transform().local_scale().x, 1.9f, 1e-4);
    EXPECT_NEAR(group->alpha, 1, 1e-4);
    seconds(1);  // 4 s
    EXPECT_NEAR(floating.transform().local_position().y, 80, 1e-3);
}

TEST_F(UiAnimationTest, AutoPlayRunsOnEveryEnableAndTheCallbackStaysSet) {
    auto go = eng::SceneObject::create("auto", &panel->transform());
    go->set_active(false);
    auto& a = go->add<ZRUIAnimation>();
    a.ChoseAnimationType = Type::PopIn;
    // The play type is left at its default, AutoPlay. The callback is set before the object wakes,
    // because waking it starts the animation.
    a.SetAnimationFinishCallBack(count());
    go->set_active(true);
    EXPECT_TRUE(a.currentTween());
    seconds(0.5f);
    EXPECT_EQ(finished, 1);
    go->set_active(false);
    go->set_active(true);
    // Enabling again starts from the beginning: the element drops back to zero scale at once
    // although the first run had ended at full size.
    EXPECT_EQ(go->transform().local_scale(), Vec3{});
    seconds(0.5f);
    EXPECT_EQ(finished, 2);

    // Custom builds nothing, and an element without AutoKillOnDisable keeps its tween.
    auto& custom = element(Type::Custom);
    custom.PlayAnimation();
    EXPECT_FALSE(custom.currentTween());
    auto& kept = element(Type::PopIn);
    kept.AutoKillOnDisable = false;
    kept.PlayAnimation();
    kept.owner().set_active(false);
    EXPECT_TRUE(kept.currentTween());
}

TEST_F(UiAnimationTest, IgnoringTheTimeScale) {
    // With a scale of zero the frames still run, but scaled time stands still. The first element
    // keeps the zero scale it got when it started, while the one on unscaled time finishes.
    eng::Time::set_time_scale(0);
    auto& scaled = element(Type::PopIn);
    auto& unscaled = element(Type::PopIn);
    unscaled.IgnoreTimeScale = true;
    scaled.PlayAnimation();
    unscaled.PlayAnimation();
    seconds(0.5f);
    EXPECT_EQ(scaled.transform().local_scale(), Vec3{});
    EXPECT_EQ(unscaled.transform().local_scale(), Vec3::one());
}

TEST_F(UiAnimationTest, TemplatesCarryTheSettingsAndTheDecoration) {
    // The templates name their component types as text, so the UI classes are registered before
    // anything is loaded.
    RegisterUiClasses();
    auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "UI");
    // The flags are the opposite of the defaults the other tests work with, such as looping, world
    // space and killing on disable. A field the loader skipped would keep its default and fail its
    // check below.
    std::ofstream(root / "UI" / "Pop.prefab") << R"({"format": "zr.template/1", "root": {"name": "Pop",
      "components": [{"type": "LayoutRect"},
        {"type": "ZRUIAnimation", "ChoseAnimationType": "Shake", "PlayType": "PlayOnHide", "AnimationDuration": 0.8,
         "Delay": 0.2, "LoopInterval": 3, "IsLoop": false, "TweenEase": "OutBack", "IsUseTweenEase": false,
         "Curve": [[0, 0], [2, 1]], "IsWordSpace": false, "IsOutOfScreen": true, "IsSnapping": true,
         "TargetValue": [1, 2, 3], "IgnoreTimeScale": true, "AutoKillOnDisable": false, "myLocalScale": [2, 2, 2],
         "Effect": {"ref": "spark"}}],
      "children": [{"id": "spark", "name": "Spark", "active": false}]}})";
    // "Sometimes" is not a play type. The test expects the whole load to fail in that case, not a
    // fallback to a default value.
    std::ofstream(root / "UI" / "Bad.prefab") << R"({"format": "zr.template/1", "root": {"components": [
        {"type": "ZRUIAnimation", "PlayType": "Sometimes"}]}})";
    eng::assets::BuiltIn::set_root(root);
    auto proto = eng::assets::BuiltIn::load("UI/Pop", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(proto);
    auto copy = eng::instantiate(*static_cast<eng::SceneObject*>(proto.get()));
    auto* a = copy->get<ZRUIAnimation>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ChoseAnimationType, Type::Shake);
    EXPECT_EQ(a->PlayType, Play::PlayOnHide);
    EXPECT_FLOAT_EQ(a->AnimationDuration, 0.8f);
    EXPECT_FLOAT_EQ(a->Delay, 0.2f);
    EXPECT_FLOAT_EQ(a->LoopInterval, 3);
    EXPECT_FALSE(a->IsLoop);
    EXPECT_EQ(a->TweenEase, eng::tween::Ease::OutBack);
    EXPECT_FALSE(a->IsUseTweenEase);
    // The curve runs from 0 at time 0 to 1 at time 2, so time 1 is its middle and gives 0.5.
    EXPECT_FLOAT_EQ(a->Curve.evaluate(1), 0.5f);
    EXPECT_FALSE(a->IsWordSpace);
    EXPECT_TRUE(a->IsOutOfScreen);
    EXPECT_TRUE(a->IsSnapping);
    EXPECT_EQ(a->TargetValue, (Vec3{1, 2, 3}));
    EXPECT_TRUE(a->IgnoreTimeScale);
    EXPECT_FALSE(a->AutoKillOnDisable);
    EXPECT_EQ(a->myLocalScale, (Vec3{2, 2, 2}));
    // The copy's decoration is the copy's own child.
    ASSERT_TRUE(a->Effect);
    // The template's reference points at the prototype's child. Instantiating has to redirect it
    // to the matching child of the copy, or two copies would share one decoration.
    EXPECT_EQ(a->Effect->parent(), copy.get());

    // Defaults: a custom animation that plays by itself.
    ZRUIAnimation fresh;
    EXPECT_EQ(fresh.ChoseAnimationType, Type::Custom);
    EXPECT_EQ(fresh.PlayType, Play::AutoPlay);
    EXPECT_EQ(fresh.TweenEase, eng::tween::Ease::InOutQuad);
    EXPECT_FLOAT_EQ(fresh.Curve.evaluate(0.5f), 0.5f);

    EXPECT_FALSE(eng::assets::BuiltIn::load("UI/Bad", &eng::rt::type_of<eng::SceneObject>()));
}

}  // namespace
