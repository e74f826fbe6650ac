/*
 * Fills the two debris records from configuration or from the player's resources. Both row paths
 * share one template, so a column is read the same way for the catalogue entry and for the shown
 * item, and each caller adds what the row doesn't settle: the type and id, or the id and counts.
 * The resource path takes its numbers by position from a comma-separated text instead.
 */
#include "cards/CardDebris.h"

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"
#include "player/ResourceData.h"

namespace {

// The columns both debris records read from a t_card_debris row.
template <class T>
void ReadDebrisRow(const ZRSqliteRow& row, T& out) {
    out.img = row["img"];
    out.name = row["name"];
    out.desc = row["desc"];
    out.forward = row["forward"];
    out.forwardDesc = row["forward_desc"];
    out.needCount = eng::cs::parse_int32(row["costCount"]);
    out.rarity = static_cast<CardRarity>(eng::cs::parse_int32(row["rarity"]));
    out.sex = static_cast<CardSex>(eng::cs::parse_int32(row["sex"]));
    out.country = static_cast<Country>(eng::cs::parse_int32(row["country"]));
    out.cardType = static_cast<CardType>(eng::cs::parse_int32(row["cardType"]));
}

}  // namespace

CardDebrisInfo CardDebrisInfo::Parse(const ZRSqliteRow& config) {
    CardDebrisInfo info;
    info.type = 6;
    info.id = eng::cs::parse_int32(config["id"]);
    ReadDebrisRow(config, info);
    return info;
}

CardDebrisData::CardDebrisData(const std::string& cardId, int64_t num, int64_t ownNum) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_card_debris", "id", cardId);
    ZRUtils::Assert(row != nullptr, "no t_card_debris row for card " + cardId);
    id = eng::cs::parse_int32(cardId);
    ReadDebrisRow(*row, *this);
    addCount = num;
    ownCount = ownNum;
}

// Pieces are found by position, which works because splitting keeps empty ones: "10,,3,,1,2,4"
// gives needCount 10, rarity 3, sex 1, country 2 and cardType 4. Pieces 1 and 3 are never parsed,
// so they may hold anything. forwardDesc stays unset on this path.
CardDebrisData::CardDebrisData(const ResourceData& resource) {
    const std::vector<std::string> pieces = cardcfg::Split(resource.staticParam(), ',');
    auto piece = [&](int index) { return eng::cs::parse_int32(cardcfg::At(pieces, index)); };
    needCount = piece(0);
    rarity = static_cast<CardRarity>(piece(2));
    sex = static_cast<CardSex>(piece(4));
    country = static_cast<Country>(piece(5));
    cardType = static_cast<CardType>(piece(6));
    name = resource.name();
    id = resource.id();
    img = resource.img();
    ownCount = resource.num() != 0 ? resource.num() : resource.previewNum();
    addCount = resource.addNum();
    desc = resource.desc();
    forward = resource.forward();
}
