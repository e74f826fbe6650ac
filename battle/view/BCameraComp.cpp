/*
 * Eases the battle camera each frame toward a destination position and field of view. Gestures,
 * skill shots and the automatic following of heroes mostly write only these destinations and their
 * speeds, and Update does the moving. Animator clips take over for the entry, duels and the last
 * kill, and their events call back into the Raise and Reached methods. Gestures steer nothing
 * until RaiseOnCameraReached has set _isReady, and Update stays idle until the delayed step of
 * SetNormalCameraPos, or while the camera is locked. Coroutines here also march both armies to
 * their formation cells.
 */
#include "battle/view/BCameraComp.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/ArmyBaseModel.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BFGestureListener.h"
#include "engine/error.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "ui/alerts/AlertManager.h"

namespace BattleLogic {

void BCameraComp::RegisterMembers(eng::rt::ClassBuilder<BCameraComp>& c) {
    // The cast picks the overload without arguments; the bare name would be ambiguous between the
    // two.
    c.method("RaiseOnCameraReached", static_cast<void (BCameraComp::*)()>(&BCameraComp::RaiseOnCameraReached));
    c.method("RaiseOnFuChongReached", &BCameraComp::RaiseOnFuChongReached);
    c.method("LocalAdmission", &BCameraComp::LocalAdmission);
    c.method("OppositeAdmission", &BCameraComp::OppositeAdmission);
    c.method("DanTiaoOnCameraReached", &BCameraComp::DanTiaoOnCameraReached);
    c.method("RaiseOnLastKillCameraReached", &BCameraComp::RaiseOnLastKillCameraReached);
}

namespace {
// Held weakly, so the slot does not keep a destroyed camera alive and Inst then returns null.
struct CameraSlot {
    std::weak_ptr<HotBehaviour> inst;
};
CameraSlot& Slot() { return eng::reset_static<CameraSlot>(); }

void RaiseTimeScale(float scale) {
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(scale);
}

float SqrMagnitude(eng::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
}  // namespace

// The static cast relies on Awake being the one writer of the slot, which stores a BCameraComp
// there.
BCameraComp* BCameraComp::Inst() {
    auto inst = Slot().inst.lock();
    return inst ? static_cast<BCameraComp*>(inst.get()) : nullptr;
}

// None while the script is being torn down; the bus holds owners weakly anyway.
std::shared_ptr<const void> BCameraComp::Owner() { return weak_from_this().lock(); }

// The newest camera to awake replaces the one in the slot. The animator stays off until PlayState
// needs it, and the effect child is optional: without it DoSkillAnim just skips the effect.
void BCameraComp::Awake() {
    Slot().inst = weak_from_this();
    _animator = eng::Ref<eng::Animator>(gameObject->require<eng::Animator>());
    _animator->set_enabled(false);
    if (eng::Transform* fx = transform->find("ef_camera03")) goSkillFx = eng::Ref<eng::SceneObject>(fx->owner());
}

void BCameraComp::OnEnable() {
    BFGestureListener::OnFingerIScroll().add(ENG_METHOD(this, BCameraComp::HandleOnFingerIScroll));
    BFGestureListener::OnFingerPinchMove().add(ENG_METHOD(this, BCameraComp::OnPintchMove));
    BGame::EventSystem().AddEventListener(BEventID::EnterBattle, ENG_METHOD(this, BCameraComp::OnEnterBFCameraAnim),
                                          Owner());
}

// Mirrors OnEnable entry by entry; a listener added there needs its removal here, or a disabled
// camera would go on reacting.
void BCameraComp::OnDisable() {
    BFGestureListener::OnFingerIScroll().remove(ENG_METHOD(this, BCameraComp::HandleOnFingerIScroll));
    BFGestureListener::OnFingerPinchMove().remove(ENG_METHOD(this, BCameraComp::OnPintchMove));
    if (auto owner = Owner())
        BGame::EventSystem().RemoveEventListener(BEventID::EnterBattle,
                                                 ENG_METHOD(this, BCameraComp::OnEnterBFCameraAnim), owner);
}

eng::PerspectiveCamera& BCameraComp::Lens() const { return gameObject->require<eng::PerspectiveCamera>(); }
float BCameraComp::FieldOfView() const { return Lens().field_of_view; }
void BCameraComp::SetFieldOfView(float fov) { Lens().field_of_view = fov; }

// Dispatches only on a real change, so callers may set the same value repeatedly without flooding
// the listeners.
void BCameraComp::SetInScroll(bool value) {
    if (_isInScroll == value) return;
    _isInScroll = value;
    BGame::EventSystem().DispatchEvent(BEventID::CamScrollChanged, std::make_shared<BoolParam>(value));
}

// ---- per-frame control

void BCameraComp::Update() {
    if (!BattleTestDialog::EnableCamera || !_isBattleSart || _isLocked) return;
    const float dt = eng::Time::delta_time();
    // Counts the time since ResetCameraParams last ran. Beyond ENTER_AUTO_TIME, and only during
    // the fight, the camera begins to follow the heroes by itself.
    _timerForAutoMove += dt;
    auto field = BattleFieldController::inst();
    const bool completed = field && field->IsBattleCompleted;
    if (_isAutoMove) {
        // After the battle is completed the focus is no longer refreshed, but the easing below
        // still runs to the last destination.
        if (!completed) FocusOnHerosCenter(MIN_CAM_MOVE_SPEED);
    } else if (_timerForAutoMove > ENTER_AUTO_TIME && _isInFighting) {
        _isAutoMove = true;
        if (!completed) FocusOnHerosCenter(MIN_CAM_MOVE_SPEED);
    }

    const float fov = FieldOfView();
    const float diff = _destCameraFov - fov;
    // Changes the field of view at a constant rate and rests within 0.5 of the target. A step as
    // large as the remaining difference is not taken, so the value cannot overshoot and swing
    // back.
    if (std::fabs(diff) >= 0.5f) {
        const float step = diff > 0 ? _fovChangeSpeed * dt : -_fovChangeSpeed * dt;
        if (step != 0 && std::fabs(diff) > std::fabs(step)) SetFieldOfView(fov + step);
    }

    const eng::Vec3 pos = transform->position();
    const eng::Vec3 rest = _destCameraPos - pos;
    // The limit is a squared length: 0.0001 means the camera stops within 0.01 units of its
    // destination.
    if (SqrMagnitude(rest) < 0.0001f) return;
    // A long frame must not carry the camera past its destination.
    const float factor = std::min(1.0f, _camMoveSpeed * dt);
    // Covers a share of the remaining way, so the camera slows as it arrives: speed 2 and a frame
    // of 0.1 s move it by a fifth of the rest.
    transform->set_position(pos + rest * factor);
}

// ---- framing

void BCameraComp::FocusAtPosition(eng::Vec3 position, bool isNear, int minFOV) {
    // CalCameraPosFromFocus overwrites this with the bounded point. With isNear false, minFOV is
    // ignored and both the field of view and the scroll state stay as they were.
    _focusPoint = position;
    _destCameraPos = CalCameraPosFromFocus(position);
    if (isNear) {
        SetInScroll(true);
        _destCameraFov = static_cast<float>(minFOV);
    }
}

// Steps back from the focus by _distance along the view direction. Unrotated, with focus (10, 0,
// 20) and distance 30, that gives (10, 0, -10) before the sphere clamp. Storing the bounded focus
// keeps a long drag from piling up movement beyond the field's edge.
eng::Vec3 BCameraComp::CalCameraPosFromFocus(eng::Vec3 focusPos) {
    const eng::Vec3 f = ClampPositionByBound(focusPos);
    _focusPoint = f;
    const eng::Quat r = eng::quat_from_euler(eng::euler_of(transform->local_rotation()));
    return ClampCameraPosition(f - r.rotate({0, 0, _distance}));
}

// Keeps the camera inside a sphere by pulling an outside point back along its line to the centre.
// With a radius of 50, an offset of (0, 0, 80) becomes (0, 0, 50).
eng::Vec3 BCameraComp::ClampCameraPosition(eng::Vec3 position) const {
    const eng::Vec3 off = position - CameraCenterPosition;
    if (SqrMagnitude(off) > CameraMoveRaduis * CameraMoveRaduis)
        return CameraCenterPosition + off.normalized() * CameraMoveRaduis;
    return position;
}

// The bound points are 2D and their y is the ground z, so it is compared with pos.z and written
// back to z at the end. A point inside returns unchanged, height included; if no bounded point is
// found, the origin is used.
eng::Vec3 BCameraComp::ClampPositionByBound(eng::Vec3 pos) const {
    if (_minBoundPoint.x <= pos.x && pos.x <= _maxBoundPoint.x && _minBoundPoint.y <= pos.z &&
        pos.z <= _maxBoundPoint.y)
        return pos;
    auto cross = BFUtils::BoundInValidRange(_minBoundPoint, _maxBoundPoint, {pos.x, pos.z}, {0, 0});
    if (cross.empty()) return {0, 0, 0};
    return {cross.front().x, 0, cross.front().y};
}

// Aims at the average position of the living heroes of both sides: two at x 0 and x 10 give x 5.
// With none left it returns early, so the old destination and speed stay.
void BCameraComp::FocusOnHerosCenter(float speed) {
    auto heroes = ArmyManager::Inst().QueryArmys([](const ArmyRef& a) {
        return a && a->model() && !a->model()->IsDead && a->model()->CardType == ::CardType::Hero;
    });
    eng::Vec3 sum{};
    int count = 0;
    for (const auto& hero : heroes)
        if (hero->movement()) {
            sum = sum + hero->movement()->position;
            ++count;
        }
    if (count == 0) return;
    // The 25 has no effect here because isNear is false.
    FocusAtPosition(sum * (1.0f / static_cast<float>(count)), false, 25);
    _camMoveSpeed = speed;
}

// Called first by the gesture handlers and skill shots: it ends automatic following and restarts
// its timer. A caller wanting other speeds must set them afterwards.
void BCameraComp::ResetCameraParams() {
    _timerForAutoMove = 0;
    _fovChangeSpeed = MIN_FOV_CHANGE_SPEED;
    _camMoveSpeed = MAX_CAM_MOVE_SPEED;
    _isAutoMove = false;
}

// Undoes a near view by returning to the heroes at the widest field of view. Without living heroes
// only the scroll state and field of view change.
void BCameraComp::ResetPosition() {
    FocusOnHerosCenter(MAX_CAM_MOVE_SPEED);
    SetInScroll(false);
    _destCameraFov = MAX_FOV;
}

eng::Vec3 BCameraComp::RaycastUIPosToGround(eng::Vec2 uiPos) const {
    eng::RaycastHit hit;
    // Tests the BattleField layer alone, so units in front of the ground do not catch the ray. The
    // height is dropped, and a miss gives the origin.
    if (eng::raycast(Lens().screen_point_to_ray(uiPos), hit, eng::layers::layer_mask({"BattleField"})))
        return {hit.point.x, 0, hit.point.z};
    return {0, 0, 0};
}

// ---- gestures

void BCameraComp::OnPintchMove(float delta, eng::Vec3, eng::Vec3) {
    ResetCameraParams();
    if (!_isReady || _isLocked) return;
    // Starts from the current field of view, not from the destination: a delta of 100 adds 4.5
    // before the clamp.
    _destCameraFov = std::clamp(FieldOfView() + delta * 0.045f, MIN_FOV, MAX_FOV);
    if (std::fabs(_destCameraFov - MIN_FOV) < 0.0001f) SetInScroll(true);
    // Exact comparison works because clamp returns MAX_FOV itself at the limit. Between the two
    // limits the scroll state stays as it was.
    if (_destCameraFov == MAX_FOV) SetInScroll(false);
}

void BCameraComp::HandleOnFingerIScroll(eng::PointerEventData* eventData) {
    ResetCameraParams();
    if (!_isReady || _isLocked || !eventData) return;
    const float y = eventData->scroll_delta.y;
    // The wheel jumps between the two extremes; turning it further the same way does nothing, as
    // the scroll state already matches.
    if (y > 0 && !_isInScroll) {
        SetInScroll(true);
        _destCameraFov = MIN_FOV;
    } else if (y < 0 && _isInScroll) {
        SetInScroll(false);
        _destCameraFov = MAX_FOV;
    }
}

void BCameraComp::OnFingerDragBegin(eng::PointerEventData* eventData) {
    ResetCameraParams();
    if (!_isReady || _isLocked || !eventData) return;
    _preClickPos = RaycastUIPosToGround(eventData->position);
}

// Moves the focus against the finger at three times the ground distance: a ground point going from
// x 10 to x 8 shifts the focus by +6. Each event measures from the previous one, so _preClickPos
// must be renewed at the end.
void BCameraComp::OnFingerDrag(eng::PointerEventData* eventData) {
    if (!_isReady || _isLocked || !eventData) return;
    const eng::Vec3 c = RaycastUIPosToGround(eventData->position);
    _focusPoint = _focusPoint + (_preClickPos - c) * 3.0f;
    _destCameraPos = CalCameraPosFromFocus(_focusPoint);
    _preClickPos = c;
}

// ---- readiness and clip events

void BCameraComp::RaiseOnCameraReached() { RaiseOnCameraReached(nullptr); }

// Hands the camera over from the entry clip. The destination is set to the present position so
// that Update does not pull the camera away from where the clip ended. _distance is read from the
// height last, after the event has been dispatched.
void BCameraComp::RaiseOnCameraReached(std::shared_ptr<IParam> iParam) {
    _camera = eng::Ref<eng::PerspectiveCamera>(Lens());
    _minBoundPoint = {-105 - BOUND_OFFSET, -200 - BOUND_OFFSET};
    _maxBoundPoint = {105 + BOUND_OFFSET, 200 + BOUND_OFFSET};
    _destCameraPos = transform->position();
    _animator->set_enabled(false);
    _isReady = true;
    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd, iParam);
    _distance = transform->position().y;
}

void BCameraComp::RaiseOnFuChongReached() {
    _animator->set_enabled(false);
    // Without this, Update would ease back to the destination that was set before the clip moved
    // the camera.
    _destCameraPos = transform->position();
}

// The animator stays on after the clip until one of the methods that disable it runs.
void BCameraComp::PlayState(const char* state) {
    _animator->set_enabled(true);
    _animator->play(state);
}

void BCameraComp::OnEnterBFCameraAnim(IParam* iParam) {
    // A null parameter or one of another type makes the cast give null, which selects the ordinary
    // entry.
    auto* enter = dynamic_cast<EnterBattleEvtParam*>(iParam);
    const bool duel = enter && (enter->battleMode == BattleMode::PK || enter->battleMode == BattleMode::BO5);
    PlayState(duel ? "cam_dantiaostar" : "AccMode");
}

// ---- the armies march in

void BCameraComp::LocalAdmission() { Admission(CardFaction::Army1); }
void BCameraComp::OppositeAdmission() { Admission(CardFaction::Army2); }

void BCameraComp::Admission(CardFaction faction) {
    auto corps = ArmyManager::Inst().QueryCorps(
        [faction](const CorpsRef& c) { return c->model && c->model->Faction == faction; });
    StartCoroutine(ArmysEnterBattleField(std::move(corps), faction));
}

namespace {
// The ground point of the hero's formation cell (the cell's local y is the
// ground z); none when the field has no grid or the side no such cell.
std::optional<eng::Vec3> CellGoal(CardFaction faction, int formIndex) {
    auto field = BattleFieldController::inst();
    FormationComp* grid = field ? field->FormationComp() : nullptr;
    if (!grid) return std::nullopt;
    eng::SceneObject* cell = nullptr;
    try {
        cell = grid->QueryFormGameObject(faction, formIndex);
    } catch (const std::exception& e) {
        // Logged and treated as a missing cell, so one bad form index skips that hero's march and
        // the other corps still enter.
        eng::log::error(e.what());
    }
    if (!cell) return std::nullopt;
    const eng::Vec3 lp = cell->transform().local_position();
    return eng::Vec3{lp.x, 0, lp.y};
}
}  // namespace

// Sends the corps in one after another, 0.1 s apart, so the fifth starts about 0.4 s after the
// first. The list is taken by value because the coroutine outlives the call that started it.
eng::Routine BCameraComp::ArmysEnterBattleField(std::vector<CorpsRef> corps, CardFaction faction) {
    const eng::Vec3 entrance = faction == CardFaction::Army1 ? eng::Vec3{-3, 0, -190} : eng::Vec3{-13, 0, 180};
    for (const auto& one : corps) {
        if (!one || !one->model) continue;
        CorpsModel& model = *one->model;
        model.ChangeCorpsMoveSpeed(50);
        std::shared_ptr<HeroServiceLocator> hero = model.hero;
        if (hero && hero->model() && hero->controller()) {
            if (auto cell = CellGoal(faction, hero->model()->FormIndex)) {
                // The cell is the hero's place, so the offset from BFUtils is added to get the
                // target used for the corps centre.
                const eng::Vec3 goal = *cell + BFUtils::CalcHeroToPhalanxCenterVec(*one);
                model.IsMoveByHero = false;
                model.SetCorpsCenter(entrance);
                // Only the first leg, to the entrance; GoToFormation gives the formation target
                // one second later.
                hero->controller()->MoveToPosition(entrance);
                StartCoroutine(GoToFormation(hero, goal));
            }
        }
        co_await eng::wait_seconds(0.1f);
    }
}

// The hero is a shared pointer by value, which keeps it alive across the waits. The controller is
// held the same way, so the sound started here can still be stopped at the end.
eng::Routine BCameraComp::GoToFormation(std::shared_ptr<HeroServiceLocator> hero, eng::Vec3 corpsCenter) {
    CorpsServiceLocator* corps = hero->model() ? hero->model()->corps.get() : nullptr;
    std::shared_ptr<CorpsController> controller = corps ? corps->controller : nullptr;
    if (controller) controller->PlayMoveSfx();
    co_await eng::wait_seconds(1);
    if (corps && corps->model) corps->model->SetCorpsCenter(corpsCenter);
    if (hero->controller()) hero->controller()->MoveToPosition(corpsCenter);
    // A hero whose object went (the field was left) ends the march too.
    while (hero->gameObject && hero->movement() && !hero->movement()->isReachTarget) co_await eng::next_frame();
    // Reached on arrival and also when the march is cut short, so the move sound ends in both
    // cases.
    if (controller) controller->StopMoveSfx();
}

// ---- scripted moves

void BCameraComp::SetNormalCameraPos() {
    _distance = CAMERA_HEIGHT;
    _camMoveSpeed = MID_CAM_MOVE_SPEED;
    _isInFighting = true;
    transform->set_position({112, 154, -126});
    transform->set_rotation(eng::quat_from_euler({40, -45, 3}));
    // Taken after the jump, so that once Update starts it finds the camera already at its
    // destination.
    _destCameraPos = transform->position();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // The weak pointer lets the timer fire harmlessly after the camera is gone. Until it fires,
    // Update leaves the scripted view alone.
    ZRTimer::Delay(3, [self] {
        if (auto me = self.lock()) static_cast<BCameraComp*>(me.get())->_isBattleSart = true;
    }, false, this);
}

void BCameraComp::DoFormOffsetAnim() {
    // The id is kept in a member so that CancelFormOffset can hide the same mask if the move is
    // broken off.
    _formOffsetMask = AlertManager::ShowLoading();
    auto tween = eng::tween::move_local_z(*transform, -130, 1);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    tween->on_complete([self] {
        if (auto me = self.lock()) {
            auto* cam = static_cast<BCameraComp*>(me.get());
            AlertManager::HideLoading(cam->_formOffsetMask);
            cam->_formOffsetMask.clear();
        }
    });
}

void BCameraComp::CancelFormOffset() {
    if (!transform) return;
    // The tween must end before z is written, or its next step would overwrite the 0.
    eng::tween::kill_target(*transform);
    eng::Vec3 at = transform->local_position();
    at.z = 0;
    transform->set_local_position(at);
    // A finished offset has already cleared the id, so the check keeps the mask from being hidden
    // twice.
    if (!_formOffsetMask.empty()) AlertManager::HideLoading(_formOffsetMask);
    _formOffsetMask.clear();
}

void BCameraComp::DoFormBackAnim() {
    // The offset wrote the local z: under a rig parent off the world origin
    // the world z never reads -130.
    if (std::fabs(transform->local_position().z - -130) >= 0.0001f) return;
    auto tween = eng::tween::move_local_z(*transform, 0, 1);
    tween->on_complete([] {
        // This is the battle module's own mask, not _formOffsetMask. The callback captures
        // nothing, so it does not depend on the camera still existing.
        if (auto module = Modules::BattleModule()) AlertManager::HideLoading(module->maskId);
        BattleHooks::showGuidance("BattleFieldUI", {});
    });
}

void BCameraComp::DoSkillAnim(eng::Vec3 pos, int changeToFov) {
    if (!BattleTestDialog::EnableCamera) return;
    ResetCameraParams();
    if (goSkillFx) {
        // Switching it off first restarts the effect when a previous skill has left it active.
        goSkillFx->set_active(false);
        goSkillFx->set_active(true);
    }
    _camMoveSpeed = MAX_CAM_MOVE_SPEED;
    FocusAtPosition(pos, true, changeToFov);
    // Has to follow ResetCameraParams, which sets the slow zoom speed.
    _fovChangeSpeed = MAX_FOV_CHANGE_SPEED;
    // A new skill drops the pending return of the previous one: with skills at 0 s and 1.5 s the
    // camera goes back at 3.5 s, not at 2 s in the middle of the second shot.
    ZRTimer::Cancel(_backTimer);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    _backTimer = ZRTimer::Delay(2, [self] {
        if (auto me = self.lock()) static_cast<BCameraComp*>(me.get())->ResetPosition();
    }, false, this);
}

void BCameraComp::DoLastKillAnim(const std::shared_ptr<ArmyServiceLocator>& deadArmy) {
    if (!BattleTestDialog::EnableCamera || lastKillProcessed) return;
    // Set before the killer is looked up, so a death without a killer also uses up the single
    // last-kill shot.
    lastKillProcessed = true;
    ArmyBaseModel* dead = deadArmy ? deadArmy->model() : nullptr;
    ArmyRef killer = dead ? dead->Killer : nullptr;
    if (!killer || !killer->model()) {
        eng::log::warning("no killer, ignore camera anim");
        return;
    }
    eng::log::info("killer: " + std::to_string(killer->model()->Bid) + ", " + killer->model()->Name);
    isLastKillProcessing = true;
    ResetCameraParams();
    const bool localLost = dead->Faction == CardFaction::Army1;
    const eng::Vec3 deadPos = deadArmy->movement() ? deadArmy->movement()->position : eng::Vec3{};
    FocusAtPosition(deadPos, true, 25);
    RaiseTimeScale(0.5f);
    // FocusAtPosition has just turned the scroll state on; this turns it off again but leaves the
    // near field of view as the destination.
    SetInScroll(false);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    std::weak_ptr<ArmyServiceLocator> weakKiller = killer;
    // A loss by Army1 waits 0.5 and ends with the locked camera; otherwise the wait is 2 and the
    // killer's close-up follows.
    ZRTimer::Delay(localLost ? 0.5f : 2.0f, [self, weakKiller, localLost] {
        auto me = self.lock();
        if (!me) return;
        auto* cam = static_cast<BCameraComp*>(me.get());
        RaiseTimeScale(1);
        // The lock stops Update and the gesture handlers from moving the camera against the clip
        // that may follow.
        cam->SetLockCamera(true);
        if (localLost) {
            cam->isLastKillProcessing = false;
            return;
        }
        // Looked up again because the killer may have vanished during the delay; the origin then
        // stands in for its position.
        auto killerNow = weakKiller.lock();
        const eng::Vec3 at = killerNow && killerNow->movement() ? killerNow->movement()->position : eng::Vec3{};
        auto rig = eng::SceneObject::create("LastKillCamera", cam->transform->parent());
        // The rig is the clip's local frame, set 15 units back in z from the killer: one at (10,
        // 0, 20) puts it at (10, 0, 5).
        rig->transform().set_position(at + eng::Vec3{0, 0, -15});
        rig->transform().set_local_rotation(eng::quat_from_euler({0, -5, 0}));
        cam->transform->set_parent(&rig->transform(), true);
        cam->isLastKillProcessing = false;
        cam->PlayLastKillAnimation([] {});
    }, false, this);
}

void BCameraComp::PlayLastKillAnimation(std::function<void()> reachedCallback) {
    PlayState("Cam_Kill");
    _lastKillCameraReachedCallback = std::move(reachedCallback);
}

void BCameraComp::RaiseOnLastKillCameraReached() {
    // Taken out and cleared before the call, so a repeated clip event does not run it twice and
    // the callback may register a new one.
    auto cb = std::move(_lastKillCameraReachedCallback);
    _lastKillCameraReachedCallback = nullptr;
    if (cb) cb();
}

void BCameraComp::ShakeCamera(float duration) {
    // The shake has no vertical part; the camera moves only in x and z.
    eng::tween::shake_position(*transform, duration, {3, 0, 3}, 10, 90, false, true);
}

void BCameraComp::PlayPKStartAnimation(std::function<void()> reachedCallback) {
    PlayDanTiaoMove("cam_dantiao", std::move(reachedCallback));
}

void BCameraComp::PlayPKLocalCloseUpAnimation(std::function<void()> reachedCallback) {
    PlayDanTiaoMove("cam_dantiao_texieA", std::move(reachedCallback));
}

// The clip's event reaches the mark; a state without a clip would never
// reach it and hang the duel, so it reaches at once.
void BCameraComp::PlayDanTiaoMove(const char* state, std::function<void()> reachedCallback) {
    PlayState(state);
    // Must be stored before the check below, which may call DanTiaoOnCameraReached at once and use
    // it up.
    _danTiaoOnCameraReachedCallback = std::move(reachedCallback);
    const eng::AnimGraphOverride* graph = _animator ? _animator->controller() : nullptr;
    const eng::AnimGraphOverride::State* found = graph ? graph->find_state(state) : nullptr;
    if (!found || !graph->slot(found->slot)) DanTiaoOnCameraReached();
}

void BCameraComp::DanTiaoOnCameraReached() {
    // Cleared before the call because the callback may start the next duel move; clearing
    // afterwards would erase the callback that move has just stored.
    auto cb = std::move(_danTiaoOnCameraReachedCallback);
    _danTiaoOnCameraReachedCallback = nullptr;
    if (cb) cb();
}

void BCameraComp::SetPKCameraPos() {
    // The animator goes off first so that a running clip does not write over the fixed duel pose.
    // The field of view is set on the lens directly, without easing.
    _animator->set_enabled(false);
    transform->set_local_position({103.38f, 42.8f, -6.1f});
    transform->set_local_rotation(eng::quat_from_euler({16.9f, -90, 0}));
    SetFieldOfView(50);
}

}  // namespace BattleLogic
