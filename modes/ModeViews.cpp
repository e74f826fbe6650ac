#include "modes/ModeViews.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}
