// Action-point recovery against the local game server: the request for the
// recovery parameters, the steps timed on the server clock, the guard while
// a request is pending, and a new request after a failed one.
#include <gtest/gtest.h>

#include "player/AdvPlayerActionPointController.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using APC = AdvPlayerActionPointController;

class ActionPointTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        // The controller is a script: the script host runs with the UI root.
        ui = testing_support::StartUiRoot(device_root / "Resources");
        Connect();
        // Each recovery step reports the points it adds, not the new total, so the tests compare
        // lists of amounts.
        APC::RefreshActionPointEvent().AddListener([this](int64_t add) { steps.push_back(add); });
    }
    // Sets the answer for the requests that follow, so it has to come before Refresh. Recovery
    // counts from begin in steps of unit seconds, each worth value points. Two of the numbers go
    // out as text and one as a number; the pending test sends all three as text.
    void Answer(int begin, int unit, int value) {
        peer.reply(APC::kRecoverInfoCmd,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"costBeginTime", std::to_string(begin)}, {"recoverUnitTime", unit}, {"recoverActionValue", std::to_string(value)}}));
    }
    // Sends the refresh and waits for its answer with the clock standing still.
    void Refresh(int64_t current, int64_t max) {
        // Waiting for more requests than before, not for a fixed number, lets a test refresh
        // several times. The request reaching the server is not enough: the answer has been
        // handled only when no call is pending.
        const size_t sent = peer.requests_for(APC::kRecoverInfoCmd).size();
        APC::Inst()->RefreshPlayerActionPoint(current, max);
        EXPECT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(APC::kRecoverInfoCmd).size() > sent && rpc->PendingCount() == 0;
        }));
    }
    // Moves the server clock, then runs a frame of zero length, so the timer sees the new time
    // without any local time passing.
    void At(int64_t serverSeconds) {
        ASSERT_TRUE(testing_support::set_server_clock(peer, serverSeconds));
        frame(0.0f);
    }
    size_t Sent() const { return peer.requests_for(APC::kRecoverInfoCmd).size(); }
    testing_support::UiRootScene ui;
    std::vector<int64_t> steps;
};

TEST_F(ActionPointTest, AtTheMaximumTheRequestIsSentAndNoStepComes) {
    // At 5000 many units of 300 have passed since 1000, so a step would be due at once if the
    // points were not already 10 of 10.
    At(5000);
    Answer(1000, 300, 5);
    const size_t boxesBefore = boxes.size();
    Refresh(10, 10);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(peer.requests_for(APC::kRecoverInfoCmd)[0]["data"], eng::Json::object());
    frame(0.0f);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(APC::Inst()->TimerRunning());
    EXPECT_EQ(boxes.size(), boxesBefore) << "no wait box";
}

TEST_F(ActionPointTest, TheLastStepAddsOnlyUpToTheMaximumThenTheTimerEnds) {
    // The first step is due at 1000 + 300 = 1300, and 1299 below is the last second before it. The
    // step is worth 5, but from 10 to 12 only 2 fit, and at the maximum the timer stops.
    At(1200);
    Answer(1000, 300, 5);
    Refresh(10, 12);
    frame(0.0f);
    EXPECT_TRUE(steps.empty()) << "before 1300";
    EXPECT_TRUE(APC::Inst()->TimerRunning());
    At(1299);
    EXPECT_TRUE(steps.empty());
    At(1300);
    EXPECT_EQ(steps, (std::vector<int64_t>{2}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, " yield break currentActionPointNum = 12"));
    EXPECT_FALSE(APC::Inst()->TimerRunning());
}

TEST_F(ActionPointTest, TimePassedBeforeTheStartCountsForOneStepAndTheNextIsTimedFromTheCheck) {
    // 1000 seconds have passed, three whole units of 300, yet only one step of 5 comes. The next
    // is due at 2000 + 300 = 2300, not at 2200 as counting on from 1000 would give. Four steps
    // then make 10 + 4 * 5 = 30.
    At(2000);
    Answer(1000, 300, 5);
    Refresh(10, 30);
    EXPECT_EQ(steps, (std::vector<int64_t>{5})) << "at once, one step only";
    At(2299);
    EXPECT_EQ(steps.size(), 1u);
    At(2300);
    EXPECT_EQ(steps, (std::vector<int64_t>{5, 5}));
    At(2600);
    At(2900);
    EXPECT_EQ(steps, (std::vector<int64_t>{5, 5, 5, 5}));
    EXPECT_FALSE(APC::Inst()->TimerRunning()) << "30 reached";
    At(3200);
    EXPECT_EQ(steps.size(), 4u);
}

TEST_F(ActionPointTest, ACallWhilePendingIsIgnoredAndALaterAnswerReplacesTheTimer) {
    At(2000);
    // This rule holds the answer back until release_later, which keeps the request pending while
    // the second call is made.
    peer.reply(APC::kRecoverInfoCmd, Rule(Rule::Kind::Later, "",
                                          eng::Json{{"costBeginTime", "1000"}, {"recoverUnitTime", "300"}, {"recoverActionValue", "1"}}));
    APC::Inst()->RefreshPlayerActionPoint(10, 30);
    // The request has to be at the server before the second call, or the count of one below would
    // say nothing about which call sent it.
    ASSERT_TRUE(pump_until_frozen([&] { return Sent() == 1; }));
    EXPECT_TRUE(APC::Inst()->IsRefreshing());
    APC::Inst()->RefreshPlayerActionPoint(0, 30);
    frame(0.0f);
    EXPECT_EQ(SentOf(APC::kRecoverInfoCmd).size(), 1u) << "ignored while pending";
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_EQ(steps, (std::vector<int64_t>{1}));
    // A new answer stops the old timer: its steps of 1 no longer come.
    Answer(2000, 100, 4);
    // The clock still stands at 2000, which is also the new begin, so nothing is due at once. The
    // first step of 4 comes at 2000 + 100 = 2100.
    Refresh(11, 30);
    At(2100);
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 4})) << "one step of the new timer only";
}

TEST_F(ActionPointTest, AfterAFailedRequestTheNextCallAsksAgainAndRecoveryResumes) {
    At(2000);
    // The peer answers with an error and no data. The call still ends, so Refresh returns, but no
    // timer starts and the pending guard has to be released.
    peer.reply(APC::kRecoverInfoCmd, Rule(Rule::Kind::Now, "busy"));
    Refresh(10, 30);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "busy")) << "the error is toasted";
    EXPECT_FALSE(APC::Inst()->IsRefreshing());
    EXPECT_TRUE(steps.empty());
    // The clock has not moved from 2000, so the good answer gives its first step at once, as 1000
    // + 300 is already past.
    Answer(1000, 300, 5);
    Refresh(10, 30);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(steps, (std::vector<int64_t>{5})) << "the action points recover again";
}

}  // namespace
