#include "ui/events/InputForwarders.h"

#include "engine/error.h"
#include "engine/log.h"

void InitializePotentialDragHandler::on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) {
    eng::log::info("OnInitializePotentialDrag", this);
}

void ThrowHandlerNotImplemented() { throw eng::NotImplementedError("The method or operation is not implemented."); }
