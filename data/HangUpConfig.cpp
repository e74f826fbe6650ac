/*
 * Reads one settings cell by row position, giving empty text when the table, row or column is
 * absent.
 */
#include "data/HangUpConfig.h"

#include "data/ZRSqlite.h"

std::string HangUpConfigValue(size_t index) {
    const ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_hangUp_config");
    if (!rows || index >= rows->size() || !(*rows)[index]) return "";
    const std::string* cell = (*rows)[index]->Find("value");
    return cell ? *cell : "";
}
