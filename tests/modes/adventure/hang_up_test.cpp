// The forced collection of the domains' idle income against the local game
// server: the day's count and its free part, the cost entries and their
// check, the refusals, the countdown to the reset on the server clock, and the
// two requests of a collection.
#include "tests/modes/adventure/resource_fixture.h"

#include "modes/modules/DomainModule.h"
#include "modes/adventure/HookForceRewardDialog.h"
#include "ui/bindings/generated/Hook.h"
#include "tests/support/server_clock.h"
#include "tests/support/hook_reward_templates.h"
#include "framework/ZRUtilTime.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

using modes_testing::Rule;
namespace tpl = testing_support::award_templates;

// Drives the dialog against the local server with a fixed server clock. Open stores a reward
// record and shows a new dialog on it, AnswerForce prepares the server's next count, and the
// static helpers read what the dialog has drawn.
class HangUpTest : public modes_testing::ResourceFixture {
protected:
    // Rows 4 to 6 are the ones the tests rely on: 5 collections a day, the first 2 of them free,
    // and the costs as triples of type, id and count. "5,2,50,5,3,5" therefore asks for 50 of (5,
    // 2) and 5 of (5, 3).
    std::vector<testing_support::ConfigTable> MoreTables() override {
        std::vector<testing_support::Cells> rows;
        const char* values[] = {"a", "b", "c", "5", "2", "5,2,50,5,3,5"};
        for (int i = 0; i < 6; ++i) rows.push_back({{"id", std::to_string(i + 1)}, {"value", values[i]}});
        return {testing_support::ConfigTable::FromCells("t_hangUp_config", rows)};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        testing_support::WriteHookForceTemplates(store);
        domains = testing_support::LoadModule<DomainModule>();
        domains->Init(nullptr, eng::Json::array({{{"type", 1}, {"level", 1}, {"star", 1}, {"heroes", "pc1"}}}));
        // The resets are given relative to kNow, so the server clock must stand there before a
        // dialog opens.
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        log->clear();
    }
    // count is the number of collections already used today, and refresh is the reset in server
    // seconds. The record is written first because the dialog draws from it when it is shown.
    std::shared_ptr<HookForceRewardDialog> Open(int count, int64_t refresh = kNow + 3600) {
        domains->data = DomainRewardData{100, 43200, count, refresh};
        auto d = UIDialog::CreateDialog<HookForceRewardDialog>();
        d->Show();
        frame(0.0f);
        return d;
    }
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : ""; }
    static std::vector<std::string> CostTexts(const HookForceRewardDialog& d) {
        std::vector<std::string> out;
        // Entries that a redraw has destroyed can still be listed among the children, so they are
        // skipped.
        for (const auto& c : d.wrapper->GO_Cost->children())
            if (!c->destroyed())
                for (const auto& g : c->children())
                    if (g->name() == "text") out.push_back(g->get<eng::Text>()->text);
        return out;
    }
    // The free label is the text component on the holder itself. It is switched by the component,
    // since switching off the object would hide the cost entries below it as well.
    static bool FreeLabel(const HookForceRewardDialog& d) { return d.wrapper->GO_Cost->get<eng::Text>()->enabled(); }
    static bool Grey(const HookForceRewardDialog& d) { return d.wrapper->forceBtn->gray(); }
    void AnswerForce(int newCount) {
        peer.reply(domain_commands::kRewardForce,
                   Rule(Rule::Kind::Now, "", eng::Json{{"info", {{"forceCount", newCount}, {"force_refresh_time", kNow + 3600}}}}));
    }
    static constexpr int64_t kNow = 100000;
    std::shared_ptr<DomainModule> domains;
};

TEST_F(HangUpTest, FreeCollectionsShowTheCountAndTheFreeLabelAndNeedNothing) {
    auto d = Open(1);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(Text(d->wrapper->Text_Times), "4/5");
    EXPECT_EQ(Text(d->wrapper->Text_Time), "01:00:00");
    EXPECT_TRUE(FreeLabel(*d));
    EXPECT_TRUE(CostTexts(*d).empty());
    EXPECT_FALSE(Grey(*d));
    AnswerForce(2);
    d->OnForceGetRewardClick();
    Settle();
    // The order matters here: the request that adds to the count goes out before the one for the
    // reward.
    EXPECT_EQ(Commands(), (std::vector<std::string>{HookForceRewardDialog::kAddForceNumCmd, domain_commands::kRewardForce}));
    EXPECT_EQ(peer.requests_for(HookForceRewardDialog::kAddForceNumCmd)[0]["data"], eng::Json::object());
    EXPECT_EQ(domains->data->forceCount, 2);
    // Redrawn with the new count: the paid part begins.
    EXPECT_EQ(Text(d->wrapper->Text_Times), "3/5");
    EXPECT_FALSE(FreeLabel(*d));
    EXPECT_EQ(CostTexts(*d), (std::vector<std::string>{"50", "5"}));
    EXPECT_TRUE(d->shown());
}

TEST_F(HangUpTest, APaidCollectionChecksEveryCostBeforeSendingAnything) {
    // 10 of the 50 needed, so the first cost already fails.
    Own(2, 10);
    auto d = Open(2);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_FALSE(FreeLabel(*d));
    ASSERT_EQ(CostTexts(*d), (std::vector<std::string>{"50", "5"}));
    const auto entries = d->wrapper->GO_Cost->children();
    ASSERT_EQ(entries.size(), 2u);
    // y grows upwards, so the second entry stands above the first.
    EXPECT_FLOAT_EQ(entries[1]->transform().position().y - entries[0]->transform().position().y, 20) << "half an entry higher";
    d->OnForceGetRewardClick();
    EXPECT_TRUE(Toasted("L242"));
    // Now the first cost is met and only the second is short. The same refusal shows that the
    // check goes on past the first entry, and the log was emptied so that the earlier toast cannot
    // count.
    Own(2, 50);
    log->clear();
    d->OnForceGetRewardClick();
    EXPECT_TRUE(Toasted("L242")) << "5,3 is not held";
    EXPECT_TRUE(SentOf(HookForceRewardDialog::kAddForceNumCmd).empty());
    EXPECT_TRUE(peer.requests_for(domain_commands::kRewardForce).empty());
    d->Hide();
    frame(0.0f);
    EXPECT_TRUE(IsNone(d)) << "a hidden dialog disposes itself";
    // Together with the 50 from before, exactly the cost is held, which is enough.
    Own(3, 5);
    AnswerForce(5);
    // Four of five are used, and the answer raises the count to 5, so nothing is left for the day.
    auto last = Open(4);
    last->OnForceGetRewardClick();
    Settle();
    // One request in the whole test: the two refused clicks sent none.
    EXPECT_EQ(peer.requests_for(domain_commands::kRewardForce).size(), 1u);
    EXPECT_TRUE(IsNone(last) || !last->shown()) << "the last collection of the day closes the dialog";
}

TEST_F(HangUpTest, AllUsedIsGreyAndRefusesAndAPastResetCountsAsNone) {
    auto used = Open(5);
    ASSERT_TRUE(used && used->wrapper);
    EXPECT_TRUE(Grey(*used));
    EXPECT_EQ(Text(used->wrapper->Text_Times), "0/5");
    used->OnForceGetRewardClick();
    EXPECT_TRUE(Toasted("L769"));
    EXPECT_TRUE(SentOf(HookForceRewardDialog::kAddForceNumCmd).empty());
    used->Hide();
    frame(0.0f);

    // The same count of 5 as above, but with a reset 10 s in the past, so the dialog starts again
    // from 0 used.
    auto reset = Open(5, kNow - 10);
    ASSERT_TRUE(reset && reset->wrapper);
    EXPECT_EQ(reset->forceCount, 0) << "the stored reset lies behind the server time";
    EXPECT_EQ(Text(reset->wrapper->Text_Times), "5/5");
    EXPECT_FALSE(Grey(*reset));
}

TEST_F(HangUpTest, TheCountdownFollowsTheServerClockAndRestartsForADayAtTheReset) {
    auto d = Open(3, kNow + 2);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(Text(d->wrapper->Text_Time), "00:00:02");
    EXPECT_EQ(Text(d->wrapper->Text_Times), "2/5");
    // Puts the server one second past the reset; the dialog notices when its next one-second step
    // comes, hence the wait of just over a second.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow + 3));
    advance(1.05, 0.05f);
    EXPECT_EQ(Text(d->wrapper->Text_Times), "5/5") << "the reset came";
    // The new reset is counted from the old one, not from the current time, so a late notice does
    // not shift the daily hour.
    EXPECT_EQ(d->refesh_time, kNow + 2 + HookForceRewardDialog::kDay) << "once";
    // About kDay - 1 is left here. The bounds leave some seconds of room because the clock may run
    // on during the test.
    const int64_t left = d->refesh_time - d->current;
    EXPECT_GT(left, HookForceRewardDialog::kDay - 10);
    EXPECT_LT(left, HookForceRewardDialog::kDay);
    EXPECT_EQ(Text(d->wrapper->Text_Time), ZRUtilTime::ConvertToTime(static_cast<int>(left)));
}

}  // namespace
