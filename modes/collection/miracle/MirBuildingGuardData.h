#pragma once
// The guard records of a miracle building: its holes and the player's guard
// state, read from the server's guard data maps, and the values the screens
// derive from them and the guard configuration.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "framework/ZRCollections.h"
#include "player/ResRecord.h"

class CardHeroModel;

// One hole.
class MirBuildingGuardItemData {
public:
    int Index = 0;
    // -1 locked, 0 open and empty, above 0 the guarding hero's card id.
    int NowCardId = -1;
    // The player's card of that id; none when locked, empty or not owned.
    std::shared_ptr<CardHeroModel> CardModel;

    static std::shared_ptr<MirBuildingGuardItemData> Parse(int index, int cardId, std::shared_ptr<CardHeroModel> model);
};

// The player's guard state of one building.
class MirBuildingGuardPlayerData {
public:
    std::string PlayerId;
    std::string BuildId;
    int Count = 0;
    // The hole table by the hole's map-item id, in hole order; filled by
    // `MiracleGuardHoles::Build`, not by `Parse`.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<MirBuildingGuardItemData>> ItemDataDic;
    int64_t LastGetTime = 0;
    int Level = 0;
    int FreeCount = 0;
    int ChargeCount = 0;
    int TreeValue = 0;
    // The raw "coArr": per hole -1, 0 or a card id.
    eng::Json cardIdList = eng::Json::array();
    int64_t refreshTime = 0;

    // Free prayers a day at `Level`.
    int MaxFreeCount() const { return maxFreeCount; }
    void set_MaxFreeCount(int value) { maxFreeCount = value; }

    // A record from a guard data map ("playerData" and "refreshTime"). Every
    // key is needed and every number must read (a number or its text): a
    // map that lacks one is rejected with an error naming the key (none).
    static std::shared_ptr<MirBuildingGuardPlayerData> Parse(const eng::Json& map);

    // The key of the first hole guarded by `cardId` and its position in
    // the table; "" and -1 when none is.
    std::string GetItemDataKeyByCardId(int cardId, int& index) const;

private:
    int maxFreeCount = 0;
};

// The hole table build the guard view runs whenever it takes a record.
class MiracleGuardHoles {
public:
    // The highest position that is not locked; -1 until one is seen, never
    // lowered.
    int holeIndex = -1;

    // Fills the record's `ItemDataDic` from its "coArr": the owned cards are
    // looked up by card id (the first card of an id wins).
    void Build(MirBuildingGuardPlayerData& data, const std::string& mapId);
};

// The values derived from a record and the guard configuration of its
// building. A configuration text that lacks a field gives nothing, with a
// warning; no field past a split is read.
namespace mira_guard {

// The guard map of the building ("mapId" of its t_mira_building_guard row);
// "" without a row.
std::string MapId(const std::string& buildId);

// "freeCount" entry `level` - 1; 0 with a warning outside the list.
int FreeCountAt(const std::string& freeCount, int level);

// What the player holds of resource (type, id); 0 without it.
int64_t HeldCount(int type, int id);

struct PaidPrayCost {
    int max = 0;      // paid prayers a day
    ResRecord cost;   // type, id and today's price
    int step = 0;
    int64_t owned = 0;  // what the player holds of that resource
};
// The price of the next paid prayer; none without a usable "charge".
std::optional<PaidPrayCost> PaidPrayCostOf(const MirBuildingGuardPlayerData& data);

// The award of square s at the record's level: the configured one, or debris
// of the guarding hero beside a guarded hole; "" without one.
std::string SquareAward(const MirBuildingGuardPlayerData& data, int square);

// The twelve preview squares' awards, joined with ",".
std::string TreePreview(const MirBuildingGuardPlayerData& data);

// The award cache text of a prayer reply.
std::string AwardCacheText(const eng::Json& prayReply);
// What a stop pays: its award text, then the pray and growth values; the
// values alone without an award text.
std::string StopAwardText(const std::string& res, const std::string& prayValue, const std::string& growthValue);

// Square and gain of every square whose award changed from `Level` - 1 to
// `Level`; none at level 1.
std::vector<std::pair<int, int>> LevelGains(const MirBuildingGuardPlayerData& data);

// The squares of a prayer reply's stops ("targetData"): one or two, each
// "index" a whole number 0 to 25 (or its text). None, with an error, for any
// other reply: the run must not read a table with it.
std::optional<std::vector<int>> StopIndexes(const eng::Json& prayReply);

// The tip of a prayer whose first stop was square s: the "t_get_a_tip" row
// (s + 1) / 7 + 40. None, with a warning, for a square off the board.
std::optional<int> SecondStopTipId(int square);
std::optional<std::string> SecondStopTip(int square);

}  // namespace mira_guard
