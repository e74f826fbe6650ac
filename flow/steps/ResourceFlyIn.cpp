/*
 * A coroutine makes an icon under the runner for each record, places it with Origin and leaves its
 * movement to the tween engine. The coroutine and the tween callbacks share one counter: each
 * landing raises it, and the sparkle comes only when it equals the number of records. The shorter
 * Play just supplies the object for the sparkle and forwards to the longer one. The runner is held
 * weakly and looked up again before each launch.
 */
#include "flow/steps/ResourceFlyIn.h"

#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "player/ResourceItem.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace resource_fly_in {
namespace {

eng::Camera* MapCamera() {
    ZRTMCamera* cam = ZRTileMapEngine::camera();
    return cam ? cam->tmCamera() : nullptr;
}

// Where an icon starts: a local point of the runner's rectangle for the bag
// button, a world point for a screen offset. None when a camera or the
// anchor is missing (the icon then starts where it was made).
std::optional<eng::Vec3> Origin(UIBase& runner, const Start& start) {
    eng::Camera* map = MapCamera();
    if (!map) return std::nullopt;
    if (start.point == StartPoint::ScreenOffset) {
        auto root = UIRoot::Instance();
        eng::LayoutRect* rect = root ? root->rectTransform() : nullptr;
        if (!rect) return std::nullopt;
        const eng::Vec2 half = rect->rect().size() * 0.5f;
        // With a 1280 x 720 root, an offset of (100, 50) becomes the screen point (740, 410).
        return map->screen_to_world_point({start.offset.x + half.x, start.offset.y + half.y});
    }
    const std::optional<eng::Vec3> bag = FlowHooks::FooterBagPosition();
    auto ctrl = UIRootCtrl::inst();
    eng::LayoutRect* own = runner.rectTransform();
    if (!bag || !ctrl || !ctrl->defaultCamera || !own) return std::nullopt;
    // Screen pixels link the two views: the UI camera turns the bag's position into pixels, and
    // the map camera reads those pixels back into the runner's rectangle.
    const eng::Vec3 screen = ctrl->defaultCamera->world_to_screen_point(*bag);
    eng::Vec2 local;
    if (!eng::ui::screen_point_to_local_point_in_rectangle(*own, {screen.x, screen.y}, map, local)) return std::nullopt;
    return eng::Vec3{local.x, local.y, 0};
}

}  // namespace

eng::Routine Play(std::weak_ptr<FlowBaseItem> runner, std::vector<ResRecord> records, Start start,
                  std::function<void()> callBack) {
    // The sparkle goes on the running flow's object.
    auto sparkleOn = []() -> eng::SceneObject* {
        FlowBaseItem* current = FlowManager::current();
        return current ? current->gameObject.get() : nullptr;
    };
    return Play(std::weak_ptr<UIBase>(runner), std::move(records), start, sparkleOn, std::move(callBack));
}

eng::Routine Play(std::weak_ptr<UIBase> runner, std::vector<ResRecord> records, Start start,
                  std::function<eng::SceneObject*()> sparkleOn, std::function<void()> callBack) {
    // Shared rather than local to the coroutine, because landing callbacks can still run after an
    // early co_return has ended it.
    auto arrived = std::make_shared<size_t>(0);
    for (const ResRecord& record : records) {
        auto self = runner.lock();
        if (!self || IsNone(self) || !self->transform) co_return;
        std::shared_ptr<ResourceItem> icon;
        try {
            icon = UIUtils::CreateUIElementWithParams<ResourceItem>(self->transform.get(), kIcon, {});
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
        if (!icon || !icon->gameObject) {
            // Nothing flies for this record; it counts as arrived.
            ++*arrived;
        } else {
            eng::SceneObject& go = *icon->gameObject;
            if (start.point == StartPoint::BagButton) {
                auto* canvas = go.get<eng::Canvas>();
                if (!canvas) canvas = &go.add<eng::Canvas>();
                canvas->override_sorting = true;
                canvas->sorting_order = 1;
                go.set_layer(kIconLayer);
            }
            icon->BindValue(record, false, true);
            eng::Transform& t = go.transform();
            if (auto origin = Origin(*self, start)) {
                // Origin answers in the runner's local space for the bag button and in world space
                // otherwise, so the setter must match.
                if (start.point == StartPoint::BagButton) t.set_local_position(*origin);
                else t.set_position(*origin);
            }
            eng::Ref<eng::Transform> ref(t);
            std::weak_ptr<ResourceItem> weak = icon;
            // The end point is read once at launch, so an icon does not follow a runner that moves
            // later. The accessors test `ref` because the icon can be gone before the tween ends.
            auto move = eng::tween::to<eng::Vec3>(
                [ref] { return ref ? ref->position() : eng::Vec3{}; },
                [ref](eng::Vec3 p) {
                    if (ref) ref->set_position(p);
                },
                self->transform->position(), kFlySeconds);
            move->set_target(t);
            move->on_complete([weak, arrived] {
                // Counted before the icon is looked at, so an icon that is already gone still
                // counts and the wait below can end.
                ++*arrived;
                if (auto i = weak.lock(); i && !IsNone(i)) i->Dispose();
            });
            eng::tween::scale(t, {kEndScale, kEndScale, kEndScale}, kFlySeconds);
        }
        co_await eng::wait_seconds(kLaunchGap);
    }
    // With three records the launches come at about 0, 0.1 and 0.2 s and the last landing at about
    // 1.2 s. With no records the wait ends at once and the sparkle follows.
    const size_t total = records.size();
    while (*arrived < total) co_await eng::next_frame();
    eng::SceneObject* go = sparkleOn ? sparkleOn() : nullptr;
    if (!go) {
        if (auto self = runner.lock(); self && !IsNone(self)) go = self->gameObject.get();
    }
    if (!go) co_return;
    go->require<ParticleEffectPlayCtrl>().PlayOnce(kSparkle, ZRCallBackVoid([callBack] {
        // The callback may be empty, and calling an empty std::function throws.
        if (callBack) callBack();
    }));
}

}  // namespace resource_fly_in
