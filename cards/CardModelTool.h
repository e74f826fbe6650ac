#pragma once
// Whether an owned hero card can take an upgrade of one kind now: the
// function is unlocked and the player holds everything the next step costs.
// Nothing is sent and nothing changes.
#include <vector>

#include "player/ResRecord.h"

class CardHeroModel;

class CardModelTool {
public:
    CardModelTool() = delete;

    // Level, equipment, break, troop, in this order; the first that holds wins.
    static bool CheckCardNeedShowGreenArrow(const CardHeroModel& card);
    static bool CheckCardUpgradeEnable(const CardHeroModel& card);
    static bool CheckCardEquipmentUpgrdaeEnable(const CardHeroModel& hero);
    static bool CheckCardBreakEnable(const CardHeroModel& hero);
    // A troop without a star step or level row answers false, with a warning.
    static bool CheckPawnUpgradeEnable(const CardHeroModel& card);
    // The resources of the hero's next step of each kind, which the deck
    // badges watch: the level-up cost to the next level; the cost of the
    // troop's t_pawn_grow row of its id (as text) and level; the "cost_res"
    // of the next star-break row (break numbers run 0 to 10, then 0 of the
    // next star). None without such a row (or troop), or for an empty text.
    static std::vector<ResRecord> NextLevelCost(const CardHeroModel& card);
    static std::vector<ResRecord> NextPawnGrowCost(const CardHeroModel& card);
    static std::vector<ResRecord> NextBreakCost(const CardHeroModel& hero);
    // costCount of the card's t_card_debris row; no row fails the assertion.
    static int CalculateDebrisCount(const CardHeroModel& hero);
};
