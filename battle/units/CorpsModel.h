#pragma once
// A corps' data: identity and place from its roster entry, its members, its
// targets, and its attributes in the store (morale, counts, ranges, speed,
// sight), which change only through statuses the corps puts on itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"
#include "engine/math.h"
#include "framework/HotLink.h"

class IParam;
class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
class BattleCorpsData;
class BFCorpRecordData;
class CorpsServiceLocator;
class HeroServiceLocator;
class PawnServiceLocator;
class Phalanx;

class CorpsModel : public ArmyStatusBaseModel,
                   public IArmyFactoryProduct,
                   public std::enable_shared_from_this<CorpsModel> {
public:
    // The largest number of pawns whose ids stay inside the corps' block of 100.
    static constexpr int kMaxPawnCount = 98;
    static constexpr float kWholeFieldSight = 10000;
    static constexpr float kRemoteRange = 80;

    // Fills the model from its roster entry, in the corps' fixed order, and
    // listens for the battle's entry and start. A corps that cannot have ids
    // of its own (no bid, or more pawns than its block holds) is refused with
    // an error and changes nothing.
    bool Initialize(const BattleCorpsData& info);
    // The corps object and its status manager ("Corps", the bid as text), and
    // its statistics record.
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;
    // The statuses (while enabled), then the corps object follows the hero
    // (IsMoveByHero) or, once the hero is dead, the first soldier left; a lock
    // on a corps whose hero died, or which is gone, is released.
    void OnUpdate(float dt) override;
    // The status manager, then the bus listeners.
    void OnDestroy() override;

    void SetHero(std::shared_ptr<HeroServiceLocator> h) { hero = std::move(h); }
    // Keeps the list itself; the counts become its length, and the soldiers'
    // AI kind the first one's when it is Archer or Infantry.
    void SetPawns(std::vector<std::shared_ptr<PawnServiceLocator>> list);
    // Index 0 the hero, 1 to n the pawns.
    int GenArmyBID(int index) const { return Bid + index + 1; }
    // The caster of every status the corps puts on itself.
    NetCasterData ToCasterData() const { return NetCasterData(Bid); }

    // The corps object's world position (a corps without one keeps the point).
    eng::Vec3 CorpsCenter() const;
    void SetCorpsCenter(eng::Vec3 center);
    // The target corps' centre while one is set, else the stored point.
    eng::Vec3 TargetPosition() const;
    void SetTargetPosition(eng::Vec3 point) { _targetPosition = point; }
    // The corps this one is after, while it is present (its object not destroyed).
    std::shared_ptr<CorpsServiceLocator> TargetCorps() const;
    void SetCorpTarget(const std::shared_ptr<CorpsServiceLocator>& corp, bool isLock);
    // The model's own lists: the setters copy the given units into them.
    const std::vector<HotLink<ArmyServiceLocator>>& TargetsForHero() const { return _targetsForHero; }
    const std::vector<HotLink<ArmyServiceLocator>>& TargetsForPawn() const { return _targetsForPawn; }
    void SetTargetsForHero(const std::vector<std::shared_ptr<ArmyServiceLocator>>& targets);
    void SetTargetsForPawn(const std::vector<std::shared_ptr<ArmyServiceLocator>>& targets);

    int Morale() const { return GetDynamic<int>(AttributeType::Morale); }
    int PawnCount() const { return GetDynamic<int>(AttributeType::PawnCount); }
    float SightRange() const { return GetDynamic(AttributeType::SightRange); }
    float MoveAreaRedius() const { return GetDynamic(AttributeType::MoveAreaRadius); }
    float CorpsAttackAreaRedius() const { return GetDynamic(AttributeType::CorpsAttackAreaRadius); }
    float HeroAttackAreaRedius() const { return GetDynamic(AttributeType::HeroAttackAreaRadius); }
    float PawnAttackAreaRedius() const { return GetDynamic(AttributeType::PawnAttackAreaRadius); }
    bool IsRemoteUnit() const { return CorpsAttackAreaRedius() >= kRemoteRange; }
    // The hero is alive, or a soldier is left.
    bool CanBeTarget() const;
    bool IsStealth() const;
    // Army1 against every Army2 corps; any other side against every Army1 corps.
    std::vector<std::shared_ptr<CorpsServiceLocator>> GetOpponentCorp() const;
    // A Set status the corps puts on itself (the attribute changes when it applies).
    void RequestSetAttribute(AttributeType attri, float value);
    // Once per corps: a status that sets SightRange to the whole field.
    void ExpandSightRange();
    // A status that sets MoveSpeed: on the corps, then each soldier in order, then the hero.
    void ChangeCorpsMoveSpeed(float moveSpeed);
    void SetPhalanxState(bool isExist) { IsPhalanxExist = isExist; }
    void InitFormUnit() { enabled = true; }
    void InitSummonUnit() {
        enabled = true;
        ExpandSightRange();
    }
    // The hero is present and not dead.
    bool HeroAlive() const;

    // The units' own objects own them; the corps only reaches them.
    HotLink<HeroServiceLocator> hero;
    std::vector<HotLink<PawnServiceLocator>> pawns;
    // The troop skills; unset for an owned hero while its soldiers are locked.
    std::optional<std::vector<std::shared_ptr<SkillInfo>>> CorpsSkills;
    // The corps' statistics of this battle, shared with BFRecordMgr.
    std::shared_ptr<BFCorpRecordData> BattleCorpsInfoRecord;
    // The points its pawns stand on, made by the army factory.
    std::shared_ptr<BattleLogic::Phalanx> Phalanx;
    int Bid = 0;
    std::string QueryTag;
    CardFaction Faction = CardFaction::Army1;
    // The owning player's id.
    std::string Pid;
    std::string Pcid;
    int GroupNum = 0;
    std::string PushMoveSfx;
    eng::Vec3 CenterLinePosition;
    ArmyAIType PawnAiType = ArmyAIType::Irregularly;
    AISchemeType Scheme = AISchemeType::DeadBattle;
    int Job = 0;
    int AlivePawnCount = 0;
    int TotalPawnCount = 0;
    int FormIndex = 0;
    int GroupPos = 0;
    bool IsMoveByHero = false;
    bool IsPhalanxExist = false;
    eng::Vec3 FormStarPos;
    HotLink<ArmyServiceLocator> summoner;
    bool IsBackFormation = false;
    bool HasExpandSight = false;
    // Unset for the teammates' sides.
    std::optional<std::string> EnemyTag, FriendTag;
    bool LockCorps = false;

private:
    void OnEnterBattle(IParam* param);
    void OnStartBattle(IParam* param);
    void Listen(bool on);

    std::vector<HotLink<ArmyServiceLocator>> _targetsForHero;
    std::vector<HotLink<ArmyServiceLocator>> _targetsForPawn;
    eng::Vec3 _targetPosition;
    eng::Vec3 _center;
    // Weak: two corps may be after each other.
    std::weak_ptr<CorpsServiceLocator> _targetCorps;
    bool _listening = false;
};

}  // namespace BattleLogic
