/*
 * Builds the world the arena dialogs run in and gives tests the means to feed and inspect it.
 * SetUp writes the config tables from the row members, loads the modules and templates and then
 * connects to the peer, so a test that changes those rows has to rebuild the fixture. Load sends
 * one prepared ladder through the arena module, and dialogs opened afterwards take their players
 * from there. The free functions shape the JSON replies, while the helpers pump frames until a
 * state is reached or read widgets, toasts and sent commands.
 */
#pragma once
// The arena dialogs against the real game server: the UI root with the arena,
// card face, award and mask templates, the hero and arena tables with the
// t_arena_config rows, the local player "me" of role 1001, the ladder loaded
// through the module, and language texts "T" + id whose formats show their
// arguments in brackets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "engine/ui/canvas.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaModule.h"
#include "framework/HotGameObjectExt.h"
#include "player/AwardResItemCtrl.h"
#include "player/BuffModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "tests/cards/hero_fixture.h"
#include "tests/modes/arena/arena_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/resource_changes.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"

namespace arena_testing {

using Rule = testing_support::GameServerPeer::Rule;

inline constexpr const char* kDeckByNum = "main.logic_card_and_group.on_getCardGroupByNum";

// A deck reply of `num` with `heroes` cards of hero 1001 and the power `fighting`.
inline eng::Json DeckReply(int num, int heroes, int fighting) {
    // The two arrays belong together through the pcid: DeckReply(3, 2, 900) yields the cards
    // "d3-0" and "d3-1" at positions 1 and 2. The deck number inside the id keeps cards of
    // different decks apart.
    eng::Json cards = eng::Json::array(), corps = eng::Json::array();
    for (int i = 0; i < heroes; ++i) {
        const std::string pcid = "d" + std::to_string(num) + "-" + std::to_string(i);
        cards.push_back(hero_db::Record(pcid));
        corps.push_back({{"pcid", pcid}, {"pos", i + 1}, {"formation", 1}, {"scheme", 1}, {"pawn_num", 0}});
    }
    return {{"cards", cards},
            {"cardGroup",
             {{"cardgroup_num", num}, {"cardgroup_name", "deck" + std::to_string(num)}, {"is_current", "0"},
              {"type", 0}, {"fighting", fighting}}},
            {"corpList", corps}};
}

using testing_support::CommonGain;

// A ladder entry with its counts and decks.
inline eng::Json Entry(const std::string& id, int rank, const std::string& role = "1001", int used = 0, int total = 5,
                       int attack = 1, int defense = 2, int highest = 0) {
    eng::Json e = ArenaPlayer(id, rank, role);
    e["todayChallengeUsedCount"] = used;
    e["todayTotalChallengeCount"] = total;
    e["attackCardgroupNum"] = attack;
    e["defenseCardgroupNum"] = defense;
    // A highest of 0 means not given and falls back to the current rank, so Entry("me", 25) has 25
    // as its best rank too.
    e["highestRankNum"] = highest ? highest : rank;
    return e;
}

class ArenaDialogTest : public net_testing::RpcTest {
protected:
    // May run again within a test, after a TearDown. The row members keep their values between the
    // runs, so a test assigns them first and then rebuilds.
    void SetUp() override {
        RpcTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        UtilResManagerFrame::CreateInstance();
        // Key "201" gives "T201"; key "226" has a format and gives "T226[{0}]", which shows
        // "T226[5]" for the argument 5. The lambda reads the formats member through this, so
        // TearDown has to take it away.
        HotBehaviour::SetLanguageLookup([this](const std::string& key) -> std::string {
            auto it = formats.find(key);
            return it == formats.end() ? "T" + key : "T" + key + it->second;
        });
        PlayerModel me;
        me.PlayerID = "me";
        me.RoleId = "1001";
        Player::InitLocalPlayer(me);
        hero_db::Config config;
        config.heroes = {hero_db::Hero("1001"), hero_db::Hero("1002"), hero_db::Hero("1003")};
        // The troop power a deck reply's heroes compute.
        config.common = testing_support::WithCells(config.common, {{"ArmsBasicsCombat", "1"}, {"ArmsAddCombat", "0"}, {"ArmsAdd0", "1"}});
        config.extra = ArenaTables();
        config.extra.push_back({"t_hero_unlock",
                                {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                                {{"1001", "1", "a", "0", "", "0", "m1", "m1", "h1001"},
                                 {"1002", "2", "b", "0", "", "0", "m2", "m2", "h1002"}}});
        config.extra.push_back({"t_map_item_info", {"id", "sortId", "mapId"}, {}});
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}});
        // Replaces rows where a test has set some; an optional holding an empty list counts as set
        // and empties the table. t_arena_config and extraTables join after this loop and are not
        // touched by it.
        for (auto& table : config.extra) {
            if (table.name == "t_arena_highest_rank_award" && highestRows) table.rows = *highestRows;
            if (table.name == "t_arena_daily_rank_award" && bandRows) table.rows = *bandRows;
        }
        config.extra.push_back({"t_arena_config", {"key", "value"}, configRows});
        for (const auto& cell : commonValues) config.common.push_back(cell);
        for (const auto& table : extraTables) config.extra.push_back(table);
        // The database is written once the tables are gathered and before the modules load; later
        // changes to the row members do not reach it.
        config.Open(device_root / "arena.sqlite");
        testing_support::LoadCommonModule();
        resources = testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        testing_support::LoadModule<PlayerModule>()->OnEnter();
        UtilResManager::InitResManager();
        // Created here and registered under its command, so that a lookup through Modules finds
        // the same instance the tests hold.
        arena = std::make_shared<ArenaModule>();
        Modules::Add(ArenaModule::Command, arena);
        RegisterCardModelPictureCapture();
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::WriteCardScreenTemplates(store);
        testing_support::WriteDeckTemplates(store);  // the model picture capture
        testing_support::arena_templates::WriteArenaTemplates(store);
        models = eng::SceneObject::create("HeroModels");
        step();
        Connect();
        // Comes last, so that tests searching the log or counting toasts do not meet messages from
        // the set-up.
        log->clear();
    }
    void TearDown() override {
        // These static hooks outlive the fixture. The language lookup captures this and would
        // point to a dead object if it stayed.
        ArenaModule::StartPictureCapture = nullptr;
        HotBehaviour::SetLanguageLookup({});
        // A failed test prints the log's warnings and errors to stderr, before the base class
        // tears down.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }

    // Loads the ladder from these entries.
    void Load(std::vector<eng::Json> players) {
        // Queued for one use before the module asks, so each Load brings its own ladder.
        peer.reply_once(arena_commands::kGetArenaInfo,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"mapData", MapData("1002")},
                                       {"advPlayerInfo", AdvPlayer("me")},
                                       {"arenaPlayerInfoArr", std::move(players)}}));
        // Stays empty until the callback runs, which separates no answer from an answer of false.
        // A failed ASSERT below leaves this helper, not the calling test.
        std::optional<bool> done;
        arena->GetAllArenaData([&](bool ok) { done = ok; }, false, false);
        ASSERT_TRUE(pump_until([&] { return done.has_value() && OpenBoxes() == 0; }));
        ASSERT_EQ(done, true);
    }
    // Renders every listed player's picture.
    void LoadPictures() {
        bool done = false;
        arena->LoadAllPlayerHeroModelTexture(&models->transform(), [&] { done = true; });
        ASSERT_TRUE(pump_until([&] { return done; }));
    }
    std::shared_ptr<ArenaPlayerData> Listed(const std::string& pid) const {
        for (const auto& p : arena->ArenaPlayerInfoList())
            if (p->PlayerInfo().PlayerID == pid) return p;
        return nullptr;
    }
    // A local deck of `heroes` owned cards and the power `fighting`.
    void AddDeck(int num, const std::string& name, int heroes, int fighting) {
        // The power is stored as given, whatever the cards are. With 0 heroes the deck is empty,
        // the kind the own deck dialog refuses.
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->Name = name;
        deck->Fighting = fighting;
        for (int i = 0; i < heroes; ++i) {
            eng::Json record = hero_db::Record("own" + std::to_string(num) + "-" + std::to_string(i));
            deck->Heros.push_back(std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt));
        }
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
    }
    // Sets the count by handing the module a t_player_resource row for "me", with type 5 and id 1.
    void Hold(int64_t count) {
        resources->ProcessDefaultRespond({{"t_player_resource",
                                           {{{"player_id", "me"}, {"r_type", 5}, {"r_id", "1"}, {"r_num", count},
                                             {"r_num_max", "999"}, {"s_param", ""}}}}});
    }
    // The awards listed under `container`: "type,id,count" each.
    static std::vector<std::string> Awards(const eng::Ref<eng::SceneObject>& container) {
        // Children without an award item or without data are skipped, so the result can be shorter
        // than the child count.
        std::vector<std::string> out;
        for (int i = 0; i < container->transform().child_count(); ++i) {
            auto item = HotGameObjectExt::GetHotComponent<AwardResItemCtrl>(container->transform().child(i).owner());
            if (item && item->data())
                out.push_back(std::to_string(static_cast<int>(item->data()->ResType)) + "," +
                              std::to_string(item->data()->ResId) + "," + std::to_string(item->data()->Count));
        }
        return out;
    }
    template <class D>
    bool WaitShown(const std::shared_ptr<D>& dialog) {
        // A null dialog fails at once instead of waiting. Being shown is not enough: the loading
        // masks must have closed too.
        return dialog && pump_until([&] { return dialog->shown() && OpenLoadingMasks() == 0; });
    }
    // Waits until the dialog hid and was disposed.
    template <class D>
    bool WaitGone(const std::shared_ptr<D>& dialog) {
        return pump_until([&] { return IsNone(dialog) && OpenLoadingMasks() == 0; });
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> LiveDialogs() {
        // The registry holds weak pointers: expired ones, dialogs of other types and disposed ones
        // are left out.
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<T>(dialog.lock()); d && !IsNone(d)) out.push_back(d);
        return out;
    }
    static size_t OpenLoadingMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    // Toasts are logged as they show, their text alone.
    int Toasts(const std::string& text) {
        // Flushes first so that entries still queued are counted. The text must match exactly at
        // level Info, and the count runs from the last clear of the log.
        NetLog::Flush();
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    std::vector<std::string> CommandsSince(size_t mark) {
        std::vector<std::string> out;
        // The mark is the size of Sent() taken earlier, so the commands from that index on are the
        // ones sent since.
        const std::vector<eng::Json> all = Sent();
        for (size_t i = mark; i < all.size(); ++i) out.push_back(all[i]["rpcCmd"].get<std::string>());
        return out;
    }
    template <class C>
    static bool Shown(const eng::Ref<C>& c) {
        // Looks at the object's own active flag, so an object under a hidden parent still counts
        // as shown; a null reference counts as not shown.
        if constexpr (std::is_same_v<C, eng::SceneObject>) return c && c->active_self();
        else return c && c->owner().active_self();
    }
    static int Children(const eng::Ref<eng::SceneObject>& go) {
        return static_cast<int>(go->transform().child_count());
    }

    std::shared_ptr<ArenaModule> arena;
    std::shared_ptr<ResourceModule> resources;
    eng::Ref<eng::SceneObject> models;
    testing_support::UiRootScene ui;
    std::filesystem::path store;
    std::map<std::string, std::string> formats{{"217", "[{0}]"}, {"218", "[{0}]"}, {"226", "[{0}]"},
                                               {"227", "[{0}]"}, {"238", "[{0}|{1}]"}, {"239", "[{0}|{1}]"},
                                               {"212", ":{0}"},  {"213", ":{0}"},  {"214", ":{0}"}};
    // Rows replacing the fixture's best-rank thresholds and daily bands.
    std::optional<std::vector<std::vector<std::string>>> highestRows, bandRows;
    // Tests replace rows by index, so the order counts: index 3 is the reset time. The last value
    // is a backslash and an n, not a line break.
    std::vector<std::vector<std::string>> configRows{{"challengeCountLimit", "3"},
                                                     {"purchaseChallengeCost", "50"},
                                                     {"totalChallengeCountDefault", "5"},
                                                     {"dailyMissionResetTime", "5:30"},
                                                     {"ruleContent", "a\\nb"}};
    // More t_config values and tables for a derived fixture.
    std::vector<std::pair<std::string, std::string>> commonValues;
    std::vector<testing_support::ConfigTable> extraTables;
};

}  // namespace arena_testing
