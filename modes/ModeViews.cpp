#include "modes/ModeViews.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}

void DivinationView::RegisterMembers(eng::rt::ClassBuilder<DivinationView>& c) {
    c.static_field("Command", &DivinationView::Command);
}

void PostView::RegisterMembers(eng::rt::ClassBuilder<PostView>& c) { c.static_field("Command", &PostView::Command); }
