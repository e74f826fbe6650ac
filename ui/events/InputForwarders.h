#pragma once
// Components that hand the UI kit's pointer events on to subscribers, for
// scripts that are plain objects. One type per handler kind: eight forward
// the record to their callback (subscribers in subscription order; nothing
// without one), one only logs, the rest are not implemented and raise, which
// the event system's guard logs.
#include <functional>

#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/BattleEvent.h"

// The callback of a forwarding type; a copied component starts without subscribers.
using PointerEventCallback = BattleLogic::Event<eng::PointerEventData&>;

#define ZR_FORWARDER(Name, Kind, field)                                                             \
    class Name : public eng::Behaviour, public eng::PointerEventHandler {                           \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name& other) : eng::Behaviour(other) {}                                          \
        ENG_CLONEABLE(Name)                                                                         \
        PointerEventCallback field;                                                                 \
        bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::Kind; } \
        void on_pointer_event(eng::EventTriggerType, eng::PointerEventData& data) override { field.Call(data); } \
    };

ZR_FORWARDER(PointerClickHandler, PointerClick, onPointerClick)
ZR_FORWARDER(PointerDownHandler, PointerDown, onPointerDown)
ZR_FORWARDER(PointerUpHandler, PointerUp, onPointerUp)
ZR_FORWARDER(PointerEnterHandler, PointerEnter, onPointerEnter)
ZR_FORWARDER(PointerExitHandler, PointerExit, onPointerExit)
ZR_FORWARDER(BeginDragHandler, BeginDrag, onBeginDrag)
ZR_FORWARDER(DragHandler, Drag, onDrag)
ZR_FORWARDER(EndDragHandler, EndDrag, onEndDrag)
#undef ZR_FORWARDER

// Writes "OnInitializePotentialDrag" to the log.
class InitializePotentialDragHandler : public eng::Behaviour, public eng::PointerEventHandler {
public:
    InitializePotentialDragHandler() = default;
    InitializePotentialDragHandler(const InitializePotentialDragHandler&) = default;
    ENG_CLONEABLE(InitializePotentialDragHandler)
    bool handles(eng::EventTriggerType kind) const override {
        return kind == eng::EventTriggerType::InitializePotentialDrag;
    }
    void on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) override;
};

// Raises NotImplementedException ("The method or operation is not implemented.").
[[noreturn]] void ThrowHandlerNotImplemented();

#define ZR_STUB_HANDLER(Name, Kind)                                                                 \
    class Name : public eng::Behaviour, public eng::PointerEventHandler {                           \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
        ENG_CLONEABLE(Name)                                                                         \
        bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::Kind; } \
        void on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) override { ThrowHandlerNotImplemented(); } \
    };

ZR_STUB_HANDLER(DropHandler, Drop)
ZR_STUB_HANDLER(ScrollHandler, Scroll)
ZR_STUB_HANDLER(SelectHandler, Select)
ZR_STUB_HANDLER(DeselectHandler, Deselect)
ZR_STUB_HANDLER(UpdateSelectedHandler, UpdateSelected)
ZR_STUB_HANDLER(MoveHandler, Move)
ZR_STUB_HANDLER(SubmitHandler, Submit)
ZR_STUB_HANDLER(CancelHandler, Cancel)
#undef ZR_STUB_HANDLER

// Drags on `go` go to `onDrag`; from a drag's beginning to its end the object
// lets pointer hits through (IgnoreRaycast), so what lies below it is found.
void ForwardDragsLettingHitsThrough(eng::SceneObject& go, std::function<void(eng::PointerEventData&)> onDrag);
