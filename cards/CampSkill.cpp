/*
 * Builds a camp skill from a table row, cutting its ";"-joined columns into lists and parsing the
 * numeric ones while the members are initialised, so a failed parse leaves no object behind.
 */
#include "cards/CampSkill.h"

#include "engine/csnum.h"
#include "engine/log.h"

namespace {
std::vector<std::string> SplitTexts(const std::string& text) {
    std::vector<std::string> parts;
    // Empty text gives no parts at all, whereas "a;;b" gives three with an empty middle one, and
    // "a;" gives "a" and an empty text.
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(';', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

template <class T, class Parse>
std::vector<T> SplitNumbers(const std::string& text, Parse parse) {
    std::vector<T> values;
    for (const auto& part : SplitTexts(text)) values.push_back(parse(part));
    return values;
}
}  // namespace

CampSkill::CampSkill(const ZRSqliteRow& dic)
    : id(eng::cs::parse_int32(dic["id"])),
      name(dic["name"]),
      img(SplitTexts(dic["img"])),
      triggerType(eng::cs::parse_int32(dic["triggerType"])),
      triggerParams(dic["triggerParams"]),
      triggerCount(SplitNumbers<int>(dic["triggerCount"], [](const std::string& s) { return eng::cs::parse_int32(s); })),
      passive_skill_mem_map(SplitTexts(dic["passive_skill_mem_map"])),
      campaffectRange(eng::cs::parse_int32(dic["campaffectRange"])),
      fightAddRatio(SplitNumbers<float>(dic["fightAddRatio"], [](const std::string& s) { return eng::cs::parse_float(s); })),
      triggerDesc(SplitTexts(dic["triggerDesc"])),
      affectDesc(SplitTexts(dic["affectDesc"])) {
    // Counts and skill entries pair by position, so "2;4" needs two skill entries. The lengths of
    // the ratio and description lists are not compared.
    if (triggerCount.size() != passive_skill_mem_map.size())
        eng::log::error("阵营技能配置错误！触发等级和技能列表未对应！");
}
