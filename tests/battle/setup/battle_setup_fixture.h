#pragma once
// The battle set-up against the real game server: the card configuration,
// one battle with a boss monster, two maps, the local player "p1" with decks 1
// (current preset) and 2, the UI root with the battle view and two plain
// views, and the dialogs' mask. Battles are created by the entries.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/setup/BattleView.h"
#include "cards/CardGroupManager.h"
#include "engine/log.h"
#include "modes/ModeViews.h"
#include "player/PlayerModule.h"
#include "sdk/TASDK.h"
#include "services/SessionManagers.h"
#include "tests/support/team_records.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/current_map.h"
#include "tests/support/flow_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace battle_setup_testing {

using namespace BattleLogic;
using card_testing::Rule;
using eng::LogLevel;
using testing_support::BattleInfoRow;
using testing_support::BattleMonsterRow;
using testing_support::ConfigTable;

inline constexpr const char* kPlayers = "main.logic_player.on_getBattlePlayer";
inline constexpr const char* kByType = "main.logic_card_and_group.on_getPlayerCardgroupByType";
inline constexpr const char* kByNum = "main.logic_card_and_group.on_getCardGroupByNum";

inline eng::Json Profile(const std::string& pid, int level = 4) {
    return {{"_id", pid}, {"player_nickname", "n-" + pid}, {"player_level", level}, {"role_id", "1"}};
}

// A deck reply of one card in slot 2.
inline eng::Json DeckReply(int num) {
    return {{"cards", {hero_db::Record("X" + std::to_string(num), 2)}},
            {"cardGroup", {{"cardgroup_num", num}, {"cardgroup_name", "d"}, {"is_current", "0"}, {"type", 0},
                           {"fighting", 1}}},
            {"corpList", {{{"pcid", "X" + std::to_string(num)}, {"pos", 1}, {"formation", 2}, {"scheme", 1},
                           {"pawn_num", 0}}}}};
}

// A map view the battle view is left for (the endless cave is the client's own view).
class HomeView : public UIView {
    ZR_CLASS(HomeView, UIView, "EntriesTest.HomeView")

public:
    static constexpr const char* Command = "EntriesHome";
};

inline void HomeView::RegisterMembers(eng::rt::ClassBuilder<HomeView>& c) { c.static_field("Command", &HomeView::Command); }

class BattleSetupTest : public card_testing::OwnedCardsTest {
protected:
    void SetUp() override {
        OwnedCardsTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        config.extra = {
            ConfigTable::FromCells("t_adv_battle_info",
                                   WithExtra({BattleInfoRow("B1", "m1;m2", "1;2", {{"event_id", ""}}),
                                              BattleInfoRow("C1", "m1", "1", {{"event_id", ""}, {"battleMode", "9"}})},
                                             ExtraBattleRows())),
            ConfigTable::FromCells("t_adv_battle_monster",
                                   WithExtra({BattleMonsterRow("m1"), BattleMonsterRow("m2", {{"boss", "1"}})},
                                             ExtraMonsterRows())),
            ConfigTable{"t_adv_map_info",
                        {"id", "GroupId", "mapPath", "battleFieldMap", "pkFieldMap"},
                        {{"m1", "m1", "m1", "11", "12"}, {"m2", "m2", "m2", "21", "22"}}},
            ConfigTable{"t_language_map", {"id", "desc"}, {}},
            ConfigTable{"t_battle_event_map", {"id", "event_type", "event_params"}, {}},
            // Defeat advice in table order; the middle row is not shown.
            ConfigTable{"t_battle_fail_item",
                        {"id", "isShow", "function_title", "function_icon", "target_scene_commond"},
                        {{"1", "1", "Train", "icon_train", "CardsInfoScene"},
                         {"2", "0", "Hidden", "icon_hidden", "Shop"},
                         {"3", "1", "Draw", "icon_draw", "Divination"}}},
            ConfigTable{"t_battle_map_config", {"id", "base_scene"}, {{"11", "battle_test"}}}};
        for (auto& table : ExtraTables()) config.extra.push_back(std::move(table));
        // The endless cave's view, which some cases stand on, enters at its campsite.
        testing_support::cave_campsite::AddMissingTables(config.extra);
        config.common = hero_db::WithCells(config.common, {{"nomal_battle_time", "120"}, {"pvp_battle_time", "90"}});
        Open();
        module = testing_support::LoadModule<BattleModule>();
        auto player = std::make_shared<PlayerModule>();
        player->data = std::make_shared<PlayerData>();
        Modules::Add(PlayerModule::Command, player);
        PlayerModel me;
        me.PlayerID = "p1";
        me.Level = 9;
        Player::InitLocalPlayer(me);
        eng::rt::register_class<BattleView>();
        eng::rt::register_class<HomeView>();
        ui = testing_support::StartUiRoot(store());
        testing_support::WriteMaskTemplate(store());
        testing_support::cave_campsite::Prepare(store(), peer);
        // Failed battles go back to the main city.
        testing_support::maincity_templates::WriteMainCityScene(store());
        testing_support::HoldCurrentMap(store(), "m1");
        AddDeck(2, {"c3"});
        AddDeck(1, {"c1", "c2"})->IsCurrent = true;
    }
    void TearDown() override {
        if (auto battle = Battle::current()) battle->Dispose();
        testing_support::DropTeam();
        OwnedCardsTest::TearDown();
    }
    // Tables, battle rows and monster rows a derived fixture adds to the configuration.
    virtual std::vector<ConfigTable> ExtraTables() { return {}; }
    virtual std::vector<testing_support::Cells> ExtraBattleRows() { return {}; }
    virtual std::vector<testing_support::Cells> ExtraMonsterRows() { return {}; }
    static std::vector<testing_support::Cells> WithExtra(std::vector<testing_support::Cells> rows,
                                                         std::vector<testing_support::Cells> extra) {
        for (auto& row : extra) rows.push_back(std::move(row));
        return rows;
    }
    std::filesystem::path store() const { return device_root / "Resources"; }
    // Leaves the battle view, which disposes the battle.
    void Leave() {
        UIRoot::Forward(HomeView::Command);
        ASSERT_TRUE(pump_until([] { return Battle::current() == nullptr; }));
    }
    std::shared_ptr<CardGroupModel> AddDeck(int num, std::vector<std::string> pcids) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->Pcids = std::move(pcids);
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
        return deck;
    }
    void JoinTeam(const std::string& mate) {
        std::vector<std::shared_ptr<AdvPlayerData>> members;
        for (const std::string& pid : {std::string("p1"), mate}) {
            auto member = std::make_shared<AdvPlayerData>();
            member->Pid = pid;
            member->Uid = pid == "p1" ? Player::LocalPlayer().UserID() : "u-" + pid;
            members.push_back(member);
        }
        auto team = testing_support::TeamOf("t1", "p1", std::move(members));
        team->TeammateCardGroupDic[mate] = mateDeck;
        testing_support::DropTeam();
        testing_support::PlaceTeam(team);
    }
    static std::vector<std::string> DeckOwners(const FinishMatchData& data) { return data.dicBattleCards.Keys(); }
    static std::vector<std::string> PlayerIds(const FinishMatchData& data) {
        std::vector<std::string> ids;
        for (const auto& p : data.lstPlayerDatas) ids.push_back(p->PID() + ":" + std::to_string(int(p->Team())) +
                                                                (p->IsRobot() ? "r" : ""));
        return ids;
    }
    // The player ids of the profile requests sent since the last call.
    std::vector<std::string> PlayerRequests() {
        std::vector<std::string> ids;
        for (const auto& r : Sent())
            if (r["rpcCmd"] == kPlayers) ids.push_back(r["data"]["player_ids"].get<std::string>());
        std::vector<std::string> fresh(ids.begin() + static_cast<long>(std::min(_seen, ids.size())), ids.end());
        _seen = ids.size();
        return fresh;
    }
    // A toast logs its text as a line of its own.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == LogLevel::Info && e.text == text;
        return n;
    }
    static size_t OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }

    std::shared_ptr<BattleModule> module;
    testing_support::UiRootScene ui;
    std::shared_ptr<CardGroupModel> mateDeck = std::make_shared<CardGroupModel>();

private:
    size_t _seen = 0;
};

}  // namespace battle_setup_testing
