#pragma once
// The game's analytics events, each one named event with its properties,
// sent through the analytics wrapper.
#include <optional>
#include <string>

#include "framework/BattleMode.h"

class TAListenFunc {
public:
    TAListenFunc() = delete;
    // "battle" {"battle_id": id}: the player has left a fought battle.
    static void UploadPassFighting(const std::string& id);
    // "click_NPC_or_building" with "name" and "itemID"; a missing one logs
    // "人物or建筑埋点错误" and sends nothing.
    static void UploadNPCorBuilding(const std::optional<std::string>& name, const std::optional<std::string>& itemId);
    // "NPC_choose" with "name", "title" and "choose"; a missing name or title
    // logs "NPC对话选项埋点出错" and sends nothing.
    static void UploadNPCChoose(const std::optional<std::string>& name, const std::optional<std::string>& title,
                                int choose);
    // "click_battle" {"battleMode": the mode's name}: a battle's start was pressed.
    static void UploadBattle(BattleLogic::BattleMode mode);
    // "mission" with "mission_progress" and "mission_name".
    static void UploadPassMission(const std::string& missionName, int progress);
};
