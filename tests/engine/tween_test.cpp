#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/shortcuts.h"
#include "tests/support/engine_fixture.h"

namespace tw = eng::tween;
using testing_support::EngineTest;

namespace {

constexpr float kDt = 0.125f;

class TweenTest : public EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;
    auto to(float end, float duration) {
        return tw::to<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    tw::Callback note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenTest, EasesMatchTheirClosedForms) {
    struct Case {
        tw::Ease ease;
        float t, want;
    };
    for (const Case& c : {Case{tw::Ease::Linear, 0.25f, 0.25f}, Case{tw::Ease::InQuad, 0.5f, 0.25f},
                          Case{tw::Ease::OutQuad, 0.5f, 0.75f}, Case{tw::Ease::InOutQuad, 0.25f, 0.125f},
                          Case{tw::Ease::InCubic, 0.5f, 0.125f}, Case{tw::Ease::OutCubic, 0.5f, 0.875f},
                          Case{tw::Ease::InOutSine, 0.5f, 0.5f}, Case{tw::Ease::InSine, 1, 1},
                          // Back-in stays below 0 until about 63 % of the way.
                          Case{tw::Ease::InBack, 0.5f, -0.0876975f}, Case{tw::Ease::InBack, 1, 1}}) {
        EXPECT_NEAR(tw::evaluate(c.ease, c.t), c.want, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    }
    EXPECT_LT(tw::evaluate(tw::Ease::InBack, 0.62f), 0);
    EXPECT_GT(tw::evaluate(tw::Ease::InBack, 0.64f), 0);
    EXPECT_EQ(tw::kDefaultEase, tw::Ease::OutQuad);
}

TEST_F(TweenTest, DelayCapturesTheStartAfterwardsAndCompletesOnce) {
    auto t = to(10, 1);
    t->set_delay(0.5f).set_ease(tw::Ease::Linear).on_complete(note("done")).on_kill(note("killed"));
    step(1, kDt);  // made before this frame: advances now
    value = 2;     // changed during the delay: the tween starts from here
    step(3, kDt);
    EXPECT_EQ(value, 2);
    step(1, kDt);  // 0.625: 0.125 into the tween
    EXPECT_FLOAT_EQ(value, 3);
    step(7, kDt);
    EXPECT_FLOAT_EQ(value, 10);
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
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(events, std::vector<std::string>{"yoyo"});

    value = 0;
    auto restart = to(4, 1);
    restart->set_ease(tw::Ease::Linear).set_loops(3);
    step(10, kDt);  // 1.25 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(value, 1);
    step(14, kDt);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_FALSE(restart->active());
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    eng::Time::set_time_scale(0);
    float other = 0;
    auto scaled = tw::to<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f);
    to(1, 1)->set_unscaled().set_ease(tw::Ease::Linear);
    step(4, kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(scaled->active());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto a = to(8, 1);
    a->on_complete(note("a"));
    step(2, kDt);
    float held = value;
    a->kill();
    step(2, kDt);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(events.empty());

    auto b = to(8, 1);
    b->set_id("group").on_complete(note("b"));
    step(1, kDt);
    EXPECT_EQ(tw::kill_id("group", true), 1);
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_EQ(events, std::vector<std::string>{"b"});
    EXPECT_EQ(tw::kill_id("group", true), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsWithoutCompleting) {
    auto obj = eng::SceneObject::create("Moving");
    auto t = tw::move_local(obj->transform(), {8, 0, 0}, 1);
    t->on_complete(note("complete")).on_kill(note("kill"));
    step(2, kDt);
    eng::destroy(*obj);
    step(1, kDt);  // destroyed at the end of this frame
    step(1, kDt);  // dies before it would update
    EXPECT_FALSE(t->active());
    EXPECT_EQ(events, std::vector<std::string>{"kill"});

    auto other = eng::SceneObject::create("Other");
    tw::scale(other->transform(), {2, 2, 2}, 1);
    EXPECT_EQ(tw::kill_target(other->transform(), true), 1);
    EXPECT_EQ(other->transform().local_scale(), (eng::Vec3{2, 2, 2}));
}

TEST_F(TweenTest, SequenceTimelineWithInsertJoinIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    auto make = [](float& v, float end, float d) {
        auto t = tw::to<float>([&v] { return v; }, [&v](float x) { v = x; }, end, d);
        t->set_ease(tw::Ease::Linear);
        return t;
    };
    auto seq = tw::sequence();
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
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(events.back(), "after a");
    step(4, kDt);  // 1.5: the interval is over, c begins
    EXPECT_EQ(c, 0);
    step(4, kDt);  // 2.0
    EXPECT_FLOAT_EQ(c, 2);
    step(4, kDt);
    EXPECT_FLOAT_EQ(c, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.25", "after a", "done"}));
    EXPECT_EQ(tw::running_count(), 0u);
}

}  // namespace
