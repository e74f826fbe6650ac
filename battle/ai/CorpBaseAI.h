#pragma once
// A corps' AI as its units' movement reads it and the army factory makes it:
// by class name ("BattleLogic.CorpAI_" and the scheme's name), so reflected.
// Issue 81 builds the state machine behind it in place.
#include "engine/reflect.h"

namespace BattleLogic {

class CorpsServiceLocator;

class CorpBaseAI : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(CorpBaseAI, eng::rt::Reflected, "BattleLogic.CorpBaseAI")

public:
    ~CorpBaseAI() override = default;
    // Marching forward: the corps' units walk straight at their goals.
    virtual bool isOnPushForward() const = 0;
    // The other states the unit AIs follow; none of them in a stand-in.
    virtual bool isOnIdle() const { return false; }
    virtual bool isOnMove() const { return false; }
    virtual bool isOnAttack() const { return false; }
    virtual bool isOnDefeat() const { return false; }
    virtual void InitComponent(CorpsServiceLocator* c) {
        corps = c;
        ++initCount;
    }
    virtual void StartAI() { ++startCount; }
    virtual void Stop() { ++stopCount; }
    // The corps' drive, with the time summed since the last call.
    virtual void OnUpdate(float dt) {
        ++updateCount;
        lastDt = dt;
    }

    CorpsServiceLocator* corps = nullptr;
    int initCount = 0, startCount = 0, stopCount = 0, updateCount = 0;
    float lastDt = 0;
};

// The corps AI kinds that exist, one per scheme. Stand-ins (marked): they
// count their start-up calls and never push forward, until the corps AI
// issue builds them.
#define ZR_CORP_AI_STAND_IN(Scheme)                                                    \
    class CorpAI_##Scheme : public CorpBaseAI {                                        \
        ZR_CLASS_NO_MEMBERS(CorpAI_##Scheme, CorpBaseAI, "BattleLogic.CorpAI_" #Scheme) \
                                                                                       \
    public:                                                                            \
        bool isOnPushForward() const override { return false; }                        \
    };
ZR_CORP_AI_STAND_IN(DeadBattle)
ZR_CORP_AI_STAND_IN(HoldFast)
ZR_CORP_AI_STAND_IN(Intercept)
ZR_CORP_AI_STAND_IN(Entice)
ZR_CORP_AI_STAND_IN(Outflank)
ZR_CORP_AI_STAND_IN(BrokenSupport)
#undef ZR_CORP_AI_STAND_IN

}  // namespace BattleLogic
