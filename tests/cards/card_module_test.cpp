// The card module: the enter-game cards, gains with the total fighting
// report, look-ups, level costs, refreshes from the server and the
// player-wide bonus hook, against the real game server.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "player/BuffModule.h"
#include "tests/cards/card_module_fixture.h"

namespace {

using namespace card_testing;
using eng::LogLevel;
using testing_support::ConfigTable;

// One fixture instance goes through the whole sequence, so each step builds on the cards the steps
// before it left in the dictionary.
TEST_F(OwnedCardsTest, StartupAndAddCardReportTheTotalOnlyWhenAsked) {
    Open();
    cards->Startup(eng::Json::array());
    EXPECT_EQ(cards->dicAllCards().Count(), 0);
    EXPECT_TRUE(Sent().empty());

    // The second "A" comes in at level 3 to collide with the first at level 1: the dictionary
    // keeps keys A and B, A stays at 1, and one warning is logged.
    cards->Startup(eng::Json::array({Record("A", 1), Record("B", 2), Record("A", 3)}));
    ASSERT_EQ(cards->dicAllCards().Keys(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(cards->dicAllCards().Get("A")->card_level, 1) << "the first card of a pcid stays";
    EXPECT_EQ(log->count(LogLevel::Warning, "已存在此卡牌，忽略添加，请检查调用代码上下文逻辑是否有误！：A"), 1);
    EXPECT_TRUE(Sent().empty()) << "the enter-game list reports nothing";

    // Passing true asks for a report, but A is already in the dictionary, so the request to report
    // has no effect.
    cards->AddCard(Card("A", 5), true);
    EXPECT_TRUE(Sent().empty()) << "a pcid already held is not reported";

    const size_t boxesBefore = boxes.size();
    cards->AddCard(Card("C", 4), true);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["rpcCmd"], kTotal);
    // The expected sum is worked out from the cards held after the call, so the report has to
    // include the new C as well as A and B.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"totalFighting", TotalOf(cards->dicAllCards().Values())}}));
    // Guards the comparison above, which would also pass if both sums were 0.
    EXPECT_GT(sent[0]["data"]["totalFighting"].get<int>(), 0);
    EXPECT_EQ(boxes.size(), boxesBefore + 1) << "the report waits with the mask up";
}

TEST_F(OwnedCardsTest, TheTotalReportReadsOnlyANonNullPlayerInfo) {
    Open();
    // Gives the local player a known id, so a reply that changes nothing can be told from one that
    // installs p-2.
    Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
    struct Case {
        const char* name;
        eng::Json reply;
        const char* pid;
    } cases[] = {
        {"without playerInfo", eng::Json{{"other", 1}}, "p-1"},
        {"null playerInfo", eng::Json{{"playerInfo", nullptr}}, "p-1"},
        {"playerInfo", eng::Json{{"playerInfo", PlayerMap("p-2")}}, "p-2"},
    };
    // Counts over the whole loop and is never reset, so it is compared with a running expectation:
    // 0, 0, then 1 after the last case.
    int updates = 0;
    Player::LocalPlayer().OnPlayerDataUpdate += eng::Delegate<void()>([&] { ++updates; });
    int expectedUpdates = 0;
    for (const auto& c : cases) {
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", c.reply));
        // The peer keeps the requests of earlier rounds, so the wait needs a count above this one;
        // an old request and an already closed box would otherwise end it at once.
        const size_t before = peer.requests_for(kTotal).size();
        cards->Request_UpdateAllCardTotalFighting();
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && peer.requests_for(kTotal).size() > before; }));
        EXPECT_EQ(peer.requests_for(kTotal).back()["data"], (eng::Json{{"totalFighting", 0}})) << "no cards: 0";
        EXPECT_EQ(Player::LocalPlayer().PlayerID(), c.pid) << c.name;
        // The comparison adds 1 only for the case whose reply carries a usable player, the one
        // that should raise the update event.
        expectedUpdates += std::string(c.pid) == "p-2";
        EXPECT_EQ(updates, expectedUpdates) << c.name;
    }
    // A rule with an error text and no data makes the report fail; the logged error is what shows
    // the client has handled the answer.
    peer.reply(kTotal, Rule(Rule::Kind::Now, "SERVER_BUSY"));
    cards->Request_UpdateAllCardTotalFighting();
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "SERVER_BUSY"); }));
    EXPECT_EQ(AlertText(), "") << "a failed report shows nothing";
}

TEST_F(OwnedCardsTest, LookUpsAndTheFightingOrder) {
    Open();
    for (const char* pcid : {"A", "B", "C"}) cards->AddCard(Card(pcid), false);
    EXPECT_EQ(cards->GetCardByPcid("B"), cards->dicAllCards().Get("B"));
    struct Case {
        const char* pcid;
        const char* error;
    } failures[] = {{"", "ASSERT ERROR: 获得卡牌失败，PCID为空！"},
                    {"Z", "ASSERT ERROR: 获得卡牌失败，No pcid: Z, allPcids count: 3"}};
    // Reaching ADD_FAILURE means the look-up returned instead of throwing. The count of 3 in the
    // second message comes from the three cards added above.
    for (const auto& f : failures) {
        try {
            cards->GetCardByPcid(f.pcid);
            ADD_FAILURE() << f.pcid;
        } catch (const eng::Exception& e) {
            EXPECT_EQ(std::string(e.what()), f.error);
        }
    }
    // B is added second but has the highest value, so insertion order cannot pass for the sorted
    // order; A and C tie on purpose.
    cards->dicAllCards().Get("A")->fightingWithoutGroup = 10;
    cards->dicAllCards().Get("B")->fightingWithoutGroup = 30;
    cards->dicAllCards().Get("C")->fightingWithoutGroup = 10;
    const auto sorted = cards->GetHeroCardListSortByFightingDESC();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->pcid, "B");
    // The two cards of 10 come in either order.
    EXPECT_EQ(sorted[1]->fightingWithoutGroup, 10);
    EXPECT_EQ(sorted[2]->fightingWithoutGroup, 10);
    EXPECT_EQ(cards->dicAllCards().Keys(), (std::vector<std::string>{"A", "B", "C"})) << "a copy is sorted";
}

TEST_F(OwnedCardsTest, LevelCostsCompareLevelsAsNumbers) {
    ConfigTable grow{"t_hero_grow", {"hero_level", "cost"}, {}};
    // Level n costs "5,2,n*10". Level 6 becomes "5,2,60,5,6,6,", which checks that one cell can
    // hold two records and that a trailing comma adds no third.
    for (int level = 1; level <= 12; ++level)
        grow.rows.push_back({std::to_string(level), "5,2," + std::to_string(level * 10) + (level == 6 ? ",5,6,6," : "")});
    // Has to come before Open(), which writes the tables to the database and then loads the
    // modules.
    config.extra.push_back(grow);
    Open();
    struct Case {
        int from, to;
        std::vector<ResRecord> cost;
    } cases[] = {
        {5, 5, {}},
        {5, 8, {{5, 2, 50}, {5, 2, 60}, {5, 6, 6}, {5, 2, 70}}},
        // A TEXT column compared as text would put "10" and "11" before "9".
        {9, 11, {{5, 2, 90}, {5, 2, 100}}},
    };
    // The start level is included and the target is not: 5 to 8 adds up rows 5, 6 and 7, giving
    // 50, then 60 with the extra 6, then 70, while 5 to 5 costs nothing.
    for (const auto& c : cases) EXPECT_EQ(cards->GetUpGradeCardLevelCost(c.from, c.to), c.cost) << c.from << "-" << c.to;
}

TEST_F(OwnedCardsTest, ARefreshRaisesTheEventPerCardThenReportsThenCallsBack) {
    Open();
    auto a = Card("A");
    auto b = Card("B");
    cards->AddCard(a, false);
    cards->AddCard(b, false);
    // The event handler and the callback write to the same list, so their relative order can be
    // checked as well as their number.
    std::vector<std::string> trace;
    cards->onCardDataChanged += eng::Delegate<void(const std::shared_ptr<CardHeroModel>&)>(
        [&](const std::shared_ptr<CardHeroModel>& card) { trace.push_back(card->pcid + std::to_string(card->card_level)); });
    // The reply lists the cards in another order than the request and puts the unknown Z first, so
    // skipping Z must not stop the entries after it.
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "",
                              eng::Json{{"dataList", {Record("Z", 9), Record("B", 4), Record("A", 3)}}}));
    peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
    bool called = false;
    cards->RequestRefreshCardCache({a, b}, [&] {
        trace.push_back("callback");
        called = true;
    });
    ASSERT_TRUE(pump_until([&] { return called; }));
    // The entry of a card that was not asked for is skipped; the others still refresh.
    EXPECT_EQ(trace, (std::vector<std::string>{"B4", "A3", "callback"}));
    EXPECT_TRUE(log->has(LogLevel::Warning, "Z"));
    EXPECT_FALSE(cards->dicAllCards().ContainsKey("Z"));
    // These are the pointers handed to AddCard, so the new levels show that the refresh updates
    // the existing objects in place.
    EXPECT_EQ(a->card_level, 3);
    EXPECT_EQ(b->card_level, 4);
    const auto sent = Sent();
    std::vector<std::string> commands;
    for (const auto& r : sent) commands.push_back(r["rpcCmd"]);
    // Each refreshed card saves its own fighting value, Z saves none, and a single total follows
    // both saves instead of one per card.
    EXPECT_EQ(commands, (std::vector<std::string>{kRefresh, kSaveFight, kSaveFight, kTotal}));
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcids", {"A", "B"}}}));
    // The saves follow the reply's order, not the request's, so B comes first.
    EXPECT_EQ(sent[1]["data"]["pcid"], "B") << "refreshed with the fighting capacity recomputed";
    // Computed after the refresh, so it stands for A at level 3 and B at level 4; a total taken
    // before the refresh would not match.
    EXPECT_EQ(sent[3]["data"], (eng::Json{{"totalFighting", TotalOf({a, b})}}));
    EXPECT_TRUE(pump_until([&] { return OpenBoxes() == 0; })) << "every wait mask closes";
}

TEST_F(OwnedCardsTest, ARefreshErrorWithATextIsShownAndDoesNotCallBack) {
    Open();
    auto a = Card("A");
    cards->AddCard(a, false);
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "X"));
    bool called = false;
    cards->RequestRefreshCardCache(a, [&] { called = true; });
    // The callback must not run here, so the wait ends on the logged error instead.
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "X"); }));
    // Unlike a failed total report, which is only logged, a failed refresh puts the server's text
    // in the alert box.
    EXPECT_EQ(AlertText(), "X");
    EXPECT_FALSE(called);
    EXPECT_EQ(Commands(), (std::vector<std::string>{kRefresh})) << "no total report after a failure";
}

TEST_F(OwnedCardsTest, BonusChangesRecomputeEveryOwnedCardUntilExit) {
    Open();
    auto a = Card("A");
    cards->AddCard(a, false);
    cards->OnEnter();
    auto buff = Modules::BuffModule();
    int events = 0;
    cards->onCardDataChanged += eng::Delegate<void(const std::shared_ptr<CardHeroModel>&)>(
        [&](const std::shared_ptr<CardHeroModel>&) { ++events; });
    // Read before the bonus as the baseline; the test asks only that the value rises, not by how
    // much.
    const float strength = a->GetAttributeValue(static_cast<int>(CardAttribute::Strength));
    // Only card_attribute_values has an entry, so a rise in strength cannot come from the other
    // three groups.
    const eng::Json bonus{{"attributes",
                           {{"domain_attribute_percents", eng::Json::object()},
                            {"card_attribute_values", {{"1", 50}}},
                            {"card_attribute_percents", eng::Json::object()},
                            {"card_dynasty_attribute_values", eng::Json::object()}}}};
    buff->ProcessDefaultRespond(bonus);
    const float raised = a->GetAttributeValue(static_cast<int>(CardAttribute::Strength));
    EXPECT_GT(raised, strength);
    // The bonus changes the attributes quietly: no card event is raised and nothing is sent to the
    // server.
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(Sent().empty());

    // Fetched before the exit so the same look-up can be compared once the owned cards have been
    // dropped.
    const auto star = cards->GetCardStarConfig(1);
    cards->OnExit();
    EXPECT_EQ(cards->dicAllCards().Count(), 0);
    EXPECT_EQ(cards->GetCardStarConfig(1), star) << "the caches stay";
    EXPECT_EQ(Modules::MuseumModule()->museumItemUpgrade.size(), 0u);
    EXPECT_EQ(Modules::MuseumModule()->animalUpgrade.size(), 0u);
    EXPECT_TRUE(buff->onChanged.empty());
    // An empty bonus would take the 50 away again from a card still being recomputed, so an
    // unchanged value shows the card is no longer reached.
    buff->ProcessDefaultRespond(eng::Json{{"attributes",
                                           {{"domain_attribute_percents", eng::Json::object()},
                                            {"card_attribute_values", eng::Json::object()},
                                            {"card_attribute_percents", eng::Json::object()},
                                            {"card_dynasty_attribute_values", eng::Json::object()}}}});
    // The test's own pointer keeps the card alive after the dictionary is emptied, which is why it
    // can still be read here.
    EXPECT_EQ(a->GetAttributeValue(static_cast<int>(CardAttribute::Strength)), raised) << "a card no longer owned is left alone";
}

}  // namespace
