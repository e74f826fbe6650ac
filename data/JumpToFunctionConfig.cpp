/*
 * Turns a row of texts into a typed jump target and attaches the condition row it names. The
 * constructor's initialisers read the cells through the helpers, then its body looks up the
 * condition. A column the row lacks reads as empty text, which the kind, parameters and titles
 * accept but the integer id does not.
 */
#include "data/JumpToFunctionConfig.h"

#include <utility>

#include "engine/csnum.h"
#include "data/UnlockEnums.h"

namespace {
std::string jumpCell(const ZRSqliteRow& row, const std::string& column) {
    const std::string* v = row.Find(column);
    return v ? *v : std::string();
}

ResourceForwardType parse_type(const std::string& text) {
    static const std::vector<std::pair<std::string, ResourceForwardType>> names = {
        {"Adventure", ResourceForwardType::Adventure}, {"Shop", ResourceForwardType::Shop},
        {"NanMan", ResourceForwardType::NanMan},       {"FunctionView", ResourceForwardType::FunctionView},
        {"WorldBoss", ResourceForwardType::WorldBoss}};
    return unlock_enums::Parse(text, names).value_or(ResourceForwardType::None);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // "3,12" gives "3" and "12", and "3," gives "3" and "". Empty text gives one empty entry, so
    // the list has at least one element.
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
    : id(eng::cs::parse_int32(jumpCell(row, "id"))),
      forwardType(parse_type(jumpCell(row, "forward_type"))),
      forwardParams(split(jumpCell(row, "params"))),
      forwardTitle(jumpCell(row, "forward_title")),
      forwardDesc(jumpCell(row, "forward_desc")) {
    std::string conditionId = jumpCell(row, "unlock_condition");
    if (conditionId.empty()) return;
    if (auto r = ZRSqlite::inst().CacheQueryOne(config_t_condition::TABLE, "id", conditionId))
        conditionConfig = std::make_shared<const config_t_condition>(*r);
}
