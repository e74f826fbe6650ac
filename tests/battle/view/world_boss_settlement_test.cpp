// The world boss's settlement panel against the real game server: the box
// count reported once, the boss money of the earned boxes, the replay that
// opens one box per full bar, the hurry to the same end, the boxes beyond the
// table, the refusals that leave only the exit, and the exit's map.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleDialogs.h"
#include "battle/view/BattleSettlementWorldBossCtrl.h"
#include "engine/anim_events.h"
#include "engine/graphics.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "tests/battle/view/settlement_fixture.h"

namespace {

using namespace settlement_testing;
using BattleLogic::BattleSettlementWorldBossCtrl;

// Both command names are taken from the controller, so the rules set on the peer and the requests
// counted there match what the panel itself sends.
constexpr const char* kSettle = BattleSettlementWorldBossCtrl::kSettleCommand;
constexpr const char* kEnter = BattleSettlementWorldBossCtrl::kEnterCommand;

// Each test opens a panel on a settlement record through Open, steps frames by hand, and reads the
// panel's fields along with the requests that reached the peer.
class WorldBossSettlementTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // The default answer accepts the settlement with an empty object. A test that wants a
        // refusal replaces this rule before it calls Open, because opening the panel is what sends
        // the request.
        peer.reply(kSettle, Rule(Rule::Kind::Now, "", Json::object()));
    }
    // The HUD's summary for steps 1000, 2000, 3000.
    static Json AwardInfo(int boxes, int total) {
        // An award text is a run of triples whose second number is the resource id and third the
        // count, so box 1's text yields two items, 1x20 and 2x1.
        return {{"boxCount", boxes},
                {"damageArr", {1000, 2000, 3000}},
                {"awardArr", {"5,1,10", "5,1,20,5,2,1", "5,1,30"}},
                {"boxIconArr", {"box1", "box2", "box3"}},
                {"boxMoneyArr", {10, 20, 30}},
                {"totalDamage", total}};
    }
    // The defaults describe a real, won battle, the case that both reports and replays. The
    // returned panel has already passed one frame, so the next frame a test steps is the replay's
    // first move.
    std::shared_ptr<BattleSettlementWorldBossCtrl> Open(Json info, BattleResult result = BattleResult::VICTORY,
                                                        const char* isTest = "0") {
        auto data = Record(BattleMode::WorldBoss, result, Json{{"IsTest", isTest}, {"AwardInfo", std::move(info)}});
        auto panel = BattleSettlementWorldBossCtrl::Show(data, ui.panel.get());
        // A fatal assertion needs a function returning void, so this one only records the failure
        // and each caller repeats the check with ASSERT_TRUE before using the panel.
        EXPECT_TRUE(panel);
        // A script made between frames has its first update in the second frame.
        frame(0.02f);
        return panel;
    }
    // Frames until the replay stops, at most `limit`; the frames taken.
    int Replay(BattleSettlementWorldBossCtrl& panel, int limit = 200) {
        // The limit keeps a replay that never stops from hanging the run; callers then see
        // _isInAnimation still set. A total of 3500 needs about 14 frames: one of 1000, ten of 200
        // for the second bar, and three for the last 500.
        int frames = 0;
        while (panel._isInAnimation && frames < limit) {
            frame(0.02f);
            ++frames;
        }
        return frames;
    }
    static std::vector<std::string> Awards(const BattleSettlementWorldBossCtrl& panel) {
        std::vector<std::string> out;
        // Items are read in child order, so a comparison also checks the order in which they were
        // added. A child without the award component becomes "?" and shows up in the mismatch
        // instead of being dereferenced.
        for (int i = 0; i < panel.AwardParent->transform().child_count(); ++i) {
            auto item = HotGameObjectExt::GetHotComponent<AwardResItemCtrl>(panel.AwardParent->transform().child(i).owner());
            out.push_back(item ? std::to_string(item->data()->ResId) + "x" + std::to_string(item->data()->Count) : "?");
        }
        return out;
    }
};

TEST_F(WorldBossSettlementTest, TheReplayOpensABoxAtEachFullBarAndEndsOnTheTotal) {
    auto panel = Open(AwardInfo(2, 3500));
    ASSERT_TRUE(panel);
    // The money item stands there before any box has opened: 10 + 20 from the summary's count of
    // two boxes, not from the replay's progress.
    EXPECT_EQ(Awards(*panel), std::vector<std::string>{"23x30"}) << "the boss money of boxes 0 and 1";
    EXPECT_FALSE(panel->ExitBtn->active_self());
    // Frame 1 fills the first bar (1000 a frame): box 0 opens and the speed becomes 200.
    frame(0.02f);
    EXPECT_EQ(panel->_currentBoxCount, 1);
    EXPECT_EQ(panel->BoxCount->text, "1");
    EXPECT_EQ(panel->_moveSpeed, 200);
    EXPECT_EQ(panel->Damage->text, "0/2000");
    EXPECT_EQ(panel->BoxAnim->played_states(), std::vector<std::string>{"WorldBossBoxAnim"});
    // Box 1 ten frames later.
    for (int i = 0; i < 9; ++i) frame(0.02f);
    // Nine frames at 200 make 1800 of the 2000 needed, so box 1 must still be shut; the tenth
    // frame completes the bar.
    EXPECT_EQ(panel->_currentBoxCount, 1);
    frame(0.02f);
    EXPECT_EQ(panel->_currentBoxCount, 2);
    Replay(*panel);
    EXPECT_FALSE(panel->_isInAnimation);
    EXPECT_TRUE(panel->ExitBtn->active_self());
    // 3500 less the steps of 1000 and 2000 leaves 500 against the third step.
    EXPECT_EQ(panel->Damage->text, "500/3000");
    // The full bar is 870 wide, and 500/3000 of it is 145.
    EXPECT_FLOAT_EQ(panel->DamageBar->size_delta().x, 145.f);
    EXPECT_EQ(panel->BoxCount->text, "2");
    EXPECT_EQ(Awards(*panel), (std::vector<std::string>{"23x30", "1x10", "1x20", "2x1"}));

    // Reported once, after the enter report.
    std::vector<std::string> cmds;
    // Other traffic is skipped, while the two commands keep their order and exact bodies, so a
    // repeated report or an extra field fails the comparison.
    for (const auto& r : Sent())
        if (r["rpcCmd"] == kSettle || r["rpcCmd"] == kEnter) cmds.push_back(r["rpcCmd"].get<std::string>() + r["data"].dump());
    EXPECT_EQ(cmds, (std::vector<std::string>{std::string(kEnter) + R"({"battleId":"B1"})",
                                              std::string(kSettle) + R"({"boxCount":2})"}));
}

TEST_F(WorldBossSettlementTest, AHurriedReplayEndsWhereTheFullReplayWould) {
    auto full = Open(AwardInfo(2, 3500));
    ASSERT_TRUE(full);
    // The full replay has to finish first, since its final state is what the hurried panel is
    // measured against.
    Replay(*full);
    auto hurried = Open(AwardInfo(2, 3500));
    ASSERT_TRUE(hurried);
    hurried->OnClickBG();
    EXPECT_EQ(hurried->_moveSpeed, 3000);
    hurried->OnClickBG();
    EXPECT_EQ(hurried->_moveSpeed, 3000) << "later taps do nothing";
    // One frame at 3000 falls short of the 3500 total, so matching the full replay's "500/3000"
    // shows that the end jumps to the final state rather than stopping where the bar was.
    frame(0.02f);
    EXPECT_FALSE(hurried->_isInAnimation) << "the first full bar ends it";
    EXPECT_TRUE(hurried->ExitBtn->active_self());
    EXPECT_EQ(hurried->_currentBoxCount, full->_currentBoxCount);
    EXPECT_EQ(hurried->Damage->text, full->Damage->text);
    EXPECT_FLOAT_EQ(hurried->DamageBar->size_delta().x, full->DamageBar->size_delta().x);
    EXPECT_EQ(Awards(*hurried), Awards(*full));
}

TEST_F(WorldBossSettlementTest, EdgesOfTheReplay) {
    struct Case {
        const char* name;
        int boxes, total;
        int count;
        std::string damage;
        std::vector<std::string> awards;
    };
    // The last case spends 1000 + 2000 + 3 × 3000 = 12000 exactly, and its money is 10 + 20 + 3 ×
    // 30 = 120.
    const std::vector<Case> cases{
        {"no damage", 0, 0, 0, "0/1000", {"23x0"}},
        {"ends exactly on a step", 1, 1000, 1, "0/2000", {"23x10", "1x10"}},
        // Boxes past the table's three rows take its last step, award and money.
        {"beyond the table", 5, 12000, 5, "0/3000", {"23x120", "1x10", "1x20", "2x1", "1x30", "1x30", "1x30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Open(AwardInfo(c.boxes, c.total));
        ASSERT_TRUE(panel);
        Replay(*panel, 500);
        EXPECT_FALSE(panel->_isInAnimation);
        EXPECT_TRUE(panel->ExitBtn->active_self());
        EXPECT_EQ(panel->_currentBoxCount, c.count);
        EXPECT_EQ(panel->Damage->text, c.damage);
        // Every case here ends with nothing left over, so the bar is empty whatever the step.
        EXPECT_FLOAT_EQ(panel->DamageBar->size_delta().x, 0.f);
        EXPECT_EQ(Awards(*panel), c.awards);
    }
}

// Only the boxes the fight earned open, however far a frame carries the bar:
// steps small beside the first frame's 1000 open the rest at once, and damage
// past the earned boxes fills the bar but opens none.
TEST_F(WorldBossSettlementTest, TheReplayOpensTheEarnedBoxesNoMoreNoFewer) {
    struct Case {
        const char* name;
        Json info;
        int count;
        std::string damage;
        float width;
    };
    // In the first case 250 - 40 - 60 - 90 leaves 60 against the repeated last step, and 60/90 of
    // 870 is 580. In the second, 3500 - 1000 leaves 2500 against 2000: the text shows the excess,
    // but the width stops at 870.
    const std::vector<Case> cases{
        {"small steps",
         Json{{"boxCount", 3}, {"damageArr", {40, 60, 90}}, {"awardArr", {"5,1,1", "5,1,2", "5,1,3"}},
              {"boxIconArr", {"b1", "b2", "b3"}}, {"boxMoneyArr", {1, 2, 3}}, {"totalDamage", 250}},
         3, "60/90", 580.f},
        {"damage past the earned box", AwardInfo(1, 3500), 1, "2500/2000", 870.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Open(c.info);
        ASSERT_TRUE(panel);
        Replay(*panel, 500);
        EXPECT_FALSE(panel->_isInAnimation);
        EXPECT_TRUE(panel->ExitBtn->active_self());
        EXPECT_EQ(panel->_currentBoxCount, c.count);
        EXPECT_EQ(panel->BoxCount->text, std::to_string(c.count));
        EXPECT_EQ(panel->Damage->text, c.damage);
        EXPECT_FLOAT_EQ(panel->DamageBar->size_delta().x, c.width);
    }
}

TEST_F(WorldBossSettlementTest, WithoutAReplayOnlyTheExitShows) {
    struct Case {
        const char* name;
        BattleResult result;
        const char* isTest;
        Json info;
        // Whether the enter report is expected. A lost battle with an unusable summary still sends
        // it; a test battle, a retreat or a missing result does not.
        bool reports;
    };
    const std::vector<Case> cases{
        {"test battle", BattleResult::VICTORY, "1", AwardInfo(1, 1500), false},
        {"retreat", BattleResult::RETREAT, "0", AwardInfo(1, 1500), false},
        {"no result", BattleResult::NONE, "0", AwardInfo(1, 1500), false},
        {"no summary", BattleResult::LOSE, "0", Json(), true},
        {"a step of 0", BattleResult::LOSE, "0", Json{{"boxCount", 0}, {"damageArr", {0}}, {"totalDamage", 5}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer and the toasts carry over from case to case, so each case compares against
        // counts taken just before its own panel opens.
        const size_t entered = peer.requests_for(kEnter).size();
        const size_t settled = peer.requests_for(kSettle).size();
        const int toasts = Toasts("L491");
        auto panel = Open(c.info, c.result, c.isTest);
        ASSERT_TRUE(panel);
        // The condition never holds, so this pumps for the whole interval and gives an unwanted
        // request time to arrive before the counts are checked.
        pump_until([] { return false; }, 0.1);
        EXPECT_TRUE(panel->ExitBtn->active_self());
        EXPECT_FALSE(panel->_isInAnimation);
        EXPECT_EQ(Toasts("L491"), toasts + (std::string(c.isTest) == "1"));
        EXPECT_EQ(peer.requests_for(kSettle).size(), settled) << "no settlement request";
        EXPECT_EQ(peer.requests_for(kEnter).size(), entered + c.reports);
        // Not even the boss money item is added, although some of these summaries list an earned
        // box.
        EXPECT_EQ(panel->AwardParent->transform().child_count(), 0);
    }
}

TEST_F(WorldBossSettlementTest, AFailedRequestToastsAndTheReplayAndExitStillWork) {
    peer.reply(kSettle, Rule(Rule::Kind::Now, "SETTLE_FAILED"));
    auto panel = Open(AwardInfo(1, 1500));
    ASSERT_TRUE(panel);
    // The refusal comes back through the peer after Open has returned, so the toast has to be
    // waited for.
    ASSERT_TRUE(pump_until([&] { return Toasts("L500") == 1; }));
    EXPECT_TRUE(log->has(LogLevel::Error, "SETTLE_FAILED"));
    Replay(*panel);
    EXPECT_EQ(panel->_currentBoxCount, 1);
    EXPECT_EQ(panel->Damage->text, "500/2000");

    const size_t clears = eng::graphics::clears().size();
    panel->OnClickExitBtn();
    // The clear is expected within the click itself, before anything is pumped; the move to the
    // home view is only awaited afterwards.
    ASSERT_EQ(eng::graphics::clears().size(), clears + 1);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == HomeView::Command; }));
    const eng::rt::Any& param = UIRoot::model()->objParam;
    ASSERT_TRUE(param.holds<Json>());
    // Comparing the whole object makes any additional key fail too.
    EXPECT_EQ(param.get<Json>(), (Json{{"isFromBattle", true}, {"battleId", "B1"}})) << "no \"isVictory\"";
}

TEST_F(WorldBossSettlementTest, TheSettlementDialogShowsTheWorldBossPanelInItsMode) {
    auto dialog = UIDialog::CreateDialog<BattleSettlementDialog>();
    ASSERT_TRUE(dialog);
    dialog->bsData = Record(BattleMode::WorldBoss, BattleResult::VICTORY, Json{{"IsTest", "0"}, {"AwardInfo", AwardInfo(0, 10)}});
    const eng::rt::Args args{eng::rt::Any::boxed(dialog->bsData, eng::rt::object_type())};
    UIUtils::ShowModal(dialog, &args);
    // The panel is not expected to exist as soon as ShowModal returns, so the test pumps until
    // wrapper is filled.
    ASSERT_TRUE(pump_until([&] { return dialog->wrapper != nullptr; }));
    EXPECT_EQ(dialog->wrapper1, nullptr);
    // The panel must hang directly under the dialog's own object, with the second wrapper left
    // empty in this mode.
    EXPECT_EQ(dialog->wrapper->gameObject->transform().parent(), &dialog->gameObject->transform());
}

}  // namespace
