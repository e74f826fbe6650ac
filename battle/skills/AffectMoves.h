#pragma once
// The forced moves a move status puts on its unit, made by class name
// "BattleLogic.AM_" + the move type's name. Each reports its end once through
// the callback it was given; the controller then cleans it up once.
#include <memory>

#include "battle/skills/AffectHelpers.h"
#include "engine/math.h"

class IParam;
class ZRTimer;
class IParam;

namespace BattleLogic {

// Thrown up and away from the caster.
class AM_BlowFly : public AffectMove {
    ZR_CLASS_NO_MEMBERS(AM_BlowFly, AffectMove, "BattleLogic.AM_BlowFly")

public:
    static constexpr float GRAVITY = -200;
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
    void OnLocalUpdateMove(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                           float deltaTime, const FinishCallback& onFinishMove) override;

private:
    float _initVSpeed = 80, _vSpeed = 0, _hSpeed = 25, _duration = 0, _timer = 0, _yOffset = 0;
    eng::Vec3 _hDirection, _hOffset, _curPos;
    bool _ended = false;
};

// A decelerating push to a destination: each step moves by the speed before
// its change; a step off the field is undone. Knocked stays where its speed
// runs out, JumpAhead lands at its destination.
class AffectMovePush : public AffectMove {
    ZR_CLASS_NO_MEMBERS(AffectMovePush, AffectMove, "BattleLogic.AffectMovePush")

public:
    void OnLocalUpdateMove(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                           float deltaTime, const FinishCallback& onFinishMove) override;

protected:
    explicit AffectMovePush(bool placeWhenSpent) : _placeWhenSpent(placeWhenSpent) {}
    eng::Vec3 _destPos, _oldPos;
    float _speed = 0, _speedAttenuation = 0, _distance = 0;
    bool _ended = false;

private:
    const bool _placeWhenSpent;
};

// Pushed straight back from the caster.
class AM_Knocked : public AffectMovePush {
    ZR_CLASS_NO_MEMBERS(AM_Knocked, AffectMovePush, "BattleLogic.AM_Knocked")

public:
    static constexpr float KNOCKBACK_DURATION = 0.5f;
    AM_Knocked() : AffectMovePush(false) {}
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
};

// A leap forward along the unit's own heading.
class AM_JumpAhead : public AffectMovePush {
    ZR_CLASS_NO_MEMBERS(AM_JumpAhead, AffectMovePush, "BattleLogic.AM_JumpAhead")

public:
    static constexpr float JUMP_DURATION = 1.0f;
    AM_JumpAhead() : AffectMovePush(true) {}
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
};

// The moves that end after the status's duration of game time; the pending
// delay is dropped at the clean-up, so it never ends a later move.
class AffectMoveTimed : public AffectMove {
    ZR_CLASS_NO_MEMBERS(AffectMoveTimed, AffectMove, "BattleLogic.AffectMoveTimed")

public:
    void OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                      const std::string& removeParams) override;

protected:
    void StartDelay(float duration, FinishCallback onFinishMove);
    void CancelDelay();
    std::shared_ptr<ZRTimer> _delay;
};

// Stunned: the AI is suspended for the duration.
class AM_Dizziness : public AffectMoveTimed {
    ZR_CLASS_NO_MEMBERS(AM_Dizziness, AffectMoveTimed, "BattleLogic.AM_Dizziness")

public:
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
    void OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                      const std::string& removeParams) override;
};

// Asleep until the time is up or its own unit is damaged.
class AM_Dreaming : public AffectMoveTimed, public std::enable_shared_from_this<AM_Dreaming> {
    ZR_CLASS_NO_MEMBERS(AM_Dreaming, AffectMoveTimed, "BattleLogic.AM_Dreaming")

public:
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
    void OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                      const std::string& removeParams) override;

private:
    void OnAfterArmyDmg(IParam* param);
    int _bid = 0;
    FinishCallback _onFinishMove;
    bool _listening = false;
};

// Frozen: the animator is paused for the duration.
class AM_Freeze : public AffectMoveTimed {
    ZR_CLASS_NO_MEMBERS(AM_Freeze, AffectMoveTimed, "BattleLogic.AM_Freeze")

public:
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
    void OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                      const std::string& removeParams) override;
};

// Held in place; the model reports UnableMove while it runs.
class AM_Imprisoned : public AffectMoveTimed {
    ZR_CLASS_NO_MEMBERS(AM_Imprisoned, AffectMoveTimed, "BattleLogic.AM_Imprisoned")

public:
    void OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                     FinishCallback onFinishMove) override;
};

// A caster's teleport. Nothing gives it a caster or a destination, so it
// moves nobody and ends on its first update.
class AM_Flash : public AffectMove {
    ZR_CLASS_NO_MEMBERS(AM_Flash, AffectMove, "BattleLogic.AM_Flash")

public:
    void OnLocalUpdateMove(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                           float deltaTime, const FinishCallback& onFinishMove) override;

private:
    bool _ended = false;
};

void RegisterAffectKinds();

}  // namespace BattleLogic
