#pragma once
// The skill trigger engine of one unit (or corps): it watches the unit's
// skills and hands a skill to the unit's SkillController when the skill's
// trigger kind holds. Stimuli: bus events about any unit, a once-a-second
// poll, the update pass every fifth frame (cooldowns and automatic casting)
// and direct calls from the unit's other parts. Every stimulus runs one pass
// over the list in order, testing each skill with its predicate; counting
// kinds share their counter within the handler.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardFaction.h"
#include "cards/BattleTypes.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/SkillInfo.h"
#include "framework/EventDispatcher.h"
#include "engine/math.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyBaseModel;
class ArmyServiceLocator;
class CorpsModel;
class CorpsServiceLocator;
class SkillController;
class ZRPathFindMoveCtrl;

// The trigger passes both trigger engines share: the skill list with its
// count records and parameters, the bus listeners, the per-second loop, the
// counters and the predicates of the kinds. The owner the passes are seen from
// (its battle id, side, the point distances are measured from, the developer
// switch) and the hand-over of a fired skill belong to the engine that owns it.
class SkillTriggerEngine {
public:
    using SkillRef = std::shared_ptr<SkillInfo>;
    using ArmyRef = std::shared_ptr<ArmyServiceLocator>;
    using TargetLists = std::vector<std::vector<ArmyRef>>;

    virtual ~SkillTriggerEngine();

    // The per-second loop (at most one; a new one replaces a running one).
    void OnBattleStarted(IParam* param);
    void OnBattleStoped(IParam* param);
    void TriggerPerSecond(IParam* param);
    // Fighting, a living owner, and not paused.
    virtual bool IsSatisfyPollingCondition() const = 0;

    // Direct stimuli from the unit's other parts.
    virtual void OnBattleStart();
    virtual void InitSummonUnit();
    virtual void OnMountDeadTrigger();
    // `affectID`: the move type or behaviour type number of the affect that ended.
    virtual void OnAffectMoveEnd(int affectID);
    virtual void OnAttackCrit();
    // The charging unit becomes the skill's only target.
    virtual void OnBeCharged(const ArmyRef& caster);
    virtual void OnEnterBlock();

    // The evaluation passes the bus listeners run; the status handlers' raised
    // events reach them through the bus.
    void OnAnyArmyIssueSkill(const ArmyRef& caster);
    void OnSufferedCure();
    void OnIssueCure(const ArmyRef& target);
    void OnSelfDead();
    void OnAnyOtherArmyDead(const ArmyRef& killer, const ArmyRef& victim);
    void BeforeSufferSkill();
    void BeforeIssueSkill();
    void OnSufferedDamage(const NetCasterData& caster, float damage);
    void OnSufferedAttack(const NetCasterData& caster, float damage);
    // `victimBID`: the unit damaged, which the distance kind measures to.
    void OnIssuedDamage(int victimBID);
    void OnIssuedAttack();
    void OnIssuedSkill();
    void OnCorpEnterAttack();

    // The first skill of that id (and kind), or none.
    SkillRef QuerySkill(int skID) const;
    SkillRef QuerySkill(int skType, int skID) const;
    // Removes the skills whose ids the text names (whole ids between ";" and
    // ","), one count at a time: a skill added from two lists stays once.
    virtual void RemoveSkill(const std::string& sSkillIDs);
    void SetIsPauseSkillCD(bool isPause) { _isPauseSkillCD = isPause; }
    bool IsPauseSkillCD() const { return _isPauseSkillCD; }

    const std::vector<SkillRef>& Skills() const { return _lstSkill; }
    int SkillCount(int skID) const;

    // The counters of the counting kinds.
    int beAttackedCount() const { return _beAttackedCount; }
    int triggerEveryLoseXBloodCount() const { return _triggerEveryLoseXBloodCount; }
    float sufferDamage() const { return sufferDamageValue; }
    bool hasTimer() const { return _timer != nullptr; }

protected:
    // A dead unit's killer: a unit, or the battle field's skills.
    struct Killer {
        ArmyRef unit;
        bool battleField = false;
    };
    // N read once per skill when the list is built; a text that is no number
    // of the kind's type keeps the skill from firing.
    struct Parameter {
        bool ok = false;
        int i = 0;
        float f = 0;
    };

    // The owner as the passes see it.
    virtual bool HasOwner() const = 0;
    virtual int OwnBid() const = 0;
    virtual CardFaction OwnFaction() const = 0;
    // The point distances are measured from; false when there is none.
    virtual bool Origin(eng::Vec3& at) const = 0;
    // The developer switch of the event, per-second and direct passes.
    virtual bool PassiveSwitch() const = 0;
    // The bus and loop owner (held weakly); none: nothing listens.
    virtual std::shared_ptr<const void> ListenOwner() = 0;
    // The killer of a death, false when the death runs no pass.
    virtual bool ResolveKiller(int casterBID, Killer& killer) const = 0;
    virtual bool IsOwnCorps(int corpBID) const = 0;
    // Hands a fired skill over.
    virtual void ProcessTriggerSkill(const SkillRef& skill, const std::shared_ptr<TargetLists>& originalTargets) = 0;

    void ClearSkillLst();
    void InitSkillLst(const std::vector<SkillRef>& skills);
    void AddCountRecord(const std::vector<SkillRef>& skills);
    static void ResetPassiveSkillCD(const std::vector<SkillRef>& skills);
    void ReadParameters(const std::vector<SkillRef>& skills);
    const Parameter* ParameterOf(const SkillInfo& skill) const;
    void StartLoop();
    void CancelLoop();
    // The eight bus listeners, owned by ListenOwner().
    void AddListeners();
    void RemoveListeners();

    // One pass: every skill in list order, indexed afresh at each step.
    template <class Pred>
    void Pass(Pred&& pred);

    // Predicates.
    static SkillTrigger Kind(const SkillInfo& skill);
    bool IsTriggeredOnCD(const SkillInfo& skill) const;
    bool IsTriggeredOnPerSecond(const SkillInfo& skill);
    bool IsTriggeredOnAffectMoveEnd(const SkillInfo& skill, int affectID) const;
    bool IsTriggeredOnAnyOtherArmyDead(const SkillInfo& skill, const Killer& killer, const ArmyRef& victim) const;
    bool IsTriggerOnSufferedDamage(const SkillInfo& skill, float damage);
    bool IsTriggerOnSufferedAttack(const SkillInfo& skill);
    bool IsTriggerOnIssuedAttack(const SkillInfo& skill);
    bool IsTriggerOnIssuedDamage(const SkillInfo& skill, int victimBID);
    bool IsTriggerOnAnyArmyIssueSkill(const SkillInfo& skill, const ArmyRef& caster) const;
    // Every N-th test of the kind's counter.
    static bool EveryNth(int& counter, int n);
    bool Within(const ArmyRef& victim, float n) const;
    void OnAnyOtherArmyDeadBy(const Killer& killer, const ArmyRef& victim);

    // Bus listeners.
    void OnSomeoneIssueSkill(IParam* param);
    void OnSomeoneRecover(IParam* param);
    void OnSomeoneDead(IParam* param);
    void OnSomeoneBeforeDamaged(IParam* param);
    void OnSomeoneAfterDamaged(IParam* param);
    void OnCorpEnterAttackEvent(IParam* param);

    std::vector<SkillRef> _lstSkill;
    std::map<int, int> _dicSkillCountRecord;
    std::map<int, int> _dicSkillTimer;
    std::map<const SkillInfo*, Parameter> _parameters;
    std::shared_ptr<ArmyBaseModel> _armyModel;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
    std::shared_ptr<ZRTimer> _timer;
    bool _listening = false;

    bool isExtraCDChanged = false;
    bool _isPauseSkillCD = false;
    float newExtraCD = 0;
    float changedValue = 0;
    int _beAttackedCount = 0;
    int _beAttackedByMeleeCount = 0;
    int _beAttackedByRemoteCount = 0;
    int _triggerEveryLoseXBloodCount = 1;
    float sufferDamageValue = 0;
    int IssueDmgCount = 0;
    int sufferAtkCount = 0;
    int attackCount = 0;
};

class SkillHandler : public ZRUnitComponent,
                     public IArmyFactoryProduct,
                     public SkillTriggerEngine,
                     public std::enable_shared_from_this<SkillHandler> {
public:
    SkillHandler();
    ~SkillHandler() override;

    // Loading: the unit's skills, then listening; the corps' skills appended.
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& unit) override;
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;

    // The eight bus listeners, owned by this handler.
    void OnEnable() override;
    void OnDisable() override;
    // Listeners off and the per-second loop cancelled.
    void OnDestroy() override;

    // The update pass: cooldowns down by `dt` (the time since the last pass)
    // and ready active skills cast when automatic casting applies.
    void OnUpdate(float dt) override;
    bool IsSatisfyPollingCondition() const override;

    // Automatic casting of a ready active skill (Active kind, CD above 0).
    bool IsTriggeredAutomated(const SkillInfo& skill) const;

private:
    bool HasOwner() const override { return _armyModel != nullptr; }
    int OwnBid() const override;
    CardFaction OwnFaction() const override;
    bool Origin(eng::Vec3& at) const override;
    bool PassiveSwitch() const override;
    std::shared_ptr<const void> ListenOwner() override { return weak_from_this().lock(); }
    bool ResolveKiller(int casterBID, Killer& killer) const override;
    bool IsOwnCorps(int corpBID) const override;
    void ProcessTriggerSkill(const SkillRef& skill, const std::shared_ptr<TargetLists>& originalTargets) override;

    void InitArmySkills();
    void InitCorpsSkills();
    SkillController* Controller() const;
    CorpsModel* CorpsModelOf() const;

    std::weak_ptr<ArmyServiceLocator> _army;
    // Weak: the corps and the unit own this handler's owners.
    std::weak_ptr<CorpsServiceLocator> _corps;
    // The corps' controller stands in for a handler without a unit.
    bool _ctrlFromCorps = false;
};

}  // namespace BattleLogic
