#pragma once
// A hero card crossing as an `object` (boxed): its JSON form is the server
// record it was last read from.
#include <string>

#include "cards/CardHeroModel.h"
#include "engine/reflect.h"

template <>
struct eng::rt::BoxedName<CardHeroModel> {
    static std::string full_name() { return "CardHeroModel"; }
};

// Registers the card's JSON form with the object-to-JSON rule; start-up calls it.
void RegisterCardJsonForms();
