#pragma once
// The player's state of the territories, as the train points ask for it.
// Least form until the territory screens are built: one record per territory
// and the one query; the territory subsystem grows both.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"

enum class TerritoryFlag : int32_t { None = 0, Own = 1, Open = 2, Lock = 3 };

class TerritoryDynData {
public:
    int32_t id = 0;
    TerritoryFlag territoryFlag = TerritoryFlag::None;
    int32_t mapId = 0;
    bool HasConquested = false;

    // "territoryId", "flagState", "mapId" and "hasConquested" (true for 1),
    // each read as an integer.
    static std::shared_ptr<TerritoryDynData> Parse(const eng::Json& dic);
};

class TerritoryHelper {
public:
    static constexpr const char* kInfoCmd = "main.logic_territory.on_getPlayerTerritoryInfo";

    // Asks under the loading mask; success gets the reply map, an error is
    // logged and runs `cbFail`.
    static void GetPlayerTerritoryInfo(const std::string& playerId, std::function<void(const eng::Json&)> cbSuccess,
                                       std::function<void(const std::string&)> cbFail, const std::string& mapId);
};
