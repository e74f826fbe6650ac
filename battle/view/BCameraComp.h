#pragma once
// The 3D battle camera: it flies towards a focus point on the ground, keeps
// that point inside the battlefield and itself inside a sphere, changes the
// field of view between a wide (45) and a close (25) view, follows the living
// heroes once the player leaves it alone, answers pinch and wheel gestures,
// and plays the scripted moves (entrances, battle-begin view, formation
// offset, skill and last-kill close-ups, kill shot, shake, duel camera).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardFaction.h"
#include "engine/anim_events.h"
#include "engine/math.h"
#include "engine/perspective_camera.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/EventDispatcher.h"
#include "framework/HotBehaviour.h"

class ZRTimer;

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;
class HeroServiceLocator;

class BCameraComp : public HotBehaviour {
    ZR_CLASS(BCameraComp, HotBehaviour, "BattleLogic.BCameraComp")

public:
    static constexpr float ENTER_AUTO_TIME = 2;
    static constexpr float CAMERA_HEIGHT = 200;
    static constexpr float BOUND_OFFSET = 20;
    static constexpr float MIN_FOV_CHANGE_SPEED = 2;
    static constexpr float MAX_FOV_CHANGE_SPEED = 8;
    static constexpr float MIN_FOV = 25;
    static constexpr float MAX_FOV = 45;
    static constexpr float MIN_CAM_MOVE_SPEED = 0.5f;
    static constexpr float MID_CAM_MOVE_SPEED = 2;
    static constexpr float MAX_CAM_MOVE_SPEED = 5;

    // The camera of the running battle, or none before one was created.
    static BCameraComp* Inst();
    // The lens, once the prepare animation has ended.
    eng::PerspectiveCamera* Camera() const { return _camera.get(); }
    bool InScroll() const { return _isInScroll; }
    void SetLockCamera(bool isLock) { _isLocked = isLock; }
    bool isLocked() const { return _isLocked; }
    bool isReady() const { return _isReady; }

    void Awake();
    void OnEnable();
    void OnDisable();
    void Update() override;

    // Scripted moves.
    void SetNormalCameraPos();
    void SetPKCameraPos();
    void DoFormOffsetAnim();
    // Puts the camera back at once, ending a running offset move and its mask
    // (the formation dialog the offset was for never opened).
    void CancelFormOffset();
    void DoFormBackAnim();
    void DoSkillAnim(eng::Vec3 pos, int changeToFov);
    void DoLastKillAnim(const std::shared_ptr<ArmyServiceLocator>& deadArmy);
    bool IsCameraPlayingLastKill() const { return isLastKillProcessing; }
    void ShakeCamera(float duration = 1);
    void PlayPKStartAnimation(std::function<void()> reachedCallback);
    void PlayPKLocalCloseUpAnimation(std::function<void()> reachedCallback);
    void PlayLastKillAnimation(std::function<void()> reachedCallback);

    // Clip events.
    // The armies march in: each corps of the side, 0.1 s apart, to the side's
    // entrance point, then 1 s later to its formation cell.
    void LocalAdmission();
    void OppositeAdmission();
    void RaiseOnCameraReached();
    void RaiseOnCameraReached(std::shared_ptr<IParam> iParam);
    void RaiseOnFuChongReached();
    void DanTiaoOnCameraReached();
    void PlayDanTiaoMove(const char* state, std::function<void()> reachedCallback);
    void RaiseOnLastKillCameraReached();

    // Bus and gesture handlers.
    void OnEnterBFCameraAnim(IParam* iParam);
    void OnPintchMove(float delta, eng::Vec3 pos1, eng::Vec3 pos2);
    void HandleOnFingerIScroll(eng::PointerEventData* eventData);
    void OnFingerDragBegin(eng::PointerEventData* eventData);
    void OnFingerDrag(eng::PointerEventData* eventData);

    // Framing arithmetic.
    void FocusAtPosition(eng::Vec3 position, bool isNear = true, int minFOV = 25);
    void FocusOnHerosCenter(float speed);
    eng::Vec3 CalCameraPosFromFocus(eng::Vec3 focusPos);
    eng::Vec3 ClampPositionByBound(eng::Vec3 pos) const;
    eng::Vec3 ClampCameraPosition(eng::Vec3 position) const;
    eng::Vec3 RaycastUIPosToGround(eng::Vec2 uiPos) const;
    void ResetCameraParams();
    void ResetPosition();

    // Read by the HUDs and tests.
    eng::Vec3 destCameraPos() const { return _destCameraPos; }
    eng::Vec3 focusPoint() const { return _focusPoint; }
    float destCameraFov() const { return _destCameraFov; }
    float distance() const { return _distance; }
    float camMoveSpeed() const { return _camMoveSpeed; }
    float fovChangeSpeed() const { return _fovChangeSpeed; }
    eng::Vec2 minBoundPoint() const { return _minBoundPoint; }
    eng::Vec2 maxBoundPoint() const { return _maxBoundPoint; }
    bool isBattleStart() const { return _isBattleSart; }
    bool isAutoMove() const { return _isAutoMove; }
    eng::SceneObject* skillFx() const { return goSkillFx.get(); }
    const std::string& formOffsetMask() const { return _formOffsetMask; }

    eng::Vec3 CameraCenterPosition{112, 128, -126};
    float CameraMoveRaduis = 130;

private:
    void SetInScroll(bool value);
    eng::PerspectiveCamera& Lens() const;
    float FieldOfView() const;
    void SetFieldOfView(float fov);
    void PlayState(const char* state);
    std::shared_ptr<const void> Owner();
    void Admission(CardFaction faction);
    eng::Routine ArmysEnterBattleField(std::vector<std::shared_ptr<CorpsServiceLocator>> corps, CardFaction faction);
    eng::Routine GoToFormation(std::shared_ptr<HeroServiceLocator> hero, eng::Vec3 corpsCenter);

    eng::Ref<eng::PerspectiveCamera> _camera;
    eng::Ref<eng::Animator> _animator;
    float _distance = 0;
    eng::Vec3 _focusPoint{};
    eng::Vec2 _minBoundPoint{}, _maxBoundPoint{};
    bool _isReady = false;
    bool _isLocked = false;
    bool _isInScroll = false;
    float _fovChangeSpeed = MIN_FOV_CHANGE_SPEED;
    float _camMoveSpeed = MAX_CAM_MOVE_SPEED;
    eng::Vec3 _destCameraPos{};
    float _destCameraFov = MAX_FOV;
    float _timerForAutoMove = 0;
    bool _isAutoMove = false;
    bool _isBattleSart = false;
    bool _isInFighting = false;
    eng::Ref<eng::SceneObject> goSkillFx;
    std::shared_ptr<ZRTimer> _backTimer;
    bool lastKillProcessed = false;
    bool isLastKillProcessing = false;
    std::function<void()> _lastKillCameraReachedCallback;
    eng::Vec3 _preClickPos{};
    std::function<void()> _danTiaoOnCameraReachedCallback;
    std::string _formOffsetMask;
};

}  // namespace BattleLogic
