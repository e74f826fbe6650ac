#pragma once
// Whether an owned hero card can take an upgrade of one kind now: the
// function is unlocked and the player holds everything the next step costs.
// Nothing is sent and nothing changes.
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
    // costCount of the card's t_card_debris row; no row fails the assertion.
    static int CalculateDebrisCount(const CardHeroModel& hero);
};
