#pragma once
// Layout rectangles: a UI object's placement relative to its parent's rectangle.
//
// A LayoutRect sits beside the object's Transform and drives its local x and y:
// with the parent rectangle P (in the parent's local space),
//   a0 = P.min + anchor_min * P.size,   a1 = P.min + anchor_max * P.size,
//   size = (a1 - a0) + size_delta,
//   local xy = a0 + (a1 - a0) * pivot + anchored_position,
// and the own rectangle is (-pivot * size, size). The anchored position is read
// back from the transform, so moving the transform moves the rectangle. When a
// rectangle changes, the children keep their anchored positions and follow it.
#include <array>

#include "engine/bounds.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class LayoutRect : public Component {
public:
    using KitSlotClass = LayoutRect;
    static constexpr KitSlot kKitSlot = KitSlot::Rect;
    LayoutRect() : Component(KitSlot::Rect) {}
    LayoutRect(const LayoutRect&) = default;
    ENG_CLONEABLE(LayoutRect)

    // The object's rectangle, or null when it has none.
    static LayoutRect* of(const SceneObject& obj) { return obj.get<LayoutRect>(); }

    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 size_delta() const { return size_delta_; }
    Vec2 anchored_position() const;
    // offset_min = lower-left corner minus a0, offset_max = upper-right minus a1.
    Vec2 offset_min() const;
    Vec2 offset_max() const;

    void set_anchor_min(Vec2 v);
    void set_anchor_max(Vec2 v);
    void set_pivot(Vec2 v);
    void set_size_delta(Vec2 v);
    void set_anchored_position(Vec2 v);
    void set_offset_min(Vec2 v);
    void set_offset_max(Vec2 v);
    // Stores the values as they are, moving nothing (template reading).
    void init(Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 size_delta) {
        SceneEpochs::touch_structure();
        anchor_min_ = anchor_min;
        anchor_max_ = anchor_max;
        pivot_ = pivot;
        size_delta_ = size_delta;
    }
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Makes the rectangle `size` long along the axis, keeping its anchors and
    // pivot (only the size delta changes).
    void set_size_with_current_anchors(Axis axis, float size);
    // Anchors 0..1 and offsets 0: the rectangle covers its parent.
    void stretch_over_parent();

    // In local space: (-pivot * size, size). Kept until the scene's structure
    // or any layout changes (SceneEpochs::structure), as every frame asks.
    Rect rect() const {
        if (memo_.epoch == SceneEpochs::structure) [[likely]]
            return memo_.rect;
        return compute_rect();
    }
    // The same against a known parent rectangle (walks that go down a tree
    // keep the parent's instead of recomputing it up the chain). Not for a
    // root canvas, whose rectangle is its area.
    Rect rect_in(const Rect& parent) const { return rect_against(parent); }
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> local_corners() const;
    std::array<Vec3, 4> world_corners() const;

    // The parent's rectangle in the parent's local space: a parent's
    // LayoutRect, or a root canvas's area; zero size at the origin otherwise.
    Rect parent_rect() const;
    // Re-places the children, keeping their anchored positions, after this
    // rectangle changed from `old_rect` (a root canvas after a screen or scale
    // change; the setters call it themselves).
    void layout_changed_externally(Rect old_rect);

private:
    Rect compute_rect() const;
    Rect rect_against(const Rect& parent) const;
    Vec2 reference_point(const Rect& parent) const;
    void place(Vec2 anchored, const Rect& parent);
    template <class F>
    void edit(F&& change);

    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_delta_{100, 100};
    // The last rect() and the structure epoch it was made in; a copy starts without.
    struct Memo {
        Rect rect;
        uint64_t epoch = 0;
        Memo() = default;
        Memo(const Memo&) {}
        Memo& operator=(const Memo&) {
            epoch = 0;
            return *this;
        }
    };
    mutable Memo memo_;
};


// The box around the rectangles of `root` and of the active objects below it,
// measured in root's own space; empty (zero size at the origin) without any.
Bounds relative_bounds(const Transform& root);
// The box around `rect`'s four corners alone, measured in `space`.
Bounds relative_bounds(const Transform& space, const LayoutRect& rect);

}  // namespace eng
