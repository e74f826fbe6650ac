#pragma once
// The expedition's client records: one battle tile of the run, built from a
// tile entry of the server and the tile's configuration row; the three tile
// kinds; one card of an expedition team with the health and cool-down it
// keeps from battle to battle; the tile attribute of the map's buff tiles.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CardTypes.h"
#include "engine/json.h"
#include "tilemap/TileAnnotations.h"

class CardGroupModel;
class CardHeroModel;
class Player;

enum class ExpeditionBattleType : int { Ordinary = 0, Buff = 1, Building = 2 };

class ExpeditionBattleTileInfo {
public:
    static constexpr const char* kBattleTable = "t_expedition_battle_info";
    static constexpr const char* kDialogueTable = "t_expedition_battle_dialogue";

    // Throws when the entry lacks a key it needs ("tileId", "isKilled",
    // "isVisible", "isGetAward" always; "playerBattleInfo", "remainHpDic",
    // "remainCdDic" when not killed) or its tile has no battle row.
    explicit ExpeditionBattleTileInfo(const eng::Json& entry);
    // The record of an entry, or none (warned) when it cannot be built, so
    // one bad entry does not cost the run its other tiles.
    static std::shared_ptr<ExpeditionBattleTileInfo> TryCreate(const eng::Json& entry);

    const std::string& TileId() const { return tileId; }
    const std::string& BattleId() const { return battleId; }
    const std::string& ItemId() const { return itemId; }
    const std::shared_ptr<::Player>& Player() const { return player; }
    // Null when the entry carried none.
    const std::optional<eng::Json>& CardHpDic() const { return cardHpDic; }
    const std::optional<eng::Json>& CardCdDic() const { return cardCdDic; }
    bool IsKilled() const { return isKilled; }
    bool IsVisible() const { return isVisible; }
    const std::shared_ptr<::CardGroupModel>& CardGroupModel() const { return cardGroupModel; }
    ExpeditionBattleType BattleType() const { return battleType; }
    bool IsGetAward() const { return isGetAward; }
    void IsGetAward(bool v) { isGetAward = v; }
    void SetGetAward(bool v) { isGetAward = v; }
    // Empty lines between two separators are kept; none without a pool row.
    const std::optional<std::vector<std::string>>& DialoguePool() const { return dialoguePool; }

    // A flag of a tile entry: a boolean or its text in any case; anything
    // else reads false, warned. A missing key throws.
    static bool ReadFlag(const eng::Json& entry, const char* key);

private:
    std::string tileId;
    std::string battleId;
    std::string itemId;
    std::shared_ptr<::Player> player;
    std::optional<eng::Json> cardHpDic;
    std::optional<eng::Json> cardCdDic;
    bool isKilled = false;
    bool isVisible = false;
    std::shared_ptr<::CardGroupModel> cardGroupModel;
    ExpeditionBattleType battleType = ExpeditionBattleType::Ordinary;
    bool isGetAward = false;
    std::optional<std::vector<std::string>> dialoguePool;
};

class ExpeditionCardData {
public:
    ExpeditionCardData(std::string playerId, std::shared_ptr<CardHeroModel> hero, float remainHpPrecent,
                       float remainCdPercent);

    const std::shared_ptr<CardHeroModel>& Hero() const { return hero; }
    const std::string& PlayerId() const { return playerId; }
    const std::string& Pcid() const { return pcid; }
    const std::string& CardName() const { return cardName; }
    int CardLeve() const { return cardLeve; }
    int CardStar() const { return cardStar; }
    int PawnType() const { return pawnType; }
    int CardFighting() const { return cardFighting; }
    ::CardRarity CardRarity() const { return cardRarity; }
    const std::string& CardFaceImg() const { return cardFaceImg; }
    float RemainHpPrecent() const { return remainHpPrecent; }
    float RemainCdPercent() const { return remainCdPercent; }
    // Exactly zero health: 0.0001 is alive.
    bool IsDead() const { return remainHpPrecent == 0; }

private:
    std::shared_ptr<CardHeroModel> hero;
    std::string playerId;
    std::string pcid;
    std::string cardName;
    int cardLeve = 0;
    int cardStar = 0;
    int pawnType = 0;
    int cardFighting = -1;
    ::CardRarity cardRarity{};
    std::string cardFaceImg;
    float remainHpPrecent = 0;
    float remainCdPercent = 0;
};

// Carried by the buff tiles of the expedition map; it adds nothing to its base.
class ExpeditionBuffAttribute : public SpriteTypeAttribute {};
