#pragma once
// Data assets: ".asset" files holding one object of a kind the game defines,
// as JSON {"type": "<kind>", ...the kind's values}. Each kind registers its
// decoder once (registration outlives engine resets, like the decoders of
// files); a file of an unknown kind, or not a JSON object with a "type", is a
// format error.
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/json.h"

namespace eng::assets {

// Adds or replaces the decoder of a kind; it gets the whole JSON text.
void register_data_asset(std::string kind, Decoder decoder);

// Reading helpers for decoders. Every failure is a FormatError naming the field.
namespace data {
// The value stored under `name`, else under the older name a kind was once
// stored with (`older` may be null); null when neither is there.
const Json* field(const Json& object, const char* name, const char* older = nullptr);
// An array of numbers, or the compact form {"f32le":"<base64>"}: the floats'
// 32-bit little-endian bytes, Base64. `what` names the field in messages.
std::vector<float> floats(const Json& value, const std::string& what);
// A number (any JSON number) or a boolean, checked.
double number(const Json& value, const std::string& what);
bool boolean(const Json& value, const std::string& what);
const Json& array(const Json& value, const std::string& what);
const Json& object(const Json& value, const std::string& what);
}  // namespace data

}  // namespace eng::assets
