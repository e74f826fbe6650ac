// The resource icons that fly into a map unit: a UI helper over the flow items
// and the player's resource items, defined here above both.
#include "engine/error.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "flow/core/FlowBaseItem.h"
#include "player/ResRecord.h"
#include "player/ResourceItem.h"
#include "ui/core/UIUtils.h"

namespace {
constexpr int kSubmitEffectLayer = 18;
}  // namespace

void UIUtils::PlaySubmitEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, Done callBack) {
    // Without icons no tween would ever complete, so the callback has to run here or the caller
    // would wait for good.
    if (records.empty()) {
        if (callBack) callBack();
        return;
    }
    eng::Camera* cam = UIUtils::mapCamera()();
    auto root = UIRoot::Instance();
    eng::LayoutRect* rootRect = root ? root->rectTransform() : nullptr;
    if (!cam || !rootRect || !unit.transform)
        throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::Vec2 size = rootRect->rect().size();
    // The start is the middle of the root rectangle moved by (326, 2): for a 1920 x 1080 rectangle
    // that is the screen point (1286, 542).
    eng::Vec3 start = cam->screen_to_world_point({326 + size.x / 2, 2 + size.y / 2});
    eng::Vec3 end = unit.transform->position();
    // Counts the icons that arrived; the callback runs after the last one.
    auto arrived = std::make_shared<size_t>(0);
    // Taken by value for the callbacks below, because `records` is only a reference and the tweens
    // complete after this call has returned.
    size_t total = records.size();
    for (const ResRecord& record : records) {
        auto item = CreateUIElementWithParams<ResourceItem>(unit.transform.get(), ResourceItem::kPath, {});
        eng::SceneObject& go = *item->gameObject;
        auto* canvas = go.get<eng::Canvas>();
        if (!canvas) canvas = &go.add<eng::Canvas>();
        canvas->override_sorting = true;
        canvas->sorting_order = 1;
        go.set_layer(kSubmitEffectLayer);
        item->BindValue(record, false, true);
        eng::Transform& t = go.transform();
        t.set_position(start);
        // Both tween functions test this reference each time: the icon is a child of the unit and
        // can be destroyed with it in mid-flight.
        eng::Ref<eng::Transform> ref(t);
        auto move = eng::tween::to<eng::Vec3>(
            [ref] { return ref ? ref->position() : eng::Vec3{}; },
            [ref](eng::Vec3 p) {
                if (ref) ref->set_position(p);
            },
            end, 1.0f);
        move->set_target(t);
        std::weak_ptr<ResourceItem> weak = item;
        move->on_complete([weak, arrived, total, callBack] {
            if (auto i = weak.lock(); i && !IsNone(i)) i->Dispose();
            // The arrival counts even when its item is already gone, so an icon lost early does
            // not hold back the callback.
            if (++*arrived == total && callBack) callBack();
        });
        eng::tween::scale(t, {0.2f, 0.2f, 0.2f}, 1.0f);
    }
}
