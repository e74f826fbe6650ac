#include "tools/editor/EditorDialogs.h"

void EditUnitDialog::RegisterMembers(eng::rt::ClassBuilder<EditUnitDialog>&) {
    UIParamAttribute::Mark(0, &EditUnitDialog::unit, "unit");
    UIParamAttribute::Mark(1, &EditUnitDialog::callback, "callback");
}

void EditMissionDialog::RegisterMembers(eng::rt::ClassBuilder<EditMissionDialog>&) {
    UIParamAttribute::Mark(0, &EditMissionDialog::key, "key");
    UIParamAttribute::Mark(1, &EditMissionDialog::index, "index");
}
