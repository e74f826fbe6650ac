#include "tools/editor/EditorDialogs.h"

void EditMissionDialog::RegisterMembers(eng::rt::ClassBuilder<EditMissionDialog>&) {
    UIParamAttribute::Mark(0, &EditMissionDialog::key, "key");
    UIParamAttribute::Mark(1, &EditMissionDialog::index, "index");
}
