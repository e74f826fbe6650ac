#pragma once
// The card module against the real game server: a whole hero configuration,
// the card, buff and museum modules, the alert canvas, and helpers that wait
// for the client's requests.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardModule.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/Player.h"
#include "tests/cards/hero_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"

namespace card_testing {

using Rule = testing_support::GameServerPeer::Rule;
using hero_db::Record;
using hero_db::Shared;

inline const char* const kTotal = "main.logic_player_information.on_updatePlayerTotalFighting";
inline const char* const kRefresh = "main.logic_card_and_group.on_getCardsDynamic";
inline const char* const kSaveFight = "main.logic_card_and_group.on_saveCardFighting";
inline const char* const kMarker = "test.marker";

// A player map the local player record reads.
inline eng::Json PlayerMap(const std::string& pid) {
    return {{"player_id", pid}, {"uid", "u-1"}, {"role_id", "r2"}, {"sex", 1}, {"frame_id", "3"},
            {"player_nickname", "阿明"}, {"petId", "pet"}, {"total_fighting", 900},
            {"total_fighting_update_time", 5}, {"player_level", 6}, {"isRobot", "false"}};
}

class OwnedCardsTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        testing_support::use_alert_canvas();
    }
    // Writes the configuration, loads the modules and connects.
    void Open() {
        config.common = hero_db::WithCells(config.common, {{"baseFightingCapacity", "10"}, {"baseGrowB1", "10"},
                                                           {"baseGrowB2", "5"}, {"baseGrowKValue", "10"},
                                                           {"growRatioAdd", "10"}, {"ArmsBasicsCombat", "100"},
                                                           {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}});
        std::vector<testing_support::ConfigTable> tables = config.Tables();
        for (auto& table : tables) {
            if (table.name == "t_resourece_info") table.rows = resourceRows;
            if (table.name == "t_card_debris") table.rows = debrisRows;
        }
        testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        Modules::Add(MuseumModule::Command, std::make_shared<MuseumModule>());
        cards = Modules::CardModule();
        Connect();
    }
    std::shared_ptr<CardHeroModel> Card(const std::string& pcid, int level = 1) {
        return std::make_shared<CardHeroModel>(Shared(Record(pcid, level)), std::nullopt);
    }
    int TotalOf(const std::vector<std::shared_ptr<CardHeroModel>>& list) const {
        int total = 0;
        for (const auto& c : list) total += c->CalculateFightingInGroup(nullptr);
        return total;
    }
    std::string AlertText() {
        AlertBox* box = AlertBox::GetInstance();
        return box && box->labelContent ? box->labelContent->text : std::string();
    }

    // Server time in whole seconds, held still while the peer answers.
    void ServerAt(int64_t seconds) {
        peer.send_heartbeat(seconds * 1000);
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTime() == seconds; }));
    }

    hero_db::Config config;
    // t_resourece_info: r_type, r_id, rarity, name, desc, img, forward.
    std::vector<std::vector<std::string>> resourceRows;
    // t_card_debris: id, img, name, desc, forward, forward_desc, costCount,
    // rarity, sex, country, cardType.
    std::vector<std::vector<std::string>> debrisRows;
    std::shared_ptr<CardModule> cards;
};

}  // namespace card_testing
