/*
 * Routes ".asset" files to a decoder chosen by their JSON "type", and gives such decoders checked
 * readers for JSON values. The first registration installs one dispatcher in the store; it looks
 * the kind up at decode time, so kinds registered later are found too. The object and array
 * readers return the value passed in, which must therefore outlive the result.
 */
#include "engine/assets/data_asset.h"

#include <map>

#include <cstring>

#include "engine/crypto.h"
#include "engine/error.h"
#include "engine/json.h"

namespace eng::assets {

namespace {
std::map<std::string, Decoder>& kinds() {
    static std::map<std::string, Decoder> k;
    return k;
}
}  // namespace

void register_data_asset(std::string kind, Decoder decoder) {
    if (!has_decoder(".asset"))
        register_decoder(".asset", [](const std::string& name, std::string_view data, const DecodeContext& ctx) {
            Json j = json::try_parse(data);
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
                throw FormatError("a data asset is a JSON object with a \"type\"");
            auto it = kinds().find(j["type"].get<std::string>());
            if (it == kinds().end()) throw FormatError("unknown data asset type '" + j["type"].get<std::string>() + "'");
            return it->second(name, data, ctx);
        });
    kinds()[std::move(kind)] = std::move(decoder);
}

namespace data {

const Json* field(const Json& object, const char* name, const char* older) {
    if (!object.is_object()) return nullptr;
    // The current name wins when both are present. A field that holds JSON null still counts as
    // found and gives a pointer to that null, not nullptr.
    if (auto it = object.find(name); it != object.end()) return &*it;
    if (older)
        if (auto it = object.find(older); it != object.end()) return &*it;
    return nullptr;
}

std::vector<float> floats(const Json& value, const std::string& what) {
    std::vector<float> out;
    if (value.is_array()) {
        out.reserve(value.size());
        for (const Json& v : value) out.push_back(static_cast<float>(number(v, what)));
        return out;
    }
    // The compact form must have "f32le" as its only key; an object with further fields falls
    // through to the error below.
    if (value.is_object() && value.size() == 1 && value.contains("f32le") && value["f32le"].is_string()) {
        auto bytes = crypto::base64_decode(value["f32le"].get_ref<const std::string&>());
        if (!bytes || bytes->size() % 4 != 0) throw FormatError("\"" + what + "\": bad f32le data");
        out.resize(bytes->size() / 4);
        for (size_t i = 0; i < out.size(); ++i) {
            const uint8_t* b = bytes->data() + 4 * i;
            // Shifting the bytes together gives the same result on a host of either byte order,
            // and memcpy then reuses the bits as a float: 00 00 80 3F becomes 0x3F800000, which is
            // 1.0.
            uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            std::memcpy(&out[i], &u, 4);
        }
        return out;
    }
    throw FormatError("\"" + what + "\" must be an array of numbers or {\"f32le\": ...}");
}

double number(const Json& value, const std::string& what) {
    if (!value.is_number()) throw FormatError("\"" + what + "\" must be a number");
    return value.get<double>();
}

bool boolean(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw FormatError("\"" + what + "\" must be true or false");
    return value.get<bool>();
}

const Json& array(const Json& value, const std::string& what) {
    if (!value.is_array()) throw FormatError("\"" + what + "\" must be an array");
    return value;
}

const Json& object(const Json& value, const std::string& what) {
    if (!value.is_object()) throw FormatError("\"" + what + "\" must be an object");
    return value;
}

}  // namespace data

}  // namespace eng::assets
