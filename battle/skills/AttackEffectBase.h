#pragma once
// One attack, or one target group of a skill, carried from its caster to its
// target: the object moves along its group's ballistic on the delivery's own
// update list (25 a second), decides when it has arrived and whom it hits,
// requests their statuses and goes back to BattleEffectWithCtrlPool. The pool
// reuses it, so every flight starts from the same defaults.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotLink.h"

class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;

class AttackEffectBase : public std::enable_shared_from_this<AttackEffectBase> {
public:
    static constexpr const char* kFullName = "BattleLogic.AttackEffectBase";
    static constexpr float kUpdateRate = 25;
    static constexpr float kDefaultAttackRange = 470;

    virtual ~AttackEffectBase();

    // Set once by the pool when it makes the object.
    void BindGameObject(const eng::Ref<eng::SceneObject>& go);
    const std::string& fxPath() const { return _fxPath; }
    void SetFxPath(std::string path) { _fxPath = std::move(path); }

    // Starts a flight: caster -1000 for a battle-field skill (its anchor's
    // transform then stands for the caster).
    void Init(int attackerBid, eng::Transform* attackerTransform, const eng::Ref<eng::SceneObject>& targetGO,
              eng::Vec3 originPosition, const std::shared_ptr<SkillInfo>& skillInfo, const std::string& param,
              int index);
    // Ends the flight (once) and hands the object back to the pool.
    virtual void destroyThis();
    // Destroys the scene object and drops the references.
    void RealDestroy();
    // After a battle (the pool's Clear): every flight still under way ends
    // without a hit, and the update list starts afresh. Its dispatcher is made
    // again by the next battle's first flight, so it runs after that battle's
    // units as in the first battle of the process, and its ticks carry no time
    // over; otherwise the order of hits and unit updates within a frame would
    // depend on the battles before.
    static void EndAllFlights();
    // The flights under way (on the update list), in the order they started.
    static std::vector<std::shared_ptr<AttackEffectBase>> LiveFlights();
    bool isLive() const { return _registered; }

    eng::Ref<eng::SceneObject> gameObject;
    eng::Transform* transform() const;

    // The flight as it stands.
    bool _hasInit = false;
    bool _isWillDestroy = false;
    bool _isReached = false;
    bool _hasDestroy = false;
    bool _hasMeleeAttack = false;
    bool _hasCheckedParabla = false;
    int _index = 0;
    std::shared_ptr<SkillInfo> _skInfo;
    AttackMode _skAttackMode = AttackMode::Single;
    AttackBallistic _ballisticType = AttackBallistic::Melee;
    float _ballisticParameters[5] = {0, 0, 0, 0, 0};
    int _casterBid = 0;
    HotLink<ArmyServiceLocator> _target;
    eng::Vec3 _targetPos;
    eng::Vec3 _originalDirection;
    eng::Vec3 _originalPosition;
    float _originalDistance = 0;
    float _timeEslaped = 0;
    float _attackRange = kDefaultAttackRange;
    std::vector<std::shared_ptr<ArmyServiceLocator>> _hasAttackedTargets;
    std::string _animationParam;
    std::string _enemyTag;
    eng::Vec3 _checkCenter;
    float _v0 = 0, _halfAccelerate = 0;
    eng::Vec3 _horizontalMoveDelta;

    // The caster's transform while it lives; its last known position after.
    eng::Vec3 CasterPosition();
    eng::Transform* casterTransform() const { return _casterTransform.get(); }

protected:
    virtual void UpdateAffectTarget();
    virtual void UpdateBallistic();
    virtual void ProcessMeleeAttack();
    virtual void ProcessStraightLineAttack();
    virtual void ProcessParabolaAttack();
    virtual void ProcessLaunchAttack();

private:
    void OnUpdate(float dt);
    void Register(bool on);
    // A hit on one target now (wait 0) or after `wait` seconds.
    void RequestSufferSkill(const std::shared_ptr<ArmyServiceLocator>& target, float wait);
    void TurnAndPlace(eng::Vec3 at);

    eng::Ref<eng::Transform> _casterTransform;
    eng::Vec3 _casterLastPosition;
    std::string _fxPath;
    bool _registered = false;
    bool _inTick = false;
    // Which flight of this object a delayed step belongs to.
    uint64_t _flight = 0;
};

}  // namespace BattleLogic
