/*
 * Drives tweens, sequences and shortcuts through engine frames of a chosen length and compares the
 * values they write between frames. A tween runs from its creation without being started, so a
 * test sets its ease, loops and callbacks before the first step. Most checks use a linear ease,
 * which lets a value be worked out from the elapsed time. Callbacks append to one event list,
 * whose order shows when completion and kill notices come. Animation curves, Euler angles and
 * relative bounds are checked alongside, mostly without frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/tween/curve.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "tests/support/engine_fixture.h"

namespace tw = eng::tween;
using testing_support::EngineTest;

namespace {

// An eighth is exact in binary, so eight steps make precisely one second and the checks that fall
// right on a boundary don't drift.
constexpr float kDt = 0.125f;

class TweenTest : public EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;
    // Builds a tween on `value` through a getter and a setter. Both hold `this`, so the tween may
    // run only while the fixture lives. The start is read through the getter when the tween
    // begins, not here.
    auto to(float end, float duration) {
        return tw::to<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // The text is copied into the callback, which appends it when it fires, so `events` keeps the
    // order of firing.
    tw::Callback note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenTest, EasesMatchTheirClosedForms) {
    struct Case {
        tw::Ease ease;
        float t, want;
    };
    // Values follow from the formulas: out-quad at 0.5 is 1 - 0.5^2 = 0.75, and in-circ at 0.6 is
    // 1 - 0.8 = 0.2. Between bounces the curve dips by the hop's height: 1 - 1/4 = 0.75 and 1 -
    // 1/64 = 0.984375.
    for (const Case& c : {Case{tw::Ease::Linear, 0.25f, 0.25f}, Case{tw::Ease::InQuad, 0.5f, 0.25f},
                          Case{tw::Ease::OutQuad, 0.5f, 0.75f}, Case{tw::Ease::InOutQuad, 0.25f, 0.125f},
                          Case{tw::Ease::InCubic, 0.5f, 0.125f}, Case{tw::Ease::OutCubic, 0.5f, 0.875f},
                          Case{tw::Ease::InOutSine, 0.5f, 0.5f}, Case{tw::Ease::InSine, 1, 1},
                          // Back-in stays below 0 until about 63 % of the way.
                          Case{tw::Ease::InBack, 0.5f, -0.0876975f}, Case{tw::Ease::InBack, 1, 1},
                          // Out-bounce: the first fall lands at 1/2.75, then three hops of 1/4, 1/16, 1/64.
                          Case{tw::Ease::OutBounce, 0, 0}, Case{tw::Ease::OutBounce, 1 / 2.75f, 1},
                          Case{tw::Ease::OutBounce, 0.5f, 0.765625f}, Case{tw::Ease::OutBounce, 1.5f / 2.75f, 0.75f},
                          Case{tw::Ease::OutBounce, 2.625f / 2.75f, 0.984375f}, Case{tw::Ease::OutBounce, 1, 1},
                          Case{tw::Ease::InQuint, 0.5f, 0.03125f}, Case{tw::Ease::InQuint, 1, 1},
                          // In-circ: a quarter circle, 1 - sqrt(1 - t²).
                          Case{tw::Ease::InCirc, 0.6f, 0.2f}, Case{tw::Ease::InCirc, 1, 1}}) {
        EXPECT_NEAR(tw::evaluate(c.ease, c.t), c.want, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    }
    // The two samples lie on either side of the point near 0.63 where back-in crosses 0.
    EXPECT_LT(tw::evaluate(tw::Ease::InBack, 0.62f), 0);
    EXPECT_GT(tw::evaluate(tw::Ease::InBack, 0.64f), 0);
    // A tween with no ease set gets this one, so tests that compute linear values must set theirs.
    EXPECT_EQ(tw::kDefaultEase, tw::Ease::OutQuad);
}

TEST_F(TweenTest, DelayCapturesTheStartAfterwardsAndCompletesOnce) {
    auto t = to(10, 1);
    t->set_delay(0.5f).set_ease(tw::Ease::Linear).on_complete(note("done")).on_kill(note("killed"));
    step(1, kDt);  // made before this frame: advances now
    value = 2;     // changed during the delay: the tween starts from here
    // Four steps use up exactly the 0.5 s of delay, and the tween has not written yet.
    step(3, kDt);
    EXPECT_EQ(value, 2);
    step(1, kDt);  // 0.625: 0.125 into the tween
    // From 2 towards 10, an eighth of the way: 2 + 8 * 0.125 = 3. With the start taken at creation
    // it would be 1.25.
    EXPECT_FLOAT_EQ(value, 3);
    step(7, kDt);
    EXPECT_FLOAT_EQ(value, 10);
    // Completing also ends the tween, so the kill notice follows the completion.
    EXPECT_EQ(events, (std::vector<std::string>{"done", "killed"}));
    EXPECT_FALSE(t->active());
    EXPECT_EQ(tw::running_count(), 0u);
}

TEST_F(TweenTest, YoyoAndRestartLoops) {
    auto yoyo = to(4, 1);
    yoyo->set_ease(tw::Ease::Linear).set_loops(2, tw::LoopType::Yoyo).on_complete(note("yoyo"));
    step(12, kDt);  // 1.5 s: half-way back
    EXPECT_FLOAT_EQ(value, 2);
    step(4, kDt);
    // An even number of yoyo loops ends back at the start, and completion is reported once for all
    // loops, not for each.
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(events, std::vector<std::string>{"yoyo"});

    value = 0;
    auto restart = to(4, 1);
    restart->set_ease(tw::Ease::Linear).set_loops(3);
    step(10, kDt);  // 1.25 s: a quarter into the second loop
    // No loop type is given, so the second loop starts again from 0: a quarter of 4 is 1.
    EXPECT_FLOAT_EQ(value, 1);
    step(14, kDt);
    // After the third loop the value rests at the end and doesn't jump back to the start.
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_FALSE(restart->active());
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    eng::Time::set_time_scale(0);
    float other = 0;
    auto scaled = tw::to<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f);
    // The handle is dropped at the end of this statement and the tween runs on, so the caller need
    // not keep it.
    to(1, 1)->set_unscaled().set_ease(tw::Ease::Linear);
    step(4, kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(other, 0);
    // No scaled time has passed, so this one waits rather than ends.
    EXPECT_TRUE(scaled->active());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto a = to(8, 1);
    a->on_complete(note("a"));
    step(2, kDt);
    float held = value;
    // Without an argument the kill leaves the value where it is and the completion callback
    // silent.
    a->kill();
    step(2, kDt);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(events.empty());

    auto b = to(8, 1);
    b->set_id("group").on_complete(note("b"));
    step(1, kDt);
    // The result is the number of tweens killed. Passing true first takes each to its end value, 8
    // here, and runs its completion.
    EXPECT_EQ(tw::kill_id("group", true), 1);
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_EQ(events, std::vector<std::string>{"b"});
    // The id finds nothing once its tween is gone.
    EXPECT_EQ(tw::kill_id("group", true), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsWithoutCompleting) {
    auto obj = eng::SceneObject::create("Moving");
    auto t = tw::move_local(obj->transform(), {8, 0, 0}, 1);
    t->on_complete(note("complete")).on_kill(note("kill"));
    step(2, kDt);
    // Destruction is put off to the end of the next frame, so two steps are needed: one in which
    // the object goes, one in which the tween finds its target gone.
    eng::destroy(*obj);
    step(1, kDt);  // destroyed at the end of this frame
    step(1, kDt);  // dies before it would update
    EXPECT_FALSE(t->active());
    EXPECT_EQ(events, std::vector<std::string>{"kill"});

    auto other = eng::SceneObject::create("Other");
    tw::scale(other->transform(), {2, 2, 2}, 1);
    // No frame has run since the tween was made, yet completing it still writes the full end
    // value.
    EXPECT_EQ(tw::kill_target(other->transform(), true), 1);
    EXPECT_EQ(other->transform().local_scale(), (eng::Vec3{2, 2, 2}));
}

TEST_F(TweenTest, SequenceTimelineWithInsertJoinIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    // `v` refers to the caller's variable, and the lambdas capture that, so they stay valid after
    // this returns. The variables must outlive the tween.
    auto make = [](float& v, float end, float d) {
        auto t = tw::to<float>([&v] { return v; }, [&v](float x) { v = x; }, end, d);
        t->set_ease(tw::Ease::Linear);
        return t;
    };
    auto seq = tw::sequence();
    // Append goes at the end of the timeline, and join starts with the tween appended before it.
    // That gives a from 0 to 1, b from 0 to 0.5, a callback at 1, a pause to 1.5 and c to 2.5.
    // Inserts take a fixed time: d runs from 0.75 to 1.25 and a callback sits at 0.25. Neither
    // moves the end.
    seq->append(make(a, 1, 1))
        .join(make(b, 2, 0.5f))
        .append_callback(note("after a"))
        .append_interval(0.5f)
        .append(make(c, 4, 1))
        .insert(0.75f, make(d, 1, 0.5f))
        .insert_callback(0.25f, note("at 0.25"));
    seq->on_complete(note("done"));
    EXPECT_FLOAT_EQ(seq->duration(), 2.5f);
    step(2, kDt);  // 0.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(events, std::vector<std::string>{"at 0.25"});
    step(4, kDt);  // 0.75: the inserted tween begins
    EXPECT_EQ(d, 0);
    step(2, kDt);  // 1.0
    // d is 0.25 s into its 0.5 s, so half-way.
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(events.back(), "after a");
    step(4, kDt);  // 1.5: the interval is over, c begins
    EXPECT_EQ(c, 0);
    step(4, kDt);  // 2.0
    // c began at 1.5, so half of its second has passed: half of 4.
    EXPECT_FLOAT_EQ(c, 2);
    step(4, kDt);
    EXPECT_FLOAT_EQ(c, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.25", "after a", "done"}));
    // Children belong to the sequence, so none is left running by itself.
    EXPECT_EQ(tw::running_count(), 0u);
}

TEST_F(TweenTest, AKillFromASequencesOwnCallbackEndsThatPass) {
    // A callback at the timeline's start, before two children that begin there
    // too, and a second callback after it: the kill must end the pass.
    struct Case {
        bool complete;
        float want_x, want_y;
        std::vector<std::string> want_events;
    };
    // Completing takes both children to their ends and still runs the later callback before the
    // two notices. Without completing, the children are never moved and the later callback is
    // skipped.
    for (const Case& c : {Case{true, 100, 10, {"kill", "later", "done", "killed"}},
                          Case{false, 0, 0, {"kill", "killed"}}}) {
        events.clear();
        float x = 0, y = 0;
        auto make = [](float& v, float end) {
            auto t = tw::to<float>([&v] { return v; }, [&v](float n) { v = n; }, end, 1);
            t->set_ease(tw::Ease::Linear);
            return t;
        };
        auto seq = tw::sequence();
        // A plain pointer, since a copy of the handle inside the callback would have the sequence
        // hold itself.
        tw::Sequence* self = seq.get();
        bool complete = c.complete;
        seq->append_callback([this, self, complete] {
               events.push_back("kill");
               self->kill(complete);
           })
            .append(make(x, 100))
            .join(make(y, 10))
            .insert_callback(0, note("later"));
        seq->on_complete(note("done")).on_kill(note("killed"));
        // The callback at time 0 fires in the first of these steps. If the pass went on after the
        // kill, x would show a linear value such as 25 at 0.25 s.
        step(2, kDt);
        EXPECT_EQ(x, c.want_x) << c.complete;
        EXPECT_EQ(y, c.want_y) << c.complete;
        EXPECT_EQ(events, c.want_events) << c.complete;
        EXPECT_FALSE(seq->active());
        // More frames must change nothing: a killed sequence gets no further updates and sends no
        // second notice.
        step(4, kDt);
        EXPECT_EQ(x, c.want_x) << c.complete;
        EXPECT_EQ(events, c.want_events) << c.complete;
    }
}

TEST_F(TweenTest, AKillWithoutCompletingFromTheLastCallbackRunsNoCompletion) {
    // As from outside: stopped where it is, no completion, one kill notice.
    float x = 0;
    auto child = tw::to<float>([&x] { return x; }, [&x](float n) { x = n; }, 8.f, 1);
    child->set_ease(tw::Ease::Linear);
    auto seq = tw::sequence();
    tw::Sequence* self = seq.get();
    // The callback sits at 1 s, the very end of the timeline, so the kill comes in the pass that
    // would otherwise complete the sequence.
    seq->append(child).append_callback([self] { self->kill(false); });
    seq->on_complete(note("done")).on_kill(note("killed"));
    step(10, kDt);
    // The child finishes before the callback at its end runs, so the kill finds x already at 8.
    EXPECT_EQ(x, 8);
    EXPECT_EQ(events, std::vector<std::string>{"killed"});
    EXPECT_EQ(tw::running_count(), 0u);
}

TEST_F(TweenTest, CurvesInterpolateByHermiteAndWrap) {
    // Flat tangents between (0, 0) and (1, 1): the smoothstep 3s^2 - 2s^3.
    eng::AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Copies, so the wrap modes set below leave `smooth` holding its end values.
    eng::AnimationCurve loop = smooth, ping = smooth;
    loop.post_wrap = eng::WrapMode::Loop;
    loop.pre_wrap = eng::WrapMode::Loop;
    ping.post_wrap = eng::WrapMode::PingPong;
    // Infinite tangents on both sides of the segment make a step: it holds 2 until the next key's
    // time, then gives 5.
    eng::AnimationCurve step({{0, 2, 0, INFINITY}, {1, 5, INFINITY, 0}});
    eng::AnimationCurve slope = eng::AnimationCurve::linear(0, 0, 2, 4);
    struct Case {
        const char* what;
        const eng::AnimationCurve& curve;
        float t, want;
    };
    // Wrapped times are brought into 0 to 1 first: -0.75 loops to 0.25, and 1.25 in a ping-pong
    // reads 0.75, which is 1.6875 - 0.84375 = 0.84375.
    for (const Case& c : {Case{"smooth quarter", smooth, 0.25f, 0.15625f}, Case{"smooth half", smooth, 0.5f, 0.5f},
                          Case{"clamped before", smooth, -3, 0}, Case{"clamped after", smooth, 7, 1},
                          Case{"loop after", loop, 1.25f, 0.15625f}, Case{"loop before", loop, -0.75f, 0.15625f},
                          Case{"ping-pong back", ping, 1.25f, 0.84375f}, Case{"ping-pong again", ping, 2.25f, 0.15625f},
                          Case{"step holds", step, 0.9f, 2}, Case{"step ends", step, 1, 5},
                          Case{"linear", slope, 0.5f, 1}}) {
        EXPECT_NEAR(c.curve.evaluate(c.t), c.want, 1e-5) << c.what;
    }
    EXPECT_EQ(eng::AnimationCurve().evaluate(0.5f), 0);
    // A single key gives its value at any time.
    EXPECT_EQ(eng::AnimationCurve({{0.3f, 7, 0, 0}}).evaluate(9), 7);
}

TEST_F(TweenTest, ACurveEasesOverItsOwnTimeSpan) {
    // Keys over 0..2: progress p reads the curve at 2p.
    auto t = to(10, 1);
    t->set_ease(eng::AnimationCurve({{0, 0, 0, 0}, {2, 1, 0, 0}}));
    step(2, kDt);  // 0.25
    // A quarter of the way reads the curve at 0.5, which is s = 0.25 of its only segment: 0.15625,
    // times 10.
    EXPECT_NEAR(value, 1.5625f, 1e-4);
    step(6, kDt);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, EulerAnglesRoundTrip) {
    for (eng::Vec3 e : {eng::Vec3{0, 0, 90}, eng::Vec3{30, 0, 0}, eng::Vec3{0, 200, 0}, eng::Vec3{10, 20, 30},
                        eng::Vec3{350, 45, 300}}) {
        eng::Vec3 back = eng::euler_of(eng::quat_from_euler(e));
        // Compare the rotations: Euler triples are not unique.
        eng::Vec3 v{0.3f, -0.7f, 0.2f};
        eng::Vec3 a = eng::quat_from_euler(e).rotate(v), b = eng::quat_from_euler(back).rotate(v);
        EXPECT_NEAR((a - b).magnitude(), 0, 1e-4) << e.x << " " << e.y << " " << e.z;
        // Angles come back in 0 to 360 with 360 itself excluded, so a turn of -10 reads 350.
        for (float x : {back.x, back.y, back.z}) {
            EXPECT_GE(x, 0);
            EXPECT_LT(x, 360);
        }
    }
    // z first, then x, then y: a quarter turn about z takes x to y, which the turn about y keeps.
    eng::Vec3 r = eng::quat_from_euler({0, 90, 90}).rotate({1, 0, 0});
    EXPECT_NEAR(r.x, 0, 1e-5);
    EXPECT_NEAR(r.y, 1, 1e-5);
    EXPECT_NEAR(r.z, 0, 1e-5);
    EXPECT_NEAR(eng::euler_of(eng::quat_from_euler({0, 0, 350})).z, 350, 1e-3);
}

TEST_F(TweenTest, WorldMoveAndShortestRotation) {
    auto parent = eng::SceneObject::create("parent");
    parent->transform().set_local_position({100, 0, 0});
    parent->transform().set_local_scale({2, 2, 2});
    auto child = eng::SceneObject::create("child", &parent->transform());
    // The goal is in world units. The child starts at the parent's 100, so half-way is 120, which
    // is (120 - 100) / 2 = 10 in the parent's own units.
    auto mv = tw::move(child->transform(), {140, 20, 0}, 1);
    mv->set_ease(tw::Ease::Linear);
    // Set before the rotation tween is made. From 350 to 10 the short way is 20 degrees up through
    // 0, so half-way is 0.
    child->transform().set_local_rotation(eng::quat_from_euler({0, 0, 350}));
    auto rot = tw::rotate_local(child->transform(), {0, 0, 10}, 1);
    rot->set_ease(tw::Ease::Linear);
    step(4, kDt);  // halfway
    eng::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 120, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);
    EXPECT_NEAR(child->transform().local_position().x, 10, 1e-3);  // in the scaled parent's units
    // Through 0, not back through 180.
    float z = eng::euler_of(child->transform().local_rotation()).z;
    // Rounding may leave the angle just under 360, so it is folded to a small negative number
    // before the comparison.
    EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 1e-2);
    step(4, kDt);
    EXPECT_NEAR(child->transform().position().x, 140, 1e-3);
    EXPECT_NEAR(eng::euler_of(child->transform().local_rotation()).z, 10, 1e-2);
}

TEST_F(TweenTest, OneAxisScaleAndPivotLeaveTheOtherAxesFree) {
    auto go = eng::SceneObject::create("go");
    go->transform().set_local_scale({2, 3, 4});
    auto& rect = go->add<eng::LayoutRect>();
    rect.set_pivot({0.25f, 0.75f});
    auto sx = tw::scale_x(go->transform(), -1, 1);
    sx->set_ease(tw::Ease::Linear);
    auto px = tw::pivot_x(rect, 1, 1);
    px->set_ease(tw::Ease::Linear);
    step(4, kDt);  // halfway
    // Half-way from 2 to -1 is 0.5; the pivot goes from 0.25 to 1 and is at 0.625.
    EXPECT_NEAR(go->transform().local_scale().x, 0.5f, 1e-4);
    EXPECT_NEAR(rect.pivot().x, 0.625f, 1e-4);
    // Another mover of y meanwhile keeps its value.
    go->transform().set_local_scale({go->transform().local_scale().x, 5, 4});
    rect.set_pivot({rect.pivot().x, 0.1f});
    step(4, kDt);
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{-1, 5, 4}));
    EXPECT_NEAR(rect.pivot().x, 1, 1e-4);
    EXPECT_NEAR(rect.pivot().y, 0.1f, 1e-6);

    // The vertical pivot the same way, its x left to others.
    auto py = tw::pivot_y(rect, 1, 1);
    py->set_ease(tw::Ease::Linear);
    step(4, kDt);
    // The start is the y set above, 0.1, so half-way to 1 is 0.55.
    EXPECT_NEAR(rect.pivot().y, 0.55f, 1e-4);
    rect.set_pivot({0.3f, rect.pivot().y});
    step(4, kDt);
    EXPECT_NEAR(rect.pivot().y, 1, 1e-4);
    EXPECT_NEAR(rect.pivot().x, 0.3f, 1e-6);
}

TEST_F(TweenTest, AnAnchoredMoveSnapsToWholeUnitsOnlyWhenAsked) {
    auto go = eng::SceneObject::create("go");
    auto& free = go->add<eng::LayoutRect>();
    auto other = eng::SceneObject::create("other");
    auto& snapped = other->add<eng::LayoutRect>();
    tw::anchored(free, {-10, 10}, 1)->set_ease(tw::Ease::Linear);
    // The last argument turns the snapping on; the first tween leaves it at its default.
    tw::anchored(snapped, {-10, 10}, 1, true)->set_ease(tw::Ease::Linear);
    step(3, kDt);  // 0.375 of the way: -3.75, 3.75
    EXPECT_NEAR(free.anchored_position().x, -3.75f, 1e-4);
    // Rounded to the nearest unit, not cut towards 0, which would give -3 and 3.
    EXPECT_EQ(snapped.anchored_position(), (eng::Vec2{-4, 4}));
    step(5, kDt);
    EXPECT_EQ(snapped.anchored_position(), (eng::Vec2{-10, 10}));
}

TEST_F(TweenTest, LocalJumpHopsOverTheStraightPath) {
    auto go = eng::SceneObject::create("jumper");
    go->transform().set_local_position({0, 5, 0});
    auto jump = tw::jump_local(go->transform(), {8, 5, 0}, 20, 2, 1);
    jump->set_ease(tw::Ease::Linear);
    step(1, kDt);  // 1/8: the top of the first hop is at 1/4
    // Two hops share one second, so each lasts 0.5 s. An eighth is a quarter into the first hop,
    // where the parabola 4u(1 - u) is 0.75 of the height.
    EXPECT_NEAR(go->transform().local_position().y, 5 + 20 * 0.75f, 1e-3);
    step(1, kDt);
    // Along the path the move stays linear: a quarter of 8.
    EXPECT_NEAR(go->transform().local_position().x, 2, 1e-3);
    EXPECT_NEAR(go->transform().local_position().y, 25, 1e-3);
    step(2, kDt);  // between the hops: on the path
    EXPECT_NEAR(go->transform().local_position().y, 5, 1e-3);
    step(4, kDt);
    // The last frame lands on the goal exactly, with nothing left of the hop.
    EXPECT_EQ(go->transform().local_position(), (eng::Vec3{8, 5, 0}));
}

TEST_F(TweenTest, ShakeRotationIsSeededStaysWithinItsStrengthAndEndsWhereItBegan) {
    // Seeds, shakes a new object for one second and returns its z offset from the start after each
    // of 20 frames. Seeding comes first, so equal seeds give equal draws.
    auto run = [&](uint32_t seed) {
        eng::Random::set_seed(seed);
        auto go = eng::SceneObject::create("shaken");
        go->transform().set_local_rotation(eng::quat_from_euler({0, 0, 40}));
        auto shake = tw::shake_rotation(go->transform(), 1, {0, 0, 30}, 10, 90, false);
        shake->set_ease(tw::Ease::Linear);
        std::vector<float> zs;
        for (int i = 0; i < 20; ++i) {
            step(1, 0.05f);
            eng::Vec3 e = eng::euler_of(go->transform().local_rotation());
            EXPECT_NEAR(e.x, 0, 1e-2);
            EXPECT_NEAR(e.y, 0, 1e-2);
            // Starting at 40 with swings up to 30, the angle stays between 10 and 70 and never
            // wraps at 360, so a plain difference is enough.
            zs.push_back(e.z - 40);
        }
        return zs;
    };
    std::vector<float> first = run(7), again = run(7), other = run(8);
    // Exact equality is right here: the same seed and the same steps repeat the same arithmetic.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    float widest = 0;
    for (float z : first) {
        // The small margin covers rounding on the way through the quaternion.
        EXPECT_LE(std::fabs(z), 30.01f);
        widest = std::max(widest, std::fabs(z));
    }
    EXPECT_GE(widest, 15);  // randomness 90: every swing reaches half the strength
    EXPECT_NEAR(first.back(), 0, 1e-3);
}

TEST_F(TweenTest, PunchRotationGoesOutToThePunchSwingsBackByItsElasticityAndEndsWhereItBegan) {
    struct Case {
        float elasticity;
        float back;  // the swing past the start, degrees
    } cases[] = {{1, -20}, {0.5f, -10}, {0, 0}};
    for (const Case& c : cases) {
        auto go = eng::SceneObject::create("punched");
        go->transform().set_local_rotation(eng::quat_from_euler({0, 0, 10}));
        // Two swings a second over 0.75 s: out, back, home at thirds.
        auto punch = tw::punch_rotation(go->transform(), {0, 0, 40}, 0.75f, 2, c.elasticity);
        punch->set_ease(tw::Ease::Linear);
        auto z = [&] {
            // Angles are read back in 0 to 360, so the swing below 0 has to be folded: -10 reads
            // 350, less 10 is 340, and less 360 is -20.
            float e = eng::euler_of(go->transform().local_rotation()).z - 10;
            return e > 180 ? e - 360 : (e < -180 ? e + 360 : e);
        };
        // Each step is one third of the 0.75 s, so the samples fall on the turning points.
        step(1, 0.25f);
        EXPECT_NEAR(z(), 40, 1e-2) << c.elasticity;
        step(1, 0.25f);
        EXPECT_NEAR(z(), c.back, 1e-2) << c.elasticity;
        step(1, 0.25f);
        EXPECT_NEAR(z(), 0, 1e-2) << c.elasticity;
        EXPECT_TRUE(punch->is_complete());
    }
}

TEST_F(TweenTest, ARestartingSequenceShowsItsFirstChildFromItsStart) {
    // Two halves on one value: 1 -> 0.5, then 0.5 -> 1. Every loop begins at 1.
    auto first = to(0.5f, 1);
    first->set_ease(tw::Ease::Linear);
    // Set after `first` was made at 0, so the loop starting at 1 also shows that creation doesn't
    // fix the start.
    value = 1;
    auto second = to(1, 1);
    second->set_ease(tw::Ease::Linear);
    auto seq = tw::sequence();
    seq->append(first).append(second);
    // -1 loops without end, which is why the test has to kill the sequence itself.
    seq->set_loops(-1);
    std::vector<float> seen;
    for (int i = 0; i < 24; ++i) {
        step(1, 0.25f);
        seen.push_back(value);
    }
    for (int loop = 0; loop < 3; ++loop) {
        // A loop is 2 s, or 8 samples, and sample i is taken at (i + 1) / 4 s. Index 1 is thus
        // half-way down, 3 the bottom and 5 half-way up. Later loops match only if the first child
        // starts from 1 again.
        EXPECT_FLOAT_EQ(seen[loop * 8 + 1], 0.75f) << loop;  // 0.5 s into the loop
        EXPECT_FLOAT_EQ(seen[loop * 8 + 3], 0.5f) << loop;
        EXPECT_FLOAT_EQ(seen[loop * 8 + 5], 0.75f) << loop;
    }
    seq->kill();
}

TEST_F(TweenTest, RelativeBoundsCoverTheActiveSubtreeInTheRootsSpace) {
    auto root = eng::SceneObject::create("root");
    auto& r = root->add<eng::LayoutRect>();
    r.set_size_delta({100, 50});
    root->transform().set_local_position({300, 300, 0});
    root->transform().set_local_scale({3, 3, 3});  // the root's own space: its scale does not count
    auto kid = eng::SceneObject::create("kid", &root->transform());
    auto& k = kid->add<eng::LayoutRect>();
    k.set_size_delta({20, 20});
    kid->transform().set_local_position({80, 0, 0});
    auto hidden = eng::SceneObject::create("hidden", &root->transform());
    hidden->add<eng::LayoutRect>().set_size_delta({1000, 1000});
    // Were it counted, its 1000 units would far exceed the other two.
    hidden->set_active(false);
    eng::Bounds b = eng::relative_bounds(root->transform());
    // The root spans -50 to 50 and the kid 70 to 90, so together they are 140 wide with their
    // centre at 20. In height the kid's 20 lies within the root's 50.
    EXPECT_NEAR(b.min().x, -50, 1e-3);
    EXPECT_NEAR(b.max().x, 90, 1e-3);
    EXPECT_NEAR(b.size().y, 50, 1e-3);
    EXPECT_NEAR(b.center.x, 20, 1e-3);
    auto bare = eng::SceneObject::create("bare");
    // With no rectangle in the subtree the bounds have size zero.
    EXPECT_EQ(eng::relative_bounds(bare->transform()).size(), (eng::Vec3{}));
}

}  // namespace
