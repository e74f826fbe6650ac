/*
 * Turns one database row into a jump description: text cells are copied, the type name becomes an
 * enum value and the parameters are cut at commas. The condition comes last, through a second,
 * cached query.
 */
#include "services/JumpToFunctionConfig.h"

#include <utility>

namespace {
// A missing column reads as empty text, so callers cannot tell it from an empty cell.
std::string cell(const ZRSqliteRow& row, const std::string& column) {
    const std::string* v = row.Find(column);
    return v ? *v : std::string();
}

ResourceForwardType parse_type(const std::string& name) {
    static const std::pair<const char*, ResourceForwardType> names[] = {
        {"Adventure", ResourceForwardType::Adventure}, {"Shop", ResourceForwardType::Shop},
        {"NanMan", ResourceForwardType::NanMan},       {"FunctionView", ResourceForwardType::FunctionView},
        {"WorldBoss", ResourceForwardType::WorldBoss}};
    for (auto& [n, t] : names)
        if (name == n) return t;
    return ResourceForwardType::None;
}

// Keeps empty pieces and does not trim: "a,,b" gives "a", "" and "b", and an empty text gives one
// empty piece, so the result has at least one element.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}
}  // namespace

JumpToFunctionConfig::JumpToFunctionConfig(const ZRSqliteRow& row)
    : id(cell(row, "id")),
      forwardType(parse_type(cell(row, "forward_type"))),
      forwardParams(split(cell(row, "params"))),
      desc(cell(row, "forward_desc")),
      title(cell(row, "forward_title")) {
    std::string conditionId = cell(row, "unlock_condition");
    if (conditionId.empty()) return;
    if (auto r = ZRSqlite::inst().CacheQueryOne(config_t_condition::TABLE, "id", conditionId))
        condition = std::make_shared<const config_t_condition>(*r);
}
