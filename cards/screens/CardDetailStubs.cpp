#include "cards/screens/CardDetailStubs.h"

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"

void CardDetailPageStub::RegisterMembers(eng::rt::ClassBuilder<CardDetailPageStub>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardDetailPageStub::hero, "hero", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &CardDetailPageStub::group, "group", UIParamAccess::Protected);
}

void CardDetailDialogStub::RegisterMembers(eng::rt::ClassBuilder<CardDetailDialogStub>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardDetailDialogStub::arg0, "arg0", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &CardDetailDialogStub::arg1, "arg1", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &CardDetailDialogStub::arg2, "arg2", UIParamAccess::Protected);
}
