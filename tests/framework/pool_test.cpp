// Object pools, the object cache and the array cache.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/trail_renderer.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRObjectArrayCache.h"
#include "framework/ZRObjectCache.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

// An engine component that counts its set-up hooks.
class SetupCounter final : public eng::Behaviour {
public:
    SetupCounter() : eng::Behaviour(0) {}
    // Copies only the base, so the three counters fall back to their initializers. A clone
    // therefore counts its own hooks from 0, however often the template's component has been
    // woken.
    SetupCounter(const SetupCounter& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(SetupCounter)
    int awakes = 0, starts = 0, enables = 0;

protected:
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void on_enable() override { ++enables; }
};

class PooledScript : public HotBehaviour {
    // The text must stay equal to the hotBehaviourName that SetUp puts on the Body child, since
    // the host finds the script class by that name.
    ZR_CLASS_NO_MEMBERS(PooledScript, HotBehaviour, "Tests.PooledScript")

public:
    int awakes = 0, starts = 0;

private:
    void Awake() { ++awakes; }
    void Start() { ++starts; }
};

class PoolTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        // Done before the template is built, so the class is already known when the Body host is
        // activated at the end of SetUp.
        eng::rt::register_class<PooledScript>();
        // The template: a counted component, a trail on an inactive child and
        // a script on an active child. Built inactive so the host wakes with
        // its class name set.
        prefab = eng::SceneObject::create("Bullet");
        prefab->set_active(false);
        prefab->add<SetupCounter>();
        auto trail = eng::SceneObject::create("Trail", &prefab->transform());
        trail->add<eng::TrailRenderer>();
        // The trail stays inactive when the template is switched on, which lets a test check that
        // returning an instance also reaches its inactive children.
        trail->set_active(false);
        auto body = eng::SceneObject::create("Body", &prefab->transform());
        body->add<HotBehaviourRef>().hotBehaviourName = "Tests.PooledScript";
        prefab->set_active(true);
    }
    // Takes the script from the active Body child; true widens the search to inactive objects, so
    // it does not depend on the instance's state. The result is dereferenced unchecked: inst must
    // be a clone of the template, and the reference lasts no longer than that clone.
    static PooledScript& script(eng::SceneObject& inst) {
        return *HotGameObjectExt::GetHotComponentInChildren<PooledScript>(inst, true);
    }
    // Also the key by which PoolOf finds the pool, so the calls that pass it share one pool.
    eng::Ref<eng::SceneObject> prefab;
};

TEST_F(PoolTest, OnePoolObjectPerTemplateUnderTheManager) {
    auto a = ObjectPoolManager::CreatePooled(prefab, {1, 2, 3}, eng::Quat::identity());
    auto b = ObjectPoolManager::CreatePooled(prefab);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name(), "Bullet(Clone)");
    EXPECT_EQ(a->transform().position(), (eng::Vec3{1, 2, 3}));
    // The overload without a position places the instance at _defaultPos.
    EXPECT_EQ(b->transform().position(), ObjectPoolManager::_defaultPos);
    EXPECT_TRUE(a->active_self());
    auto* manager = eng::Scenes::find("ObjectPoolManager");
    ASSERT_NE(manager, nullptr);
    // Not persistent means the manager goes away with its scene;
    // ManagerGoesWithItsSceneAndIsRebuiltOnNextUse covers what follows from that.
    EXPECT_FALSE(manager->persistent());
    ASSERT_EQ(manager->transform().child_count(), 1);
    EXPECT_EQ(manager->transform().child(0).owner().name(), "Bullet Pool");
    // Instances stay at the scene root, not under their pool.
    EXPECT_EQ(a->transform().parent(), nullptr);
    // The number after the name counts idle instances, not those made: two exist here, both are
    // handed out, so it reads 0.
    EXPECT_EQ(ObjectPoolManager::existing()->DebugLabels(), (std::vector<std::string>{"Pools: 1", "Bullet: 0"}));
}

TEST_F(PoolTest, ReturnThenTakeGivesTheSameInstanceReplacedAndSetUpAgain) {
    auto inst = ObjectPoolManager::CreatePooled(prefab, {1, 0, 0}, eng::Quat::identity());
    // The frame lets the first start happen before the counters are read.
    step();
    auto& counter = *inst->get<SetupCounter>();
    auto& s = script(*inst);
    EXPECT_EQ(counter.awakes, 1);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(s.awakes, 1);
    EXPECT_EQ(s.starts, 1);

    // Returning only deactivates the instance, so inst and the references counter and s stay valid
    // and can be read again after the next take.
    ObjectPoolManager::DestroyPooled(inst);
    EXPECT_FALSE(inst->active_self());
    auto* trail = inst->get_in_children<eng::TrailRenderer>(true);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->clear_count(), 1);  // inactive parts too
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 1);

    eng::Quat turned{0, 0.70710677f, 0, 0.70710677f};
    // Position and rotation both differ from the first take, so a pose left over from earlier use
    // would show.
    auto again = ObjectPoolManager::CreatePooled(prefab, {5, 6, 7}, turned);
    EXPECT_EQ(again.get(), inst.get());
    EXPECT_TRUE(again->active_self());
    EXPECT_EQ(again->transform().position(), (eng::Vec3{5, 6, 7}));
    EXPECT_EQ(again->transform().rotation(), turned);
    // No step lies between the take and these checks. The second awake and start therefore come
    // from CreatePooled itself, not from the frame loop, which would not wake a living component
    // twice.
    EXPECT_EQ(counter.awakes, 2);
    EXPECT_EQ(counter.starts, 2);
    EXPECT_EQ(counter.enables, 2);
    EXPECT_EQ(s.awakes, 2);
    EXPECT_EQ(s.starts, 2);
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 0);
}

TEST_F(PoolTest, PreCreateParksIdleInstancesFarAway) {
    ObjectPoolManager::PreCreate(prefab);
    ObjectPool* pool = ObjectPoolManager::existing()->PoolOf(prefab);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), 1);
    // The count adds to what is already idle: 1 from the call without a count, plus 2, gives 3.
    ObjectPoolManager::PreCreate(prefab, 2);
    EXPECT_EQ(pool->Count(), 3);
    auto inst = ObjectPoolManager::CreatePooled(prefab, {0, 1, 0}, eng::Quat::identity());
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_EQ(inst->transform().position(), (eng::Vec3{0, 1, 0}));
    // Handed out, it now belongs to the pool.
    ObjectPoolManager::DestroyPooled(inst);
    EXPECT_EQ(pool->Count(), 3);
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, "non-pooled"));
    // The idle ones wait at the far place.
    auto idle = ObjectPoolManager::CreatePooled(prefab);
    EXPECT_EQ(idle->transform().position(), ObjectPoolManager::_defaultPos);
}

TEST_F(PoolTest, DoubleReturnQueuesOnce) {
    auto inst = ObjectPoolManager::CreatePooled(prefab);
    ObjectPoolManager::DestroyPooled(inst);
    ObjectPoolManager::DestroyPooled(inst);
    // The message appears once for two returns, so the second call stops before it queues
    // anything.
    EXPECT_EQ(log->count(eng::LogLevel::Info, "Bullet(Clone) has been recycled"), 1);
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 1);
    // Had the instance been queued twice, both takes would give the same object to two callers.
    // The second take has to fall back to a fresh clone.
    auto first = ObjectPoolManager::CreatePooled(prefab);
    auto second = ObjectPoolManager::CreatePooled(prefab);
    EXPECT_EQ(first.get(), inst.get());
    EXPECT_NE(second.get(), inst.get());
}

TEST_F(PoolTest, BadInputs) {
    EXPECT_FALSE(ObjectPoolManager::CreatePooled(nullptr));
    ObjectPoolManager::PreCreate(nullptr);
    // One error from CreatePooled and one from PreCreate.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "null prefab!"), 2);
    ObjectPoolManager::DestroyPooled(nullptr);  // ignored
    auto stranger = eng::SceneObject::create("Stranger");
    ObjectPoolManager::DestroyPooled(stranger);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "Destroying non-pooled object Stranger"));
    // An object that belongs to no pool is destroyed for real, but at the end of the frame, so the
    // reference turns empty after a step.
    step();
    EXPECT_FALSE(stranger);
    // The manager exists by now, yet none of the bad calls has left a pool for the template.
    ObjectPool* pool = ObjectPoolManager::existing()->PoolOf(prefab);
    EXPECT_EQ(pool, nullptr);
    // Recycle is a method of the pool, so a pool has to exist before its null check can be
    // reached.
    ObjectPoolManager::PreCreate(prefab);
    ObjectPoolManager::existing()->PoolOf(prefab)->Recycle(nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "null object to recycle"));
}

TEST_F(PoolTest, IdleInstanceDestroyedMeanwhileIsReplacedByAClone) {
    auto inst = ObjectPoolManager::CreatePooled(prefab);
    ObjectPoolManager::DestroyPooled(inst);
    // Leaves a dead entry in the pool's queue. The next take must pass over it and clone, and the
    // final count of 0 shows the entry is dropped as well.
    eng::destroy_now(*inst);
    auto fresh = ObjectPoolManager::CreatePooled(prefab, {2, 2, 2}, eng::Quat::identity());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->active_self());
    EXPECT_EQ(fresh->transform().position(), (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 0);
}

TEST_F(PoolTest, AnObjectInAReusedSlotIsNotSentIntoTheOldPool) {
    auto inst = ObjectPoolManager::CreatePooled(prefab);
    // Read while the object is alive; the loop below compares new objects with this number.
    const uint32_t oldSlot = inst.slot();
    eng::destroy_now(*inst);
    step();
    eng::Ref<eng::SceneObject> reused;
    // Creates objects until one lands in the freed slot, at most 32. If none does, the assertion
    // after the loop fails the test instead of letting it pass without having tried the case.
    for (int i = 0; i < 32 && !reused; ++i) {
        auto o = eng::SceneObject::create("Newcomer");
        if (o.slot() == oldSlot) reused = o;
    }
    ASSERT_TRUE(reused);
    // The slot number alone would match the destroyed Bullet instance. The manager has to tell the
    // two objects apart, or Newcomer would be queued and later handed out as a Bullet.
    ObjectPoolManager::DestroyPooled(reused);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "Destroying non-pooled object Newcomer"));
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 0);
}

TEST_F(PoolTest, DelayedReturnFollowsScaledTime) {
    auto inst = ObjectPoolManager::CreatePooled(prefab);
    ObjectPoolManager::DestroyPooled(inst, 2);
    // With a scale of 0 the 200 frames add nothing to scaled time, so the two-second delay has not
    // begun to run down.
    eng::Time::set_time_scale(0);
    step(200);
    EXPECT_TRUE(inst->active_self());
    eng::Time::set_time_scale(1);
    step(89);  // 1.98 s
    EXPECT_TRUE(inst->active_self());
    // 91 running frames come to about 2.02 s, just past the delay of 2.
    step(2);
    EXPECT_FALSE(inst->active_self());
    EXPECT_EQ(ObjectPoolManager::existing()->PoolOf(prefab)->Count(), 1);
}

TEST_F(PoolTest, ManagerGoesWithItsSceneAndIsRebuiltOnNextUse) {
    auto handedOut = ObjectPoolManager::CreatePooled(prefab);
    auto idle = ObjectPoolManager::CreatePooled(prefab);
    ObjectPoolManager::DestroyPooled(idle);
    eng::destroy_now(*eng::Scenes::find("ObjectPoolManager"));
    // Checked before the step: existing() must stop giving out the manager as soon as it is
    // destroyed.
    EXPECT_EQ(ObjectPoolManager::existing(), nullptr);
    step();
    EXPECT_FALSE(idle);            // idle instances go with their pools
    EXPECT_TRUE(handedOut);        // handed-out ones are the caller's
    ObjectPoolManager::DestroyPooled(handedOut);  // its pool is gone: a plain destroy
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "Destroying non-pooled object Bullet(Clone)"));
    EXPECT_NE(ObjectPoolManager::existing(), nullptr);
    // Returning handedOut brought up a new manager, but it starts without pools, as a return does
    // not create one.
    EXPECT_EQ(ObjectPoolManager::existing()->PoolCount(), 0u);
}

// ------------------------------------------------------------------ caches

TEST(ObjectCache, CapacityDoublesAndTakeIsLastInFirstOut) {
    // Shared pointers as elements let use_count reveal references the cache still holds.
    ZRObjectCache<std::shared_ptr<int>> zero(0);
    // A capacity of 0 or below is replaced by 16, while a small positive one such as 3 is kept.
    EXPECT_EQ(zero.capacity(), 16);
    EXPECT_EQ(ZRObjectCache<int>(-5).capacity(), 16);
    EXPECT_EQ(ZRObjectCache<int>(3).capacity(), 3);
    EXPECT_EQ(zero.Take(), nullptr);
    auto one = std::make_shared<int>(1);
    // Stores 100 to 115, which fills the 16 places exactly; the next Put is the one that doubles
    // the capacity.
    for (int i = 0; i < 16; ++i) zero.Put(std::make_shared<int>(100 + i));
    EXPECT_EQ(zero.capacity(), 16);
    zero.Put(one);
    EXPECT_EQ(zero.capacity(), 32);
    EXPECT_EQ(zero.count(), 17);
    EXPECT_EQ(zero.Take(), one);
    EXPECT_EQ(*zero.Take(), 115);
    zero.Put(one);
    zero.Put(one);  // no membership check
    EXPECT_EQ(zero.Take(), one);
    EXPECT_EQ(zero.Take(), one);
    EXPECT_EQ(one.use_count(), 1);  // taken slots are cleared
    zero.Clear();
    EXPECT_EQ(zero.count(), 0);
    // Clear empties the cache but keeps the grown capacity.
    EXPECT_EQ(zero.capacity(), 32);
    EXPECT_EQ(zero.Take(), nullptr);
}

TEST(ObjectArrayCache, LengthsAlignmentAndGrowth) {
    ZRObjectArrayCache<int> cache;
    EXPECT_EQ(cache.capacity(), 32);
    EXPECT_EQ(ZRObjectArrayCache<int>(0).capacity(), 32);
    struct Row {
        int length, alignment;
        size_t size;
    };
    // A length is rounded up to a multiple of the alignment: 10 with 4 gives 12, and 12 stays 12.
    // Alignments 1 and 0 leave the length alone, and length 0 stays 0.
    for (Row r : {Row{10, 4, 12}, Row{12, 4, 12}, Row{10, 1, 10}, Row{10, 0, 10}, Row{0, 8, 0}}) {
        SCOPED_TRACE(r.length * 100 + r.alignment);
        EXPECT_EQ(cache.Take(r.length, nullptr, r.alignment)->size(), r.size);
    }
    std::vector<int> forty(40, 9);
    // Taken before the move. Moving a vector hands over its buffer, so this address identifies the
    // array when it comes back.
    const int* data = forty.data();
    cache.Put(std::move(forty));
    // Arrays are filed by length, so length 40 needs places 0 to 40, which makes 41.
    EXPECT_EQ(cache.capacity(), 41);
    auto back = cache.Take(40, nullptr, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data(), data);  // the same array, contents as left
    EXPECT_EQ((*back)[39], 9);
    // The one array of length 40 is already out, so the allocator runs on a new one. back still
    // holds the old buffer, so the two addresses cannot coincide.
    auto fresh = cache.Take(40, [](std::vector<int>& a) { a[0] = 5; }, 0);
    EXPECT_NE(fresh->data(), data);
    EXPECT_EQ((*fresh)[0], 5);
    // Many arrays of one length: its stack grows past 16.
    for (int i = 0; i < 20; ++i) cache.Put(std::vector<int>(3, i));
    for (int i = 19; i >= 0; --i) EXPECT_EQ((*cache.Take(3, nullptr, 1))[0], i);
    cache.Put(std::vector<int>(3));
    cache.Clear();
    EXPECT_EQ(cache.capacity(), 41);
    // The array put before Clear held zeros. Reading 1 proves the allocator ran, so Clear did drop
    // it.
    EXPECT_EQ((*cache.Take(3, [](std::vector<int>& a) { a[0] = 1; }, 1))[0], 1);
    // A negative length raises to the caller, unlike a throwing allocator, which the next test
    // shows being caught and logged.
    EXPECT_THROW(cache.Take(-1, nullptr, 1), eng::ArgumentOutOfRangeError);
}

TEST(ObjectArrayCache, ThrowingAllocatorGivesNoneAndIsLogged) {
    // A plain TEST has no fixture to supply a log, so it captures its own.
    eng::LogCapture log;
    ZRObjectArrayCache<int> cache;
    auto none = cache.Take(4, [](std::vector<int>&) { throw eng::InvalidOperationError("no memory"); }, 1);
    EXPECT_FALSE(none);
    EXPECT_TRUE(log.has(eng::LogLevel::Error, "InvalidOperationException: no memory"));
}

}  // namespace
