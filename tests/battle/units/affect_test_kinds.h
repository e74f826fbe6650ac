/*
 * Stands in for three kinds of status effect so that a test can watch how a controller drives
 * them. Register enters the classes in the runtime class registry, where a lookup by the names in
 * their ZR_CLASS lines finds them. When an instance is begun it adds itself to the shared
 * TestAffectKinds lists; the test picks it up there, reads its counters and, for a move, decides
 * when it finishes. The lists are static and outlive a test, so Reset must run before a test that
 * expects them empty.
 */
#pragma once
// Test-only forced-move, behaviour and buff kinds under the names the
// factories look up; each finishes when the test says so and records what the
// controller told it.
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/AffectHelpers.h"

namespace unit_testing {

using namespace BattleLogic;

class TestKnockedMove;
class TestRidiculed;
class TestDeathBattle;

// The kinds made since the last Reset, in order.
struct TestAffectKinds {
    // The lists share ownership, so an instance can still be inspected after its controller has
    // dropped it.
    std::vector<std::shared_ptr<TestKnockedMove>> moves;
    std::vector<std::shared_ptr<TestRidiculed>> behaviours;
    std::vector<std::shared_ptr<TestDeathBattle>> buffs;
    static TestAffectKinds& Get() {
        static TestAffectKinds kinds;
        return kinds;
    }
    static void Reset();
    static void Register();
};

class TestKnockedMove : public AffectMove, public std::enable_shared_from_this<TestKnockedMove> {
    ZR_CLASS_NO_MEMBERS(TestKnockedMove, AffectMove, "BattleLogic.AM_Knocked")

public:
    void OnSyncBegin(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>& s, FinishCallback onFinish) override {
        status = s;
        finish = std::move(onFinish);
        // This works just for an object already held by a shared_ptr; otherwise shared_from_this
        // throws std::bad_weak_ptr.
        TestAffectKinds::Get().moves.push_back(shared_from_this());
    }
    void OnSyncFinish(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, const std::string& params) override {
        syncFinishes.push_back(params);
    }
    void OnLocalUpdateMove(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, float,
                           const FinishCallback& onFinish) override {
        ++updates;
        // Reports through the callback passed to this update, not the one stored at the start.
        // landNow stays set, so a further update would report again.
        if (landNow) onFinish(landParam);
    }
    // Lands at its next update with this finish parameter.
    void LandAtNextUpdate(const std::string& param) {
        landNow = true;
        landParam = param;
    }

    std::shared_ptr<ArmyStatus> status;
    // Kept so that a test can end the move itself, without waiting for an update.
    FinishCallback finish;
    int updates = 0;
    bool landNow = false;
    std::string landParam;
    std::vector<std::string> syncFinishes;
};

class TestRidiculed : public AffectBehaviour, public std::enable_shared_from_this<TestRidiculed> {
    ZR_CLASS_NO_MEMBERS(TestRidiculed, AffectBehaviour, "BattleLogic.AB_Ridiculed")

public:
    void Begin(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>& s) override {
        status = s;
        // An instance begun twice counts 2 here and appears twice in the list.
        ++begins;
        TestAffectKinds::Get().behaviours.push_back(shared_from_this());
    }
    void End() override { ++ends; }
    void OnUpdate(float) override { ++updates; }

    std::shared_ptr<ArmyStatus> status;
    int begins = 0, ends = 0, updates = 0;
};

class TestDeathBattle : public AffectBuff, public std::enable_shared_from_this<TestDeathBattle> {
    ZR_CLASS_NO_MEMBERS(TestDeathBattle, AffectBuff, "BattleLogic.Buff_DeathBattle")

public:
    void Begin(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&) override {
        ++begins;
        TestAffectKinds::Get().buffs.push_back(shared_from_this());
    }
    void End() override { ++ends; }
    void OnUpdate(float) override { ++updates; }

    int begins = 0, ends = 0, updates = 0;
};

inline void TestAffectKinds::Reset() { Get() = TestAffectKinds{}; }

inline void TestAffectKinds::Register() {
    eng::rt::register_class<TestKnockedMove>();
    eng::rt::register_class<TestRidiculed>();
    eng::rt::register_class<TestDeathBattle>();
}

}  // namespace unit_testing
