#include "ui/effects/EffectUtils.h"

#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRRenderTextureDepositor.h"
#include "presentation/GrabBlurTexture.h"
#include "ui/core/UIRoot.h"

void EffectUtils::ShowBlurEffect(eng::SceneObject* uiObject, eng::RawImage* bg, std::function<void()> loadFinished) {
    if (!bg) {
        if (loadFinished) loadFinished();
        return;
    }
    auto ctrl = UIRootCtrl::inst();
    eng::Camera* camera = ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
    std::shared_ptr<GrabBlurTexture> grabber;
    if (camera) {
        grabber = HotGameObjectExt::RequireHotComponent<GrabBlurTexture>(camera->owner());
        grabber->downsample = 2;
        grabber->blurSize = 1;
    }
    if (!grabber || !grabber->isSupport) {
        bg->owner().set_active(true);
        if (uiObject) uiObject->set_active(true);
        bg->set_color({0, 0, 0, 200 / 255.0f});
        eng::log::info("not support blur effect, use transparent RarityImg");
        if (loadFinished) loadFinished();
        return;
    }
    bg->owner().set_active(false);
    if (uiObject) uiObject->set_active(false);
    eng::Ref<eng::RawImage> bgRef(*bg);
    eng::Ref<eng::SceneObject> uiRef = uiObject ? eng::Ref<eng::SceneObject>(*uiObject) : eng::Ref<eng::SceneObject>();
    grabber->GrabEndOfFrame([bgRef, uiRef, loadFinished](std::shared_ptr<eng::RenderTexture> texture) {
        eng::RawImage* image = bgRef.get();
        if (!image) {
            // The background went first: nobody keeps the texture.
            if (texture) texture->release();
            if (loadFinished) loadFinished();
            return;
        }
        if (texture) {
            image->texture = eng::Ref<eng::Texture>(texture.get());
            ZRRenderTextureDepositor::Deposit(*image, texture);
        }
        image->set_color({1, 1, 1, 1});
        image->owner().set_active(true);
        if (eng::SceneObject* ui = uiRef.get()) ui->set_active(true);
        auto ctrl = UIRootCtrl::inst();
        eng::LayoutRect* screen =
            ctrl && ctrl->defaultScreenSpaceCanvas ? eng::LayoutRect::of(*ctrl->defaultScreenSpaceCanvas) : nullptr;
        if (eng::LayoutRect* r = image->layout_rect(); r && screen) {
            r->set_anchor_min(screen->anchor_min());
            r->set_anchor_max(screen->anchor_max());
            r->set_size_delta(screen->rect().size());
            image->transform().set_position(screen->transform().position());
        }
        if (loadFinished) loadFinished();
    });
}
