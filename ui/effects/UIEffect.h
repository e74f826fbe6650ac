/*
 * Declares per-element effect components whose life runs through a few shared hooks: waking calls
 * OnCreate, each update calls OnUpdate, and destruction calls DestroyMat on the material held in
 * the base. UpdateMatValue is the one step each concrete effect must supply. UIEffectOnce adds the
 * timing state, the sound and the finish callback; outline, fading text, flag and motion derive
 * from the base directly and have none of these. Both bases have protected constructors, so only
 * concrete effects can be created.
 */
#pragma once
// Shader effects on a UI image or text (or a renderer): each component loads
// its own copy of an effect material, puts it on the element, picks the image
// or text variant and writes its settings into the material's properties and
// keywords. The `UIEffectOnce` effects drive one float property from a start
// to an end value over a duration, once, in loops or there and back, with an
// optional sound and a callback after each pass.
#include <functional>
#include <memory>
#include <string>

#include "engine/asset.h"
#include "engine/audio.h"
#include "engine/render_texture.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/mask.h"

namespace UIEffect {

enum class LoopType { Once = 0, Loop = 1, PingPong = 2, PingPongOnce = 3 };
enum class PaletteType { Gray = 0, Brightness = 1, Saturation = 2, Contrast = 3 };

using OnChangeFinished = std::function<void()>;

class UIEffectBase : public eng::Behaviour {
public:
    bool playOnAwake = false;
    // Writes every setting on every update; cleared when the component starts.
    bool inDebugMode = false;

    // Both flags start false, so a fresh component is marked neither playing nor stopped; don't
    // treat one as the negation of the other.
    bool isStop = false;
    bool isPlay = false;
    bool hasMask = false;
    eng::Ref<eng::Mask> mask;

    // The component's own material copy, or none.
    eng::Material* mat() const { return _mat.get(); }

    virtual void Play();
    virtual void Stop();
    virtual void UpdateMatValue(bool updateAll) = 0;

    // A copy of the material at that path becomes this component's material,
    // on the element's graphic and renderer.
    void InitMat(const std::string& matPaht);
    static void SetRenderTarget(eng::Material* mat, bool enabelText);

protected:
    UIEffectBase() : eng::Behaviour(kUpdate) {}
    // Written out because a memberwise copy would copy the _mat pointer and leave two components
    // writing their settings into one material.
    UIEffectBase(const UIEffectBase& other);

    // Creation hook (at wake) and per-frame hook.
    virtual void OnCreate() {}
    virtual void OnUpdate();
    void DestroyMat();

    // Creation work hangs on waking, not on the constructor, where a virtual call would not reach
    // the derived override.
    void awake() override { OnCreate(); }
    void on_enable() override;
    void start() override { inDebugMode = false; }
    void update() override { OnUpdate(); }
    void on_destroy() override { DestroyMat(); }

    // Stays empty until a material is set, so mat() can return null; the raw pointer it hands out
    // does not keep the material alive.
    std::shared_ptr<eng::Material> _mat;
};

class UIEffectOnce : public UIEffectBase {
public:
    LoopType loopType = LoopType::Once;
    float duration = 1;
    float interval = 1;
    bool useSound = false;
    eng::Ref<eng::AudioClip> effectSound;
    float delayTime = 0;
    float volume = 1;

    float changeValue = 0;
    int changeValueID = 0;
    eng::Ref<eng::AudioSource> audioSource;

    void Play() override;
    void Stop() override;
    // Only stores the two ends; it does not start a run or write to the material. Either order is
    // accepted: MeltEffect's own defaults go from 1 down to 0.
    void SetFromAndToValue(float from, float to) {
        _from = from;
        _to = to;
    }
    // There is one slot, so a second call replaces the earlier callback rather than adding to it.
    void SetFinishedCB(OnChangeFinished cb) { _finished = std::move(cb); }
    void ClearFinishedCB() { _finished = nullptr; }
    void CheckEffectSound();
    void PlayEffectSound();

    float From() const { return _from; }
    float To() const { return _to; }

protected:
    UIEffectOnce() = default;
    UIEffectOnce(const UIEffectOnce& other);

    // Overriding OnCreate without calling this version skips the sound check at wake. BlurEffect
    // keeps it, so its wake does nothing more than this check.
    void OnCreate() override { CheckEffectSound(); }
    void OnUpdate() override;
    // Const, so it can't update changeValue or the timers; the caller has to store the result.
    float CalculateChangValue(float t) const;
    void SetEndState();

    // The derived effects' public from and to are separate fields: assigning those does not change
    // this pair, which starts at 0 and 1.
    float _from = 0, _to = 1;
    float _playTime = 0, _interval = 0, _lastTime = 0;

private:
    void RemoveExcessSources();
    // The delay is taken by value, so the routine keeps its own copy while suspended and a later
    // change of delayTime does not reach it.
    eng::Routine DelayedSound(float delay);
    OnChangeFinished _finished;
};

class BlurEffect : public UIEffectOnce {
public:
    enum class BlurType { GaussianBlur = 0, RadialBlur = 1 };
    static constexpr const char* GaussianPath = "BuildOut/Materials/UI_effect/GaussianBlur.mat";
    static constexpr const char* RadialPath = "BuildOut/Materials/UI_effect/RadialBlur.mat";

    BlurEffect() = default;
    // Defaulted, yet it still runs the hand-written base copy constructors, so the handling of the
    // material on copying stays there and only this class's own fields are copied memberwise.
    BlurEffect(const BlurEffect&) = default;
    ENG_CLONEABLE(BlurEffect)
    ~BlurEffect() override;

    BlurType blurType = BlurType::GaussianBlur;
    // The two types keep separate ends because their scales differ: the default Gaussian end of 4
    // is eighty times the radial end of 0.05.
    float fromGaussian = 0, toGaussian = 4;
    float fromRadial = 0, toRadial = 0.05f;
    eng::Vec2 blurCenter{0.5f, 0.5f};
    int samperCount = 5;

    void ChangeType();
    void Play() override;
    void UpdateMatValue(bool updateAll) override;

protected:
    // Replaces the inherited per-frame step with nothing: no value is advanced between calls, and
    // inDebugMode gets no write on update.
    void OnUpdate() override {}

private:
    void ReleaseOwnTexture();
    // The last blurred picture this component made (shared ones are never freed here).
    std::shared_ptr<eng::RenderTexture> _ownTexture;
};

class DistortionEffect : public UIEffectOnce {
public:
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/DistortionEffect.mat";
    DistortionEffect() = default;
    DistortionEffect(const DistortionEffect&) = default;
    ENG_CLONEABLE(DistortionEffect)

    eng::Ref<eng::Texture> noiseTex;
    float from = -1, to = 2;
    bool openDynamic = true;
    float speedX = 1, speedY = 1, intensity = 1;

    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class MeltEffect : public UIEffectOnce {
public:
    // Numbered row by row from 0 to 8, so value / 3 is the row and value % 3 the column: Right is
    // 5, which gives row 1 and column 2. Inserting or reordering names shifts these numbers.
    enum class BeginPosType { LeftTop, Top, RightTop, Left, Center, Right, LeftBottom, Bottom, RightBottom };
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/Melt.mat";
    MeltEffect() = default;
    MeltEffect(const MeltEffect&) = default;
    ENG_CLONEABLE(MeltEffect)

    eng::Ref<eng::Texture> noiseTex;
    float from = 1, to = 0;
    BeginPosType beginPos = BeginPosType::LeftTop;
    float distanceWeight = 0.8f;
    eng::Color edgeColor1{1, 1, 1, 1}, edgeColor2{1, 1, 1, 1};
    float edgeWidth = 0.1f;

    // The shader's start point of the melt; an unknown value logs and gives the centre.
    static eng::Vec2 BeginPosition(BeginPosType type);
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override;
};

class PaletteEffect : public UIEffectOnce {
public:
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/Palette.mat";
    PaletteEffect() = default;
    PaletteEffect(const PaletteEffect&) = default;
    ENG_CLONEABLE(PaletteEffect)

    bool openDynamic = false;
    PaletteType paletteType = PaletteType::Gray;
    float gray = 0, brightness = 1, saturation = 1, contrast = 1;
    float from = -1, to = 2;
    eng::Color color{1, 1, 1, 1};

    void GetChangeValueIdByType();
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override;
};

class StreamerEffect : public UIEffectOnce {
public:
    enum class FadeType { Hard2Fade = 0, Fade2Fade = 1 };
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/IconStreamer.mat";
    StreamerEffect() = default;
    StreamerEffect(const StreamerEffect&) = default;
    ENG_CLONEABLE(StreamerEffect)

    eng::Color color{245 / 255.f, 247 / 255.f, 157 / 255.f, 170 / 255.f};
    float width = 1;
    float rotation = -0.94f;
    FadeType fadeType = FadeType::Hard2Fade;
    int atten = 1;
    float from = -1, to = 2;
    bool isShowOriginTex = true;

    // Returns the stored flag without searching the parents, so it can be out of date after a move
    // in the hierarchy until the flag is set again.
    bool HasMask() const { return hasMask; }
    void CheckParentHasMask();
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override;
};

class OutlineEffect : public UIEffectBase {
public:
    enum class OutlineType { Glow = 0, Flow = 1 };
    static constexpr const char* GlowPath = "BuildOut/Materials/UI_effect/OutlineGlowEffect.mat";
    static constexpr const char* FlowPath = "BuildOut/Materials/UI_effect/OutlineFlowEffect.mat";
    OutlineEffect() = default;
    OutlineEffect(const OutlineEffect&) = default;
    ENG_CLONEABLE(OutlineEffect)

    OutlineType outlineType = OutlineType::Glow;
    eng::Color color{1, 1, 1, 1};
    float alphaThreshold = 0.7f;
    bool isShowInnerGlow = false;
    float glowRange = 5, glowIntensity = 1;
    bool openDynamicGlow = true;
    float lightTime = 1, darkenTime = 1, minIntensity = 0.5f, maxIntensity = 2;
    float speedX = 1, speedY = 1;
    eng::Ref<eng::Texture> flowTex;

    void ChangeOutlineType();
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override { ChangeOutlineType(); }
};

class FadeText : public UIEffectBase {
public:
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/FadeText.mat";
    FadeText() = default;
    FadeText(const FadeText&) = default;
    ENG_CLONEABLE(FadeText)

    float leftMargin = 0, rightMargin = 0, leftFadeRange = 10, rightFadeRange = 10;
    void UpdateMatValue(bool updateAll) override;

protected:
    // FlagEffect and MotionEffect follow the same pattern: one fixed material, requested at wake,
    // with no choice of type.
    void OnCreate() override { InitMat(Path); }
};

class FlagEffect : public UIEffectBase {
public:
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/Flag.mat";
    FlagEffect() = default;
    FlagEffect(const FlagEffect&) = default;
    ENG_CLONEABLE(FlagEffect)

    float flagRange = 0.15f, speed = 3, frontBackDistortion = 0.03f, flagHeight = 0.8f;
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override { InitMat(Path); }
};

class MotionEffect : public UIEffectBase {
public:
    static constexpr const char* Path = "BuildOut/Materials/UI_effect/Motion.mat";
    MotionEffect() = default;
    MotionEffect(const MotionEffect&) = default;
    ENG_CLONEABLE(MotionEffect)

    float speedX = 3, speedY = 3;
    void UpdateMatValue(bool updateAll) override;

protected:
    void OnCreate() override { InitMat(Path); }
};

// Checks of authored textures.
struct CheckTexture {
    static bool IsWrapModeRepeat(const eng::Texture* tex);
    static bool IsNoiseTexNULL(const eng::Texture* tex) { return tex == nullptr; }
};

}  // namespace UIEffect
