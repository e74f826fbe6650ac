/*
 * Battle statistics are kept per corps: pawn losses, kills, and damage dealt and taken, with
 * heroes and pawns counted apart. Loading a corps creates its record, which is attached to the
 * corps model and added to the shared manager. Later events don't search the manager; they go from
 * the unit through its corps to the record. Kills are credited to the killer's corps, while one
 * hit updates both the victim's record and the caster's. Loading must therefore come before any
 * event that is to be counted.
 */
#include "battle/setup/BFRecordMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {

struct RegistrySlot {
    std::shared_ptr<BFRecordMgr> inst;
};

bool IsHero(const ArmyBaseModel& model) { return model.CardType == ::CardType::Hero; }

// The record of the corps a unit belongs to, or none.
std::shared_ptr<BFCorpRecordData> RecordOf(const ArmyBaseModel& model) {
    // A unit without a corps or corps model has no record, so callers must accept null.
    if (!model.corps || !model.corps->model) return nullptr;
    return model.corps->model->BattleCorpsInfoRecord;
}

// Toward zero, held inside the 32-bit range.
int Truncate(float value) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    // Double holds both int limits exactly, which float cannot, so the clamped value always fits
    // the cast.
    const double t = std::trunc(static_cast<double>(value));
    return static_cast<int>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool CountedSource(DamageSrcType src) {
    switch (src) {
        case DamageSrcType::AttackDamage:
        case DamageSrcType::SkillDamage:
        case DamageSrcType::CritDamage:
        case DamageSrcType::PassiveDamage:
        case DamageSrcType::BearDamage:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The corps owns this record, so the link back is weak to avoid an ownership cycle. The pawn total
// is taken once here, so the pawns must already be in the corps.
BFCorpRecordData::BFCorpRecordData(const std::shared_ptr<CorpsModel>& corpsModel) : _corpsModel(corpsModel) {
    if (!corpsModel) return;
    const auto& pawns = corpsModel->pawns;
    if (!pawns.empty() && pawns.front()) PawnModel = pawns.front()->modelRef();
    PawnTotalCount = static_cast<int>(pawns.size());
    remainCount = PawnTotalCount;
}

std::string BFCorpRecordData::Pid() const {
    auto corps = _corpsModel.lock();
    return corps ? corps->Pid : std::string();
}

ArmyBaseModel* BFCorpRecordData::HeroModel() const {
    auto corps = _corpsModel.lock();
    return corps && corps->hero ? corps->hero->model() : nullptr;
}

CardFaction BFCorpRecordData::Faction() const {
    auto corps = _corpsModel.lock();
    return corps ? corps->Faction : CardFaction::Undefined;
}

// Refreshes remainCount while the corps lives; afterwards the last stored count is used. With 20
// pawns and 15 alive the result is 25.
float BFCorpRecordData::LostPawnPercent() {
    if (auto corps = _corpsModel.lock()) remainCount = corps->AlivePawnCount;
    if (PawnTotalCount == 0) return 0;
    const float lost = static_cast<float>(PawnTotalCount - remainCount) / static_cast<float>(PawnTotalCount);
    return lost * 100.0f;
}

void BFCorpRecordData::RecordWhenKillHero(const ArmyBaseModel& killer) {
    ++(IsHero(killer) ? HeroKillHeroCount : PawnKillHeroCount);
}

void BFCorpRecordData::RecordWhenKillPawn(const ArmyBaseModel& killer) {
    ++(IsHero(killer) ? HeroKillPawnCount : PawnKillPawnCount);
}

// Called on the victim's record with a signed Hp change, so subtracting a loss raises the totals:
// -30 adds 30 to damage taken here and 30 to the caster's output.
void BFCorpRecordData::RecordWhenGetDamage(const ArmyBaseModel& casterModel, const ArmyBaseModel& sufferModel,
                                           int damage) {
    (IsHero(sufferModel) ? HeroGetDamage : PawnGetDamage) -= damage;
    if (auto caster = RecordOf(casterModel))
        (IsHero(casterModel) ? caster->HeroOutputDamage : caster->PawnOutputDamage) -= damage;
}

std::shared_ptr<BFRecordMgr> BFRecordMgr::Inst() {
    auto& slot = eng::reset_static<RegistrySlot>();
    if (!slot.inst) slot.inst = std::make_shared<BFRecordMgr>();
    return slot.inst;
}

// The list is emptied before the reference is dropped, so anyone still holding the old manager
// sees no records. The next Inst() call builds a new one.
void BFRecordMgr::Clear() {
    auto& slot = eng::reset_static<RegistrySlot>();
    if (slot.inst) slot.inst->_recordDatas.clear();
    slot.inst.reset();
}

void BFRecordMgr::RecordCorpsLoaded(const std::shared_ptr<CorpsModel>& corps) {
    if (!corps) return;
    corps->BattleCorpsInfoRecord = std::make_shared<BFCorpRecordData>(corps);
    Inst()->Add(corps->BattleCorpsInfoRecord);
}

void BFRecordMgr::RecordArmyDead(const ArmyBaseModel& dead) {
    const ArmyBaseModel* killer = dead.Killer ? dead.Killer->model() : nullptr;
    // A death without a known killer is credited to nobody.
    if (!killer) return;
    auto record = RecordOf(*killer);
    if (!record) return;
    if (IsHero(dead))
        record->RecordWhenKillHero(*killer);
    else
        record->RecordWhenKillPawn(*killer);
}

void BFRecordMgr::RecordAfterAttributeChange(const ArmyStatus& status, const ArmyBaseModel& own, float changeValue) {
    if (status.attriType != AttributeType::Hp) return;
    const int change = Truncate(changeValue);
    // Fractions are cut first, so a change of -0.6 becomes 0 and is not recorded.
    if (change == 0 || !CountedSource(status.damageSrcType)) return;
    if (!BattleFieldController::inst() || !status.casterData) return;
    ArmyRef caster = ArmyManager::Inst().GetArmy(status.casterData->bid);
    // If the caster can no longer be found by its bid, the victim's damage goes uncounted too.
    if (!caster || !caster->model()) return;
    if (auto record = RecordOf(own)) record->RecordWhenGetDamage(*caster->model(), own, change);
}

}  // namespace BattleLogic
