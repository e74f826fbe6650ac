/*
 * Builds a complete game client around a scripted server, so that tests can open the bounty board
 * and look at what it shows and sends. SetUp starts the UI, fills the config database, adds the
 * owned cards and connects. A test then describes the server state with Level and Mission and
 * hands it to Open, which sets the reply and goes to the board. Item, Ids and LiveDialogs read the
 * result back. The owned cards must be chosen before SetUp runs, while language texts may change
 * at any time because they are looked up on each use.
 */
#pragma once
// The bounty board against the real game server: the UI root with the
// board's, the award widgets' and the head banner's templates, the card
// tables with the three bounty tables, two owned cards, language texts
// "T" + id (the formatted ones show their values), and the server's clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/ui/canvas.h"
#include "framework/Modules.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "services/bounty/BountyListData.h"
#include "services/bounty/BountyListLevelDialogs.h"
#include "services/bounty/BountyListView.h"
#include "tests/cards/hero_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/bounty_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace bounty_testing {

using Rule = testing_support::GameServerPeer::Rule;
using testing_support::ConfigTable;

// The server clock in seconds. End and reset times are offsets from it, so whether a mission is
// over never depends on the real date.
constexpr int64_t kNow = 1'766'000'000;

// Levels 1 to 3: level 2 offers pools 0,1,4 and asks 4:1;3:2;5 (8 missions).
inline ConfigTable LevelTable() {
    // In the upgrade condition an entry is a quality and a count, or a bare count: 4:1;3:2;5 adds
    // up to 1 + 2 + 5 = 8. Level 3 is the last row and has neither a condition nor a refresh cost.
    return {BountyListData::kTable,
            {"level", "title", "lvImg", "ruleStr", "maxMissionNum", "upgradeCondition", "refreshCost", "missionQualityPool"},
            {{"1", "Novice", "lv1", "rule 1", "5", "5", "5,1,50", "0"},
             {"2", "Hunter", "lv2", "rule 2", "5", "4:1;3:2;5", "5,1,50,5,2,2", "0,1,4"},
             {"3", "Master", "lv3", "rule 3", "6", "", "", "0,2,4"}}};
}
// m1 is blue and takes 150 minutes; m2 is orange, without star or country rules;
// m3 to m8 are the dispatch cases.
inline ConfigTable MissionTable() {
    // The star condition is a star number and a card count: 3,2 asks for two cards of at least 3★,
    // and 0,0 is no rule. The country condition names one country per card needed, so 2,2 takes
    // two cards of country 2. The total card number sets how many slots the dialog has.
    return {BountyListMissionData::kTable,
            {"id", "rarity", "name", "desc", "requiredTotalCardNum", "requiredTime", "cardStarCondition",
             "cardCountryCondition"},
            {{"m1", "2", "Scout", "d1", "2", "150", "3,2", "2,2"},
             {"m2", "4", "Raid", "d2", "3", "60", "0,0", ""},
             {"m3", "3", "Hunt", "d3", "3", "30", "3,2", "2,2"},
             {"m4", "1", "Walk", "d4", "2", "30", "0,0", "2,4"},
             {"m5", "1", "Trip", "d5", "3", "30", "0,0", "2"},
             {"m6", "1", "Climb", "d6", "1", "30", "5,1", "2"},
             {"m8", "1", "Duel", "d8", "2", "30", "3,2", ""}}};
}

// Subclasses change `cards` in their constructor, since gtest runs SetUp after construction and
// the list is read there.
class BountyTest : public net_testing::RpcTest {
protected:
    // The order matters: the config database is opened before the modules load, the cards need the
    // card module, and the clock can only be set once the peer is connected.
    void SetUp() override {
        RpcTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        // Alerts get a canvas of their own as the default one to show on.
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        // Ids without an entry come back as "T" plus the id, so a test can recognise which text
        // was shown without any real language data. The lambda keeps `this` and must be removed
        // before the fixture goes.
        HotBehaviour::SetLanguageLookup([this](const std::string& key) -> std::string {
            auto it = texts.find(key);
            return it == texts.end() ? "T" + key : it->second;
        });
        hero_db::Config config;
        config.heroes = {hero_db::Hero("1001"), testing_support::WithCells(hero_db::Hero("1002"), {{"country", "2"}}),
                         testing_support::WithCells(hero_db::Hero("1004"), {{"country", "4"}})};
        std::vector<ConfigTable> tables = config.Tables();
        for (auto& t : tables) {
            if (t.name == "t_resourece_info") t.rows = {{"5", "1", "1", "元宝", "", "gold", ""}, {"5", "2", "1", "刷新令", "", "token", ""}};
            // Country rows in table order 4, 1, 2, 3.
            if (t.name == BountyListMissionData::kCountryTable)
                t = ConfigTable{t.name, {"id", "img", "name"},
                                {{"4", "flag4", "Shan"}, {"1", "flag1", "Feng"}, {"2", "flag2", "Lin"}, {"3", "flag3", "Huo"}}};
        }
        tables.push_back(LevelTable());
        tables.push_back(MissionTable());
        testing_support::OpenConfigDb(device_root / "bounty.db", tables);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        // Cards are added in list order. The card id overwrites the one in the generated record,
        // so several cards can share a hero, as the two default ones do.
        for (const CardSpec& c : cards) {
            eng::Json record = hero_db::Record(c.pcid, 1, c.star);
            record["card_id"] = c.cardId;
            record["fightingWithoutGroup"] = c.fighting;
            Modules::CardModule()->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt));
        }
        // The templates are in the store before the head banner and the dialogs start, so whatever
        // those load from it is already there.
        UtilResManager::InitResManager();
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteHudTemplates(store);
        testing_support::WriteCardScreenTemplates(store);
        testing_support::bounty_templates::WriteBountyTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        step();
        Connect();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a wrong
        // clock.
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        // Messages from the start-up are dropped, so log and toast counts cover the test alone.
        log->clear();
    }
    void TearDown() override {
        // The lookup is cleared first because it refers to this fixture's `texts`. The log is
        // printed only for a failed test, from warnings upwards.
        HotBehaviour::SetLanguageLookup({});
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }

    static eng::Json Level(int level, int today, eng::Json completed = eng::Json::object(), int64_t reset = kNow + 100) {
        return {{"level", level}, {"resetTime", reset}, {"todayCompleteMissionNum", today}, {"completedMission", completed}};
    }
    // State 0 is an open mission, 1 a running one and 2 a completed one. `pos` is its place on the
    // board and `sent` holds the ids of its cards.
    static eng::Json Mission(const std::string& id, const std::string& missionId, int pos, int state,
                             int64_t end = kNow + 600, eng::Json sent = eng::Json::array(), bool checked = true) {
        return {{"_id", id},        {"missionId", missionId}, {"endTime", end},      {"isChecked", checked},
                {"state", state},   {"posIndex", pos},        {"sendCard", sent},    {"award", "5,1,100,5,2,1"}};
    }

    // Null while another view is current, which lets Open poll it during the change. A subclass
    // method of the same name hides this one, but Open still calls this version.
    static std::shared_ptr<BountyListView> Board() { return std::dynamic_pointer_cast<BountyListView>(UIRoot::current()); }
    // Forwards to the board, answered with `reply`, and waits for its items.
    std::shared_ptr<BountyListView> Open(const eng::Json& reply) {
        // The reply is set before the view is requested, since the board asks for its data while
        // opening. Having no request pending is part of the wait, so follow-up requests are
        // finished too. After a timeout the result may be null.
        peer.reply(BountyListView::kGetCmd, Rule(Rule::Kind::Now, "", reply));
        UIRoot::Forward(BountyListView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto b = Board();
            return b && !UIRoot::loading() && b->CurLvBountyListData() && rpc->PendingCount() == 0;
        }));
        return Board();
    }
    // Null when no item on the board has the server id.
    static std::shared_ptr<BountyListMissionItemCtrl> Item(const BountyListView& board, const std::string& id) {
        for (const auto& [mgId, item] : board.MissionItemCtrlDic())
            if (mgId == id) return item;
        return nullptr;
    }
    static std::vector<std::string> Ids(const BountyListView& board) {
        std::vector<std::string> ids;
        for (const auto& [mgId, item] : board.MissionItemCtrlDic()) ids.push_back(mgId);
        return ids;
    }
    // The registry holds weak pointers, so an entry may have expired, be of another dialog type,
    // or still lock although IsNone reports it gone. All three are left out.
    template <class T>
    static std::vector<std::shared_ptr<T>> LiveDialogs() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<T>(dialog.lock()); d && !IsNone(d)) out.push_back(d);
        return out;
    }
    // Toasts are logged as they show.
    int Toasts(const std::string& text) { return count_logged(eng::LogLevel::Info, text); }

    // The owned cards, in card-map order: pcid, hero (1001 of country 1,
    // 1002 of country 2, 1004 of country 4), stars, power.
    struct CardSpec {
        std::string pcid;
        int cardId, star, fighting;
    };
    // The default pair suits tests that do not care about stars or power.
    std::vector<CardSpec> cards{{"c1", 1001, 0, 0}, {"c2", 1001, 0, 0}};
    // Language texts other than "T" + id: the formatted ones show their values.
    std::map<std::string, std::string> texts{
        {"260", "T260[{0}|{1}]"}, {"289", "T289[{0}]"}, {"266", "T266[{0}]"}, {"269", "T269[{0}]"}, {"250", "T250[{0}]"}};

    testing_support::UiRootScene ui;
    // Set in SetUp, below the device root. The template writers all use this one folder.
    std::filesystem::path store;
};

}  // namespace bounty_testing
