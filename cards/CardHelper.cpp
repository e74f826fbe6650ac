#include "cards/CardHelper.h"

#include "data/ZRSqlite.h"

ZRCollections::OrderedMap<std::string, std::string> CardHelper::GetFightConfigs() {
    ZRCollections::OrderedMap<std::string, std::string> configs;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_basic_power"))
        configs.Set((*row)["key"], (*row)["value"]);
    return configs;
}
