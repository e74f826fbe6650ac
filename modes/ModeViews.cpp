#include "modes/ModeViews.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}

void CreatePlayerView::RegisterMembers(eng::rt::ClassBuilder<CreatePlayerView>& c) {
    c.static_field("Command", &CreatePlayerView::Command);
}
void TerritoryView::RegisterMembers(eng::rt::ClassBuilder<TerritoryView>& c) {
    c.static_field("Command", &TerritoryView::Command);
}
void MiracleBuildingGuardView::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardView>& c) {
    c.static_field("Command", &MiracleBuildingGuardView::Command);
}
void EndlessCaveView::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveView>& c) {
    c.static_field("Command", &EndlessCaveView::Command);
}
