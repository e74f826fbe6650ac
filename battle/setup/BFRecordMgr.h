#pragma once
// Per-corps statistics of the running battle: kills and damage of both sides,
// each split between the corps' hero and its soldiers (every unit that is not
// the hero, mounts included). One record per corps, made when the corps has
// loaded and shared with it (CorpsModel::BattleCorpsInfoRecord); the registry
// lives for one battle and is dropped at the battle teardown.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardFaction.h"

namespace BattleLogic {

class ArmyBaseModel;
class ArmyStatus;
class CorpsModel;

class BFCorpRecordData {
public:
    explicit BFCorpRecordData(const std::shared_ptr<CorpsModel>& corpsModel);

    // The first soldier's model at construction; none without soldiers. Held
    // weakly: a unit model reaches its corps, which holds this record.
    std::weak_ptr<ArmyBaseModel> PawnModel;
    int PawnTotalCount = 0;
    // Soldiers alive at the last LostPawnPercent.
    int remainCount = 0;
    int HeroKillHeroCount = 0;
    int HeroKillPawnCount = 0;
    int HeroOutputDamage = 0;
    int HeroGetDamage = 0;
    int PawnKillHeroCount = 0;
    int PawnKillPawnCount = 0;
    int PawnOutputDamage = 0;
    int PawnGetDamage = 0;

    // Empty, none and Undefined once the corps is gone.
    std::string Pid() const;
    ArmyBaseModel* HeroModel() const;
    CardFaction Faction() const;
    // Samples the living soldiers into remainCount; the share lost, in percent.
    float LostPawnPercent();

    // One hero (soldier) killed by `killer`, a unit of this corps.
    void RecordWhenKillHero(const ArmyBaseModel& killer);
    void RecordWhenKillPawn(const ArmyBaseModel& killer);
    // One hp change of `sufferModel` (this corps): `damage` is the change,
    // negative for a hit; it counts as taken here and as dealt on the caster
    // corps' record (skipped when the caster has none).
    void RecordWhenGetDamage(const ArmyBaseModel& casterModel, const ArmyBaseModel& sufferModel, int damage);

private:
    std::weak_ptr<CorpsModel> _corpsModel;
};

class BFRecordMgr {
public:
    // Made with an empty list on first use.
    static std::shared_ptr<BFRecordMgr> Inst();
    // Empties the list and drops the registry: the next Inst is a new one.
    static void Clear();

    // The list itself, in the order the corps loaded.
    std::vector<std::shared_ptr<BFCorpRecordData>>& RecordDatas() { return _recordDatas; }
    // No test for duplicates.
    void Add(std::shared_ptr<BFCorpRecordData> record) { _recordDatas.push_back(std::move(record)); }

    // The statistics steps of the unit code. The corps' load finish, the
    // death handling (ArmyManager::ProcessArmyDead) and the status handler's
    // AfterAttributeChange call them; until their issues build those paths,
    // these are the entry points.
    //
    // A corps has loaded: its record is made, kept by the corps and added.
    static void RecordCorpsLoaded(const std::shared_ptr<CorpsModel>& corps);
    // A unit died: counted on its killer's corps; nothing without a killer,
    // or when the killer has no corps record (summons, show models).
    static void RecordArmyDead(const ArmyBaseModel& dead);
    // A status changed an attribute of `own` by `changeValue` (new minus
    // old): only hp hits of the damage sources that count, truncated toward
    // zero and not 0, while a battle field exists and the caster is a unit of
    // the battle (the dead included).
    static void RecordAfterAttributeChange(const ArmyStatus& status, const ArmyBaseModel& own, float changeValue);

private:
    std::vector<std::shared_ptr<BFCorpRecordData>> _recordDatas;
};

}  // namespace BattleLogic
