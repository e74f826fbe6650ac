#include "modes/CollectionDialogs.h"

void CarnetDialog::RegisterMembers(eng::rt::ClassBuilder<CarnetDialog>&) {
    UIParamAttribute::Mark(0, &CarnetDialog::era, "era");
    UIParamAttribute::Mark(1, &CarnetDialog::mapId, "mapId");
    UIParamAttribute::Mark(2, &CarnetDialog::passed, "passed");
}

void MuseumItemInfoDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumItemInfoDialog>&) {
    UIParamAttribute::Mark(0, &MuseumItemInfoDialog::openType, "openType");
    UIParamAttribute::Mark(1, &MuseumItemInfoDialog::itemId, "itemId");
    UIParamAttribute::Mark(2, &MuseumItemInfoDialog::extra, "extra");
}

void MuseumItemActivationDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumItemActivationDialog>&) {
    UIParamAttribute::Mark(0, &MuseumItemActivationDialog::data, "data");
    UIParamAttribute::Mark(1, &MuseumItemActivationDialog::closeCallback, "closeCallback");
}
