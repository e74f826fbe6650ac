/*
 * Adjusts UI children and scroll contents by arithmetic on top of what the layout components give:
 * it slants a grid's children, stretches a content to its grid's line count, eases a scroll view
 * to its nearest slot, and wires a controller to its recycling list. The components share no state
 * with one another. For the snapping one, awake computes the slots, the end of a drag picks one as
 * the target, and late_update moves the content there over the following frames.
 */
#include "ui/lists/LayoutHelpers.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/UIWarpContent.h"

void UIGridSlantLayout::SetSlantLayout() {
    if (!GridLayout) {
        eng::log::error("there is no grid layout !!!", &owner());
        return;
    }
    // Switching the grid off and on makes it place its children afresh. Slant adds its shifts to
    // the positions it finds, so an earlier slant must be gone first.
    GridLayout->set_enabled(false);
    GridLayout->set_enabled(true);
    start_routine(Slant());
}

eng::Routine UIGridSlantLayout::Slant() {
    eng::Transform& t = GridLayout ? GridLayout->owner().transform() : owner().transform();
    HorizontalSlantValue = t.child_count() == 6 ? 45 : 0;
    // The grid gets a frame to place the children. It is then switched off, or its next layout
    // would undo the slant.
    co_await eng::next_frame();
    if (!GridLayout) co_return;
    GridLayout->set_enabled(false);
    eng::Transform& grid = GridLayout->owner().transform();
    for (int i = 0; i < grid.child_count(); ++i) {
        eng::Transform& c = grid.child(i);
        eng::Vec3 p = c.local_position();
        // With a VerticalSlantValue of 4, the third child (i = 2) at y = 76 moves right by 21 * 10
        // / 21 = 10 and up by 8; a child below y = 55 moves left.
        c.set_local_position(p + eng::Vec3{(p.y - 55) * 10 / 21, VerticalSlantValue * static_cast<float>(i), 0});
    }
}

void ScrollGridAutoSetup::update() {
    if (!refreshGrid) return;
    refreshGrid = false;
    RefreshGrid();
}

void ScrollGridAutoSetup::RefreshGrid() {
    auto* grid = owner().get_in_children<eng::GridLayoutGroup>(true);
    if (!grid) {
        eng::log::error("没有找到GridLayoutGroup控件！", &owner());
        return;
    }
    // The count is a divisor below, so zero has to stop here.
    if (grid->constraint_count == 0) {
        eng::log::error("Grid的constraintCount不能为0！", &owner());
        return;
    }
    auto* scroll = owner().get<eng::ScrollRect>();
    if (!scroll) {
        eng::log::error("没有找到ScrollRect控件！", &owner());
        return;
    }
    eng::LayoutRect* content = scroll->content ? eng::LayoutRect::of(*scroll->content) : nullptr;
    if (!content) return;
    int children = grid->owner().transform().child_count();
    // Rounds up so that a part-filled line counts: 7 children at 3 per line give (7 + 2) / 3 = 3
    // lines. With cells of 100, spacing 10 and spaceEnd 20, the content becomes 20 + 110 * 3 = 350
    // long.
    int lines = (children + grid->constraint_count - 1) / grid->constraint_count;
    eng::Vec2 size = content->rect().size();
    if (isHorizontal) {
        size.x = spaceEnd + (grid->cell_size.x + grid->spacing.x) * static_cast<float>(lines);
        content->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, size.x);
    } else {
        size.y = spaceEnd + (grid->cell_size.y + grid->spacing.y) * static_cast<float>(lines);
        content->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, size.y);
    }
    eng::log::info(fmt::format("RefreshGrid:自动设置：({:.1f}, {:.1f})", size.x, size.y), &owner());
}

void AutoCenterChild::awake() {
    auto* scroll = owner().get<eng::ScrollRect>();
    if (!scroll) {
        eng::log::error("CenterOnChild: No ScrollRect", &owner());
        return;
    }
    _scrollView = scroll;
    _content = scroll->content;
    auto* grid = _content ? _content->get_in_children<eng::GridLayoutGroup>(true) : nullptr;
    if (!grid) {
        eng::log::error("CenterOnChild: No GridLayoutGroup on the ScrollRect's content", &owner());
        return;
    }
    _grid = &grid->owner();
    scroll->movement_type = eng::ScrollRect::MovementType::Unrestricted;
    float step = grid->cell_size.x + grid->spacing.x;
    int n = std::max(1, grid->owner().transform().child_count());
    _childrenPos.clear();
    // Slot i is the content x at which child i rests: cells of 200 with spacing 20 give 0, -220,
    // -440. An empty grid still gets one slot. Children added after awake get none.
    for (int i = 0; i < n; ++i) _childrenPos.push_back(-step * static_cast<float>(i));
}

int AutoCenterChild::add_onCenter(OnCenterHandler h) {
    // Ids count up from 1 and are not handed out again, so removing one handler leaves the other
    // ids valid.
    onCenter.emplace_back(++lastHandlerId, std::move(h));
    return lastHandlerId;
}

void AutoCenterChild::remove_onCenter(int id) {
    std::erase_if(onCenter, [id](const auto& e) { return e.first == id; });
}

bool AutoCenterChild::handles(eng::EventTriggerType kind) const {
    return kind == eng::EventTriggerType::Drag || kind == eng::EventTriggerType::EndDrag;
}

void AutoCenterChild::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData&) {
    if (kind == eng::EventTriggerType::Drag) {
        _centering = false;
        return;
    }
    if (!_scrollView || !_content || _childrenPos.empty()) return;
    _scrollView->stop_movement();
    float x = _content->transform().local_position().x;
    // At x = -300 the slots 0, -220 and -440 are 300, 80 and 140 away, so slot 1 wins. On a tie
    // the lower index stays.
    size_t best = 0;
    for (size_t i = 1; i < _childrenPos.size(); ++i)
        if (std::abs(_childrenPos[i] - x) < std::abs(_childrenPos[best] - x)) best = i;
    _targetPos = _childrenPos[best];
    eng::SceneObject* child = nullptr;
    if (_grid && static_cast<int>(best) < _grid->transform().child_count())
        child = &_grid->transform().child(static_cast<int>(best)).owner();
    // Handlers may add or remove handlers while they run, so the loop goes over a copy.
    auto handlers = onCenter;
    for (auto& [id, h] : handlers)
        if (h) h(static_cast<int>(best), child);
    _centering = true;
}

void AutoCenterChild::late_update() {
    if (!_centering || !_content) return;
    eng::Transform& t = _content->transform();
    eng::Vec3 p = t.local_position();
    // Covers a share of the remaining distance: speed 9 and a frame of 0.02 s give 0.18, so 80
    // units shrink to 65.6. The cap at 1 keeps a long frame from overshooting.
    float f = std::min(1.0f, centerSpeed * eng::Time::delta_time());
    p.x += (_targetPos - p.x) * f;
    t.set_local_position(p);
    if (std::abs(p.x - _targetPos) < 0.01f) _centering = false;
}

void ZRBaseLayoutCtrl::Init(int listCount, float itemScale) {
    warpContent = owner().get_in_children<UIWarpContent>(true);
    if (!warpContent) return;
    // The callback looks the controller up at each call, so the list does nothing with it once it
    // has been destroyed.
    eng::Ref<ZRBaseLayoutCtrl> self(this);
    warpContent->onInitializeItem = [self](eng::SceneObject& go, int i) {
        if (ZRBaseLayoutCtrl* c = self.get()) c->OnInitializeItem(go, i);
    };
    warpContent->itemScale = itemScale;
    warpContent->Init(listCount);
}

void ZRBaseLayoutCtrl::OnInitializeItem(eng::SceneObject&, int) {}

void ZRBaseLayoutCtrl::DoAfterRefre() { isChanged = true; }

void ZRBaseLayoutCtrl::clearAll() {
    if (warpContent) warpContent->ClearAll();
}
