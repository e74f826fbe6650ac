/*
 * Backs the UI widgets that need a texture, a particle system or a draw order beyond what a plain
 * image offers. The mask and the particle player work on demand, through ShowBlurEffect and Play.
 * The model image instead builds a scene root apart from its own UI object in OnCreate; each new
 * model then goes through Prepare to Render, which takes a texture for the camera to draw into and
 * the image to show. Because that root is separate, the widget's enable, disable and dispose steps
 * must carry it along.
 */
#include "ui/alerts/RenderWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRRenderTextureDepositor.h"
#include "framework/ZRUtils.h"
#include "presentation/GrabBlurTexture.h"
#include "presentation/SkinnedMeshCombiner.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/events/InputForwarders.h"

// ---------------------------------------------------------------- UIMask

void UIMask::RegisterMembers(eng::rt::ClassBuilder<UIMask>& c) {
    c.field("blur_background", &UIMask::blur_background);
}

std::shared_ptr<UIMask> UIMask::CreateMask(eng::Transform* parent) {
    return UIUtils::CreateUIElement<UIMask>(parent, PATH);
}

void UIMask::OnCreate() {
    if (!gameObject) return;
    // Held weakly, so the forwarder's listener does not keep the mask alive and a click that
    // arrives after its end does nothing.
    std::weak_ptr<UIMask> weak = std::static_pointer_cast<UIMask>(shared_from_this());
    auto& forwarder = ZRUtils::RequireComponent<PointerClickHandler>(*gameObject);
    forwarder.onPointerClick.AddListener([weak](eng::PointerEventData& data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnPointerClick(data);
    });
}

void UIMask::OnPointerClick(eng::PointerEventData& data) {
    if (data.button != eng::PointerEventData::InputButton::Left) return;
    if (!gameObject || !gameObject->active_in_hierarchy()) return;
    m_OnClick.invoke();
}

// Each path ends in the callback, if one is given: at once without a camera or blur support,
// otherwise when the grab completes, even if the mask has gone by then. Callers can therefore
// continue their flow from it.
void UIMask::ShowBlurEffect(std::function<void()> callBack) {
    auto ctrl = UIRootCtrl::inst();
    eng::Camera* camera = ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
    if (!camera) {
        // Nothing to grab through: the mask stays plain, as on a device that cannot blur.
        eng::log::warning("defaultCamera is not assign properly");
        if (callBack) callBack();
        return;
    }
    auto grabber = HotGameObjectExt::RequireHotComponent<GrabBlurTexture>(camera->owner());
    grabber->downsample = 2;
    grabber->blurSize = 1;
    if (!grabber->isSupport) {
        if (callBack) callBack();
        return;
    }
    // Hidden until the grab completes, so an earlier blur is not captured into the new one.
    if (blur_background) blur_background->owner().set_active(false);
    std::weak_ptr<UIMask> weak = std::static_pointer_cast<UIMask>(shared_from_this());
    grabber->GrabEndOfFrame([weak, callBack](std::shared_ptr<eng::RenderTexture> texture) {
        auto self = weak.lock();
        if (!self || IsNone(self)) {
            // The mask went first: nobody keeps the texture.
            if (texture) texture->release();
            if (callBack) callBack();
            return;
        }
        if (eng::RawImage* bg = self->blur_background.get()) {
            if (texture) {
                bg->texture = eng::Ref<eng::Texture>(texture.get());
                // The image only refers to the texture; handing over the shared pointer here is
                // what ties the texture's release to the image's object.
                ZRRenderTextureDepositor::Deposit(*bg, texture);
            }
            // The colour multiplies the texture, so opaque white shows the grab unchanged.
            bg->set_color({1, 1, 1, 1});
            bg->owner().set_active(true);
        } else if (texture) {
            // Without an image nobody would take the texture over, so it is released here.
            texture->release();
        }
        if (callBack) callBack();
    });
}

// ---------------------------------------------------------------- UIHollow

void UIHollow::RegisterMembers(eng::rt::ClassBuilder<UIHollow>& c) {
    c.field("BlendFactor", &UIHollow::BlendFactor);
    c.field("Background", &UIHollow::Background);
    c.field("hollowColor", &UIHollow::hollowColor);
}

// ---------------------------------------------------------------- UIParticle

void UIParticle::RegisterMembers(eng::rt::ClassBuilder<UIParticle>& c) {
    c.field("effect", &UIParticle::effect);
    c.method("Play", &UIParticle::Play);
}

void UIParticle::Play() {
    if (!effect || !transform) return;
    // The instance is kept between plays and only OnDisable drops it, so a repeated Play reuses
    // it.
    if (!effectGO) {
        effectGO = eng::instantiate(*effect, transform.get());
        eng::remove_clone_suffix(*effectGO);
    }
    particles.clear();
    _maxParticleDuration = 0;
    // The list is rebuilt on every play, inactive children included. Systems of 0.5, 2 and 1.2
    // seconds give a maximum of 2, which OnUpdate uses as the time to hide the whole instance.
    for (eng::ParticleSystem* p : effectGO->get_all_in_children<eng::ParticleSystem>(true)) {
        particles.emplace_back(*p);
        _maxParticleDuration = std::max(_maxParticleDuration, p->duration);
    }
    if (particles.empty()) return;
    effectGO->set_active(true);
    for (auto& p : particles)
        if (p) p->play();
    curDurationTime = 0;
}

// The time is tested before the frame is added, so hiding comes one update after the maximum is
// reached. With a maximum of 1 and steps of 0.4, the tests see 0, 0.4, 0.8 and 1.2, and the fourth
// update hides the instance.
void UIParticle::OnUpdate(float deltaTime) {
    if (effectGO && effectGO->active_self()) {
        if (curDurationTime >= _maxParticleDuration) effectGO->set_active(false);
    }
    curDurationTime += deltaTime;
}

void UIParticle::OnDisable() {
    if (effectGO) eng::destroy(*effectGO);
    effectGO = {};
    particles.clear();
}

// ---------------------------------------------------------------- UIRenderImage

void UIRenderImage::RegisterMembers(eng::rt::ClassBuilder<UIRenderImage>& c) {
    c.field("Camera", &UIRenderImage::Camera);
    c.field("ModelTemplate", &UIRenderImage::ModelTemplate);
}

void UIRenderImage::OnCreate() {
    if (!gameObject) return;
    if (auto* raw = gameObject->get<eng::RawImage>()) rawImage = eng::Ref<eng::RawImage>(*raw);
    _go = eng::SceneObject::create(kRootName);
    // The root belongs to no scene that a load would clear, so OnDispose has to destroy it.
    eng::keep_across_loads(*_go);
    root = eng::Ref<eng::Transform>(_go->transform());
    eng::Vec3 at = transform->position();
    // Ten times the widget's own position spreads the roots out: images 5 units apart get roots 50
    // units apart, which helps keep one camera from seeing another's model. The place is set once
    // and does not follow the widget.
    _go->transform().set_position({at.x * 10, at.y * 10, at.z * 10});
    if (Camera) {
        eng::Ref<eng::SceneObject> rig = eng::instantiate(*Camera, root.get());
        rig->transform().set_local_position({0, 0, -100});
        if (auto* cam = rig->get_in_children<eng::Camera>(true)) _camera = eng::Ref<eng::Camera>(*cam);
    }
    // Loaded after the rig, because Render needs _camera to set its size and target.
    if (ModelTemplate) LoadModel(*ModelTemplate);
}

eng::Ref<eng::SceneObject> UIRenderImage::LoadModel(const eng::SceneObject& prefab) {
    UnloadModel();
    if (!root) return {};
    _model = eng::instantiate(prefab, root.get());
    Prepare(*_model);
    return _model;
}

// The object is adopted, not copied: the next LoadModel, SetModel or UnloadModel destroys it. Do
// not pass the model already shown, since the first step here destroys that one.
void UIRenderImage::SetModel(eng::SceneObject& model) {
    UnloadModel();
    if (!root) return;
    _model = eng::Ref<eng::SceneObject>(model);
    eng::Transform& t = model.transform();
    t.set_parent(root.get(), false);
    t.set_local_scale(eng::Vec3::one());
    t.set_local_position({});
    t.set_local_rotation(eng::Quat::identity());
    Prepare(model);
}

void UIRenderImage::Prepare(eng::SceneObject& model) {
    if (auto* combiner = model.get<SkinnedMeshCombiner>()) eng::destroy(*combiner);
    LogicUtils::ChangeLayerTo(&model.transform(), kModelLayer);
    Render();
}

// The texture stays with the image until the next Render or OnDispose.
void UIRenderImage::UnloadModel() {
    if (_model) eng::destroy(*_model);
    _model = {};
}

void UIRenderImage::Render() {
    if (!_model) return;
    eng::LayoutRect* rect = rectTransform();
    if (!rect) return;
    eng::Rect r = rect->rect();
    // An orthographic size is half the visible height, so dividing by 200 maps 100 UI units to one
    // world unit: a rectangle 400 high gives size 2, which shows 4 world units.
    if (_camera) _camera->orthographic_size = r.height / 200;
    // One texture at a time: the one taken for an earlier model goes first.
    ReleaseTexture();
    _renderTexture = eng::RenderTexture::get_temporary(static_cast<int>(r.width), static_cast<int>(r.height), 0,
                                                        eng::RenderTextureFormat::ARGB32);
    // Camera and image must both be pointed at the new texture, as the one they held has just been
    // released.
    if (_camera) _camera->target_texture = eng::Ref<eng::RenderTexture>(_renderTexture.get());
    if (rawImage) rawImage->texture = eng::Ref<eng::Texture>(_renderTexture.get());
}

void UIRenderImage::ReleaseTexture() {
    if (!_renderTexture) return;
    eng::RenderTexture::release_temporary(_renderTexture.get());
    _renderTexture.reset();
}

// The root is not a child of this widget, so its active state has to be mirrored by hand;
// otherwise the camera would go on rendering for a hidden image.
void UIRenderImage::OnEnable() {
    if (_go) _go->set_active(true);
}

void UIRenderImage::OnDisable() {
    if (_go) _go->set_active(false);
}

void UIRenderImage::OnDispose() {
    ReleaseTexture();
    // The camera rig and the model hang under the root and go with it.
    if (_go) eng::destroy(*_go);
}

// ---------------------------------------------------------------- UISetSort

void UISetSort::start() {
    if (isUI) {
        auto& canvas = ZRUtils::RequireComponent<eng::Canvas>(owner());
        // A nested canvas ignores its own sorting order unless it overrides its parent's.
        canvas.override_sorting = true;
        canvas.sorting_order = order;
    } else {
        // Inactive children are included, but renderers added after start keep their own order.
        for (auto* r : owner().get_all_in_children<eng::SpriteRenderer>(true)) r->sorting_order = order;
    }
}

void RegisterRenderWidgetClasses() {
    eng::rt::register_class<UIMask>();
    eng::rt::register_class<UIHollow>();
    eng::rt::register_class<UIParticle>();
    eng::rt::register_class<UIRenderImage>();
}
