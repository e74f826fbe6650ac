/*
 * Moves a row or column of fixed cells with the drag and, when the drag ends, eases it to the
 * nearest cell. Init must come first, since it spreads the cells and records the pitch, cell count
 * and rest position that the snapping relies on. Drag ends and direct requests for a cell both
 * finish in SnapTo, which reports the chosen index.
 */
#include "ui/scroll/ScrollFixAreaCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/shortcuts.h"

void ScrollFixAreaCtrl::Init(ZRCallBackInt scrollPointBack) {
    eng::SceneObject* area = ScrollArea.get();
    bool vertical = ScrollArrangement == Arrangement::Vertical;
    _offset = vertical ? CellHeight : CellWidth;
    _originalPos = area ? area->transform().local_position() : eng::Vec3{};
    _halfOffset = _offset * 0.5f;
    _totalCount = area ? area->transform().child_count() : 0;
    _scrollAreaUpdateBack = std::move(scrollPointBack);
    if (!area) return;
    for (int i = 0; i < _totalCount; ++i) {
        eng::Transform& cell = area->transform().child(i);
        float step = static_cast<float>(i);
        // The step is added to the cell's present position, so cells are expected to start
        // stacked, and a second Init would spread them again. A CellWidth of 300 shifts them by 0,
        // 300, 600.
        eng::Vec3 by = vertical ? eng::Vec3{0, CellHeight * step, 0} : eng::Vec3{CellWidth * step, 0, 0};
        cell.set_local_position(cell.local_position() + by);
    }
}

// Has to list the same kinds that on_pointer_event dispatches.
bool ScrollFixAreaCtrl::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    return kind == K::BeginDrag || kind == K::Drag || kind == K::EndDrag;
}

void ScrollFixAreaCtrl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    using K = eng::EventTriggerType;
    if (kind == K::BeginDrag)
        OnBeginDrag(data);
    else if (kind == K::Drag)
        OnDrag(data);
    else if (kind == K::EndDrag)
        OnEndDrag(data);
}

void ScrollFixAreaCtrl::OnBeginDrag(eng::PointerEventData&) {}

void ScrollFixAreaCtrl::OnDrag(eng::PointerEventData& data) {
    if (eng::SceneObject* area = ScrollArea.get()) {
        eng::Transform& t = area->transform();
        eng::Vec3 p = t.local_position();
        if (ScrollArrangement == Arrangement::Vertical)
            p.y += data.delta.y;
        else
            p.x += data.delta.x;
        t.set_local_position(p);
    }
    ScrollDragHandler();
}

void ScrollFixAreaCtrl::OnEndDrag(eng::PointerEventData&) {
    eng::SceneObject* area = ScrollArea.get();
    // A zero pitch would divide by zero below.
    if (!area || !(_offset != 0)) return;
    eng::Vec3 p = area->transform().local_position();
    float d = ScrollArrangement == Arrangement::Vertical ? std::fabs(p.y - _originalPos.y)
                                                         : std::fabs(p.x - _originalPos.x);
    // Adding half a pitch rounds to the nearest cell: at a pitch of 300, a distance of 400 gives 1
    // and 460 gives 2.
    float cells = std::floor((d + _halfOffset) / _offset);
    // Capped before the cast: a far drag must not overflow the index.
    int target = cells >= static_cast<float>(_totalCount) ? _totalCount - 1 : static_cast<int>(cells);
    // Without cells the cap above yields -1, which becomes 0 here.
    SnapTo(std::max(0, target));
}

void ScrollFixAreaCtrl::OnMoveTargetItemIndex(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= _totalCount) return;
    SnapTo(itemIndex);
}

void ScrollFixAreaCtrl::SnapTo(int index) {
    if (eng::SceneObject* area = ScrollArea.get()) {
        // Both arrangements bring cell `index` to the area's origin; the cells
        // lie at +pitch x index inside the area.
        float to = -(_offset * static_cast<float>(index));
        if (ScrollArrangement == Arrangement::Vertical)
            eng::tween::move_local_y(area->transform(), to, EndDragMoveTime);
        else
            eng::tween::move_local_x(area->transform(), to, EndDragMoveTime);
    }
    // Called as soon as the tween has been started, not on its completion, and also when there is
    // no area to move.
    if (_scrollAreaUpdateBack) _scrollAreaUpdateBack(index);
}
