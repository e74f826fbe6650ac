/*
 * Lays out children in rows, columns or grids and fits rectangles to their content. Requests
 * collect in a queue without duplicates, and rebuild_dirty() works through it, fitters before
 * groups. Each group also records the children it last placed, so a change in the scene's
 * structure can queue it without an explicit request. Placing and measuring share the same child
 * list and size rules, which keeps a fitted rectangle in step with what the group puts in it.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/rect.h"

namespace eng {

namespace {
struct DirtyLayouts {
    std::vector<Ref<Behaviour>> list;
};
DirtyLayouts& dirty_layouts() {
    // Reaching the queue also schedules the canvas update, so a request cannot be queued without
    // it.
    canvas_update::ensure_scheduled();
    return reset_static<DirtyLayouts>();
}
void queue(Behaviour& b) {
    auto& list = dirty_layouts().list;
    for (auto& r : list)
        if (r.get() == &b) return;
    list.emplace_back(&b);
}
// The enabled groups, watched for changes of their children.
struct EnabledGroups {
    std::vector<Ref<Behaviour>> list;
    uint64_t structure = 0;  // the scene's structure when they were last compared
};
EnabledGroups& enabled_groups() { return reset_static<EnabledGroups>(); }
}  // namespace

struct LayoutGroupAccess {
    static bool changed(const LayoutGroup& g) { return g.children_changed(); }
    // Records the placed children in order, for children_changed() to compare against.
    static void laid(LayoutGroup& g) {
        g.laid_.clear();
        for (LayoutRect* c : g.layout_children()) g.laid_.push_back(&c->owner());
    }
};

void LayoutGroup::on_enable() {
    auto& groups = enabled_groups().list;
    if (std::none_of(groups.begin(), groups.end(), [&](const Ref<Behaviour>& r) { return r.get() == this; }))
        groups.emplace_back(this);
    set_dirty();
}

void LayoutGroup::on_disable() {
    // Also drops references whose group is gone.
    std::erase_if(enabled_groups().list, [&](const Ref<Behaviour>& r) { return !r || r.get() == this; });
}

bool LayoutGroup::children_changed() const {
    std::vector<LayoutRect*> now = layout_children();
    // Only the set of children and their order count: swapping two siblings is a change, but a
    // child's new size is not and needs set_dirty().
    if (now.size() != laid_.size()) return true;
    for (size_t i = 0; i < now.size(); ++i)
        if (&now[i]->owner() != laid_[i]) return true;
    return false;
}

void LayoutGroup::set_dirty() {
    queue(*this);
    // A fitter on the same object takes its size from this group, so it has to run again too.
    if (auto* f = owner().get<ContentSizeFitter>()) queue(*f);
}

std::vector<LayoutRect*> LayoutGroup::layout_children() const {
    std::vector<LayoutRect*> out;
    Transform& t = owner().transform();
    for (int i = 0; i < t.child_count(); ++i) {
        SceneObject& c = t.child(i).owner();
        if (!c.active_self()) continue;
        LayoutRect* r = LayoutRect::of(c);
        if (!r) continue;
        // A disabled element is ignored, so its child stays in the layout.
        if (auto* e = c.get<LayoutElement>(); e && e->is_active_and_enabled() && e->ignore_layout) continue;
        out.push_back(r);
    }
    return out;
}

Vec2 LayoutGroup::preferred_size_of(const LayoutRect& child) {
    Vec2 s = child.rect().size();
    if (auto* e = child.owner().get<LayoutElement>(); e && e->is_active_and_enabled()) {
        // A negative value means not set, and the minimum is applied last so that it wins:
        // preferred 40 with minimum 60 gives 60.
        if (e->preferred_width >= 0) s.x = e->preferred_width;
        if (e->preferred_height >= 0) s.y = e->preferred_height;
        if (e->min_width >= 0 && s.x < e->min_width) s.x = e->min_width;
        if (e->min_height >= 0 && s.y < e->min_height) s.y = e->min_height;
    }
    return s;
}

// x and y run right and down from the parent's top left corner, while rectangles have y going up.
// With a parent rectangle at (-100, -50) sized 200 by 100, a child rectangle at (-20, -10) sized
// 40 by 20, x 10 and y 5, the local position is (-70, 35): the child's left edge lands at -90 and
// its top at 45. A null size keeps the child's own.
void LayoutGroup::place_child(LayoutRect& child, float x, float y, const Vec2* size) const {
    if (size) {
        child.set_size_with_current_anchors(LayoutRect::Axis::Horizontal, size->x);
        child.set_size_with_current_anchors(LayoutRect::Axis::Vertical, size->y);
    }
    LayoutRect* self = LayoutRect::of(owner());
    Rect parent = self ? self->rect() : Rect{};
    // Read after the resize, because the offset from the child's origin to its edges depends on
    // its size.
    Rect own = child.rect();
    Vec3 p = child.owner().transform().local_position();
    child.owner().transform().set_local_position(
        {parent.x + x - own.x, parent.y + parent.height - y - (own.y + own.height), p.z});
}

void HorizontalOrVerticalLayoutGroup::set_layout() {
    float at = vertical_ ? padding.top : padding.left;
    for (LayoutRect* c : layout_children()) {
        Vec2 s = preferred_size_of(*c);
        bool own_size = s != c->rect().size();
        if (vertical_)
            place_child(*c, padding.left, at, own_size ? &s : nullptr);
        else
            place_child(*c, at, padding.top, own_size ? &s : nullptr);
        // With left padding 10, widths 50 and 30 and spacing 5, the children start at 10 and 65.
        at += (vertical_ ? s.y : s.x) + spacing;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::preferred_size() const {
    float along = 0, across = 0;
    auto children = layout_children();
    for (LayoutRect* c : children) {
        Vec2 s = preferred_size_of(*c);
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    // Gaps lie only between children, so one child adds none and an empty group measures as its
    // padding.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    return vertical_ ? Vec2{across + padding.horizontal(), along + padding.vertical()}
                     : Vec2{along + padding.horizontal(), across + padding.vertical()};
}

int GridLayoutGroup::columns_for(int n) const {
    if (n <= 0) return 0;
    int count = std::max(1, constraint_count);
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::min(count, n);
        // Rounds up: 7 children in 3 rows need 3 columns.
        case Constraint::FixedRowCount: return (n + count - 1) / count;
        case Constraint::Flexible: break;
    }
    LayoutRect* self = LayoutRect::of(owner());
    float width = self ? self->rect().width : 0;
    float step = cell_size.x + spacing.x;
    // A row of k cells has k - 1 gaps, so one gap is added to the width before dividing: width 320
    // without padding, cells of 100 and gaps of 10 give 330 / 110 = 3. The small addend keeps
    // float rounding from losing a column that fits exactly. A step of zero or less puts all
    // children in one row.
    int fit = step > 0 ? static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / step)) : n;
    return std::clamp(fit, 1, n);
}

void GridLayoutGroup::set_layout() {
    auto children = layout_children();
    int cols = columns_for(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        // Columns are 0 only when there are no children, and then this division is not reached.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        place_child(*children[i], padding.left + col * (cell_size.x + spacing.x),
                    padding.top + row * (cell_size.y + spacing.y), &cell_size);
    }
}

// A flexible grid takes its columns from the current width, so its preferred height depends on
// that width.
Vec2 GridLayoutGroup::preferred_size() const {
    int n = static_cast<int>(layout_children().size());
    int cols = columns_for(n);
    int rows = cols ? (n + cols - 1) / cols : 0;
    auto extent = [](int k, float cell, float gap) { return k ? k * cell + (k - 1) * gap : 0.0f; };
    return {padding.horizontal() + extent(cols, cell_size.x, spacing.x),
            padding.vertical() + extent(rows, cell_size.y, spacing.y)};
}

void ContentSizeFitter::set_dirty() { queue(*this); }

void ContentSizeFitter::set_layout() {
    LayoutRect* self = LayoutRect::of(owner());
    if (!self) return;
    auto* group = owner().get<LayoutGroup>();
    // Without a group both sizes are zero, and a fitted axis shrinks to zero.
    Vec2 preferred = group ? group->preferred_size() : Vec2{};
    // Children have no minimum size here: a minimum is the padding alone.
    Vec2 minimum = group ? Vec2{group->padding.horizontal(), group->padding.vertical()} : Vec2{};
    // Other modes leave the axis as it is.
    auto fit = [&](FitMode mode, LayoutRect::Axis axis, float pref, float min) {
        if (mode == FitMode::PreferredSize) self->set_size_with_current_anchors(axis, pref);
        if (mode == FitMode::MinSize) self->set_size_with_current_anchors(axis, min);
    };
    fit(horizontal_fit, LayoutRect::Axis::Horizontal, preferred.x, minimum.x);
    fit(vertical_fit, LayoutRect::Axis::Vertical, preferred.y, minimum.y);
}

namespace {
void rebuild(Behaviour& b) {
    // A behaviour disabled since its request is skipped and the request is spent; a group queues
    // itself again when enabled.
    if (!b.is_active_and_enabled()) return;
    // The fitter sizes the rectangle first, so the group places into the final size.
    if (auto* f = dynamic_cast<ContentSizeFitter*>(&b)) f->set_layout();
    if (auto* g = dynamic_cast<LayoutGroup*>(&b)) {
        g->set_layout();
        // Recorded after placing, so the next comparison finds no change unless the children
        // differ.
        LayoutGroupAccess::laid(*g);
    }
}
}  // namespace

void LayoutGroup::rebuild_dirty() {
    // A group whose children changed since its last layout is laid out again.
    EnabledGroups& groups = enabled_groups();
    // Child lists are compared only when the scene's structure counter has moved, which spares
    // that work on quiet frames.
    if (groups.structure != SceneEpochs::structure) {
        groups.structure = SceneEpochs::structure;
        std::erase_if(groups.list, [](const Ref<Behaviour>& r) { return !r; });
        for (auto& r : groups.list) {
            // The cast holds because only LayoutGroup::on_enable() adds to this list.
            auto* g = static_cast<LayoutGroup*>(r.get());
            if (g->is_active_and_enabled() && LayoutGroupAccess::changed(*g)) g->set_dirty();
        }
    }
    // Requests made during the pass wait for the next frame.
    auto pending = std::move(dirty_layouts().list);
    dirty_layouts().list.clear();
    // The stable sort moves fitters to the front and otherwise keeps request order. A dead
    // reference casts to null and sorts with the groups.
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        bool fa = dynamic_cast<ContentSizeFitter*>(a.get()), fb = dynamic_cast<ContentSizeFitter*>(b.get());
        return fa && !fb;
    });
    for (auto& r : pending)
        if (Behaviour* b = r.get()) rebuild(*b);
}

// Lays out this one object at once, in the same fitter-then-group order. A request already queued
// stays queued and runs again in the next pass.
void LayoutGroup::force_rebuild(LayoutRect& rect) {
    if (auto* f = rect.owner().get<ContentSizeFitter>()) rebuild(*f);
    if (auto* g = rect.owner().get<LayoutGroup>()) rebuild(*g);
}

}  // namespace eng
