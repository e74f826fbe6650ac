#pragma once
// The common base of the tutorial's step controllers: bound to its own UI
// object, its step and the manager's finish callback; it holds an input
// blocker token from its show until its object is destroyed. It builds the
// step's pieces under the UI root panel: the dark mask with the spot's soft
// hole, the click area, the skip corner, the finger with its tap effect,
// the arrow and the talking dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/BattleEvent.h"
#include "framework/EmptyMonoBehaviour.h"
#include "services/guidance/GuidanceConfigData.h"

class GuidanceDialogCtrl;

class GuidanceBaseCtrl : public std::enable_shared_from_this<GuidanceBaseCtrl> {
public:
    static constexpr const char* kObjectName = "GuidanceCtrlGo";
    static constexpr float FingerImgRotationZ = 50;
    static constexpr const char* GuideFingerImgName = "tutorial_hand";
    static constexpr const char* kTapEffectPath = "BuildOut/Art/EffectUI_q41/ef_ui_yindtx";
    static constexpr const char* kArrowPath = "BuildOut/ScenePrefabs/Guidance/GuidanceArrow";

    virtual ~GuidanceBaseCtrl() = default;

    // Splits the step's highlight cell into what a subclass needs.
    virtual void SplitHighlightParam() {}
    // Binds the controller to its object, its step and the finish callback;
    // the object's lifecycle component calls the destroy handler.
    virtual void Init(eng::SceneObject& go, std::shared_ptr<GuidanceConfigData> data,
                      std::function<void(int)> onFinished);
    // Takes the input blocker: every earlier token goes first.
    virtual void ShowGuidance();
    // A tap in the click area; nothing in the base.
    virtual void HandleClickHighlightSpot() {}
    // Removes every piece and gives the token back; each may be missing.
    virtual void DestoryMask();

    // The finger, the dialog and the arrow, as the step asks.
    void ShowGuidanceContent();
    // The dark mask with a spot at `anchor` (fractions of the panel) of
    // `size` (UI units), its click area 50 inside on every side, and the skip
    // corner at the screen's top right.
    void ShowHightlightMask(eng::Vec2 anchor, eng::Vec2 size);
    // Swallows every tap with nothing visible: under the spot when there is
    // one (its dialog, finger, click area and dark mask go), else under a new
    // plain spot over the panel.
    void ShowTransparentMask();
    // A second position of (0, 0) taps in place; any other drags there.
    void ShowGuideFingerWithPos(eng::Vec2 pos, eng::Vec2 newPos, float rotationZ);
    void ShowGuideFingerOnSpotRight();
    void ShowGuideFingerOnSpotLeft();
    void ShowArrow(eng::Vec2 pos, float rotationZ);
    // The spot over a map object, seen through the tile map's camera.
    void FocusOnInAdvMap(eng::Transform& mapObject, eng::Vec2 size);
    // The spot over a battlefield object, seen through the battle camera.
    void FocusGameObjectInBattleField(eng::Transform& battleObject, eng::Vec2 size);
    // The spot over a widget, seen through the UI camera, of the step's size.
    void FocusOnUiItem(eng::Transform& widget);

    // Waits on `emptyMono`, so a wait dies with the controller's object.
    void Delay(float seconds, std::function<void()> callback);
    void WaitForSeveralFrame(int frameCount, std::function<void()> callback);

    const std::shared_ptr<GuidanceConfigData>& GuidanceData() const { return guidanceData; }
    const std::string& MaskId() const { return maskId; }

    // Called on a tap in the click area, before the controller's own reaction.
    BattleLogic::Event<> OnClickHighlightArea;
    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<EmptyMonoBehaviour> emptyMono;
    eng::Ref<eng::SceneObject> CurSpotMask;
    eng::Ref<eng::Image> BlackMaskImg;
    // The click area inside the spot; none until a spot is built.
    eng::Ref<eng::Button> SpotClickArea;
    eng::Ref<eng::Image> FingerImg;
    eng::Ref<eng::Image> ArrowAnimImg;
    eng::Ref<eng::SceneObject> ClickEffectGo;
    std::shared_ptr<GuidanceDialogCtrl> CurGuidanceDialogCtrl;
    std::function<void(int)> OnGuidanceFinished;

protected:
    void OnDestroyHandler();
    // The spot's anchor; the panel's centre without a spot.
    eng::Vec2 SpotAnchor() const;
    // The object is alive (waits and tweens check it before touching anything).
    bool Alive() const { return static_cast<bool>(gameObject); }

    std::shared_ptr<GuidanceConfigData> guidanceData;
    std::string maskId;

private:
    void DestroyDialog();
    void OnClickSpot();
};
