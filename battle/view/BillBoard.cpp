/*
 * Moves a marker with its unit: enabling it stores the battle camera, the UI anchor and the UI
 * camera, and each update works from these stored references without asking the battle field for
 * them again. The same step registers for the end of the battle, which drops the references and
 * destroys the object. The height and fill helpers keep nothing in the marker; the caller owns the
 * tween.
 */
#include "battle/view/BillBoard.h"

#include <algorithm>
#include <cmath>

#include "battle/core/BEventID.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "engine/tween/tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

bool BillBoardBattleCompleted() {
    auto field = BattleFieldController::inst();
    return field && field->IsBattleCompleted;
}

bool BillBoardFieldIdle() {
    auto field = BattleFieldController::inst();
    return field && !field->IsFighting();
}

void BillBoard::OnEnable() { StartFollowing(); }

void BillBoard::OnDisable() { StopFollowing(); }

void BillBoard::StartFollowing() {
    auto field = BattleFieldController::inst();
    _BFCamera = field ? eng::Ref<eng::Camera>(field->BattleCamera()) : eng::Ref<eng::Camera>();
    eng::SceneObject* anchor = field ? field->BUIAnchor() : nullptr;
    _BFUIAnchor = anchor ? eng::Ref<eng::LayoutRect>(eng::LayoutRect::of(*anchor)) : eng::Ref<eng::LayoutRect>();
    auto root = UIRootCtrl::inst();
    _UICamera = root ? root->defaultCamera : eng::Ref<eng::Camera>();
    // The marker itself is passed as the owner of the listener, which lets StopFollowing remove it
    // by object.
    BGame::EventSystem().AddEventListener(BEventID::FinishBattle, ENG_METHOD(this, BillBoard::OnFinishBattle),
                                          shared_from_this());
    _listening = true;
}

void BillBoard::StopFollowing() {
    // Every listener of the marker goes: the base's and its subclass's.
    if (!_listening) return;
    _listening = false;
    BGame::EventSystem().RemoveEventListenerOfObj(shared_from_this());
}

bool BillBoard::Follow() {
    if (!_followTran || BillBoardBattleCompleted()) return false;
    // A missing camera or anchor still counts as following: the position stays as it was, but
    // subclasses go on with their own step.
    if (!_BFCamera || !_BFUIAnchor || !transform) return true;
    const eng::Vec3 screen = _BFCamera->world_to_screen_point(_followTran->position());
    eng::Vec3 world;
    if (eng::ui::screen_point_to_world_point_in_rectangle(*_BFUIAnchor, {screen.x, screen.y}, _UICamera.get(), world)) {
        transform->set_position(world);
        _localPos = transform->local_position();
    }
    return true;
}

float BillBoard::CalcHeightOffset(eng::Vec3 headPos, float viewOffset) const {
    if (!_BFCamera) return viewOffset;
    const eng::Vec3 cam = _BFCamera->owner().transform().position();
    const eng::Vec3 d{cam.x - headPos.x, cam.y - headPos.y, cam.z - headPos.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With the camera exactly at the head there is no direction to measure, so the largest lift is
    // taken: 1 / 0.05 = 20 times viewOffset.
    if (len <= 0) return viewOffset / kMinSine;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    const float theta = std::acos(std::clamp(d.y / len, -1.f, 1.f));
    return viewOffset / std::max(std::sin(theta), kMinSine);
}

void BillBoard::CatchUpLostFill(eng::Image* lost, float hpFill, eng::tween::TweenPtr& tween) {
    // The former tween must stop first, or two tweens would write the same fill.
    if (tween) tween->kill();
    tween = nullptr;
    if (!lost) return;
    const float from = lost->fill_amount();
    if (from <= hpFill) {
        lost->set_fill_amount(hpFill);
        return;
    }
    eng::Ref<eng::Image> image(lost);
    // The duration follows from the distance: from 0.9 down to 0.3 takes 0.6 / 1.5 = 0.4 seconds.
    tween = eng::tween::to(
        [image] { return image ? image->fill_amount() : 0.f; },
        [image](float v) {
            if (image) image->set_fill_amount(v);
        },
        hpFill, (from - hpFill) / _animSpeed);
    tween->set_target(lost->owner());
}

void BillBoard::OnFinishBattle(IParam*) {
    // Without a target Follow returns false, so a late update before the destruction does nothing.
    _BFCamera = nullptr;
    _UICamera = nullptr;
    _followTran = nullptr;
    if (gameObject) eng::destroy(*gameObject);
}

}  // namespace BattleLogic
