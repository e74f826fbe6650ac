#pragma once
// Battle start for every kind of battle, and the battles passed. A game module; the battle set-up fills it in.
// So far: the configuration of a battle and its monsters.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "app/ModuleBase.h"
#include "battle/core/BattleEvent.h"
#include "framework/CallRecord.h"
#include "cards/MonsterInfo.h"
#include "framework/ZRCollections.h"

// A battle's configuration row (t_adv_battle_info).
struct BattleInfo {
    std::string id;
    std::string name;
    // One mode number, or several joined by ";" when the player chooses.
    std::string battleMode;
    std::string battleTalkHead;
    // Formation slot to monster row, in the row's order of monster_ids and
    // formation (monster i goes to slot i).
    ZRCollections::OrderedMap<int, std::shared_ptr<const MonsterInfo>> monsters;
};

class BattleModule : public ModuleBase {
    ZR_MODULE(BattleModule)

public:
    // Forgets the battles read under the previous configuration.
    void OnLoad() override { infos.clear(); }
    void OnEnter() override {}
    void OnExit() override {}

    // The battle of that id, read once and kept; none without a row. A
    // monster id without a t_adv_battle_monster row, or fewer slots than
    // monsters, fails the read.
    std::shared_ptr<const BattleInfo> GetInfo(const std::string& battleId);

    // The map that holds the battle: the first t_map_item_info row of the
    // battle row's itemId gives its mapId. None without a battle row, with an
    // empty itemId (the mission-table fallback comes with the battle set-up)
    // or without a map-item row.
    std::optional<std::string> GetMapIdByBattleId(const std::string& battleId) const;

    // The passed battles at enter-game ("battleId" of each element); also
    // recorded for the battle set-up.
    void Startup(const eng::Json& data);

    // The battle exit: (battle id, won). Raised once when the battle view
    // exits; its handlers are dropped right after.
    using BattleExitEvent = BattleLogic::Event<std::string, bool>;
    BattleExitEvent onBattleExit;
    // Whether the player has passed that adventure battle.
    bool CheckAdvBattlePassed(const std::string& battleId) const { return passedBattles.count(battleId) > 0; }

private:
    std::set<std::string> passedBattles;
    std::unordered_map<std::string, std::shared_ptr<const BattleInfo>> infos;
};
ZR_MODULE_MEMBERS(BattleModule)
