/*
 * Moves dragged objects with the pointer and reports drags, drops and hovering through events
 * shared by all instances. At the start of a drag the control either takes it or leaves the whole
 * gesture to the enclosing scroll list. A drop target finds the dragged control through the
 * pointer data and calls OnDropTo; if none has done so by the next frame, a taken drag is reported
 * as dropped on nothing and the state is cleared. Init must run first, since drag events before it
 * are ignored.
 */
#include "ui/events/ZRDragCtrl.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace {
using K = eng::EventTriggerType;

struct DragEvents {
    ZRDragCtrl::PointerEvent begin, drag, end;
    ZRDragCtrl::DropEvent dropped;
    ZRPointerEnterAndExitCtrl::OnPointerEnterEvent enter;
    ZRPointerEnterAndExitCtrl::OnPointerExitEvent exit;
};
DragEvents& events() { return eng::reset_static<DragEvents>(); }
}  // namespace

ZRDragCtrl::PointerEvent& ZRDragCtrl::onBeginDrag() { return events().begin; }
ZRDragCtrl::PointerEvent& ZRDragCtrl::onDrag() { return events().drag; }
ZRDragCtrl::PointerEvent& ZRDragCtrl::onEndDrag() { return events().end; }
ZRDragCtrl::DropEvent& ZRDragCtrl::OnDroped() { return events().dropped; }
ZRPointerEnterAndExitCtrl::OnPointerEnterEvent& ZRPointerEnterAndExitCtrl::onPointerEnter() { return events().enter; }
ZRPointerEnterAndExitCtrl::OnPointerExitEvent& ZRPointerEnterAndExitCtrl::onPointerExit() { return events().exit; }

ZRDragCtrl& ZRDragCtrl::Init(eng::SceneObject& go, ZRDragDirection dragDirection, int flag) {
    auto& ctrl = go.require<ZRDragCtrl>();
    ctrl.dragDirection = dragDirection;
    ctrl.nestedInScrollRect = go.get_in_parent<eng::ScrollRect>();
    eng::SceneObject* above = go.parent();
    // The search starts at the parent, so a canvas on the object itself is not used; with none
    // above, OnDrag reports drags but leaves the position alone.
    eng::Canvas* canvas = above ? above->get_in_parent<eng::Canvas>() : nullptr;
    ctrl.canvasRect = canvas ? eng::LayoutRect::of(canvas->owner()) : nullptr;
    ctrl.inited = true;
    ctrl.flag = flag;
    return ctrl;
}

bool ZRDragCtrl::handles(eng::EventTriggerType kind) const {
    return kind == K::BeginDrag || kind == K::Drag || kind == K::EndDrag;
}

void ZRDragCtrl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (!inited) return;
    switch (kind) {
        case K::BeginDrag: OnBeginDrag(data); break;
        case K::Drag: OnDrag(data); break;
        case K::EndDrag: OnEndDrag(data); break;
        default: break;
    }
}

void ZRDragCtrl::PassToScrollList(eng::EventTriggerType kind, eng::PointerEventData& data) {
    if (eng::ScrollRect* list = nestedInScrollRect.get()) list->on_pointer_event(kind, data);
}

void ZRDragCtrl::OnBeginDrag(eng::PointerEventData& data) {
    // A new drag can begin before the last one's reset has run; left pending, that reset would
    // clear canDragMove in the middle of this drag.
    if (tempCor.valid()) {
        stop_routine(tempCor);
        tempCor = {};
    }
    isDragging = true;
    canDragMove = false;
    isDropToOther = false;
    float dx = std::fabs(data.delta.x), dy = std::fabs(data.delta.y);
    // With a delta of (3, -4), dx is 3 and dy is 4: Vertical takes the drag, Horizontal passes it
    // on. On a tie both take it.
    bool take = dragDirection == ZRDragDirection::AllDirection ||
                (dragDirection == ZRDragDirection::Horizontal && dx >= dy) ||
                (dragDirection == ZRDragDirection::Vertical && dx <= dy);
    if (take) {
        canDragMove = true;
        onBeginDrag().Call(data);
    } else {
        PassToScrollList(K::BeginDrag, data);
    }
}

void ZRDragCtrl::OnDrag(eng::PointerEventData& data) {
    if (!canDragMove) {
        PassToScrollList(K::Drag, data);
        return;
    }
    eng::Vec3 world;
    if (eng::LayoutRect* plane = canvasRect.get())
        if (eng::ui::screen_point_to_world_point_in_rectangle(*plane, data.position, data.press_event_camera.get(),
                                                              world))
            owner().transform().set_position(world);
    onDrag().Call(data);
}

void ZRDragCtrl::OnEndDrag(eng::PointerEventData& data) {
    if (canDragMove)
        onEndDrag().Call(data);
    else
        PassToScrollList(K::EndDrag, data);
    // Waiting a frame leaves canDragMove and isDropToOther readable for a drop event that arrives
    // after the end event.
    tempCor = start_routine(ResetNextFrame());
}

eng::Routine ZRDragCtrl::ResetNextFrame() {
    co_await eng::next_frame();
    // Must come before the flags are cleared, because OnDropTo raises the event only while
    // canDragMove is set.
    if (!isDropToOther) OnDropTo(nullptr);
    isDragging = false;
    canDragMove = false;
    isDropToOther = false;
    tempCor = {};
}

void ZRDragCtrl::OnDropTo(eng::SceneObject* dropObj) {
    isDropToOther = true;
    if (canDragMove) OnDroped().Call(&owner(), dropObj);
}

ZRDropCtrl& ZRDropCtrl::Init(eng::SceneObject& go, int flag) {
    auto& ctrl = go.require<ZRDropCtrl>();
    ctrl.flag = flag;
    return ctrl;
}

void ZRDropCtrl::on_pointer_event(eng::EventTriggerType, eng::PointerEventData& data) {
    eng::SceneObject* dragged = data.pointer_drag.get();
    if (!dragged) return;
    if (auto* source = dragged->get<ZRDragCtrl>()) source->OnDropTo(&owner());
}

void ZRPointerEnterAndExitCtrl::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    eng::SceneObject* dragged = data.pointer_drag.get();
    // Hovering counts only while something else is being dragged; an object passing over itself is
    // ignored.
    if (!dragged || dragged == &owner()) return;
    if (kind == K::PointerEnter)
        onPointerEnter().Call(dragged, &owner());
    else
        onPointerExit().Call(dragged, &owner());
}
