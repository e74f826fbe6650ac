#pragma once
// An animated model shown inside the UI: its own camera renders it into a
// temporary texture on a raw image. The texture is given back when the view
// is destroyed.
#include <memory>
#include <string>

#include "engine/anim_events.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class Anim2DUI : public HotBehaviour {
    ZR_CLASS(Anim2DUI, HotBehaviour, "Anim2DUI")

public:
    static constexpr const char* kPath = "BuildOut/Anim_2D/Anim2D_UI.prefab";
    static constexpr const char* kModelLayer = "UIAnim2D";

    // The view under `parent` showing the model at `anim2DUIPath` scaled by
    // `animUIScale`, on a raw image of `rawImageScale` UI units (the texture
    // takes the whole pixels of that size). Answers the model's first
    // animator, through which the caller plays its states; none without one.
    static eng::Ref<eng::Animator> Show(eng::Transform* parent, const std::string& anim2DUIPath, eng::Vec3 animUIScale,
                                        eng::Vec2 rawImageScale);

    // From the template's references.
    eng::Ref<eng::Camera> Anim2DCamera;
    eng::Ref<eng::RawImage> TargetRenderTexture;
    eng::Ref<eng::Transform> Anim2DAnchor;

    eng::RenderTexture* renderTexture() const { return _renderTexture.get(); }

private:
    void OnDestroy();

    std::shared_ptr<eng::RenderTexture> _renderTexture;
};
