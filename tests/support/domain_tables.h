#pragma once
// The tables the domain module reads at load, for the fixtures that load it:
// a fixture's own rows stay, the tables it lacks are added empty, so a load
// logs nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/config_db.h"

namespace testing_support {

inline std::vector<ConfigTable> DomainTables() {
    return {ConfigTable{"t_domain_level",
                        {"type", "level", "name", "path", "icon", "drop", "levelup_conditions", "certainAwardRes",
                         "uncertainAwardRes", "tips", "describe", "interval"},
                        {}},
            ConfigTable{"t_domain_star", {"star", "addition"}, {}},
            ConfigTable{"t_card_star", {"star", "domain_addition", "level_limit"}, {}},
            ConfigTable{"t_card_rarity", {"id", "domain_addition"}, {}},
            ConfigTable{"t_parlo_character", {"id"}, {}},
            ConfigTable{"t_parlo_event", {"id"}, {}},
            ConfigTable{"t_parlo_content", {"dialogue_id"}, {}}};
}

// `tables` with every domain table it does not name appended, empty.
inline std::vector<ConfigTable> WithDomainTables(std::vector<ConfigTable> tables) {
    for (auto& t : DomainTables())
        if (std::none_of(tables.begin(), tables.end(), [&t](const ConfigTable& have) { return have.name == t.name; }))
            tables.push_back(std::move(t));
    return tables;
}

}  // namespace testing_support
