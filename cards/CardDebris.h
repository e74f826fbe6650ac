#pragma once
// Card debris (fragments that compound into a card) and the handbook's arm
// tab. (CharactorPart, the fourth small card record, is in CardTypes.h.)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "data/CardTypes.h"
#include "data/ZRSqlite.h"
#include "player/ResourceInfo.h"

class ResourceData;

// The catalogue entry of a card debris: a t_card_debris row, type 6.
class CardDebrisInfo : public ResourceInfo {
public:
    CardDebrisInfo() = default;

    std::string name;
    std::string img;
    int needCount = 0;
    Country country{};
    CardRarity rarity{};
    CardSex sex{};
    CardType cardType{};
    std::string desc;
    std::string forward;
    std::string forwardDesc;

    // A missing column or a cell that is not an integer fails.
    static CardDebrisInfo Parse(const ZRSqliteRow& config);
};

// One debris item as the screens show it, with the counts owned, needed and added.
class CardDebrisData {
public:
    CardDebrisData() = default;
    // From the t_card_debris row of `cardId`: `num` is added, `ownNum` owned.
    // A card without a row, a missing column or a non-integer cell fails.
    CardDebrisData(const std::string& cardId, int64_t num, int64_t ownNum);
    // From the player's debris resource record: its parameters give need
    // count, rarity, sex, country and card type (pieces 0, 2, 4, 5, 6); owned
    // is its count, or its previewed amount while the count is 0. Fewer
    // pieces or a bad number among those read fail.
    explicit CardDebrisData(const ResourceData& resource);

    int id = 0;
    std::optional<std::string> name;
    std::optional<std::string> img;
    int64_t ownCount = 0;
    int64_t needCount = 0;
    int64_t addCount = 0;
    Country country{};
    CardRarity rarity{};
    CardSex sex{};
    CardType cardType{};
    std::optional<std::string> desc;
    std::optional<std::string> forward;
    std::optional<std::string> forwardDesc;

    bool CanCompound() const { return ownCount >= needCount; }
};

// One arm-of-service tab of the card handbook. The troop types are the
// creator's list itself, so it can go on adding to it.
class CardArmsTypeData {
public:
    CardArmsTypeData(int armsType, std::shared_ptr<std::vector<int>> pawnTypes, std::string armsTypeImg)
        : armsType(armsType), pawnTypes(std::move(pawnTypes)), armsTypeImg(std::move(armsTypeImg)) {}

    int ArmsType() const { return armsType; }
    const std::shared_ptr<std::vector<int>>& PawnTypes() const { return pawnTypes; }
    void PawnTypes(std::shared_ptr<std::vector<int>> value) { pawnTypes = std::move(value); }
    const std::string& ArmsTypeImg() const { return armsTypeImg; }

private:
    int armsType;
    std::shared_ptr<std::vector<int>> pawnTypes;  // null for the tab of every arm
    std::string armsTypeImg;
};
