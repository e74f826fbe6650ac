/*
 * Backs three screen effects: a blurred frame shown behind a dialog, a picture swap hidden by an
 * effect, and a tint written to materials. Both blur calls take their grabber from the default
 * camera and receive the texture in a callback; one shows it in an image, the other hands it on.
 * The picture swap plays an effect up, runs the caller's callback at the peak through OnPeak, then
 * plays the same effect back down. The tint gathers matching materials first and reuses that list.
 * Callbacks that run later hold Refs and check them again, since the objects may be gone by then.
 */
#include "ui/effects/EffectUtils.h"

#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRRenderTextureDepositor.h"
#include "presentation/GrabBlurTexture.h"
#include "ui/core/UIRoot.h"

// ---------------------------------------------------------------- EffectUtils

std::shared_ptr<GrabBlurTexture> EffectUtils::Grabber() {
    auto root = UIRootCtrl::inst();
    eng::Camera* camera = root ? root->defaultCamera.get() : nullptr;
    if (!camera) {
        eng::log::warning("defaultCamera is not assign properly");
        return nullptr;
    }
    // The grabber sits on the camera's own object, and its settings are written again on every
    // call, so both blur calls work with the same values.
    auto grabber = HotGameObjectExt::RequireHotComponent<GrabBlurTexture>(camera->owner());
    grabber->downsample = 2;
    grabber->blurSize = 1;
    return grabber;
}

void EffectUtils::ShowBlurEffect(eng::SceneObject* uiObject, eng::RawImage* bg, std::function<void()> loadFinished) {
    auto grabber = Grabber();
    eng::Ref<eng::SceneObject> ui(uiObject);
    eng::Ref<eng::RawImage> image(bg);
    // Both paths use this to bring the objects back. It captures Refs instead of the raw
    // parameters because the grab path calls it after ShowBlurEffect has returned.
    auto showBoth = [ui, image] {
        if (eng::RawImage* b = image.get()) b->owner().set_active(true);
        if (eng::SceneObject* u = ui.get()) u->set_active(true);
    };
    // This path finishes before the function returns, so loadFinished runs inside the caller's own
    // call; with a grab it runs later. An alpha of 200/255, about 0.78, lets some of the scene
    // show through.
    if (!grabber || !grabber->isSupport) {
        showBoth();
        if (bg) bg->set_color({0, 0, 0, 200.f / 255.f});
        eng::log::info("not support blur effect, use transparent RarityImg");
        if (loadFinished) loadFinished();
        return;
    }
    // Both are switched off before the grab is requested, otherwise the dialog would appear in its
    // own backdrop. The callback calls showBoth even when the texture is null, so neither stays
    // hidden after a failed grab.
    if (bg) bg->owner().set_active(false);
    if (uiObject) uiObject->set_active(false);
    grabber->GrabEndOfFrame([image, showBoth, loadFinished](std::shared_ptr<eng::RenderTexture> texture) {
        eng::RawImage* b = image.get();
        if (!b) {
            // The background went first: nobody would free the picture.
            if (texture) texture->release();
        } else {
            if (texture) {
                b->texture = eng::Ref<eng::Texture>(texture.get());
                ZRRenderTextureDepositor::Deposit(*b, texture);
            }
            // White leaves the picture's colours unchanged and replaces any dark tint left from an
            // earlier fallback.
            b->set_color({1, 1, 1, 1});
        }
        showBoth();
        if (b) {
            auto root = UIRootCtrl::inst();
            eng::SceneObject* canvas = root ? root->defaultScreenSpaceCanvas.get() : nullptr;
            eng::LayoutRect* from = canvas ? eng::LayoutRect::of(*canvas) : nullptr;
            eng::LayoutRect* to = eng::LayoutRect::of(b->owner());
            if (from && to) {
                // Size delta is relative to the anchors, so the anchors are copied along with it.
                // Taking the canvas position as well lines the image up with the canvas even when
                // its parent is placed elsewhere.
                to->set_anchor_min(from->anchor_min());
                to->set_anchor_max(from->anchor_max());
                to->set_size_delta(from->size_delta());
                b->owner().transform().set_position(canvas->transform().position());
            }
        }
        if (loadFinished) loadFinished();
    });
}

void EffectUtils::GetBlurTexture(std::function<void(std::shared_ptr<eng::RenderTexture>)> loadFinished) {
    auto grabber = Grabber();
    if (!grabber || !grabber->isSupport) return;
    grabber->GrabEndOfFrame([loadFinished](std::shared_ptr<eng::RenderTexture> texture) {
        // The texture belongs to whoever receives it; without a callback there is no receiver, so
        // it is released here.
        if (loadFinished)
            loadFinished(std::move(texture));
        else if (texture)
            texture->release();
    });
}

// ---------------------------------------------------------------- ImageChangeEffect

ImageChangeEffect::ImageChangeEffect(const ImageChangeEffect& other)
    : eng::Behaviour(other),
      type(other.type),
      effectSound(other.effectSound),
      useSound(other.useSound),
      delayTime(other.delayTime),
      volume(other.volume),
      duration(other.duration),
      maxDistortion(other.maxDistortion),
      maxMelt(other.maxMelt),
      edgeColor(other.edgeColor),
      edgeWidth(other.edgeWidth),
      distanceWeight(other.distanceWeight),
      beginPos(other.beginPos) {}

// Runs on every enabling, and from Change2NextImage when the present effect is missing or of the
// wrong kind. The old effect is destroyed at once so that two never act on the object together,
// which also means a pointer from EffectCtrl does not survive a re-enable.
void ImageChangeEffect::CreateEffect() {
    if (UIEffect::UIEffectOnce* old = _effectCtrl.get()) eng::destroy_now(*old);
    if (type == Type::Melt) {
        auto& e = owner().add<UIEffect::MeltEffect>();
        e.noiseTex = eng::Ref<eng::Texture>(ZRResources::Load<eng::Texture>(MeltNoise).get());
        _effectCtrl = eng::Ref<UIEffect::UIEffectOnce>(&e);
    } else {
        auto& e = owner().add<UIEffect::DistortionEffect>();
        e.noiseTex = eng::Ref<eng::Texture>(ZRResources::Load<eng::Texture>(DistortionNoise).get());
        e.openDynamic = false;
        _effectCtrl = eng::Ref<UIEffect::UIEffectOnce>(&e);
    }
}

// Plays one leg of the change. The duration applies to each leg, so the default 0.2 gives 0.2 s up
// and 0.2 s back, with distortion going 0 to 30 and then 30 to 0. Settings are copied per leg, so
// an edit made in between shows on the next one.
void ImageChangeEffect::PlayHalf(float from, float to) {
    UIEffect::UIEffectOnce* e = _effectCtrl.get();
    if (!e) return;
    e->duration = duration;
    if (auto* melt = dynamic_cast<UIEffect::MeltEffect*>(e)) {
        melt->from = from;
        melt->to = to;
        melt->edgeColor1 = edgeColor;
        melt->edgeWidth = edgeWidth;
        melt->distanceWeight = distanceWeight;
        melt->beginPos = beginPos;
    } else if (auto* d = dynamic_cast<UIEffect::DistortionEffect*>(e)) {
        d->from = from;
        d->to = to;
    }
    e->Play();
}

void ImageChangeEffect::Change2NextImage(OnDisappear onDisappear) {
    UIEffect::UIEffectOnce* e = _effectCtrl.get();
    // The type can be edited after the effect was made: if enabling built a distortion and type is
    // now Melt, the cast gives null and the effect is rebuilt.
    bool fits = e && (type == Type::Melt ? dynamic_cast<UIEffect::MeltEffect*>(e) != nullptr
                                         : dynamic_cast<UIEffect::DistortionEffect*>(e) != nullptr);
    if (!fits) CreateEffect();
    e = _effectCtrl.get();
    if (!e) return;
    eng::Ref<ImageChangeEffect> self(this);
    e->SetFinishedCB([self, onDisappear] {
        if (ImageChangeEffect* s = self.get()) s->OnPeak(onDisappear);
    });
    e->useSound = useSound;
    e->effectSound = effectSound;
    e->volume = volume;
    e->delayTime = delayTime;
    // The effect looked for its sound source when it was made, before it had a
    // clip; without a fresh look the change would never sound.
    e->CheckEffectSound();
    PlayHalf(0, type == Type::Melt ? maxMelt : maxDistortion);
}

// Turns the effect round at its peak. Sound goes off so that the return leg is silent, and the
// finished callback is cleared because the end of that leg would otherwise land here again and
// repeat the swap. The callback is taken by value, so it stays usable after the effect drops its
// stored copy. PlayHalf looks the effect up again, which covers a swap that destroyed it.
void ImageChangeEffect::OnPeak(OnDisappear onDisappear) {
    UIEffect::UIEffectOnce* e = _effectCtrl.get();
    if (!e) return;
    e->useSound = false;
    e->ClearFinishedCB();
    if (onDisappear) onDisappear();
    PlayHalf(type == Type::Melt ? maxMelt : maxDistortion, 0);
}

void ImageChangeEffect::Test1() {
    eng::Ref<ImageChangeEffect> self(this);
    Change2NextImage([self] {
        if (ImageChangeEffect* s = self.get())
            ZRResourcesHelper::LoadTextureToRawImage(s->owner().get<eng::RawImage>(), "Main/Building_architecture4.png");
    });
}

void ImageChangeEffect::Test2() {
    eng::Ref<ImageChangeEffect> self(this);
    Change2NextImage([self] {
        if (ImageChangeEffect* s = self.get())
            ZRResourcesHelper::LoadTextureToRawImage(s->owner().get<eng::RawImage>(), "Main/Building_Center.png");
    });
}

// ---------------------------------------------------------------- MaskTint

void MaskTint::Init() {
    // Renderers are collected once and kept, while the material list is rebuilt on each run. The
    // object's own renderer goes in first, and the loop skips it so that it is not listed twice.
    if (_renderers.empty()) {
        if (auto* r = owner().get<eng::Renderer>()) _renderers.emplace_back(r);
        for (auto* r : owner().get_all_in_children<eng::Renderer>())
            if (r != owner().get<eng::Renderer>()) _renderers.emplace_back(r);
    }
    if (_renderers.empty()) {
        eng::log::error("not find any Renderer component", this);
        return;
    }
    _mats.clear();
    for (auto& ref : _renderers) {
        eng::Renderer* r = ref.get();
        if (!r) continue;
        eng::Material* m = r->material();
        // The shader's own name decides when a shader is present; the name stored on the material
        // is only the fallback.
        if (m && (m->shader ? m->shader->name() : m->shader_name) == ShaderName) _mats.emplace_back(m);
    }
    if (_mats.empty()) eng::log::error("not find Mask Tint Shader", this);
}

// An empty list triggers Init, so a colour set before start still reaches the materials.
void MaskTint::SetColor(eng::Color color) {
    if (_mats.empty()) Init();
    for (auto& m : _mats)
        if (eng::Material* p = m.get()) p->set_color("_TintColor", color);
}

// Reads the first live material, as SetColor gives them all one colour; white, meaning no tint, is
// the answer when there is none.
eng::Color MaskTint::GetColor() {
    if (_mats.empty()) Init();
    for (auto& m : _mats)
        if (eng::Material* p = m.get()) return p->get_color("_TintColor");
    return {1, 1, 1, 1};
}
