#pragma once
// Screen effects for dialogs and images: the blurred picture of the screen
// behind a dialog, a picture change carried by a distortion or melt, and the
// tint of a model's mask-tint materials.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/ui/widgets.h"
#include "ui/effects/UIEffect.h"

class GrabBlurTexture;

class EffectUtils {
public:
    // Grabs the screen without `uiObject` (may be none) and `bg`, blurs it and
    // shows it full-screen in `bg`; where the device cannot blur, `bg` becomes
    // a dark translucent mask. `loadFinished` runs once on both paths.
    static void ShowBlurEffect(eng::SceneObject* uiObject, eng::RawImage* bg, std::function<void()> loadFinished = {});
    // The blurred screen handed to `loadFinished`, which owns it; nothing is
    // called where the device cannot blur.
    static void GetBlurTexture(std::function<void(std::shared_ptr<eng::RenderTexture>)> loadFinished);

private:
    static std::shared_ptr<GrabBlurTexture> Grabber();
};

// Swaps a picture behind an effect: the effect builds up, `onDisappear` runs
// at its peak (the caller swaps the picture there), the effect fades back.
class ImageChangeEffect : public eng::Behaviour {
public:
    enum class Type { Distortion = 0, Melt = 1 };
    using OnDisappear = std::function<void()>;
    static constexpr const char* MeltNoise = "BuildOut/Textures/OtherTextures/NoiseTextures/noise7.png";
    static constexpr const char* DistortionNoise = "BuildOut/Textures/OtherTextures/NoiseTextures/noise4.png";

    ImageChangeEffect() = default;
    // A copy keeps the settings and makes its own effect.
    ImageChangeEffect(const ImageChangeEffect& other);
    ENG_CLONEABLE(ImageChangeEffect)

    Type type = Type::Distortion;
    eng::Ref<eng::AudioClip> effectSound;
    bool useSound = false;
    float delayTime = 0;
    float volume = 1;
    float duration = 0.2f;
    float maxDistortion = 30;
    float maxMelt = 1;
    eng::Color edgeColor{1, 47 / 255.f, 112 / 255.f, 1};
    float edgeWidth = 0.01f;
    float distanceWeight = 0.8f;
    UIEffect::MeltEffect::BeginPosType beginPos = UIEffect::MeltEffect::BeginPosType::Center;

    void Change2NextImage(OnDisappear onDisappear);
    void Test1();
    void Test2();

    UIEffect::UIEffectOnce* EffectCtrl() const { return _effectCtrl.get(); }

protected:
    void on_enable() override { CreateEffect(); }

private:
    void CreateEffect();
    void PlayHalf(float from, float to);
    void OnPeak(OnDisappear onDisappear);

    eng::Ref<UIEffect::UIEffectOnce> _effectCtrl;
};

// Tints the model's materials that use the mask-tint shader.
class MaskTint : public eng::Behaviour {
public:
    static constexpr const char* ShaderName = "Mobile/Diffuse Mask Tint";
    MaskTint() = default;
    // A copy collects its own renderers.
    MaskTint(const MaskTint& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(MaskTint)

    void SetColor(eng::Color color);
    eng::Color GetColor();
    const std::vector<eng::Ref<eng::Material>>& Materials() const { return _mats; }

protected:
    void start() override { Init(); }
    void on_enable() override {
        if (_mats.empty()) Init();
    }

private:
    void Init();
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::vector<eng::Ref<eng::Material>> _mats;
};
