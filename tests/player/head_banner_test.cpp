// The top HUD bar and its set-up per view: modes, title, resource counters,
// the activity strip against the real game server, logout, and the level
// arithmetic of the head part.
#include <gtest/gtest.h>

#include <cmath>

#include "app/HotApp.h"
#include "data/Cookie.h"
#include "engine/tween/text_tween.h"
#include "flow/ConditionModule.h"
#include "framework/ZRUtilPlatform.h"
#include "player/AdvPlayerActionPointController.h"
#include "modes/MultiPlayerSyncManager.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerModule.h"
#include "player/ResSimpleItem.h"
#include "tests/support/notice_templates.h"
#include "tests/player/resource_fixture.h"
#include "presentation/BGMManager.h"
#include "presentation/audio/Tamblo.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/SessionManagers.h"
#include "player/HomeActivityBtn.h"
#include "modes/ModeDialogs.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceItem.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/team/TeamHooks.h"
#include "tests/support/team_records.h"
#include "tests/support/tilemap_grid.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertBox.h"
#include "ui/effects/CurveItems.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/head_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/presence.h"
#include "ui/core/UIView.h"
#include "tests/support/announced_points.h"

namespace card_testing {
namespace {

// Answers with the activity strip's entries under "rst"; the tests count its requests to tell a
// fetch from a reuse of the lists.
const char* const kActInHome = "main.logic_lobby.on_getActInHome";
// Answers with the flag behind the carnival button's badge.
const char* const kRPInfo = "main.logic_happy.on_getRPInfo";

// Shared fixture: it adds the tables the bar reads, starts the bar through HeadBannerHelper and
// offers short ways to change the view, read the counters and set the level. Ownership and the
// scripted server come from the base fixtures.
class HeadBannerTest : public AwardItemsTest {
protected:
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        // Resource rows that give the counters their pictures. The part after the semicolon is the
        // sprite name that CounterIcons() returns, for example "icon109". The 201 row below has
        // type 9, unlike these, which have type 5.
        for (const char* id : {"1", "3", "109", "9"})
            resourceRows.push_back({"5", id, "1", "r", "d", std::string("big;icon") + id, ""});
        resourceRows.push_back({"9", "201", "1", "r", "d", "big;icon201", ""});
        // Ten levels of 100 experience each. Going up to 10 matters: as text "10" sorts before
        // "2", which the experience test uses to tell a number comparison from a text one.
        std::vector<std::vector<std::string>> levels;
        for (int l = 1; l <= 10; ++l) levels.push_back({std::to_string(l), std::to_string(l), "100", ""});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, levels});
        // These tables are present but empty; HeadBannerTeamNewsTest fills t_hero_unlock by its
        // name for the faces of an invitation.
        config.extra.push_back(
            {"t_hero_unlock",
             {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
             {}});
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
        config.extra.push_back({"t_condition", {"id", "rule", "param", "desc"}, {}});
        // The map some cases hold as the current one.
        config.extra.push_back({"t_adv_map_info", {"id", "GroupId", "mapPath"}, {{"195", "g1", "195"}}});
        config.extra.push_back({"t_language_map", {"id", "desc"}, {}});
        // The marquee hides in battle.
        config.extra.push_back({"t_NoShowRollNoticeSences", {"route", "isShow"}, {{"Battle", "0"}, {"MainCity", "1"}}});
    }
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Every language id becomes "L" plus the id, so a test can expect "L761" without a row in
        // t_language_map.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        players = testing_support::LoadModule<PlayerModule>();
        players->OnEnter();
    }
    // The bar as the login makes it.
    std::shared_ptr<HeadBannerCtrl> Start() {
        // Startup creates the bar and already chooses the login music, so the templates and tracks
        // have to be on disk before it runs.
        testing_support::WriteHudTemplates(device_root / "Resources");
        testing_support::WriteNoticeTemplates(device_root / "Resources");
        WriteMusic();
        HeadBannerHelper::Startup();
        return HeadBannerCtrl::inst();
    }
    // The tracks of the music manager's sets, under "BuildOut/Sounds/BGM/".
    void WriteMusic() {
        const auto store = device_root / "Resources";
        for (const auto& set : {BGMManager::Instance()->LoginViewBGMs, BGMManager::Instance()->OtherViewBGMs,
                                BGMManager::Instance()->BattleViewBGMs})
            for (const std::string& track : set) {
                const std::string wav = "BuildOut/Sounds/Music/" + track + ".wav";
                testing_support::award_templates::WriteFile(store / wav, R"({"length": 60})");
                testing_support::award_templates::WriteFile(
                    store / BGMManager::TrackPath(track),
                    R"({"type":"TAudioClip","clip":")" + wav + R"(","groupTag":"BGM"})");
            }
    }
    static std::string View() { return BGMManager::Instance()->currentView(); }
    static std::shared_ptr<HeadManager> Manager() { return HeadManager::Instance(); }
    // Hands the manager a view that has a command and nothing else, without loading a scene. It
    // drives the bar's reset and the music; tests that need UIUtils::IsBattleScene() or a real
    // current view go through UIRoot::Forward instead.
    static void ViewChange(const std::string& cmd) {
        auto view = std::make_shared<UIView>();
        view->model = std::make_shared<Model>(Model{cmd, {}});
        Manager()->ZRSceneManager_onEventSceneForworded(nullptr, view);
    }
    // Sprite names in the order of the grid's children, which is the order on screen. Children
    // without a counter component are passed over.
    static std::vector<std::string> CounterIcons(const HeadBannerCtrl& bar) {
        std::vector<std::string> icons;
        const eng::Transform& grid = bar.goResMiniLayout->owner().transform();
        for (int i = 0; i < grid.child_count(); ++i)
            if (auto c = HotGameObjectExt::GetHotComponent<HeadBannerResMiniCtrl>(grid.child(i).owner()))
                icons.push_back(SpriteOf(c->imgResIcon));
        return icons;
    }
    // The counters must have been built, since the map is empty before the first mode call. An id
    // without a counter throws from at(); a counter already destroyed gives null.
    std::shared_ptr<HeadBannerResMiniCtrl> Counter(const HeadBannerCtrl& bar, int id) {
        return bar.dicResMini->at(id).lock();
    }
    // The level is kept in two places, the local player's model and PlayerModule's own data, and
    // both are set here so that they agree.
    void SetLevel(int level) {
        eng::Json map = PlayerMap("p-1");
        map["player_level"] = level;
        Player::InitLocalPlayer(PlayerModel(map));
        map["today_online_time"] = 0;
        players->ProcessDefaultRespond({{"t_player", map}});
    }
    // The fly effect of a currency code, a plain object named as the asset.
    void FlyEffect(const std::string& code) {
        // For "xd" this gives ef_ui_huoqjl_xd_zjm_01, the name by which the fly test recognises
        // the spawned effect.
        const std::string name = "ef_ui_huoqjl_" + code + "_zjm_01";
        testing_support::award_templates::WriteTemplate(device_root / "Resources",
                                                       "BuildOut/Art/Effect_q41/" + name + ".prefab",
                                                       testing_support::award_templates::Plain(name.c_str()));
    }
    // One entry of the strip. The name serves as title, icon and activity name alike, and the dot
    // flag is the string "False", not a boolean.
    static eng::Json Act(const char* position, const char* name) {
        return {{"position", position}, {"title", name}, {"icon", name}, {"actName", name}, {"showDot", "False"}};
    }

    std::shared_ptr<PlayerModule> players;
};

// Covers the reset that the manager runs on a view change: bar hidden and brought to the front,
// head hidden, marquee shown or not, music set chosen by the command.
TEST_F(HeadBannerTest, EveryViewChangeHidesTheBarAndPicksTheMusic) {
    auto bar = Start();
    ASSERT_TRUE(bar);
    EXPECT_EQ(View(), "LoginView");
    EXPECT_FALSE(bar->gameObject->active_self()) << "the login leaves the bar hidden";
    // "Unknown" stands for a command without a music set of its own; it falls back to the normal
    // one, as "MainCity" does.
    const struct {
        const char* cmd;
        const char* music;
    } cases[] = {{"MainCity", "NormalView"}, {"Battle", "BattleView"}, {"Login", "LoginView"}, {"Unknown", "NormalView"}};
    for (const auto& c : cases) {
        // The bar is shown again in each round. Still hidden from the round before, it would pass
        // the check below without the reset doing anything.
        Manager()->ShowHeadFrameCommon({});
        ASSERT_TRUE(bar->gameObject->active_self());
        eng::SceneObject::create("Dialog", &panel->transform());  // drawn over the bar until the reset
        ViewChange(c.cmd);
        EXPECT_FALSE(bar->gameObject->active_self()) << c.cmd;
        // The last child of the panel is drawn on top, so its index is the child count less one,
        // the new dialog included.
        EXPECT_EQ(bar->transform->sibling_index(), static_cast<int>(panel->transform().child_count()) - 1) << c.cmd;
        EXPECT_FALSE(bar->PlayerHeadGo->active_self()) << c.cmd;
        auto marquee = RollNoticeCtrl::Existing();
        ASSERT_TRUE(marquee) << c.cmd;
        // Only "Battle" has isShow 0 in the table. "Login" and "Unknown" have no row there, and
        // the marquee shows for them.
        EXPECT_EQ(marquee->gameObject->active_self(), std::string(c.cmd) != "Battle") << c.cmd;
        EXPECT_EQ(View(), c.music) << c.cmd;
    }
    step(2);
    TAudioSource* music = TBGMGroup::instance()->playingSource();
    ASSERT_NE(music, nullptr);
    // The loop ended on "Unknown", so the normal set is playing now. Both the source and the
    // number of plays are compared: a restart on the same source would change the count alone.
    const size_t plays = eng::audio::played().size();
    ViewChange("Shop");
    ViewChange("Knapsack");
    step(2);
    EXPECT_EQ(TBGMGroup::instance()->playingSource(), music) << "the normal set does not restart while it plays";
    EXPECT_EQ(eng::audio::played().size(), plays);
    EXPECT_FALSE(bar->gameObject->active_self()) << "two changes without a mode call leave it hidden";
}

TEST_F(HeadBannerTest, ModesReplayTheShowAnimationAndSwitchTheParts) {
    testing_support::AnnouncedPoints points;
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    EXPECT_TRUE(bar->CommonContainer->active_self());
    EXPECT_FALSE(bar->BtnRule->active_self()) << "no rule callback, no rule button";
    EXPECT_EQ(points.last(), "HeadBanner");
    // Taken after the first mode call. ShowCommonHeadBanner and ShowHeadBanner follow, which gives
    // the two restarts expected below.
    const int restarts = bar->ShowAnimation->restart_count();
    int rules = 0;
    bar->ShowCommonHeadBanner([&] { ++rules; });
    EXPECT_TRUE(bar->BtnRule->active_self());
    bar->OnClickShowDetail();
    EXPECT_EQ(rules, 1);
    // ShowHeadBanner also asks for the activity strip. The request is left unanswered, so no
    // entries arrive in the middle of this test.
    peer.reply(kActInHome, Rule(Rule::Kind::Never));
    Manager()->ShowHeadBanner();
    EXPECT_EQ(bar->ShowAnimation->restart_count(), restarts + 2) << "each mode replays the show animation";
    EXPECT_FALSE(bar->CommonContainer->active_self());
    EXPECT_TRUE(bar->PlayerHeadGo->active_self());
    EXPECT_FALSE(bar->HideOthersBtn->owner().active_self()) << "no other players on the map";

    // Map 195 has its row in Catalogue(). The view is entered for real, because the button depends
    // on a current map that can have other players.
    testing_support::ForwardPresenceView(device_root / "Resources", "195", peer);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == EndlessCaveSceneCtrl::Command && !UIRoot::loading(); }));
    bar->UpdatePlayerInfoUI();
    EXPECT_TRUE(bar->HideOthersBtn->owner().active_self());
    // The button's picture follows the state: btn_bpb while others are visible, btn_pb once a
    // click has hidden them.
    EXPECT_TRUE(Asked("CommonAtlas", "btn_bpb"));
    eng::SceneObject& pointer = bar->gameObject->transform().find("HideOthersBtn/ef_ui_yindtx")->owner();
    bar->HideOthersBtn->on_click.invoke();
    EXPECT_TRUE(MultiPlayerSyncManager::HideOthers());
    EXPECT_FALSE(pointer.active_self()) << "the first click hides the pointing effect";
    EXPECT_TRUE(Asked("CommonAtlas", "btn_pb"));
    bar->HideOthersBtn->on_click.invoke();
    EXPECT_FALSE(MultiPlayerSyncManager::HideOthers());
    // With no map held the click handler must leave the flag alone. It is called directly here,
    // not through the button.
    testing_support::HoldCurrentMap(device_root / "Resources", std::nullopt);
    bar->OnClickHideOthers();
    EXPECT_FALSE(MultiPlayerSyncManager::HideOthers()) << "no other players: only the pointing effect";
}

TEST_F(HeadBannerTest, TitlesFollowTheTableAndTheBackgroundNeverShrinks) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    Manager()->ShowSceneTitle("Shop");
    EXPECT_TRUE(bar->goTitleContent->active_self());
    // The title comes from the scene table as language id 761 and passes through the lookup set in
    // SetUp.
    EXPECT_EQ(bar->labelTitle->text, "L761");
    // "L761" at size 20 is four half-em characters, "-" one: 30 more than the default.
    EXPECT_FLOAT_EQ(bar->TitleBg->rect().size().x, 230);
    // One character is as wide as "-", so nothing is added to the default 200; above, 40 less 10
    // gave the extra 30. The width also has to come back down from 230 to 200.
    bar->ShowTitle("x");
    EXPECT_FLOAT_EQ(bar->TitleBg->rect().size().x, 200) << "a title as wide as \"-\" keeps the default width";
    Manager()->ShowSceneTitle("Recharge");
    EXPECT_FALSE(bar->goTitleContent->active_self()) << "a view without a title row hides the title";
    Manager()->ShowSceneTitle(std::nullopt);
    EXPECT_FALSE(bar->goTitleContent->active_self());
    // The table is an ordered list of view and title pairs. The last pair and the size are checked
    // together, so a lost or added row shows up.
    EXPECT_EQ(HeadManager::dicSceneNames().back(), (std::pair<std::string, std::string>{"ActivityLobby", "L1215"}));
    EXPECT_EQ(HeadManager::dicSceneNames().size(), 22u);
}

TEST_F(HeadBannerTest, CommonBarSlidesOutAndBackOnlyWhileShown) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    // The resting height is read before the first toggle; both slides are measured from it, not
    // from a fixed position.
    const float y = bar->CommonContainer->transform().local_position().y;
    bar->ToggleCommonBar();
    // 30 steps of 0.02 s are 0.6 s, enough for the slide to finish before the position is read.
    step(30, 0.02f);
    EXPECT_NEAR(bar->CommonContainer->transform().local_position().y, y + 100, 1e-3);
    bar->ToggleCommonBar();
    step(30, 0.02f);
    EXPECT_NEAR(bar->CommonContainer->transform().local_position().y, y, 1e-3);
    EXPECT_TRUE(bar->commonBarIsShow);
    // The toggle depends on the common part being active. If the flag flipped while nothing moved,
    // the next toggle would slide the wrong way.
    bar->CommonContainer->set_active(false);
    bar->ToggleCommonBar();
    EXPECT_TRUE(bar->commonBarIsShow) << "an inactive common part neither moves nor flips";
}

TEST_F(HeadBannerTest, CountersAreBuiltInTableOrderAndTheirGridDecidesTheButton) {
    // The amount is set before the bar exists, so the 500 below has to come from the build itself
    // and not from a later update.
    Own(5, 2, 500);
    auto bar = Start();
    EXPECT_FALSE(bar->dicResMini.has_value()) << "the first reset builds nothing yet";
    Manager()->ShowHeadFrameCommon({});
    // Six counters in the order of the table, which is not the order of the ids: 2, 3, 1, 201,
    // 109, 9.
    ASSERT_EQ(bar->dicResMini->size(), 6u);
    EXPECT_EQ(CounterIcons(*bar),
              (std::vector<std::string>{"gold_small", "icon3", "icon1", "icon201", "icon109", "icon9"}));
    EXPECT_EQ(Counter(*bar, 2)->txtCurNum->text, "500");
    EXPECT_EQ(Counter(*bar, 3)->txtCurNum->text, "0") << "no row: 0";
    // Six counters take two rows in the template's grid, each 60 high with a gap of 8: 136 when
    // expanded. Collapsed, the panel shows one row of 60 and needs the button to reach the second.
    EXPECT_FLOAT_EQ(bar->_showResMiniHeight, 2 * (60 + 8));
    EXPECT_FLOAT_EQ(bar->goResMiniLayoutRect->rect().size().y, 60);
    EXPECT_TRUE(bar->goResMiniBtn->active_self());

    bar->OnClickResMiniBtn();
    step(20, 0.02f);
    EXPECT_FLOAT_EQ(bar->goResMiniLayoutRect->rect().size().y, 136);
    EXPECT_FLOAT_EQ(bar->goResMiniLayoutBG->rect().size().y, 136);
    // The button moves down with the lower edge of the panel: 136 less 60 is 76.
    EXPECT_NEAR(bar->goResMiniBtn->transform().local_position().y, bar->_ogrignalResBtnPos.y - 76, 1e-3);
    bar->OnClickResMiniBtn();
    step(20, 0.02f);
    EXPECT_FLOAT_EQ(bar->goResMiniLayoutRect->rect().size().y, 60);
    EXPECT_NEAR(bar->goResMiniBtn->transform().local_position().y, bar->_ogrignalResBtnPos.y, 1e-3);
}

TEST_F(HeadBannerTest, GridColumnsDecideTheExpandButton) {
    // With 6 columns all counters fit in one row, 68 high, and there is nothing to expand. A
    // column count of 0 is treated as 1, so the six counters make six rows, 408 high.
    const struct {
        int columns;
        bool button;
        float expanded;
    } cases[] = {{6, false, 68}, {0, true, 6 * 68}};
    auto bar = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        // Logout comes before the new column count, so that the next mode call lays the counters
        // out again instead of keeping those of the round before.
        bar->OnRelogon();
        bar->goResMiniLayout->constraint_count = c.columns;
        Manager()->ShowHeadFrameCommon({});
        EXPECT_EQ(bar->goResMiniBtn->active_self(), c.button);
        EXPECT_FLOAT_EQ(bar->_showResMiniHeight, c.expanded);
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "one column is used")) << "a column count of 0 counts as one, with a warning";
}

TEST_F(HeadBannerTest, UpdatesTouchOnlyTheCountedPairsAndAnimateFromTheSecondChange) {
    Own(5, 2, 500);
    auto bar = Start();
    bar->OnRelogon();
    Manager()->ShowHeadFrameCommon({});
    auto gold = Counter(*bar, 2);
    Own(5, 2, 700);
    // Resource 8 has no counter on the bar. It goes into the same update as gold to show that such
    // a pair is passed over and does not stop the rest.
    Own(5, 8, 40);
    bar->UpdateHeadBannerData({{5, 2}, {5, 8}});
    EXPECT_EQ(gold->txtCurNum->text, "700") << "the first update shows at once";
    step(15, 0.02f);
    // After 0.3 s of steps the icon still has its normal size: the first change sets the text
    // without the pulse that a later one starts.
    EXPECT_FLOAT_EQ(gold->imgResIcon->owner().transform().local_scale().x, 1);

    Own(5, 2, 900);
    bar->UpdateHeadBannerData({{5, 2}});
    step(13, 0.02f);  // 0.26 s: the icon at its largest, the digits still rolling
    EXPECT_NEAR(gold->imgResIcon->owner().transform().local_scale().x, 1.2f, 0.02f);
    // Another 0.26 s makes 0.52 s in all. By then the digits have settled on 900 and the icon is
    // back at its normal size.
    step(13, 0.02f);
    EXPECT_EQ(gold->txtCurNum->text, "900");
    EXPECT_NEAR(gold->imgResIcon->owner().transform().local_scale().x, 1, 1e-3);

    // The recovery request stays unanswered, so the test can see both that it was sent and that
    // the controller counts as refreshing meanwhile.
    peer.reply(AdvPlayerActionPointController::kRecoverInfoCmd, Rule(Rule::Kind::Never));
    Own(5, 5, 30);
    // The points stand at 30 of a maximum of 60. The reply is given to the module directly because
    // the maximum is part of the row, which Own() has no argument for.
    Modules::Get<ResourceModule>()->ProcessDefaultRespond(
        {{"t_player_resource",
          {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", 5}, {"r_num", 30}, {"r_num_max", 60}, {"s_param", ""}}}}});
    bar->UpdateHeadBannerData({{5, 5}});
    // The action points restart the recovery estimate: its parameters are asked for.
    EXPECT_TRUE(pump_until([&] { return !peer.requests_for(AdvPlayerActionPointController::kRecoverInfoCmd).empty(); }));
    EXPECT_TRUE(AdvPlayerActionPointController::Inst()->IsRefreshing());
    AdvPlayerActionPointController::RefreshActionPointEvent().Call(5);
    EXPECT_EQ(gold->txtCurNum->text, "900") << "a recovery step changes no counter of this panel";
}

TEST_F(HeadBannerTest, GainsAndSpendsOfTheOlderPoolsRefreshTheCounters) {
    Own(5, 2, 500);
    auto bar = Start();
    bar->OnRelogon();
    Manager()->ShowHeadFrameCommon({});
    // The row changes without telling the bar, so the counter still shows 500. That makes visible
    // which of the two calls below triggers a refresh.
    Own(5, 2, 1500);
    UtilResManagerFrame::inst()->pool().SubResource("p-1", nullptr);
    EXPECT_EQ(Counter(*bar, 2)->txtCurNum->text, "500") << "nothing spent, nothing refreshed";
    // Spending 30 makes the counter show 1500, not 470 or 1470: the text is read anew from the
    // player's row and not worked out from the spent amount.
    const eng::Json spent = eng::Json::array({"5,2,30"});
    UtilResManagerFrame::inst()->pool().SubResource("p-1", &spent);
    EXPECT_EQ(Counter(*bar, 2)->txtCurNum->text, "1500") << "the counter reads the player's row";
}

TEST_F(HeadBannerTest, TheIngotCounterOpensTheRechargeShop) {
    auto bar = Start();
    bar->OnRelogon();
    Manager()->ShowHeadFrameCommon({});
    // Gold is clicked first. In the opposite order the log line would already be there and prove
    // nothing about this counter.
    Click(Counter(*bar, 2)->gameObject.get()->transform().owner());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "RechargeShop")) << "other counters do nothing";
    Click(*Counter(*bar, 1)->gameObject.get());
    step(2);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "RechargeShop")) << "the shop is asked for (no such view in this fixture)";
}

TEST_F(HeadBannerTest, TheStripIsFetchedOncePerLoginAndSizedByItsTopEntries) {
    // Five entries: three at the top, one on the right and one with an unknown position, which
    // goes into neither list. The lists below therefore have sizes 3 and 1.
    peer.reply(kActInHome,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"rst",
                               {Act("TOP", "a"), Act("RIGHT", HeadBannerCtrl::kNoviceCarnival), Act("TOP", "b"),
                                Act("SIDE", "ignored"), Act("TOP", "c")}}}));
    peer.reply(kRPInfo, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "True"}}));
    auto bar = Start();
    Manager()->ShowHeadWithPlayerInfo();
    ASSERT_TRUE(pump_until([&] { return bar->topActList && bar->topActList->size() == 3; }));
    EXPECT_EQ(bar->rightActList->size(), 1u);
    // The badge comes from a second request, made after the strip has its buttons, so it needs a
    // wait of its own. The button is held weakly and may be gone, hence the null check.
    ASSERT_TRUE(pump_until([&] {
        auto btn = bar->ActivityBtnDic->at(HeadBannerCtrl::kNoviceCarnival).lock();
        return btn && btn->go_rp->active_self();
    })) << "the carnival badge follows the server's flag";
    step(20, 0.02f);
    // The width belongs to the three top entries; the one on the right does not count. The
    // collapsed width is -1, so expanding covers 380 + 1 = 381, and the arrow moves left by that
    // much.
    EXPECT_FLOAT_EQ(bar->_showActMiniWidth, 380);
    EXPECT_FLOAT_EQ(bar->goActMiniLayoutRect->rect().size().x, 380);
    EXPECT_NEAR(bar->goActMiniBtn->transform().local_position().x, bar->_ogrignalActBtnPos.x - 381, 1e-3);

    bar->OnClickActMiniBtn();
    step(20, 0.02f);
    EXPECT_NEAR(bar->goActMiniBtn->transform().local_scale().x, -1, 1e-3) << "the arrow mirrors";
    EXPECT_NEAR(bar->goActMiniLayoutRect->rect().size().x, -1, 1e-3);
    bar->OnClickActMiniBtn();
    Sent();
    EXPECT_EQ(peer.requests_for(kActInHome).size(), 1u) << "later expansions reuse the lists";

    // Logout drops the buttons along with the lists, and with no carnival button a badge refresh
    // has nothing to ask for: the count stays at the one request made before.
    bar->OnRelogon();
    EXPECT_FALSE(bar->ActivityBtnDic.has_value());
    bar->RefreshActivityRP();
    Sent();
    EXPECT_EQ(peer.requests_for(kRPInfo).size(), 1u) << "no badge request after logout";
    // Two toggles contain exactly one expansion whatever the state before them, and the first
    // expansion after a logout has to fetch the strip again.
    bar->OnClickActMiniBtn();
    bar->OnClickActMiniBtn();
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kActInHome).size() == 2; }));
}

TEST_F(HeadBannerTest, TheCarnivalBadgeRefreshOpensNoWaitBox) {
    // It follows every happy-days check that says true, every 30 s: a wait
    // box would take the tap that falls while it is out.
    peer.reply(kActInHome, Rule(Rule::Kind::Now, "", eng::Json{{"rst", {Act("RIGHT", HeadBannerCtrl::kNoviceCarnival)}}}));
    peer.reply(kRPInfo, Rule(Rule::Kind::Never));
    auto bar = Start();
    // The strip's own fetch waits and is answered; the badge's requests are never.
    int open = 0;
    // `open` is the number of boxes up at the moment: the first callback adds one and returns a
    // new name, the second takes one away when a box is closed.
    RpcClient::inst()->SetupWaitUI([&](const std::string&) { return "box-" + std::to_string(++open); },
                                   [&](const std::string&) { --open; });
    Manager()->ShowHeadWithPlayerInfo();
    // The first badge request is sent once the strip has been answered. From here on a box still
    // open could only belong to the badge.
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kRPInfo).empty(); }));
    bar->RefreshActivityRP();
    // The explicit refresh adds a second request although the first is still out, so both ways of
    // asking are covered.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kRPInfo).size() == 2; }));
    EXPECT_EQ(open, 0) << "no wait box stays up while the badge's requests are out";
}

TEST_F(HeadBannerTest, AFailedFetchLeavesAnEmptyStripThatIsNotFetchedAgain) {
    // The reply carries an error text, which ends up in the error log; the wait below uses that
    // line to know that the failure has been handled.
    peer.reply(kActInHome, Rule(Rule::Kind::Now, "no activities"));
    auto bar = Start();
    Manager()->ShowHeadWithPlayerInfo();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "no activities"); }));
    // The lists must be present and empty, not absent. Their presence is what marks the strip as
    // fetched and keeps the next expansion from asking again.
    EXPECT_TRUE(bar->topActList && bar->topActList->empty() && bar->rightActList && bar->rightActList->empty());
    bar->HideActMiniAllContent();
    bar->ShowActMiniAllContent();
    Sent();
    EXPECT_EQ(peer.requests_for(kActInHome).size(), 1u);
}

// The store-review build: the configuration's flag closes the strip on iOS
// only; an Android build fetches it as usual.
class HeadBannerStoreReviewTest : public HeadBannerTest {
protected:
    // The base builds config.common first; this cell is then laid over it. The other way round the
    // flag would be lost.
    void Catalogue() override {
        HeadBannerTest::Catalogue();
        config.common = hero_db::WithCells(config.common, {{"isIOSVerify", "1"}});
    }
};

TEST_F(HeadBannerStoreReviewTest, StoreReviewModeClosesTheStrip) {
    peer.reply(kActInHome, Rule(Rule::Kind::Now, "", eng::Json{{"rst", {Act("TOP", "a")}}}));
    // The platform is set before the bar starts. The flag is "1" for the whole test, so the
    // platform alone decides what IsIOSVerify() answers.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    ASSERT_TRUE(HotApp::IsIOSVerify());
    auto bar = Start();
    Manager()->ShowHeadWithPlayerInfo();
    step(10, 0.02f);
    EXPECT_FALSE(bar->goActMiniBtn->active_self());
    EXPECT_FALSE(bar->topActGropu->owner().active_self());
    Sent();
    EXPECT_TRUE(peer.requests_for(kActInHome).empty());

    // After the logout the strip may be fetched anew. With the same configuration on Android, one
    // entry arrives and the button shows, so the empty strip above was not due to the reply.
    bar->OnRelogon();
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::ANDROID);
    ASSERT_FALSE(HotApp::IsIOSVerify());
    Manager()->ShowHeadWithPlayerInfo();
    ASSERT_TRUE(pump_until([&] { return bar->topActList && bar->topActList->size() == 1; }));
    EXPECT_TRUE(bar->goActMiniBtn->active_self());
}

TEST_F(HeadBannerTest, LiftingTheBarKeepsOnlyItsResourcePanelAndPutsItBack) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    // A sibling placed above the bar. Without it the bar would already be last, and neither the
    // lift nor the return could be seen in the index.
    eng::SceneObject::create("Dialog", &panel->transform());
    const int index = bar->transform->sibling_index();
    bar->ShowResAboveAll();
    EXPECT_FALSE(bar->CommonContainer->active_self());
    EXPECT_FALSE(bar->PlayerHeadGo->active_self());
    EXPECT_EQ(bar->transform->sibling_index(), static_cast<int>(panel->transform().child_count()) - 1);
    // Puts back the parts that were active before and the remembered index, so the dialog covers
    // the bar again.
    bar->RecoverRes();
    EXPECT_TRUE(bar->CommonContainer->active_self());
    EXPECT_EQ(bar->transform->sibling_index(), index);
}

TEST_F(HeadBannerTest, ExperienceFractionComparesLevelsAsNumbers) {
    Start();
    SetLevel(10);
    // Resource 4 holds the total experience. 950 less the 900 of levels 1 to 9 leaves 50 of the
    // 100 that level 10 needs, which is 0.5.
    Own(5, 4, 950);
    // Levels 1 to 9 make 900; a text comparison would sum level 1 alone.
    EXPECT_FLOAT_EQ(HeadBannerCtrl::PlayerExpFraction(), 0.5f);
    // The level table ends at 10. For level 11 there is no next_exp to divide by, so the fraction
    // is fixed at 1 and a warning is logged.
    SetLevel(11);
    EXPECT_FLOAT_EQ(HeadBannerCtrl::PlayerExpFraction(), 1.f) << "no row for the top level: full, not inf";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "positive next_exp"));
}

TEST_F(HeadBannerTest, TheTextTweenRollsDigitsUntilItReachesTheText) {
    auto go = eng::SceneObject::create("t", &panel->transform());
    auto& text = go->add<eng::Text>();
    eng::tween::text(text, "<b>1234</b>", 0.5f, true, eng::tween::ScrambleMode::Numerals);
    // 13 steps of 0.02 s are 0.26 s, just over half of the 0.5 s. Two of the four digits have
    // settled by then and the other two are random, so the test checks only that they are digits.
    step(13, 0.02f);
    ASSERT_EQ(text.text.size(), std::string("<b>1234</b>").size());
    EXPECT_TRUE(text.text.starts_with("<b>12")) << text.text;
    // The opening tag takes indexes 0 to 2 and the settled "12" indexes 3 and 4, which makes index
    // 5 the first rolling digit.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text.text[5]))) << "the tags are whole, the rest digits";
    step(13, 0.02f);
    EXPECT_EQ(text.text, "<b>1234</b>");
}

// Counts the direct children that are change labels. The bar and the map hold other children too,
// so a plain child count would not do.
int ChangeLabels(const eng::Transform& parent) {
    int n = 0;
    for (int i = 0; i < parent.child_count(); ++i)
        if (HotGameObjectExt::GetHotComponent<ResSimpleItem>(parent.child(i).owner())) ++n;
    return n;
}
int ChangeLabels(const HeadBannerCtrl& bar) { return ChangeLabels(*bar.transform.get()); }

TEST_F(HeadBannerTest, FlyEffectsPlayForCurrenciesOnlyAndEndAfterTwoSeconds) {
    // "xd" is the code of common resource 5. Just this effect exists on disk, so the later call
    // can find its asset.
    FlyEffect("xd");
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    const int children = bar->transform->child_count();
    bar->PlayGetResAnimFly({10, 20, 0}, ResourceType::COMMON, 4);
    // The same id 5 under another type: the type has to be checked as well as the id, or this call
    // would play the effect.
    bar->PlayGetResAnimFly({10, 20, 0}, ResourceType::BreakMaterial, 5);
    step(1);
    EXPECT_EQ(bar->transform->child_count(), children) << "experience and other types fly nothing";
    bar->PlayGetResAnimFly({10, 20, 0}, ResourceType::COMMON, 5);
    step(1);
    ASSERT_EQ(bar->transform->child_count(), children + 1);
    // A new child is appended, so the effect stands at the index equal to the earlier child count.
    eng::Transform& effect = bar->transform->child(children);
    EXPECT_EQ(effect.owner().name(), "ef_ui_huoqjl_xd_zjm_01");
    EXPECT_NEAR(effect.position().x, 10, 1e-3);
    EXPECT_NEAR(effect.position().y, 20, 1e-3);
    step(100, 0.02f);
    EXPECT_EQ(bar->transform->child_count(), children) << "destroyed after 2 s";
}

TEST_F(HeadBannerTest, ChangeLabelsOfAReplyComeHalfASecondApartAndRise) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    // One reply with three changes in order: debris 6/1001, 100 gold gained, 50 of resource 5/3
    // spent. Their slots start at 0, 0.5 and 1 s.
    eng::Json record{{"addResource", {{"common", Gains({{6, 1001, 5, 5}, {5, 2, 1100, 100}})}}},
                     {"subResource", {{"common", {"5,3,50"}}}}};
    record["addResource"]["common"]["static_data"]["6"]["1001"]["params"] = "30,0,4,0,1,2,0";
    // The spent resource needs an entry in the pool before the reply is played; the player starts
    // with 60, of which 50 go.
    UtilResManagerFrame::inst()->pool().CreateResourceData("p-1", {{"r_num", 60}}, Static(5, 3), false);
    bar->PlayMultiResChangeAnimForResRst({0, 0, 0}, record);
    step(1, 0.01f);
    EXPECT_EQ(ChangeLabels(*bar), 0) << "the debris keeps the first slot and shows nothing";
    step(25, 0.02f);  // 0.51 s
    ASSERT_EQ(ChangeLabels(*bar), 1);
    // Gold is the newest child at this moment. The reference is kept, since later labels are added
    // behind it and would change what "last" means.
    eng::Transform& gold = bar->transform->child(bar->transform->child_count() - 1);
    EXPECT_NEAR(gold.local_position().y, 0, 1.5) << "the bar's own origin";
    step(25, 0.02f);  // 1.01 s
    EXPECT_EQ(ChangeLabels(*bar), 2);
    EXPECT_NEAR(gold.local_position().y, 43.75, 1.5) << "rising 100 over 2 s, OutQuad: a quarter of the time, 0.4375 of the way";
    // Gold appeared at 0.5 s and lives until 2.6 s, the spent resource from 1 s until 3.1 s. So
    // both are there at 2.11 s, one at 2.71 s and none at 3.31 s.
    step(55, 0.02f);  // 2.11 s: the gold label is 1.6 s old
    EXPECT_EQ(ChangeLabels(*bar), 2);
    step(30, 0.02f);  // 2.71 s
    EXPECT_EQ(ChangeLabels(*bar), 1) << "each label is destroyed 2.1 s after it appears";
    step(30, 0.02f);
    EXPECT_EQ(ChangeLabels(*bar), 0);
}

// The team's parts of the bar: invitation alerts, team creation, the team
// change refresh and the activities' tip panel.
class HeadBannerTeamTest : public HeadBannerTest {
protected:
    void SetUp() override {
        HeadBannerTest::SetUp();
        // The map presence the team syncs is not part of the bar's world.
        savedTeamHooks = TeamHooks::inst();
        TeamHooks::inst().syncLocalPlayerState.Set([this] { ++syncs; });
    }
    void TearDown() override {
        // The hooks are restored before the base tears down, while the object captured by the
        // counter still exists.
        TeamHooks::inst() = savedTeamHooks;
        HeadBannerTest::TearDown();
    }
    TeamHooks savedTeamHooks;
    int syncs = 0;
    static std::shared_ptr<TeamInvitationData> Invitation(const char* captain) {
        auto data = std::make_shared<TeamInvitationData>();
        data->_CaptainId = captain;
        return data;
    }
    // The alerts that are really in the container, in display order. Compared with the bar's own
    // AlertMsg list it shows where the two differ: after a clear, and after an alert has destroyed
    // itself.
    static std::vector<std::string> AlertCaptains(const HeadBannerCtrl& bar) {
        std::vector<std::string> captains;
        const eng::Transform& box = bar.TeamInvitationContainerGo->transform();
        for (int i = 0; i < box.child_count(); ++i)
            if (auto a = HotGameObjectExt::GetHotComponent<TeamInvitationsCtrl>(box.child(i).owner()))
                captains.push_back(a->CurInvitationData()->_CaptainId);
        return captains;
    }
    // The local player "p-1" (user "u-p-1") leads a team with `other`.
    static std::shared_ptr<TeamData> TeamWith(const char* other) {
        // The local player's user id has to equal the Uid built for "p-1" below, "u-" plus the
        // player id, or the team would not know its own member.
        Player::LocalPlayer().UserID("u-p-1");
        std::vector<std::shared_ptr<AdvPlayerData>> members;
        // The local player comes first and the other one last; the teammate test relies on this
        // when it names MemberList.back().
        for (const char* pid : {"p-1", other}) {
            auto member = std::make_shared<AdvPlayerData>();
            member->Pid = pid;
            member->Uid = std::string("u-") + pid;
            members.push_back(member);
        }
        return testing_support::TeamOf("t-1", "p-1", std::move(members));
    }
};

TEST_F(HeadBannerTeamTest, InvitationsReachTheBarThroughTheNewsCallbacksAndGoByCaptain) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    // Starting the bar is what sets this callback. The test goes through it, as the news manager
    // does, and does not call the bar itself.
    ASSERT_TRUE(news.CallMainCityIntiteAlert);
    // Captain c-1 invites twice. No duplicate is dropped, and the second alert shows whether a
    // removal takes one or both.
    for (const char* captain : {"c-1", "c-2", "c-1"}) news.CallMainCityIntiteAlert(Invitation(captain));
    step(1);
    EXPECT_EQ(AlertCaptains(*bar), (std::vector<std::string>{"c-1", "c-2", "c-1"}));
    ASSERT_EQ(bar->AlertMsg.size(), 3u);
    EXPECT_TRUE(bar->AlertMsg[0]->IsAlert && bar->AlertMsg[0]->Sequence()) << "each alert starts its auto-hide count-down";

    bar->RemoveCertainTeamNewsAlert("c-1");
    step(1);
    EXPECT_EQ(AlertCaptains(*bar), (std::vector<std::string>{"c-2", "c-1"})) << "only the first alert of the captain";
    EXPECT_EQ(bar->AlertMsg.size(), 2u);
    bar->RemoveCertainTeamNewsAlert("nobody");
    EXPECT_EQ(bar->AlertMsg.size(), 2u);

    // An alert that went by itself is still found by its captain and only dropped.
    eng::destroy(*bar->AlertMsg[0]->gameObject.get());
    step(1);
    bar->RemoveCertainTeamNewsAlert("c-2");
    step(1);
    EXPECT_EQ(AlertCaptains(*bar), (std::vector<std::string>{"c-1"}));
    EXPECT_EQ(bar->AlertMsg.size(), 1u);

    // Hidden, the bar still takes the callbacks; a clear forgets the alerts but leaves them shown.
    ViewChange("Shop");
    // The clear empties the bar's list but not the container, so the last alert stays visible and
    // the two counts differ on purpose.
    news.CallMainCityClearAlertMsg();
    EXPECT_TRUE(bar->AlertMsg.empty());
    step(1);
    EXPECT_EQ(AlertCaptains(*bar), (std::vector<std::string>{"c-1"}));
}

TEST_F(HeadBannerTeamTest, AnInvitationDuringABattleIsDropped) {
    auto bar = Start();
    // A real forward is needed here: ViewChange() would tell the manager about a battle, but
    // IsBattleScene() looks at the current view.
    UIRoot::Forward("Battle");
    step(2);
    ASSERT_TRUE(UIUtils::IsBattleScene());
    bar->OnNewTeamMessage(Invitation("c-1"));
    step(1);
    EXPECT_TRUE(bar->AlertMsg.empty());
    EXPECT_TRUE(AlertCaptains(*bar).empty());
}

// The bar's pop-up for an invitation pushed by the server, accepted: the join
// and the answer report, with the heads of t_hero_unlock.
class HeadBannerTeamNewsTest : public HeadBannerTeamTest {
protected:
    void Catalogue() override {
        HeadBannerTeamTest::Catalogue();
        // The table exists already from the base, empty, so it is found by name and filled. Row 3
        // is the captain's face, which later asks for the texture CardHead/cs3.
        for (auto& table : config.extra)
            if (table.name == "t_hero_unlock")
                table.rows = {{"3", "1", "n3", "0", "", "0", "m", "mr", "cs3"}, {"4", "2", "n4", "0", "", "0", "m", "mr", "cs4"}};
    }
};

TEST_F(HeadBannerTeamNewsTest, AnInvitationPushedToTheMainCityIsShownAcceptedAndReported) {
    auto bar = Start();
    Manager()->ShowHeadFrameCommon({});
    ViewChange("MainCity");
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    std::vector<int> totals;
    // The callback is also run at once with the current total, which puts the 0 into the list
    // before any news arrives.
    news.SetMainTotalCountAndDoCallBack([&](int n) { totals.push_back(n); });
    EXPECT_EQ(totals, std::vector<int>{0});

    // Nearly all numbers arrive as strings; InviteTime alone is a number. Watch the state and the
    // origin: "3" and "2" come in here, and the report at the end sends the numbers 1 for agreed
    // and 2.
    const eng::Json invitation = {{"CaptainId", "p2"},        {"CaptainName", "Bob"},
                                  {"CaptainFightingNumber", "1234"}, {"CaptainFaceId", "3"},
                                  {"TeamMenberId", "p-1"},    {"TeamMenberName", "Ann"},
                                  {"TeamMenberFightingNumber", "999"}, {"TeamMenberFaceId", "4"},
                                  {"newsState", "3"},         {"WhosNews", "2"},
                                  {"InviteTime", 1731636040}};
    peer.send_push(team_news::kTeamInvitation, invitation);
    ASSERT_TRUE(pump_until_frozen([&] { return bar->AlertMsg.size() == 1; }));
    step(3);
    auto alert = bar->AlertMsg[0];
    ASSERT_TRUE(alert && alert->gameObject);
    EXPECT_EQ(alert->gameObject->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{600, 188}));
    EXPECT_EQ(alert->InviterName->text, " Bob");
    EXPECT_EQ(alert->InviterFightingNumber->text, ":1234");
    EXPECT_EQ(alert->Lable->text, "L1086");
    EXPECT_TRUE(TextureAsked("CardHead/cs3"));
    // The running count-down is checked before the click, since the check after the click means
    // something only if there was one to cancel.
    ASSERT_TRUE(alert->Sequence()) << "its auto-hide is armed";
    EXPECT_EQ(news.InvitationDataList_InMainCity.size(), 1u);

    eng::Json mine = testing_support::TeamMemberRecord("p-1", "u-1", 1, "Ann");
    eng::Json bob = testing_support::TeamMemberRecord("p2", "u-p2", 5, "Bob");
    // Both answers are prepared before the button is pressed: the join returns a team led by p2
    // with both members, and the report is answered with an empty object.
    peer.reply(team_commands::kAcceptInvitation,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"inviterTeamState", 2},
                              {"teamInfo", testing_support::TeamRecord("t9", "p2", {bob, mine})},
                              {"teamLeaderLocalInfo", bob}}));
    peer.reply(team_news::kChangeMakerState, Rule(Rule::Kind::Now, "", eng::Json::object()));
    alert->AcceptBtn->press();
    EXPECT_FALSE(alert->Sequence()) << "the click cancels the auto-hide";
    step(2);
    EXPECT_FALSE(alert->gameObject) << "hidden and destroyed at the click";

    // The report follows the join, so once it has been sent the join's effects can be checked
    // without another wait.
    ASSERT_TRUE(pump_until_frozen([&] { return !SentOf(team_news::kChangeMakerState).empty(); }));
    EXPECT_EQ(SentOf(team_commands::kAcceptInvitation).at(0)["data"], (eng::Json{{"inviterPlayerId", "p2"}}));
    EXPECT_TRUE(TeamManager::Instance().IsInTeam());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L1093"));
    // In the report the inviter is the one who acted and the local player the one who responds.
    // The invite time goes back unchanged, as a number.
    EXPECT_EQ(SentOf(team_news::kChangeMakerState)[0]["data"], (eng::Json{{"ActionMakerId", "p2"},
                                                                           {"ResponseActionId", "p-1"},
                                                                           {"NewsState", 1},
                                                                           {"InviteTime", 1731636040},
                                                                           {"whosNews", 2}}));
    // The answered invitation has left the main city's queue and stands at the front of the news
    // list, now marked as agreed.
    ASSERT_FALSE(news.InvitationNewsList.empty());
    EXPECT_EQ(news.InvitationNewsList.front()->_CaptainName, "Bob");
    EXPECT_EQ(news.InvitationNewsList.front()->_newsState, TeamInvitationData::TeamNewsState::Agree);
    EXPECT_TRUE(news.InvitationDataList_InMainCity.empty()) << "the queue's head is gone";
    news.SetMainTotalCountAndDoCallBack(nullptr);
    EXPECT_EQ(totals.back(), 1) << "one new news";
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Info, "L1104"); }));
}

TEST_F(HeadBannerTeamTest, CreatingATeamAsksOnlyWithoutOneAndToastsOnlyWhatTheServerMade) {
    auto bar = Start();
    bar->OnClickCreateTeam();
    // The request has no server to answer it, so the success toast L745 must not appear; it
    // depends on the reply and not on the click.
    step(2);
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "L745")) << "no server, no team made: no toast";
    EXPECT_FALSE(TeamManager::Instance().IsInTeam());

    // Now a team exists, and the same click ends at the toast L172 before any request is made.
    testing_support::PlaceTeam(TeamWith("p-2"));
    bar->OnClickCreateTeam();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L172")) << "with a team, nothing is asked";
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "L745"));
}

TEST_F(HeadBannerTeamTest, TheTeamAnswersForItsMembersAndAChangeRefreshesTheHeads) {
    auto bar = Start();
    TeamManager& teams = TeamManager::Instance();
    EXPECT_FALSE(teams.IsInLocalTeam("p-1")) << "no team";
    EXPECT_FALSE(teams.CheckIsTeamLeader("p-1"));
    // The battle has to be the real current view, because RefreshTeamMemberList without a name
    // uses that view to decide whether heads are shown.
    UIRoot::Forward("Battle");
    step(2);
    testing_support::PlaceTeam(TeamWith("p-2"));
    bar->RefreshTeamMemberList(std::nullopt);
    EXPECT_FALSE(bar->PlayerHeadGo->active_self()) << "the battle view shows no heads";
    ASSERT_TRUE(teams.IsInTeam());
    // The local player leads this team, so "the other one" has to be p-2 and not simply the first
    // member.
    EXPECT_EQ(teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam()->Pid, "p-2");
    EXPECT_TRUE(teams.IsInLocalTeam("p-2"));
    EXPECT_FALSE(teams.IsInLocalTeam("p-9"));
    EXPECT_TRUE(teams.CheckIsTeamLeader("p-1"));
    EXPECT_FALSE(teams.CheckIsTeamLeader("p-2"));

    testing_support::PlaceTeam(TeamWith("p-3"));
    bar->RefreshTeamMemberList(std::nullopt);
    EXPECT_FALSE(bar->PlayerHeadGo->active_self()) << "the current view is still the battle";
    // A given view name takes the place of the current one: the battle is still on, but the heads
    // are shown as for the adventure.
    bar->RefreshTeamMemberList("Adventure");
    EXPECT_TRUE(bar->PlayerHeadGo->active_self());
}

TEST_F(HeadBannerTeamTest, TheTeammatesHeadIsDrawnBesideThePlayersAndGoesWithTheTeam) {
    // Templates, conditions and cookies are set up before the bar, because this test draws real
    // heads, which the other team tests do without.
    testing_support::WriteHeadTemplates(device_root / "Resources");
    testing_support::LoadModule<ConditionModule>();
    Cookie::InitCookiesPrivate("p-1");
    auto bar = Start();
    // The teammates hang below the player's own head, so without that head the list is empty. It
    // is read afresh on each call, as a refresh replaces the heads.
    auto mates = [&]() -> std::vector<std::shared_ptr<PlayerHeadCtrl>> {
        std::vector<std::shared_ptr<PlayerHeadCtrl>> out;
        auto self = bar->selfCtrl.lock();
        if (!self) return out;
        const eng::Transform& box = self->TeammateHeadContainer->transform();
        for (int i = 0; i < box.child_count(); ++i)
            if (auto h = HotGameObjectExt::GetHotComponent<PlayerHeadCtrl>(box.child(i).owner())) out.push_back(h);
        return out;
    };
    auto team = TeamWith("p-3");
    team->MemberList.back()->Nickname = "mate";
    testing_support::PlaceTeam(team);
    bar->RefreshTeamMemberList("Adventure");
    ASSERT_TRUE(bar->selfCtrl.lock()) << "the player's own head";
    auto heads = mates();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0]->playerName->text, "mate");
    EXPECT_FALSE(Shown(heads[0]->PlayerExpGo)) << "a teammate's head shows no experience";

    bar->RefreshTeamMemberList("Adventure");
    // The old head goes away with the step, so the count is taken after it; otherwise old and new
    // could both be there.
    step(1);
    EXPECT_EQ(mates().size(), 1u) << "a refresh replaces the teammate's head";
    testing_support::DropTeam();
    bar->RefreshTeamMemberList("Adventure");
    step(1);
    EXPECT_TRUE(mates().empty()) << "no team, no teammate";
}

TEST_F(HeadBannerTeamTest, LeavingATeamAsksFirst) {
    Start();
    TeamManager& teams = TeamManager::Instance();
    teams.PlayerLeaveTeam();
    // The alert box is shared, so its text may be left from something else; the test can only say
    // that it is not the leave question.
    EXPECT_NE(AlertBox::GetInstance()->labelContent->text, "L173") << "no team: nothing";
    testing_support::PlaceTeam(TeamWith("p-2"));
    int closed = 0;
    // Subscribed after the call without a team and before the real one. Closing must be announced
    // once, and only after the OK.
    teams.TeamCloseEnven += [&] { ++closed; };
    teams.PlayerLeaveTeam();
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_TRUE(box->owner().active_self());
    EXPECT_EQ(box->labelContent->text, "L173");
    EXPECT_TRUE(teams.IsInTeam()) << "not before the OK";
    // Runs the box's OK action directly. Leaving, the close event and the one sync of the player's
    // state all hang on it.
    box->onOk();
    EXPECT_FALSE(teams.IsInTeam());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(syncs, 1);
}

TEST_F(HeadBannerTeamTest, EveryResetEndsTheActivityTipPanel) {
    auto bar = Start();
    // The reference turns empty when the object is destroyed, which is how the test sees that the
    // reset ended the panel.
    eng::Ref<eng::SceneObject> tips = eng::SceneObject::create("ActivityTips", &panel->transform());
    ActivityManager::Instance().activityTipsIcon = tips;
    ViewChange("MainCity");
    step(1);
    EXPECT_FALSE(tips);
    ViewChange("Shop");  // nothing shown: nothing to end
    EXPECT_FALSE(ActivityManager::Instance().activityTipsIcon);
}

// Awards flying from an item to the HUD: experience to the head, a counter's
// resource to its counter, the rest to the footer's bag button.
class HeadBannerFlyTest : public HeadBannerTest {
protected:
    void Catalogue() override {
        HeadBannerTest::Catalogue();
        // Gives experience its picture, so that its flying icons can be told from others by the
        // sprite "icon4".
        resourceRows.push_back({"5", "4", "1", "exp", "d", "big;icon4", ""});
    }
    void SetUp() override {
        HeadBannerTest::SetUp();
        bar = Start();
        root = &UIRoot::Instance()->transform.get()->owner();
        // The root's own translation must not move the footer's destination.
        root->transform().set_position({500, 300, 0});
    }
    // Shows an award of 7 pieces and moves it to a world position; that position is where its
    // flight has to start.
    std::shared_ptr<AwardResItemCtrl> Item(ResourceType type, int id, eng::Vec3 world) {
        auto item = AwardResItemCtrl::Show(&panel->transform(), AwardData::InitParse(type, id, 7, -1), true, nullptr,
                                           false, true, true, nullptr);
        item->transform->set_position(world);
        return item;
    }
    // Collects the flying items of one kind among the root's direct children: BezierCurveItem for
    // flights to the head or a counter, CommonCurveItem for those to the bag.
    template <class T>
    std::vector<std::shared_ptr<T>> Flying() const {
        std::vector<std::shared_ptr<T>> found;
        for (int i = 0; i < root->transform().child_count(); ++i)
            if (auto f = HotGameObjectExt::GetHotComponent<T>(root->transform().child(i).owner())) found.push_back(f);
        return found;
    }
    // The award is the first child of the flying item, and its picture sits in the child named
    // "icon".
    static std::string IconOf(const UIBase& flying) {
        eng::Transform& item = flying.transform->child(0);
        return SpriteOf(eng::Ref<eng::Image>(item.find("icon")->owner().get<eng::Image>()));
    }
    static eng::Vec2 Anchored(UIBase& b) { return b.rectTransform()->anchored_position(); }

    std::shared_ptr<HeadBannerCtrl> bar;
    eng::SceneObject* root = nullptr;
};

TEST_F(HeadBannerFlyTest, ExperienceFliesTenIconsFromTheItemToTheHead) {
    eng::Ref<eng::SceneObject> head = eng::SceneObject::create("Head", &bar->PlayerHeadGo->transform());
    head->add<eng::LayoutRect>();
    head->transform().set_position({540, 380, 0});
    Item(ResourceType::COMMON, 4, {530, 320, 0})->ShowReceiveEffect();
    auto icons = Flying<BezierCurveItem>();
    ASSERT_EQ(icons.size(), 10u);
    for (const auto& icon : icons) {
        EXPECT_EQ(Anchored(*icon), (eng::Vec2{530, 320})) << "the item's place as a direction: no root translation";
        EXPECT_EQ(icon->destination, (eng::Vec2{40, 80})) << "the head, as a point of the root";
        EXPECT_EQ(IconOf(*icon), "icon4");
    }
    // 120 steps of 0.02 s are 2.4 s, enough for all ten flights to end.
    step(120, 0.02f);
    EXPECT_TRUE(Flying<BezierCurveItem>().empty()) << "each removes itself on arrival";
}

TEST_F(HeadBannerFlyTest, ACounterResourceFliesToItsCounterAndTheRestToTheBag) {
    Dialogs::Init();
    eng::Ref<eng::SceneObject> bag = eng::SceneObject::create("Bag", &panel->transform());
    bag->transform().set_position({20, -700, 0});
    Dialogs::MainCityFooterDialog()->bag_TF = eng::Ref<eng::Transform>(&bag->transform());

    // The bar has been started but no mode has built its counters. Gold then has no target on the
    // bar and takes the way to the bag, as one item instead of ten icons.
    Item(ResourceType::COMMON, 2, {500, 300, 0})->ShowReceiveEffect();
    ASSERT_EQ(Flying<CommonCurveItem>().size(), 1u) << "no counters built yet: gold goes to the bag";
    EXPECT_TRUE(Flying<BezierCurveItem>().empty());
    // Lets this flight end, so that the counts after the next award include no leftovers.
    step(120, 0.02f);

    Manager()->ShowHeadFrameCommon({});
    auto counter = bar->ResMiniCounter(2);
    ASSERT_TRUE(counter);
    const eng::Vec3 at = counter->transform->position();
    Item(ResourceType::COMMON, 2, {500, 300, 0})->ShowReceiveEffect();
    auto icons = Flying<BezierCurveItem>();
    ASSERT_EQ(icons.size(), 10u);
    // A counter is reached as a point of the root: its world position less the root's 500, 300.
    EXPECT_EQ(icons[0]->destination, (eng::Vec2{at.x - 500, at.y - 300}));
    EXPECT_EQ(IconOf(*icons[0]), "gold_small");
    step(120, 0.02f);

    auto book = Item(ResourceType::SKILLBOOK, 3, {510, 310, 0});
    book->ShowReceiveEffect();
    auto glides = Flying<CommonCurveItem>();
    ASSERT_EQ(glides.size(), 1u);
    // Unlike the counter's, this destination is not shifted by the root: the bag's 20, -700
    // arrives unchanged.
    EXPECT_EQ(glides[0]->destination, (eng::Vec2{20, -700})) << "the bag's world position as a direction";
    EXPECT_EQ(Anchored(*glides[0]), (eng::Vec2{510, 310}));
    auto inside = HotGameObjectExt::GetHotComponent<ResourceItem>(glides[0]->transform->child(0).owner());
    ASSERT_TRUE(inside);
    step(120, 0.02f);

    // The same item as before, with the flag alone changed, so the missing flight can have no
    // other cause.
    book->data()->IsNewCard = true;
    book->ShowReceiveEffect();
    EXPECT_TRUE(Flying<CommonCurveItem>().empty()) << "a new card does not fly";
    EXPECT_TRUE(Flying<BezierCurveItem>().empty());
}

// The adventure map's forms, seen through the tile-map camera.
class HeadBannerAdvTest : public HeadBannerFlyTest {
protected:
    void SetUp() override {
        HeadBannerFlyTest::SetUp();
        mapCam = eng::SceneObject::create("MapCamera");
        mapCam->transform().set_position({0, 0, -10});
        testing_support::BuildTestTileMap(1, 1);
        testing_support::AddMapCamera(*mapCam);
        map = eng::SceneObject::create("Map");
        unit = eng::SceneObject::create("Unit", &map->transform());
        // The map stands at the origin, so the unit's local 3, 4 is its world position too, and
        // the tests can use either.
        unit->transform().set_local_position({3, 4, 0});
    }
    eng::Ref<eng::SceneObject> mapCam, map, unit;
};

TEST_F(HeadBannerAdvTest, TheFlyEffectStandsNinetyAboveTheMapPoint) {
    // "jb" is the code of common resource 2, gold. Experience has no effect, although it has a
    // counterpart in the same type.
    FlyEffect("jb");
    Manager()->ShowHeadFrameCommon({});
    const int children = bar->transform->child_count();
    bar->PlayGetResAnimFlyInAdv({3, 4, 0}, ResourceType::COMMON, 4);
    step(1);
    EXPECT_EQ(bar->transform->child_count(), children) << "experience flies nothing";
    bar->PlayGetResAnimFlyInAdv({3, 4, 0}, ResourceType::COMMON, 2);
    step(1);
    ASSERT_EQ(bar->transform->child_count(), children + 1);
    // The map point is turned into a point of the bar through the map camera. The expected place
    // is worked out the same way, and the 90 is added to it.
    const eng::Vec2 at = UIUtils::WorldToLocalPointInRectangle({3, 4, 0});
    const eng::Vec3 local = bar->transform->child(children).local_position();
    EXPECT_NEAR(local.x, at.x, 1e-3);
    EXPECT_NEAR(local.y, at.y + 90, 1e-3);
    step(100, 0.02f);
    EXPECT_EQ(bar->transform->child_count(), children) << "destroyed after 2 s";
}

TEST_F(HeadBannerAdvTest, EachMapLabelIsFollowedByTheAwardsFlightToTheHud) {
    Dialogs::Init();
    eng::Ref<eng::SceneObject> bag = eng::SceneObject::create("Bag", &panel->transform());
    Dialogs::MainCityFooterDialog()->bag_TF = eng::Ref<eng::Transform>(&bag->transform());
    Manager()->ShowHeadFrameCommon({});
    // The same three changes as in the test on the bar itself, so the two forms can be compared:
    // there debris takes a slot without a label, here it shows one.
    eng::Json record{{"addResource", {{"common", Gains({{6, 1001, 5, 5}, {5, 2, 1100, 100}})}}},
                     {"subResource", {{"common", {"5,3,50"}}}}};
    record["addResource"]["common"]["static_data"]["6"]["1001"]["params"] = "30,0,4,0,1,2,0";
    UtilResManagerFrame::inst()->pool().CreateResourceData("p-1", {{"r_num", 60}}, Static(5, 3), false);
    bar->PlayMultiResChangeAnimForResRstInAdv(unit->transform(), record);
    step(2, 0.01f);
    const eng::Transform& labels = map->transform();
    ASSERT_EQ(ChangeLabels(labels), 1) << "on the map, debris shows its label too";
    // The label is a child of the unit's parent and starts at the unit's local position, so it
    // stays on the map and does not move with the bar.
    EXPECT_EQ(labels.child(labels.child_count() - 1).local_position(), (eng::Vec3{3, 4, 0}));
    auto glides = Flying<CommonCurveItem>();
    ASSERT_EQ(glides.size(), 1u) << "debris has no counter: to the bag";
    EXPECT_EQ(Anchored(*glides[0]), UIUtils::WorldToLocalPointInRectangle(unit->transform().position()));
    EXPECT_TRUE(Flying<BezierCurveItem>().empty());
    step(25, 0.02f);  // 0.51 s
    EXPECT_EQ(ChangeLabels(labels), 2);
    // Ten icons start with the gold label at 0.5 s. They are still under way at 1.01 s when ten
    // more start for the spent resource, which is why the next count is 20.
    EXPECT_EQ(Flying<BezierCurveItem>().size(), 10u) << "gold to its counter";
    step(25, 0.02f);  // 1.01 s
    EXPECT_EQ(ChangeLabels(labels), 3);
    EXPECT_EQ(Flying<BezierCurveItem>().size(), 20u) << "spent wood flies to its counter as well";
}

}  // namespace
}  // namespace card_testing
