// The HUD footer against the real game server: shown by the city with its
// template, its buttons pressed, its fold and panel tweened, its badges
// followed and its mission bar refreshed.
#include <gtest/gtest.h>

#include "app/UIDriver.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "flow/DomainViews.h"
#include "flow/core/FlowManager.h"
#include "modes/modules/DomainModule.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "player/Player.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "services/team/TeamNewsViews.h"
#include "tests/support/team_news_templates.h"
#include "services/missions/TaskMiniItem.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/domain_templates.h"
#include "tests/support/current_map.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/mission_file.h"
#include "tests/support/unlock_rows.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIEventDef.h"
#include "ui/lists/UIGrid.h"
#include "tests/support/announced_points.h"
#include "tests/support/domain_tables.h"
#include "tests/support/server_clock.h"

namespace modes_testing {
namespace {

using Footer = MainCityFooterDialog;

// Most tests here drive the footer directly: ShowFooter calls Show on the dialog, a test presses
// buttons through the wrapper, and frames are advanced by hand. The city view itself is entered
// only where a test forwards to it. The unlock rows opened here give the ids that Lock takes: 6 is
// TeamEdit, 7 Mission, 8 TerritoryMap and 9 Knapsack.
class MainCityFooterTest : public MainCityFixture {
protected:
    void SetUp() override {
        MainCityFixture::SetUp();
        const std::vector<testing_support::ConfigTable> cave = testing_support::cave_campsite::Tables("301");
        // The base has already opened config.db at this path; this second call brings the footer's
        // own tables. Map 195 has a row in t_adv_map_info while 301 comes with the cave tables,
        // which is what sends the campaign button to two different views.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            testing_support::WithDomainTables({testing_support::ConfigTable::FromCells("t_main_city_building", city::CityBuildings()),
             testing_support::ConfigTable::FromCells("t_main_city_building_multi", city::CityPlacements()),
             unlock_rows::Table({unlock_rows::Row("1", "FunctionButton", "ForwardMainCity"),
                                 unlock_rows::Row("6", "FunctionButton", "TeamEdit"),
                                 unlock_rows::Row("7", "FunctionButton", "Mission"),
                                 unlock_rows::Row("8", "FunctionButton", "TerritoryMap"),
                                 unlock_rows::Row("9", "FunctionButton", "Knapsack")}),
             testing_support::ConfigTable::FromCells(
                 "t_adv_map_info", {{{"id", "195"}, {"GroupId", "195"}, {"mapPath", "195"}, {"mapName", "新手村"}}}),
             testing_support::ConfigTable{"t_language_map", {"key", "name"}, {}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}},
             // Map 301 is the cave's campsite: the campaign button enters its view there.
             cave[0], cave[1], cave[2], cave[3]}));
        testing_support::cave_campsite::Prepare(store, peer);
        testing_support::LoadModule<DomainModule>();
        // Texts by their ids, whatever an earlier test installed.
        HotBehaviour::SetLanguageLookup(nullptr);
        footer = Dialogs::MainCityFooterDialog();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // footer without checking it again.
        ASSERT_TRUE(footer);
        // The buttons refuse to work while the flow is not idle, so tests start from idle and the
        // one about waiting turns it off itself.
        FlowManager::set_idle(true);
    }
    // Replaces the whole set: Clear drops the ids of an earlier call, so Lock({}) leaves nothing
    // locked. A footer that is already on screen is told by calling OnNewFunctionUnlocked
    // afterwards, or by showing it again.
    void Lock(std::initializer_list<const char*> ids) {
        eng::Json records = eng::Json::array();
        for (const char* id : ids) records.push_back({{"static_id", id}, {"unlocked", false}});
        FunctionUnlockManager::Instance().Clear();
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(records);
    }
    // The defaults are the adventure type with the mission bar on. The ASSERT leaves only this
    // helper, so the calling test goes on after a failure here.
    void ShowFooter(FooterToolType type = FooterToolType::ADVENTURE_MAP, bool taskMini = true) {
        footer->Show(false, {}, type, taskMini);
        ASSERT_TRUE(footer->wrapper);
    }
    // A missing object counts as off, so EXPECT_FALSE(On(x)) also passes when x was not bound.
    // Only the object's own switch is read; a hidden parent makes no difference.
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool On(const eng::Ref<C>& c) {
        // For a component, the switch that counts is that of the object it sits on, not the
        // component's own enabled state.
        return c && c->owner().active_self();
    }
    // The whole text must match. SetUp removes the language lookup, so a toast from the text table
    // reads as its id, such as "875".
    static bool HasToast(const std::string& text) {
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText && t->labelText->text == text) return true;
        return false;
    }
    static int Toasts() { return static_cast<int>(AlertBoxMini::Instances().size()); }
    // Finds part of an entry at whatever level it was logged. Clear the log before the action
    // under test, or an older entry can satisfy the search.
    bool Logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // The result of LayoutRect::of is dereferenced without a check, so the object passed in must
    // have one.
    eng::Vec2 Anchored(eng::SceneObject& go) const { return eng::LayoutRect::of(go)->anchored_position(); }

    std::shared_ptr<Footer> footer;
};

TEST_F(MainCityFooterTest, TheIdleRewardWidgetShowsTheRunningPeriodOnTheServerClock) {
    auto domains = Modules::DomainModule();
    ASSERT_TRUE(domains);
    // The period starts at 5000 and the clock is set to 8661, so 3661 seconds have run: one hour,
    // one minute and one second, shown as 01:01:01. The slider takes the same 3661 as a share of
    // 43200, about 0.085.
    domains->Init(eng::Json{{"start_time", 5000}}, eng::Json::array());
    ASSERT_TRUE(testing_support::set_server_clock(peer, 5000 + 3661));
    ShowFooter();
    auto widget = std::dynamic_pointer_cast<DomainGhrryCtrl>(footer->wrapper->DomainGhrryUI.lock());
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->gameObject->active_self()) << "bound over a view that shows it";
    // Armed, two frames held, then shown.
    for (int i = 0; i < 4; ++i) frame(0.0f);
    // The four frames above have length zero, so they carry the widget through its waiting frames
    // without adding game time to the reading.
    EXPECT_TRUE(widget->active);
    EXPECT_EQ(widget->text->text, "01:01:01");
    EXPECT_FLOAT_EQ(widget->slider->value(), 3661 / 43200.0f);
}

TEST_F(MainCityFooterTest, ShowBindsOnceAndPicksTheSwitchButtonByType) {
    // With 0 the footer takes state 1 and keeps the anchor's animation off. The end of the test
    // sets 2 and then 0 again to show that state 2 holds once it has been reached.
    Player::LocalPlayer().model().IsFinishBeginerGuidance = 0;
    ShowFooter(FooterToolType::MAIN_CITY, false);
    ASSERT_TRUE(footer->bag_TF);
    EXPECT_EQ(footer->bag_TF->owner().name(), "Btn_Knapsack");
    EXPECT_EQ(footer->state, 1);
    eng::Transform* anchor = footer->content().transform().find("Anchor");
    ASSERT_TRUE(anchor);
    ZRUIAnimation* anim = anchor->owner().get<ZRUIAnimation>();
    ASSERT_TRUE(anim);
    EXPECT_FALSE(anim->enabled()) << "off while the tutorial runs";
    EXPECT_FALSE(On(footer->wrapper->GO_taskMini));
    // Kept so that later shows can be compared with it: the same pointer means the template was
    // not bound again.
    const auto wrapper = footer->wrapper;

    struct Case {
        FooterToolType type;
        bool adventure;
    };
    // Exactly one of the two switch buttons shows for a type. ADVENTURE_MAP and MIRACLEBUILDING
    // give Btn_Adventure, the other three Btn_MainCity. These shows leave taskMini at its default,
    // so the mission bar hidden by the first show has to come back.
    for (const Case& c : {Case{FooterToolType::Hook, false}, Case{FooterToolType::MAIN_CITY, false},
                          Case{FooterToolType::ADVENTURE_MAP, true}, Case{FooterToolType::ENDLESS_CAVE, false},
                          Case{FooterToolType::MIRACLEBUILDING, true}}) {
        ShowFooter(c.type);
        EXPECT_EQ(footer->wrapper, wrapper) << "initialised once";
        EXPECT_EQ(footer->type, c.type);
        EXPECT_EQ(On(wrapper->Btn_Adventure), c.adventure) << static_cast<int>(c.type);
        EXPECT_EQ(On(wrapper->Btn_MainCity), !c.adventure) << static_cast<int>(c.type);
        // Off for ADVENTURE_MAP as well, because the type alone is not enough: no adventure view
        // is current in this test.
        EXPECT_FALSE(On(wrapper->Btn_Map)) << "only over the adventure view";
        EXPECT_TRUE(On(wrapper->GO_taskMini));
    }
    // The tutorial ends: 2 from then on, never back.
    Player::LocalPlayer().model().IsFinishBeginerGuidance = 2;
    ShowFooter();
    EXPECT_EQ(footer->state, 2);
    EXPECT_TRUE(anim->enabled());
    Player::LocalPlayer().model().IsFinishBeginerGuidance = 0;
    ShowFooter();
    EXPECT_EQ(footer->state, 2);
    EXPECT_TRUE(anim->enabled());
}

// The type says which switch button is shown. MAIN_CITY shows Btn_MainCity, and the dot appears
// with it; ADVENTURE_MAP shows Btn_Adventure instead, so the dot stays off although the flag is
// still set.
TEST_F(MainCityFooterTest, TheMainCityDotNeverShowsOnTheCityItself) {
    RedDotManager::maincity().flag(true);
    ShowFooter(FooterToolType::MAIN_CITY);
    EXPECT_TRUE(On(footer->wrapper->GO_MainCityRedPoint));
    ShowFooter(FooterToolType::ADVENTURE_MAP);
    EXPECT_FALSE(On(footer->wrapper->GO_MainCityRedPoint));
    RedDotManager::maincity().flag(false);
    ShowFooter(FooterToolType::MAIN_CITY);
    EXPECT_FALSE(On(footer->wrapper->GO_MainCityRedPoint));
}

TEST_F(MainCityFooterTest, LockedFunctionsHideTheirButtonsAndMoveTheMissionBarAway) {
    // These are the rows for TeamEdit, Mission and Knapsack. The friend list has no row in the
    // table, so its button has to stay visible.
    Lock({"6", "7", "9"});
    ShowFooter();
    EXPECT_FALSE(On(footer->wrapper->Btn_TeamEdit));
    EXPECT_FALSE(On(footer->wrapper->Btn_Knapsack));
    EXPECT_TRUE(On(footer->wrapper->Btn_FriendList));
    // The locked mission bar is moved out to x = -5000, not switched off, so its position tells
    // more here than its active flag.
    EXPECT_EQ(Anchored(*footer->wrapper->GO_taskMini), (eng::Vec2{-5000, 0}));
    Lock({});
    // The footer is not shown again here; its listener on this event alone must bring the buttons
    // and the bar back.
    FunctionUnlockManager::Instance().OnNewFunctionUnlocked.Call();
    EXPECT_TRUE(On(footer->wrapper->Btn_TeamEdit));
    EXPECT_EQ(Anchored(*footer->wrapper->GO_taskMini), (eng::Vec2{58, 0}));
}

TEST_F(MainCityFooterTest, ButtonsWaitForIdleAndForwardOrExplain) {
    ShowFooter(FooterToolType::MAIN_CITY);
    const auto w = footer->wrapper;
    // All four presses must end in a log entry alone: no toast, no request for the last map and no
    // change of view. The two steps give a wrongly started forward time to show up.
    FlowManager::set_idle(false);
    for (const auto& button : {w->Btn_Domains, w->Btn_Adventure, w->Btn_TeamEdit, w->Btn_MainCity}) button->press();
    step(2);
    EXPECT_EQ(Toasts(), 0);
    EXPECT_TRUE(Logged(Footer::kNotIdle));
    EXPECT_TRUE(peer.requests_for(Footer::kLastMapCmd).empty());
    EXPECT_EQ(UIDriver::CurrentView(), "");

    FlowManager::set_idle(true);
    log->clear();
    // No reward data answered yet counts as no idle rewards.
    w->Btn_Domains->press();
    EXPECT_TRUE(HasToast("875"));
    // Ids 1 and 8 are the ForwardMainCity and TerritoryMap rows. A locked button answers with the
    // tips text of its row and does not forward.
    Lock({"1", "8"});
    w->Btn_MainCity->press();
    EXPECT_TRUE(HasToast("tips 1"));
    w->Btn_Map->press();
    EXPECT_TRUE(HasToast("tips 8"));
    step(2);
    EXPECT_EQ(UIDriver::CurrentView(), "");

    Lock({});
    struct Case {
        eng::Ref<eng::Button> button;
        std::string view;
    };
    // With reward data present the domain button opens its view; the press further up, made
    // without data, only explained itself. The view's template must also be written before the
    // loop reaches it.
    Modules::Get<DomainModule>()->data = DomainRewardData{100, 43200, 0, 0};
    testing_support::domain_templates::WriteDomainOverview(store);
    for (const Case& c : {Case{w->Btn_TeamEdit, "CardGroupEdit"}, Case{w->Btn_FriendList, "Friend"},
                          Case{w->Btn_MailBox, "MailBox"}, Case{w->Btn_Knapsack, "Knapsack"},
                          Case{w->Btn_Domains, "Domain"}, Case{w->Btn_MainCity, "MainCity"}}) {
        // Each round leaves the client in a different view, so the footer is shown again before
        // the next press. The buttons taken from w stay usable because the footer binds only once.
        ShowFooter(FooterToolType::MAIN_CITY);
        c.button->press();
        EXPECT_TRUE(pump_until([&] { return UIDriver::CurrentView() == c.view && !UIRoot::loading(); })) << c.view;
        // For the other buttons the view's name is enough. Here the view is cast to its real class
        // to check that the template was bound and the first item made.
        if (c.view == DomainView::Command) {
            auto overview = std::dynamic_pointer_cast<DomainView>(UIRoot::current());
            ASSERT_TRUE(overview && overview->wrapper) << "the real overview, its template loaded";
            EXPECT_TRUE(overview->domainItems[0]);
        }
    }
    // The news dialog takes the queued invitations first, then counts as open.
    testing_support::team_news_templates::WriteTeamNewsTemplates(store);
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    auto queued = std::make_shared<TeamInvitationData>();
    queued->_CaptainId = "c-1";
    // Put into the main-city queue, not the list the dialog reads. Opening the dialog must move it
    // across, and comparing the pointer below shows it is the same object and not a copy.
    news.InvitationDataList_InMainCity.push_back(queued);
    w->Btn_TeamMsg->press();
    EXPECT_TRUE(news.InvitationDataList_InMainCity.empty());
    ASSERT_EQ(news.InvitationDataList.size(), 1u);
    EXPECT_EQ(news.InvitationDataList.front(), queued);
    const eng::Transform* panel = UIRootCtrl::DefaultPanel();
    ASSERT_TRUE(panel);
    bool opened = false;
    // Looks only at the direct children of the default panel, where the dialog is expected to be
    // attached.
    for (int i = 0; i < panel->child_count(); ++i)
        opened = opened || HotGameObjectExt::GetHotComponent<TeamNewsDialogCtrl>(panel->child(i).owner()) != nullptr;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(news.IsTeamNewOpen);
}

TEST_F(MainCityFooterTest, TheCampaignButtonGoesToTheLastMap) {
    // The adventure view opens its scene; its map answer is an error, which it survives.
    tpl::WriteFile(store / UIWrapper::UIWrapper_AdventureScene::PATH,
                   tpl::TemplateText(testing_support::adventure_templates::AdventureScene()));
    peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "no map"));
    struct Case {
        eng::Json mapId;
        std::string view;  // "" stays
    };
    // The server sends the id as text. "195" opens the adventure view and "301" the cave, while
    // "abc" is not a number and null leaves mapId out of the reply; the last two must keep the
    // city on screen.
    for (const Case& c : {Case{"195", "Adventure"}, Case{"301", "EndlessCave"}, Case{"abc", ""}, Case{nullptr, ""}}) {
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until([] { return UIDriver::CurrentView() == MainCityView::Command && !UIRoot::loading(); }));
        ShowFooter();
        // Requests of earlier rounds stay in the peer's list, so this round waits for one more
        // than the count taken here.
        const size_t asked = peer.requests_for(Footer::kLastMapCmd).size();
        eng::Json reply = eng::Json::object();
        if (!c.mapId.is_null()) reply["mapId"] = c.mapId;
        // Answers a single request, so a reply cannot carry over into the next round's map id.
        peer.reply_once(Footer::kLastMapCmd, Rule(Rule::Kind::Now, "", reply));
        log->clear();
        footer->wrapper->Btn_Adventure->press();
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(Footer::kLastMapCmd).size() == asked + 1; }));
        EXPECT_EQ(peer.requests_for(Footer::kLastMapCmd).back()["data"], eng::Json::object());
        if (c.view.empty()) {
            // There is no event to wait for when nothing should happen, so half a second is let
            // pass before the view is checked. The log must then name the command whose answer
            // could not be used.
            advance(0.5);
            EXPECT_EQ(UIDriver::CurrentView(), MainCityView::Command) << c.mapId;
            EXPECT_TRUE(Logged(Footer::kLastMapCmd)) << c.mapId;
            continue;
        }
        ASSERT_TRUE(pump_until([&] { return UIDriver::CurrentView() == c.view && !UIRoot::loading(); })) << c.mapId;
        if (c.view == "Adventure") {
            // The id arrived as the string "195" and must be handed on as the number 195.
            EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 195}}));
        }
    }
}

TEST_F(MainCityFooterTest, FoldingTwiceTweensOnceAndClosesTheOpenPanel) {
    ShowFooter();
    const auto w = footer->wrapper;
    eng::Transform& fold = w->Btn_Fold->owner().transform();
    // The panel opens over 0.5 s with its blocker behind it.
    w->Btn_ExpandFunction->press();
    ASSERT_TRUE(footer->foldBlockerGo);
    eng::Transform* parent = w->GO_fold->transform().parent();
    // Siblings are drawn in order, so as first child the blocker lies under the panel and catches
    // only the clicks that miss it.
    EXPECT_EQ(&parent->child(0), &footer->foldBlockerGo->transform());
    // Runs a little past the 0.5 s tween, so the values below are end values: y is 145 when the
    // panel is open and, further down, -200 when it is closed.
    advance(0.6);
    EXPECT_NEAR(Anchored(*w->GO_fold).y, 145, 1e-3);
    EXPECT_NEAR(w->GO_fold->get<eng::CanvasGroup>()->alpha, 1, 1e-3);
    EXPECT_FALSE(footer->expandPanleIsHide);

    RedDotManager::fold().flag(true);
    // Folding while the panel is open must do both jobs: close the panel, dropping its blocker at
    // once, and start the fold tween. The fold flag was raised first, so its dot has to appear
    // with the fold.
    footer->Fold(true);
    EXPECT_TRUE(footer->curIsFold);
    EXPECT_TRUE(footer->expandPanleIsHide) << "folding closes the panel";
    EXPECT_FALSE(footer->foldBlockerGo);
    EXPECT_TRUE(On(w->GO_FoldRedPoint));
    advance(0.6);
    // Folded, the button is mirrored by a scale of -1 and sits at x = 575, with the list's pivot
    // at 0. The press at the end of the test takes these back to 1, 70 and 1.
    EXPECT_NEAR(fold.local_scale().x, -1, 1e-3);
    EXPECT_NEAR(Anchored(fold.owner()).x, 575, 1e-3);
    EXPECT_NEAR(eng::LayoutRect::of(*w->GO_BtnList)->pivot().x, 0, 1e-3);
    EXPECT_NEAR(Anchored(*w->GO_fold).y, -200, 1e-3);

    // A second fold only sets the dot.
    fold.set_local_scale({0.25f, 1, 1});
    // The scale was just set to 0.25, a value no finished fold leaves behind. If the second
    // Fold(true) started a tween, 0.6 s would carry it to -1; still reading 0.25 proves that none
    // ran, while the dot did follow the cleared flag.
    RedDotManager::fold().flag(false);
    footer->Fold(true);
    advance(0.6);
    EXPECT_NEAR(fold.local_scale().x, 0.25f, 1e-6);
    EXPECT_FALSE(On(w->GO_FoldRedPoint));

    w->Btn_Fold->press();
    advance(0.6);
    EXPECT_FALSE(footer->curIsFold);
    EXPECT_NEAR(fold.local_scale().x, 1, 1e-3);
    EXPECT_NEAR(Anchored(fold.owner()).x, 70, 1e-3);
    EXPECT_NEAR(eng::LayoutRect::of(*w->GO_BtnList)->pivot().x, 1, 1e-3);
}

TEST_F(MainCityFooterTest, AClickOnTheBlockerDestroysItAndClosesThePanel) {
    ShowFooter();
    footer->wrapper->Btn_ExpandFunction->press();
    // This handle is a second one to the same object. It turns false once the object is destroyed,
    // which tells a real destroy from the footer merely clearing its own field.
    eng::Ref<eng::SceneObject> blocker = footer->foldBlockerGo;
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->name(), "Blocker");
    blocker->get<eng::Button>()->press();
    // Destruction may wait for the end of the frame, so the handle is tested only after two steps.
    step(2);
    EXPECT_FALSE(blocker);
    EXPECT_TRUE(footer->expandPanleIsHide);
    EXPECT_FALSE(footer->foldBlockerGo);
}

TEST_F(MainCityFooterTest, BadgesFollowTheirNodesUntilDisposed) {
    // Raised before the footer is shown, so the show has to read the present flags and not only
    // wait for changes.
    for (RedDotNode* node : {&RedDotManager::mailBox(), &RedDotManager::teamNotice(), &RedDotManager::missionNode()})
        node->flag(true);
    ShowFooter();
    const auto w = footer->wrapper;
    EXPECT_TRUE(On(w->GO_MailboxRedPoint));
    // Team news counts 0 at once, then the node's flag sets the point.
    EXPECT_TRUE(On(w->GO_TeamNewsRedPoint));
    EXPECT_TRUE(w->reddot.lock()->gameObject->active_self());
    EXPECT_FALSE(On(w->Image_KnapsackRedPoint));

    struct Case {
        RedDotNode* node;
        eng::Ref<eng::SceneObject> dot;
    };
    for (const Case& c : {Case{&RedDotManager::expandFunction(), w->GO_ExpandFunctionRedPoint},
                          Case{&RedDotManager::mailBox(), w->GO_MailboxRedPoint},
                          Case{&RedDotManager::friend_(), w->GO_FrientRedPoint},
                          Case{&RedDotManager::domain(), w->GO_domainsPoint},
                          Case{&RedDotManager::teamedit(), w->GO_TeamEditRedPoint},
                          Case{&RedDotManager::missionNode(), w->reddot.lock()->gameObject}}) {
        // No frame is run between setting a flag and reading its dot, so the change must reach the
        // dot within the call. The mailbox and mission nodes are already set here, so for them the
        // change that matters is the one back to false.
        c.node->flag(true);
        EXPECT_TRUE(On(c.dot)) << c.dot->name();
        c.node->flag(false);
        EXPECT_FALSE(On(c.dot)) << c.dot->name();
    }
    // The total is the waiting invitations plus the new news.
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    // Two invitations and one piece of news give the label 3. The teamNotice node is still set
    // from the start of the test, which the zero count below relies on.
    news.InvitationDataList = {std::make_shared<TeamInvitationData>(), std::make_shared<TeamInvitationData>()};
    news.NewNewsCount = 1;
    news.RefeshAllPoints();
    EXPECT_TRUE(On(w->GO_TeamNewsRedPoint));
    EXPECT_EQ(w->Text_TeamNewsLable->text, "3");
    news.InvitationDataList.clear();
    news.NewNewsCount = 0;
    news.RefeshAllPoints();
    EXPECT_FALSE(On(w->GO_TeamNewsRedPoint)) << "a count of 0 hides it though the node is set";
    news.InvitationDataList = {std::make_shared<TeamInvitationData>()};
    news.RefeshAllPoints();
    EXPECT_TRUE(On(w->GO_TeamNewsRedPoint));
    // The count is still 1, yet clearing the node hides the point. Count and node both write the
    // same point, and the one that spoke last decides.
    RedDotManager::teamNotice().flag(false);
    EXPECT_FALSE(On(w->GO_TeamNewsRedPoint));

    // Exactly one listener each while the footer is up, so the zeros after Dispose show that the
    // footer removed its own.
    EXPECT_EQ(FunctionUnlockManager::Instance().OnNewFunctionUnlocked.Count(), 1);
    EXPECT_EQ(FlowManager::onCompleted().Count(), 1);
    footer->Dispose();
    step(2);
    EXPECT_EQ(FunctionUnlockManager::Instance().OnNewFunctionUnlocked.Count(), 0);
    EXPECT_EQ(FlowManager::onCompleted().Count(), 0);
    // These nodes are reached through static functions and outlive the footer. A listener left on
    // one of them would be called for a footer that is gone, so all nine must end up with none.
    for (RedDotNode* node : {&RedDotManager::expandFunction(), &RedDotManager::mailBox(), &RedDotManager::friend_(),
                             &RedDotManager::domain(), &RedDotManager::teamedit(), &RedDotManager::fold(),
                             &RedDotManager::maincity(), &RedDotManager::teamNotice(), &RedDotManager::missionNode()})
        EXPECT_EQ(node->onChanged.size(), 0u);
}

// One step, the mission's current one at progress 0.
eng::Json M(const std::string& id, const std::string& title, const std::string& map = "195", const std::string& npc = "") {
    // For example, M("side1", "A") is mission side1 with one step titled A on map 195, without a
    // unit, whose target text is "target A".
    return testing_support::MissionEntry(id, {testing_support::MissionStep(title, map, npc, "", "target " + title)});
}

TEST_F(MainCityFooterTest, TheMissionBarSortsMainFirstAndMarksOnlyNewTitles) {
    auto missions = std::make_shared<MissionModule>();
    Modules::Add(MissionModule::Command, missions);
    testing_support::HoldCurrentMap(store, "195");
    auto maps = Modules::Get<TilemapModule>();
    // All six are known to the map, but only the four updated below are running. side5 repeats the
    // title of side1 and side6 brings a new one; both are held back for the later refreshes.
    std::vector<eng::Json> file = {M("side1", "A"), M("main2", "B"), M("side3", "C"), M("main4", "D"), M("side5", "A"), M("side6", "E")};
    testing_support::ShipMissions(*maps, file);
    for (const char* key : {"side1", "main2", "side3", "main4"}) missions->UpdateMission({{"key", key}, {"progress", 0}});
    ShowFooter();
    EXPECT_FALSE(footer->missionChange) << "the first list marks nothing";
    std::vector<std::string> ids;
    for (const Mission& m : footer->missions) ids.push_back(m.id);
    // The updates came as side1, main2, side3, main4. The main missions move to the front, and
    // within each group the order stays as it was.
    EXPECT_EQ(ids, (std::vector<std::string>{"main2", "main4", "side1", "side3"}));
    auto grid = footer->wrapper->missions.lock();
    ASSERT_EQ(grid->Count(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<TaskMiniItem>(grid->GetItem(0))->mission().id, "main2");

    // Another id with a known title is not new.
    missions->UpdateMission({{"key", "side5"}, {"progress", 0}});
    // The footer listens to this event and rebuilds its list inside the call, so missionChange can
    // be read straight after it.
    FlowManager::onCompleted().Call();
    EXPECT_FALSE(footer->missionChange);
    step(2);
    // A repeated title must not open the bar, even after two updates have had the chance to do so.
    EXPECT_TRUE(footer->_isFolded);

    // The progress is sent as the text "0" here and as a number above; both have to count as the
    // first step.
    missions->UpdateMission({{"key", "side6"}, {"progress", "0"}});
    FlowManager::onCompleted().Call();
    EXPECT_TRUE(footer->missionChange);
    ASSERT_TRUE(footer->newMission);
    EXPECT_EQ(footer->newMission->id, "side6");
    // The next update unfolds without a mask; the new item sweeps from 0.6 s to 1.6 s.
    step(1);
    EXPECT_FALSE(footer->_isFolded);
    EXPECT_FALSE(footer->missionChange);
    EXPECT_TRUE(OpenMasks().empty());
    UIBase* item = nullptr;
    // The new mission's place depends on the sorting, so its item is found by id and not by a
    // fixed index.
    for (int i = 0; i < grid->Count(); ++i)
        if (std::dynamic_pointer_cast<TaskMiniItem>(grid->GetItem(i))->mission().id == "side6") item = grid->GetItemByIndex(i);
    ASSERT_TRUE(item);
    eng::Transform* effect = item->gameObject->transform().find(TaskMiniItem::kEffect);
    ASSERT_TRUE(effect);
    // The time adds up over the checks: at 0.5 s the sweep has not begun, at 0.7 s it is running,
    // and at 1.7 s it is over. Steps of 0.05 s keep the checks clear of the two edges.
    advance(0.5, 0.05f);
    EXPECT_FALSE(effect->owner().active_self());
    advance(0.2, 0.05f);
    EXPECT_TRUE(effect->owner().active_self());
    advance(1.0, 0.05f);
    EXPECT_FALSE(effect->owner().active_self());
    EXPECT_NEAR(footer->wrapper->RT_details->anchored_position().x, 86, 1e-3);
}

TEST_F(MainCityFooterTest, ATapOnAMissionExplainsOrMovesTheCamera) {
    auto missions = std::make_shared<MissionModule>();
    Modules::Add(MissionModule::Command, missions);
    // Map 999 does not load: its mission names no unit.
    testing_support::MapFileBuilder map("195", 2, 2);
    // The unit is named "npc" in the builder, but its id on the map is what Uid returns, so the
    // mission and the expected events both use that.
    map.Unit("npc", 3, FlowTrigger::Click);
    testing_support::HoldCurrentMap(store, "195", map.Text());
    const std::string npc = map.Uid("npc");
    // One mission for each outcome: main1 lies on a map that cannot be loaded, main2 has no unit,
    // and main3 names the unit built above. All three are main missions given in order, so grid
    // rows 0, 1 and 2 match them.
    testing_support::ShipMissions(*Modules::Get<TilemapModule>(),
                                  {M("main1", "A", "999", "u-1"), M("main2", "B", "195", ""), M("main3", "C", "195", npc)});
    for (const char* key : {"main1", "main2", "main3"}) missions->UpdateMission({{"key", key}, {"progress", 0}});
    ShowFooter();
    std::vector<std::string> heard;
    auto& move = UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_CAMERA_MOVE_TO_UNIT>();
    auto& select = UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_UNIT_SELECTED>();
    // Both listeners write to the same local list, so it also records which event came first. They
    // are removed at the end because they hold a reference to that list.
    auto onMove = move.AddListener([&](const std::string& uid) { heard.push_back("move " + uid); });
    // The selection event passes a pointer, which may be null, so it is tested before it is read.
    auto onSelect = select.AddListener([&](const std::string* uid) { heard.push_back("select " + (uid ? *uid : "")); });
    auto grid = footer->wrapper->missions.lock();
    grid->onClick.Call(0, grid->GetItemByIndex(0));
    EXPECT_TRUE(HasToast("873"));
    grid->onClick.Call(1, grid->GetItemByIndex(1));
    EXPECT_TRUE(HasToast("874"));
    // A tap that ends in a toast must not touch the camera or the selection, so the list is still
    // empty after two taps.
    EXPECT_TRUE(heard.empty());
    grid->onClick.Call(2, grid->GetItemByIndex(2));
    // The camera must be told to move before the unit is selected; comparing the whole list checks
    // the order and that neither event came twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"move " + npc, "select " + npc}));
    ASSERT_TRUE(footer->current);
    EXPECT_EQ(footer->current->id, "main3");
    move.RemoveListener(onMove);
    select.RemoveListener(onSelect);
}

TEST_F(MainCityFooterTest, TheFoldButtonHoldsAMaskUntilItsTweenEnds) {
    // Created before the footer is shown, so that the points announced by the show are counted as
    // well.
    testing_support::AnnouncedPoints announced;
    ShowFooter();
    const auto w = footer->wrapper;
    // A reference to the live rect, so each later read gives the button's position at that moment.
    eng::LayoutRect& button = *eng::LayoutRect::of(w->Btn_folder->owner());
    w->Btn_folder->press();
    EXPECT_FALSE(footer->_isFolded);
    // The mask is up within the press itself, before a frame has run, so a second click cannot
    // come in between.
    EXPECT_EQ(OpenMasks().size(), 1u);
    EXPECT_FALSE(On(w->GO_FoldedBG));
    advance(0.3, 0.05f);
    // At 0.3 s the mask must still be held; at 0.5 s it must be gone with the button at x = 174. A
    // mask that was not released would go on blocking the screen.
    EXPECT_EQ(OpenMasks().size(), 1u);
    advance(0.2, 0.05f);
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(button.anchored_position(), (eng::Vec2{174, 198}));
    EXPECT_EQ(announced.size(), 5) << "the four of the show and TaskMiniItem";
    advance(0.2, 0.05f);
    // By 0.7 s in all, the details panel has reached x = 86, its unfolded place.
    EXPECT_NEAR(w->RT_details->anchored_position().x, 86, 1e-3);

    w->Btn_folder->press();
    EXPECT_TRUE(footer->_isFolded);
    // Folding again takes no mask, unlike unfolding, and the folded background is back at once
    // instead of after the tween.
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(On(w->GO_FoldedBG));
    advance(0.7, 0.05f);
    // After 0.7 s the button is back at x = 135 and the panel at -280, out of the unfolded place
    // of 86; the button's y stays 198 both ways.
    EXPECT_EQ(button.anchored_position(), (eng::Vec2{135, 198}));
    EXPECT_NEAR(w->RT_details->anchored_position().x, -280, 1e-3);
}

}  // namespace
}  // namespace modes_testing
