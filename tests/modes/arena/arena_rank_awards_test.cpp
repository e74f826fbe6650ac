// The arena's rank awards against the real game server: the preview of the
// climb and of the thresholds newly passed (merged into copies), its
// refusals, the new-best-rank dialog with the awards it shows once, and the
// band rows of the daily award.
#include "modes/arena/ArenaRankAwards.h"
#include "tests/modes/arena/arena_dialog_fixture.h"

namespace arena_testing {
namespace {

// Supplies the threshold table and the preview helper for tests that follow awards from
// configuration or server reply to the dialog's containers. The preview works from an opponent and
// the local player's best rank, whereas the best-rank dialog shows what an earlier award request
// left in the arena data. Hiding that second dialog clears the data, so request, show and hide
// must run in this order.
class ArenaRankAwardsTest : public ArenaDialogTest {
protected:
    ArenaRankAwardsTest() {
        // Each row gives an id, a rank threshold and an award ending in its count. Two rows share
        // "5,1" so that merging has something to sum.
        highestRows = std::vector<std::vector<std::string>>{
            {"a", "50", "5,1,100"}, {"b", "30", "5,1,100"}, {"c", "20", "5,2,7"}, {"d", "10", "5,3,1"}};
    }
    std::shared_ptr<ArenaBoxAwardPreviewDialogCtrl> Preview(const std::shared_ptr<ArenaPlayerData>& opponent) {
        auto dialog = ArenaBoxAwardPreviewDialogCtrl::Show(opponent);
        // A refused preview disappears instead of showing, so the wait accepts either outcome and
        // the caller checks which one it got.
        EXPECT_TRUE(dialog && pump_until([&] { return OpenLoadingMasks() == 0 && (dialog->shown() || IsNone(dialog)); }));
        return dialog;
    }
};

TEST_F(ArenaRankAwardsTest, ThePreviewListsTheClimbAndTheThresholdsNewlyPassedAsMergedCopies) {
    // Best rank 50, the opponent at 20: thresholds 50, 30 and 20 lie within, 10 does not.
    Load({Entry("p20", 20), Entry("me", 60, "1001", 0, 5, 1, 2, 50)});
    // The second opening exposes a merge that writes into the table: the first would turn a 100
    // into 200, and the next would then show 300.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto dialog = Preview(Listed("p20"));
        ASSERT_TRUE(dialog && dialog->shown());
        const auto& w = *dialog->Wrapper();
        EXPECT_EQ(w.Text_Title->text, "T192");
        // The climb is counted from the best rank, not the current 60: 50 - 20 = 30.
        EXPECT_EQ(w.Text_RankUpAwardTitle->text, "T217[30]");
        EXPECT_EQ(Awards(w.GO_RankUpAwardContainer), (std::vector<std::string>{"5,1,60"}));
        ASSERT_TRUE(dialog->HighestRankAwardConfig());
        // The title names the furthest threshold reached, while the awards below it gather all
        // three: 100 + 100 of "5,1" and 7 of "5,2".
        EXPECT_EQ(dialog->HighestRankAwardConfig()->RankNum(), 20);
        EXPECT_TRUE(Shown(w.GO_HighestRankUpAward));
        EXPECT_EQ(w.Text_HighestRankUpAwardTitle->text, "T218[20]");
        EXPECT_EQ(Awards(w.GO_HighestRankUpAwardContainer), (std::vector<std::string>{"5,1,200", "5,2,7"}))
            << "the same resource once, summed; opened again, still 200";
        dialog->Hide();
        ASSERT_TRUE(WaitGone(dialog));
    }
    for (const auto& config : arena->HighestRankAwardConfigs())
        for (const auto& award : config->AwardList()) EXPECT_NE(award->Count, 200) << "the table's records are copied";
}

// In the first case the opponent at 50 stands above the current rank 60, yet 50 - 50 leaves no
// climb, so the best rank decides. In the second there is no "me" entry to measure from.
TEST_F(ArenaRankAwardsTest, ThePreviewIsRefusedWithoutAClimbOrOffTheMap) {
    struct Case {
        const char* name;
        std::vector<eng::Json> ladder;
        const char* opponent;
    };
    const std::vector<Case> cases{
        {"the opponent's rank is the best rank", {Entry("p50", 50), Entry("me", 60, "1001", 0, 5, 1, 2, 50)}, "p50"},
        {"no local record", {Entry("p50", 50), Entry("p60", 60)}, "p50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.ladder);
        log->clear();
        auto dialog = Preview(Listed(c.opponent));
        // Show returns a dialog even when the preview is refused; the refusal appears as the toast
        // and the dialog going away.
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(WaitGone(dialog));
        EXPECT_EQ(Toasts("T216"), 1);
    }
}

TEST_F(ArenaRankAwardsTest, TheBestRankDialogShowsTheGrantedAwardsOnce) {
    Load({Entry("me", 3), Entry("p8", 8)});
    for (bool withBreak : {false, true}) {
        SCOPED_TRACE(withBreak ? "with a break award" : "upgrade only");
        eng::Json reply{{"highestRankUpgradeAward", CommonGain(2, 40)}, {"lastHighestRankNum", 5}, {"newHighestRankNum", 3}};
        // Without a break award the key is left out of the reply, and its container must then be
        // hidden and empty.
        if (withBreak) reply["highestRankBreakAward"] = CommonGain(3, 9);
        peer.reply_once(arena_commands::kGetHighestRankUpAward, Rule(Rule::Kind::Now, "", reply));
        bool got = false;
        // The reply is stored in the arena data, where Show, which takes no arguments, finds it;
        // the dialog is therefore opened only after the callback has run.
        arena->GetHighestRankUpAward([&] { got = true; });
        ASSERT_TRUE(pump_until([&] { return got && OpenBoxes() == 0; }));
        auto dialog = ArenaHighestRankUpgradeDialogCtrl::Show();
        ASSERT_TRUE(WaitShown(dialog));
        const auto& w = *dialog->Wrapper();
        EXPECT_EQ(w.Text_Title->text, "T228");
        EXPECT_EQ(w.Text_CurRankNumText->text, "T2293");
        // The offset is the old best rank less the new one, 5 - 3 = 2.
        EXPECT_EQ(w.Text_OffsetRankNumText->text, "2");
        EXPECT_EQ(w.Text_HighestRankBreakTips->text, "T230");
        EXPECT_EQ(w.Text_HighestRankUpgradeTips->text, "T231");
        EXPECT_EQ(Shown(w.GO_HighestRankBreakAward), withBreak);
        EXPECT_EQ(Awards(w.GO_HighestRankUpgradeAwardContainer), (std::vector<std::string>{"5,2,40"}));
        EXPECT_EQ(Awards(w.GO_HighestRankBreakAwardContainer),
                  withBreak ? std::vector<std::string>{"5,3,9"} : std::vector<std::string>{});
        dialog->Hide();
        ASSERT_TRUE(WaitGone(dialog));
        // Once the dialog is gone, both lists are empty and both ranks are 0, so the same awards
        // cannot be shown again and the next round starts clear.
        EXPECT_TRUE(arena->HighestRankUpgradeAward().empty());
        EXPECT_TRUE(arena->HighestRankBreakAward().empty());
        EXPECT_EQ(arena->NewHighestRankNum(), 0);
        EXPECT_EQ(arena->LastHighestRankNum(), 0);
    }
}

}  // namespace
}  // namespace arena_testing
