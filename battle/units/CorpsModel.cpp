/*
 * Keeps the state of one corps: ids, side, soldiers, target and attributes. Initialize comes
 * first, because OnCorpsLoadFinish names the status manager after the Bid it assigns. Starting
 * values are set directly, while later changes are requested as statuses through that manager. The
 * battle's entry enables the model and its start records where the corps stands. OnUpdate then
 * moves the centre along with the hero or the first soldier and releases the lock on a target.
 */
#include "battle/units/CorpsModel.h"

#include <algorithm>
#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFConst.h"
#include "battle/core/BGame.h"
#include "battle/core/BIdGenerator.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardHeroModel.h"
#include "data/CommonModule.h"
#include "data/DataDef.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/Modules.h"

namespace BattleLogic {

namespace {
// "max_morale" is stored as a whole number. Without a readable one the
// soldiers' own morale stands (logged).
int CappedMorale(int baseMorale) {
    // The lower value wins: with "100" configured, a base of 120 starts at 100 and a base of 80
    // stays 80.
    auto common = Modules::CommonModule();
    std::optional<std::string> text = common ? common->GetValueByKey(DataDef::MAX_MORALE) : std::nullopt;
    if (!text) {
        if (!common) eng::log::error(std::string("no ") + DataDef::MAX_MORALE + ": configuration not loaded");
        return baseMorale;
    }
    try {
        // parse_int32 throws on malformed text; the catch below keeps a bad entry from stopping
        // the corps' set-up.
        return std::min(baseMorale, static_cast<int>(eng::cs::parse_int32(*text)));
    } catch (const eng::Exception&) {
        eng::log::error(std::string("malformed ") + DataDef::MAX_MORALE + ": " + *text);
        return baseMorale;
    }
}

// The attribute changes when the status applies, not here.
void RequestSet(const ArmyStatusBaseModel& owner, const NetCasterData& caster, AttributeType attri, float value) {
    // Without a status manager the request is dropped silently, and the attribute keeps its value.
    if (const auto& manager = owner.StatusManager())
        manager->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(caster, attri, value));
}
}  // namespace

// Both refusals come before the first assignment, so a refused call leaves the model as it was.
// The caller learns of it through the result.
bool CorpsModel::Initialize(const BattleCorpsData& info) {
    // Pawn n has the id bid + n + 1: past 98 pawns they reach the next corps' ids.
    if (info.PawnCount() > kMaxPawnCount) {
        eng::log::error("corps refused, too many pawns: " + std::to_string(info.PawnCount()) + ", pid: " +
                        info.PlayerId + ", pos: " + std::to_string(info.PosIndex()));
        return false;
    }
    const int bid = BIdGenerator::Instance().GenCorpBID(info.PlayerId, info.PosIndex());
    if (bid == -1) {
        eng::log::error("corps refused, no corps id for pid: " + info.PlayerId + ", pos: " +
                        std::to_string(info.PosIndex()));
        return false;
    }
    // Stays off until EnterBattle is heard.
    enabled = false;
    Bid = bid;
    QueryTag = info.Tag();
    Pid = info.PlayerId;
    Faction = info.Faction;
    FormIndex = info.FormIndex();
    GroupPos = info.PosIndex();
    Scheme = info.Scheme;
    Job = info.Job;
    Pcid = info.heroModel ? info.heroModel->pcid : std::string();
    GroupNum = info.GroupIndex();
    PushMoveSfx = info.pawnAttri ? info.pawnAttri->PushMoveSfx : std::string();

    // Unset and empty differ: without a pawn model, or with its soldiers locked, the skills stay
    // unset, while a pawn model without skills gives an empty list.
    CorpsSkills.reset();
    // The lock is asked of the hero card, so a corps without a hero never counts as locked.
    const bool soldiersLocked = info.heroModel && info.heroModel->IsOwnedWhileHeroPawnLocked();
    if (info.pawnModel && !soldiersLocked) {
        std::vector<std::shared_ptr<SkillInfo>> skills;
        for (const auto& entry : *info.pawnModel->CorpsSkills) skills.push_back(entry.second);
        CorpsSkills = std::move(skills);
    }

    _targetsForHero.clear();
    _targetsForPawn.clear();

    // These are direct starting values, not statuses: the status manager is set up later, in
    // OnCorpsLoadFinish.
    InitAttribute(AttributeType::MoveSpeed, info.MoveSpeed);
    InitAttribute(AttributeType::CorpsMoveSpeedType, 0);
    InitAttribute(AttributeType::MoveAreaRadius, info.MoveAreaRadius);
    InitAttribute(AttributeType::CorpsAttackAreaRadius, info.AttackAreaRadiusForCorps);
    InitAttribute(AttributeType::HeroAttackAreaRadius, info.AttackAreaRadiusForHero);
    InitAttribute(AttributeType::PawnAttackAreaRadius, info.AttackAreaRadiusForPawn);
    // A corps starts seeing exactly as far as it attacks.
    InitAttribute(AttributeType::SightRange, info.AttackAreaRadiusForCorps);
    InitAttribute(AttributeType::IsPhalanxValid, 0);
    InitAttribute(AttributeType::PawnCount, static_cast<float>(info.PawnCount()));
    InitAttribute(AttributeType::HeroIsDead, 0);
    // Without a pawn model the base is 0.
    InitAttribute(AttributeType::Morale,
                  static_cast<float>(CappedMorale(info.pawnModel ? info.pawnModel->base_morale : 0)));

    IsMoveByHero = false;
    IsPhalanxExist = true;
    // Cleared first, so a side other than Army1 and Army2 ends up with no tags, even if the model
    // was initialised before.
    EnemyTag.reset();
    FriendTag.reset();
    if (Faction == CardFaction::Army2) {
        EnemyTag = BFConst::BLUE_CAMP_TAG;
        FriendTag = BFConst::RED_CAMP_TAG;
    } else if (Faction == CardFaction::Army1) {
        EnemyTag = BFConst::RED_CAMP_TAG;
        FriendTag = BFConst::BLUE_CAMP_TAG;
    }
    // Reached only by an accepted corps; a refused one adds no listeners in this call.
    Listen(true);
    return true;
}

void CorpsModel::Listen(bool on) {
    // Listeners need a shared owner; a model nobody shares cannot listen.
    auto self = weak_from_this().lock();
    // `_listening` covers both events as a pair, so a second Initialize does not register them
    // twice.
    if (!self || on == _listening) return;
    BEventSystem& bus = BGame::EventSystem();
    if (on) {
        bus.AddEventListener(BEventID::EnterBattle, ENG_METHOD(this, CorpsModel::OnEnterBattle), self);
        bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, CorpsModel::OnStartBattle), self);
    } else {
        bus.RemoveEventListener(BEventID::EnterBattle, ENG_METHOD(this, CorpsModel::OnEnterBattle), self);
        bus.RemoveEventListener(BEventID::StartBattle, ENG_METHOD(this, CorpsModel::OnStartBattle), self);
    }
    _listening = on;
}

void CorpsModel::OnEnterBattle(IParam*) { enabled = true; }

void CorpsModel::OnStartBattle(IParam*) { FormStarPos = CorpsCenter(); }

void CorpsModel::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (corps && corps->gameObject) {
        gameObject = corps->gameObject;
        // A plain pointer into the game object, so it is valid only as long as that object. From
        // here on CorpsCenter reads the transform instead of `_center`.
        transform = &corps->gameObject->transform();
    }
    InitStatusManager(StatusModelType::Corps, std::to_string(Bid));
    // Unlike Listen, this needs a shared owner: shared_from_this throws when there is none.
    BFRecordMgr::RecordCorpsLoaded(shared_from_this());
}

void CorpsModel::OnDestroy() {
    ArmyStatusBaseModel::OnDestroy();
    Listen(false);
}

// A hero whose game object or model is gone counts as dead, so callers may use hero->model() after
// a true result.
bool CorpsModel::HeroAlive() const { return hero && hero->gameObject && hero->model() && !hero->model()->IsDead; }

void CorpsModel::OnUpdate(float dt) {
    ArmyStatusBaseModel::OnUpdate(dt);
    // A living hero leads only if IsMoveByHero is set; otherwise the centre stays put. Once the
    // hero is dead the first soldier in the list leads, and when that one is removed the centre
    // moves to the next.
    if (IsMoveByHero && HeroAlive()) SetCorpsCenter(hero->position());
    else if (!HeroAlive() && !pawns.empty() && pawns.front()) SetCorpsCenter(pawns.front()->position());
    if (!LockCorps) return;
    // The target may be gone (a formation edit destroys corps): that releases the lock too.
    auto target = TargetCorps();
    if (!target) {
        LockCorps = false;
        return;
    }
    // When the target's hero has died, both corps are unlocked. `_targetCorps` is kept, so the
    // corps still has its target, only without the lock.
    if (target->model && !target->model->HeroAlive()) {
        LockCorps = false;
        target->model->LockCorps = false;
    }
}

// Both counts start at the list's size. The first soldier's AI type stands for the whole corps,
// and a type other than Archer or Infantry leaves PawnAiType unchanged.
void CorpsModel::SetPawns(std::vector<std::shared_ptr<PawnServiceLocator>> list) {
    pawns.assign(list.begin(), list.end());
    AlivePawnCount = TotalPawnCount = static_cast<int>(pawns.size());
    if (pawns.empty() || !pawns.front() || !pawns.front()->model()) return;
    const ArmyAIType first = pawns.front()->model()->AIType;
    if (first == ArmyAIType::Archer || first == ArmyAIType::Infantry) PawnAiType = first;
}

eng::Vec3 CorpsModel::CorpsCenter() const { return transform ? transform->position() : _center; }

void CorpsModel::SetCorpsCenter(eng::Vec3 center) {
    // Stored as well as applied, so the centre can be set and read before a transform exists.
    _center = center;
    if (transform) transform->set_position(center);
}

std::shared_ptr<CorpsServiceLocator> CorpsModel::TargetCorps() const {
    auto target = _targetCorps.lock();
    return CorpsServiceLocator::Present(target) ? target : nullptr;
}

// Follows the target corps while it is present, and otherwise falls back to the stored position.
eng::Vec3 CorpsModel::TargetPosition() const {
    if (auto target = TargetCorps(); target && target->model) return target->model->CorpsCenter();
    return _targetPosition;
}

// A lock on a null corps does not last: the next OnUpdate finds no target and releases it.
void CorpsModel::SetCorpTarget(const std::shared_ptr<CorpsServiceLocator>& corp, bool isLock) {
    LockCorps = isLock;
    _targetCorps = corp;
}

void CorpsModel::SetTargetsForHero(const std::vector<std::shared_ptr<ArmyServiceLocator>>& targets) {
    _targetsForHero.assign(targets.begin(), targets.end());
}

void CorpsModel::SetTargetsForPawn(const std::vector<std::shared_ptr<ArmyServiceLocator>>& targets) {
    _targetsForPawn.assign(targets.begin(), targets.end());
}

bool CorpsModel::CanBeTarget() const { return HeroAlive() || AlivePawnCount > 0; }

bool CorpsModel::IsStealth() const { return HeroAlive() && hero->model()->IsStealth; }

std::vector<std::shared_ptr<CorpsServiceLocator>> CorpsModel::GetOpponentCorp() const {
    // Only Army1 looks for Army2; a corps of any other side gets those of Army1.
    const CardFaction wanted = Faction == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1;
    return ArmyManager::Inst().QueryCorps(
        [wanted](const CorpsRef& c) { return c->model && c->model->Faction == wanted; });
}

void CorpsModel::RequestSetAttribute(AttributeType attri, float value) { RequestSet(*this, ToCasterData(), attri, value); }

void CorpsModel::ExpandSightRange() {
    if (HasExpandSight) return;
    // Set before the request, so later calls send no second one.
    HasExpandSight = true;
    RequestSet(*this, ToCasterData(), AttributeType::SightRange, kWholeFieldSight);
}

// Each request goes to the unit's own status manager with that unit as the caster, so corps,
// soldiers and hero each hold their own speed. Entries without a model are skipped.
void CorpsModel::ChangeCorpsMoveSpeed(float moveSpeed) {
    RequestSet(*this, ToCasterData(), AttributeType::MoveSpeed, moveSpeed);
    for (const auto& pawn : pawns)
        if (pawn && pawn->model()) RequestSet(*pawn->model(), pawn->model()->ToNetCaster(), AttributeType::MoveSpeed, moveSpeed);
    if (hero && hero->model()) RequestSet(*hero->model(), hero->model()->ToNetCaster(), AttributeType::MoveSpeed, moveSpeed);
}

}  // namespace BattleLogic
