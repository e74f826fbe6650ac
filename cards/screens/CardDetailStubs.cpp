/*
 * Exposes the three recorded show arguments as protected, numbered UI parameters, 0 to 2; the
 * class builder itself is left untouched.
 */
#include "cards/screens/CardDetailStubs.h"

void CardDetailDialogStub::RegisterMembers(eng::rt::ClassBuilder<CardDetailDialogStub>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardDetailDialogStub::arg0, "arg0", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &CardDetailDialogStub::arg1, "arg1", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &CardDetailDialogStub::arg2, "arg2", UIParamAccess::Protected);
}
