#pragma once
// A camp skill made from one t_skill_camp_mem_map row.
#include <set>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"

class CampSkill {
public:
    // A missing column or a number that does not parse throws; lists of
    // different lengths are logged and the skill is still made.
    explicit CampSkill(const ZRSqliteRow& dic);

    int ID() const { return id; }

    int id = 0;
    std::string name;
    std::vector<std::string> img;
    int triggerType = 0;
    std::string triggerParams;
    std::vector<int> triggerCount;
    std::vector<std::string> passive_skill_mem_map;
    int campaffectRange = 0;
    std::vector<float> fightAddRatio;
    std::vector<std::string> triggerDesc;
    std::vector<std::string> affectDesc;
    int triggeredLevel = -1;
    std::set<std::string> triggeredHeroes;
};
