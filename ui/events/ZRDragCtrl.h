#pragma once
// Dragging UI objects onto targets. A source (`ZRDragCtrl`) follows the pointer
// and hands drags in a direction it does not take to the scroll list around it;
// a target (`ZRDropCtrl`) reports drops; `ZRPointerEnterAndExitCtrl` reports a
// dragged object entering or leaving it. All report through class-wide events,
// so one listener serves every instance; the integer `flag`s tell kinds apart.
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui_events.h"
#include "framework/BattleEvent.h"

enum class ZRDragDirection { AllDirection = 0, Horizontal = 1, Vertical = 2 };

class ZRDragCtrl : public eng::Behaviour, public eng::PointerEventHandler {
public:
    ZRDragCtrl() = default;
    // A copy keeps its kind and direction and needs its own Init.
    ZRDragCtrl(const ZRDragCtrl& other)
        : eng::Behaviour(other), flag(other.flag), dragDirection(other.dragDirection) {}
    ENG_CLONEABLE(ZRDragCtrl)

    using PointerEvent = BattleLogic::Event<eng::PointerEventData&>;
    // (dragged object, drop target or null)
    using DropEvent = BattleLogic::Event<eng::SceneObject*, eng::SceneObject*>;
    static PointerEvent& onBeginDrag();
    static PointerEvent& onDrag();
    static PointerEvent& onEndDrag();
    static DropEvent& OnDroped();

    // Takes or adds the source on `go` and (re)initialises it.
    static ZRDragCtrl& Init(eng::SceneObject& go, ZRDragDirection dragDirection, int flag);
    void SetDragDirection(ZRDragDirection direction) { dragDirection = direction; }
    // Called by drop targets; null when the drag ended elsewhere.
    void OnDropTo(eng::SceneObject* dropObj);

    int flag = 0;
    bool isDragging = false;
    ZRDragDirection dragDirection = ZRDragDirection::AllDirection;
    eng::Ref<eng::ScrollRect> nestedInScrollRect;
    eng::Ref<eng::LayoutRect> canvasRect;
    bool inited = false;
    bool canDragMove = false;
    bool isDropToOther = false;
    eng::RoutineHandle tempCor;

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

private:
    void OnBeginDrag(eng::PointerEventData& data);
    void OnDrag(eng::PointerEventData& data);
    void OnEndDrag(eng::PointerEventData& data);
    void PassToScrollList(eng::EventTriggerType kind, eng::PointerEventData& data);
    eng::Routine ResetNextFrame();
};

class ZRDropCtrl : public eng::Behaviour, public eng::PointerEventHandler {
public:
    ZRDropCtrl() = default;
    ZRDropCtrl(const ZRDropCtrl&) = default;
    ENG_CLONEABLE(ZRDropCtrl)

    static ZRDropCtrl& Init(eng::SceneObject& go, int flag);
    int flag = 0;

    bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::Drop; }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;
};

class ZRPointerEnterAndExitCtrl : public eng::Behaviour, public eng::PointerEventHandler {
public:
    ZRPointerEnterAndExitCtrl() = default;
    ZRPointerEnterAndExitCtrl(const ZRPointerEnterAndExitCtrl&) = default;
    ENG_CLONEABLE(ZRPointerEnterAndExitCtrl)

    // (dragGO, enterGO) and (dragGO, exitGO)
    using OnPointerEnterEvent = BattleLogic::Event<eng::SceneObject*, eng::SceneObject*>;
    using OnPointerExitEvent = BattleLogic::Event<eng::SceneObject*, eng::SceneObject*>;
    static OnPointerEnterEvent& onPointerEnter();
    static OnPointerExitEvent& onPointerExit();

    bool handles(eng::EventTriggerType kind) const override {
        return kind == eng::EventTriggerType::PointerEnter || kind == eng::EventTriggerType::PointerExit;
    }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;
};
