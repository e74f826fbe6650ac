#pragma once
// The common base of the tutorial's step controllers: bound to its own UI
// object, its step and the manager's finish callback; it holds an input
// blocker token from its show until its object is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/BattleEvent.h"
#include "framework/EmptyMonoBehaviour.h"
#include "services/guidance/GuidanceConfigData.h"

class GuidanceBaseCtrl : public std::enable_shared_from_this<GuidanceBaseCtrl> {
public:
    static constexpr const char* kObjectName = "GuidanceCtrlGo";
    static constexpr float FingerImgRotationZ = 50;
    static constexpr const char* GuideFingerImgName = "tutorial_hand";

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

    const std::shared_ptr<GuidanceConfigData>& GuidanceData() const { return guidanceData; }
    const std::string& MaskId() const { return maskId; }

    // Called on a tap in the click area, before the controller's own reaction.
    BattleLogic::Event<> OnClickHighlightArea;
    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<EmptyMonoBehaviour> emptyMono;
    eng::Ref<eng::SceneObject> CurSpotMask;
    // The click area inside the spot; none until a spot is built.
    eng::Ref<eng::Button> SpotClickArea;
    eng::Ref<eng::SceneObject> ClickEffectGo;
    std::function<void(int)> OnGuidanceFinished;

protected:
    void OnDestroyHandler();

    std::shared_ptr<GuidanceConfigData> guidanceData;
    std::string maskId;
};
