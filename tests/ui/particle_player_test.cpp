// The particle-effect player: single plays that replace each other, counted
// plays, always-on effects, a missing template and the game time scale.
#include <gtest/gtest.h>

#include "engine/particle_system.h"
#include "engine/runtime.h"
#include "tests/ui/effects_fixture.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace {

// Drives ParticleEffectPlayCtrl through simulated frames and checks when its effect is shown,
// hidden, restarted and destroyed, and when its callback runs. SetUp writes two templates and puts
// a fresh player on a host object, which the tests share. A typical test queues a play, advances
// time with step or run_for, then inspects EffectGO, the system's play count or a counter bumped
// by the callback. Time must be advanced for a play to appear or finish, because PlayOnce leaves
// its effect hidden until the next step.
class ParticlePlayerTest : public testing_support::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The longest system (0.5 s) sets the length of a play.
        write("Effects/Burst.prefab",
              R"({"format":"zr.template/1","root":{"name":"Burst","components":[{"type":"LayoutRect"},)"
              R"({"type":"ParticleSystem","duration":0.3,"play_on_awake":true}],)"
              R"("children":[{"name":"Sparks","components":[{"type":"ParticleSystem","duration":0.5,"play_on_awake":true}]}]}})");
        // Loads successfully but holds no particle system, which sets it apart from a path that
        // has no template.
        write("Effects/Empty.prefab", R"({"format":"zr.template/1","root":{"name":"Empty","components":[]}})");
        host = eng::SceneObject::create("Host", &panel->transform());
        player = &host->add<ParticleEffectPlayCtrl>();
    }
    // The callback keeps a reference to n, so the counter must outlive every step that could still
    // run the callback.
    ZRCallBackVoid counter(int& n) {
        return ZRCallBackVoid([&n] { ++n; });
    }
    eng::Ref<eng::SceneObject> host;
    ParticleEffectPlayCtrl* player = nullptr;
};

TEST_F(ParticlePlayerTest, APlayLastsTheLongestSystemAndHidesTheEffectAfterwards) {
    int done = 0;
    player->PlayOnce("Effects/Burst", counter(done));
    eng::SceneObject* fx = player->EffectGO();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Burst");
    EXPECT_EQ(fx->parent(), host.get());
    EXPECT_EQ(eng::LayoutRect::of(*fx)->size_delta(), (eng::Vec2{0, 0}));
    EXPECT_FALSE(fx->active_self()) << "hidden until the player's step";
    EXPECT_FLOAT_EQ(player->MaxParticleDuration(), 0.5f);
    // Taken as a baseline, so the check after the step measures only the restart caused by showing
    // the effect.
    int plays = fx->get<eng::ParticleSystem>()->play_count();
    step(1, 0.1f);
    EXPECT_TRUE(fx->active_self());
    EXPECT_EQ(fx->get<eng::ParticleSystem>()->play_count(), plays + 1) << "showing restarts the systems";
    run_for(0.35f, 0.1f);
    EXPECT_TRUE(fx->active_self());
    EXPECT_EQ(done, 0);
    run_for(0.2f, 0.1f);
    EXPECT_FALSE(fx->active_self());
    EXPECT_EQ(done, 1);
    // Another second, twice the play length, shows that the callback does not repeat.
    run_for(1, 0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(ParticlePlayerTest, ASecondPlayOnceReplacesTheFirstAndItsCallback) {
    int first = 0, second = 0;
    player->PlayOnce("Effects/Burst", counter(first));
    // A Ref tests false once its object is destroyed, so the first instance can still be checked
    // after it is replaced.
    eng::Ref<eng::SceneObject> a(player->EffectGO());
    player->PlayOnce("Effects/Burst", counter(second));
    step();
    EXPECT_FALSE(a) << "the first instance is destroyed";
    run_for(1, 0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(host->children().size(), 1u);
}

TEST_F(ParticlePlayerTest, CountedPlaysFollowEachOtherWithAHiddenFrameBetween) {
    player->LoadEffectForPlayByCount("Effects/Burst");
    eng::SceneObject* fx = player->EffectGO();
    int plays = fx->get<eng::ParticleSystem>()->play_count();
    for (int i = 0; i < 3; ++i) player->PlayEffByAddCount();
    EXPECT_EQ(player->PlayCount(), 3);
    int hidden_frames = 0;
    bool was_shown = false;
    for (int f = 0; f < 40; ++f) {
        step(1, 0.1f);
        // Counts only changes from shown to hidden, so the idle frames after the last play add
        // nothing. Three plays give 3; plays running together without a gap would give 1.
        if (!fx->active_self() && was_shown) ++hidden_frames;
        was_shown = fx->active_self();
    }
    EXPECT_EQ(fx->get<eng::ParticleSystem>()->play_count(), plays + 3) << "each play restarts the effect";
    EXPECT_EQ(hidden_frames, 3) << "a hidden frame after each play";
    EXPECT_EQ(player->PlayCount(), 0);
}

TEST_F(ParticlePlayerTest, AnEffectWithoutSystemsIsNotCounted) {
    player->LoadEffectForPlayByCount("Effects/Empty");
    player->PlayEffByAddCount();
    EXPECT_EQ(player->PlayCount(), 0);
}

TEST_F(ParticlePlayerTest, AMissingTemplateLogsAndStillCallsBackNextFrame) {
    int done = 0;
    player->PlayOnce("Effects/Nothing", counter(done));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有找到此预置：Effects/Nothing.prefab"));
    EXPECT_EQ(player->EffectGO(), nullptr);
    // The error is logged during the call, but the callback waits for the next step.
    EXPECT_EQ(done, 0);
    step();
    EXPECT_EQ(done, 1);
}

TEST_F(ParticlePlayerTest, HalfTheTimeScaleMakesAPlayTwiceAsLong) {
    eng::Time::set_time_scale(0.5f);
    int done = 0;
    player->PlayOnce("Effects/Burst", counter(done));
    step(1, 0.1f);
    // Nine steps of 0.1 s at half scale give 0.45 s, short of the 0.5 s play; the two steps below
    // bring it to 0.55 s.
    step(9, 0.1f);  // 0.45 s of game time after the first step
    EXPECT_EQ(done, 0);
    step(2, 0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(ParticlePlayerTest, AlwaysOnEffectsStayUntilTheyAreAllDestroyed) {
    player->PlayByAllActive("Effects/Burst");
    eng::Ref<eng::SceneObject> a(player->EffectGO());
    // This load makes a second instance current without removing the always-on one. It stays
    // hidden because no play is counted.
    player->LoadEffectForPlayByCount("Effects/Burst");
    eng::Ref<eng::SceneObject> b(player->EffectGO());
    run_for(2, 0.1f);
    EXPECT_TRUE(a->active_self());
    EXPECT_FALSE(b->active_self());
    player->DestorySelf();
    EXPECT_FALSE(b) << "the current one goes at once";
    step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(host) << "the player stays";
}

TEST_F(ParticlePlayerTest, StopHidesTheEffect) {
    player->PlayByAllActive("Effects/Burst");
    player->stopCoroutine();
    // No step runs in between, so the effect must already be hidden when stopCoroutine returns.
    EXPECT_FALSE(player->EffectGO()->active_self());
}

}  // namespace

namespace {

TEST_F(ParticlePlayerTest, ACallbackMayStartTheNextPlay) {
    int second = 0;
    // Starts a new play from inside the first one's completion, so finishing the first must not
    // discard the effect or callback just set.
    ZRCallBackVoid next([&] { player->PlayOnce("Effects/Burst", counter(second)); });
    player->PlayOnce("Effects/Burst", next);
    // 0.7 s outlasts one 0.5 s play but not two, so the second is still pending here and ends in
    // the next run.
    run_for(0.7f, 0.1f);
    eng::Ref<eng::SceneObject> fx(player->EffectGO());
    ASSERT_TRUE(fx);
    run_for(0.7f, 0.1f);
    EXPECT_EQ(second, 1);
}

}  // namespace
