/*
 * Drives a displayed hero's animations with timers and works out its place in the row and its
 * movement goal. PlayIdle and PlayWinAnimation schedule each other in an endless chain, and the
 * battle and movement calls cancel the pending timer before they set another animation.
 * MoveToTarget records a goal and turns the model; OnMoveComplete turns it back to its standing
 * direction and resumes the animation that fits its state.
 */
#include "battle/view/BattleFieldPKHeroModelForShowCtrl.h"

#include <cmath>

#include "battle/view/ArmyAnimator.h"
#include "engine/random.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

void BattleFieldPKHeroModelForShowCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldPKHeroModelForShowCtrl>& c) {
    c.method("OnMoveComplete", &BattleFieldPKHeroModelForShowCtrl::OnMoveComplete);
}

void BattleFieldPKHeroModelForShowCtrl::Init(int posIndex, int indexInList, CardFaction faction,
                                             std::shared_ptr<ArmyAnimator> animator) {
    PosIndex = posIndex;
    // Must be set before SetIndexInList, which takes the side's sign from it.
    Faction = faction;
    SetIndexInList(indexInList);
    _armyAnimator = animator;
    PlayIdle();
}

void BattleFieldPKHeroModelForShowCtrl::SetIndexInList(int indexInList) {
    IndexInList = indexInList;
    const float sign = Faction == CardFaction::Army1 ? -1.f : 1.f;
    // Mirrors the two sides around z = 0. With a start of 100 and a gap of 20, index 2 stands at
    // -140 for Army1 and at 140 for the other side.
    _positionOffset = sign * (_startZ + _offsetGap * static_cast<float>(indexInList));
    _heroPos.z = _positionOffset;
}

void BattleFieldPKHeroModelForShowCtrl::ShowHeroSelectedEffect(bool isShow) {
    // The effect is created on the first show, so hiding one that was never shown does nothing;
    // later calls only toggle it.
    if (!_selectedEffect && isShow && transform) {
        _selectedEffect = LogicUtils::AddGameObjectChild(transform.get(), kSelectedEffectPath, -1, "", true);
        if (_selectedEffect) _selectedEffect->transform().set_local_scale({0.2f, 0.5f, 0.2f});
    }
    if (_selectedEffect) _selectedEffect->set_active(isShow);
}

void BattleFieldPKHeroModelForShowCtrl::Play(AnimAction action) {
    if (auto animator = _armyAnimator.lock(); animator && !IsNone(animator)) animator->Play(action, 1);
}

void BattleFieldPKHeroModelForShowCtrl::CancelTimer() {
    ZRTimer::Cancel(_currentTimer);
    _currentTimer.reset();
}

// The timer is the model's own: it never fires once the model is gone.
template <void (BattleFieldPKHeroModelForShowCtrl::*Next)()>
void BattleFieldPKHeroModelForShowCtrl::After(float seconds) {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // This replaces the handle of an earlier timer, which could then no longer be cancelled from
    // here. That is why PlayAnimationInBattle calls CancelTimer before it enters the chain.
    _currentTimer = ZRTimer::Delay(
        seconds,
        [weak] {
            auto self = std::static_pointer_cast<BattleFieldPKHeroModelForShowCtrl>(weak.lock());
            if (self && !IsNone(self)) (self.get()->*Next)();
        },
        false, this);
}

void BattleFieldPKHeroModelForShowCtrl::PlayIdle() {
    Play(AnimAction::Idle);
    // The random wait keeps models that started together from cheering in step.
    After<&BattleFieldPKHeroModelForShowCtrl::PlayWinAnimation>(
        static_cast<float>(eng::Random::range_int(kMinIdleSeconds, kMaxIdleSeconds + 1)));
}

void BattleFieldPKHeroModelForShowCtrl::PlayWinAnimation() {
    Play(AnimAction::Win);
    After<&BattleFieldPKHeroModelForShowCtrl::PlayIdle>(_winAnimationTime);
}

void BattleFieldPKHeroModelForShowCtrl::PlayAnimationBeforeBattle() {
    // Without this, a pending timer of the idle and win chain could fire during the wait and carry
    // the chain on.
    CancelTimer();
    Play(AnimAction::Idle);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // One cheer; no loop follows it.
    _currentTimer = ZRTimer::Delay(
        eng::Random::range(kMinCheerDelay, kMaxCheerDelay),
        [weak] {
            auto self = std::static_pointer_cast<BattleFieldPKHeroModelForShowCtrl>(weak.lock());
            if (self && !IsNone(self)) self->Play(AnimAction::Win);
        },
        false, this);
}

void BattleFieldPKHeroModelForShowCtrl::PlayAnimationInBattle() {
    CancelTimer();
    // The fail animation sets no timer, so a defeated hero does not return to the idle chain.
    if (_isDefeat) Play(AnimAction::Fail);
    else PlayIdle();
}

void BattleFieldPKHeroModelForShowCtrl::MoveToTarget(float target) {
    // The target is a shift from the model's own place in the row, not an absolute z: an offset of
    // -140 and a target of 100 give -40. A goal within 5 units of the current z is ignored and
    // leaves the running timer alone.
    const float t = _positionOffset + target;
    if (std::fabs(t - _heroPos.z) <= 5) return;
    _zTarget = t;
    // A timer left running would play idle or win over the move animation.
    CancelTimer();
    SetMoveDirection(t);
    // A new goal during a move changes goal and facing but does not restart the animation.
    if (!_inMove) Play(AnimAction::Move);
    _inMove = true;
}

void BattleFieldPKHeroModelForShowCtrl::SetMoveDirection(float target) {
    if (target > _heroPos.z && _symbol != 1) {
        _symbol = 1;
        Face(_leftDirection);
    } else if (target <= _heroPos.z && _symbol != -1) {
        _symbol = -1;
        Face(_rightDirection);
    }
}

void BattleFieldPKHeroModelForShowCtrl::OnMoveComplete() {
    Face(_standDirection);
    PlayAnimationInBattle();
}

void BattleFieldPKHeroModelForShowCtrl::Face(const eng::Vec3& euler) {
    if (transform) transform->set_rotation(eng::quat_from_euler(euler));
}

}  // namespace BattleLogic
