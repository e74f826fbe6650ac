// Card upgrade requests: each sends its command, applies the reply's
// resource change, refreshes the card and only then calls back; errors log,
// toast or (hero level) go on as on success. Against the real game server.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "tests/player/resource_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using namespace card_testing;
using eng::LogLevel;

// Runs the card module's upgrade calls on one card, "A", with scripted peer replies, and checks
// what was sent, held, logged and shown. Two writers share `trace`: the card's change delegate
// adds "changed:A" and the completion adds "callback", so one vector shows both whether each ran
// and in which order. The `kUpgrades` table feeds the success test and the error test, while the
// remaining tests build their own calls. Replies, log entries and the card outlive a loop pass, so
// each pass clears `trace` and compares counts with those taken before its call.
class UpgradeTest : public ResourceChangeTest {
protected:
    // The base set-up comes first because the lines after it use `cards` and `peer`. The delegate
    // is attached after AddCard, so `trace` only records changes made from then on.
    void SetUp() override {
        ResourceChangeTest::SetUp();
        card = Card("A");
        cards->AddCard(card, false);
        cards->onCardDataChanged += eng::Delegate<void(const std::shared_ptr<CardHeroModel>&)>(
            [this](const std::shared_ptr<CardHeroModel>& c) { trace.push_back("changed:" + c->pcid); });
        // The standing refresh reply carries 2 for card "A", which is the `card_level` the tests
        // look for afterwards. It stays in force unless a test puts a one-time reply in front of
        // it.
        peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Record("A", 2)}}}));
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
    }
    // Gold held at 100 before each upgrade.
    void Gold100() {
        // Static(5, 2) is the resource that a "5,2,10" cost draws on and that Held(5, 2) reads, so
        // one applied cost takes 100 to 90.
        pool().CreateResourceData("p-1", {{"r_num", 100}}, Static(5, 2), false);
    }
    // The returned function captures the fixture, so it may only run while the test is alive.
    std::function<void()> Done() {
        return [this] { trace.push_back("callback"); };
    }
    // The same object is handed to AddCard, so reading `card_level` through it shows that a
    // refresh updates the held model in place.
    std::shared_ptr<CardHeroModel> card;
    std::vector<std::string> trace;
};

// One row per upgrade call: what it must send, how its reply wraps the cost, and how to start it.
// `send` has its arguments fixed, and they must agree with `args`.
struct Upgrade {
    const char* name;
    const char* command;
    // True when the upgrade request opens a box of its own, which makes three new boxes for the
    // whole chain instead of two.
    bool wait;
    // Compared as text with the dumped request data, so the key order and the missing spaces
    // count: hero level has "level" first, troop level has "pcid" first.
    const char* args;
    const char* replyKey;  // empty: the whole reply
    std::function<void(CardModule&, std::function<void()>)> send;
};

// The error test finds rows by `name`, so names must stay unique and be spelled the same there.
const Upgrade kUpgrades[] = {
    {"hero level", "main.logic_upGrade.on_heroUpgradeInUpdateDiolag", true, R"({"level":5,"pcid":"A"})", "subRes",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradeCardLevel("A", 5, cb); }},
    {"troop level", "main.logic_pawn.on_upgradePawn", true, R"({"pcid":"A","level":1})", "subRes",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradePawnLevel("A", 1, cb); }},
    {"troop star", "main.logic_pawn.on_pawnAdvance", true, R"({"pcid":"A"})", "costRes",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradePawnStar("A", cb); }},
    {"hero star", "main.logic_card.on_heroBreak", true, R"({"pcid":"A","cost":["5,2,10","6,1001,3"]})", "costRes",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradeCardStar("A", {"5,2,10", "6,1001,3"}, cb); }},
    {"equipment level", "main.logic_card_equipment.on_getCardEquipRebirth", true, R"({"pcid":"A","id":"e7","index":2})",
     "costResRst", [](CardModule& m, std::function<void()> cb) { m.Request_UpgradeEquipmentLevel("A", "e7", 2, cb); }},
    {"equipment grade", "main.logic_card_equipment.on_updateCardEquipRarity", false, R"({"pcid":"A"})", "costResRst",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradeEquipmentGrade("A", cb); }},
    {"skill book", "main.logic_passive_skill_hero_card.on_learnNewPassiveSkill", false,
     R"({"pcid":"A","index":1,"newSkillId":"301"})", "",
     [](CardModule& m, std::function<void()> cb) { m.Request_UpgradeBookData("A", 1, "301", cb); }},
};

TEST_F(UpgradeTest, EachUpgradeAppliesItsCostThenRefreshesTheCardThenCallsBack) {
    const eng::Json cost{{"subResource", {{"common", {"5,2,10"}}}}};
    for (const auto& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        // Refilled on every pass: without it the second row would start from 90 and end at 80.
        Gold100();
        trace.clear();
        // Sent() returns the whole history, so the index where this pass begins is kept and only
        // later entries are compared.
        const size_t sentBefore = Sent().size();
        const size_t boxesBefore = boxes.size();
        // For "subRes" this builds {"subRes":{"subResource":{"common":["5,2,10"]}}}; the skill
        // book row has no key and gets the inner object itself.
        eng::Json reply = std::string(u.replyKey).empty() ? cost : eng::Json{{u.replyKey, cost}};
        peer.reply(u.command, Rule(Rule::Kind::Now, "", reply));
        u.send(*cards, Done());
        ASSERT_TRUE(pump_until([&] { return !trace.empty() && trace.back() == "callback"; }));
        // Comparing the whole vector also catches a second refresh or a callback that came before
        // the card changed.
        EXPECT_EQ(trace, (std::vector<std::string>{"changed:A", "callback"}));
        EXPECT_EQ(Held(5, 2)->num(), 90) << "the cost is applied";
        EXPECT_EQ(card->card_level, 2) << "refreshed from the server";
        const auto all = Sent();
        std::vector<std::string> commands;
        for (size_t i = sentBefore; i < all.size(); ++i) commands.push_back(all[i]["rpcCmd"]);
        // One upgrade makes four requests in a fixed order: the upgrade, the card refresh, the
        // fight save and the total.
        EXPECT_EQ(commands, (std::vector<std::string>{u.command, kRefresh, kSaveFight, kTotal}));
        EXPECT_EQ(all[sentBefore]["data"].dump(), u.args);
        EXPECT_EQ(boxes.size() - boxesBefore, u.wait ? 3u : 2u) << "the upgrade itself waits with the mask or not";
        // Put back to 1 so that the 2 expected in the next pass can only come from that pass's own
        // refresh.
        card->card_level = 1;
    }
}

// Plays a refused reply for each row and checks three separate effects. Hero level logs and still
// refreshes, the troop calls only toast, equipment grade both toasts and logs, and the rest only
// log.
TEST_F(UpgradeTest, ErrorsLogToastOrGoOnAsTheOperationSays) {
    struct Case {
        const char* name;
        bool toast, logged, refreshed;
    } cases[] = {{"hero level", false, true, true},   {"troop level", true, false, false},
                 {"troop star", true, false, false},  {"hero star", false, true, false},
                 {"equipment level", false, true, false}, {"equipment grade", true, true, false},
                 {"skill book", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case name must exist in `kUpgrades`, because the result of the search is
        // dereferenced directly.
        const Upgrade& u = *std::find_if(std::begin(kUpgrades), std::end(kUpgrades),
                                         [&](const Upgrade& x) { return std::string(x.name) == c.name; });
        // The command is part of the error text, so a log entry left by an earlier pass cannot
        // satisfy this one.
        const std::string error = std::string("ERR_") + u.command;
        peer.reply(u.command, Rule(Rule::Kind::Now, error));
        trace.clear();
        const size_t toasts = AlertBoxMini::Instances().size();
        const size_t refreshes = peer.requests_for(kRefresh).size();
        u.send(*cards, Done());
        // Either effect ends the wait, since no row is sure to have both; the exact pair is
        // checked further down.
        ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, error) || AlertBoxMini::Instances().size() > toasts; }));
        Sent();
        if (c.refreshed) {
            ASSERT_TRUE(pump_until([&] { return !trace.empty() && trace.back() == "callback"; }));
        }
        EXPECT_EQ(AlertBoxMini::Instances().size() > toasts, c.toast);
        EXPECT_EQ(log->has(LogLevel::Error, error), c.logged);
        EXPECT_EQ(peer.requests_for(kRefresh).size() > refreshes, c.refreshed);
        // Without a refresh the trace must stay empty: the success completion is not called after
        // such an error.
        EXPECT_EQ(trace, c.refreshed ? (std::vector<std::string>{"changed:A", "callback"}) : std::vector<std::string>{});
    }
}

// Passes a success and a failure completion to both level-up calls and requires exactly one of
// them to run, whichever step ends the chain.
TEST_F(UpgradeTest, TheLevelUpsTellTheirFailureCompletionEveryWayTheyEndWithoutSuccess) {
    const char* const hero = "main.logic_upGrade.on_heroUpgradeInUpdateDiolag";
    const char* const troop = "main.logic_pawn.on_upgradePawn";
    // Standing successes with an empty change, so the cases that script no upgrade reply get past
    // the upgrade step without a cost.
    peer.reply(hero, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}}));
    peer.reply(troop, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}}));
    struct Case {
        const char* name;
        const char* command;
        std::function<void(CardModule&, std::function<void()>, std::function<void()>)> send;
        std::optional<Rule> upgrade;  // none: the standing success
        // None leaves the standing refresh from SetUp in force, which succeeds.
        std::optional<Rule> refresh;
        const char* outcome;
    };
    auto heroLevel = [](CardModule& m, std::function<void()> ok, std::function<void()> failed) {
        m.Request_UpgradeCardLevel("A", 5, std::move(ok), std::move(failed));
    };
    auto troopLevel = [](CardModule& m, std::function<void()> ok, std::function<void()> failed) {
        m.Request_UpgradePawnLevel("A", 1, std::move(ok), std::move(failed));
    };
    // The same refusal ends differently: hero level goes on to the refresh and reports "callback",
    // while troop level stops and reports "failed". A refresh that fails or cannot be read is a
    // failure for hero level even though the upgrade itself succeeded.
    const Case cases[] = {
        {"hero, success", hero, heroLevel, std::nullopt, std::nullopt, "callback"},
        {"hero, refused: refreshed anyway", hero, heroLevel, Rule(Rule::Kind::Now, "NO"), std::nullopt, "callback"},
        {"hero, refresh error", hero, heroLevel, std::nullopt, Rule(Rule::Kind::Now, "REFRESH_ERR"), "failed"},
        {"hero, unreadable refresh", hero, heroLevel, std::nullopt, Rule(Rule::Kind::Now, "", eng::Json{{"x", 1}}), "failed"},
        {"troop, refused", troop, troopLevel, Rule(Rule::Kind::Now, "NO"), std::nullopt, "failed"},
        {"troop, refresh error", troop, troopLevel, std::nullopt, Rule(Rule::Kind::Now, "REFRESH_ERR"), "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        if (c.upgrade) peer.reply_once(c.command, *c.upgrade);
        if (c.refresh) peer.reply_once(kRefresh, *c.refresh);
        c.send(*cards, Done(), [this] { trace.push_back("failed"); });
        ASSERT_TRUE(pump_until([&] { return !trace.empty() && (trace.back() == "callback" || trace.back() == "failed"); }));
        Sent();
        // Two more steps give a late second completion time to show up before the count below.
        step(2);
        EXPECT_EQ(trace.back(), c.outcome);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "callback") + std::count(trace.begin(), trace.end(), "failed"), 1)
            << "exactly one completion";
    }
    // Without a failure completion the landed callers are unchanged.
    peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "REFRESH_ERR"));
    trace.clear();
    cards->Request_UpgradeCardLevel("A", 5, Done());
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "REFRESH_ERR"); }));
    Sent();
    EXPECT_TRUE(trace.empty());
}

// A reply that names no resource leaves the gold at 100, yet the refresh to level 2 and the
// callback still follow.
TEST_F(UpgradeTest, ABookReplyWithoutResourceKeysStillRefreshes) {
    Gold100();
    peer.reply("main.logic_passive_skill_hero_card.on_learnNewPassiveSkill",
               Rule(Rule::Kind::Now, "", eng::Json{{"skill", 301}}));
    cards->Request_UpgradeBookData("A", 1, "301", Done());
    ASSERT_TRUE(pump_until([&] { return !trace.empty() && trace.back() == "callback"; }));
    EXPECT_EQ(Held(5, 2)->num(), 100);
    EXPECT_EQ(card->card_level, 2);

    // Card "Z" was never added, so the call throws at once instead of reporting through a
    // completion, and it does so before a request goes out.
    EXPECT_THROW(cards->Request_UpgradePawnStar("Z", Done()), eng::KeyNotFoundError);
    EXPECT_EQ(peer.requests_for("main.logic_pawn.on_pawnAdvance").size(), 0u) << "an unowned card sends nothing";
    Sent();
}

}  // namespace
