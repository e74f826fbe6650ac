/*
 * Drives the short-lived overlays shown over map sprites: speech bubbles, a progress ring, flags,
 * bursts, floating images and tips. Where a class has an OnCreate, that step looks up the
 * template's parts by name and keeps engine refs to them, which Show or OnBind then fills and
 * animates, so it has to run first. Show takes its arguments by position from data, and their
 * order differs from class to class. Overlays placed by a sprite go through AnchorWorld, which
 * turns the sprite's tile centre into a world position. Callbacks that run later capture weak
 * pointers, refs or copied values, so an overlay may go away before they fire.
 */
#include "tilemap/overlays/MapItemUIs.h"

#include "engine/anim_events.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "framework/TransformHelper.h"
#include "player/HeadBannerCtrl.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/widgets/UIImage.h"

namespace {

// The template part `name`: a descendant of that name, else the overlay's own object.
eng::SceneObject* PartObject(const MapItemUICtrl& ui, const std::string& name) {
    // The fallback to the overlay's own object lets a template carry the component on its root
    // instead of on a named child. A misspelt part name therefore ends up at the root and not at
    // null.
    if (!ui.transform) return nullptr;
    if (eng::Transform* t = TransformHelper::FindChildRecursive(*ui.transform, name)) return &t->owner();
    return ui.gameObject.get();
}

template <class C>
eng::Ref<C> Part(const MapItemUICtrl& ui, const std::string& name) {
    // Only the object found is asked for the component, not its children. An empty ref means the
    // template lacks the part, so callers test it before use.
    eng::SceneObject* go = PartObject(ui, name);
    C* c = go ? go->get<C>() : nullptr;
    return c ? eng::Ref<C>(c) : eng::Ref<C>();
}

// A descendant named `name` only (a part that is a whole object, not a component).
eng::Ref<eng::SceneObject> ChildObject(const MapItemUICtrl& ui, const std::string& name) {
    // There is no fallback to the root here, unlike PartObject: a caller that wants the root
    // instead has to choose it itself, as MapItemUI_Emotion does.
    eng::Transform* t = ui.transform ? TransformHelper::FindChildRecursive(*ui.transform, name) : nullptr;
    return t ? eng::Ref<eng::SceneObject>(&t->owner()) : eng::Ref<eng::SceneObject>();
}

std::shared_ptr<UIImage> ImagePart(const MapItemUICtrl& ui, const std::string& name) {
    eng::SceneObject* go = PartObject(ui, name);
    if (!go) return nullptr;
    // A found component that IsNone rejects is turned into a plain null, so callers need only one
    // test.
    auto image = HotGameObjectExt::GetHotComponent<UIImage>(*go);
    return IsNone(image) ? nullptr : image;
}

std::string TextAt(const eng::rt::Args& data, size_t i) {
    // A missing or null argument becomes an empty text. Integers are written in decimal, so an
    // int32 of 25 gives "25"; what is neither a string nor one of these integers goes through the
    // runtime's own conversion.
    if (i >= data.size() || data[i].is_null()) return {};
    const eng::rt::Any& v = data[i];
    if (v.holds<std::string>()) return v.get<std::string>();
    if (v.holds<int32_t>()) return std::to_string(v.get<int32_t>());
    if (v.holds<int64_t>()) return std::to_string(v.get<int64_t>());
    return eng::rt::detail::from_any<std::string>(v);
}

bool FlagAt(const eng::rt::Args& data, size_t i, bool fallback) {
    // The fallback stands in only for a missing or null argument; an explicit false is kept.
    if (i >= data.size() || data[i].is_null()) return fallback;
    return eng::rt::detail::from_any<bool>(data[i]);
}

void SetLocalFromWorld(eng::Transform& t, eng::Vec3 world) {
    // The parent's inverse transform takes its position, rotation and scale into account. Without
    // a parent, local and world space are the same.
    eng::Transform* parent = t.parent();
    t.set_local_position(parent ? parent->inverse_transform_point(world) : world);
}

}  // namespace

namespace map_item_ui {

eng::Vec3 AnchorWorld(const ZRTMSpriteImpl& sprite, eng::Vec3 offset) {
    // The offset is added in map units before the layer's transform, so it scales and moves with
    // the map. A centre of (150, 250) with offset (-2, -10) gives the local point (148, 240),
    // which the layer then takes to world space. A sprite with no parent gets the local point back
    // unchanged.
    const eng::Vec3 c = sprite.CalcOccupyTileCenter();
    const eng::Vec3 local{c.x + offset.x, c.y + offset.y, c.z + offset.z};
    // A sprite's local position in its layer is its map position.
    eng::Transform* layer = sprite.transform().parent();
    return layer ? layer->transform_point(local) : local;
}

ZRTMSpriteImpl* SpriteAt(const eng::rt::Args& data, size_t i) {
    // An index past the end or an object of another type gives null, and the Show methods test for
    // that before they place anything.
    if (i >= data.size()) return nullptr;
    return dynamic_cast<ZRTMSpriteImpl*>(data[i].engine_object());
}

}  // namespace map_item_ui

void RegisterMapOverlayClasses() {
    // Each overlay class defined below has its line here; a new one needs its own to be known to
    // the runtime.
    eng::rt::register_class<MapItemUI_BubbleDialog>();
    eng::rt::register_class<MapItemUI_CircleProgress>();
    eng::rt::register_class<MapItemUI_Emotion>();
    eng::rt::register_class<MapItemUI_HuanglinResUpTxt>();
    eng::rt::register_class<MapItemUI_OccupyFlag>();
    eng::rt::register_class<MapItemUI_OccupyPoint>();
    eng::rt::register_class<MapItemUI_OnFighting>();
    eng::rt::register_class<MapItemUI_PickupGetAnim>();
    eng::rt::register_class<MapItemUI_PlayImg>();
    eng::rt::register_class<MapItemUI_UnlockTips>();
}

// ---------------------------------------------------------------- bubble

void MapItemUI_BubbleDialog::OnCreate() {
    CanvasGroup = Part<eng::CanvasGroup>(*this, "CanvasGroup");
    // The fade works on a canvas group, so when neither the named part nor the root has one, the
    // root is required to supply it.
    if (!CanvasGroup && gameObject) CanvasGroup = eng::Ref<eng::CanvasGroup>(&gameObject->require<eng::CanvasGroup>());
    ContentText = Part<eng::Text>(*this, "ContentText");
}

void MapItemUI_BubbleDialog::Show() {
    if (ContentText) ContentText->set_text(TextAt(data, 0));
    if (eng::LayoutRect* r = rectTransform()) r->set_anchored_position({84, 130});
    isShowing = true;
    if (sequence) sequence->kill();
    // A timer left from an earlier Show would clear isShowing in the middle of this one.
    ZRTimer::Cancel(timer);
    if (CanvasGroup) {
        // The fade starts from the current alpha, so it has to be zero first. The whole run takes
        // 0.5 + 5 + 0.5 = 6 seconds.
        CanvasGroup->alpha = 0;
        sequence = eng::tween::sequence();
        sequence->append(eng::tween::fade(*CanvasGroup, 1, 0.5f))
            .append_interval(5)
            .append(eng::tween::fade(*CanvasGroup, 0, 0.5f));
    }
    std::weak_ptr<MapItemUI_BubbleDialog> weak = std::static_pointer_cast<MapItemUI_BubbleDialog>(shared_from_this());
    // isShowing follows this timer of Cd seconds and not the end of the fade. The weak pointer
    // keeps the timer from prolonging the overlay's life.
    timer = ZRTimer::Delay(static_cast<float>(Cd), [weak] {
        if (auto self = weak.lock()) self->isShowing = false;
    });
}

void MapItemUI_BubbleDialog::Hide() {
    if (sequence) sequence->kill();
    sequence = nullptr;
    ZRTimer::Cancel(timer);
    timer = nullptr;
}

// ---------------------------------------------------------------- progress ring

void MapItemUI_CircleProgress::OnCreate() {
    imgCircle = Part<eng::Image>(*this, "imgCircle");
    RTCircle = Part<eng::LayoutRect>(*this, "RTCircle");
    RTShadow = Part<eng::LayoutRect>(*this, "RTShadow");
}

void MapItemUI_CircleProgress::Show() {
    // Argument 0 is the fill time, zero when there are no arguments; argument 1 is the sprite to
    // stand on. Without a sprite the ring stays where it is.
    const float duration = data.empty() ? 0.0f : eng::rt::detail::from_any<float>(data[0]);
    if (RTCircle) RTCircle->set_size_delta({204, 122});
    if (RTShadow) RTShadow->set_size_delta({204, 122});
    if (ZRTMSpriteImpl* sprite = map_item_ui::SpriteAt(data, 1))
        SetLocalFromWorld(*transform, map_item_ui::AnchorWorld(*sprite, {-2, -10, 0}));
    // The tween takes its start value from the image, so the ring must be empty before it is made.
    if (imgCircle) imgCircle->set_fill_amount(0);
    if (_tweener) _tweener->kill();
    // A show over a running one keeps one mask open, not two.
    if (!uuid.empty()) AlertManager::HideLoading(uuid);
    uuid = AlertManager::ShowLoading();
    // The callbacks need their own copy: uuid is overwritten by the next Show, and each tween must
    // close the mask it was started with.
    const std::string mask = uuid;
    // With no ring image there is no tween to close the mask, so it stays open until Hide or the
    // next Show.
    if (!imgCircle) {
        _tweener = nullptr;
        return;
    }
    eng::Ref<eng::Image> image = imgCircle;
    auto tween = eng::tween::to<float>([image] { return image ? image->fill_amount() : 1.0f; },
                                       [image](float v) {
                                           if (image) image->set_fill_amount(v);
                                       },
                                       1.0f, duration);
    tween->set_target(*imgCircle);
    tween->on_complete([mask] { AlertManager::HideLoading(mask); });
    // A ring destroyed while filling kills its tween without completing: the mask still closes.
    tween->on_kill([mask] { AlertManager::HideLoading(mask); });
    _tweener = tween;
}

void MapItemUI_CircleProgress::Hide() {
    if (_tweener) _tweener->kill();
    _tweener = nullptr;
    // Needed for a Show that made no tween; otherwise the tween's callbacks have the mask's id as
    // well.
    AlertManager::HideLoading(uuid);
}

// ---------------------------------------------------------------- emotion

void MapItemUI_Emotion::RegisterMembers(eng::rt::ClassBuilder<MapItemUI_Emotion>&) {
    // Ties argument 0 to the emotion field, which is why OnBind reads the field and not data.
    UIParamAttribute::Mark(0, &MapItemUI_Emotion::emotion, "emotion");
}

void MapItemUI_Emotion::OnCreate() {
    emotionGO = ChildObject(*this, "emotionGO");
    if (!emotionGO && gameObject) emotionGO = eng::Ref<eng::SceneObject>(gameObject.get());
    imgEmotion = ImagePart(*this, "imgEmotion");
    if (gameObject)
        if (eng::Animator* a = gameObject->get_in_children<eng::Animator>()) animator = eng::Ref<eng::Animator>(a);
}

void MapItemUI_Emotion::OnBind() {
    if (animator) animator->play(kState);
    if (imgEmotion)
        imgEmotion->set_url("MapItemAtlas/npc_emotion_" + std::to_string(static_cast<int32_t>(emotion)));
    if (!emotionGO) return;
    eng::Transform& t = emotionGO->transform();
    const eng::Vec3 s = t.local_scale();
    t.set_local_scale({s.x * 0.8f, s.y * 0.8f, s.z * 0.8f});
    if (auto* r = eng::LayoutRect::of(*emotionGO)) r->set_anchored_position({0, 160});
}

// ---------------------------------------------------------------- rising amount

void MapItemUI_HuanglinResUpTxt::OnCreate() {
    content = ChildObject(*this, "content");
    txtUp = Part<eng::Text>(*this, "txtUp");
}

void MapItemUI_HuanglinResUpTxt::Show() {
    if (txtUp) txtUp->set_text(" + " + TextAt(data, 0));
    // Without content nothing rises, and the overlay does not remove itself either, since that
    // happens when the tween completes.
    if (!content) return;
    content->set_active(true);
    if (_tweener) _tweener->kill();
    eng::Ref<eng::SceneObject> rising = content;
    eng::Ref<eng::SceneObject> self(gameObject.get());
    // The 100 is a target height in the parent's space, not a distance, and is reached in 2
    // seconds.
    auto tween = eng::tween::move_local_y(content->transform(), 100, 2);
    tween->on_complete([rising, self] {
        if (rising) {
            rising->transform().set_local_position({0, 0, 0});
            rising->set_active(false);
        }
        // The overlay ends itself here. This comes last because content is a descendant of the
        // object being destroyed.
        if (self) eng::destroy_now(*self);
    });
    _tweener = tween;
}

void MapItemUI_HuanglinResUpTxt::Hide() {
    if (_tweener) _tweener->kill();
    _tweener = nullptr;
}

// ---------------------------------------------------------------- occupation flag

void MapItemUI_OccupyFlag::OnCreate() {
    flagGO = ChildObject(*this, "flagGO");
    if (eng::SceneObject* fx = PartObject(*this, "flagFXCtrl"))
        flagFXCtrl = eng::Ref<ParticleEffectPlayCtrl>(&fx->require<ParticleEffectPlayCtrl>());
}

void MapItemUI_OccupyFlag::Show() {
    if (ZRTMSpriteImpl* sprite = map_item_ui::SpriteAt(data, 1))
        transform->set_position(map_item_ui::AnchorWorld(*sprite, {-80, 0, 0}));
    eng::Ref<eng::SceneObject> flag = flagGO;
    // Argument 0 asks for the effect. With it the flag appears only when PlayOnce calls back;
    // without it, or without an effect controller, it appears at once.
    if (FlagAt(data, 0, false) && flagFXCtrl) {
        flagFXCtrl->PlayOnce(kEffect, ZRCallBackVoid([flag] {
                                 if (flag) flag->set_active(true);
                             }));
    } else if (flag) {
        flag->set_active(true);
    }
}

void MapItemUI_OccupyFlag::Hide() {
    if (flagGO) flagGO->set_active(false);
    if (flagFXCtrl) flagFXCtrl->DestorySelf();
}

// ---------------------------------------------------------------- occupation burst

void MapItemUI_OccupyPoint::OnCreate() {
    if (eng::SceneObject* fx = PartObject(*this, "occupyFXCtrl"))
        occupyFXCtrl = eng::Ref<ParticleEffectPlayCtrl>(&fx->require<ParticleEffectPlayCtrl>());
}

void MapItemUI_OccupyPoint::Show() {
    // Argument 1 can switch the star flight off; left out or null, the stars fly.
    const bool fly = data.size() > 1 ? FlagAt(data, 1, true) : true;
    if (!occupyFXCtrl) return;
    std::weak_ptr<MapItemUI_OccupyPoint> weak = std::static_pointer_cast<MapItemUI_OccupyPoint>(shared_from_this());
    occupyFXCtrl->PlayOnce(kEffect, ZRCallBackVoid([weak, fly] {
                               auto self = weak.lock();
                               // The script object can still be locked when IsNone already rejects
                               // it, so both are tested before FlyStars uses the transform.
                               if (self && fly && !IsNone(self)) self->FlyStars();
                           }));
}

void MapItemUI_OccupyPoint::FlyStars() {
    ZRTMCamera* mapCamera = ZRTileMapEngine::camera();
    eng::Camera* from = mapCamera ? mapCamera->tmCamera() : nullptr;
    auto root = UIRootCtrl::inst();
    eng::Camera* to = root && root->defaultCamera ? root->defaultCamera.get() : nullptr;
    auto fly = Dialogs::FlyEffectController();
    if (!from || !to || !fly || !transform) {
        eng::log::warning("MapItemUI_OccupyPoint: no camera or fly dialog for the stars");
        return;
    }
    // The map and the UI are seen by different cameras, so screen space is the common ground: map
    // world to screen with one, screen to UI world with the other.
    const eng::Vec3 screen = from->world_to_screen_point(transform->position());
    eng::Vec3 world = to->screen_to_world_point({screen.x, screen.y});
    // The screen point carries no depth of its own, so the stars take that of the default panel.
    if (eng::Transform* panel = UIRootCtrl::DefaultPanel()) world.z = panel->position().z;
    // The target is bound when the dialog is first shown: before the first flight, show it.
    if (!fly->OccupyPoint_TF) fly->Show();
    fly->Fly(world, kStar, 3, fly->OccupyPoint_TF.get());
}

void MapItemUI_OccupyPoint::Hide() {
    if (occupyFXCtrl) occupyFXCtrl->DestorySelf();
}

// ---------------------------------------------------------------- fight marker

void MapItemUI_OnFighting::Show() { transform->set_local_scale({1.5f, 1.5f, 0}); }

void MapItemUI_OnFighting::Hide() {
    // Hiding removes the object itself, so the marker cannot be shown again afterwards.
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- pickup

void MapItemUI_PickupGetAnim::Show() {
    if (data.size() < 2) return;
    // Argument 0 holds the resources and argument 1 the scene object they fly from. A first
    // argument that is not JSON counts as an empty set.
    eng::Json resources = data[0].holds<eng::Json>() ? data[0].get<eng::Json>() : eng::Json::object();
    auto* from = dynamic_cast<eng::SceneObject*>(data[1].engine_object());
    auto banner = HeadBannerCtrl::inst();
    if (!from || IsNone(banner)) return;
    banner->PlayMultiGetResAnimFlyForResRstInAdv(from->transform().position(), resources);
    banner->PlayMultiResChangeAnimForResRstInAdv(from->transform(), resources);
}

// ---------------------------------------------------------------- floating image

void MapItemUI_PlayImg::OnCreate() {
    contentRT = Part<eng::LayoutRect>(*this, "contentRT");
    imgOne = ImagePart(*this, "imgOne");
}

void MapItemUI_PlayImg::Show() {
    if (imgOne) imgOne->set_url(std::string(kAtlas) + "/" + TextAt(data, 0));
    // Argument 0 names the picture within the atlas, argument 1 is the sprite and argument 2 the
    // anchor. "TOP" is the only anchor that is placed by the sprite.
    const std::string anchor = TextAt(data, 2);
    eng::Vec3 world{};
    ZRTMSpriteImpl* sprite = map_item_ui::SpriteAt(data, 1);
    if (anchor == "TOP" && sprite) {
        float height = 0;
        if (imgOne)
            if (eng::LayoutRect* r = imgOne->rectTransform()) height = eng::LayoutGroup::preferred_size_of(*r).y;
        // Half the image's height plus 20 lifts it over the tile centre: a height of 60 gives 60 /
        // 2 + 20 = 50, so with a centred pivot the lower edge stands 20 above the centre. Without
        // an image the offset is 20.
        world = map_item_ui::AnchorWorld(*sprite, {0, height / 2 + 20, 0});
    } else if (anchor != "TOP") {
        eng::log::warning("ItemUI无法以" + anchor + "类型进行挂接！Type:" + GetClass().full_name);
    }
    if (contentRT) SetLocalFromWorld(contentRT->owner().transform(), world);
}

void MapItemUI_PlayImg::Hide() {
    if (_tweener) _tweener->kill();
    _tweener = nullptr;
}

// ---------------------------------------------------------------- unlock tip

void MapItemUI_UnlockTips::OnCreate() { UnlockTipsText = Part<eng::Text>(*this, "UnlockTipsText"); }

void MapItemUI_UnlockTips::Show() {
    // A missing argument clears the text, so the template's placeholder does not show.
    if (UnlockTipsText) UnlockTipsText->set_text(TextAt(data, 0));
}
