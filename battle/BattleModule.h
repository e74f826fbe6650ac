#pragma once
// Battle start for every kind of battle, and the battles passed. A game module; the battle set-up fills it in.
// So far: the configuration of a battle and its monsters.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/ModuleBase.h"
#include "framework/CallRecord.h"
#include "cards/MonsterInfo.h"
#include "framework/ZRCollections.h"

// A battle's configuration row (t_adv_battle_info).
struct BattleInfo {
    std::string id;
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

    // The battle last started; none when no battle is pending.
    std::optional<std::string> current;
    // Whether the adventure battle is passed; false until the battle set-up
    // keeps the passed set.
    bool CheckAdvBattlePassed(const std::optional<std::string>& battleId) const;
    // The end of the pending battle: forgets `current` and tells the server,
    // without an answer.
    void OnBattleExit(bool isVictory);

    // The passed battles at enter-game; recorded until the battle set-up reads them.
    void Startup(const eng::Json& data) { zr_calls::Note("BattleModule.Startup", data); }

private:
    std::unordered_map<std::string, std::shared_ptr<const BattleInfo>> infos;
};
ZR_MODULE_MEMBERS(BattleModule)
