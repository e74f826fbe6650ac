// A unit's scripted status events: their pre-processing, execution and undo.
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/status/ArmyStatusHandlerForArmy.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/log.h"
#include "framework/HotHelper.h"

namespace BattleLogic {

namespace {

using E = AffectEventType;

// The closing "?" is for a value outside the enum, and UndefinedEvent tests for it to print the
// number instead. A new enumerator needs a line here to be logged by name.
const char* EventName(E e) {
    switch (e) {
        case E::None: return "None";
        case E::ChangeStrength: return "ChangeStrength";
        case E::ChangeAttackTarget: return "ChangeAttackTarget";
        case E::ChangeToBlock: return "ChangeToBlock";
        case E::RatioKillPawn: return "RatioKillPawn";
        case E::RatioStunPawn: return "RatioStunPawn";
        case E::RatioRepelPawn: return "RatioRepelPawn";
        case E::HeavyDamageToCavalry: return "HeavyDamageToCavalry";
        case E::BearDamageRatioWithCaster: return "BearDamageRatioWithCaster";
        case E::ClearAllStatus: return "ClearAllStatus";
        case E::ClearNegativeStatus: return "ClearNegativeStatus";
        case E::ClearNegativeStatusByCount: return "ClearNegativeStatusByCount";
        case E::ClearPositiveStatusByCount: return "ClearPositiveStatusByCount";
        case E::Mark: return "Mark";
        case E::ShieldPropel: return "ShieldPropel";
        case E::FastSpur: return "FastSpur";
        case E::DamageIfFreeze: return "DamageIfFreeze";
        case E::DamageSputter: return "DamageSputter";
    }
    return "?";
}

// Execution ends here for each event type its switch has no case for. None, RatioKillPawn,
// DamageIfFreeze and DamageSputter are logged by name, a value outside the enum by its number.
void UndefinedEvent(E e) {
    const char* name = EventName(e);
    eng::log::warning(std::string("未定义此技能事件类型：") +
                      (std::string(name) == "?" ? std::to_string(static_cast<int>(e)) : name));
}

// Text that does not read as a number counts as 0 here and in EventCount, so a bad configuration
// cell does not stop the event.
float EventParam(const ArmyStatus& status) { return BFUtils::TryParseFloat(status.staticParam).value_or(0); }
int EventCount(const ArmyStatus& status) { return BFUtils::TryParseInt(status.staticParam).value_or(0); }

// A status without caster data yields a caster with bid -1, so the companion statuses below can be
// built without testing the pointer.
NetCasterData EventCaster(const ArmyStatus& status) {
    return status.casterData ? *status.casterData : NetCasterData(-1);
}

ArmyStatusManager* ManagerOf(const ArmyBaseModel* m) { return m ? m->StatusManager().get() : nullptr; }

}  // namespace

// The roll for RatioKillPawn is made here, not on execution. A hit becomes a companion status that
// sets Hp to 0; a miss returns an empty list. Other event types pass through untouched.
ArmyStatusHandlerBase::StatusList ArmyStatusHandlerForArmy::PreProcessEventStatus(ArmyStatus& status) {
    StatusList companions;
    if (status.eventType != E::RatioKillPawn) return companions;
    // Takes an id, but only its companion is ever sent.
    status.dontRequest = true;
    const ArmyBaseModel* m = Unit();
    // The card type is tested before the roll, so a unit that is not a Pawn does not use up a
    // random number.
    if (m && m->CardType == ::CardType::Pawn && BFUtils::CheckRndRate(EventParam(status)))
        companions.push_back(ArmyStatus::CreateSetAttriStatus(EventCaster(status), AttributeType::Hp, 0));
    return companions;
}

// Applies the event to the owner. The caster may no longer be found, so c can be null, and each
// case that needs it must test it itself. Events with a lasting effect on the models, such as
// ChangeToBlock, have their counterpart in OnSyncRestoreEvent, and a change to one side has to be
// matched on the other.
void ArmyStatusHandlerForArmy::OnSyncExecuteEvent(const StatusPtr& status) {
    if (!status) return;
    ArmyRef unit = OwnerUnit();
    ArmyBaseModel* m = Unit();
    ArmyBaseController* ctrl = Controller();
    if (!m) return;
    ArmyRef caster = CasterUnit(*status);
    ArmyBaseModel* c = caster ? caster->model() : nullptr;
    const NetCasterData casterData = EventCaster(*status);
    auto removeWith = [this](auto match) {
        if (manager) manager->RemoveStatusByCondition(match, false);
    };
    switch (status->eventType) {
        case E::ChangeStrength: {
            // The swap happens only when the caster is strictly weaker. With 80 for the caster and
            // 120 for the unit, the caster is set to 120 and the unit to 80; equal values or a
            // stronger caster change nothing.
            if (!c || !(c->Strength < m->Strength)) return;
            // Both values are read before either status is added. Read after the first one, the
            // caster's Strength could already be the unit's and the swap would be lost.
            const float mine = m->Strength;
            const float theirs = c->Strength;
            if (ArmyStatusManager* other = ManagerOf(c))
                other->OnSyncAddStatus(ArmyStatus::CreateSetAttriStatus(casterData, AttributeType::Strength, mine));
            if (manager) manager->OnSyncAddStatus(ArmyStatus::CreateSetAttriStatus(casterData, AttributeType::Strength, theirs));
            return;
        }
        case E::ChangeAttackTarget:
            // The order goes to the caster: it is the one that turns its attack to this unit. A
            // dead unit is not offered as a target.
            if (c && unit && !m->IsDead) c->ExecuteSyncChangeAtkTarget(unit);
            return;
        case E::ChangeToBlock:
            // A unit that already blocks is left alone, so a second status does not run
            // OnEnterBlock again.
            if (!m->HasDun() || m->IsBlock) return;
            m->IsBlock = true;
            if (ctrl) {
                ctrl->SetAIState(true);
                // AnimatorLoader files AnimBlockIdle under Idle index 2, and AnimBlockWalk under
                // Move index 3, which ShieldPropel uses. Renumbering the clips there means
                // changing these calls too.
                ctrl->SetAction(AnimAction::Idle, 2);
                ctrl->SetActionLockState(true);
            }
            if (unit && unit->skillHandler()) unit->skillHandler()->OnEnterBlock();
            return;
        case E::RatioStunPawn:
            if (m->CardType != ::CardType::Pawn || !BFUtils::CheckRndRate(EventParam(*status))) return;
            m->SetDynamic(AttributeType::IsDizziness, 1);
            if (ctrl) ctrl->DoDizzinessAct();
            return;
        case E::RatioRepelPawn: {
            if (m->CardType != ::CardType::Pawn || !BFUtils::CheckRndRate(EventParam(*status))) return;
            if (!c) return;
            // The knock is credited to the caster's current model data, not to the caster data
            // stored in the status, which is why a missing caster ends the case above.
            auto knock = ArmyStatus::CreateKnockStatus(std::make_shared<NetCasterData>(c->ToNetCaster()), "15");
            if (knock) knock->staticParam = "15";
            if (manager && knock) manager->RequestAddStatus(knock);
            return;
        }
        case E::HeavyDamageToCavalry: {
            // The parameter is a percentage of the caster's Strength: 150 with a Strength of 200
            // gives 150 * 200 * 0.01 = 300 physical damage. Without a caster the Strength counts
            // as 0, and so does the damage.
            if (m->ArmyType != ::ArmyType::Cavalry || !manager) return;
            const float strength = c ? c->Strength.get() : 0.0f;
            manager->OnSyncAddStatus(ArmyStatus::CreateDmgAttriStatus(casterData, status->damageSrcType,
                                                                      DamageType::Physical, AttributeChangeType::Sub,
                                                                      EventParam(*status) * strength * 0.01f));
            return;
        }
        case E::BearDamageRatioWithCaster:
            // The link has two halves: the unit keeps the ratio, and the caster lists the unit's
            // bid. A unit cannot be linked to itself. The undo has to take back both halves.
            if (!c || c == m) return;
            m->BearDamageRatioWithCaster = EventParam(*status);
            c->BidOfBearDmgWithCaster.push_back(m->Bid);
            return;
        case E::ClearAllStatus: removeWith([](const ArmyStatusItem&) { return true; }); return;
        case E::ClearNegativeStatus:
            removeWith([](const ArmyStatusItem& item) { return item.status && item.status->isNegative; });
            return;
        case E::ClearNegativeStatusByCount:
        case E::ClearPositiveStatusByCount: {
            if (!manager) return;
            // One case serves both signs: the flag is compared with isNegative, so the same
            // condition picks negative or positive statuses. An item without a status matches
            // neither.
            const bool negative = status->eventType == E::ClearNegativeStatusByCount;
            manager->RemoveStatusByCondition(
                [negative](const ArmyStatusItem& item) { return item.status && item.status->isNegative == negative; },
                EventCount(*status));
            return;
        }
        case E::Mark: ExecuteMark(*status); return;
        case E::ShieldPropel:
            m->IsBlock = true;
            if (ctrl) {
                ctrl->SetAIState(true);
                ctrl->SetAction(AnimAction::Move, 3);
                ctrl->SetActionLockState(true);
            }
            return;
        case E::FastSpur: {
            // The hits go to the unit's own attack target, not to the caster. The target is held
            // in a local, so all hits land on the same unit even if one of them changes
            // AttackTarget.
            const ArmyRef target = m->AttackTarget;
            ArmyStatusManager* targetManager = target ? ManagerOf(target->model()) : nullptr;
            if (!targetManager) {
                eng::log::warning("FastSpur 没有攻击目标，跳过。单位:" + std::to_string(m->Bid));
                return;
            }
            auto hit = ArmyStatus::CreateDmgAttriStatus(casterData, DamageSrcType::AdditionalDmg, DamageType::Physical,
                                                        AttributeChangeType::Sub, m->Strength);
            // The parameter is the number of hits, and each carries the unit's full Strength: "3"
            // with a Strength of 100 adds a 100 point damage status three times. The same status
            // object is added each time.
            for (int i = 0; i < EventCount(*status); ++i) targetManager->OnSyncAddStatus(hit);
            return;
        }
        default: UndefinedEvent(status->eventType); return;
    }
}

// Counts marks and sets off a skill at the full stack. The parameter reads "count|skill id": with
// "3|1200" and an existing stack count of 2, the new item gets 3, the caster issues skill 1200 at
// its own position, and the marks are removed.
void ArmyStatusHandlerForArmy::ExecuteMark(const ArmyStatus& status) {
    // The stack count is stored on the status item, so a status the manager holds no item for
    // cannot act as a mark.
    auto item = manager ? manager->GetStatusItemById(status.globalId) : nullptr;
    if (!item) {
        eng::log::warning("印记状态必须是持续状态，跳过。技能ID:" + std::to_string(status.skID));
        return;
    }
    const std::vector<std::string> parts = HotHelper::Split(status.staticParam, '|');
    const int count = BFUtils::TryParseInt(parts.empty() ? std::string() : parts[0]).value_or(0);
    const int skillId = BFUtils::TryParseInt(parts.size() > 1 ? parts[1] : std::string()).value_or(0);
    item->stackCount = manager->GetMarkStackCount(status.skID) + 1;
    // The test is for equality: below the count the mark just stays, and neither the skill nor the
    // removal runs.
    if (item->stackCount != count) return;
    // A missing caster or an unknown skill only skips the cast; the marks below are used up all
    // the same.
    if (ArmyRef caster = CasterUnit(status)) {
        SkillHandler* skills = caster->skillHandler();
        std::shared_ptr<SkillInfo> skill = skills ? skills->QuerySkill(skillId) : nullptr;
        if (skill && caster->skillController())
            caster->skillController()->IssueSkill(skill, caster->position(), nullptr);
    }
    // Copied first, because the loop may remove the very item it was read from.
    const int markID = item->markID;
    // The oldest first, one at a time: each undo runs before the next goes.
    for (int i = 0; i < count; ++i)
        manager->RemoveStatusByCondition([markID](const ArmyStatusItem& other) { return other.markID == markID; }, 1);
}

// Takes back what OnSyncExecuteEvent left on the models. Event types without a case here need no
// work or get none. The local StatusPtr is used throughout, so the cases do not depend on the item
// keeping its status.
void ArmyStatusHandlerForArmy::OnSyncRestoreEvent(ArmyStatusItem& item) {
    const StatusPtr status = item.status;
    ArmyBaseModel* m = Unit();
    if (!status || !m) return;
    ArmyBaseController* ctrl = Controller();
    switch (status->eventType) {
        case E::ChangeToBlock:
            m->IsBlock = false;
            if (ctrl) {
                ctrl->SetAIState(true);
                ctrl->SetActionLockState(false);
            }
            return;
        case E::RatioStunPawn:
            // If something else has already ended the dizziness, the AI state is not touched.
            if (!m->IsDizziness) return;
            m->SetDynamic(AttributeType::IsDizziness, 0);
            if (ctrl) ctrl->SetAIState(true);
            return;
        case E::BearDamageRatioWithCaster: {
            // The caster's half of the link can be cleared only while the caster is still found;
            // the unit's own ratio is reset in either case.
            if (ArmyRef caster = CasterUnit(*status))
                if (ArmyBaseModel* c = caster->model()) std::erase(c->BidOfBearDmgWithCaster, m->Bid);
            m->BearDamageRatioWithCaster = 0;
            return;
        }
        case E::Mark: {
            if (!manager || !manager->CheckMarkClear(status->skID)) return;
            // The key is copied because the condition reads it while statuses are being removed.
            // With an empty key the mark belongs to no group, and nothing else goes with it.
            const std::string group = status->affectGroupKey;
            if (group.empty()) return;
            manager->RemoveStatusByCondition(
                [&group](const ArmyStatusItem& other) {
                    return other.status && !other.status->affectGroupKey.empty() &&
                           other.status->affectGroupKey == group;
                },
                false);
            return;
        }
        default: return;
    }
}

}  // namespace BattleLogic
