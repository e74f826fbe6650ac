/*
 * Ties a soldier to one point of its corps' phalanx and walks it there. SetPhalanx links both
 * ways: the controller keeps the point and its transform, the point keeps the soldier's model.
 * Before the fight ProcessActionBeforBattleStart steers toward the point and chooses the
 * animation; StartBattle then puts the movement exactly on it.
 */
#include "battle/units/PawnController.h"

#include <cmath>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

void PawnController::Initialize() {
    ArmyBaseController::Initialize();
    auto self = weak_from_this().lock();
    // The bus takes the owning shared pointer along with the method. If no shared_ptr owns the
    // controller, only the base is initialised and neither event arrives.
    if (!self) return;
    BEventSystem& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::EnterBattle, ENG_METHOD(this, PawnController::OnPawnEnterBattle), self);
    bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, PawnController::OnPawnStartBattle), self);
}

void PawnController::OnDestroy() {
    ArmyBaseController::OnDestroy();
    auto self = weak_from_this().lock();
    if (!self) return;
    BEventSystem& bus = BGame::EventSystem();
    bus.RemoveEventListener(BEventID::EnterBattle, ENG_METHOD(this, PawnController::OnPawnEnterBattle), self);
    bus.RemoveEventListener(BEventID::StartBattle, ENG_METHOD(this, PawnController::OnPawnStartBattle), self);
}

void PawnController::OnPawnEnterBattle(IParam*) {
    auto field = BattleFieldController::inst();
    if (field && field->PawnsAnchor() && transform) transform->set_parent(field->PawnsAnchor(), true);
}

void PawnController::OnPawnStartBattle(IParam*) { TeleportToPhalanxPoint(); }

// The phalanx owns its points, so the raw pointer is good only while the phalanx lives; the shared
// pointer stored beside it holds it. A null point leaves the soldier without a destination.
void PawnController::SetPhalanx(const std::shared_ptr<BattleLogic::Phalanx>& phalanx, BattleLogic::PhalanxPoint* point) {
    ClearPhalanx();
    PhalanxPoint = point;
    Phalanx = phalanx;
    PhalanxTransform = point ? point->Transform : eng::Ref<eng::Transform>();
    if (point) point->Model = _model;
}

void PawnController::ClearPhalanx() {
    Phalanx = nullptr;
    PhalanxTransform = nullptr;
    if (!PhalanxPoint) return;
    PhalanxPoint->Model.reset();
    PhalanxPoint = nullptr;
}

void PawnController::TeleportToPhalanxPoint() {
    if (eng::Transform* point = PhalanxTransform.get())
        if (_movement) _movement->position = point->position();
}

bool PawnController::CheckIsMoveToDest() const {
    eng::Transform* point = PhalanxTransform.get();
    // Nothing to walk to, or nothing to walk with, counts as arrived, so MoveToPhalanx never
    // passes on a null target.
    if (!point || !_movement) return true;
    const eng::Vec3 to = point->position() - _movement->position;
    const float d = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    const float s = HotBehaviour::deltaTime * _movement->GetSpeed();
    // Both tests together mean d < s + 2. At speed 10 and a frame of 0.02 s the step s is 0.2: a
    // distance of 2.1 counts as arrived, 2.3 does not.
    return d <= s || std::fabs(d - s) < 2;
}

void PawnController::MoveToPhalanx() {
    if (CheckIsMoveToDest() || !_movement) return;
    _movement->MoveToTarget(PhalanxTransform.get());
}

void PawnController::MoveWhenFormation() {
    if (CheckIsMoveToDest()) SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
    else if (RidesMount()) SetAction(AnimAction::Move, MoveAnimIndex::Chongfeng1);
    else SetAction(AnimAction::Move, MoveAnimIndex::Run);
}

void PawnController::ProcessActionBeforBattleStart(float dt) {
    MoveToPhalanx();
    // The base's action takes over only when the movement itself reports its target reached. Until
    // then MoveWhenFormation runs, which already shows the battle idle once the soldier is close
    // enough.
    if (_movement && _movement->isReachTarget) ArmyBaseController::ProcessActionBeforBattleStart(dt);
    else MoveWhenFormation();
}

}  // namespace BattleLogic
