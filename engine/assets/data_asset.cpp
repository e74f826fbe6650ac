#include "engine/assets/data_asset.h"

#include <map>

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

}  // namespace eng::assets
