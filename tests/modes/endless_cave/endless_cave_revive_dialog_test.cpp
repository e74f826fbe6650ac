// The cave's revive dialog against the local game server: free and paid
// revivals, the count-down on the server clock, the reload after the reset
// time, the refusal of a revival the player cannot pay, and callbacks that
// never outlive their showing.
#include "tests/modes/adventure/resource_fixture.h"

#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveRevivePlayerDialog.h"
#include "player/ResCostItem.h"
#include "tests/support/flow_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/train_point_templates.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

using modes_testing::Rule;
namespace tpl = testing_support::award_templates;
namespace revive_cmd = endless_cave_commands;

// Runs the real dialog on a template written by the test. A test loads a run first, which decides
// between a free and a paid revival, then shows the dialog and reads its texts and the recorded
// callbacks.
class CaveReviveDialogTest : public modes_testing::ResourceFixture {
protected:
    std::vector<testing_support::ConfigTable> MoreTables() override {
        using testing_support::ConfigTable;
        // Two revivals are free, so the used count given to Run picks the branch: 0 is free, 2 or
        // more is paid.
        return {ConfigTable::FromCells("t_endless_cave_floor_config",
                                       {{{"id", "1"}, {"minFloor", "0"}, {"maxFloor", "5"}, {"mapId", "300"}}}),
                ConfigTable::FromCells("t_endless_battle_difficulty", {{{"id", "d1"}, {"floorNum", "1"}}}),
                testing_support::CommonConfig({{EndlessCaveRevivePlayerDialog::kFreeCountKey, "2"}})};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        using tpl::Label;
        using tpl::Node;
        using tpl::Rect;
        using testing_support::train_point_templates::At;
        // The child label has to be called "title", since ConfirmTitle finds the button's text by
        // that name.
        auto button = [](const char* name, float x) {
            return Node(name, {At(100, 60, x, -300), tpl::Type("Image"), tpl::Script("UIButton")}, {Label("title")});
        };
        // Written to the path the generated wrapper loads from, with node names spelled exactly as
        // its fields, CofirmBtn and CanleBtn included. A corrected spelling here would no longer
        // match them.
        tpl::WriteFile(store / UIWrapper::UIWrapper_EndlessCaveRevivePlayerDialog::PATH,
                       tpl::TemplateText(Node(
                           "EndlessCaveRevivePlayerDialog", {Rect(800, 700)},
                           {Node("Content", {Rect(800, 700)},
                                 {Node("TextContent", {Rect()}, {Label("Text_ContentText"), Label("Text_ReviveTimeText")}),
                                  Node("BtnNormalParent", {Rect(800, 700)},
                                       {Label("Text_ReviveCount"), tpl::Plain("GO_CostContainer"), button("CofirmBtn", 200),
                                        button("CanleBtn", -200)})})})));
        testing_support::WriteMaskTemplate(store);
        cave = std::make_shared<EndlessCaveModule>();
        // The tests do not hand the module to the dialog, which therefore has to find it in the
        // registry under this command.
        Modules::Add(EndlessCaveModule::Command, cave);
        // Fixes the server time, so that a reset given as kNow + 3725 shows exactly 3725 seconds
        // left.
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        price.ResType = ResourceType(5);
        price.ResId = 2;
        price.Count = 50;
        // Drops what the set-up logged, so later log checks see the test's own entries.
        log->clear();
    }
    // The run with `used` revivals and the reset at `reset`.
    void Run(int used, int64_t reset) {
        // Floor 0 is the campsite, so the block can do without "clumpTiles".
        const eng::Json block{{"maxFloorNum", 3},         {"curFloorNum", 0},   {"isPlayerDead", true},
                              {"isNpcTipsFinished", false}, {"boxIsOpen", false}, {"bossIsKilled", false},
                              {"bossIsVisible", false},   {"reviveCount", used}, {"clumpAwardList", eng::Json::array()}};
        peer.reply_once(revive_cmd::kGetPlayerEndlessCaveData,
                        Rule(Rule::Kind::Now, "", eng::Json{{"playerEndlessCaveData", block}, {"nextResetTime", reset}}));
        bool done = false;
        // This load counts as the first sent request in the tests that count them.
        cave->GetPlayerEndlessCaveData([&] { done = true; }, false);
        ASSERT_TRUE(pump_until([&] { return done; }));
    }
    void ShowWith(const eng::rt::Args& args) {
        UIUtils::ShowBlur(dialog, &args);
        // Waits without letting the count-down advance, since tests expect the full remaining time
        // right after showing.
        ASSERT_TRUE(pump_until_frozen([&] { return dialog->shown() && !UIRoot::loading(); }));
        frame(0.0f);
    }
    void ShowDialog(bool withGiveup = true) {
        // Created once and shown again later, so whatever a showing leaves in the dialog meets the
        // next one.
        if (!dialog) dialog = UIDialog::CreateDialog<EndlessCaveRevivePlayerDialog>();
        // Boxes a copy under the exact type of the argument. The callbacks below are therefore
        // declared as ZRCallBackVoid first; a bare lambda would be boxed under its own closure
        // type.
        auto box = [](auto value) {
            using T = decltype(value);
            return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
        };
        ZRCallBackVoid revive = [this] { calls.push_back("revive"); };
        ZRCallBackVoid giveup = [this] { calls.push_back("giveup"); };
        if (withGiveup) ShowWith(eng::rt::Args{box(price), box(revive), box(giveup)});
        else ShowWith(eng::rt::Args{box(price), box(revive)});
    }
    std::string Text(const eng::Ref<eng::Text>& t) const { return t ? t->text : "<none>"; }
    std::string ConfirmTitle() const {
        for (const auto& c : dialog->wrapper->CofirmBtn->gameObject->children())
            if (c->name() == "title") return c->get<eng::Text>()->text;
        return "<none>";
    }
    std::vector<std::shared_ptr<ResCostItem>> CostItems() const { return Items<ResCostItem>(dialog->wrapper->GO_CostContainer); }
    void Hidden() { ASSERT_TRUE(pump_until_frozen([&] { return !dialog->shown(); })); }

    static constexpr int64_t kNow = 1'700'000'000;
    std::shared_ptr<EndlessCaveModule> cave;
    std::shared_ptr<EndlessCaveRevivePlayerDialog> dialog;
    AwardData price;
    std::vector<std::string> calls;
};

TEST_F(CaveReviveDialogTest, TheCountDownShowsHoursMinutesAndSecondsAndNeverGoesBelowZero) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5. 360000 is a hundred hours, so hours neither wrap at a day nor
    // stop at two digits. Both negative values are held at zero as a whole, not part by part.
    for (const Case& c : {Case{3725, "L623<color=#018730> 01:02:05 </color>"}, Case{0, "L623<color=#018730> 00:00:00 </color>"},
                          Case{360000, "L623<color=#018730> 100:00:00 </color>"},
                          Case{-1, "L623<color=#018730> 00:00:00 </color>"}, Case{-3665, "L623<color=#018730> 00:00:00 </color>"}})
        EXPECT_EQ(EndlessCaveRevivePlayerDialog::CountDownText(c.seconds), c.text) << c.seconds;
}

TEST_F(CaveReviveDialogTest, AFreeRevivalShowsWhatIsLeftAndNeedsNothing) {
    // None of the two free revivals is used, so the dialog shows 2 left.
    Run(0, kNow + 3725);
    ShowDialog();
    EXPECT_EQ(Text(dialog->wrapper->Text_ContentText), "L789");
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveCount), "L624  <color=#018730>2</color>");
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveTimeText), "");
    EXPECT_EQ(ConfirmTitle(), "L628");
    // Long enough for a count-down to have ticked, had one been started.
    advance(2.0);
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveTimeText), "") << "no count-down";
    EXPECT_TRUE(CostItems().empty());
    Tap(dialog->wrapper->CofirmBtn->gameObject);
    Hidden();
    EXPECT_EQ(calls, std::vector<std::string>{"revive"});
}

TEST_F(CaveReviveDialogTest, APaidRevivalShowsThePriceAndCountsDownOnTheServerClock) {
    Own(2, 80);
    // Both free revivals are used, which makes this one paid; the 80 owned cover the price of 50.
    Run(2, kNow + 3725);
    ShowDialog();
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveCount), "");
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveTimeText), "L623<color=#018730> 01:02:05 </color>");
    EXPECT_EQ(ConfirmTitle(), "L629");
    const auto items = CostItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->record.id, 2);
    EXPECT_NE(items[0]->txtCount->color, (eng::Color{1, 0, 0, 1}));
    // Passes one full second and not a second one: 3725 becomes 3724, shown as 01:02:04.
    advance(1.2);
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveTimeText), "L623<color=#018730> 01:02:04 </color>");
    Tap(dialog->wrapper->CofirmBtn->gameObject);
    Hidden();
    EXPECT_EQ(calls, std::vector<std::string>{"revive"});
    EXPECT_TRUE(SentOf(revive_cmd::kGetPlayerEndlessCaveData).size() == 1u) << "only the test's own load";
}

TEST_F(CaveReviveDialogTest, ARevivalThePlayerCannotPayOnlyToasts) {
    Own(2, 10);
    Run(3, kNow + 60);
    ShowDialog();
    const auto items = CostItems();
    ASSERT_EQ(items.size(), 1u);
    // Red marks a cost above what is owned, here 50 against 10. The paid test checks that a
    // covered cost has another colour.
    EXPECT_EQ(items[0]->txtCount->color, (eng::Color{1, 0, 0, 1}));
    Tap(dialog->wrapper->CofirmBtn->gameObject);
    frame(0.0f);
    EXPECT_TRUE(Toasted("L93"));
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(calls.empty());
}

TEST_F(CaveReviveDialogTest, WithoutAPriceThereIsNoPaidRevival) {
    // Owns far more than the usual price, so the refusal cannot come from a lack of resources. The
    // toast is the same as in that case, and the warning in the log tells the two apart.
    Own(2, 1000);
    Run(2, kNow + 60);
    price = AwardData{};  // what the scene has when the configured price does not read
    ShowDialog();
    Tap(dialog->wrapper->CofirmBtn->gameObject);
    frame(0.0f);
    EXPECT_TRUE(Toasted("L93"));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "the revival has no price"));
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(calls.empty());
}

TEST_F(CaveReviveDialogTest, APassedResetTimeReloadsTheRunWithoutWaiting) {
    Run(2, kNow - 10);
    // Set after Run, which needed its answer. The dialog's reload is left unanswered, so the texts
    // checked below still belong to the run with the passed reset time.
    peer.reply(revive_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Never));
    ShowDialog();
    EXPECT_EQ(Text(dialog->wrapper->Text_ReviveTimeText), "L623<color=#018730> 00:00:00 </color>");
    const auto sent = SentOf(revive_cmd::kGetPlayerEndlessCaveData);
    // One request from Run and one from the dialog. No time was advanced, so the reload went out
    // with the showing itself.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["data"], eng::Json::object());
}

TEST_F(CaveReviveDialogTest, AShowingWithoutAGiveUpRunsNoneOfAnEarlierOnes) {
    Run(0, kNow + 100);
    ShowDialog(true);
    Tap(dialog->wrapper->CanleBtn->gameObject);
    Hidden();
    EXPECT_EQ(calls, std::vector<std::string>{"giveup"});
    // The same dialog object is shown again with two arguments. A give-up kept from the first
    // showing would add a second entry to the calls.
    ShowDialog(false);
    Tap(dialog->wrapper->CanleBtn->gameObject);
    Hidden();
    EXPECT_EQ(calls, std::vector<std::string>{"giveup"}) << "the second showing had no give-up";
}

}  // namespace
