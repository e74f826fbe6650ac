// The train point's badge and tutorial hooks against the local game server:
// the daily sweep reset in the server's day, and the tutorial mask the level
// list holds while a step waits for it.
#include "tests/modes/adventure/train_point_fixture.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "services/SessionManagers.h"
#include "tests/support/server_clock.h"
#include "tests/support/announced_points.h"

namespace {

using modes_testing::Rule;

// Drives the red dot node and the level list through a controlled clock and scripted peer replies.
// The reset arithmetic is checked first as a pure function of time, zone and text. The timer tests
// then set the server clock shortly before 05:00, arm the node and advance past that moment to see
// whether it turns dirty. The mask tests put a step on the guidance stack before the dialog is
// shown, because the mask is already expected when Show returns, and then settle the replies. This
// constant is a midnight in zone 0, so adding hours to it reads as a time of day.
constexpr int64_t kDay = 1798502400;  // 2026-12-29 00:00:00 UTC

class TrainPointBadgeTest : public modes_testing::TrainPointFixture {
protected:
    // A step on `commands` that a test controller shows.
    void WaitingStep(int id, const std::string& commands) {
        // The recorder is in place before the step is pushed, and a new one per step makes
        // Guided() count from zero again.
        shown = std::make_unique<testing_support::ShownSteps>();
        GuidanceSystemManager::Instance().GuidanceStepStack.push_back(std::make_shared<GuidanceConfigData>(id, commands));
    }
    int Guided() const { return shown ? shown->size() : 0; }
    std::unique_ptr<testing_support::ShownSteps> shown;
    // A configuration holding only these train point rows.
    void ReopenWith(std::vector<std::vector<std::pair<std::string, std::string>>> rows) {
        // Call this before OnInit(), which takes the reset time from the configuration open at
        // that moment.
        testing_support::OpenConfigDb(device_root / "badge.db",
                                      {testing_support::ConfigTable::FromCells("t_adv_trainPoint_info", rows)});
    }
    // Takes the id by value of the text, so a test has to keep the mask's id from before Settle();
    // the dialog's own MaskId() is empty afterwards.
    bool MaskOpen(const std::string& id) const {
        const auto open = OpenMasks();
        return std::find(open.begin(), open.end(), id) != open.end();
    }
};

TEST(NanManResetTime, TheNextResetIsTodaysWhileAheadElseTomorrows) {
    const struct {
        const char* name;
        int64_t now;
        int zone;
        const char* reset;
        // No value means the text is not a time of day, which keeps it apart from a real wait.
        // "24:00:00" belongs here too and is not read as the next midnight.
        std::optional<int64_t> seconds;
    } cases[] = {
        {"an hour before", kDay + 4 * 3600, 0, "05:00:00", 3600},
        {"h:m:s without leading zeros", kDay + 4 * 3600, 0, "5:0:0", 3600},
        {"exactly at the reset", kDay + 5 * 3600, 0, "05:00:00", 86400},
        {"an hour after", kDay + 6 * 3600, 0, "05:00:00", 23 * 3600},
        {"in the server's zone", kDay, 8, "05:00:00", 21 * 3600},  // 08:00 there
        {"west of UTC", kDay + 4 * 3600, -5, "05:00:00", 6 * 3600},  // 23:00 the day before
        {"midnight", kDay + 1, 0, "00:00:00", 86399},
        {"no time", kDay, 0, "soon", std::nullopt},
        {"two parts", kDay, 0, "05:00", std::nullopt},
        {"past the day", kDay, 0, "24:00:00", std::nullopt},
        {"empty", kDay, 0, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With zone 8, midnight UTC reads 08:00, so 05:00 has passed and 24 - 8 + 5 = 21 hours
        // remain. Exactly at the reset the answer is a full 86400 rather than 0, so a timer armed
        // again at that moment waits a day instead of firing at once.
        EXPECT_EQ(NanManNode::SecondsToNextReset(c.now, c.zone, c.reset), c.seconds);
    }
}

TEST_F(TrainPointBadgeTest, TheBadgeChecksItselfAtTheResetAndArmsTheNextDay) {
    // Two seconds are left before the reset. The advances below add up to 1.5 seconds at the first
    // check and 2.1 at the second, one on each side of it.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kDay + 5 * 3600 - 2));
    auto& node = RedDotManager::nanman();
    RedDotManager::Startup();
    ASSERT_TRUE(node.HasResetTimer()) << "armed at enter-game";
    // The enter-game batch leaves after a second; its answer comes in real
    // time, so wait for it without moving the clock, and hold every later
    // batch so the reset's check stays visible however fast the peer is.
    advance(1.1);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    peer.reply(RedDotManager::kInfoCmd, Rule(Rule::Kind::Never));
    advance(0.4);
    EXPECT_FALSE(node.dirty()) << "half a second before the reset";
    advance(0.6);
    EXPECT_TRUE(node.dirty()) << "checked at the reset moment";
    EXPECT_TRUE(node.HasResetTimer()) << "the following day's timer";
}

TEST_F(TrainPointBadgeTest, AnotherInitReplacesThePendingTimer) {
    // The first OnInit() arms a timer that is one second away.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kDay + 5 * 3600 - 1));
    auto& node = RedDotManager::nanman();
    node.OnInit();
    // An hour past the reset: the next one is tomorrow's, and the first timer goes.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kDay + 6 * 3600));
    node.OnInit();
    // This passes the first timer's second, so a clean node shows that timer was dropped. The
    // replacement is 23 hours off and must still be armed.
    advance(1.5);
    EXPECT_FALSE(node.dirty());
    EXPECT_TRUE(node.HasResetTimer());
}

TEST_F(TrainPointBadgeTest, AResetTimeThatIsNoTimeArmsNoTimer) {
    // The row exists but its text cannot be parsed, which is logged as an error. A missing row, in
    // the next test, is only a warning.
    ReopenWith({{{"id", "1001"}, {"sweepNumResetTime", "soon"}}});
    auto& node = RedDotManager::nanman();
    node.OnInit();
    EXPECT_FALSE(node.HasResetTimer());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_adv_trainPoint_info 1001: no sweep reset time in \"soon\""));
}

TEST_F(TrainPointBadgeTest, WithoutTheTrainPointsRowNoTimerRuns) {
    ReopenWith({{{"id", "1002"}, {"sweepNumResetTime", "05:00:00"}}});
    auto& node = RedDotManager::nanman();
    node.OnInit();
    EXPECT_FALSE(node.HasResetTimer());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "t_adv_trainPoint_info has no sweep reset time for 1001"));
}

TEST_F(TrainPointBadgeTest, AWaitingStepHoldsAMaskUntilTheListIsBuilt) {
    // The commands are separated by semicolons and this screen is the second one, so a match on
    // any whole part is enough.
    WaitingStep(31, "MainCity;AdvTrainPointLevelSelectDialog");
    auto d = Select::Show("1001");
    ASSERT_TRUE(d);
    const std::string mask = d->MaskId();
    ASSERT_FALSE(mask.empty()) << "the step waits for this screen";
    EXPECT_TRUE(MaskOpen(mask));
    // The step must not be offered yet, since the list it points at has not been built.
    EXPECT_EQ(Guided(), 0);
    Settle();
    EXPECT_EQ(d->AllTrainPointLevelItemCtrlList().size(), 3u);
    EXPECT_TRUE(d->MaskId().empty());
    EXPECT_FALSE(MaskOpen(mask));
    EXPECT_EQ(Guided(), 1) << "the step is offered once the list stands";
}

TEST_F(TrainPointBadgeTest, TheMaskIsOnlyTakenForAStepOfThisScreen) {
    const struct {
        const char* name;
        // "MainCity;Adv" splits into "MainCity" and "Adv", and neither equals the screen's full
        // name, so a prefix does not count.
        const char* commands;  // none: no step waits
        bool off;
        bool mask;
    } cases[] = {
        {"no step", nullptr, false, false},
        {"a step of another screen", "MainCity", false, false},
        {"the joined text is no command", "MainCity;Adv", false, false},
        {"the tutorial switched off", "AdvTrainPointLevelSelectDialog", true, false},
        {"a step of this screen", "AdvTrainPointLevelSelectDialog", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& guidance = GuidanceSystemManager::Instance();
        // The stack and the switch live in a singleton and would carry over from the case before.
        guidance.GuidanceStepStack.clear();
        guidance.shipGuidance = c.off;
        if (c.commands) WaitingStep(7, c.commands);
        auto d = Select::Show("1001");
        ASSERT_TRUE(d);
        EXPECT_EQ(!d->MaskId().empty(), c.mask);
        Settle();
        EXPECT_TRUE(d->MaskId().empty());
        // The dialog is closed and a frame run so that the next case opens its own.
        d->OnClickClose();
        frame(0.0f);
    }
}

TEST_F(TrainPointBadgeTest, ATerritoryErrorOrAnEmptyReplyStillClosesTheStepsMask) {
    for (const bool territoryError : {true, false}) {
        SCOPED_TRACE(territoryError ? "territory error" : "empty reply");
        GuidanceSystemManager::Instance().GuidanceStepStack.clear();
        WaitingStep(31, "AdvTrainPointLevelSelectDialog");
        // Only one of the two replies is spoilt in each pass; the other keeps the fixture's good
        // answer, so each failure has to release the mask by itself.
        if (territoryError) peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down"));
        else peer.reply(Select::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
        auto d = Select::Show("1001");
        ASSERT_TRUE(d);
        const std::string mask = d->MaskId();
        ASSERT_FALSE(mask.empty());
        Settle();
        EXPECT_TRUE(d->MaskId().empty());
        EXPECT_FALSE(MaskOpen(mask));
        d->OnClickClose();
        // Puts both good replies back, otherwise the territory error would still be active in the
        // empty reply pass.
        Answer();
    }
}

}  // namespace
