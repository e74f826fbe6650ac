#pragma once
// Decks that are not the local player's: other players' decks fetched from
// the server, and the enemy deck of a configured battle built from its
// monster rows. Nothing is kept between calls; the caller owns what it gets.
#include <memory>
#include <optional>
#include <string>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "engine/json.h"

class CardGroupHelper {
public:
    CardGroupHelper() = delete;

    // The current deck of a type of player `pid`, behind the wait box.
    static void GetOthersCardGroup(const std::string& pid, int groupType,
                                   CardGroupManager::CallBackCardgroup callback);
    // Deck number `groupNum` of player `pid`, without the wait box.
    static void GetOthersCardGroupByNum(const std::string& pid, int groupNum,
                                        CardGroupManager::CallBackCardgroup callback);

    // The enemy deck of battle `battleId`: one hero per monster row, in
    // configuration order, with the configured troop counts. An endless-cave
    // addition (integers "cardStar", "equipRarity", "cardLevel") replaces
    // every monster's star, equipment rarity and level. A battle without a
    // configuration row fails the assertion.
    static std::shared_ptr<CardGroupModel> CreateMonsterCardGroup(const std::string& battleId,
                                                                  const std::optional<eng::Json>& endlessCaveAddition);
};
