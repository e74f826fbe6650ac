#pragma once
// The status manager of a real unit on the battle test bed, working through a
// FakeStatusHandler, with the battle clock set to exact milliseconds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/BChronosComp.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/NetCasterData.h"
#include "tests/support/battle/fake_status_handler.h"
#include "tests/support/battle_testbed.h"

namespace status_testing {

using namespace BattleLogic;
using testing_support::FakeStatusHandler;
using StatusPtr = std::shared_ptr<ArmyStatus>;

class StatusFixture : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        blue = Corps(CardFaction::Army1, 1);
        red = Corps(CardFaction::Army2, 0, 1);
        fake = FakeStatusHandler::Install(*blue.hero->model());
        redFake = FakeStatusHandler::Install(*red.hero->model());
    }

    ArmyStatusManager& Mgr() const { return *blue.hero->model()->StatusManager(); }
    ArmyStatusManager& RedMgr() const { return *red.hero->model()->StatusManager(); }
    int Bid() const { return blue.hero->model()->Bid; }

    // A Strength Add of 5 by caster `caster`, kept for `duration` (0: one-shot).
    static StatusPtr Attr(float duration = 0, int caster = 7) {
        auto s = ArmyStatus::CreateAttriStatus(std::make_shared<NetCasterData>(caster), AttributeType::Strength,
                                               AttributeChangeType::Add, 5);
        s->duration = duration;
        return s;
    }
    static StatusPtr Move(AffectMoveType type = AffectMoveType::Knocked, float duration = 5) {
        auto s = ArmyStatus::CreateEffectMoveStatus(std::make_shared<NetCasterData>(7), type, "");
        s->duration = duration;
        return s;
    }
    // Applied as command 21 would, with that global id.
    StatusPtr Kept(int gid, StatusPtr s = nullptr, ArmyStatusManager* mgr = nullptr) const {
        if (!s) s = Attr(5);
        s->globalId = gid;
        (mgr ? *mgr : Mgr()).OnSyncAddStatus(s);
        return s;
    }
    static void At(int ms) {
        // Half a millisecond in, so the float clock floors to exactly `ms`.
        BChronosComp::clocks()._timeSinceStart = (static_cast<float>(ms) + 0.5f) / 1000.0f;
        ASSERT_EQ(BChronosComp::TimeMS(), ms);
    }

    MiniCorps blue, red;
    std::shared_ptr<FakeStatusHandler> fake, redFake;
};

}  // namespace status_testing
