/*
 * Runs the inherited trigger passes for skills that belong to the battle field and have no casting
 * unit. Create builds the handler, puts it on the bus, fills the skill list and joins the update
 * list, in that order. From then on the passes ask the overrides here for the owner, the distance
 * origin and a victim's killer, and a skill that fires goes through ProcessTriggerSkill to the
 * controller. OnClear takes the handler out of the update list and off the bus.
 */
#include "battle/skills/SkillHandlerWithoutCaster.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFConst.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillControllerWithoutCaster.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/delegate.h"
#include "engine/error.h"
#include "framework/ZRHotUpdateManager.h"

namespace BattleLogic {

std::shared_ptr<SkillHandlerWithoutCaster> SkillHandlerWithoutCaster::Create(
    int bid, std::shared_ptr<SkillControllerWithoutCaster> skillCtrl, const std::shared_ptr<ArmyServiceLocator>& army,
    eng::Ref<eng::Transform> trans, const std::vector<SkillRef>& skills) {
    if (army) throw eng::NotSupportedError("SkillHandlerWithoutCaster: a unit's skills go through its SkillHandler");
    std::shared_ptr<SkillHandlerWithoutCaster> handler(
        new SkillHandlerWithoutCaster(bid, std::move(skillCtrl), std::move(trans)));
    // Listening has to wait until the shared_ptr exists: ListenOwner locks weak_from_this, which
    // is empty during construction, and without an owner nothing listens.
    handler->OnEnable();
    // The given list only; the cooldown timers are left as they are.
    handler->InitSkillLst(skills);
    ZRHotUpdateManager<SkillHandlerWithoutCaster>::RegisterUpdate(
        ENG_METHOD(handler.get(), SkillHandlerWithoutCaster::Update));
    handler->_updateRegistered = true;
    return handler;
}

SkillHandlerWithoutCaster::SkillHandlerWithoutCaster(int bid, std::shared_ptr<SkillControllerWithoutCaster> skillCtrl,
                                                     eng::Ref<eng::Transform> trans)
    : _bid(bid), _transform(std::move(trans)), _skillCtrlWithoutCaster(std::move(skillCtrl)) {}

SkillHandlerWithoutCaster::~SkillHandlerWithoutCaster() { LeaveUpdateList(); }

void SkillHandlerWithoutCaster::LeaveUpdateList() {
    if (!_updateRegistered) return;
    // Cleared before the call, so OnClear followed by the destructor unregisters only once.
    _updateRegistered = false;
    // Never makes a dispatcher: at teardown there may be none left.
    if (auto d = ZRHotUpdateManager<SkillHandlerWithoutCaster>::existingDispatcher())
        d->UnregisterUpdate(ENG_METHOD(this, SkillHandlerWithoutCaster::Update));
}

void SkillHandlerWithoutCaster::Update(float /*dt*/) {
    // Only a unit model has cooldowns to count down and casts automatically,
    // and this engine never has one.
}

void SkillHandlerWithoutCaster::OnClear() {
    LeaveUpdateList();
    _transform = nullptr;
    OnDisable();
    CancelLoop();
}

bool SkillHandlerWithoutCaster::HasOwner() const {
    return _bid == BFConst::BattleFieldSkillCasterBid || _armyModel != nullptr;
}

bool SkillHandlerWithoutCaster::IsSatisfyPollingCondition() const {
    auto field = BattleFieldController::inst();
    if (!field || !field->IsFighting() || _isPauseSkillCD) return false;
    // For the battle field's id no living model is needed, so polling then depends on the fight
    // and the pause flag alone.
    return _bid == BFConst::BattleFieldSkillCasterBid || (_armyModel && !_armyModel->IsDead);
}

bool SkillHandlerWithoutCaster::Origin(eng::Vec3& at) const {
    if (!_transform) return false;
    at = _transform->position();
    return true;
}

bool SkillHandlerWithoutCaster::ResolveKiller(int casterBID, Killer& killer) const {
    // The battle field's id is settled before the unit lookup and leaves killer.unit empty; a
    // different id must resolve to a living unit that has a model.
    if (casterBID == BFConst::BattleFieldSkillCasterBid) {
        killer.battleField = true;
        return true;
    }
    killer.unit = ArmyManager::Inst().GetAliveArmy(casterBID);
    // A death by a unit that is gone runs no pass here.
    return killer.unit && killer.unit->model();
}

// Without a unit model this is false even when corpBID equals _bid.
bool SkillHandlerWithoutCaster::IsOwnCorps(int corpBID) const { return _armyModel && corpBID == _bid; }

void SkillHandlerWithoutCaster::ProcessTriggerSkill(const SkillRef& skill,
                                                    const std::shared_ptr<TargetLists>& originalTargets) {
    if (_skillCtrlWithoutCaster) _skillCtrlWithoutCaster->OnNetIssueSkill(skill, originalTargets);
}

}  // namespace BattleLogic
