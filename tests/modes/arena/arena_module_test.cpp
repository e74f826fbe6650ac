// The arena module against the real game server: the data load, challenge and
// sweep routing with their answers, the battle entry, the model pictures and
// the other ladder requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "data/ZRResources.h"
#include "engine/asset.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "modes/arena/ArenaModule.h"
#include "tests/cards/hero_fixture.h"
#include "tests/modes/arena/arena_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/current_map.h"
#include "tests/support/deck_templates.h"
#include "tilemap/TilemapData.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using arena_testing::ArenaPlayer;
namespace cmd = arena_commands;

// A resource change that adds 500 gold.
eng::Json GoldChange() {
    // Both halves are keyed by the same path, "5" and then "2", which equals r_type and r_id in
    // the static entry; change them together. There is one resource in it, hence the award lists
    // of size 1 in the tests.
    return {{"addResource",
             {{"common",
               {{"dynamic_data", {{"5", {{"2", {{"r_num", 1500}, {"add_num", 500}}}}}}},
                {"static_data",
                 {{"5",
                   {{"2", {{"r_type", 5}, {"r_id", 2}, {"name", "gold"}, {"desc", ""}, {"img", "g;g"},
                           {"params", ""}, {"forward", ""}, {"rarity", 1}}}}}}}}}}}};
}

// The arena module runs here without its view. Load and LoadThree fill the ladder, Answer plays
// one request with its reply, and Mark with SentSince isolates the requests of one step. There is
// no asset store unless a test calls StoreCaptureTemplate, so whatever needs a template fails to
// open before that.
class ArenaModuleTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        arena_testing::SetUpLanguageAndPlayer();
        hero_db::Config config;
        config.heroes.push_back(hero_db::Hero("1002"));
        // The arena's own tables go into the same database as the heroes; the ladder load reads
        // its award rows from them.
        config.extra = arena_testing::ArenaTables();
        config.Open(device_root / "config.sqlite");
        arena = std::make_shared<ArenaModule>();
        Modules::Add(ArenaModule::Command, arena);
        Modules::Add(BattleModule::Command, std::make_shared<BattleModule>());
        RegisterCardModelPictureCapture();
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
        // The parent for the capture objects. Tests count its children to see whether captures are
        // made and destroyed.
        container = eng::SceneObject::create("HeroModels");
        Connect();
        log->clear();
    }
    void TearDown() override {
        // Both hooks are static and outlive the test's module. One test stores a lambda holding
        // its own fixture pointer in the container hook, which would dangle in the next test if it
        // stayed set.
        ArenaModule::StartPictureCapture = nullptr;
        ArenaModule::StaticHeroModelContainer = nullptr;
        RpcTest::TearDown();
    }

    // Keeps the players in the order given, so a test can hand over an unsorted ladder and see the
    // module sort it.
    static eng::Json Ladder(std::vector<eng::Json> players, const std::string& map = "1002") {
        return {{"mapData", arena_testing::MapData(map)},
                {"advPlayerInfo", arena_testing::AdvPlayer("me")},
                {"arenaPlayerInfoArr", std::move(players)}};
    }
    // Loads the ladder from `reply`; the finished flag's value.
    std::optional<bool> Load(const eng::Json& reply, bool isFromBattle = false) {
        peer.reply_once(cmd::kGetArenaInfo, Rule(Rule::Kind::Now, "", reply));
        // Empty until the callback runs, which tells "not called yet" from "called with false".
        std::optional<bool> done;
        // The first flag, sent as enterPalace, stays false here. The second decides whether the
        // opponent of the accepted battle survives the load: only a load from battle keeps it.
        arena->GetAllArenaData([&](bool ok) { done = ok; }, false, isFromBattle);
        EXPECT_TRUE(pump_until([&] { return done.has_value(); }));
        return done;
    }
    // The reply is out of order on purpose: ranks 5, 2, 9 must end up as me, p5, p9. Being fatal,
    // the ASSERT leaves only this helper on failure; the calling test still runs on.
    void LoadThree() { ASSERT_EQ(Load(Ladder({ArenaPlayer("p5", 5), ArenaPlayer("me", 2), ArenaPlayer("p9", 9)})), true); }
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (const auto& p : arena->ArenaPlayerInfoList()) out.push_back(p->PlayerInfo().PlayerID);
        return out;
    }
    // Searches the current list at each call and gives null for an id that is not in it, for
    // example p9 after a reply that lists only me and p5.
    std::shared_ptr<ArenaPlayerData> Listed(const std::string& pid) const {
        for (const auto& p : arena->ArenaPlayerInfoList())
            if (p->PlayerInfo().PlayerID == pid) return p;
        return nullptr;
    }
    // Answers the next request of the command and waits until its wait box closed.
    void Answer(const std::string& command, Rule rule, const std::function<void()>& send) {
        peer.reply_once(command, std::move(rule));
        // The number of boxes opened so far. Without the growth check, the wait below could pass
        // at once, before this request had opened a box, since none is open then either.
        const size_t before = boxes.size();
        send();
        ASSERT_TRUE(pump_until([&] { return boxes.size() > before && OpenBoxes() == 0; }));
    }
    // Take the mark just before the step under test; SentSince then returns only what was sent
    // after it.
    size_t Mark() { return Sent().size(); }
    std::vector<eng::Json> SentSince(size_t mark) {
        std::vector<eng::Json> all = Sent();
        // Copies from the mark to the end: a mark of 5 with 7 requests sent gives the last two.
        // The min keeps the start from running past the end when the mark is larger than the list.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    std::vector<std::string> CommandsSince(size_t mark) {
        std::vector<std::string> out;
        for (const auto& r : SentSince(mark)) out.push_back(r["rpcCmd"].get<std::string>());
        return out;
    }
    // The capture's template in the built-in store (the other tests have no
    // store); without `write`, an empty store.
    void StoreCaptureTemplate(bool write = true) {
        eng::rt::register_class<CardModelPictureCaptureCtrl>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The root has to be set before the resources are initialised below.
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        // The template is the only difference between the two modes, so a later call with the
        // default turns an empty store into a usable one.
        if (write) testing_support::WriteDeckTemplates(device_root / "Resources");
    }
    // Cast to int so the count compares with plain literals. After a destruction, step a frame
    // first and count then, as the tests do.
    int Children() const { return static_cast<int>(container->transform().child_count()); }

    std::shared_ptr<ArenaModule> arena;
    eng::Ref<eng::SceneObject> container;
};

TEST_F(ArenaModuleTest, TheLoadReadsTheTablesFirstAndSortsTheLadder) {
    peer.reply_once(cmd::kGetArenaInfo, Rule(Rule::Kind::Now, "", Ladder({ArenaPlayer("p5", 5), ArenaPlayer("me", 2),
                                                                          ArenaPlayer("p9", 9)})));
    std::optional<bool> done;
    // The load with the first flag true; the last line of the test finds it in the request as
    // enterPalace.
    arena->GetAllArenaData([&](bool ok) { done = ok; }, true, false);
    // Both tables are read when the request goes out, before any answer.
    std::vector<int> thresholds;
    for (const auto& c : arena->HighestRankAwardConfigs()) thresholds.push_back(c->RankNum());
    EXPECT_EQ(thresholds, (std::vector<int>{200, 50, 10})) << "descending; the row that does not read left out";
    ASSERT_EQ(arena->ArenaDailyRankAwardDataList().size(), 2u);
    EXPECT_EQ(arena->ArenaDailyRankAwardDataList()[1]->MaxRankNum(), 10);
    // A row that cannot be read is logged and skipped, and the load goes on with the others.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "x-12"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_arena_highest_rank_award d"));
    // Though the peer replies immediately, the answer is handled on a later frame, so the callback
    // cannot have run yet.
    EXPECT_FALSE(done.has_value());
    ASSERT_TRUE(pump_until([&] { return done.has_value(); }));
    EXPECT_EQ(done, true);

    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"}));
    // The position is the one-based place in the sorted list, not the rank: p9 has rank 9 but
    // stands third. An id that is not listed gives 0.
    EXPECT_EQ(arena->GetPlayerPosIndex("p9"), 3);
    EXPECT_EQ(arena->GetPlayerPosIndex("me"), 1);
    EXPECT_EQ(arena->GetPlayerPosIndex("p7"), 0);
    EXPECT_TRUE(arena->IsPlayerListContainLocalPlayer());
    ASSERT_TRUE(arena->CurMapData());
    EXPECT_EQ(arena->CurMapData()->id, "1002");
    // The id stays text in the map data while the player's current map is a number; both come from
    // the same "1002".
    EXPECT_EQ(arena->CurMapData()->player.CurMapId, 1002);
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_EQ(SentOf(cmd::kGetArenaInfo).at(0)["data"], (eng::Json{{"enterPalace", true}}));
}

TEST_F(ArenaModuleTest, TheLocalRecordIsAnnouncedBeforeTheSortOnlyWhileItsMapIsShown) {
    std::vector<std::vector<std::string>> seen;
    // Stores the list as it stands at each event, so the size of seen counts the events and each
    // entry shows whether the sort had been done.
    arena->OnLocalPlayerDataUpdate.AddListener([&] { seen.push_back(Ids()); });
    LoadThree();
    EXPECT_TRUE(seen.empty()) << "no map shown";
    // Both map files are in the store before it is first read.
    for (const char* id : {"1002", "1003"})
        testing_support::award_templates::WriteFile(
            device_root / "Resources" / (std::string(TilemapModule::ROOT_PATH) + id + ".json"),
            std::string(R"({"map":{"id":")") + id + R"(","row":1,"col":1},"terrains":"","units":[]})");
    // The ladder is on 1002, so holding 1003 shows that having some map is not enough; it must be
    // the ladder's own.
    testing_support::HoldCurrentMap(device_root / "Resources", "1003");
    LoadThree();
    EXPECT_TRUE(seen.empty()) << "another map shown";
    testing_support::HoldCurrentMap(device_root / "Resources", "1002");
    LoadThree();
    ASSERT_EQ(seen.size(), 1u);
    // The reply's order is still in place at the event: a listener that relies on places in the
    // list would find the local player second here and first after the load.
    EXPECT_EQ(seen[0], (std::vector<std::string>{"p5", "me", "p9"})) << "raised before the sort";
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"}));
}

TEST_F(ArenaModuleTest, ARoleChangeCapturesTheNewRoleOnceUnderTheViewsContainer) {
    StoreCaptureTemplate();
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1, "1002")})), true);
    // OnPlayerChangeRole takes no container, so the module finds the parent for its capture
    // through this hook.
    ArenaModule::StaticHeroModelContainer = [this] { return &container->transform(); };
    std::vector<int> rendered;
    arena->OnCardModelRenderFinished.AddListener([&](int id) { rendered.push_back(id); });
    arena->OnPlayerChangeRole();
    EXPECT_EQ(arena->CaptureCount(), 1u);
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(rendered, std::vector<int>{1002}) << "the capture hands its picture over at once";
    EXPECT_EQ(arena->CardModelTextureDic().count(1002), 1u);
    // The second call finds the picture of card 1002 in the cache, so no second capture is started
    // for it.
    arena->OnPlayerChangeRole();
    EXPECT_EQ(arena->CaptureCount(), 1u) << "cached: nothing new";
}

TEST_F(ArenaModuleTest, ABrokenLoadFailsAndLeavesTheLadderAsItWas) {
    LoadThree();
    // Kept to compare identity later: a failed load must leave the very same objects, not equal
    // ones built anew.
    const auto map = arena->CurMapData();
    const auto local = arena->LocalArenaPlayerData();
    eng::Json noMap = Ladder({ArenaPlayer("p1", 1)});
    noMap.erase("mapData");
    eng::Json noList = Ladder({});
    noList.erase("arenaPlayerInfoArr");
    // The first player reads well and the second has only a rank. The failure thus comes after
    // part of the list was read, and none of that part may reach the ladder.
    eng::Json badPlayer = Ladder({ArenaPlayer("p1", 1), eng::Json{{"rankNum", 3}}});
    for (const eng::Json& reply : {noMap, noList, eng::Json("x"), badPlayer}) {
        SCOPED_TRACE(reply.dump().substr(0, 40));
        // Cleared for each reply, so the error found below belongs to this one and not to an
        // earlier round.
        log->clear();
        EXPECT_EQ(Load(reply), false);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "GetAllArenaData"));
        EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"}));
        EXPECT_EQ(arena->CurMapData(), map);
        EXPECT_EQ(arena->LocalArenaPlayerData(), local);
    }
    // Load can only send a reply without an error, so the refused request is written out by hand.
    peer.reply_once(cmd::kGetArenaInfo, Rule(Rule::Kind::Now, "busy"));
    std::optional<bool> done;
    arena->GetAllArenaData([&](bool ok) { done = ok; }, false, false);
    ASSERT_TRUE(pump_until([&] { return done.has_value(); }));
    EXPECT_EQ(done, false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"}));
}

TEST_F(ArenaModuleTest, TheBestRankAwardsOfTheLoadAndOfTheirRequest) {
    eng::Json reply = Ladder({ArenaPlayer("me", 2)});
    reply["highestRankUpgradeAward"] = GoldChange();
    // Sent as text here and as a number in the request below; both forms must read.
    reply["lastHighestRankNum"] = "7";
    ASSERT_EQ(Load(reply), true);
    // One entry, for the single resource in GoldChange.
    EXPECT_EQ(arena->HighestRankUpgradeAward().size(), 1u);
    EXPECT_EQ(arena->LastHighestRankNum(), 7);
    // The load carries no new best rank and no break award, so these two stay empty until
    // GetHighestRankUpAward is answered.
    EXPECT_EQ(arena->NewHighestRankNum(), 0) << "the load leaves the new best rank";
    EXPECT_TRUE(arena->HighestRankBreakAward().empty());

    bool called = false;
    Answer(cmd::kGetHighestRankUpAward,
           Rule(Rule::Kind::Now, "",
                eng::Json{{"highestRankUpgradeAward", GoldChange()}, {"lastHighestRankNum", 9}, {"newHighestRankNum", 4},
                          {"highestRankBreakAward", GoldChange()}}),
           [&] { arena->GetHighestRankUpAward([&] { called = true; }); });
    EXPECT_TRUE(called);
    EXPECT_EQ(arena->LastHighestRankNum(), 9);
    EXPECT_EQ(arena->NewHighestRankNum(), 4);
    EXPECT_EQ(arena->HighestRankBreakAward().size(), 1u);
    // Empties both award lists and also sets the two ranks back to 0.
    arena->ClearHighestAwardList();
    EXPECT_TRUE(arena->HighestRankUpgradeAward().empty());
    EXPECT_TRUE(arena->HighestRankBreakAward().empty());
    EXPECT_EQ(arena->LastHighestRankNum() + arena->NewHighestRankNum(), 0);

    // Reset so that the check after the refused request cannot pass on the first call's value.
    called = false;
    Answer(cmd::kGetHighestRankUpAward, Rule(Rule::Kind::Now, "busy"),
           [&] { arena->GetHighestRankUpAward([&] { called = true; }); });
    EXPECT_TRUE(called) << "an error still calls back";
}

TEST_F(ArenaModuleTest, SweepOnlyDownTheLadderAndEveryChallengeIsCounted) {
    // A sweep needs an opponent further down, that is with a larger rank number. 3 against 8
    // sweeps, while 8 against 3 and 5 against 5 become challenges even though a sweep was asked
    // for. Without the flag, 3 against 8 is a challenge too. A challenge sends the counting
    // request right after its own, a sweep does not.
    struct Case {
        int local, opponent;
        bool sweep;
        std::vector<std::string> sent;
    } cases[] = {{3, 8, true, {cmd::kSweepBattle}},
                 {8, 3, true, {cmd::kBeginArenaBattle, cmd::kAddArenaNum}},
                 {5, 5, true, {cmd::kBeginArenaBattle, cmd::kAddArenaNum}},
                 {3, 8, false, {cmd::kBeginArenaBattle, cmd::kAddArenaNum}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " vs " + std::to_string(c.opponent) + (c.sweep ? " sweep" : ""));
        ASSERT_EQ(Load(Ladder({ArenaPlayer("me", c.local), ArenaPlayer("p", c.opponent)})), true);
        const size_t mark = Mark();
        // Both answers are held back, so the requests are inspected before any answer can change
        // the ladder or send more. Either command may be the one sent, hence a rule for each.
        peer.reply_once(cmd::kSweepBattle, Rule(Rule::Kind::Later));
        peer.reply_once(cmd::kBeginArenaBattle, Rule(Rule::Kind::Later));
        arena->StartArenaBattle(Listed("p"), c.sweep);
        const std::vector<eng::Json> sent = SentSince(mark);
        std::vector<std::string> commands;
        for (const auto& r : sent) commands.push_back(r["rpcCmd"]);
        EXPECT_EQ(commands, c.sent);
        EXPECT_EQ(sent.front()["data"], (eng::Json{{"opponentPid", "p"}, {"opponentRankNum", c.opponent}}));
        if (sent.size() == 2) {
            // The counting request asks for no answer and carries no data, so there is nothing to
            // release for it; the one release below is for the battle or sweep request.
            EXPECT_EQ(sent[1]["needBack"], "0");
            EXPECT_TRUE(!sent[1].contains("data") || sent[1]["data"].is_null());
        }
        peer.release_later(1);
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
    }
}

TEST_F(ArenaModuleTest, ChallengeAnswers) {
    LoadThree();
    int listUpdates = 0, starts = 0;
    std::vector<bool> tips;
    arena->OnPlayerDataListUpdate.AddListener([&](bool showTips) { tips.push_back(showTips); ++listUpdates; });
    arena->OnStartBattle.AddListener([&] { ++starts; });
    // Looks p5 up anew for each challenge, because one of the answers below replaces the list.
    auto challenge = [&](eng::Json reply) {
        Answer(cmd::kBeginArenaBattle, Rule(Rule::Kind::Now, "", reply), [&] { arena->StartArenaBattle(Listed("p5"), false); });
    };

    // No attempts left: only the message T943 is logged, and neither the list nor the battle event
    // is raised.
    challenge({{"challengeCountLack", 1}});
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "T943"));
    EXPECT_EQ(listUpdates + starts, 0);

    // When the answer brings a new list, the list is taken over and announced with tips on, and
    // the opponentIsInBattle flag beside it adds no message of its own.
    challenge({{"arenaPlayerInfoArr", {ArenaPlayer("me", 1), ArenaPlayer("p5", 5)}}, {"opponentIsInBattle", true}});
    EXPECT_EQ(tips, std::vector<bool>{true});
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5"}));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "T945")) << "the rebuild only";
    EXPECT_EQ(starts, 0);

    // Without a list the same flag gives the message T945. It is sent as text here and still
    // counts as set.
    challenge({{"opponentIsInBattle", "true"}});
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "T945"));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(arena->BeginBattlePid().empty());

    // An answer with none of these fields means the challenge is accepted: the opponent's id is
    // kept for EnterBattle and the start event is raised.
    challenge(eng::Json::object());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(arena->BeginBattlePid(), "p5");
    EXPECT_EQ(listUpdates, 1);
    // Four challenges were made and one of them was accepted; the count goes out with the request
    // and does not wait for the answer.
    EXPECT_EQ(SentOf(cmd::kAddArenaNum).size(), 4u) << "counted whatever the answer";

    // A reload after the battle keeps the opponent; any other clears it.
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1), ArenaPlayer("p5", 5)}), true), true);
    EXPECT_EQ(arena->BeginBattlePid(), "p5");
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1), ArenaPlayer("p5", 5)})), true);
    EXPECT_TRUE(arena->BeginBattlePid().empty());
}

TEST_F(ArenaModuleTest, SweepAnswers) {
    LoadThree();
    int localUpdates = 0;
    std::vector<bool> tips;
    arena->OnLocalPlayerDataUpdate.AddListener([&] { ++localUpdates; });
    arena->OnPlayerDataListUpdate.AddListener([&](bool showTips) { tips.push_back(showTips); });
    auto sweep = [&](eng::Json reply) {
        Answer(cmd::kSweepBattle, Rule(Rule::Kind::Now, "", reply), [&] { arena->StartArenaBattle(Listed("p5"), true); });
    };

    sweep({{"challengeCountLack", 1}});
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "T943"));
    EXPECT_EQ(localUpdates, 0);

    eng::Json after = ArenaPlayer("me", 2);
    // A value that marks the new record, so the check on the local player further down can tell it
    // from the old one.
    after["todayChallengeUsedCount"] = 3;
    // With a list in the answer the ladder is rebuilt and announced with tips on, once, after the
    // local record is updated.
    sweep({{"playerData", after}, {"arenaPlayerInfoArr", {ArenaPlayer("me", 2), ArenaPlayer("p5", 5)}}});
    EXPECT_EQ(localUpdates, 1);
    EXPECT_EQ(tips, std::vector<bool>{true});
    // No asset store here: the award dialog, once asked for, fails to open, logged.
    auto dialogTries = [&] { return log->count(eng::LogLevel::Error, "sweep award dialog"); };
    EXPECT_EQ(dialogTries(), 0) << "no award dialog with a list";

    // Brings back the three-player ladder after the two-player list above. With no map shown this
    // load raises no local update, so the count reaches 2 through the next sweep alone.
    LoadThree();
    const auto oldLocal = arena->LocalArenaPlayerData();
    // Without a list only the local record changes: a new object takes its place in the ladder,
    // the others stay, and no list event follows, so tips keeps its single entry.
    sweep({{"playerData", after}, {"battleAward", GoldChange()}});
    EXPECT_EQ(localUpdates, 2);
    EXPECT_NE(arena->LocalArenaPlayerData(), oldLocal);
    EXPECT_EQ(arena->LocalArenaPlayerData()->TodayChallengeUsedCount(), 3);
    EXPECT_EQ(arena->ArenaPlayerInfoList().at(0), arena->LocalArenaPlayerData()) << "replaced at the same index";
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"}));
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_GT(dialogTries(), 0) << "the battle award is shown";
}

TEST_F(ArenaModuleTest, EnterBattleStartsTheLandedArenaEntry) {
    LoadThree();
    size_t mark = Mark();
    arena->EnterBattle();
    EXPECT_TRUE(SentSince(mark).empty()) << "no accepted battle: nothing";

    // p9 is accepted first, and the load from battle then returns a ladder without it. The id is
    // kept but finds no player, so EnterBattle logs an error and sends nothing.
    Answer(cmd::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()),
           [&] { arena->StartArenaBattle(Listed("p9"), false); });
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 2), ArenaPlayer("p5", 5)}), true), true);
    mark = Mark();
    arena->EnterBattle();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有找到pid：p9玩家数据，无法开战！"));
    EXPECT_TRUE(SentSince(mark).empty());

    Answer(cmd::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()),
           [&] { arena->StartArenaBattle(Listed("p5"), false); });
    mark = Mark();
    // Left unanswered, so the battle goes no further than its first request, which is all that is
    // checked.
    peer.reply("main.logic_player.on_getBattlePlayer", Rule(Rule::Kind::Never));
    arena->EnterBattle();
    const auto sent = SentSince(mark);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0]["rpcCmd"], "main.logic_player.on_getBattlePlayer");
}

TEST_F(ArenaModuleTest, PicturesAreCountedOncePerPlayerAndReleased) {
    StoreCaptureTemplate();
    // An empty list finishes at once.
    int finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    EXPECT_EQ(finished, 1);

    // Three players, two of one role card: the first capture's picture is
    // cached at once, so the second player finds it; two captures, one finish.
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1, "1001"), ArenaPlayer("p2", 2, "1001"), ArenaPlayer("p3", 3, "1002")})),
              true);
    // One event per picture made, not per player: cards 1001, 1001 and 1002 give two events.
    std::vector<int> rendered;
    arena->OnCardModelRenderFinished.AddListener([&](int id) { rendered.push_back(id); });
    finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    EXPECT_EQ(arena->CaptureCount(), 2u);
    EXPECT_EQ(finished, 1) << "the captures report at once";
    // A few more frames show that the finish is not reported a second time later.
    step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(arena->CardModelTextureDic().size(), 2u);
    EXPECT_EQ(rendered, (std::vector<int>{1001, 1002}));

    // All cached: during the call, once, with nothing new started.
    finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(arena->CaptureCount(), 2u);

    // A player whose card left the list: its picture is released, its capture destroyed.
    auto gone = arena->CardModelTextureDic().at(1002);
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1, "1001"), ArenaPlayer("p4", 4, "1001")})), true);
    finished = 0;
    // Card 1002 has left the ladder, so this call releases its picture and capture, while 1001,
    // now shared by me and p4, keeps its own. The count of 2 becomes 1 without a new capture.
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(gone->is_created());
    EXPECT_EQ(arena->CardModelTextureDic().count(1002), 0u);
    EXPECT_EQ(arena->CaptureCount(), 1u);
    // The capture count is checked right after the call, but the children only after a frame.
    step();
    EXPECT_EQ(Children(), 1);

    // Clear destroys the shared card's capture and releases its picture.
    auto kept = arena->CardModelTextureDic().at(1001);
    // Clear gives up the pictures and captures, not the players, so the ladder can still be read
    // afterwards.
    arena->Clear();
    step();
    EXPECT_EQ(arena->CaptureCount(), 0u);
    EXPECT_EQ(Children(), 0);
    EXPECT_FALSE(kept->is_created());
    EXPECT_TRUE(arena->CardModelTextureDic().empty());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p4"})) << "the ladder survives";
}

TEST_F(ArenaModuleTest, ACaptureThatCannotBeMadeStillCounts) {
    // No capture template: none is made, and the load still finishes.
    StoreCaptureTemplate(false);
    // The third player's role card "x" is not a card, so even with the template only 1001 and 1002
    // can be captured.
    ASSERT_EQ(Load(Ladder({ArenaPlayer("me", 1, "1001"), ArenaPlayer("p2", 2, "1002"), ArenaPlayer("p3", 3, "x")})),
              true);
    int finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    // Every player counts towards the finish even when no capture comes of it; otherwise a caller
    // waiting for the pictures would wait without end.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(arena->CaptureCount(), 0u);
    EXPECT_TRUE(arena->CardModelTextureDic().empty());

    // With it, the two role cards are captured; the player without one has none.
    StoreCaptureTemplate();
    // The failed attempts left nothing in the cache, so the same ladder is captured now, giving
    // two captures for three players.
    finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(arena->CaptureCount(), 2u);
    EXPECT_EQ(arena->CardModelTextureDic().size(), 2u);
}

TEST_F(ArenaModuleTest, ClearDropsFourEventsAndLateReplies) {
    StoreCaptureTemplate();
    LoadThree();
    // One counter for each of the five events, in the order of the listeners below.
    int counts[5] = {};
    arena->OnCardModelRenderFinished.AddListener([&](int) { ++counts[0]; });
    arena->OnLocalPlayerDataUpdate.AddListener([&] { ++counts[1]; });
    arena->OnPlayerDataListUpdate.AddListener([&](bool) { ++counts[2]; });
    arena->OnStartBattle.AddListener([&] { ++counts[3]; });
    arena->OnMapNeedChange.AddListener([&] { ++counts[4]; });
    int finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    // The answer can only be read on a later frame: Clear comes first.
    peer.reply_once(cmd::kRefersOpponentList, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {ArenaPlayer("me", 1)}}}));
    arena->RefreshOpponentList();
    arena->Clear();
    EXPECT_EQ(arena->OnCardModelRenderFinished.Count() + arena->OnLocalPlayerDataUpdate.Count() +
                  arena->OnPlayerDataListUpdate.Count() + arena->OnMapNeedChange.Count(),
              0);
    // The battle start event is the one Clear leaves alone; its listener has to be removed by
    // whoever added it.
    EXPECT_EQ(arena->OnStartBattle.Count(), 1);
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0; }));
    // Extra frames in which a late answer could still do harm. It lists only me, so the three ids
    // below would shrink to one if it were applied.
    step(3);
    EXPECT_EQ(finished, 1) << "the captures reported at once, before Clear";
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p5", "p9"})) << "a reply after Clear does nothing";
    EXPECT_TRUE(arena->CardModelTextureDic().empty());
    EXPECT_EQ(Children(), 0);
}

TEST_F(ArenaModuleTest, PurchaseRefreshAndDeckChange) {
    LoadThree();
    // Records events and callbacks in one list, so their order can be checked and not only that
    // they happened.
    std::vector<std::string> order;
    arena->OnLocalPlayerDataUpdate.AddListener([&] { order.push_back("update"); });
    eng::Json bought = ArenaPlayer("me", 2);
    bought["todayTotalChallengeCount"] = 8;
    Answer(cmd::kPurchaseChallengeCount,
           Rule(Rule::Kind::Now, "", eng::Json{{"playerInfo", bought}, {"purchaseChallengeCost", eng::Json::object()}}),
           [&] { arena->PurchaseChallengeCount([&](bool ok) { order.push_back(ok ? "true" : "false"); }); });
    // A purchase announces the new record before it calls back, so the callback already sees the
    // updated screen state and a limit of 8.
    EXPECT_EQ(order, (std::vector<std::string>{"update", "true"}));
    EXPECT_EQ(arena->LocalArenaPlayerData()->TodayTotalChallengeCount(), 8);
    EXPECT_EQ(arena->ArenaPlayerInfoList().at(0), arena->LocalArenaPlayerData());
    EXPECT_EQ(SentOf(cmd::kPurchaseChallengeCount).at(0)["data"], eng::Json::object());

    // A refused purchase calls back with false and raises no update event.
    order.clear();
    Answer(cmd::kPurchaseChallengeCount, Rule(Rule::Kind::Now, "busy"),
           [&] { arena->PurchaseChallengeCount([&](bool ok) { order.push_back(ok ? "true" : "false"); }); });
    EXPECT_EQ(order, std::vector<std::string>{"false"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "busy"));

    std::vector<bool> tips;
    arena->OnPlayerDataListUpdate.AddListener([&](bool showTips) { tips.push_back(showTips); });
    Answer(cmd::kRefersOpponentList,
           Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {ArenaPlayer("p8", 8), ArenaPlayer("me", 2)}}}),
           [&] { arena->RefreshOpponentList(); });
    // A refresh the player asked for announces the list with tips off, unlike the lists that
    // arrive with a challenge or sweep answer.
    EXPECT_EQ(tips, std::vector<bool>{false});
    EXPECT_EQ(Ids(), (std::vector<std::string>{"me", "p8"}));

    order.clear();
    // This command is answered with the bare player record, not wrapped in a field as the purchase
    // answer is.
    eng::Json deck = ArenaPlayer("me", 2);
    deck["attackCardgroupNum"] = 2;
    Answer(cmd::kChangeArenaCardGroup, Rule(Rule::Kind::Now, "", deck),
           [&] { arena->ChangeLocalPlayerArenaCardGroup(2, AreanGroupType::Attack, [&] { order.push_back("finished"); }); });
    EXPECT_EQ(SentOf(cmd::kChangeArenaCardGroup).at(0)["data"],
              (eng::Json{{"cardGroupType", "ArenaAttack"}, {"cardGroupNum", 2}}));
    // The reverse of the purchase: the callback runs first and the update event follows. Code that
    // depends on either order must not treat the two requests alike.
    EXPECT_EQ(order, (std::vector<std::string>{"finished", "update"}));
    EXPECT_EQ(arena->LocalArenaPlayerData()->AttackCardgroupNum(), 2) << "the answer is the local map";

    order.clear();
    Answer(cmd::kChangeArenaCardGroup, Rule(Rule::Kind::Now, "busy"),
           [&] { arena->ChangeLocalPlayerArenaCardGroup(1, AreanGroupType::Defense, [&] { order.push_back("finished"); }); });
    // A refused change still calls back, since the callback carries no result, but the local
    // record is not announced as changed.
    EXPECT_EQ(order, std::vector<std::string>{"finished"});
}

TEST_F(ArenaModuleTest, OnEnterNamesTheLocalPlayer) {
    arena->OnEnter();
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "pid:me"));
}

// The ladder end to end: load, a sweep and a challenge, the accepted battle
// through the landed entry, and the view's Clear leaves no capture behind.
TEST_F(ArenaModuleTest, LoadChallengeSweepEnterAndClear) {
    StoreCaptureTemplate();
    // The local player at 6 stands between the two opponents, so p9 can be swept and p5 only
    // challenged.
    ASSERT_EQ(Load(Ladder({ArenaPlayer("p5", 5), ArenaPlayer("me", 6), ArenaPlayer("p9", 9)})), true);
    int finished = 0;
    arena->LoadAllPlayerHeroModelTexture(&container->transform(), [&] { ++finished; });
    ASSERT_TRUE(pump_until([&] { return finished == 1; }));

    Answer(cmd::kSweepBattle,
           Rule(Rule::Kind::Now, "", eng::Json{{"playerData", ArenaPlayer("me", 6)}, {"battleAward", GoldChange()}}),
           [&] { arena->StartArenaBattle(Listed("p9"), true); });
    EXPECT_EQ(SentOf(cmd::kSweepBattle).size(), 1u);
    int starts = 0;
    arena->OnStartBattle.AddListener([&] { ++starts; });
    // The sweep flag is set again, but p5 ranks above 6, so the request sent is the one that
    // begins a battle.
    Answer(cmd::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()),
           [&] { arena->StartArenaBattle(Listed("p5"), true); });
    ASSERT_EQ(starts, 1) << "a sweep up the ladder is a challenge";
    EXPECT_EQ(SentOf(cmd::kBeginArenaBattle).size(), 1u);
    peer.reply("main.logic_player.on_getBattlePlayer", Rule(Rule::Kind::Never));
    // Taken after the challenge was answered, so its counting request is not among the commands
    // checked below.
    const size_t mark = Mark();
    arena->EnterBattle();
    EXPECT_EQ(CommandsSince(mark), std::vector<std::string>{"main.logic_player.on_getBattlePlayer"});

    arena->Clear();
    step();
    EXPECT_EQ(arena->CaptureCount(), 0u);
    EXPECT_EQ(Children(), 0);
}

}  // namespace
