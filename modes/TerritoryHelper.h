#pragma once
// The player's state of the territories and the territory logic's requests.
// The train points key the parsed records by map id, the territory screens
// by territory id.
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
    static constexpr const char* kOpenStateCmd = "main.logic_territory.on_checkTerritoryOpenState";
    static constexpr const char* kChangeDynastyCmd = "main.logic_territory.on_ChangeDynastyData";
    static constexpr const char* kOccupyCmd = "main.logic_territory.on_OccupyTerritory";

    // Asks under the wait box; success gets the reply map (null when the data
    // is no map), an error runs `cbFail` first and is then logged.
    static void GetPlayerTerritoryInfo(const std::string& playerId, std::function<void(const eng::Json&)> cbSuccess,
                                       std::function<void(const std::string&)> cbFail, const std::string& mapId);
    // Why a territory is still closed: {"territoryId"}, without the wait box.
    static void CheckTerritoryOpenState(int32_t territoryId, std::function<void(const eng::Json&)> cbSuccess,
                                        std::function<void(const std::string&)> cbFail);
    // Without reply: the era the player opens, the territory the player occupies.
    static void ChangeDynastyData(const std::string& dynastyId);
    static void OccupyTerritory(int32_t mapId);
};
