/*
 * Wires three drag handlers onto one object: the begin listener adds an IgnoreRaycast component,
 * the end listener removes it, and its presence is the only state kept between them.
 */
#include "ui/events/InputForwarders.h"

#include "engine/error.h"
#include "engine/log.h"
#include "ui/events/IgnoreRaycast.h"

void InitializePotentialDragHandler::on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) {
    eng::log::info("OnInitializePotentialDrag", this);
}

void ThrowHandlerNotImplemented() { throw eng::NotImplementedError("The method or operation is not implemented."); }

void ForwardDragsLettingHitsThrough(eng::SceneObject& go, std::function<void(eng::PointerEventData&)> onDrag) {
    // The listeners hold this reference rather than go, and test it because the object may be gone
    // when they run.
    eng::Ref<eng::SceneObject> object(go);
    go.add<DragHandler>().onDrag.AddListener([onDrag = std::move(onDrag)](eng::PointerEventData& data) {
        if (onDrag) onDrag(data);
    });
    go.add<BeginDragHandler>().onBeginDrag.AddListener([object](eng::PointerEventData&) {
        if (object && !object->get<IgnoreRaycast>()) object->add<IgnoreRaycast>();
    });
    go.add<EndDragHandler>().onEndDrag.AddListener([object](eng::PointerEventData&) {
        if (!object) return;
        if (auto* filter = object->get<IgnoreRaycast>()) eng::destroy_now(*filter);
    });
}
