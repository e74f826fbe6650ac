// The badges that time re-tests, against the real game server at zone +8:
// the daily resets of NanMan and the expedition, the bounty board's reset
// times, and the nodes that ask a request of their own (the miracle building
// and the messenger), with what a logout leaves of their timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "services/reddot/RedDotHooks.h"
#include "tests/services/reddot/reddot_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/server_clock.h"

namespace reddot_testing {
namespace {

// One second before the 05:00:00 that both config rows below give as the reset time.
constexpr int64_t kBeforeReset = 1731617999;  // 2024-11-15 04:59:59 at +8

// Timers are driven by setting the server's clock and running frames of game time; the config
// database supplies the daily reset times and one member decides which function is locked.
class RedDotTimedTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        // Compares the unlock's value with the member at each call, so a test locks a function by
        // naming it. The "-" it starts with matches neither name used here.
        RedDotHooks::inst().functionUnlocked.Set(
            [this](UnlockContentType, const std::string& value) { return value != locked; });
        RedDotHooks::inst().happyDaysEnded.Set([] { return true; });
        rpc->SetupUid("", "", 1, 8, 8);
        using testing_support::ConfigTable;
        testing_support::OpenConfigDb(
            device_root / "timed.db",
            {ConfigTable::FromCells("t_adv_trainPoint_info", {{{"id", "1001"}, {"sweepNumResetTime", "05:00:00"}}}),
             ConfigTable::FromCells("t_expedition_config", {{{"key", "resetTime"}, {"value", "05:00:00"}}})});
    }
    // Game time in frames of at most `dt`.
    void Run(double seconds, float dt = kFrame) {
        // The last frame is cut to what is left, so the total matches the seconds asked for. The
        // small threshold stops a rounding remainder from adding one more, nearly empty frame.
        for (double left = seconds; left > 1e-9; left -= dt) frame(static_cast<float>(std::min<double>(dt, left)));
    }
    // Holds every batch, so the keys a check queues stay visible.
    void HoldBatches() { peer.reply(RedDotManager::kInfoCmd, Rule(Rule::Kind::Never)); }
    size_t Sent(const char* cmd) { return SentOf(cmd).size(); }

    std::string locked = "-";
};

TEST_F(RedDotTimedTest, TheResetNodesCheckAtTheServersResetTheExpeditionTwoSecondsLaterAndReArm) {
    const struct {
        int64_t now;
        // Seconds from start-up to each check. At 04:59:59 the reset is 1 s away and the
        // expedition's check 3 s. At exactly 05:00:00 that day's reset counts as past, so the wait
        // is 86400 s and 86402 s.
        double nanman, expedition;
    } cases[] = {{kBeforeReset, 1, 3}, {kBeforeReset + 1, 86400, 86402}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        // The clock must be right before Startup(), which arms the timers from it.
        ASSERT_TRUE(testing_support::set_server_clock(peer, c.now));
        HoldBatches();
        RedDotManager::Startup();
        RedDotNode& nanman = RedDotManager::nanman();
        RedDotNode& expedition = RedDotManager::expedtion();
        RedDotNode& mercenary = RedDotManager::expeditionMercenaryCardNode();
        // A day in quarter-second frames takes 345,600 of them; frames of 1/45 s would need almost
        // 3.9 million.
        const float dt = c.nanman > 10 ? 0.25f : kFrame;
        // The runs stop on either side of each moment. In the first row they end at 0.9 s and 1.1
        // s around the reset, then at 2.8 s and 3.2 s around the expedition's check.
        Run(c.nanman - 0.1, dt);
        EXPECT_FALSE(nanman.dirty());
        Run(0.2, kFrame);
        EXPECT_TRUE(nanman.dirty()) << "checked at the reset";
        // The timer that has just fired is already replaced by one for the following day.
        EXPECT_TRUE(RedDotManager::nanman().HasResetTimer()) << "the next day's";
        Run(c.expedition - c.nanman - 0.3, kFrame);
        EXPECT_FALSE(expedition.dirty());
        EXPECT_FALSE(mercenary.dirty());
        Run(0.4, kFrame);
        EXPECT_TRUE(expedition.dirty());
        EXPECT_TRUE(mercenary.dirty());
        EXPECT_TRUE(RedDotManager::expedtion().dirty());
        // Logs out so the second row starts with clean nodes and arms its timers from the new
        // clock.
        RedDotManager::Clear();
    }
}

TEST_F(RedDotTimedTest, ATimerFiringAfterALogoutQueuesAndSendsNothing) {
    // Every reset timer is still pending at the logout: NanMan's in 11 s.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kBeforeReset - 10));
    RedDotManager::Startup();
    // Long enough for the login's own requests to go out, so the counts taken below are settled.
    Run(1.1);
    ASSERT_TRUE(Answered());
    const size_t batches = Sent(RedDotManager::kInfoCmd), resets = Sent(BountyListNode::kResetCmd);
    RedDotManager::Clear();
    ASSERT_TRUE(RedDotManager::nanman().HasResetTimer()) << "the timer outlives the logout";
    // The total of 14.1 s passes NanMan's reset at 11 s and the expedition's check at 13 s.
    Run(13);
    EXPECT_TRUE(RedDotManager::keys().empty());
    EXPECT_FALSE(RedDotManager::nanman().dirty());
    EXPECT_EQ(Sent(RedDotManager::kInfoCmd), batches);
    EXPECT_EQ(Sent(BountyListNode::kResetCmd), resets);
}

TEST_F(RedDotTimedTest, ALockedFunctionKeepsItsOwnBadgeOffAndThePostAgreesWithIt) {
    StartWarm();
    // Each name serves both as the node's key and as the value the unlock hook is asked about.
    for (const char* name : {"Expedition", "NanMan"}) {
        SCOPED_TRACE(name);
        locked = name;
        RedDotNode& node = *RedDotManager::Get(name);
        // The server says true, so a dark badge can come only from the lock.
        Answer(node, eng::Json::array({Item(name, true)}));
        EXPECT_FALSE(node.flag()) << "locked";
        EXPECT_FALSE(RedDotManager::postView().flag()) << "nothing under the post is lit";
        EXPECT_FALSE(RedDotManager::root().flag()) << "nor anything above it";
        locked = "-";
        // Unlocking changes nothing until the node is answered again, so the same answer is sent
        // once more.
        Answer(node, eng::Json::array({Item(name, true)}));
        EXPECT_TRUE(node.flag());
        EXPECT_TRUE(RedDotManager::postView().flag());
        // Turns the post off again, as the next name expects to find it dark.
        Answer(node, eng::Json::array({Item(name, false)}));
        EXPECT_FALSE(RedDotManager::postView().flag());
    }
}

TEST_F(RedDotTimedTest, TheBountyBoardAsksItsResetTimesAtEachIdleCheckAndArmsItsTimers) {
    ASSERT_TRUE(testing_support::set_server_clock(peer, kBeforeReset));
    BountyListNode& bounty = RedDotManager::bountyList();
    peer.reply(BountyListNode::kResetCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"resetTime", kBeforeReset + 20}, {"latestMissionTime", kBeforeReset + 5}}));
    HoldBatches();
    // Boxes opened before this point do not count; the comparison further down is with this
    // number.
    const size_t boxesBefore = boxes.size();
    RedDotManager::Startup();
    // Waits for the armed timer as well as the finished request, since before the request goes out
    // nothing is pending either.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && bounty.HasResetTimer(); }));
    ASSERT_EQ(Sent(BountyListNode::kResetCmd), 1u);
    EXPECT_EQ(SentOf(BountyListNode::kResetCmd)[0]["data"], eng::Json::object());
    EXPECT_TRUE(bounty.HasMissionTimer());
    // Asking for the reset times does not by itself queue the badge.
    EXPECT_FALSE(bounty.dirty());

    // The latest mission ends: the check asks again before it queues.
    peer.reply(BountyListNode::kResetCmd, Rule(Rule::Kind::Now, "", eng::Json{{"resetTime", kBeforeReset + 20}}));
    // Passes the latest mission at 5 s but not the reset at 20 s, so the mission timer alone
    // accounts for the check.
    Run(5.2);
    EXPECT_TRUE(bounty.dirty());
    // The batch held out stays pending: wait for the answer's timer.
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(BountyListNode::kResetCmd) == 2 && !bounty.HasMissionTimer() && bounty.HasResetTimer(); }));
    EXPECT_FALSE(bounty.HasMissionTimer()) << "no latest mission in the answer";

    // A queued node's check asks nothing.
    bounty.Check();
    Frames(3);
    // The node is still dirty from the mission timer, so its check sends no third request.
    EXPECT_EQ(Sent(BountyListNode::kResetCmd), 2u);
    EXPECT_EQ(boxes.size(), boxesBefore) << "a background check opens no wait box";

    // While a request is out an idle check sends no second one; its answer
    // still arms the timers.
    peer.reply(BountyListNode::kResetCmd, Rule(Rule::Kind::Later, "", eng::Json{{"resetTime", kBeforeReset + 20}}));
    // The logout and new login make the node idle again, and the login sends the third request,
    // which is held this time.
    RedDotManager::Clear();
    RedDotManager::Startup();
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(BountyListNode::kResetCmd) == 3; }));
    // A dirty node would skip the request for another reason, so the node must be idle for the
    // next check to prove anything.
    ASSERT_FALSE(bounty.dirty());
    bounty.Check();
    Frames(3);
    EXPECT_EQ(Sent(BountyListNode::kResetCmd), 3u);
    // The times are known only from the answer, which is still held, so no timer can be armed yet.
    EXPECT_FALSE(bounty.HasResetTimer());
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return bounty.HasResetTimer(); }));

    // An answer without a reset time arms nothing.
    peer.reply(BountyListNode::kResetCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    RedDotManager::Clear();
    // Cleared so the warning waited for comes from this login's answer.
    log->clear();
    RedDotManager::Startup();
    ASSERT_TRUE(pump_until_frozen([&] {
        return log->has(eng::LogLevel::Warning, "main.logic_bounty_list.on_getResetTime: no integer resetTime in the answer");
    }));
    EXPECT_EQ(Sent(BountyListNode::kResetCmd), 4u);
    // The warning takes the place of a timer: with no reset time there is no moment to arm for.
    EXPECT_FALSE(bounty.HasResetTimer());
}

TEST_F(RedDotTimedTest, TheMiracleBuildingsAnswerLightsThePostAndItsErrorKeepsTheBadge) {
    StartWarm();
    HuangLingNode& huangLing = RedDotManager::huangLing();
    // Sends one request and waits for it to end. The count is taken first, because with nothing
    // pending before the request leaves, an empty pending list alone would end the wait too early.
    auto ask = [&](const Rule& rule) {
        peer.reply_once(HuangLingNode::kCmd, rule);
        const size_t before = Sent(HuangLingNode::kCmd);
        huangLing.UpdateValue(false, 1);
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(HuangLingNode::kCmd) > before && rpc->PendingCount() == 0; }));
    };
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"reddot", true}}));
    // UpdateValue() was given false, so the lit badge comes from the answer's "reddot" and not
    // from the argument.
    EXPECT_TRUE(huangLing.flag());
    EXPECT_TRUE(RedDotManager::postView().flag()) << "the post hears its child";
    EXPECT_EQ(RedDotManager::postView().count(), 1);
    log->clear();
    // Neither an error nor a "reddot" that is text instead of a boolean may change the badge, so
    // it stays lit through both.
    ask(Rule(Rule::Kind::Now, "closed"));
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"reddot", "yes"}}));
    EXPECT_TRUE(huangLing.flag());
    EXPECT_TRUE(RedDotManager::postView().flag());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "closed"));
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
    EXPECT_FALSE(RedDotManager::postView().flag());
}

TEST_F(RedDotTimedTest, TheMessengerAsksOnceWhileItsRequestIsOut) {
    StartWarm();
    DomainParloNode& parlo = RedDotManager::domainParlo();
    peer.reply(DomainParloNode::kCmd, Rule(Rule::Kind::Later, "", eng::Json{{"resp", true}}));
    // Two calls with no frame between them, so the second must be held back by the node's own
    // state before any answer could arrive.
    parlo.UpdateValue(false, 0);
    parlo.UpdateValue(false, 0);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 1 && Sent(DomainParloNode::kCmd) == 1; }));
    // A third call once the request has really left; the count must still be 1.
    parlo.UpdateValue(false, 0);
    EXPECT_EQ(Sent(DomainParloNode::kCmd), 1u);
    EXPECT_EQ(OpenBoxes(), 0) << "asked in the background, no wait box";
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_TRUE(parlo.flag());
    // The parent domain badge follows the messenger's answer.
    EXPECT_TRUE(RedDotManager::domain().flag());
    peer.reply(DomainParloNode::kCmd, Rule(Rule::Kind::Now, "", eng::Json{{"resp", false}}));
    // With the answer in, the node may ask again, which brings the total to two requests.
    parlo.UpdateValue(false, 0);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && Sent(DomainParloNode::kCmd) == 2; }));
    EXPECT_FALSE(parlo.flag());
}

}  // namespace
}  // namespace reddot_testing
