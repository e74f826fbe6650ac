#pragma once
// Data assets: ".asset" files holding one object of a kind the game defines,
// as JSON {"type": "<kind>", ...the kind's values}. Each kind registers its
// decoder once (registration outlives engine resets, like the decoders of
// files); a file of an unknown kind, or not a JSON object with a "type", is a
// format error.
#include <string>

#include "engine/assets/store.h"

namespace eng::assets {

// Adds or replaces the decoder of a kind; it gets the whole JSON text.
void register_data_asset(std::string kind, Decoder decoder);

}  // namespace eng::assets
