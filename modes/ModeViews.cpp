/*
 * Stores the navigation parameter a view is entered with, empty when there is no model, then
 * signals completion.
 */
#include "modes/ModeViews.h"

#include <memory>

#include "framework/CallRecord.h"
#include "services/guidance/GuidanceControllers.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}

void PostView::RegisterMembers(eng::rt::ClassBuilder<PostView>& c) { c.static_field("Command", &PostView::Command); }
