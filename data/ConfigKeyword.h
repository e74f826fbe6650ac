#pragma once
// Keywords enclosed in a pair of "#" inside configuration texts, and the value
// of the two expandable ones computed from a configuration row.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ZRSqlite.h"

class ConfigKeyword {
public:
    ConfigKeyword() = delete;

    static constexpr const char* pattern = "#.*?#";
    static constexpr const char* award = "certainAwardRes";
    static constexpr const char* interval = "interval";

    // The first keyword, "#" included, or "".
    static std::string GetKeywordOne(std::string_view content);
    // Every keyword in order (left to right, not overlapping, never across a
    // line break); callBack hears each one as it is found.
    static std::vector<std::string> GetKeyword(std::string_view content,
                                               const std::function<void(const std::string&)>& callBack = {});
    // The value of a keyword given without its "#" pair, or none. Malformed
    // rows, indexes and numbers throw; so does an interval of 0 or less.
    static std::optional<std::string> Process(const ZRSqliteRow& config, const std::string& value);
};
