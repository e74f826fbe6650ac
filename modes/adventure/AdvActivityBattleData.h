#pragma once
// The battles an activity places on map tiles: the configuration of one
// (a t_activity_battle_info row), the server's record of the tile battle, and
// the enemy side the battle set-up fights it with.
#include <memory>
#include <optional>
#include <string>

#include "battle/core/BattlePlayer.h"
#include "engine/json.h"
#include "tilemap/TileGrid.h"

enum class ActivityBattleType : int { NoLimit = 1, BattleCount = 2, Boss = 3 };
enum class AdvBattleCorpsType : int { Common = 0, Boss = 1, WorldBoss = 2 };

class AdvActivityBattleBasicProperty {
public:
    static constexpr const char* kTable = "t_activity_battle_info";

    std::string Id;
    int BattleType = 0;
    int CorpsType = 0;
    std::string ActivityId;
    std::string Name;
    std::string BattleFaceId;
    std::string PrefabLoadPath;
    // ".png" is added when the column has no extension.
    std::string HalfBodyImg;
    int TotalBattleCount = 0;
    int TotalResetCount = 0;
    int ResetCostIngotNum = 0;

    // The second "/"-separated part of the prefab path; none without a "/".
    std::optional<std::string> ImgPath() const;
    bool IsBoss() const { return CorpsType == static_cast<int>(AdvBattleCorpsType::Boss); }

    // A fresh record of the row with that id; none (logged) without the row.
    static std::shared_ptr<AdvActivityBattleBasicProperty> GetDataById(const std::string& staticId);
};

class AdvActivityBattleData : public TileData {
public:
    std::string BattleStaticId;
    bool IsBeaten = false;
    bool IsBeating = false;
    int HasBattledCount = 0;
    int HasResetCount = 0;
    // Server seconds.
    int EndTime = 0;
    int TotalHp = 0;
    int TotalDamage = 0;
    std::shared_ptr<AdvActivityBattleBasicProperty> Property;

    // A battle tile of the activity map data or of a battle-data push; none
    // (logged) without its configuration. "totalHp" and "totalDamage" are
    // required, as numbers or as their text.
    static std::shared_ptr<AdvActivityBattleData> Parse(const eng::Json& dic);
    // The enemy side of an activity battle on `mapId`: the configuration of
    // the map's first battle of that id names it; none (logged) without one.
    static std::shared_ptr<BattleLogic::BattlePlayer> ConstructBattlePlayerModel(const std::string& battleId,
                                                                                 const std::string& monsterPlayerId,
                                                                                 int card_level,
                                                                                 const std::string& mapId);
};
