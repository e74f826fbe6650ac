// Keywords inside configuration texts and their expansion from a configuration
// row: input is "award-cell NUL interval-cell NUL text". Every keyword found
// lies in the text; expansion gives a value, none, or the system's error.
#include <sqlite3.h>

#include <filesystem>

#include "data/ConfigKeyword.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/paths.h"
#include "fuzz/fuzz_support.h"
#include "modes/ResourcePointManager.h"

// Makes a small configuration file with SQLite directly, closes it, and only then hands its path
// to ZRSqlite. The points given to Startup carry the ids p1 and p2 of the t_adv_res_info rows.
void zr_fuzz::init() {
    quiet_engine();
    const std::string path = (std::filesystem::path(eng::paths::persistent_data()) / "config.sqlite").string();
    // A file left from an earlier run would make "create table" fail, since its tables would
    // already exist.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "create table t_map_item_info(id text, sortId text, mapId text);"
                     "insert into t_map_item_info values('7','1','m1'),('7','2','m2');"
                     "create table t_adv_res_info(id text, itemId text, level text, level_limit text, map text, res text,"
                     " addition text);"
                     "insert into t_adv_res_info values('p1','i1','1','1','m1','3,9','0.5'),"
                     "('p2','i2','1','1','m2','3,9;3,8','10,0.25');",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        zr_fuzz::fail("cannot make the configuration file");
    sqlite3_close(db);
    ZRSqlite::inst().Init(path);
    // Two occupied points as the server's hang-up state names them.
    ResourcePointManager::Instance().Startup(
        {{"respoints", eng::Json::array({{{"id", "p1"}, {"level", "1"}, {"level_limit", "1"}},
                                         {{"id", "p2"}, {"level", "1"}, {"level_limit", "1"}}})}});
}

void zr_fuzz::seeds(Seeds& out) {
    // Joins with the character '\0'; a "\0" literal would add nothing and the cells would run
    // together.
    const auto seed = [&](std::string name, std::string_view res, std::string_view interval, std::string_view text) {
        out.add(std::move(name), std::string(res) + '\0' + std::string(interval) + '\0' + std::string(text));
    };
    seed("award", "3,9,120,3,8,5", "30", "produces #certainAwardRes[0]# every #interval# s");
    seed("second_award", "3,9,120,3,8,5", "30", "#certainAwardRes[1]#");
    seed("no_interval", "3,9,1", "", "#interval# #certainAwardRes[0]#");
    seed("line_break", "", "", "#a\nb#c#");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only the first two NULs separate: "a NUL b NUL c NUL d" gives the cells a and b, and a text
    // that keeps the last NUL.
    auto [res, rest] = zr_fuzz::split(zr_fuzz::text(data, size), '\0');
    auto [interval, text] = zr_fuzz::split(rest, '\0');
    // The cells are bound as parameters, so quotes in the input stay data. A select without a
    // table gives one row, which is why a missing row is a failure.
    const ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne(
        "select ? as certainAwardRes, ? as interval, '7' as itemId", {std::string(res), std::string(interval)});
    if (!row) zr_fuzz::fail("no row");
    for (const std::string& k : ConfigKeyword::GetKeyword(text)) {
        // The size test keeps a lone # from passing as both marks, and k.size() - 2 below from
        // wrapping.
        if (k.size() < 2 || k.front() != '#' || k.back() != '#' || text.find(k) == std::string_view::npos)
            zr_fuzz::fail("a keyword that is not in the text: " + k);
        try {
            // Drops both marks: "#interval#" has 10 characters, so substr(1, 8) passes "interval".
            ConfigKeyword::Process(*row, k.substr(1, k.size() - 2));
        } catch (const eng::Exception&) {
        }
    }
    return 0;
}
