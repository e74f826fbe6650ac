#pragma once
// Small motion components of the UI templates: looping moves and scale beats,
// a spin, the expanding fade-out flash of an image or a model, a chest pop,
// and members whose timers move nothing (their fields stay template data).
// Each acts only on its own object.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

// The flash of a UI image: a copy grows and fades out, then the copy and this
// component are gone.
class ScaleFadeUI : public HotBehaviour {
    ZR_CLASS(ScaleFadeUI, HotBehaviour, "ScaleFadeUI")

public:
    static constexpr const char* ShaderName = "Unlit/Transparent Colored";
    float colorSpeed = 2.5f;
    float scaleSpeed = 280;
    bool isPlaying = false;

    static std::shared_ptr<ScaleFadeUI> Get(eng::SceneObject& go);
    void StartFade();
    eng::SceneObject* Copy() const { return _copy.get(); }

private:
    eng::Routine FadeRoutine();
    eng::Ref<eng::RawImage> background;
    eng::Ref<eng::SceneObject> _copy;
    std::shared_ptr<eng::Material> _copyMat;
};

// The same flash for a 3D model, on its renderers' material colour.
class ScaleFadeModel : public HotBehaviour {
    ZR_CLASS(ScaleFadeModel, HotBehaviour, "ScaleFadeModel")

public:
    float ColorSpeed = 0.75f;
    float ScaleSpeed = 2.5f;
    bool IsPlaying = false;

    static std::shared_ptr<ScaleFadeModel> Get(eng::SceneObject& go);
    // The copy being animated, or none when one is already playing.
    eng::Ref<eng::SceneObject> StartFade();

private:
    eng::Routine FadeRoutine(eng::Ref<eng::SceneObject> copy);
};

// Spins about z, clockwise for positive speeds (turns per second).
class Rotate : public HotBehaviour {
    ZR_CLASS(Rotate, HotBehaviour, "Rotate")

public:
    float speed = 0;
    void Play() { _playing = true; }
    void Stop();
    bool IsPlaying() const { return _playing; }
    void Update() override;

private:
    bool _playing = true;
};

// Moves from one reference object's place to another's over 1.5 s, again and again.
class TweenPosition : public HotBehaviour {
    ZR_CLASS(TweenPosition, HotBehaviour, "TweenPosition")

public:
    eng::Ref<eng::SceneObject> OriginPos;
    eng::Ref<eng::SceneObject> TargetPos;

private:
    void Start();
    void Move();
    eng::Vec3 _originPos{}, _targetPos{};
};

// Beats between two scales: first after Duration, then every second.
class TweenScaleHelper : public eng::Behaviour {
public:
    TweenScaleHelper() = default;
    TweenScaleHelper(const TweenScaleHelper& other)
        : eng::Behaviour(other), MinScale(other.MinScale), MaxScale(other.MaxScale), Duration(other.Duration) {}
    ENG_CLONEABLE(TweenScaleHelper)

    eng::Vec3 MinScale{0, 0, 0};
    eng::Vec3 MaxScale{1, 1, 1};
    float Duration = 1;
    int Count() const { return count; }

protected:
    void start() override;

private:
    eng::Routine Beats();
    void Step();
    int count = 0;
};

// The chest pop: back to the start scale and angle, then grow by half.
class BoxAnimCtrl : public HotBehaviour {
    ZR_CLASS(BoxAnimCtrl, HotBehaviour, "BoxAnimCtrl")

public:
    void SetAnim(bool play);
    void InitAnim(bool play);

private:
    void Awake();
    eng::Vec3 _originScale{1, 1, 1}, _bigScale{1.5f, 1.5f, 1.5f};
    eng::Vec3 InitVec{0, 0, 359};
    bool isPlayAnim = false;
    float NextTime = 2;
    eng::RoutineHandle _tempCorRevertAnim;
};

class ScaleShowAnim : public HotBehaviour {
    ZR_CLASS(ScaleShowAnim, HotBehaviour, "ScaleShowAnim")

public:
    using OnFinishedAnim = std::function<void()>;
    float scaleBegin = 0.6f;
    float duration = 0.6f;
    OnFinishedAnim onFinishedAnim;

    static std::shared_ptr<ScaleShowAnim> AttachToForShow(eng::SceneObject& go, float scaleBegin, float duration);

private:
    void Start();
};

class JumpAnimCtrl : public HotBehaviour {
    ZR_CLASS(JumpAnimCtrl, HotBehaviour, "JumpAnimCtrl")

public:
    float changeY = 8, duration = 0.5f, delay1 = 0.1f, delay2 = 1.5f;
    void BeginJump();
    void StopJump();
    bool IsWaiting() const { return _tempCor.valid() && !_tempCor.done(); }

private:
    void Start() { BeginJump(); }
    eng::Routine Wait(float seconds);
    eng::RoutineHandle _tempCor;
};

class SlidingAnimCtrl : public HotBehaviour {
    ZR_CLASS(SlidingAnimCtrl, HotBehaviour, "SlidingAnimCtrl")

public:
    eng::Vec3 vec{0, 0, 0};
    float duration = 0.7f;
    float rotation = 0;

private:
    void Start();
    eng::Routine Slide();
    eng::Vec3 _originPos{};
};

class SuspendAnimCtrl : public HotBehaviour {
    ZR_CLASS(SuspendAnimCtrl, HotBehaviour, "SuspendAnimCtrl")

public:
    float riseY = 20;
    float duration = 0.7f;

private:
    void OnEnable();
    void OnDisable();
    eng::Routine Suspend();
    eng::Vec3 _originPos{};
};

class SuspendBigSmallAnim : public HotBehaviour {
    ZR_CLASS(SuspendBigSmallAnim, HotBehaviour, "SuspendBigSmallAnim")

public:
    float scaleBig = 1.1f, scaleSmall = 0.9f, duration = 0.4f;
    bool isRun = true;

private:
    void OnEnable();
    void OnDisable();
    eng::Routine Suspend();
    eng::Vec3 _originScale{1, 1, 1};
};

// Marks templates carry.
class BoxPosAnimCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BoxPosAnimCtrl, HotBehaviour, "BoxPosAnimCtrl")
};

class HideEffectCtrl : public eng::Behaviour {
public:
    HideEffectCtrl() = default;
    HideEffectCtrl(const HideEffectCtrl&) = default;
    ENG_CLONEABLE(HideEffectCtrl)
};

void RegisterUiEffectClasses();
// The readers of the effect components in templates (once per process).
void RegisterUiEffectTemplateComponents();
