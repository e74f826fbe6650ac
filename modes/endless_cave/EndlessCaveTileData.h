#pragma once
// The client's record of one endless-cave tile: a plain tile, a resource or a
// choice battle, built from the server's tile record; and the two grid queries
// of the dig rules, the mines around a tile and the tiles a safe dig opens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "player/ResourceData.h"

enum class EndlessCaveTileType : int32_t { Resource = 1, ChoiceBattle = 3, Mine = 4, Missile = 5 };

// The map items (t_map_item_info ids) of the cave's special units.
enum class EndlessCaveSpecialItemId : int32_t {
    EndlessCaveBackToEntrance = 7000001,
    EndlessCaveGoToNextFloor = 7000002,
    EndlessCaveMine = 7000010,
    EndlessCaveBox = 7000011,
    EndlessCaveMissile = 7000012,
    EndlessCaveBook = 7000013,
};

// Reads of a server record: every value is turned into text and parsed, so
// JSON numbers and booleans read like their texts. A missing key, a null, a
// number or boolean that does not parse throws, naming the key.
namespace endless_cave_read {
const eng::Json& Value(const eng::Json& map, const char* key);
std::string Text(const eng::Json& map, const char* key);
int32_t Int(const eng::Json& map, const char* key);
bool Bool(const eng::Json& map, const char* key);
}  // namespace endless_cave_read

class EndlessCaveTileData {
public:
    virtual ~EndlessCaveTileData() = default;

    // The record of the kind "type" names: 3 a battle, 1 a resource, any
    // other value a plain record. Throws when the record does not read.
    static std::shared_ptr<EndlessCaveTileData> Parse(const eng::Json& netData, std::vector<int32_t> neighborTileArr,
                                                      int32_t curFloorNum, bool isBoss);

    // Re-reads the common fields, whatever the kind; a mine also takes its
    // static id as its item. All or nothing: a record that does not read
    // throws and changes nothing.
    void RefreshData(const eng::Json& netData);

    // Live mines around the tile: visible, not dug, not disabled.
    int GetMineNumInNeighborTile() const;
    // Appends, depth first in neighbour order, the tiles a dig of this tile
    // opens as well: every unexcavated non-mine neighbour not listed yet,
    // expanding those without mines around them. The tile itself is not added.
    void AutoDigNeighborTile(std::vector<int32_t>& digTileIdList) const;

    const std::optional<std::string>& StaticId() const { return staticId; }
    EndlessCaveTileType TileType() const { return tileType; }
    int32_t TileId() const { return tileId; }
    const std::vector<int32_t>& NeighborTileArr() const { return neighborTileArr; }
    const std::string& ClumpItemId() const { return clumpItemId; }
    bool IsVisible() const { return isVisible; }
    bool IsExcavated() const { return isExcavated; }
    const std::optional<std::string>& ItemId() const { return itemId; }
    bool IsDisabled() const { return isDisabled; }

protected:
    EndlessCaveTileData() = default;
    // staticId (a text), tileId, isVisible and isExcavated, as the content
    // records read them first.
    void ReadCommon(const eng::Json& netData);

    std::optional<std::string> staticId;
    EndlessCaveTileType tileType{};
    int32_t tileId = 0;
    std::vector<int32_t> neighborTileArr;
    std::string clumpItemId;
    bool isVisible = false;
    bool isExcavated = false;
    std::optional<std::string> itemId;
    bool isDisabled = false;
};

class EndlessCaveResTileData : public EndlessCaveTileData {
public:
    // Reads the t_endless_cave_res row of the static id; throws without one.
    explicit EndlessCaveResTileData(const eng::Json& netData);

    const std::string& Award() const { return award; }
    const std::optional<std::string>& RarityEffectPath() const { return rarityEffectPath; }
    const AwardList& AwardDatas() const { return awardDatas; }

private:
    std::string award;
    std::optional<std::string> rarityEffectPath;
    AwardList awardDatas;
};

class EndlessCaveBattleTileData : public EndlessCaveTileData {
public:
    // Reads the t_endless_cave_choice_battle row of the static id, the
    // difficulty row of floor `curFloorNum` and the battle's map item; throws
    // when any of them is missing. The deal awards are scaled by the floor.
    EndlessCaveBattleTileData(const eng::Json& netData, int32_t curFloorNum, bool isBoss);

    const std::string& BattleId() const { return battleId; }
    const std::string& TalkerHead() const { return talkerHead; }
    const std::string& TalkerName() const { return talkerName; }
    const std::string& TalkContent() const { return talkContent; }
    const std::string& DealOptionContent() const { return dealOptionContent; }
    const std::string& BattleOptionContent() const { return battleOptionContent; }
    bool IsBoss() const { return isBoss; }
    const AwardList& DealAwardList() const { return dealAwardList; }
    const AwardList& DealCostRes() const { return dealCostRes; }
    const AwardList& BattleAwardList() const { return battleAwardList; }

    // The deal factor f32(bonus x floor + 1) times a count, rounded down in
    // single precision; a product that is no number or out of range gives 0.
    static int64_t ScaleDealCount(float bonus, int32_t floorNum, int64_t count);

private:
    std::string battleId;
    std::string talkerHead;
    std::string talkerName;
    std::string talkContent;
    std::string dealOptionContent;
    std::string battleOptionContent;
    bool isBoss = false;
    AwardList dealAwardList;
    AwardList dealCostRes;
    AwardList battleAwardList;
};
