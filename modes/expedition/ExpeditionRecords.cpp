/*
 * Turns the server's tile entries and card data into records for the client. A tile record joins
 * the entry with its configuration row, found by tile id, and an optional dialogue row; a tile not
 * yet won also takes the opponent and the remaining health and cool-down. Missing required data
 * throws inside the constructor, and TryCreate turns that into a warning and a null result. The
 * card record copies display values from its hero once, at construction.
 */
#include "modes/expedition/ExpeditionRecords.h"

#include <algorithm>
#include <cctype>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRJson.h"
#include "player/Player.h"

namespace {

// Also throws when the entry is not an object. The result refers into the entry, so it must not
// outlive it.
const eng::Json& Required(const eng::Json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key))
        throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return entry.at(key);
}

// The pieces between the separators, empty ones included.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    // Starting with one empty piece means the result is never empty: "a;;b" gives "a", "" and "b",
    // and an empty text gives one empty piece.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator) pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

}  // namespace

bool ExpeditionBattleTileInfo::ReadFlag(const eng::Json& entry, const char* key) {
    const eng::Json& value = Required(entry, key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // The unsigned char parameter matters, since std::tolower is undefined for negative
        // values.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        if (text == "true") return true;
        if (text == "false") return false;
    }
    eng::log::warning(std::string("expedition tile entry: \"") + key + "\" is no boolean, read as false");
    return false;
}

ExpeditionBattleTileInfo::ExpeditionBattleTileInfo(const eng::Json& entry) {
    isKilled = ReadFlag(entry, "isKilled");
    isVisible = ReadFlag(entry, "isVisible");
    const eng::Json& tile = Required(entry, "tileId");
    // Required only proves that the key exists; a null value still has to be refused here.
    if (tile.is_null()) throw eng::NullReferenceError("expedition tile entry without a tile id");
    tileId = ZRJson::ToText(tile);

    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kBattleTable, "tileId", tileId);
    if (!row) throw eng::NullReferenceError(std::string(kBattleTable) + " has no row of tile " + tileId);
    // The cast checks no range: "2" becomes Building, but a number outside the enum passes through
    // unchanged.
    battleType = static_cast<ExpeditionBattleType>(eng::cs::parse_int32((*row)["battleType"]));
    battleId = (*row)["id"];
    itemId = (*row)["itemId"];
    isGetAward = ReadFlag(entry, "isGetAward");

    // Dialogue is optional: without the column or the pool's row, dialoguePool stays unset and the
    // tile is still built.
    if (const std::string* pool = row->Find("dialogPoolId"))
        if (const ZRSqliteRowPtr dialogue = ZRSqlite::inst().CacheQueryOne(kDialogueTable, "id", *pool))
            dialoguePool = SplitKeepingEmpty((*dialogue)["dialogPool"], ';');

    // A won tile has no opponent, health or cool-down data.
    if (isKilled) return;
    const eng::Json& battleInfo = Required(entry, "playerBattleInfo");
    const eng::Json& hp = Required(entry, "remainHpDic");
    const eng::Json& cd = Required(entry, "remainCdDic");
    // The key must exist but may be null, which leaves player and card group null. A value that is
    // present must hold both parts or the constructor throws.
    if (!battleInfo.is_null()) {
        // The leading :: is needed because the accessors CardGroupModel() and Player() hide the
        // classes of the same name.
        cardGroupModel = ::CardGroupModel::CreateCardGroup(Required(battleInfo, "copyGroup"));
        player = std::make_shared<::Player>(PlayerModel(Required(battleInfo, "playerInfo")));
    }
    if (hp.is_object()) cardHpDic = hp;
    if (cd.is_object()) cardCdDic = cd;
}

std::shared_ptr<ExpeditionBattleTileInfo> ExpeditionBattleTileInfo::TryCreate(const eng::Json& entry) {
    try {
        return std::make_shared<ExpeditionBattleTileInfo>(entry);
    } catch (const std::exception& e) {
        eng::log::warning("expedition tile entry skipped: " + eng::exception_text(e));
        return nullptr;
    }
}

ExpeditionCardData::ExpeditionCardData(std::string playerId, std::shared_ptr<CardHeroModel> hero, float remainHpPrecent,
                                       float remainCdPercent)
    : hero(std::move(hero)), playerId(std::move(playerId)), remainHpPrecent(remainHpPrecent), remainCdPercent(remainCdPercent) {
    // The parameter of the same name has been moved from, so the body must read this->hero.
    // Without a hero the display fields keep their defaults.
    if (!this->hero) return;
    cardFaceImg = this->hero->face_id();
    pcid = this->hero->pcid;
    cardLeve = this->hero->card_level;
    cardName = this->hero->name();
    cardRarity = this->hero->rarity();
    cardStar = this->hero->card_star;
    if (this->hero->cardPawn) pawnType = this->hero->cardPawn->pawn_type;
}
