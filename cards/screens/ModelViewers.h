#pragma once
// The small controllers that make a unit model on a screen feel alive: the
// drag-to-turn hero viewer (a tap plays a personality voice), the same for a
// row of pawns (a tap plays a random action), the 2D illustration's touch
// animation and the two-material fade of an effect on a fixed timeline.
#include <memory>
#include <string>
#include <vector>

#include "battle/view/ArmyAnimator.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"
#include "presentation/audio/Tamblo.h"
#include "ui/core/UIBase.h"

namespace eng {
class Animator;
class Material;
}  // namespace eng
namespace BattleLogic {
class ArmyServiceLocator;
class SkelAnimator;
class VertAnimator;
}  // namespace BattleLogic

namespace modelviewer {
inline constexpr float kDegreesPerPixel = -0.3f;
inline constexpr const char* kMountRoot = "New Game Object";
// Turns the object about its own up axis.
void TurnAboutUp(eng::SceneObject& go, float degrees);
// Adds the drag, begin/end drag and click forwarders to `go`: a drag makes
// the object transparent to the pointer until it ends.
template <class Viewer>
void WirePointer(Viewer& viewer, eng::SceneObject& go);
}  // namespace modelviewer

class HeroDragRotateModel : public UIBase {
    ZR_CLASS(HeroDragRotateModel, UIBase, "HeroDragRotateModel")

public:
    static constexpr const char* kSfxFolder = "BuildOut/Sounds/SFX_Personality/";

    using AnimAction = BattleLogic::AnimAction;

    // Stores the locator; with one it takes the animators, plays `action`
    // and a random personality voice.
    void Init(std::shared_ptr<BattleLogic::ArmyServiceLocator> locator, AnimAction action);
    // Forgets the locator; taps then play nothing.
    void Clear();
    void RotateModel(float dx);
    void HandlePlayerAnim(AnimAction action);
    void PlayeHeroSfxRandom();

    void OnTap(eng::PointerEventData&) { PlayeHeroSfxRandom(); }
    void OnDrag(eng::PointerEventData& data) { RotateModel(data.delta.x); }

    const std::shared_ptr<BattleLogic::ArmyServiceLocator>& locator() const { return _locator; }
    BattleLogic::SkelAnimator* heroAnimator() const { return _heroSkelAnimator.get(); }
    BattleLogic::SkelAnimator* horseAnimator() const { return _horseSkelAnimator.get(); }
    TAudioSource* voice() const { return _tempAudioSource.get(); }

    // Set in the template.
    eng::Ref<eng::SceneObject> RoleModelBottom;

protected:
    void OnCreate() override;

private:
    std::shared_ptr<BattleLogic::ArmyServiceLocator> _locator;
    std::shared_ptr<BattleLogic::SkelAnimator> _heroSkelAnimator;
    std::shared_ptr<BattleLogic::SkelAnimator> _horseSkelAnimator;
    eng::Ref<TAudioSource> _tempAudioSource;
};

class PawnDragRotateModel : public UIBase {
    ZR_CLASS(PawnDragRotateModel, UIBase, "PawnDragRotateModel")

public:
    using AnimAction = BattleLogic::AnimAction;

    void Init();
    void Add(std::shared_ptr<BattleLogic::ArmyServiceLocator> locator, AnimAction action);
    void HandlePlayerAnim(AnimAction action, int index);
    void RotateModel(float dx);
    void PlayeHeroRandomAnim();
    void PlayPersonalitySfx();
    // Stops the voice and forgets the models.
    void Clear();

    void OnTap(eng::PointerEventData&) { PlayeHeroRandomAnim(); }
    void OnDrag(eng::PointerEventData& data) { RotateModel(data.delta.x); }

    int index() const { return _index; }
    TAudioSource* voice() const { return _tempAudioSource.get(); }

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    int _index = 0;
    std::vector<std::shared_ptr<BattleLogic::ArmyServiceLocator>> _locatorList;
    std::vector<std::shared_ptr<BattleLogic::VertAnimator>> _pawnAnimList;
    std::vector<std::shared_ptr<BattleLogic::VertAnimator>> _horseAnimList;
    std::vector<AnimAction> _actionList{AnimAction::Attack, AnimAction::Move, AnimAction::Win};
    eng::Ref<TAudioSource> _tempAudioSource;
};

class Hero2DTouch : public HotBehaviour {
    ZR_CLASS(Hero2DTouch, HotBehaviour, "Hero2DTouch")

public:
    // Plays the "touch" state.
    void OnTouch();

    // Set in the template.
    eng::Ref<eng::Animator> anim;

private:
    void OnEnable();
};

class WuhunFadeCtrl : public HotBehaviour {
    ZR_CLASS(WuhunFadeCtrl, HotBehaviour, "WuhunFadeCtrl")

public:
    // The alpha of the timeline at `tick`.
    static float AlphaAt(float tick, float startFadein, float fadeinDuration, float startFadeout,
                         float fadeoutDuration);

    void Update() override;

    // Set in the template.
    bool unscaled = false;
    float startFadein = 0, fadeinDuration = 0, startFadeout = 0, fadeoutDuration = 0;

    float tick() const { return _tick; }
    float alpha() const { return _alpha; }

private:
    void Start();
    void OnEnable();

    float _tick = 0;
    float _alpha = 0;
    std::vector<eng::Material*> _mats;
    eng::Color _matCol1{}, _matCol2{};
};
