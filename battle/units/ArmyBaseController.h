#pragma once
// The behaviour half of a battle unit: which action and clip it plays and when
// a new one may replace it, switching its AI and movement on and off, its load
// and battle-phase hooks, its per-frame update (attack cooldown, charge watch,
// the mount), the damage and recovery pipeline with value tips and the three
// deaths, and its normal attacks. Health changes only through statuses: the
// pipeline computes amounts and requests statuses, never writes health.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyBaseView.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "battle/view/ArmyAnimator.h"
#include "battle/view/TipsQueue.h"
#include "engine/math.h"
#include "framework/EventDispatcher.h"
#include "framework/ZRTimer.h"

class SkillInfo;
enum class ArmyAIType : int;

namespace BattleLogic {

class AffectBehaviour;
class AffectBuff;
class AffectMove;
class ArmyBaseAI;
class ArmyStatusManager;
class ArmyBaseModel;
class ArmyServiceLocator;
class CorpsServiceLocator;
class MountCtrl;
class SkillController;
class SkillHandler;
class ZRPathFindMoveCtrl;
struct NetCasterData;

// The targets of a skill issue: one list of units per target group.
using TargetLists = std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>;

class ArmyBaseController : public ZRUnitComponent,
                           public IArmyFactoryProduct,
                           public std::enable_shared_from_this<ArmyBaseController> {
public:
    static constexpr float agileThreshold = 1.5f;

    ArmyBaseController();
    ~ArmyBaseController() override;

    // Load and phase hooks.
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override { _corps = corps; }
    void OnMountLoadFinish(const std::shared_ptr<MountCtrl>& mount) override;
    // Listens to EnterBattle, StartBattle and TimeOut on the battle bus.
    virtual void Initialize();
    virtual void ProcessUpdate(float dt);
    virtual void ProcessActionBeforBattleStart(float dt);
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    // The status-driven forced move, which keeps going while the unit is paused.
    virtual void UpdateAffectMove(float dt);
    void UpdateAffectBehaviour(float dt);
    void UpdateAffectBuff(float dt);

    // Status-driven tracks, told by the status handler: one forced move and
    // one behaviour at a time (a new one replaces the running one without
    // ending it), one buff per status.
    void OnSyncEffectMove(const std::shared_ptr<ArmyStatus>& status);
    void OnSyncFinishEffectMove(const std::shared_ptr<ArmyStatus>& status, const std::string& removeParams);
    void OnSyncStartAffectBehaviour(const std::shared_ptr<ArmyStatus>& status);
    void OnSyncEndAffectBehaviour(const std::shared_ptr<ArmyStatus>& status);
    void OnSyncStartAffectBuff(const std::shared_ptr<ArmyStatus>& status);
    void OnSyncEndAffectBuff(const std::shared_ptr<ArmyStatus>& status);
    // A forced move has not arrived at its end.
    bool IsInEffectMove() const { return !_isEffectMoveReached; }

    // Scripted acts of the field, the corps, the statuses and the skills.
    void DoFlashAct(eng::Vec3 destPos);
    void DoFlashBackAct(float delayTime);
    void DoKnockedAct();
    void DoEscapeAct();
    void DoWinAct();
    void DoRetreatAct();
    void DoDizzinessAct();
    void DoStealthAct();
    void EndStealthAct();
    void DoCancelBlockAct();
    void MoveToPosition(eng::Vec3 destPos);

    void InitFormUnit();
    void InitSummonUnit();
    void DoDestroy();

    // Actions.
    void SetAction(AnimAction action, int index, bool ignoreLockAction = false);
    void ForceSetAction(AnimAction action, int index);
    void SetActionLockState(bool isLock);
    void LockAIAndAnimState(float delay);
    int ProcessAnimIndex(AnimAction action, int index) const;
    void UpdateMoveAnimBySpeed();
    void SetMoveAnim(int index);
    void SyncMoveAnimSpeed();
    void SetAtkActionSpeed();
    AnimAction GetAction() const { return _action; }
    int GetAnimIndex() const { return _animIndex; }
    bool IsPlayingForState(AnimAction state) const;
    bool hasLockAction() const { return _hasLockAction; }
    ArmyBaseModel* model() const { return _model.get(); }
    ArmyAnimator* animator() const { return _animator.get(); }

    // AI.
    void SetAIState(bool enable);
    void ChangeAIType(::ArmyAIType aiType);

    // Damage and recovery.
    float PreProcessDamage(const ArmyStatus& status, float damage, std::vector<std::shared_ptr<ArmyStatus>>& extraStatus);
    float PreProcessRecover(const NetCasterData& casterData, float recover);
    void ProcessMountState(float, const NetCasterData&) {}
    // The rider loses its horse: the horse dies where it stands, the rider
    // goes on foot and drops its mounts' passive skills.
    void OnMountDead();
    void HealFullHealth();
    void CreateAttriTip(const std::shared_ptr<ArmyServiceLocator>& caster, AttributeType changedAttri,
                        DamageSrcType dmgSrcType, int changeValue, int skId);
    // The tip with value 0 and skill id -1, without any condition.
    void CreateAttriTip(BFValueType tipType);
    void CheckDeathCond(const NetCasterData& casterData);
    void DoDeathAct(const NetCasterData& casterData);
    void DoSuicideAct();
    void DoSuicideWithoutEffectAndEventAct();

    // Attacks.
    bool IsArmyCanAttack() const;
    void IssueAttack();
    void IssueAttackCoord();
    void Attack(const std::shared_ptr<SkillInfo>& skInfo, const std::shared_ptr<ArmyServiceLocator>& target);
    void CheckCritRatio(SkillInfo& skill, const ArmyServiceLocator* target);
    void PlayAttackAnim(const SkillInfo& skill);
    void ProcessAttackStart(const std::shared_ptr<ArmyServiceLocator>& target, const std::string& animationParam);
    void ProcessComboEndOne();
    void ProcessAttackEnd();
    void CreateBallisticGO(const eng::Ref<eng::SceneObject>& target, const std::string& animationParam);
    // A synced skill issue (spelled so by its callers), handed to the skill
    // controller; the positions are not used.
    virtual void ExcuteSyncIssue(const std::shared_ptr<SkillInfo>& info, const std::shared_ptr<TargetLists>& targets,
                                 eng::Vec3 casterPos, eng::Vec3 summonPos);
    void PlayPersonalitySfx();

    const std::vector<std::string>& personalitySfxs() const { return _personalitySfxs; }

    // The unit's battle log line; only while battle logging is on.
    void Log(const std::string& text) const;

protected:
    bool RidesMount() const;
    bool IsMountUnit() const;
    bool HasField() const;
    bool IsFighting() const;
    void UpdateCDTimer(float t);
    void MoveSpeedListener();
    void EndCharge();
    ArmyAnimator* MountAnimator() const;

    std::shared_ptr<ArmyServiceLocator> Army() const { return _army.lock(); }
    void PauseAnimatorAfterDead();
    // A death held back during a forced move runs once, at its end.
    void RunDeferredDeath();
    void OnLocalFinishEffectMove(const AffectMove* move, const std::string& finishParam);
    void OnLocalEndAffectBehaviour();
    ArmyStatusManager* StatusManager() const;
    void RequestOn(ArmyServiceLocator& unit, const std::shared_ptr<ArmyStatus>& status) const;
    void OnEnterBattle(IParam*);
    void OnStartBattle(IParam*);
    void OnTimeOut(IParam*);

    // Pipeline steps.
    float AttackStep(float d, ArmyBaseModel* a, const ArmyStatus& status, bool melee);
    float DefenceStep(float d, ArmyBaseModel* a, DamageType type) const;
    float CavalryStep(float d, ArmyBaseModel* a) const;
    float SharedDamageStep(float d, const ArmyStatus& status);
    float ShieldAndBlockStep(float d, const ArmyStatus& status, std::vector<std::shared_ptr<ArmyStatus>>& extraStatus);
    void AttackInAndBeatStep(float d, const ArmyStatus& status, ArmyServiceLocator* attacker, bool melee);
    void SkillInAndBeatStep(float d, const ArmyStatus& status, ArmyServiceLocator* attacker, bool melee);

    std::weak_ptr<ArmyServiceLocator> _army;
    std::shared_ptr<ArmyBaseModel> _model;
    std::shared_ptr<ArmyBaseView> _view;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
    std::shared_ptr<ArmyAnimator> _animator;
    std::weak_ptr<CorpsServiceLocator> _corps;
    std::shared_ptr<MountCtrl> _mount;
    bool _isEnterBF = false;
    float _dtCD = 0;
    bool _isOverSpeedCheck = false;
    std::vector<std::string> _personalitySfxs;
    std::function<void()> _delayForDeath;
    eng::Vec3 _preFlashPos;
    float _repelActionTime = 0;
    float _repelActionTimeWhitMount = 0;
    float _issueActionTime = 0;
    float _issueActionTimeWhitMount = 0;
    bool _hasLockAction = false;
    int _animIndex = 0;
    AnimAction _action = AnimAction::None;
    bool _isBehaviourFinished = true;
    bool _isAmendReached = true;
    bool _isEffectMoveReached = true;
    bool _isLocalFinishEffectMove = true;
    std::shared_ptr<ZRTimer> _lockTimer;
    std::shared_ptr<ZRTimer> _deadPauseTimer;
    std::shared_ptr<ZRTimer> _flashBackTimer;
    std::shared_ptr<AffectBehaviour> _currentBehaviour;
    // The running behaviour's own status: its local end removes and reports it.
    std::shared_ptr<ArmyStatus> _behaviourStatus;
    std::shared_ptr<AffectMove> _effectMoveBase;
    std::shared_ptr<ArmyStatus> _affectMoveStatus;
    std::map<int, std::shared_ptr<AffectBuff>> _dicAffectBuff;
};

}  // namespace BattleLogic
