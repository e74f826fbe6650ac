/*
 * Finds "#...#" keywords in configuration text and works out the value of a keyword from one
 * configuration row. Scanning and evaluation are separate steps: the caller takes a found keyword,
 * strips its "#" pair and passes the rest to Process. No state is kept between calls, but an award
 * value also depends on the map item rows and on the current addition rate from DataHooks.
 */
#include "data/ConfigKeyword.h"

#include <cmath>
#include <string>

#include "data/DataHooks.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"

namespace {
// Empty parts are kept, so "a,,b" gives three and "" gives one; the award lookup relies on these
// fixed positions.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(',', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

std::vector<std::string> ConfigKeyword::GetKeyword(std::string_view content,
                                                   const std::function<void(const std::string&)>& callBack) {
    std::vector<std::string> found;
    size_t from = 0;
    while (from < content.size()) {
        size_t open = content.find('#', from);
        if (open == std::string_view::npos) break;
        size_t close = content.find('#', open + 1);
        if (close == std::string_view::npos) break;
        // "." stops at a line break: this opening "#" starts no match.
        if (content.substr(open, close - open).find('\n') != std::string_view::npos) {
            // Resume just after the opening "#", since the closing one may open a valid match:
            // "#a\n#b#" yields "#b#".
            from = open + 1;
            continue;
        }
        found.emplace_back(content.substr(open, close - open + 1));
        // The reference points into found, which may reallocate on a later match, so callBack must
        // copy what it keeps.
        if (callBack) callBack(found.back());
        from = close + 1;
    }
    return found;
}

std::string ConfigKeyword::GetKeywordOne(std::string_view content) {
    auto all = GetKeyword(content);
    return all.empty() ? std::string() : all.front();
}

std::optional<std::string> ConfigKeyword::Process(const ZRSqliteRow& config, const std::string& value) {
    const std::string awardKey = award;
    if (value.starts_with(awardKey)) {
        if (value.size() < awardKey.size() + 2)
            throw eng::ArgumentOutOfRangeError("keyword too short for an index: " + value);
        // Drops one character on each side of the index: "certainAwardRes[2]" gives "2".
        const int index =
            eng::cs::parse_int32(std::string_view(value).substr(awardKey.size() + 1, value.size() - awardKey.size() - 2));
        const std::string& res = config[award];
        const std::string& intervalText = config[interval];
        if (!res.empty() && !intervalText.empty()) {
            const LogicCache::RowList items = LogicCache::GetMapItemListConfig(config["itemId"]);
            if (!items || items->empty()) throw eng::ArgumentOutOfRangeError("map item has no rows: " + config["itemId"]);
            const int every = eng::cs::parse_int32(intervalText);
            if (every <= 0) throw eng::ArgumentOutOfRangeError("interval must be above 0: " + intervalText);
            auto parts = SplitComma(res);
            // Awards are type,id,count triples, so index 1 needs parts 3 to 5. The negative test
            // comes first because the cast would wrap.
            if (index < 0 || static_cast<size_t>(index) * 3 + 2 >= parts.size())
                throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
            const std::string& type = parts[index * 3];
            const std::string& id = parts[index * 3 + 1];
            const int count = eng::cs::parse_int32(parts[index * 3 + 2]);
            const float rate =
                DataHooks::inst().mapHaloAdditionRate(type, id, (*items->front())["mapId"]);
            // Rounds up: rate 1, count 7 and interval 40 give 420 / 40 = 10.5, hence 11.
            const float amount = std::ceil(rate * 60.0f * static_cast<float>(count) / static_cast<float>(every));
            // Written as a negation so that NaN also throws before the int cast.
            if (!(amount >= -2147483648.0f && amount < 2147483648.0f))
                throw eng::OverflowError("Arithmetic operation resulted in an overflow.");
            return std::to_string(static_cast<int>(amount));
        }
    }
    // A prefix match; the cell text is returned unparsed.
    if (value.starts_with(interval) && !config[interval].empty()) return config[interval];
    return std::nullopt;
}
