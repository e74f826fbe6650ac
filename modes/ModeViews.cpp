#include "modes/ModeViews.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}

void CreatePlayerView::RegisterMembers(eng::rt::ClassBuilder<CreatePlayerView>& c) {
    c.static_field("Command", &CreatePlayerView::Command);
}
