// Map files and the flows inside them, from downloaded packs: input is one
// JSON text read as a map file and as a single flow. A read either fails with
// the system's error or gives a model whose written form reads back to the
// same text.
#include <sqlite3.h>

#include <filesystem>

#include "app/ClassRegistry.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/paths.h"
#include "flow/core/Flow.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "fuzz/fuzz_support.h"
#include "tilemap/TileGrid.h"

void zr_fuzz::init() {
    quiet_engine();
    RegisterAllClasses();
    ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                         std::make_shared<HotInterfaceCLRBinding>(), "");
    ReflectFactory::Init();
    const std::string path = (std::filesystem::path(eng::paths::persistent_data()) / "config.sqlite").string();
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "create table t_map_item_info(id text, sortId text, mark text, path text);"
                     "insert into t_map_item_info values('724','1','石','T/724'),('725','1','树','T/725'),"
                     "('701','2','无','T/701');",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        zr_fuzz::fail("cannot make the configuration file");
    sqlite3_close(db);
    ZRSqlite::inst().Init(path);
}

void zr_fuzz::seeds(Seeds& out) {
    // Each seed is our own writer's output for a grid built from the text.
    const auto grid = [&](std::string name, const char* source) {
        TileGrid g;
        g.Read(eng::json::parse(source));
        g.UpdateDiscoveryData();
        out.add(std::move(name), eng::json::dump(g.Write()));
    };
    grid("every_key",
         R"({"map":{"path":"BG","id":"m1","row":4,"col":5,"mapName":"洞","mapFolder":"M","cameraDefaultViewHeight":6,)"
         R"("fow":true,"candela":true},"terrains":"5;7;19","units":[{"uid":"a","pivot":3,"type":"Npc","layer":1,)"
         R"("tag":"900","flows":[{"path":"P","name":"n","trigger":2,"id":"900","image":"i","ui":3,"reverse":true,)"
         R"("terrian":false,"light":true,"nodes":[{"key":"逻辑分支","level":0,"group":"g","check":1},)"
         R"({"key":"自定义节点","level":1}],"conditions":[{"key":"CustomCondition","enable":true}],"extra":{"x":1}}]},)"
         R"({"uid":"b","pivot":2,"type":"None","layer":0,"tag":"724","flows":[]}]})");
    grid("empty", R"({"map":{"row":1,"col":1},"units":[]})");
    // A one-unit map whose reward flow, torn down with the map before its
    // close-down, once left no flow able to begin.
    out.add("reward_flow_torn_down",
            std::string_view(R"({"map":{"row":8,"col":1},"units":[{"flows":[{"conditions":[],"nodes":[{"key":"获得奖励"}]}]}]})"));
    Flow flow;
    flow.GroupStart("a").Append(std::make_shared<GroupNode>()).GroupEnd();
    out.add("flow", eng::json::dump(flow.Write()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool ok = false;
    const eng::Json j = eng::json::try_parse(zr_fuzz::text(data, size), &ok);
    if (!ok) return 0;
    zr_fuzz::guarded([&] {
        TileGrid grid;
        grid.Read(j);
        if (grid.row <= 0 || grid.col <= 0 || static_cast<int64_t>(grid.row) * grid.col > TileGrid::kMaxTiles)
            zr_fuzz::fail("a grid size outside the cap was read");
        for (int t : grid.terrains)
            if (t < 0 || t >= static_cast<int64_t>(grid.row) * grid.col) zr_fuzz::fail("a terrain tile outside the map");
        const std::string written = eng::json::dump(grid.Write());
        TileGrid again;
        again.Read(eng::json::parse(written));
        if (eng::json::dump(again.Write()) != written) zr_fuzz::fail("map file round trip differs");
    });
    zr_fuzz::guarded([&] {
        Flow flow;
        flow.Read(j);
        const std::string written = eng::json::dump(flow.Write());
        Flow again;
        again.Read(eng::json::parse(written));
        if (eng::json::dump(again.Write()) != written) zr_fuzz::fail("flow round trip differs");
    });
    return 0;
}
