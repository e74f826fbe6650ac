#pragma once
// Effects on whole cameras and scenes: the camera's fade to grey, a camera
// rendered into a UI picture, a background scaled to cover any aspect ratio,
// and the baked lighting of the player's map scene.
#include <memory>

#include "engine/render_texture.h"
#include "engine/tween/tween.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"

// Declared only: the UI kit's headers are heavy and only pointers are kept.
namespace eng {
class Camera;
class RawImage;
}  // namespace eng

// A camera image effect: the picture goes through the grey shader with
// "_Factor" = grayFactory (1 the picture as it is, 0 all grey); the fades
// tween grayFactory. Its material is made on first use and freed when it is
// disabled.
class GrayFadeEffect : public eng::Behaviour {
public:
    static constexpr const char* kShaderPath = "BuildOut/Shaders/Q41/UI/Gray.shader";

    GrayFadeEffect() = default;
    GrayFadeEffect(const GrayFadeEffect& other) : eng::Behaviour(other), grayFactory(other.grayFactory) {}
    ENG_CLONEABLE(GrayFadeEffect)

    float grayFactory = 1;
    eng::tween::TweenPtr fadeTweener;

    // To grey (0) and back (1) over `duration`; a running fade is killed where
    // it is and the new one starts from the value reached.
    void FadeInGray(float duration, ZRCallBackVoid fadeFinished = nullptr);
    void FadeOutGary(float duration, ZRCallBackVoid fadeFinished = nullptr);

    eng::Material* material() const { return _material.get(); }

protected:
    void start() override;
    void on_enable() override;
    void on_disable() override;

private:
    void Fade(float to, float duration, ZRCallBackVoid fadeFinished);
    void OnRenderImage(const eng::Texture* source, eng::RenderTexture* destination);

    eng::Ref<eng::Shader> _shader;
    std::shared_ptr<eng::Material> _material;
    int _effect = 0;
};

// Renders its camera into a texture of the raw image's size and shows it there.
class RenderTextureCtrl : public eng::Behaviour {
public:
    RenderTextureCtrl() = default;
    RenderTextureCtrl(const RenderTextureCtrl& other)
        : eng::Behaviour(other), CrystalCamera(other.CrystalCamera), TargetRenderTexture(other.TargetRenderTexture) {}
    ENG_CLONEABLE(RenderTextureCtrl)

    eng::Ref<eng::Camera> CrystalCamera;
    eng::Ref<eng::RawImage> TargetRenderTexture;

    void BeginRender();
    eng::RenderTexture* renderTexture() const { return _renderTexture.get(); }
    void remap(const CloneMap& m) override;

protected:
    void start() override;
    void on_destroy() override;

private:
    std::shared_ptr<eng::RenderTexture> _renderTexture;
};

// Scales a background by how far the screen's aspect ratio is from 1.78.
class BGScale : public HotBehaviour {
    ZR_CLASS(BGScale, HotBehaviour, "BGScale")

public:
    static constexpr float kDesignAspect = 1.78f;
    float initX = 1;
    float initY = 1.15f;

private:
    void Start();
};

// On the root of the player's map scene: makes that scene active and puts
// the scene's baked lighting on the children named in its lightmap table.
class MapPlayerLightmapLoader : public HotBehaviour {
    ZR_CLASS(MapPlayerLightmapLoader, HotBehaviour, "MapPlayerLightmapLoader")

public:
    static constexpr const char* kSceneName = "Map_Player";
    static constexpr const char* kColorMap = "BuildOut/Scenes/Map_Player/Lightmap-0_comp_light.exr";
    static constexpr const char* kDirectionMap = "BuildOut/Scenes/Map_Player/Lightmap-0_comp_dir.png";
    static constexpr const char* kTable = "BuildOut/Scenes/Map_Player/LightmapData.json.txt";

private:
    void Start();
};
