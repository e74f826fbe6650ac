#include "tools/editor/ConditionDialogs.h"

void ConditionSelectDialog::RegisterMembers(eng::rt::ClassBuilder<ConditionSelectDialog>&) {
    UIParamAttribute::Mark(0, &ConditionSelectDialog::callback, "callback");
}

void ConditionEditDialog::RegisterMembers(eng::rt::ClassBuilder<ConditionEditDialog>&) {
    // Seen by the two editors that derive from it.
    UIParamAttribute::Mark(0, &ConditionEditDialog::origin, "origin", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &ConditionEditDialog::callback, "callback", UIParamAccess::Protected);
}
