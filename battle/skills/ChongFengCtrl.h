#pragma once
// The charge: the caster runs along a straight rail at the nearest enemy
// within reach (or straight ahead), speeding up to 1.5 times its move speed
// in 3 s. The first knockable enemy it touches ends the charge: that unit is
// knocked and takes the target group's statuses, except a pike, which only
// answers with its own skills when it faced the charger. The script sits on
// the group's delivery object, which travels with the caster and is
// destroyed when the charge ends. Positions are the units' movement
// positions; the caster's transform and the object follow them.
#include <memory>

#include "battle/status/NetCasterData.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotLink.h"

class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
class ArmyBaseModel;

class ChongFengCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ChongFengCtrl, HotBehaviour, "BattleLogic.ChongFengCtrl")

public:
    static constexpr const char* kExplosionFx = "BuildOut/Art/Effect_q41/ef_hit_qibzj.prefab";
    static constexpr float kReach = 400;
    // The aim straight ahead without an enemy in reach; the duel modes' field is half as deep.
    static constexpr float kAheadZ = 200, kDuelAheadZ = 100;
    static constexpr float kPassMargin = 15;
    static constexpr float kTopSpeedFactor = 1.5f, kSpeedUpSeconds = 3;

    // Target group `index` of the skill charges on the group's delivery
    // asset. Without the asset there is nothing to carry the charge: it ends
    // at once (not charging, AI back on), logged, and none is returned.
    static std::shared_ptr<ChongFengCtrl> StartCharge(const std::shared_ptr<ArmyServiceLocator>& caster,
                                                      const std::shared_ptr<SkillInfo>& skill, int index);

    void Init(const std::shared_ptr<ArmyServiceLocator>& attacker, const std::shared_ptr<SkillInfo>& skillInfo,
              int index);
    void Update() override;
    // Destroys the charge object at once.
    virtual void DestroyThis();

    float speed() const { return _speed; }
    float maxSpeed() const { return _maxSpeed; }
    eng::Vec3 forward() const { return _forward; }
    bool isReachTarget() const { return _isReachTarget; }

private:
    // The first knockable enemy around the object ends the charge; true then.
    bool TouchTest();
    void OnTouched(const std::shared_ptr<ArmyServiceLocator>& unit);
    void RequestAttactSkill(const std::shared_ptr<ArmyServiceLocator>& target);
    void ShowExplosion(eng::Vec3 at) const;
    void UpdateMove(float dt);
    void UpdateAnimBySpeed();
    float TargetZ();
    void EndChongfengAct();

    HotLink<ArmyServiceLocator> _caster;
    std::shared_ptr<ArmyBaseModel> _attackerModel;
    eng::Ref<eng::Transform> _casterTransform;
    float _radius = 0;
    std::shared_ptr<SkillInfo> _skillInfo;
    int _index = 0;
    NetCasterData _atkData;
    bool _isPawn = false;
    bool _isArmy1 = false;
    // The unit charged at; its last z stays the aim once its object is gone.
    HotLink<ArmyServiceLocator> _target;
    eng::Vec3 _targetPos;
    eng::Vec3 _forward;
    float _maxSpeed = 0, _speed = 0, _accelerate = 0;
    bool _cancelAccelerate = false;
    bool _isReachTarget = false;
    int _currentMoveAnimIndex = 0;
};

}  // namespace BattleLogic
