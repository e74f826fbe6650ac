#pragma once
// A corps (a hero and its pawns) as the battle reaches it. Stand-in: the
// corps' identity, members and place, until the corps issue builds its model,
// controller, view and drive.
#include <memory>
#include <string>
#include <vector>

#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/CardFaction.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace BattleLogic {

class BattleCorpsData;
class BFCorpRecordData;
class CorpBaseAI;
class HeroServiceLocator;
class PawnServiceLocator;
class Phalanx;
struct NetCasterData;
class SkillController;
class SkillHandler;

// Its attribute store holds the corps' status manager.
class CorpsModel : public ArmyStatusBaseModel, public IArmyFactoryProduct {
public:
    // The largest number of pawns whose ids stay inside the corps' block of 100.
    static constexpr int kMaxPawnCount = 98;

    // The corps bid from its owner and roster position. A corps that cannot
    // have ids of its own (no bid, or more pawns than its block holds) is
    // refused with an error and changes nothing.
    bool Initialize(const BattleCorpsData& data);
    // Index 0 the hero, 1 to n the pawns.
    int GenArmyBID(int index) const { return Bid + index + 1; }
    // The caster of every status the corps puts on itself.
    NetCasterData ToCasterData() const;
    float CorpsAttackAreaRedius() const { return GetDynamic(AttributeType::CorpsAttackAreaRadius); }
    bool IsRemoteUnit() const { return CorpsAttackAreaRedius() >= 80; }
    // Once per corps: a status that sets SightRange to 10000, the whole field.
    void ExpandSightRange();
    // A status that sets MoveSpeed: on the corps, then each soldier in order, then the hero.
    void ChangeCorpsMoveSpeed(float moveSpeed);
    bool HasExpandSight = false;
    void SetHero(std::shared_ptr<HeroServiceLocator> h) { hero = std::move(h); }
    void SetPawns(std::vector<std::shared_ptr<PawnServiceLocator>> list);

    std::shared_ptr<HeroServiceLocator> hero;
    std::vector<std::shared_ptr<PawnServiceLocator>> pawns;
    int alivePawnCount = 0, totalPawnCount = 0;
    CardFaction Faction = CardFaction::Army1;
    int GroupPos = 0;
    int FormIndex = 0;
    eng::Vec3 CorpsCenter;
    int Bid = 0;
    bool IsMoveByHero = false;
    // The owning player's id.
    std::string Pid;
    // The corps' statistics of this battle, shared with BFRecordMgr.
    std::shared_ptr<BFCorpRecordData> BattleCorpsInfoRecord;
    // The points its pawns stand on, made by the army factory.
    std::shared_ptr<BattleLogic::Phalanx> Phalanx;
};

// The corps' look. Stand-in (marked): it only keeps the corps it was loaded
// into, until the corps issue builds it.
class CorpsView : public IArmyFactoryProduct {
public:
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& c) override { corps = c; }
    std::weak_ptr<CorpsServiceLocator> corps;
};

// What a unit's death and charge tell its corps. Stand-in (marked): it counts,
// until the corps issue builds it.
class CorpsController : public IArmyFactoryProduct {
public:
    void ResetPhalanx() { ++resetPhalanxCount; }
    void ProcessHeroDead(int bid) { deadHeroes.push_back(bid); }
    void ProcessPawnDead(int bid) { deadPawns.push_back(bid); }
    void InitSummonUnit() { ++initSummonCount; }

    int resetPhalanxCount = 0;
    int initSummonCount = 0;
    std::vector<int> deadHeroes, deadPawns;
};

class CorpsServiceLocator {
public:
    std::shared_ptr<CorpsModel> model = std::make_shared<CorpsModel>();
    std::shared_ptr<CorpsController> controller = std::make_shared<CorpsController>();
    std::shared_ptr<CorpsView> view;
    std::shared_ptr<SkillHandler> skillHandler;
    std::shared_ptr<SkillController> skillController;
    // The corps' scene object (the army factory's); none for corps built by hand.
    eng::Ref<eng::SceneObject> gameObject;
    void LoadArmyFinish() { updateStart = true; }
    bool updateStart = false;
    std::shared_ptr<CorpBaseAI> AI;
};

}  // namespace BattleLogic
