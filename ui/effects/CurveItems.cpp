/*
 * Moves two kinds of UI element to a destination and disposes them there. BezierCurveItem picks
 * its control points once in OnBind and then steps along the curve in OnUpdate. CommonCurveItem
 * hands its whole flight to a tween sequence built in OnBind, whose callbacks hold the item
 * weakly. Both need the destination bound before OnBind runs, and both draw a random duration so
 * that items started together arrive apart.
 */
#include "ui/effects/CurveItems.h"

#include "engine/random.h"
#include "engine/tween/shortcuts.h"
#include "framework/GameObjectHelper.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

void BezierCurveItem::RegisterMembers(eng::rt::ClassBuilder<BezierCurveItem>&) {
    UIParamAttribute::Mark(0, &BezierCurveItem::destination, "destination");
}

void BezierCurveItem::OnBind() {
    eng::LayoutRect* rect = rectTransform();
    origin = rect ? rect->anchored_position() : eng::Vec2{};
    interval = eng::Random::range(1.2f, 2.f);
    float a = eng::Random::range(-1.f, 1.f);
    float b = eng::Random::range(0.5f, 1.f);
    // The bend is up to 800 to either side and 200 to 400 down. From (0, 0) to (1000, 0) with a =
    // 0.5 and b = 0.5 the offset is (400, -200), giving p1 = (400, -200) and p2 = (900, -200).
    eng::Vec2 offset{800 * a, -400 * b};
    p1 = origin + offset;
    p2 = (destination + origin) * 0.5f + offset;
}

void BezierCurveItem::OnUpdate(float deltaTime) {
    if (interval <= 0) return;  // not bound yet
    duration += deltaTime;
    // Once bound, interval is at least 1.2, so the division is by a positive number.
    float t = duration / interval;
    eng::Vec3 at = UIUtils::CalculateCubicBezierPoint(t, {origin.x, origin.y, 0}, {p1.x, p1.y, 0}, {p2.x, p2.y, 0},
                                                      {destination.x, destination.y, 0});
    if (eng::LayoutRect* rect = rectTransform()) rect->set_anchored_position({at.x, at.y});
    if (t >= 1) Dispose();
}

void CommonCurveItem::RegisterMembers(eng::rt::ClassBuilder<CommonCurveItem>&) {
    UIParamAttribute::Mark(0, &CommonCurveItem::destination, "destination");
}

void CommonCurveItem::OnBind() {
    interval = eng::Random::range(1.2f, 1.8f);
    eng::LayoutRect* rect = rectTransform();
    if (!rect || !gameObject) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto seq = eng::tween::sequence();
    seq->set_target(*gameObject);
    seq->append(eng::tween::anchored(*rect, destination, interval));
    // Joined to the move, so shrinking and flying share the same interval and end together.
    seq->join(eng::tween::scale(*transform, eng::Vec3{0.6f, 0.6f, 0.6f}, interval));
    seq->append_callback([weak] {
        auto self = std::static_pointer_cast<CommonCurveItem>(weak.lock());
        if (!self || IsNone(self)) return;
        GameObjectHelper::AcquireComponent<ParticleEffectPlayCtrl>(*self->gameObject).PlayOnce(kArrivalEffect, {});
    });
    // The flash plays on the item itself, so disposal waits 0.2 s for it; the item lives 1.4 to
    // 2.0 s in all.
    seq->append_interval(0.2f);
    seq->append_callback([weak] {
        auto self = std::static_pointer_cast<CommonCurveItem>(weak.lock());
        if (self && !IsNone(self)) self->Dispose();
    });
}
