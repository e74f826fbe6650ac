/*
 * Builds the view that shows an animated model in the UI and returns its texture when the view
 * goes. Show makes two instances, the view from kPath and the model from the caller's path, hangs
 * the model under the view's anchor and joins camera and raw image through one temporary render
 * texture. The view holds that texture in _renderTexture, and OnDestroy releases it.
 */
#include "ui/effects/Anim2DUI.h"

#include <cmath>
#include <limits>

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/SkinnedMeshCombiner.h"
#include "ui/core/UIUtils.h"

namespace {
// Whole pixels of a size in UI units, truncated; a size no texture can have is
// refused rather than cast.
int Pixels(float units) {
    // The upper test is >= because INT_MAX as a float rounds up to 2147483648, one more than an
    // int holds. NaN and infinity are stopped first.
    if (!std::isfinite(units) || units < 0 || units >= static_cast<float>(std::numeric_limits<int>::max()))
        throw eng::ArgumentOutOfRangeError("rawImageScale");
    // The fraction is dropped: 255.9 units give 255 pixels.
    return static_cast<int>(units);
}
}  // namespace

void Anim2DUI::RegisterMembers(eng::rt::ClassBuilder<Anim2DUI>& c) {
    c.field("Anim2DCamera", &Anim2DUI::Anim2DCamera);
    c.field("TargetRenderTexture", &Anim2DUI::TargetRenderTexture);
    c.field("Anim2DAnchor", &Anim2DUI::Anim2DAnchor);
}

eng::Ref<eng::Animator> Anim2DUI::Show(eng::Transform* parent, const std::string& anim2DUIPath, eng::Vec3 animUIScale,
                                        eng::Vec2 rawImageScale) {
    eng::Ref<eng::SceneObject> go = com::ferno::client::ui::Setting::Create(kPath);
    eng::Transform& t = go->transform();
    t.set_parent(parent, true);
    // Position and scale are set after parenting, so the view ends at its parent's origin with
    // scale one whatever the template or the parenting left.
    t.set_local_position({});
    t.set_local_scale(eng::Vec3::one());
    auto view = HotGameObjectExt::GetHotComponent<Anim2DUI>(*go);
    if (!view || IsNone(view)) throw eng::NullReferenceError("Anim2DUI is missing on " + std::string(kPath));

    eng::Ref<eng::SceneObject> model = com::ferno::client::ui::Setting::Create(anim2DUIPath);
    // The combined mesh would batch the model with the scene's; it renders on its own here.
    if (auto* combiner = model->get_in_children<SkinnedMeshCombiner>(true)) eng::destroy_now(*combiner);
    LogicUtils::ChangeLayerTo(&model->transform(), kModelLayer);
    if (view->Anim2DAnchor) {
        model->transform().set_parent(view->Anim2DAnchor.get(), true);
        model->transform().set_local_position({});
        model->transform().set_local_scale(animUIScale);
    }

    if (eng::RawImage* image = view->TargetRenderTexture.get()) {
        if (auto* rect = eng::LayoutRect::of(image->owner())) rect->set_size_delta(rawImageScale);
        // The view's shared pointer is the owner; camera and image below get references to the
        // same texture, so what the camera draws is what the image displays.
        view->_renderTexture = eng::RenderTexture::get_temporary(Pixels(rawImageScale.x), Pixels(rawImageScale.y), 0);
        if (view->Anim2DCamera) view->Anim2DCamera->target_texture = eng::Ref<eng::RenderTexture>(view->_renderTexture.get());
        image->texture = eng::Ref<eng::Texture>(view->_renderTexture.get());
        image->owner().set_active(true);
    }
    eng::Animator* animator = model->get_in_children<eng::Animator>();
    return animator ? eng::Ref<eng::Animator>(animator) : eng::Ref<eng::Animator>();
}

void Anim2DUI::OnDestroy() {
    // Empty when the template had no raw image. Resetting the pointer after the release keeps a
    // second call from releasing the texture twice.
    if (!_renderTexture) return;
    eng::RenderTexture::release_temporary(_renderTexture.get());
    _renderTexture.reset();
}
