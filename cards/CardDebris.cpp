#include "cards/CardDebris.h"

#include "engine/csnum.h"
#include "framework/ZRUtils.h"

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
