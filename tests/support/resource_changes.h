#pragma once
// Resource changes as replies carry them, for the tests that have a server
// give something.
#include <string>

#include "engine/json.h"

namespace testing_support {

// A resource change that adds `count` of common resource `id`.
inline eng::Json CommonGain(int id, int count) {
    const std::string key = std::to_string(id);
    return {{"addResource",
             {{"common",
               {{"dynamic_data", {{"5", {{key, {{"r_num", count}, {"add_num", count}}}}}}},
                {"static_data",
                 {{"5",
                   {{key, {{"r_type", 5}, {"r_id", id}, {"name", "res" + key}, {"desc", ""}, {"img", "g;g"},
                           {"params", ""}, {"forward", ""}, {"rarity", 1}}}}}}}}}}}};
}

}  // namespace testing_support
