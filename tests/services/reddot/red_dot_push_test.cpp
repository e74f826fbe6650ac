// What reaches the nodes from outside: the server's pushes, the seen reports,
// the player-head group set by the screens, the unlinked activity node, and
// the manager's periodic happy-days check, which holds no tap.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "player/HeadBannerCtrl.h"
#include "player/HomeActivityBtn.h"
#include "services/activity/HappyDialogCtrl.h"
#include "tests/services/reddot/reddot_fixture.h"
#include "tests/support/ui_fixture.h"

namespace reddot_testing {
namespace {

using RedDotPushTest = RedDotTest;

TEST_F(RedDotPushTest, EachPushChecksItsNodeAndAQueuedNodeKeepsOneKey) {
    StartWarm();
    // With no batch ever answered, a checked node stays dirty and its key stays queued long enough
    // to be counted.
    peer.reply(RedDotManager::kInfoCmd, Rule(Rule::Kind::Never));
    const struct {
        const char* push;
        RedDotNode& node;
        bool asks;
    } cases[] = {
        {FriendNode::kPush, RedDotManager::friend_(), true},
        {MailBoxNode::kPush, RedDotManager::mailBox(), true},
        {DailyMissionNode::kPush, RedDotManager::dailyMissionNode(), true},
        {ArenaBattleRecordNode::kPush, RedDotManager::arenaBattleRecord(), true},
        // The card draw decides by its own rule, not built yet.
        {ChoukaNode::kPush, RedDotManager::chouka(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.push);
        // Two pushes with different payloads: the content must not matter, and the second finds
        // the key already queued, so a count of 1 shows that it is not added twice.
        peer.send_push(c.push, eng::Json{{"any", 1}});
        peer.send_push(c.push, eng::Json::object());
        // Waits for two log lines naming the push. The card draw changes nothing else that could
        // show its pushes were handled.
        ASSERT_TRUE(pump_until_frozen([&] { return log->count(eng::LogLevel::Info, c.push) >= 2; }));
        EXPECT_EQ(c.node.dirty(), c.asks);
        const auto& keys = RedDotManager::keys();
        // Counts occurrences instead of testing for presence, which would miss a duplicate key.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), c.node.Key()), c.asks ? 1 : 0);
    }
    // The text logged for a command nobody listens to; its absence shows that each push above, the
    // card draw's included, has a listener.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "收到未监听的命令"), 0);
}

TEST_F(RedDotPushTest, ASeenReportSendsAnEmptyRequestAndChecksItsNodeOnTheAnswerOnly) {
    StartWarm();
    // Holds the batches, so an answer cannot clear the dirty mark or the flag before they are
    // checked.
    peer.reply(RedDotManager::kInfoCmd, Rule(Rule::Kind::Never));
    const struct {
        const char* cmd;
        RedDotNode& node;
        std::function<void()> report;
    } cases[] = {
        {NanManNode::kCloseCmd, RedDotManager::nanman(), [] { RedDotManager::nanman().CloseNanManRedDot(); }},
        {ArenaBattleRecordNode::kCloseCmd, RedDotManager::arenaBattleRecord(),
         [] { RedDotManager::arenaBattleRecord().CloseRedDot(); }},
        {ExpeditionMercenaryCardNode::kCloseCmd, RedDotManager::expeditionMercenaryCardNode(),
         [] { RedDotManager::expeditionMercenaryCardNode().CloseRedDot(); }},
        {ActivityNode::kCloseCmd, RedDotManager::activity(), [] { RedDotManager::activity().CloseActivityRedDot(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        // Lit beforehand, so the check below can tell a report that leaves the flag alone from one
        // that turns it off.
        c.node.flag(true);
        // The error is given to the first report only; the second gets the peer's normal answer.
        peer.reply_once(c.cmd, Rule(Rule::Kind::Now, "closed already"));
        c.report();
        ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "closed already"); }));
        EXPECT_FALSE(c.node.dirty()) << "an error only logs";
        // The same report again, now answered without an error, is what marks the node. The error
        // before it must not have stopped further reports.
        c.report();
        ASSERT_TRUE(pump_until_frozen([&] { return c.node.dirty(); }));
        const auto sent = SentOf(c.cmd);
        ASSERT_EQ(sent.size(), 2u);
        // An empty object, not null or a missing field, is what the command must carry.
        EXPECT_EQ(sent[1]["data"], eng::Json::object());
        EXPECT_TRUE(c.node.flag()) << "the flag waits for the server's next answer";
        // Keys of earlier rows may still be queued, as their batches get no answer, so the newest
        // key is looked for at the end.
        EXPECT_EQ(RedDotManager::keys().back(), c.node.Key());
        // Each row waits for the same error text, and a line left from the row before would end
        // that wait at once.
        log->clear();
    }
}

TEST_F(RedDotPushTest, ThePlayerHeadGroupFollowsTheLeavesTheScreensSet) {
    // No server is needed here: the flags are set directly and the group is worked out from them.
    RedDotManager::Startup();
    RedDotManager::playerRole().flag(false);
    RedDotManager::playerPet().flag(false);
    RedDotManager::playerFrame().flag(true);
    // One lit leaf is enough: role and pet are off and the frame is on, so the head lights, and
    // the change-model badge above it as well.
    RedDotManager::CheckPlayerHeadNode();
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    EXPECT_TRUE(RedDotManager::changeModel().flag());

    // Setting a leaf does not itself update the head here; the pet's check does, and it looks at
    // the sibling leaves too, as the frame is the one that changed.
    RedDotManager::playerFrame().flag(false);
    RedDotManager::playerPet().CheckFatherNode();
    EXPECT_FALSE(RedDotManager::playerHead().flag());
    EXPECT_TRUE(RedDotManager::changeModel().flag()) << "the pet's check sets the head alone";
    RedDotManager::playerPet().flag(true);
    RedDotManager::playerPet().CheckFatherNode();
    EXPECT_TRUE(RedDotManager::playerHead().flag());
}

TEST_F(RedDotPushTest, TheUnlinkedActivityNodeQueuesItsKeyAndTheAnswerPassesItBy) {
    StartWarm();
    ActivityNode& activity = RedDotManager::activity();
    // The answer carries a true flag for the very key that was asked, so a flag still false
    // afterwards shows that the answer does not reach this node.
    peer.reply_once(RedDotManager::kInfoCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"nodes", {{{"key", "Activity"}, {"flag", true}}}}}));
    activity.Check();
    // Compares the whole queue: the warm start must leave it empty, and the check adds this one
    // key.
    EXPECT_EQ(RedDotManager::keys(), std::vector<std::string>{"Activity"});
    Frames(1);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Batches(), std::vector<Keys>{{"Activity"}});
    EXPECT_FALSE(activity.flag());
    // The mark is cleared although the flag was passed by. If it stayed, a later Check() would
    // find the node still waiting.
    EXPECT_FALSE(activity.dirty()) << "it may ask again";
}

// ---- happy days

class HappyDaysTest : public RedDotTest {
protected:
    // The request sent when the bar refreshes the carnival button; counting it tells the tests how
    // many answers caused a refresh.
    static constexpr const char* kRPInfo = "main.logic_happy.on_getRPInfo";

    // The connection is left to each test, because the moment the session starts is part of what
    // is timed.
    HappyDaysTest() { connectAtStart = false; }

    // A top bar with the carnival button, which asks for that button's badge
    // when told to refresh it.
    void ShowBar() {
        auto& go = *eng::SceneObject::create("HeadBanner");
        auto bar = HotGameObjectExt::AddHotComponent<HeadBannerCtrl>(go);
        // The dictionary is optional, so it has to be given a value before the carnival entry can
        // be stored.
        bar->ActivityBtnDic.emplace();
        (*bar->ActivityBtnDic)[HeadBannerCtrl::kNoviceCarnival] = Hot<HomeActivityBtn>();
        ASSERT_EQ(HeadBannerCtrl::inst(), bar);
    }
    // The client's lines for each happy-days check it sent.
    int ChecksSent() const { return Lines("---->"); }
    // Its lines for each answer it handled.
    int ChecksAnswered() const { return Lines("<----"); }
    int Lines(const char* direction) const {
        // The brackets close the name on both sides, so a command that merely contains this one is
        // not counted. The counts cover the log since it was last cleared.
        const std::string command = std::string("【") + RedDotManager::kHappyCmd + "】";
        int n = 0;
        for (const auto& e : log->entries())
            n += e.text.find(direction) != std::string::npos && e.text.find(command) != std::string::npos;
        return n;
    }
    // Frames of 1/45 s until the next happy-days check goes out; the virtual
    // time it left at.
    std::optional<double> NextCheck(double within) {
        const int before = ChecksSent();
        const double end = eng::Time::time_double() + within;
        while (eng::Time::time_double() < end) {
            frame(kFrame);
            // The log is read after each frame, so the time returned is that of the frame that
            // sent the check, exact to one frame.
            if (ChecksSent() > before) return eng::Time::time_double();
        }
        // Nothing went out within the given game seconds; tests of silence expect this result.
        return std::nullopt;
    }
    // The last check's answer is handled.
    bool Handled() {
        // Without the test for a check sent, zero answers to zero checks would count as handled.
        return pump_until_frozen([&] { return ChecksSent() > 0 && ChecksAnswered() == ChecksSent(); });
    }
};

// The check goes out in the background: a tap while it is out reaches its
// button, under the real wait overlays.
TEST_F(HappyDaysTest, ATapWhileACheckIsOutReachesItsButton) {
    auto alerts = testing_support::use_alert_canvas();
    alerts->add<eng::GraphicRaycaster>();
    // Installs the real wait overlays on the canvas with a raycaster, so an overlay shown for the
    // check would take the tap.
    AlertManager::SetupRpcWaitUI(*rpc);
    auto screen = eng::SceneObject::create("Screen");
    screen->add<eng::LayoutRect>();
    // A negative order puts this screen behind canvases of higher order, so the button is hit only
    // if nothing there covers it.
    screen->add<eng::Canvas>().sorting_order = -1;
    screen->add<eng::GraphicRaycaster>();
    auto go = eng::SceneObject::create("Button", &screen->transform());
    go->add<eng::LayoutRect>().set_size_delta({200, 200});
    go->add<eng::Image>();
    int clicks = 0;
    go->add<eng::Button>().on_click.add_listener([&] { ++clicks; });

    RedDotManager::Startup();
    // The answer is held until release_later(1), which keeps the check out for the whole tap.
    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Later, "", eng::Json{{"flag", "false"}}));
    Connect();
    // Forty seconds leave room for the delay of 30 s before the check.
    ASSERT_TRUE(NextCheck(40));
    ASSERT_TRUE(RedDotManager::activityRunning()) << "the check is out";
    eng::EventSystem& events = eng::EventSystem::current();
    const eng::Vec2 centre{eng::Screen::width() / 2, eng::Screen::height() / 2};
    // Press and release are a frame apart on the same point, so the event system sees a full tap.
    events.press(-1, centre);
    frame(kFrame);
    events.release(-1, centre);
    EXPECT_EQ(clicks, 1) << "the tap reached the button";
    // Also checks which object lay under the release, since a click count alone would not name it.
    EXPECT_EQ(events.last_release().at_release.get(), go.get());
    peer.release_later(1);
    ASSERT_TRUE(Handled());
}

TEST_F(HappyDaysTest, ChecksStartWithTheSessionAndRepeatThirtySecondsAfterEachAnswer) {
    // Without the bar there is no carnival button to refresh, and the true answers below would
    // leave no request to count.
    ShowBar();
    RedDotManager::Startup();
    // Longer than the 30 s delay, so a delay counted from Startup() would have shown itself.
    EXPECT_FALSE(NextCheck(40)) << "no session yet";
    EXPECT_FALSE(RedDotManager::activityRunning());

    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "True"}}));
    Connect();
    const double connected = eng::Time::time_double();
    const auto first = NextCheck(40);
    ASSERT_TRUE(first);
    // The tolerance of two and a half frames allows for the delay ending between frames: about
    // 0.056 s at 1/45 s a frame.
    EXPECT_NEAR(*first - connected, 30.0, 2.5 * kFrame);
    const auto sent = SentOf(RedDotManager::kHappyCmd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"index", 0}}));
    ASSERT_TRUE(Handled());
    // The next delay is measured from here, the handled answer, not from the moment the check was
    // sent.
    const double answered = eng::Time::time_double();
    EXPECT_EQ(SentOf(kRPInfo).size(), 1u) << "a true flag refreshes the carnival badge once";

    // "false" in any case, and text that is no boolean, refresh nothing.
    const struct {
        const char* name;
        eng::Json answer;
    } quiet[] = {{"False", eng::Json{{"flag", "FALSE"}}}, {"no boolean", eng::Json{{"flag", "maybe"}}},
                 {"no flag", eng::Json::object()}};
    double last = answered;
    for (const auto& c : quiet) {
        SCOPED_TRACE(c.name);
        // Replaces the standing "True" for one check; each row must therefore use up its own
        // answer before the next is set.
        peer.reply_once(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", c.answer));
        const auto next = NextCheck(40);
        ASSERT_TRUE(next);
        EXPECT_NEAR(*next - last, 30.0, 2.5 * kFrame) << "30 s after the answer";
        ASSERT_TRUE(Handled());
        last = eng::Time::time_double();
        // Still the one refresh from the first "True".
        EXPECT_EQ(SentOf(kRPInfo).size(), 1u);
    }
    // A lower-case "true" refreshes as "True" did, which also shows that the quiet answers left
    // the checks running.
    peer.reply_once(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "true"}}));
    ASSERT_TRUE(NextCheck(40));
    ASSERT_TRUE(Handled());
    EXPECT_EQ(SentOf(kRPInfo).size(), 2u);
}

TEST_F(HappyDaysTest, AnErrorIsLoggedAndEndsTheChecks) {
    RedDotManager::Startup();
    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "no carnival"));
    Connect();
    ASSERT_TRUE(NextCheck(40));
    // Waits for the error line instead of Handled(), as the error is what this test has to see
    // logged.
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "no carnival"); }));
    // The running mark stays set after the error although no further check follows.
    EXPECT_TRUE(RedDotManager::activityRunning());
    // Four times the delay without a check, so a retry after 30 s or after a longer pause of up to
    // 120 s would be seen.
    EXPECT_FALSE(NextCheck(120));
    EXPECT_EQ(SentOf(RedDotManager::kHappyCmd).size(), 1u);
}

TEST_F(HappyDaysTest, AnActivityFoundOverSchedulesNothing) {
    // isEnd() returns a reference, so this assignment sets the state itself. It comes before
    // Startup() and Connect(), because the decision to schedule is expected there.
    HappyDialogCtrl::isEnd() = true;
    RedDotManager::Startup();
    Connect();
    EXPECT_FALSE(NextCheck(40));
    EXPECT_FALSE(RedDotManager::activityRunning());
    EXPECT_TRUE(SentOf(RedDotManager::kHappyCmd).empty());
}

TEST_F(HappyDaysTest, ADelayPendingAtALogoutSendsNothingAndTheNextLoginSchedulesAgain) {
    RedDotManager::Startup();
    Connect();
    // A third of the way into the delay, so about 20 s are left when the logout comes.
    advance(10, kFrame);
    // The mark is already set while the delay is pending, not just while a request is out.
    ASSERT_TRUE(RedDotManager::activityRunning());
    RedDotManager::Clear();
    // The old delay would end about 20 s after the logout, well inside these 25 s.
    EXPECT_FALSE(NextCheck(25)) << "the delay fired without a session";

    RedDotManager::Startup();
    const double loggedIn = eng::Time::time_double();
    const auto next = NextCheck(40);
    ASSERT_TRUE(next);
    // Only an upper limit is checked: the check may come sooner than a full delay after the login,
    // but not later.
    EXPECT_LE(*next - loggedIn, 30.0 + 2.5 * kFrame);
    // One request in all, so the delay from before the logout added none.
    EXPECT_EQ(SentOf(RedDotManager::kHappyCmd).size(), 1u);
}

}  // namespace
}  // namespace reddot_testing
