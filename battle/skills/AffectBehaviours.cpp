/*
 * Runs two effects that a status puts on a unit. The taunt points the unit at the status's caster
 * on Start, then on each update either attacks or walks to the target, until the target is dead or
 * gone. Death Battle works from events instead: Start fixes the gain per stack and subscribes to
 * damage and healing, and each change in the stack count is sent to the unit's status manager as
 * attribute statuses. Both hold the unit weakly and look it up again on use, so an effect does not
 * keep its unit alive.
 */
#include "battle/skills/AffectBehaviours.h"

#include "battle/ArmyBaseModel.h"
#include "battle/ai/UnitAISupport.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/ArmyAnimator.h"

namespace BattleLogic {

namespace {
// The unit must already be owned by a shared_ptr, since this hands out a share of that ownership.
std::shared_ptr<ArmyServiceLocator> AffectBehavioursSelf(ArmyServiceLocator& army) {
    return std::static_pointer_cast<ArmyServiceLocator>(army.shared_from_this());
}
// True also proves that the unit and its model are not null, which lets InAttackDistance use
// target->model() without another check.
bool AffectBehavioursAlive(const std::shared_ptr<ArmyServiceLocator>& unit) {
    return unit && unit->model() && !unit->model()->IsDead;
}
}  // namespace

// ------------------------------------------------------------ the taunt

void AB_Ridiculed::Start(ArmyServiceLocator& executor, const std::shared_ptr<ArmyStatus>& dynAffect) {
    _army = AffectBehavioursSelf(executor);
    // Cleared here so that an object that finished once can be started again.
    IsFinished = false;
    ArmyBaseModel* model = executor.model();
    if (!model) return;
    model->IsRidiculed = true;
    std::shared_ptr<ArmyServiceLocator> taunter;
    // Without a status or caster data the taunter stays null and the request is made with no
    // target; if the unit is then left without one, the first update finishes the taunt.
    if (dynAffect && dynAffect->casterData) taunter = ArmyManager::Inst().GetArmy(dynAffect->casterData->bid);
    unit_ai::RequestChangeAttackTarget(*model, taunter);
    if (ArmyBaseController* ctrl = executor.controller()) ctrl->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
    model->CounterAttackTarget = nullptr;
}

void AB_Ridiculed::End() {
    // The unit may be gone by now; then there is no flag left to clear.
    if (auto army = _army.lock())
        if (army->model()) army->model()->IsRidiculed = false;
}

void AB_Ridiculed::OnUpdate(float) {
    auto army = _army.lock();
    ArmyBaseModel* model = army ? army->model() : nullptr;
    if (!model) {
        IsFinished = true;
        return;
    }
    const std::shared_ptr<ArmyServiceLocator> target = model->AttackTarget;
    // Copied before the alive test, so even when a dead target ends the taunt, MoveTarget holds
    // its position.
    if (target) model->MoveTarget = target->position();
    if (!AffectBehavioursAlive(target)) {
        IsFinished = true;
        return;
    }
    if (InAttackDistance()) {
        // Movement is frozen before the attack is issued, so the unit stands still while it
        // strikes.
        if (army->movement()) army->movement()->isFreeze = true;
        if (army->controller()) army->controller()->IssueAttack();
    } else {
        Move();
    }
}

// Strictly nearer than the reach, and only against the own corps' target corps.
bool AB_Ridiculed::InAttackDistance() const {
    auto army = _army.lock();
    ArmyBaseModel* model = army ? army->model() : nullptr;
    if (!model) return false;
    const std::shared_ptr<ArmyServiceLocator> target = model->AttackTarget;
    if (!AffectBehavioursAlive(target)) return false;
    std::shared_ptr<CorpsServiceLocator> targetCorps =
        model->corps && model->corps->model ? model->corps->model->TargetCorps() : nullptr;
    // A target outside the corps' current target corps never counts as in reach, however near it
    // is, so OnUpdate goes on to Move.
    if (!targetCorps || target->model()->corps != targetCorps) return false;
    // The reach runs from body edge to body edge and is compared squared, which saves a root. With
    // a range of 2 and two radii of 0.5 it is 3, so a squared distance of 8.9 is inside and 9 is
    // not.
    const float reach = model->AttackRange + target->model()->BodyRadius() + model->BodyRadius();
    return unit_ai::DisSq(*army, *target) < reach * reach;
}

void AB_Ridiculed::Move() {
    auto army = _army.lock();
    ArmyBaseModel* model = army ? army->model() : nullptr;
    ZRPathFindMoveCtrl* movement = army ? army->movement() : nullptr;
    ArmyBaseController* ctrl = army ? army->controller() : nullptr;
    if (!model || !movement || !ctrl) return;
    // Tested first, so a unit that cannot move is given the battle idle pose and no move order.
    if (model->UnableMove()) {
        ctrl->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
        return;
    }
    const std::shared_ptr<ArmyServiceLocator> target = model->AttackTarget;
    // A hero whose corps is going back to formation heads for its formation place, even with a
    // living target.
    if (model->corps && model->corps->model && model->corps->model->IsBackFormation &&
        model->CardType == ::CardType::Hero) {
        movement->MoveToTarget(model->corps->model->FormStarPos);
    } else if (!target) {
        movement->MoveToTarget(model->MoveTarget);
    } else if (!AffectBehavioursAlive(target)) {
        unit_ai::RequestChangeAttackTarget(*model, nullptr);
    } else {
        movement->MoveToTarget(target->transform.get());
    }
    ctrl->UpdateMoveAnimBySpeed();
}

// ------------------------------------------------------------ Death Battle

int Buff_DeathBattle::StackCountOf(int hp, int maxHp) {
    // Widened to 64 bits before multiplying, since ten times a large health value can exceed an
    // int. With 800 of 1000 left, 2000 / 1000 gives 2 stacks; with 801 left, 1990 / 1000 gives 1.
    const long long lost = 10LL * (static_cast<long long>(maxHp) - hp);
    long long q = lost / maxHp;
    // Division truncates towards zero, so a negative result needs this step. Health of 1050 out of
    // 1000 gives -500 / 1000 = 0 with a remainder, which becomes -1.
    if (lost % maxHp != 0 && lost < 0) --q;  // towards minus infinity
    return static_cast<int>(q);
}

void Buff_DeathBattle::Start(ArmyServiceLocator& target, const std::shared_ptr<ArmyStatus>& dynAffect) {
    _target = AffectBehavioursSelf(target);
    _dynAffect = dynAffect;
    _stackCount = 0;
    float a = 0, b = 0;
    if (dynAffect) {
        const std::string& param = dynAffect->staticParam;
        // The parameter is two percentages, "a|b", for strength and agility. Without a bar the
        // whole text is the first and the second stays 0; a part that is no number counts as 0.
        const size_t bar = param.find('|');
        a = BFUtils::TryParseFloat(param.substr(0, bar)).value_or(0);
        if (bar != std::string::npos) b = BFUtils::TryParseFloat(param.substr(bar + 1)).value_or(0);
    }
    if (ArmyBaseModel* model = target.model()) {
        // Worked out once from the values at the start, so the buff's own gains do not raise later
        // stacks. With "5|3", a strength of 200 and an agility of 100, a stack is worth 10 and 3.
        _perStackStrength = a * model->Strength * 0.01f;
        _perStackAgile = b * model->Agile * 0.01f;
    }
    // The bus is given the owning pointer, so a buff not held by a shared_ptr does not subscribe.
    // The flag tells End whether there is anything to remove.
    if (auto self = weak_from_this().lock()) {
        BEventSystem& bus = BGame::EventSystem();
        bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, Buff_DeathBattle::OnHpChanged), self);
        bus.AddEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, Buff_DeathBattle::OnHpChanged), self);
        _listening = true;
    }
}

void Buff_DeathBattle::OnHpChanged(IParam* param) {
    auto target = _target.lock();
    ArmyBaseModel* model = target ? target->model() : nullptr;
    if (!model || !_dynAffect) return;
    // Both events share this handler, so the parameter's type decides where the unit's id is read;
    // any other type is ignored.
    int victim = 0;
    if (auto* dmg = dynamic_cast<AfterArmyDmgEvtParam*>(param))
        victim = dmg->victimBID;
    else if (auto* heal = dynamic_cast<ArmyRecoveredEvtParam*>(param))
        victim = heal->victimBID;
    else
        return;
    // The bus is shared by the battle, so events about other units arrive here too.
    if (victim != model->Bid) return;
    const int maxHp = model->MaxHp;
    // StackCountOf divides by the maximum, so this check must stay ahead of the call.
    if (maxHp <= 0) return;
    const int count = StackCountOf(model->Hp, maxHp);
    const int old = _stackCount;
    _stackCount = count;
    if (count == old) return;
    const AttributeChangeType change = count > old ? AttributeChangeType::Add : AttributeChangeType::Sub;
    // Only the difference is sent, as a positive size with a direction: from 2 to 5 stacks adds
    // three stacks' worth, and from 5 to 4 takes one away.
    const float k = static_cast<float>(count > old ? count - old : old - count);
    std::vector<std::shared_ptr<ArmyStatus>> statuses;
    if (auto s = ArmyStatus::CreateAttriStatus(_dynAffect->casterData, AttributeType::Strength, change,
                                               _perStackStrength * k))
        statuses.push_back(s);
    if (auto s = ArmyStatus::CreateAttriStatus(_dynAffect->casterData, AttributeType::Agile, change,
                                               _perStackAgile * k))
        statuses.push_back(s);
    // Both changes go in one request, and none is made if no status could be created.
    if (ArmyStatusManager* manager = model->StatusManager().get())
        if (!statuses.empty()) manager->RequestAddStatus(std::move(statuses));
}

void Buff_DeathBattle::End() {
    _target.reset();
    // With the status dropped, OnHpChanged returns at its first check if it is still called.
    _dynAffect = nullptr;
    if (_listening) {
        if (auto self = weak_from_this().lock()) BGame::EventSystem().RemoveEventListenerOfObj(self);
        _listening = false;
    }
}

}  // namespace BattleLogic
