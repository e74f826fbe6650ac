/*
 * Answers ray queries against 3D colliders and reports enter and exit between 2D trigger
 * colliders. Ray queries walk the loaded scenes and test each collider's world-aligned box, so a
 * rotated box or a capsule is hit on its bounds rather than its surface. The 2D side registers
 * each collider on construction; once a frame, after late update, check_triggers compares the
 * overlapping pairs with the previous ones and tells the listeners on both objects what changed.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng {

// The capsule is treated as a box along its axis, and that box is then enclosed in a world-aligned
// one. With radius 0.5, height 2, direction 1 and no scaling, half is {0.5, 1, 0.5}; turned 90
// degrees about z, the extents become (1, 0.5, 0.5).
Bounds CapsuleCollider::bounds() const {
    // Used as an array index below, so an out-of-range direction is clamped to x or z.
    const int axis = std::clamp(direction, 0, 2);
    Vec3 scale = Vec3::one();
    Quat rotation{};
    Vec3 world_center = center;
    if (attached()) {
        scale = transform().lossy_scale();
        rotation = transform().rotation();
        world_center = transform().transform_point(center);
    }
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The radius follows the larger of the two scales across the axis.
    const float radius_scale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(radius) * radius_scale;
    float half[3] = {r, r, r};
    // Height includes the round ends, so a capsule shorter than its diameter is as long as a
    // sphere.
    half[axis] = std::max(std::fabs(height) * 0.5f * s[axis], r);
    const Vec3 axes[3] = {rotation.rotate({1, 0, 0}), rotation.rotate({0, 1, 0}), rotation.rotate({0, 0, 1})};
    Vec3 extents{};
    for (int j = 0; j < 3; ++j) {
        extents.x += std::fabs(axes[j].x) * half[j];
        extents.y += std::fabs(axes[j].y) * half[j];
        extents.z += std::fabs(axes[j].z) * half[j];
    }
    return {world_center, extents};
}

Bounds BoxCollider::bounds() const {
    Vec3 lo{}, hi{};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                          center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        const Vec3 w = attached() ? transform().transform_point(corner) : corner;
        // Starting from the first corner rather than from zero keeps the world origin out of the
        // result.
        if (i == 0) lo = hi = w;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::from_min_max(lo, hi);
}

namespace {
// The entry distance of the ray into the box, or a negative value for a miss.
float enter_distance(const Ray& ray, const Bounds& box) {
    const Vec3 d = ray.direction.normalized();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float v[3] = {d.x, d.y, d.z};
    const Vec3 lo3 = box.min(), hi3 = box.max();
    const float lo[3] = {lo3.x, lo3.y, lo3.z}, hi[3] = {hi3.x, hi3.y, hi3.z};
    // Starting at 0 cuts off what lies behind the origin. Along x with a box from 2 to 4, origin 0
    // enters at 2, origin 3 is inside and gives 0, and origin 5 brings t_out to -1 and misses.
    float t_in = 0, t_out = INFINITY;
    for (int i = 0; i < 3; ++i) {
        // The ray is parallel to this pair of faces: dividing is no use, and it lies between them
        // for its whole length or not at all.
        if (std::fabs(v[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1;
            continue;
        }
        float a = (lo[i] - o[i]) / v[i], b = (hi[i] - o[i]) / v[i];
        if (a > b) std::swap(a, b);
        t_in = std::max(t_in, a);
        t_out = std::min(t_out, b);
        if (t_in > t_out) return -1;
    }
    return t_in;
}
}  // namespace

namespace {
// Calls `take(box, distance)` for each collider the ray queries consider that
// the ray enters at a distance in [0, max_distance], in scene order.
template <class F>
void each_ray_entry(const Ray& ray, float max_distance, int layer_mask, F&& take) {
    for (Scene* scene : Scenes::loaded()) {
        for (const Ref<SceneObject>& root : scene->roots()) {
            if (!root) continue;
            for (Collider* collider : root->get_all_in_children<Collider>()) {
                if (!collider->enabled || !(layer_mask & (1 << collider->owner().layer()))) continue;
                Bounds box;
                if (auto* b = dynamic_cast<BoxCollider*>(collider)) box = b->bounds();
                else if (auto* c = dynamic_cast<CapsuleCollider*>(collider)) box = c->bounds();
                else continue;
                const float t = enter_distance(ray, box);
                if (t < 0 || t > max_distance) continue;
                take(collider, t);
            }
        }
    }
}

RaycastHit make_hit(const Ray& ray, Collider* box, float t) {
    // Normalized as in enter_distance, so t is a world distance whatever the direction's length.
    return RaycastHit{box, ray.origin + ray.direction.normalized() * t, t};
}
}  // namespace

bool raycast(const Ray& ray, RaycastHit& hit, int layer_mask) {
    bool found = false;
    each_ray_entry(ray, std::numeric_limits<float>::infinity(), layer_mask, [&](Collider* box, float t) {
        // On equal distances the collider found first stays. The caller's hit is left untouched
        // when nothing is entered.
        if (found && t >= hit.distance) return;
        found = true;
        hit = make_hit(ray, box, t);
    });
    return found;
}

std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance, int layer_mask) {
    std::vector<RaycastHit> hits;
    each_ray_entry(ray, max_distance, layer_mask,
                   [&](Collider* box, float t) { hits.push_back(make_hit(ray, box, t)); });
    // Stable, so hits at equal distance keep scene order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

int raycast_into(const Ray& ray, std::span<RaycastHit> hits, float max_distance, int layer_mask) {
    size_t count = 0;
    each_ray_entry(ray, max_distance, layer_mask, [&](Collider* box, float t) {
        // Insertion into the sorted prefix; a full buffer drops its farthest.
        size_t at = count;
        while (at > 0 && hits[at - 1].distance > t) --at;
        if (at >= hits.size()) return;
        // With room for 2 holding distances 1 and 3, a new 2 gets at = 1 and last = 1 and
        // overwrites the 3. An empty span has already returned above, so size() - 1 cannot wrap.
        const size_t last = std::min(count, hits.size() - 1);
        for (size_t i = last; i > at; --i) hits[i] = hits[i - 1];
        hits[at] = make_hit(ray, box, t);
        if (count < hits.size()) ++count;
    });
    return static_cast<int>(count);
}

}  // namespace eng

// ---------------------------------------------------------------- 2D triggers

namespace eng {
namespace {

struct Triggers2D {
    std::vector<Ref<Collider2D>> colliders;
    // Overlapping pairs of the last check, by handle (a pair's first collider
    // was made first).
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> touching;
};

Triggers2D& triggers() {
    struct Tag;
    return reset_static<Triggers2D, Tag>();
}

void install_check() {
    // The static's initializer runs once, so any number of colliders share one hook.
    static const bool installed = [] {
        Engine::instance().add_frame_hook(Phase::AfterLateUpdate, [] { physics2d::check_triggers(); });
        return true;
    }();
    (void)installed;
}

bool live(const Collider2D* c) {
    return c && c->enabled && c->attached() && !c->owner().destroyed() && c->owner().active_in_hierarchy();
}

// The comparisons include equality: boxes that merely share an edge count as overlapping.
bool overlap(const Collider2D& a, const Collider2D& b) {
    const Collider2D::Box p = a.world_box(), q = b.world_box();
    return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y;
}

void notify(Collider2D& self, Collider2D& other, bool enter) {
    // Only self has to be live: when other was just disabled, self still hears the exit.
    if (!live(&self)) return;
    // Handles are gathered before the first call, because a listener may add or destroy components
    // while the others wait.
    std::vector<Ref<Component>> listeners;
    for (auto& comp : self.owner().components())
        if (!comp->destroyed() && dynamic_cast<TriggerListener2D*>(comp.get())) listeners.emplace_back(comp.get());
    Ref<Collider2D> keep(&other);
    for (auto& r : listeners) {
        Component* comp = r.get();
        Collider2D* o = keep.get();
        if (!comp || !o) continue;
        auto* l = dynamic_cast<TriggerListener2D*>(comp);
        guarded("", [&] { enter ? l->on_trigger_enter_2d(*o) : l->on_trigger_exit_2d(*o); }, comp);
    }
}

// A destroyed side is told nothing, nor is the other side told of it.
void tell_both(const Ref<Collider2D>& a, const Ref<Collider2D>& b, bool enter) {
    if (a && b) notify(*a, *b, enter);
    // The first side's listeners may have destroyed either.
    if (a && b) notify(*b, *a, enter);
}

}  // namespace

Collider2D::Collider2D() {
    install_check();
    triggers().colliders.emplace_back(this);
}

Collider2D::Collider2D(const Collider2D& other) : Collider(other), offset(other.offset), is_trigger(other.is_trigger) {
    install_check();
    triggers().colliders.emplace_back(this);
}

Collider2D::Box BoxCollider2D::world_box() const {
    Vec2 lo{}, hi{};
    for (int i = 0; i < 4; ++i) {
        const Vec3 corner{offset.x + size.x * ((i & 1) ? 0.5f : -0.5f), offset.y + size.y * ((i & 2) ? 0.5f : -0.5f), 0};
        const Vec3 w = attached() ? transform().transform_point(corner) : corner;
        if (i == 0) lo = hi = {w.x, w.y};
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo, hi};
}

void physics2d::check_triggers() {
    Triggers2D& t = triggers();
    // Destroyed colliders leave the list here. Removal keeps the order, which lets pairs be
    // compared as (first, second) between checks without also trying them swapped.
    std::erase_if(t.colliders, [](const Ref<Collider2D>& c) { return !c; });
    std::vector<Ref<Collider2D>> now;
    for (const auto& c : t.colliders)
        if (live(c.get())) now.push_back(c);
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pairs;
    for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = i + 1; j < now.size(); ++j) {
            const Collider2D& a = *now[i];
            const Collider2D& b = *now[j];
            if (&a.owner() == &b.owner() || !(a.is_trigger || b.is_trigger)) continue;
            if (overlap(a, b)) pairs.emplace_back(now[i], now[j]);
        }
    const auto before = std::move(t.touching);
    // Stored before any listener runs. The loops below walk local lists, so a collider made in a
    // callback cannot disturb them and is first considered at the next check.
    t.touching = pairs;
    const auto has = [](const auto& list, const auto& p) { return std::find(list.begin(), list.end(), p) != list.end(); };
    // Exits go out before enters. A collider that was disabled or deactivated is missing from now,
    // so its pairs end here too.
    for (const auto& p : before)
        if (!has(pairs, p)) tell_both(p.first, p.second, false);
    for (const auto& p : pairs)
        if (!has(before, p)) tell_both(p.first, p.second, true);
}

}  // namespace eng
