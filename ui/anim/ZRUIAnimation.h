#pragma once
// Ready-made show and hide animations of UI elements. ZRUIAnimation holds one
// animation and when it plays: by itself whenever the element is enabled, or
// when its dialog or scene is shown or hidden, started together by
// ZRUIAnimationUtil, which calls back once all of them have finished. Only the
// finite animations (pops, fades, slides, Move, Rotate) finish by themselves;
// the looping ones finish only when a disable kills them with completion.
#include <memory>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/tween/curve.h"
#include "engine/tween/tween.h"
#include "framework/ZRCallBack.h"

class ZRUIAnimation : public eng::Behaviour {
public:
    enum class AnimationType {
        PopIn = 0,
        FadeIn = 1,
        LeftIn = 2,
        RightIn = 3,
        TopIn = 4,
        DownIn = 5,
        PopOut = 6,
        FadeOut = 7,
        LeftOut = 8,
        RightOut = 9,
        TopOut = 10,
        DownOut = 11,
        Shake = 12,
        Jump = 13,
        BreathScale = 14,
        Floating = 15,
        FloatingLeftRight = 16,
        FloatingRightLeft = 17,
        Move = 18,
        Rotate = 19,
        Flash = 20,
        Custom = 21,
    };
    enum class AnimationPlayType {
        AutoPlay = 0,
        PlayOnShow = 1,
        PlayOnHide = 2,
        Custom = 3,
        PlayOnSceneShow = 4,
        PlayOnSceneHide = 5,
    };

    ZRUIAnimation() = default;
    // A copy has the settings, not the running tween, decoration or callback.
    ZRUIAnimation(const ZRUIAnimation& other);
    ENG_CLONEABLE(ZRUIAnimation)
    void remap(const CloneMap& map) override;

    AnimationType ChoseAnimationType = AnimationType::Custom;
    AnimationPlayType PlayType = AnimationPlayType::AutoPlay;
    float AnimationDuration = 0.5f;
    float Delay = 0;
    float LoopInterval = 1;
    bool IsLoop = true;
    eng::tween::Ease TweenEase = eng::tween::Ease::InOutQuad;
    bool IsUseTweenEase = true;
    eng::AnimationCurve Curve = eng::AnimationCurve::linear(0, 0, 1, 1);
    bool IsWordSpace = true;
    bool IsOutOfScreen = false;
    bool IsSnapping = false;
    eng::Vec3 TargetValue;
    eng::Ref<eng::SceneObject> Effect;
    bool IgnoreTimeScale = false;
    bool AutoKillOnDisable = true;
    eng::Vec3 myLocalScale = eng::Vec3::one();

    // Builds the animation of ChoseAnimationType (Custom builds nothing) and
    // keeps it as the current tween. A tween it replaces goes on playing.
    void PlayAnimation();
    // Attached while the tween is built: set it before PlayAnimation.
    void SetAnimationFinishCallBack(ZRCallBackVoid cb) { _fnishCallBack = std::move(cb); }
    // Once, when a looping animation (or a single Jump) ends its first cycle;
    // attached like the finish callback.
    void SetFirstCycleCallBack(ZRCallBackVoid cb) { _firstCycleCallBack = std::move(cb); }
    // The ease step, wrapped in a sequence with the start delay.
    eng::tween::TweenPtr SetNormalSequnce(eng::tween::TweenPtr tween);

    // The UI root's panel, in whose space the slides measure the screen edges,
    // and the canvas size (z = 0).
    static void InitUIRoot(eng::Ref<eng::SceneObject> defaultPanel, eng::Vec3 defaultCanvasSize);
    static eng::SceneObject* defaultPanel();
    static eng::Vec3 defaultCanvasSize();

    const eng::tween::TweenPtr& currentTween() const { return _currentTween; }
    eng::SceneObject* currentEffect() const { return _currentEff.get(); }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    enum class Side { Left, Right, Top, Bottom };
    eng::tween::TweenPtr Build();
    void Ease(eng::tween::Tween& t) const;
    eng::tween::TweenPtr Delayed(eng::tween::TweenPtr inner) const;
    eng::tween::Callback Finish() const;
    eng::tween::Callback FirstCycle() const;
    eng::Vec3 WorldVector(eng::Vec3 local) const;
    eng::Vec3 BoundsSize() const;
    float EdgeDistance(Side side, eng::Vec3 size) const;
    eng::tween::TweenPtr MoveIn(eng::Vec3 by);
    eng::tween::TweenPtr MoveOut(eng::Vec3 by);
    eng::tween::TweenPtr Floating(int axis, float first_step);
    void AddDecoration();

    eng::tween::TweenPtr _currentTween;
    eng::Ref<eng::SceneObject> _currentEff;
    ZRCallBackVoid _fnishCallBack;
    ZRCallBackVoid _firstCycleCallBack;
};

// Starts the animations of one play type under a root and calls back once,
// after the last of them has finished.
class ZRUIAnimationUtil {
public:
    static ZRUIAnimationUtil& GetInstance();

    // The ZRUIAnimation components of `type` on `root` and below it, on
    // active objects; with none, the callback runs at once.
    // `settledCallBack` runs once every selected animation has finished, ended
    // the first cycle of its loop, or built nothing (what a mask waits for).
    void PlayAnimationByType(ZRUIAnimation::AnimationPlayType type, eng::SceneObject* root,
                             ZRCallBackVoid finishCallBack = {}, ZRCallBackVoid settledCallBack = {});
    void PlaySceneShowAnimation(eng::SceneObject* scene, ZRCallBackVoid cb = {});
    void PlaySceneHideAnimation(eng::SceneObject* scene, ZRCallBackVoid cb = {});
    void PlayDialogShowAnimation(eng::SceneObject* dialog, ZRCallBackVoid cb = {}, ZRCallBackVoid settled = {});
    // The dialog takes no pointer input while it hides.
    void PlayDialogHideAnimation(eng::SceneObject* dialog, ZRCallBackVoid cb = {});
};

// The template reader of ZRUIAnimation (its settings under their own names).
void RegisterUiAnimationTemplateComponents();
