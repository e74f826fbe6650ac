// The card-draw badge against the real game server at zone +8: the packs of
// enter-game and of a draw, their free-draw rules against the server time, the
// timers they arm and what a logout leaves of them.
#include <gtest/gtest.h>

#include <string>

#include "services/reddot/RedDotHooks.h"
#include "tests/services/reddot/reddot_fixture.h"
#include "tests/support/server_clock.h"

namespace reddot_testing {
namespace {

constexpr int64_t kNow = 1731636000;  // 2024-11-15 10:00:00 at +8

eng::Json ChoukaItem(const std::string& id, const std::string& type, const std::string& param, int used,
                     int64_t last) {
    return {{"id", id},
            {"freeTypeStr", type},
            {"freeParamStr", param},
            {"onceFreeCountToday", used},
            {"tenFreeCountToday", 0},
            {"lastOnceFreeChouKaTime", last},
            {"lastTenFreeChouKaTime", 0}};
}

ChoukaPack ChoukaPackOf(const eng::Json& item) { return RedDotHooks::inst().choukaPack(item); }

class RedDotChoukaTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        RedDotHooks::inst().functionUnlocked.Set([](UnlockContentType, const std::string&) { return true; });
        RedDotHooks::inst().happyDaysEnded.Set([] { return true; });
        rpc->SetupUid("", "", 1, 8, 8);
        // Batches are answered naming nothing: a badge keeps its flag.
        peer.reply(RedDotManager::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"nodes", eng::Json::array()}}));
        StartWarm();
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    }
    // Game time (and the server clock with it) in frames of at most `dt`.
    void Pass(double seconds, float dt = kFrame) {
        for (double left = seconds; left > 1e-9; left -= dt) frame(static_cast<float>(std::min<double>(dt, left)));
    }
    // What is queued leaves and is answered.
    void Settle() {
        Frames(1);
        ASSERT_TRUE(pump_until_frozen([] { return !RedDotManager::running() && RedDotManager::keys().empty(); }));
    }
    // A logout and a new login: the next case starts with an idle badge.
    void Relog() {
        Settle();
        RedDotManager::Clear();
        RedDotManager::Startup();
    }
    // The batches that asked about the card-draw badge.
    size_t Asked() {
        size_t n = 0;
        for (const Keys& batch : Batches()) n += batch.count(ChoukaNode::KEY);
        return n;
    }
    ChoukaNode& chouka = RedDotManager::chouka();
};

TEST_F(RedDotChoukaTest, AnEveryDayPackIsDueOnceItsHoursHavePassed) {
    chouka.Startup(eng::Json::array({ChoukaItem("1", "2;0", "24;0", 0, kNow - 90000)}));
    EXPECT_TRUE(chouka.TimeChouka());
    EXPECT_TRUE(chouka.dirty()) << "a due free draw asks";
    EXPECT_TRUE(chouka.flag()) << "lit until the answer";
    EXPECT_EQ(chouka.FreeTimerCount(), 0u);

    // A draw that makes the next free draw due exactly now: not yet, in 0 s.
    Relog();
    chouka.Startup(eng::Json::array({ChoukaItem("1", "2;0", "24;0", 0, kNow - 90000)}));
    ASSERT_TRUE(chouka.TimeChouka());
    chouka.RefreshChoukaPack(ChoukaPackOf(ChoukaItem("1", "2;0", "24;0", 0, 0)), kNow - 86400);
    EXPECT_FALSE(chouka.TimeChouka());
    EXPECT_TRUE(chouka.HasFreeTimer("1"));
    Pass(3 * kFrame);
    EXPECT_TRUE(chouka.TimeChouka()) << "the 0 s timer fired";

    // The timer opens the gate only; the badge follows at the next check.
    Relog();
    chouka.Startup(eng::Json::array({ChoukaItem("1", "2;0", "24;0", 0, kNow - 86400 + 2)}));
    EXPECT_FALSE(chouka.dirty());
    EXPECT_FALSE(chouka.flag());
    Pass(2.1);
    EXPECT_TRUE(chouka.TimeChouka());
    EXPECT_FALSE(chouka.dirty());
    chouka.Check();
    EXPECT_TRUE(chouka.dirty());
}

TEST_F(RedDotChoukaTest, APerDayPackChecksAfterItsCoolDownAndKeepsTheGateOpen) {
    // All free draws of the day used: no timer, no check, but the gate stays
    // open, so a later check lights the badge until the server answers.
    chouka.Startup(eng::Json::array({ChoukaItem("3", "1;0", "3,30;0", 3, kNow - 600)}));
    EXPECT_EQ(chouka.freeCount(), 3);
    EXPECT_FALSE(chouka.dirty());
    EXPECT_EQ(chouka.FreeTimerCount(), 0u);
    chouka.Check();
    EXPECT_TRUE(chouka.dirty());
    EXPECT_TRUE(chouka.flag());
    peer.reply_once(RedDotManager::kInfoCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"nodes", eng::Json::array({Item(ChoukaNode::KEY, false)})}}));
    Settle();
    EXPECT_FALSE(chouka.dirty());
    EXPECT_FALSE(chouka.flag()) << "the server's opinion";

    // One used, the cool-down ends in 1200 s: checked then.
    Relog();
    chouka.Startup(eng::Json::array({ChoukaItem("3", "1;0", "3,30;0", 1, kNow - 600)}));
    EXPECT_FALSE(chouka.dirty());
    EXPECT_TRUE(chouka.HasFreeTimer("3"));
    const size_t asked = Asked();
    Pass(1199.5, 0.25f);
    EXPECT_EQ(Asked(), asked);
    Pass(1);
    ASSERT_TRUE(pump_until_frozen([&] { return Asked() == asked + 1; })) << "checked at the end of the cool-down";

    // The cool-down over: checked at once.
    Relog();
    chouka.Startup(eng::Json::array({ChoukaItem("3", "1;0", "3,30;0", 1, kNow - 1800)}));
    EXPECT_TRUE(chouka.dirty());
    EXPECT_EQ(chouka.FreeTimerCount(), 0u);

    // A pack without free draws closes the gate.
    Relog();
    chouka.Startup(eng::Json::array({ChoukaItem("3", "1;0", "3,30;0", 3, 0), ChoukaItem("4", "0;0", "0;0", 0, 0)}));
    EXPECT_EQ(chouka.freeCount(), 0);
    chouka.Check();
    EXPECT_FALSE(chouka.dirty());
}

TEST_F(RedDotChoukaTest, UnreadablePacksAreSkippedAndTheOthersWorkedOut) {
    const struct {
        eng::Json item;
        const char* logged;
    } bad[] = {
        {ChoukaItem("5", "1;0", "3;30", 0, 0), "card pack 5: the free rule \"3\" is no count and minutes"},
        {ChoukaItem("5", "1;0", "x", 0, 0), "card pack 5: the free rule \"x\" is no count and minutes"},
        {ChoukaItem("5", "1;0", "3,y", 0, 0), "card pack 5: the cool-down \"y\" is no integer"},
        {ChoukaItem("5", "2;0", "x;0", 0, 0), "card pack 5: the hours \"x\" is no integer"},
        {ChoukaItem("5", "z;0", "24;0", 0, 0), "card pack 5: the free type \"z\" is no integer"},
        {eng::Json{{"id", "5"}, {"onceFreeCountToday", "many"}}, "chouka: a card pack cannot be read"},
        {"5", "chouka: a card pack cannot be read"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.item.dump());
        Relog();
        log->clear();
        chouka.Startup(eng::Json::array({c.item, ChoukaItem("6", "1;0", "2,10", 0, kNow - 60)}));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        EXPECT_EQ(chouka.freeCount(), 2) << "the pack after it was worked out";
        EXPECT_TRUE(chouka.HasFreeTimer("6"));
        EXPECT_FALSE(chouka.HasFreeTimer("5"));
        EXPECT_FALSE(chouka.dirty());
    }

    // An unknown type changes nothing; a pack given twice keeps the first.
    Relog();
    log->clear();
    chouka.Startup(eng::Json::array({ChoukaItem("7", "1;0", "2,10", 0, kNow - 60), ChoukaItem("8", "9;0", "0,0", 0, 0),
                                     ChoukaItem("7", "0;0", "0;0", 0, 0)}));
    EXPECT_EQ(chouka.freeCount(), 2);
    EXPECT_TRUE(chouka.HasPack("8"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "chouka: card pack 7 is given twice; the first is kept"));

    // A draw of a pack the badge was never given.
    chouka.RefreshChoukaPack(ChoukaPackOf(ChoukaItem("9", "0;0", "0;0", 0, 0)), kNow);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, ChoukaNode::kUnknownPack));
    EXPECT_FALSE(chouka.HasPack("9"));
    EXPECT_EQ(chouka.freeCount(), 2);
}

TEST_F(RedDotChoukaTest, ALogoutCancelsEveryFreeTimer) {
    chouka.Startup(eng::Json::array(
        {ChoukaItem("1", "2;0", "24;0", 0, kNow - 86000), ChoukaItem("3", "1;0", "3,30;0", 1, kNow - 600)}));
    ASSERT_EQ(chouka.FreeTimerCount(), 2u);
    RedDotManager::Clear();
    EXPECT_EQ(chouka.FreeTimerCount(), 0u);
    EXPECT_FALSE(chouka.HasPack("1"));
    Pass(1300, 0.25f);
    EXPECT_FALSE(chouka.TimeChouka());
    EXPECT_FALSE(chouka.dirty());
    EXPECT_TRUE(RedDotManager::keys().empty());
}

}  // namespace
}  // namespace reddot_testing
