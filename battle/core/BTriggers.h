#pragma once
// The seven trigger kinds of scripted battle events. Each listens to one
// notification of the current battle (or ticks), tests its condition and calls
// Trigger(). Percent cells are stored × 0.01; a cell that does not parse is a
// configuration error thrown from Bind.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "framework/BattleMode.h"
#include "battle/core/BTrigger.h"
#include "cards/CardFaction.h"

namespace BattleLogic {

#define ZR_BTRIGGER_KIND(Kind)                                      \
    ZR_CLASS(Kind, BTrigger, "BattleLogic." #Kind)                  \
                                                                    \
public:                                                             \
    static std::string Command;                                     \
    std::string key() const override { return Command; }

// Fires on every battle start.
class BattleStartBTrigger : public BTrigger {
    ZR_BTRIGGER_KIND(BattleStartBTrigger)

protected:
    void OnInit() override;
    void OnDispose() override;

private:
    void OnBattleStart() { Trigger(); }
};

// Fires on every battle end, whatever the result.
class BattleEndBTrigger : public BTrigger {
    ZR_BTRIGGER_KIND(BattleEndBTrigger)

protected:
    void OnInit() override;
    void OnDispose() override;

private:
    void OnBattleEnd(BattleResult) { Trigger(); }
};

// Fires once when `emitTime` whole seconds of fight time have passed since it
// was made (the fight clock stands still before the fight and in pauses).
class TimerBTrigger : public BTrigger {
    ZR_BTRIGGER_KIND(TimerBTrigger)

public:
    void Bind(const std::vector<std::string>& param) override;
    int32_t startTime = 0;
    int32_t emitTime = 0;
    bool triggered = false;

protected:
    void OnInit() override;
    void OnUpdate(float delta) override;
};

// Base of the one-shot kinds that test the victim of a unit notice.
class ArmyNoticeBTrigger : public BTrigger {
    ZR_CLASS(ArmyNoticeBTrigger, BTrigger, "BattleLogic.ArmyNoticeBTrigger")

protected:
    void OnDispose() override { StopListening(); }
    void ListenDead();
    void ListenDamaged();
    void StopListening();
    virtual void OnArmyDead(int, int) {}
    virtual void OnPostArmyDamaged(int, int, float, DamageSrcType) {}
    // Trigger, then stop listening.
    void FireOnce();

private:
    bool _dead = false, _damaged = false;
};

// Fires once at the emitCount-th death of an Army2 unit (heroes and pawns).
class KillArmyCountBTrigger : public ArmyNoticeBTrigger {
    ZR_BTRIGGER_KIND(KillArmyCountBTrigger)

public:
    void Bind(const std::vector<std::string>& param) override;
    int32_t _killEnemyCount = 0;
    float emitCount = 0;

protected:
    void OnInit() override { ListenDead(); }
    void OnArmyDead(int victim, int caster) override;
};

// Fires once when a hero of one side stands at or below the fraction.
class SideHeroHpBTrigger : public ArmyNoticeBTrigger {
    ZR_CLASS(SideHeroHpBTrigger, ArmyNoticeBTrigger, "BattleLogic.SideHeroHpBTrigger")

public:
    void Bind(const std::vector<std::string>& param) override;
    float emitParam = 0;

protected:
    explicit SideHeroHpBTrigger(CardFaction side) : _side(side) {}
    void OnInit() override { ListenDamaged(); }
    void OnPostArmyDamaged(int victim, int, float, DamageSrcType) override;

private:
    CardFaction _side;
};

class LocalHeroHpBTrigger : public SideHeroHpBTrigger {
    ZR_BTRIGGER_KIND(LocalHeroHpBTrigger)
    LocalHeroHpBTrigger() : SideHeroHpBTrigger(CardFaction::Army1) {}
};

class EnemyHeroHpBTrigger : public SideHeroHpBTrigger {
    ZR_BTRIGGER_KIND(EnemyHeroHpBTrigger)
    EnemyHeroHpBTrigger() : SideHeroHpBTrigger(CardFaction::Army2) {}
};

// Cell "percent;cardId": fires once when the hero of that card, on either
// side, stands at or below the fraction.
class SpecificHeroHpBTrigger : public ArmyNoticeBTrigger {
    ZR_BTRIGGER_KIND(SpecificHeroHpBTrigger)

public:
    void Bind(const std::vector<std::string>& param) override;
    float emitHpRatio = 0;
    int32_t heroBID = 0;

protected:
    void OnInit() override { ListenDamaged(); }
    void OnPostArmyDamaged(int victim, int, float, DamageSrcType) override;
};

#undef ZR_BTRIGGER_KIND

}  // namespace BattleLogic
