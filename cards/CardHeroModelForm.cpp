/*
 * Lets hero cards convert to JSON; one without a record converts to null.
 */
#include "cards/CardHeroModelForm.h"

#include "framework/ZRObjectJson.h"

void RegisterCardJsonForms() {
    ZRObjectJson::RegisterForm<CardHeroModel>(
        [](const CardHeroModel& card) { return card.dirtyData ? *card.dirtyData : eng::Json(nullptr); });
}
