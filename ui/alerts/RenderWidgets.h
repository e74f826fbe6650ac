#pragma once
// Widgets that plain images and texts cannot be (the base for images that
// drive their own material is presentation/UIMatBase.h): the full-screen mask behind dialogs (plain or with a
// blurred copy of the screen), the hollow overlay's settings, particle effects
// inside the UI, a model rendered into a UI image and a fixed draw order.
//
// Render textures: the render image holds at most one texture at a time (the
// previous one is released before a new one is taken) and releases it when it
// is disposed; the blurred mask's texture is released with the mask's object.
#include <memory>
#include <string>
#include <vector>

#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/widgets.h"
#include "presentation/UIMatBase.h"
#include "ui/core/UIBase.h"

class UIMask : public UIBase {
    ZR_CLASS(UIMask, UIBase, "UIMask")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/UIMask.prefab";

    // A new mask under `parent`.
    static std::shared_ptr<UIMask> CreateMask(eng::Transform* parent);

    eng::UiEvent& onClick() { return m_OnClick; }
    void set_onClick(eng::UiEvent value) { m_OnClick = std::move(value); }

    // Fills the mask with a blurred grab of the screen taken at the end of the
    // frame, then calls back; where the device cannot blur, the mask stays as
    // it is and the callback runs at once.
    void ShowBlurEffect(std::function<void()> callBack);

    // Set on the template.
    eng::Ref<eng::RawImage> blur_background;

    // A primary-button click while the mask is active raises onClick.
    void OnPointerClick(eng::PointerEventData& data);

protected:
    void OnCreate() override;

private:
    eng::UiEvent m_OnClick;
};

// Holds the hollow overlay's settings for its template.
class UIHollow : public UIBase {
    ZR_CLASS(UIHollow, UIBase, "UIHollow")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Component/UIHollow.prefab";
    float BlendFactor = 0;
    eng::Color Background{1, 1, 1, 200.f / 255.f};
    eng::Color hollowColor{0, 0, 0, 0};
};

// Plays a particle effect inside the UI once, for its longest system's duration.
class UIParticle : public UIBase {
    ZR_CLASS(UIParticle, UIBase, "UIParticle")

public:
    // The effect's template, set on the template.
    eng::Ref<eng::SceneObject> effect;
    eng::Ref<eng::SceneObject> effectGO;
    std::vector<eng::Ref<eng::ParticleSystem>> particles;
    float _maxParticleDuration = 0;
    float curDurationTime = 0;

    // Makes the instance on first play and plays every system from the start.
    void Play();

protected:
    void OnUpdate(float deltaTime) override;

private:
    void OnDisable();
};

// A model rendered by its own camera into the raw image on this object.
class UIRenderImage : public UIBase {
    ZR_CLASS(UIRenderImage, UIBase, "UIRenderImage")

public:
    static constexpr const char* kRootName = "UI2DAnim_Root";
    static constexpr const char* kModelLayer = "UIAnim2D";

    // The camera rig's template and an optional model template, set on the template.
    eng::Ref<eng::SceneObject> Camera;
    eng::Ref<eng::SceneObject> ModelTemplate;
    eng::Ref<eng::RawImage> rawImage;

    // Replaces the current model by a new instance of `prefab`.
    eng::Ref<eng::SceneObject> LoadModel(const eng::SceneObject& prefab);
    // Replaces the current model by `model`, moved under the render root.
    void SetModel(eng::SceneObject& model);
    void UnloadModel();
    eng::SceneObject* Model() const { return _model.get(); }

    eng::Camera* camera() const { return _camera.get(); }
    eng::RenderTexture* renderTexture() const { return _renderTexture.get(); }
    eng::SceneObject* renderRoot() const { return _go.get(); }

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    void OnEnable();
    void OnDisable();
    void Prepare(eng::SceneObject& model);
    void Render();
    void ReleaseTexture();

    eng::Ref<eng::Camera> _camera;
    std::shared_ptr<eng::RenderTexture> _renderTexture;
    eng::Ref<eng::SceneObject> _model;
    eng::Ref<eng::Transform> root;
    eng::Ref<eng::SceneObject> _go;
};

// Gives its UI subtree its own draw order, or its renderers a sorting order.
class UISetSort : public eng::Behaviour {
public:
    UISetSort() = default;
    UISetSort(const UISetSort&) = default;
    ENG_CLONEABLE(UISetSort)

    int order = 0;
    bool isUI = true;

protected:
    void start() override;
};

void RegisterRenderWidgetClasses();
