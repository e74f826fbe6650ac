#include "modes/CollectionDialogs.h"

void CarnetDialog::RegisterMembers(eng::rt::ClassBuilder<CarnetDialog>&) {
    UIParamAttribute::Mark(0, &CarnetDialog::era, "era");
    UIParamAttribute::Mark(1, &CarnetDialog::mapId, "mapId");
    UIParamAttribute::Mark(2, &CarnetDialog::passed, "passed");
}
