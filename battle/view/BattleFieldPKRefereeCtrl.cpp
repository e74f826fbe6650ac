/*
 * Moves the duel's referee along z beside the field and switches its animator between gestures and
 * walking. Init must run first, as it finds the animator and leaves the object hidden.
 * MoveToTarget only stores a centre; OnActionEnd starts a loop in which PlayMove picks a
 * direction, Update advances the position, and RandomMove waits before calling PlayMove again. A
 * gesture breaks that loop through MoveComplete until the next OnActionEnd.
 */
#include "battle/view/BattleFieldPKRefereeCtrl.h"

#include <cmath>
#include <cstdlib>

#include "engine/anim_events.h"
#include "engine/random.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

void BattleFieldPKRefereeCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldPKRefereeCtrl>& c) {
    c.method("OnActionEnd", &BattleFieldPKRefereeCtrl::OnActionEnd);
}

void BattleFieldPKRefereeCtrl::Init() {
    if (!gameObject) return;
    _animator = gameObject->get_in_children<eng::Animator>(true);
    Place();
    transform->set_rotation(eng::quat_from_euler({0, 90, 0}));
    transform->set_local_scale({kScale, kScale, kScale});
    gameObject->set_active(false);
}

void BattleFieldPKRefereeCtrl::Place() {
    if (transform) transform->set_position(_refereePos);
}

void BattleFieldPKRefereeCtrl::PlayState(const char* state) {
    if (eng::Animator* a = _animator.get()) a->play(state);
}

void BattleFieldPKRefereeCtrl::PlayBirth() {
    MoveComplete();
    PlayState("birth");
}

void BattleFieldPKRefereeCtrl::PlayAction() {
    MoveComplete();
    PlayState("action");
}

void BattleFieldPKRefereeCtrl::PlayLeftWin() {
    MoveComplete();
    PlayState("left_win");
}

void BattleFieldPKRefereeCtrl::PlayRightWin() {
    MoveComplete();
    PlayState("right_win");
}

void BattleFieldPKRefereeCtrl::OnActionEnd() { PlayMove(_cameraTarget); }

void BattleFieldPKRefereeCtrl::MoveToTarget(float target) { _cameraTarget = static_cast<int>(std::trunc(target)); }

void BattleFieldPKRefereeCtrl::PlayMove(int target) {
    const float z = _refereePos.z;
    const float d = std::fabs(static_cast<float>(target) - z);
    // With z at 2, a target of 4 is 2 away and only starts another pause, 6 is 4 away and is
    // walked to, and 8 is 6 away and is run to.
    if (d <= kStayDistance) {
        RandomMove();
        return;
    }
    if (z < static_cast<float>(target)) {
        _symbol = 1;
        PlayState(d > kRunDistance ? "left_run" : "left_walk");
    } else {
        _symbol = -1;
        PlayState(d > kRunDistance ? "right_run" : "right_walk");
    }
    _zTarget = target;
    _inMove = true;
}

void BattleFieldPKRefereeCtrl::RandomMove() {
    MoveComplete();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    _timer = ZRTimer::Delay(
        static_cast<float>(eng::Random::range_int(kMinPause, kMaxPause + 1)),
        [weak] {
            auto self = std::static_pointer_cast<BattleFieldPKRefereeCtrl>(weak.lock());
            if (!self || IsNone(self)) return;
            // The finished timer is dropped before PlayMove, so pausing() turns false while the
            // referee moves.
            self->_timer.reset();
            self->PlayMove(self->_cameraTarget + eng::Random::range_int(-kScatter, kScatter + 1));
        },
        false, this);
}

void BattleFieldPKRefereeCtrl::MoveComplete() {
    _inMove = false;
    ZRTimer::Cancel(_timer);
    _timer.reset();
}

bool BattleFieldPKRefereeCtrl::pausing() const { return _timer != nullptr; }

void BattleFieldPKRefereeCtrl::Update() {
    if (!_inMove || !gameObject || !gameObject->active_in_hierarchy()) return;
    const float sense = static_cast<float>(_symbol);
    const float next = _refereePos.z + deltaTime * _speed * sense;
    // Multiplying both sides by the direction lets one test serve both ways: heading for -4 with
    // next at -4.3, 4.3 >= 4 holds, and the position snaps to -4 instead of overshooting.
    if (next * sense >= static_cast<float>(_zTarget) * sense) {
        _refereePos.z = static_cast<float>(_zTarget);
        Place();
        PlayState("idle");
        RandomMove();
        return;
    }
    _refereePos.z = next;
    Place();
}

}  // namespace BattleLogic
