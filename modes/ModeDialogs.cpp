/*
 * Ties the upstar dialog's type, image path and star addition to parameter positions 0, 1 and 2.
 */
#include "modes/ModeDialogs.h"

void DomainUpstarDialog::RegisterMembers(eng::rt::ClassBuilder<DomainUpstarDialog>&) {
    UIParamAttribute::Mark(0, &DomainUpstarDialog::type, "type");
    UIParamAttribute::Mark(1, &DomainUpstarDialog::imagePath, "imagePath");
    UIParamAttribute::Mark(2, &DomainUpstarDialog::starAddition, "starAddition");
}
