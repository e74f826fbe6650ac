#pragma once
// Layout groups place the active children of their rectangle: in a row, in a
// column, or in a grid of equal cells, inside a padding. A content size fitter
// sizes its rectangle to what its group needs; a layout element gives a child
// its own preferred size or takes it out of the layout. Changes only mark the
// layout dirty; the dirty ones are rebuilt once per frame in the canvas phase,
// before the graphics, and force_rebuild lays one rectangle out at once.
// Children are placed from the top-left corner; their anchors and pivots are
// left as they are.
#include <vector>

#include "engine/scene.h"

namespace eng {

class LayoutRect;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// A child's own size for layouts; negative: unset (its rectangle's size).
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    ENG_CLONEABLE(LayoutElement)
    bool ignore_layout = false;
    float preferred_width = -1, preferred_height = -1;
    // A layout group never gives the child less (-1: no minimum).
    float min_width = -1, min_height = -1;
};

class LayoutGroup : public Behaviour {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    RectOffset padding;

    // Queues this group for the next canvas phase.
    void set_dirty();
    // Places the children now.
    virtual void set_layout() = 0;
    // The size the padding and the children need.
    virtual Vec2 preferred_size() const = 0;

    // The active children that take part, in sibling order.
    std::vector<LayoutRect*> layout_children() const;
    static Vec2 preferred_size_of(const LayoutRect& child);

    // Rebuilds the queued groups and fitters (once per frame).
    static void rebuild_dirty();
    // Lays out the group and the fitter on that rectangle's object at once.
    static void force_rebuild(LayoutRect& rect);

protected:
    void on_enable() override;
    void on_disable() override;
    // Puts the child's top-left corner at (x, -y) from the parent's top-left.
    void place_child(LayoutRect& child, float x, float y, const Vec2* size) const;

private:
    friend struct LayoutGroupAccess;
    bool children_changed() const;
    // The children the last layout placed, compared each frame the scene's
    // structure moved: a child added, removed, shown, hidden or moved in the
    // sibling order lays the group out again.
    std::vector<const SceneObject*> laid_;
};

// A row (horizontal) or a column of children with gaps between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    void set_layout() override;
    Vec2 preferred_size() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    ENG_CLONEABLE(HorizontalLayoutGroup)
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    ENG_CLONEABLE(VerticalLayoutGroup)
};

// Equal cells filled along rows (left to right, then down). Flexible: as many
// columns as fit the width; fixed counts of columns or rows otherwise. Every
// child is given the cell size.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;
    ENG_CLONEABLE(GridLayoutGroup)

    Vec2 cell_size{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraint_count = 2;

    // Columns for n children under the constraint.
    int columns_for(int n) const;
    void set_layout() override;
    Vec2 preferred_size() const override;
};

// Sizes its rectangle, per axis, to the preferred size of the group beside it.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;
    ENG_CLONEABLE(ContentSizeFitter)

    FitMode horizontal_fit = FitMode::Unconstrained;
    FitMode vertical_fit = FitMode::Unconstrained;

    void set_dirty();
    void set_layout();

protected:
    void on_enable() override { set_dirty(); }
};

}  // namespace eng
