#include "cards/CardModelHelper.h"

#include "cards/CardConfigText.h"
#include "engine/csnum.h"

int CardModelHelper::GetSkillID(const std::string& skill, int level) {
    int id = 0;
    for (const auto& entry : cardcfg::Split(skill, ';')) {
        if (entry.empty()) continue;
        auto pair = cardcfg::Split(entry, ',');
        if (eng::cs::parse_int32(pair[0]) > level) break;
        id = eng::cs::parse_int32(cardcfg::At(pair, 1));
    }
    return id;
}
