/*
 * Each late update compares the content's position with the target kept in the proxy; while they
 * differ it reshapes the items and, unless a drag is on, eases the content one step closer.
 * OnUpdateContentPosition derives that target from the centred index, so both ways of centring, a
 * drag end and SetUpdateItemCenter, set the index first and the target second. The two classes
 * find each other through their common object and share the target and the drag flag. Without a
 * content or a proxy the late step does nothing.
 */
#include "ui/scroll/ScrollRectCenter.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/smooth_damp.h"

namespace {
constexpr float kRestDistance = 0.1f;
// Stands in for a range of zero, because UpdateItemTransform divides by the range.
constexpr float kMinRange = 0.0001f;
}  // namespace

// ---------------------------------------------------------------- ScrollRectCenter

ScrollRectCenterProxy* ScrollRectCenter::scrollRectCenterProxy() const { return owner().get<ScrollRectCenterProxy>(); }

void ScrollRectCenter::awake() {
    if (eng::SceneObject* c = content.get()) c->transform().set_local_position({});
}

void ScrollRectCenter::late_update() {
    eng::SceneObject* c = content.get();
    ScrollRectCenterProxy* proxy = scrollRectCenterProxy();
    if (!c || !proxy) return;
    eng::LayoutRect* rect = eng::LayoutRect::of(*c);
    if (!rect) return;
    eng::Transform& t = c->transform();
    float target = proxy->contentTargetPosition;
    if (vertical) {
        // Close enough counts as arrived: the step ends before the reshaping too, so a resting
        // list costs no work per item.
        if (std::fabs(t.local_position().y - target) <= kRestDistance) return;
        proxy->UpdateAllCotentItemTransform();
    } else if (horizontal) {
        if (std::fabs(t.local_position().x - target) <= kRestDistance) return;
        proxy->UpdateAllCotentItemTransform();
    }
    // Items keep changing shape under the finger, but the glide waits; otherwise it would pull the
    // content towards the old target during the drag.
    if (proxy->isDraging) return;
    // Unscaled time lets the list settle even while the game's time scale is zero.
    float dt = eng::Time::unscaled_delta_time();
    if (vertical) {
        eng::Vec3 local = t.local_position();
        eng::Vec2 anchored = rect->anchored_position();
        // smooth_damp keeps its speed in currentVelocity from one frame to the next, so the field
        // must not be reset in the middle of a glide.
        float x = eng::smooth_damp(local.x, anchored.x, currentVelocity.x, kGlideTime, dt);
        float y = eng::smooth_damp(local.y, target, currentVelocity.y, kGlideTime, dt);
        t.set_local_position({x, y, 0});
    } else if (horizontal) {
        eng::Vec2 anchored = rect->anchored_position();
        float x = eng::smooth_damp(anchored.x, target, currentVelocity.x, kGlideTime, dt);
        float y = eng::smooth_damp(anchored.y, anchored.y, currentVelocity.y, kGlideTime, dt);
        rect->set_anchored_position({x, y});
    }
}

// ---------------------------------------------------------------- ScrollRectCenterProxy

void ScrollRectCenterProxy::start() {
    if (eng::ScrollRect* s = scrollRect()) s->movement_type = eng::ScrollRect::MovementType::Elastic;
}

eng::GridLayoutGroup* ScrollRectCenterProxy::ContentLayoutGroup() const {
    eng::ScrollRect* s = scrollRect();
    eng::SceneObject* c = s ? s->content.get() : nullptr;
    return c ? c->get<eng::GridLayoutGroup>() : nullptr;
}

// A content 800 wide with four items gives 200. An empty content gives 0, which the two range
// methods turn into kMinRange.
float ScrollRectCenterProxy::ItemSpacingLength() const {
    eng::ScrollRect* s = scrollRect();
    eng::SceneObject* c = s ? s->content.get() : nullptr;
    eng::LayoutRect* r = c ? eng::LayoutRect::of(*c) : nullptr;
    int n = c ? c->transform().child_count() : 0;
    if (!r || n == 0) return 0;
    eng::Rect rect = r->rect();
    return (s->vertical ? rect.height : rect.width) / static_cast<float>(n);
}

float ScrollRectCenterProxy::RatioScaleRange() const {
    // With the default of 2 and a spacing of 200, items shrink over a distance of 400 from the
    // marker.
    float r = TransformationScaleRang * ItemSpacingLength();
    return r == 0 ? kMinRange : r;
}

float ScrollRectCenterProxy::RatioAlphaRange() const {
    float r = TransformationAlphaRang * ItemSpacingLength();
    return r == 0 ? kMinRange : r;
}

void ScrollRectCenterProxy::InitComponent(BattleLogic::Event<int>::Handler onItemCenter) {
    if (eng::ScrollRect* s = scrollRect())
        if (eng::SceneObject* c = s->content.get())
            if (eng::LayoutRect* r = eng::LayoutRect::of(*c)) r->set_anchored_position({});
    OnItemCenter.AddListener(std::move(onItemCenter));
    // The reshaping reads the content's size and the items' positions, so it waits until the end
    // of the frame, after the changes made during it.
    start_routine(UpdateItemsAtEndOfFrame());
}

eng::Routine ScrollRectCenterProxy::UpdateItemsAtEndOfFrame() {
    co_await eng::end_of_frame();
    UpdateAllCotentItemTransform();
}

// Only the lower end is clamped, so the caller must keep the index below the number of items; a
// larger one puts the target beyond the last item.
void ScrollRectCenterProxy::SetUpdateItemCenter(int index) { start_routine(CenterAtEndOfFrame(std::max(0, index))); }

eng::Routine ScrollRectCenterProxy::CenterAtEndOfFrame(int index) {
    co_await eng::end_of_frame();
    ChangeCenter(index);
    // Runs even when ChangeCenter found the same index, so the target is worked out again from the
    // grid's present sizes.
    OnUpdateContentPosition();
}

void ScrollRectCenterProxy::ChangeCenter(int index) {
    // The index starts at 0, so centring item 0 on a fresh proxy does not call the listeners.
    if (index == centerItemIndex) return;
    // Stored before the call, so a listener that reads centerItemIndex sees the new value;
    // contentTargetPosition still holds the old target at that point.
    centerItemIndex = index;
    OnItemCenter.Call(index);
}

void ScrollRectCenterProxy::OnUpdateContentPosition() {
    eng::ScrollRect* s = scrollRect();
    eng::GridLayoutGroup* grid = ContentLayoutGroup();
    eng::SceneObject* c = s ? s->content.get() : nullptr;
    eng::LayoutRect* r = c ? eng::LayoutRect::of(*c) : nullptr;
    if (!s || !grid || !r) return;
    eng::Rect rect = r->rect();
    float index = static_cast<float>(centerItemIndex);
    // For a width of 1000, pivot 0.5, cell 180 and spacing 20, index 0 gives 500 and index 2 gives
    // 500 - 200 * 2 = 100.
    if (s->horizontal)
        contentTargetPosition = rect.width * r->pivot().x - (grid->cell_size.x + grid->spacing.x) * index;
    else if (s->vertical)
        contentTargetPosition = rect.height * r->pivot().y - (grid->cell_size.y + grid->spacing.y) * index;
}

bool ScrollRectCenterProxy::handles(eng::EventTriggerType kind) const {
    return kind == eng::EventTriggerType::Drag || kind == eng::EventTriggerType::EndDrag;
}

void ScrollRectCenterProxy::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (kind == eng::EventTriggerType::Drag)
        OnDrag(data);
    else if (kind == eng::EventTriggerType::EndDrag)
        OnEndDrag(data);
}

void ScrollRectCenterProxy::OnDrag(eng::PointerEventData&) {
    UpdateAllCotentItemTransform();
    isDraging = true;
}

void ScrollRectCenterProxy::OnEndDrag(eng::PointerEventData&) {
    int index = CalculateProximalItemIndex();
    // Without a marker the index is -1: the old centre and target stay, and the content glides
    // back to them once the flag drops.
    if (index >= 0) {
        ChangeCenter(index);
        OnUpdateContentPosition();
    }
    // Cleared last, so that the next late step already glides to the new target.
    isDraging = false;
}

void ScrollRectCenterProxy::UpdateAllCotentItemTransform() {
    eng::ScrollRect* s = scrollRect();
    eng::SceneObject* c = s ? s->content.get() : nullptr;
    // UpdateItemTransform uses the scroll rect and the marker unchecked and relies on this test.
    if (!c || !CenterTransform) return;
    eng::Transform& t = c->transform();
    for (int i = 0; i < t.child_count(); ++i) UpdateItemTransform(t.child(i).owner());
}

void ScrollRectCenterProxy::UpdateItemTransform(eng::SceneObject& item) {
    eng::ScrollRect* s = scrollRect();
    eng::Vec3 at = item.transform().position(), marker = CenterTransform->owner().transform().position();
    float d = s->vertical ? std::fabs(at.y - marker.y) : std::fabs(at.x - marker.x);
    float scaleRange = RatioScaleRange(), alphaRange = RatioAlphaRange();
    // Clamping keeps the ratios within 0 to 1: with a range of 400, an item 100 away gets 0.75 and
    // one 400 or more away gets 0. The ranges must not be negative, since std::clamp needs its low
    // bound to be no higher than its high one.
    float sd = std::clamp(d, 0.0f, scaleRange), ad = std::clamp(d, 0.0f, alphaRange);
    // Each test excludes only the opposite type, so Both passes the two of them.
    if (transformationType != TransformationType::Alpha) {
        float f = 1 - sd / scaleRange;
        item.transform().set_local_scale({f, f, f});
    }
    if (transformationType != TransformationType::Scale) item.require<eng::CanvasGroup>().alpha = 1 - ad / alphaRange;
}

int ScrollRectCenterProxy::CalculateProximalItemIndex() {
    if (!CenterTransform) {
        eng::log::error("中心参照物体不能为空", &owner());
        return -1;
    }
    eng::ScrollRect* s = scrollRect();
    eng::SceneObject* c = s ? s->content.get() : nullptr;
    // Unlike a missing marker, a missing content yields 0, which OnEndDrag accepts as a valid
    // index.
    if (!c) return 0;
    eng::Transform& t = c->transform();
    eng::Vec3 marker = CenterTransform->owner().transform().position();
    auto nearest = [&](bool alongY) {
        int best = 0;
        float bestDistance = 0;
        for (int i = 0; i < t.child_count(); ++i) {
            eng::Vec3 p = t.child(i).position();
            float d = alongY ? std::fabs(p.y - marker.y) : std::fabs(p.x - marker.x);
            if (i == 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    };
    int index = 0;
    if (s->horizontal) index = nearest(false);
    if (s->vertical) index = nearest(true);
    return index;
}
