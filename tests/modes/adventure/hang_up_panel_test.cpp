// The panel of collected idle income: its items, the production of the six
// domain types read from the domain module (a domain dispatched at the local
// game server), the idle time counting up to 12:00:00, and taking the rewards.
#include "tests/modes/adventure/resource_fixture.h"

#include "cards/CardModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/BuffModule.h"
#include "modes/adventure/HookGetRewardViewCtrl.h"
#include "player/AwardResItemCtrl.h"
#include "modes/ModeDialogs.h"
#include "services/SessionManagers.h"
#include "tests/support/flow_templates.h"
#include "tests/support/train_point_templates.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/bindings/generated/Hook.h"
#include "tests/support/announced_points.h"
#include "tests/support/hook_reward_templates.h"

namespace {

using modes_testing::Rule;
namespace tpl = testing_support::award_templates;

// Sets the panel on a loaded domain module. SetUp brings templates, modules and one domain without
// heroes, Panel opens the panel with fixed awards, and Time reads its clock. The clock depends on
// the reward record in domains->data, so a test that needs the time puts one there, directly or
// through a dispatch, before it opens the panel.
class HangUpPanelTest : public modes_testing::ResourceFixture {
protected:
    // One level row for each domain type. Types 1 to 5 give 12 of (5, 2) per 60 s, and type 6 has
    // an empty award, so a row without production is covered too. The star row adds 0.5, which
    // makes 12 * 1.5 = 18 a minute.
    std::vector<testing_support::ConfigTable> MoreTables() override {
        std::vector<testing_support::Cells> levels;
        for (int type = 1; type <= 6; ++type)
            levels.push_back({{"type", std::to_string(type)}, {"level", "1"}, {"name", "d" + std::to_string(type)}, {"path", ""},
                              {"levelup_conditions", ""}, {"certainAwardRes", type == 6 ? "" : "5,2,12"}, {"tips", ""},
                              {"describe", ""}, {"interval", "60"}});
        return {testing_support::ConfigTable::FromCells("t_domain_level", levels),
                testing_support::ConfigTable::FromCells("t_domain_star", {{{"star", "1"}, {"addition", "0.5"}}})};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        testing_support::WriteHookRewardTemplates(store);
        domains = testing_support::LoadModule<DomainModule>();
        // The production reads the heroes' cards and the player's buffs: none here.
        Modules::Add(CardModule::Command, std::make_shared<CardModule>());
        Modules::Add(BuffModule::Command, std::make_shared<BuffModule>());
        testing_support::LoadModule<MuseumModule>();
        // A session holds the production cache of each configured type.
        domains->OnEnter();
        // Only type 1 is owned, and with no heroes it produces nothing until a test dispatches
        // one.
        domains->Init(nullptr, eng::Json::array({{{"type", 1}, {"level", 1}, {"star", 1}, {"heroes", ""}}}));
        log->clear();
    }
    // Opens the panel with two awards and an idle time in seconds. The callback keeps the plain
    // pointer, so the counter behind taken must live at least as long as the panel; with null the
    // callback does nothing.
    std::shared_ptr<HookGetRewardViewCtrl> Panel(int interval, int* taken = nullptr) {
        AwardData::List awards{AwardData::InitParse(ResourceType::COMMON, 2, 30, -1),
                               AwardData::InitParse(ResourceType::COMMON, 3, 4, -1)};
        auto panel = HookGetRewardViewCtrl::Show(UIRootCtrl::DefaultPanel(), awards, interval, [taken] {
            if (taken) ++*taken;
        });
        frame(0.0f);  // its first update comes with the next frame
        return panel;
    }
    static std::string Time(const HookGetRewardViewCtrl& p) { return p.time_Lab ? p.time_Lab->text : ""; }
    std::shared_ptr<DomainModule> domains;
};

TEST_F(HangUpPanelTest, TheIdleTimeCountsUpOnceASecondAndStopsAtTwelveHours) {
    // 43200 s is 12 * 3600, the 12:00:00 at which the cases below stop.
    domains->data = DomainRewardData{100, 43200, 0, 0};
    struct Case {
        int interval;
        std::vector<std::string> seconds;  // shown at 0, 1, 2 s
    };
    // A start above the limit is cut to it, and one second below it reaches it and stays. A
    // negative start counts from 0, not from -5, and 61 carries into the minutes.
    const Case cases[] = {
        {50000, {"12:00:00", "12:00:00", "12:00:00"}},
        {43199, {"11:59:59", "12:00:00", "12:00:00"}},
        {-5, {"00:00:00", "00:00:01", "00:00:02"}},
        {61, {"00:01:01", "00:01:02", "00:01:03"}},
    };
    for (const auto& c : cases) {
        auto p = Panel(c.interval);
        ASSERT_TRUE(p);
        std::vector<std::string> shown{Time(*p)};
        for (int s = 0; s < 2; ++s) {
            // Four frames make one second, yet the text moves by one: the count follows time, not
            // frames.
            advance(1.0, 0.25f);
            shown.push_back(Time(*p));
        }
        EXPECT_EQ(shown, c.seconds) << c.interval;
        eng::destroy(*p->gameObject);
        frame(0.0f);
    }
}

TEST_F(HangUpPanelTest, ItemsAndProductionShowAndTakingRunsTheCallbackOnceAndCloses) {
    testing_support::AnnouncedPoints announced;
    // The answer has to be in place before the dispatch is sent. Its info part becomes the
    // module's reward record, which gives the panel a time to show.
    peer.reply(domain_commands::kDispatch,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 1}, {"level", 1}, {"star", 1}, {"heroes", "pc9"}}},
                                                   {"info", {{"start_time", 500}}}}));
    domains->DispatchHeroes(1, "pc9", {});
    Settle();
    ASSERT_TRUE(domains->data);
    EXPECT_EQ(domains->data->start_time, 500);
    EXPECT_FLOAT_EQ(domains->GetProduct_V2(1, 0), 18) << "12 a minute with the star's 50%";
    int taken = 0;
    auto p = Panel(10, &taken);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->AwardResItems().size(), 2u);
    std::vector<std::string> production;
    // The number sits one level below each entry, so both levels are walked. The entries come in
    // type order, which puts the dispatched type 1 first; the five others have no domain at work
    // and show 0.
    for (const auto& c : p->items->children())
        for (const auto& g : c->children())
            if (g->name() == "Text_num") production.push_back(g->get<eng::Text>()->text);
    EXPECT_EQ(production, (std::vector<std::string>{"18/m", "0/m", "0/m", "0/m", "0/m", "0/m"}));
    EXPECT_EQ(Time(*p), "00:00:10");
    // The callback runs and the items go within this call, while the panel object itself is gone
    // only after the next frame.
    p->OnGetRewardClick();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(p->AwardResItems().empty());
    EXPECT_EQ(announced.last(), "MainCityFooter");
    frame(0.0f);
    EXPECT_TRUE(IsNone(p));
}

TEST_F(HangUpPanelTest, WithoutRewardDataThereIsNoTime) {
    // A session before its enter-game data holds no reward record.
    domains->OnExit();
    domains->OnEnter();
    auto p = Panel(100);
    ASSERT_TRUE(p);
    EXPECT_EQ(Time(*p), "text") << "as the template has it";
    advance(1.0, 0.25f);
    EXPECT_EQ(Time(*p), "text");
    // The six production entries do not depend on the reward record.
    EXPECT_EQ(p->items->transform().child_count(), 6);
}

TEST_F(HangUpPanelTest, ThePopInWaitsForNoTutorialStepAndTheDetailsButtonOpensTheOverview) {
    auto& guidance = GuidanceSystemManager::Instance();
    struct Case {
        bool pending;
        bool animated;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // The guidance manager is a singleton, so its stack is emptied before each case and again
        // after the loop.
        guidance.GuidanceStepStack.clear();
        if (c.pending) guidance.GuidanceStepStack.push_back(std::make_shared<GuidanceConfigData>(GuidanceConfigData{3}));
        auto p = Panel(10);
        ASSERT_TRUE(p);
        auto* show = p->gameObject->get<ZRUIAnimation>();
        ASSERT_TRUE(show);
        EXPECT_EQ(show->enabled(), c.animated) << c.pending;
        ASSERT_TRUE(p->DomainResourceDialog);
        EXPECT_FALSE(p->DomainResourceDialog->shown()) << "made, not shown";
        // Lets the pop-in run out before the tap.
        advance(1.0, 0.05f);
        Tap(p->btn_details);
        EXPECT_TRUE(pump_until_frozen([&] { return p->DomainResourceDialog->shown(); })) << c.pending;
        p->DomainResourceDialog->Hide();
        eng::destroy(*p->gameObject);
        frame(0.0f);
    }
    guidance.GuidanceStepStack.clear();
}

}  // namespace
