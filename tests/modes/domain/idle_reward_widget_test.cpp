// The idle-reward widget and its cargo against a local game server, on the
// server clock the peer's heartbeat sets: the time text and slider up to the
// 12 h cap (and a clock before the start), the two-frame hold after enabling,
// the looks without a running store, the tap with and without a flow
// running, and the cargo's stages and animation states on scripted draws.
#include "engine/anim_events.h"
#include "engine/random.h"
#include "engine/ui/slider.h"
#include "flow/DomainViews.h"
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/ModeViews.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/current_map.h"
#include "tests/support/footer_templates.h"
#include "tests/support/server_clock.h"
#include "ui/anim/UIUtilities.h"

namespace {

using namespace domain_testing;
namespace tpl = testing_support::award_templates;

// The tests build the widget from a prefab template over a scripted domain session, step frames by
// hand, and read back its nodes, the requests the peer received and the cargo's state. The fixture
// derives the store's start time from kStart, the same reading SetUp gives the server clock, so a
// chosen elapsed time has one exact text. Widget has to set the session before it creates the
// prefab, and Shown has to run its frames before the parts can be read. The cargo's stage follows
// the same clock, while its turns also draw from the scripted random queue.
constexpr int64_t kStart = 1'000'000;

class IdleRewardWidgetTest : public DomainModuleTest {
protected:
    // The first five ids are the maps that hide the widget in the map test below; "5" is the one
    // that shows it.
    static constexpr const char* kMaps[] = {"189", "188", "187", "1002", "198", "5"};
    // Extends the base fixture's tables instead of replacing them. Each map id doubles as its own
    // group, path and name, and t_language_map gets its columns but no rows.
    std::vector<ConfigTable> MoreTables() override {
        auto tables = DomainModuleTest::MoreTables();
        std::vector<Cells> maps;
        for (const char* id : kMaps) maps.push_back({{"id", id}, {"GroupId", id}, {"mapPath", id}, {"mapName", id}});
        tables.push_back(ConfigTable::FromCells("t_adv_map_info", maps));
        tables.push_back(ConfigTable{"t_language_map", {"key", "name"}, {}});
        return tables;
    }
    // The base set-up runs first, since the template goes into its store and the clock is set
    // through its peer. If the clock can't be set, the assertion ends the test here, because the
    // elapsed times are counted from kStart.
    void SetUp() override {
        DomainModuleTest::SetUp();
        tpl::WriteTemplate(store, "Tests/DomainGhrryUI.prefab", testing_support::footer_templates::IdleRewardWidget());
        ASSERT_TRUE(testing_support::set_server_clock(peer, kStart));
    }
    // A widget under the panel, with a store that began `elapsed` s ago.
    std::shared_ptr<DomainGhrryCtrl> Widget(int64_t elapsed, int64_t start = kStart) {
        // One widget at a time: each cargo draws from the scripted queue.
        Clear();
        // A start of 0 stays 0 and means no running store. Otherwise Widget(100) gives 1,000,000 -
        // 100 = 999,900, and Widget(-10) gives 1,000,010, a start after the clock.
        Session(eng::Json::array({Record(1, 1, "pcA")}), eng::Json{{"start_time", start == 0 ? 0 : start - elapsed}});
        eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*UIRootCtrl::DefaultPanel(), "Tests/DomainGhrryUI");
        EXPECT_TRUE(go);
        made.push_back(go);
        // The expectation above does not stop the helper, so a failed creation returns null here
        // instead of dereferencing an empty reference.
        return go ? HotGameObjectExt::GetHotComponent<DomainGhrryCtrl>(*go) : nullptr;
    }
    // Destroys at once rather than on a later frame: the map test reads the listener count
    // straight after this call, with no frame between.
    void Clear() {
        for (auto& go : made)
            if (go) eng::destroy_now(*go);
        made.clear();
    }
    // The widgets go before the base fixture does. The idle flag is set through a static call, so
    // a test that stopped while a flow was running would otherwise hand that state to the next
    // one.
    void TearDown() override {
        Clear();
        FlowManager::set_idle(true);
        DomainModuleTest::TearDown();
    }
    // The first update pass after an enabling only arms the widget's update.
    void Arm() { frame(0.0f); }
    // Armed, the two held frames, and the frame that shows it.
    void Shown() {
        // The hold counts frames, not time. Frames of 0 s therefore get through it while the
        // server clock stands still, and the text matches the elapsed seconds exactly.
        Arm();
        for (int i = 0; i < 3; ++i) frame(0.0f);
    }
    // The server clock runs on with game time: a start `e` s before its reading now.
    void StartAgo(int64_t e) { domains->data->start_time = RpcClient::inst()->ServerTime() - e; }
    // Needs all three nodes active. PartsHidden is not the negation of this but needs all three
    // inactive, so a half-shown widget fails both.
    static bool PartsShown(const DomainGhrryCtrl& w) {
        return w.uiRender->active_self() && w.sliderGo->active_self() && w.textGo->active_self();
    }
    static bool PartsHidden(const DomainGhrryCtrl& w) {
        return !w.uiRender->active_self() && !w.sliderGo->active_self() && !w.textGo->active_self();
    }
    static bool Clickable(const DomainGhrryCtrl& w) {
        return w.btn && w.btn->interactable && w.gameObject->get<Empty4Raycast>()->raycast_target;
    }
    std::vector<eng::Ref<eng::SceneObject>> made;
};

// The text and the slider are capped at 12 h, but Elapsed() has only the lower bound: at 50000 s
// it still returns 50000 while the text stays "12:00:00" and the slider 1.
TEST_F(IdleRewardWidgetTest, TheTimeAndSliderStopAtTwelveHoursAndNeverGoBelowZero) {
    struct Case {
        int64_t elapsed;
        const char* text;
        float slider;
    };
    // The slider is elapsed / 43200, with 12 * 3600 = 43200. The cases sit on both sides of the
    // cap, and 3599 s is 59 min 59 s, one second before the hour digit changes.
    for (const Case& c : {Case{0, "00:00:00", 0}, Case{3599, "00:59:59", 3599 / 43200.0f}, Case{43199, "11:59:59", 43199 / 43200.0f},
                          Case{43200, "12:00:00", 1}, Case{50000, "12:00:00", 1}, Case{-10, "00:00:00", 0}}) {
        SCOPED_TRACE(c.elapsed);
        auto w = Widget(c.elapsed);
        ASSERT_TRUE(w);
        Shown();
        EXPECT_EQ(w->text->text, c.text);
        EXPECT_EQ(w->slider->value(), c.slider);
        EXPECT_EQ(DomainGhrryCtrl::Elapsed(), std::max<int64_t>(0, c.elapsed));
    }
}

// Both rounds use the same widget: the hold must start afresh at each enabling, not just at the
// first.
TEST_F(IdleRewardWidgetTest, NothingShowsInTheFirstTwoFramesAfterEnablingAndAStoreOfNoStartStaysHiddenAndUnclickable) {
    auto w = Widget(100);
    ASSERT_TRUE(w);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(PartsHidden(*w));
        Arm();
        frame(0.0f);
        frame(0.0f);
        EXPECT_TRUE(PartsHidden(*w)) << "two frames held";
        EXPECT_FALSE(w->active);
        frame(0.0f);
        EXPECT_TRUE(PartsShown(*w));
        EXPECT_TRUE(Clickable(*w));
        EXPECT_EQ(w->text->text, "00:01:40");
        // The next round checks for hidden parts before any frame runs, so this toggle itself has
        // to hide them, not a later update.
        w->gameObject->set_active(false);
        w->gameObject->set_active(true);
    }

    // The five frames below are one more than a running store needs to appear, so staying hidden
    // can't be put down to the hold.
    auto none = Widget(0, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(PartsHidden(*none));
    EXPECT_FALSE(Clickable(*none));
    for (int i = 0; i < 5; ++i) frame(0.0f);
    EXPECT_TRUE(PartsHidden(*none)) << "no running store";
    EXPECT_FALSE(Clickable(*none));
}

// One widget is tapped three times: with a flow running on the first view, with a flow running on
// the domain overview, and without a flow on the main city. The request counts add up over the
// test: 0, 1, 2.
TEST_F(IdleRewardWidgetTest, ATapWhileAFlowRunsIsIgnoredUnlessTheViewIsTheDomainOverview) {
    peer.reply(domain_commands::kRewards, Rule(Rule::Kind::Now, "", eng::Json{{"info", {{"start_time", kStart}}}}));
    auto w = Widget(600);
    ASSERT_TRUE(w);
    Shown();
    FlowManager::set_idle(false);
    w->btn->press();
    Settle();
    EXPECT_TRUE(SentOf(domain_commands::kRewards).empty()) << "a flow runs on the map";
    EXPECT_FALSE(Logged(DomainGhrryCtrl::kClickClip));

    UIRoot::Forward(DomainView::Command);
    // The tap is judged by the current view, so wait until loading has ended and that view's model
    // carries the new command.
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && UIRoot::current() && UIRoot::current()->model->cmd == "Domain"; }));
    w->btn->press();
    Settle();
    ASSERT_EQ(SentOf(domain_commands::kRewards).size(), 1u) << "the overview collects";
    EXPECT_EQ(SentOf(domain_commands::kRewards).back()["data"], eng::Json::object());
    EXPECT_TRUE(Logged(DomainGhrryCtrl::kClickClip)) << "the click clip is asked for";
    // If the collection opened a panel, it is removed and given a frame to go before the next view
    // and tap.
    if (auto panel = Panel()) eng::destroy(*panel->gameObject);
    frame(0.0f);

    FlowManager::set_idle(true);
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && UIRoot::current() && UIRoot::current()->model->cmd == "MainCity"; }));
    w->btn->press();
    Settle();
    EXPECT_EQ(SentOf(domain_commands::kRewards).size(), 2u) << "no flow: any view collects";
    if (auto panel = Panel()) eng::destroy(*panel->gameObject);
    frame(0.0f);
}

// The stages begin at 60, 300 and 1800 s, each checked at the second before and at the second
// itself. After that a single cargo is followed through its turns: state 1 rests, 2 moves, 3 is
// full, and nextTime is the timer value at which the next turn is due.
TEST_F(IdleRewardWidgetTest, TheCargoGrowsByStagesAndTakesTurnsRestingAndMovingUntilTheStoreIsFull) {
    struct Stage {
        int64_t elapsed;
        int stage;
    };
    for (const Stage& s : {Stage{59, 0}, Stage{60, 1}, Stage{299, 1}, Stage{300, 2}, Stage{1799, 2}, Stage{1800, 3}}) {
        SCOPED_TRACE(s.elapsed);
        auto w = Widget(s.elapsed);
        ASSERT_TRUE(w);
        // The cargo wakes when the widget first shows its picture.
        Shown();
        auto eff = HotGameObjectExt::GetHotComponent<DomainGhrryEff>(*w->uiRender);
        ASSERT_TRUE(eff);
        EXPECT_EQ(DomainGhrryEff::GetState(), s.stage);
        EXPECT_EQ(eff->TimeState, s.stage);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(eff->cargoes[i]->active_self(), i == s.stage) << i;
            EXPECT_EQ(eff->effects[i]->active_self(), i == s.stage) << i;
        }
    }

    // The stage follows the clock; the animators' state turns on scripted draws.
    auto w = Widget(59);
    Shown();
    Arm();
    auto eff = HotGameObjectExt::GetHotComponent<DomainGhrryEff>(*w->uiRender);
    ASSERT_EQ(eff->anim.size(), 4u);
    auto state = [&] { return eff->anim[0]->get_integer(DomainGhrryEff::kState); };
    EXPECT_EQ(state(), 1);
    // Each draw scripted right before the frame that takes it.
    eng::Random::script_ints({2});
    frame(0.1f);
    EXPECT_EQ(eff->animState, 2) << "rest at 0 s, then a move";
    // A move lasts the drawn number times 3.73 s. With 2 drawn at a timer of 0.1 the next turn is
    // due at 0.1 + 7.46 = 7.56.
    EXPECT_FLOAT_EQ(eff->nextTime, 0.1f + 3.73f * 2);
    for (const auto& a : eff->anim) EXPECT_EQ(a->get_integer("state"), 2);
    // Brings the timer to about 7.5, just short of 7.56; the single frame of 0.1 s after it
    // crosses that mark.
    advance(7.4, 0.1f);
    EXPECT_EQ(eff->animState, 2);
    eng::Random::script_ints({15});
    frame(0.1f);
    EXPECT_EQ(eff->animState, 1) << "7.46 s of moving";
    // A rest lasts the drawn number of seconds, counted from the frame that drew it. The 14.9 s
    // below are too short, and the 0.2 s frame makes 15.1.
    EXPECT_NEAR(eff->nextTime, eff->timer + 15, 1e-3);
    EXPECT_EQ(state(), 1);
    advance(14.9, 0.1f);
    EXPECT_EQ(eff->animState, 1);
    eng::Random::script_ints({1});
    frame(0.2f);
    EXPECT_EQ(eff->animState, 2) << "15 s of rest, then a move of 3.73 s";
    EXPECT_NEAR(eff->nextTime, eff->timer + 3.73f, 1e-3);

    // Moving the start instead of waiting changes the stage in a frame of 0 s. The cargo's timer
    // does not run on, so no turn falls due and no draw has to be scripted.
    StartAgo(60);
    frame(0.0f);
    EXPECT_EQ(eff->TimeState, 1);
    EXPECT_FALSE(eff->cargoes[0]->active_self());
    EXPECT_TRUE(eff->cargoes[1]->active_self());

    // Full only past 12 h; a collection starts it over.
    StartAgo(43200);
    frame(0.0f);
    EXPECT_NE(eff->animState, 3) << "43200 s is not yet full";
    // The text and the slider reach their cap at 43200 s, but the full state needs one second
    // more.
    StartAgo(43201);
    frame(0.0f);
    EXPECT_EQ(eff->animState, 3);
    EXPECT_EQ(state(), 3);
    StartAgo(43199);
    frame(0.0f);
    EXPECT_EQ(eff->animState, 1);
    EXPECT_EQ(state(), 1);
    EXPECT_FLOAT_EQ(eff->timer, 0);
    EXPECT_FLOAT_EQ(eff->nextTime, 0);
}

// "5" comes after each listed id, so every id is tried on a visible widget and has to hide it by
// itself.
TEST_F(IdleRewardWidgetTest, EachListedMapHidesItWhenShownAndTheNextUnlistedMapShowsItAgain) {
    auto w = Widget(100);
    ASSERT_TRUE(w);
    auto map = Dialogs::TilemapDialog();
    ASSERT_TRUE(map);
    auto show = [&](const std::optional<std::string>& id) {
        // The map is set before the event is raised, because the answer is read straight after the
        // call, with no frame in which the widget could catch up.
        testing_support::HoldCurrentMap(store, id);
        map->onTilemapShown.Call();
        return w->gameObject->active_self();
    };
    for (const char* id : {"189", "188", "187", "1002", "198"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(show(std::string(id)));
        EXPECT_FALSE(show(std::string(id))) << "again on each show";
        EXPECT_TRUE(show(std::string("5")));
    }
    // Hides the widget first, so that the show without a current map has something to change.
    EXPECT_FALSE(show(std::string("1002")));
    EXPECT_TRUE(show(std::nullopt)) << "no current map";
    Clear();
    // Counted with no widget alive, so a new one must add exactly one listener and its destruction
    // must take that one away. The first widget's listener is already gone here, although `w`
    // still holds its component.
    const int listeners = map->onTilemapShown.Count();
    Widget(100);
    EXPECT_EQ(map->onTilemapShown.Count(), listeners + 1);
    Clear();
    EXPECT_EQ(map->onTilemapShown.Count(), listeners) << "a disposed widget no longer listens";
}

}  // namespace
