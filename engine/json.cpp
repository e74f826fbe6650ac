#include "engine/json.h"

#include <limits>
#include <vector>

#include "engine/error.h"

namespace eng::json {
namespace {
// The parser keeps non-negative integers unsigned; the client reads every integer
// as signed 64-bit, and one too large for that as a double. A walk with its own
// stack: texts from outside may nest deeper than the call stack reaches.
void normalise(Json& root) {
    std::vector<Json*> todo{&root};
    while (!todo.empty()) {
        Json& v = *todo.back();
        todo.pop_back();
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) v = static_cast<int64_t>(u);
            else v = static_cast<double>(u);
        } else if (v.is_structured()) {
            for (auto& child : v) todo.push_back(&child);
        }
    }
}
}  // namespace

Json parse(std::string_view text) {
    try {
        Json v = Json::parse(text.begin(), text.end());
        normalise(v);
        return v;
    } catch (const nlohmann::json::exception& e) {
        throw FormatError(e.what());
    }
}

Json try_parse(std::string_view text, bool* ok) {
    Json v = Json::parse(text.begin(), text.end(), nullptr, false);
    bool good = !v.is_discarded();
    if (good) normalise(v);
    if (ok) *ok = good;
    return v;
}

std::string dump(const Json& value) { return value.dump(); }

}  // namespace eng::json
