#pragma once
// The base of the UI markers that follow a battle unit (blood bars, skill
// banners): a script on a UI element under the battle HUD that projects the
// unit's anchor through the battle camera and back onto the plane of the
// battle UI anchor through the UI camera, every frame until the battle is
// completed. It destroys its object when the battle finishes.
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"

class IParam;
namespace eng {
class Camera;
class Image;
}

namespace BattleLogic {

class BillBoard : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BillBoard, HotBehaviour, "BattleLogic.BillBoard")

public:
    // The smallest sine the lift divides by (camera straight above the head).
    static constexpr float kMinSine = 0.05f;

    virtual void OnEnable();
    virtual void OnDisable();
    void Update() override { Follow(); }

    void SetFollowParams(eng::Transform* anchor) { _followTran = eng::Ref<eng::Transform>(anchor); }
    // viewOffset / sin θ, θ the angle between the way from `headPos` to the
    // battle camera and the world's up; viewOffset without a camera.
    float CalcHeightOffset(eng::Vec3 headPos, float viewOffset) const;

    eng::Transform* followTran() const { return _followTran.get(); }
    eng::Vec3 localPos() const { return _localPos; }

    // part / whole, 0 when there is no whole (a unit of no health).
    static float BarFill(float part, float whole) { return whole > 0 ? part / whole : 0.f; }

protected:
    // The bars' trailing part moves down to `hpFill` at 1.5 fill units a
    // second; when it is not above (after a heal) it takes `hpFill` at once.
    static void CatchUpLostFill(eng::Image* lost, float hpFill, eng::tween::TweenPtr& tween);
    static constexpr float _animSpeed = 1.5f;

    // The base step: false when there is nothing to follow or the battle is
    // completed (the subclasses stop there too).
    bool Follow();
    // Fetches the cameras and the anchor rectangle and listens for the end.
    void StartFollowing();
    void StopFollowing();
    void OnFinishBattle(IParam* param);

    eng::Ref<eng::Transform> _followTran;
    eng::Ref<eng::Camera> _BFCamera;
    eng::Ref<eng::Camera> _UICamera;
    eng::Ref<eng::LayoutRect> _BFUIAnchor;
    eng::Vec3 _localPos;
    bool _listening = false;
};

// Whether the running battle, if any, has its result.
bool BillBoardBattleCompleted();
// Whether a battle field exists and is not fighting (bars freeze then).
bool BillBoardFieldIdle();

}  // namespace BattleLogic
