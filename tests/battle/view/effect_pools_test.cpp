// The battle's effect pools: attack effects reused by path and parked off
// screen, the null effect for a missing template, the teardown; deferred
// effects made at most 5 per tick of unscaled time into their placeholders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleEffectWithCtrlPool.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/json.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/unit_fixture_builder.h"

namespace {

using namespace BattleLogic;

// SetUp writes a template file for kSpark but none for kMissing, so a request for kMissing has to
// take the fallback path. Adding a file for it would leave the null effect untested.
constexpr const char* kSpark = "BuildOut/Art/Effect_q41/fx_spark.prefab";
constexpr const char* kMissing = "BuildOut/Art/Effect_q41/fx_gone.prefab";

class EffectPoolsTest : public testing_support::BattleClockFixture {
protected:
    // The base SetUp goes first because device_root is used right after it. Each template written
    // here is a bare root named after its file stem, with no components and no children, so any
    // child later found under a placeholder must be a delivered effect.
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        testing_support::UnitFixtureBuilder files(device_root / "Resources");
        for (const char* path : {kSpark, BattleEffectWithCtrlPool::kNullEffect, BFxPoolComp::kProxyPrefab,
                                 BFxPoolComp::kPrefab}) {
            const std::string name = eng::assets::stem_of(path);
            files.File(path, eng::json::dump(eng::Json{
                                 {"format", "zr.template/1"},
                                 {"root", {{"name", name}, {"components", eng::Json::array()},
                                           {"children", eng::Json::array()}}}}));
        }
    }
    // The pool is reached through a static instance and would outlive the test. Clearing it here
    // lets the next test start its idle counts at 0, and it is done while the base fixture is
    // still up.
    void TearDown() override {
        BattleEffectWithCtrlPool::Clear();
        BattleClockFixture::TearDown();
    }
    // A path without a queue and a path with an empty queue both give 0, so this can't tell "never
    // hidden" from "all taken out again".
    static int Count(const std::string& path) {
        auto* q = BattleEffectWithCtrlPool::GetInstance().IdleEffects(path);
        return q ? static_cast<int>(q->size()) : 0;
    }
    static int Children(const eng::Ref<eng::SceneObject>& go) {
        return go->transform().child_count();
    }
};

TEST_F(EffectPoolsTest, EffectsOfOnePathAreMadeOnlyAsOftenAsTheyAreInFlightAtOnce) {
    auto& pool = BattleEffectWithCtrlPool::GetInstance();
    auto first = pool.GetEffect(kSpark);
    auto second = pool.GetEffect(kSpark);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->gameObject.get(), second->gameObject.get());
    EXPECT_EQ(first->fxPath(), kSpark);
    BattleEffectWithCtrlPool::Hide(first);
    BattleEffectWithCtrlPool::Hide(second);
    EXPECT_EQ(Count(kSpark), 2);
    EXPECT_EQ(first->gameObject->transform().position(), (eng::Vec3{-10000, -15000, 0})) << "parked, not inactive";
    EXPECT_TRUE(first->gameObject->active_self());
    // Two requests with two idle effects empty the queue, and the order they come out in shows
    // that it is first in, first out.
    auto again = pool.GetEffect(kSpark);
    auto again2 = pool.GetEffect(kSpark);
    EXPECT_EQ(again, first) << "first hidden, first out";
    EXPECT_EQ(again2, second);
    EXPECT_EQ(Count(kSpark), 0);
}

TEST_F(EffectPoolsTest, AMissingTemplateGetsTheNullEffectWhichIsReusedLikeAnyOther) {
    auto& pool = BattleEffectWithCtrlPool::GetInstance();
    auto eff = pool.GetEffect(kMissing);
    ASSERT_TRUE(eff && eff->gameObject);
    EXPECT_EQ(eff->fxPath(), BattleEffectWithCtrlPool::kNullEffect);
    EXPECT_EQ(eff->gameObject->name(), "NullEffect(Clone)");
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty()) << "never an error";
    BattleEffectWithCtrlPool::Hide(eff);
    EXPECT_EQ(Count(BattleEffectWithCtrlPool::kNullEffect), 1);
    // Hide files an effect under its own fxPath, not under the path that was asked for. The null
    // effect therefore waits in the null effect's queue, where a request for some other missing
    // path finds it too.
    EXPECT_EQ(Count(kMissing), 0);
    // The next request takes the waiting one: a missing template makes only
    // as many null effects as fly at once, however many attacks ask for it.
    auto next = pool.GetEffect(kMissing);
    EXPECT_EQ(next, eff);
    EXPECT_EQ(Count(BattleEffectWithCtrlPool::kNullEffect), 0);
    auto none = pool.GetEffect("");
    EXPECT_EQ(none->fxPath(), BattleEffectWithCtrlPool::kNullEffect) << "no path at all: the null effect too";
    EXPECT_NE(none, next) << "two at once are two objects";
    BattleEffectWithCtrlPool::Hide(next);
    BattleEffectWithCtrlPool::Hide(none);
    // Two null effects are idle when the loop starts. Each pass takes one and gives it back, odd
    // passes with the missing path and even ones with the empty path, so the count must still be 2
    // at the end.
    for (int i = 0; i < 50; ++i) BattleEffectWithCtrlPool::Hide(pool.GetEffect(i % 2 ? kMissing : ""));
    EXPECT_EQ(Count(BattleEffectWithCtrlPool::kNullEffect), 2) << "nothing made for the fifty";
}

TEST_F(EffectPoolsTest, ClearDestroysTheIdleEffectsAndOnesComingBackLater) {
    auto& pool = BattleEffectWithCtrlPool::GetInstance();
    auto idle = pool.GetEffect(kSpark);
    auto inFlight = pool.GetEffect(kSpark);
    BattleEffectWithCtrlPool::Hide(idle);
    // The scene objects are held by references of their own, which test false once the object is
    // destroyed. That keeps the outcome readable after the pool has gone.
    eng::Ref<eng::SceneObject> idleGo = idle->gameObject, flyingGo = inFlight->gameObject;
    BattleEffectWithCtrlPool::Clear();
    EXPECT_FALSE(BattleEffectWithCtrlPool::HasInstance());
    Frames(1);
    EXPECT_FALSE(idleGo);
    EXPECT_TRUE(flyingGo) << "effects in flight are left alone";
    // Hide is static and has to cope with a pool that no longer exists: it destroys the effect
    // instead of creating a new pool to park it in.
    BattleEffectWithCtrlPool::Hide(inFlight);
    EXPECT_FALSE(BattleEffectWithCtrlPool::HasInstance()) << "a late return makes no new pool";
    Frames(1);
    EXPECT_FALSE(flyingGo);
}

TEST_F(EffectPoolsTest, TwelveFetchesFillOverThreeTicksOfUnscaledTimeEvenWhenPaused) {
    auto comp = BFxPoolComp::Create(nullptr);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->gameObject->name(), "BFxPoolComp");
    Frames(1);  // its updates start
    // With the scale at 0 scaled time stands still, so whatever is filled from here on was driven
    // by unscaled time.
    eng::Time::set_time_scale(0);
    std::vector<eng::Ref<eng::SceneObject>> proxies;
    for (int i = 0; i < 12; ++i) proxies.push_back(comp->Fetch(kSpark));
    for (const auto& p : proxies) {
        ASSERT_TRUE(p);
        EXPECT_EQ(HotGameObjectExt::GetHotComponent<FxProxy>(*p)->key, kSpark);
    }
    auto filled = [&] {
        int n = 0;
        for (const auto& p : proxies) n += Children(p);
        return n;
    };
    EXPECT_EQ(filled(), 0);
    // Only frames in which something was filled are recorded, so the result doesn't depend on how
    // many frames lie between two ticks. Twelve requests at 5 a tick give 5, 5 and 2; the limit of
    // 8 frames ends the loop if filling stalls.
    std::vector<int> perTick;
    for (int frame = 0; frame < 8 && perTick.size() < 3; ++frame) {
        const int before = filled();
        Frames(1);
        if (filled() != before) perTick.push_back(filled() - before);
    }
    EXPECT_EQ(perTick, (std::vector<int>{5, 5, 2}));
    eng::Ref<eng::SceneObject> fx = &proxies[0]->transform().child(0).owner();
    EXPECT_EQ(fx->transform().local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(comp->pendingCount(), 0u);
    // The time scale is global, so it is set back for whatever runs next.
    eng::Time::set_time_scale(1);
}

TEST_F(EffectPoolsTest, ARecycledPlaceholderComesBackWithItsEffectAndQueuesNothing) {
    auto comp = BFxPoolComp::Create(nullptr);
    Frames(1);
    auto proxy = comp->Fetch(kSpark);
    auto lost = comp->Fetch(kSpark);
    // The request for this placeholder is still queued when its object dies, so the queue has to
    // notice the dead target when its turn comes.
    eng::destroy_now(*lost);
    Frames(3);
    EXPECT_EQ(Children(proxy), 1);
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty()) << "a placeholder destroyed meanwhile is skipped";

    comp->Recycle(proxy);
    EXPECT_FALSE(proxy->active_self());
    EXPECT_EQ(comp->idleCount(), 1u);
    // The path matches the key of the recycled placeholder, which kept its child while idle. It
    // can be handed out complete, and pendingCount stays 0.
    auto back = comp->Fetch(kSpark);
    EXPECT_EQ(back, proxy);
    EXPECT_TRUE(back->active_self());
    EXPECT_EQ(Children(back), 1) << "it holds its effect at once";
    EXPECT_EQ(comp->pendingCount(), 0u);

    auto plain = eng::SceneObject::create("plain");
    comp->Recycle(plain);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "对象不存在FxProxy脚本，无法被回收缓存！"));
    // Nothing is idle at this point, so this fetch needs a new placeholder and queues a request,
    // which gives Clear something to drop.
    comp->Fetch(kSpark);
    comp->Clear();
    EXPECT_EQ(comp->pendingCount(), 0u);
    EXPECT_EQ(comp->idleCount(), 0u);
}

}  // namespace
