// The player head widgets: what the full head draws and its team rules, the
// click on the head, the frame badge rule against the real game server, the
// badge and player subscriptions over the widget's life, the list item and
// the compact head, and the heads the HUD bar and the chat items make.
#include <gtest/gtest.h>

#include "data/Cookie.h"
#include "engine/log.h"
#include "flow/ConditionModule.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerModule.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/team/TeamHooks.h"
#include "tests/support/team_records.h"
#include "tests/support/friend_templates.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/head_templates.h"
#include "tests/support/hud_templates.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIUtils.h"

namespace card_testing {
namespace {

// Taken from the widget itself, so the scripted replies and the request counts below use the same
// command that the widget sends.
const char* const kFrameUnlock = PlayerHeadCtrl::kCheckFrameUnlock;

// The world the heads live in: tables for levels, roles, frames and conditions, the loaded
// modules, and a local player "p-1" at level 6. The hooks, badge nodes and local player are shared
// beyond one test, so a test that changes them has to set its own starting values.
class PlayerHeadTest : public AwardItemsTest {
protected:
    void TearDown() override {
        // The hooks are one shared instance, so without this copy back the empty sync set in SetUp
        // would reach the tests that run later.
        TeamHooks::inst() = savedTeamHooks;
        AwardItemsTest::TearDown();
    }
    TeamHooks savedTeamHooks;
    // Extends the base catalogue. Expected sprites, faces and levels in the tests are worked out
    // from these rows, so a changed row changes results further down.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        std::vector<std::vector<std::string>> levels;
        // Ten levels at 100 experience each. Level 6 therefore starts at 5 * 100 = 500, which the
        // HUD bar test counts on.
        for (int l = 1; l <= 10; ++l) levels.push_back({std::to_string(l), std::to_string(l), "100", ""});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, levels});
        // The local player's role "r2" has the face "h2002".
        config.extra.push_back(
            {"t_hero_unlock",
             {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
             {{"r2", "1", "role", "0", "", "0", "m", "m", "h2002"}}});
        // The table is declared with its columns but holds no rows.
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        // Frames 1 to 4 open at conditions 501 to 504 (levels 10 to 40); frame 3
        // is the local player's.
        config.extra.push_back({"t_HeadFrame",
                                {"id", "name", "describe", "unlockCondition", "image"},
                                {{"1", "f1", "", "501", "frame_a"},
                                 {"2", "f2", "", "502", "frame_b"},
                                 {"3", "f3", "", "503", "frame_c"},
                                 {"4", "f4", "", "504", "frame_d"}}});
        // The rows come from the member at the time of the call, so a derived fixture can change
        // one in its constructor, which gtest runs before SetUp.
        config.extra.push_back({"t_condition",
                                {"id", "rule", "param", "desc"},
                                {{"10001", "level", "1", ""}, conditionRows[0], conditionRows[1], conditionRows[2],
                                 conditionRows[3]}});
    }
    void SetUp() override {
        AwardItemsTest::SetUp();
        testing_support::WriteHeadTemplates(device_root / "Resources");
        // The lookup answers with "L" plus the key, so an expected text such as "L767" shows
        // exactly which language key the widget asked for.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        players = testing_support::LoadModule<PlayerModule>();
        players->OnEnter();
        testing_support::LoadModule<ConditionModule>();
        Cookie::InitCookiesPrivate("p-1");
        // Level 6 lies below the lowest frame condition, 10, so no frame counts as reached until a
        // test raises the level.
        SetLevel(6);
        // The map presence the team syncs on a leave is not part of the heads' world.
        savedTeamHooks = TeamHooks::inst();
        // The save one line up has to come first, or TearDown would put this empty function back
        // instead of the real hook.
        TeamHooks::inst().syncLocalPlayerState.Set([] {});
        // Drops what the set-up logged, so that checks on the log see only what the test body
        // causes.
        log->clear();
    }
    // Changes the level by passing a whole t_player row through the module's normal entry. The row
    // needs "today_online_time": the module throws on a row without it.
    void SetLevel(int level) {
        eng::Json map = PlayerMap("p-1");
        map["player_level"] = level;
        map["today_online_time"] = 0;
        players->ProcessDefaultRespond({{"t_player", map}});
    }
    // Makes a head with fixed arguments, face "h1001" and frame 2, hence the "cs1001" texture and
    // the "frame_b" sprite expected below. A failed creation is reported and the null still
    // returned, because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<PlayerHeadCtrl> Head(const std::string& pid, bool showExp = true, bool showName = true) {
        auto head = PlayerHeadCtrl::Show(&panel->transform(), pid, "h1001", 2, showExp, showName);
        EXPECT_TRUE(head);
        return head;
    }
    // Makes a team out of bare records that carry just a pid and a uid. The leader is named by
    // pid, so it should be one of the members.
    void JoinTeam(const std::string& leader, std::vector<std::string> members) {
        std::vector<std::shared_ptr<AdvPlayerData>> list;
        for (auto& m : members) {
            auto member = std::make_shared<AdvPlayerData>();
            member->Pid = m;
            member->Uid = "u-" + m;
            list.push_back(member);
        }
        testing_support::PlaceTeam(testing_support::TeamOf("t-1", leader, std::move(list)));
    }
    // Counts the requests of the whole test so far. A loop has to compare with the count taken
    // before its own step.
    size_t FrameRequests() { return peer.requests_for(kFrameUnlock).size(); }

    // t_condition rows of the four frames: id, rule, param, desc.
    std::vector<std::vector<std::string>> conditionRows{
        {"501", "level", "10", ""}, {"502", "level", "20", ""}, {"503", "level", "30", ""}, {"504", "level", "40", ""}};
    std::shared_ptr<PlayerModule> players;
};

TEST_F(PlayerHeadTest, InitDrawsTheHeadAndAsksForTheMissingFightingCapacity) {
    // Zero stands for a capacity not known yet, the state in which the player's own head asks the
    // server for it.
    Player::LocalPlayer().model().TotalFighting = 0;
    // The flag is raised before the head exists, so the badge can only be right if the new widget
    // reads the node's present state and does not just wait for a change.
    RedDotManager::playerHead().flag(true);
    auto head = Head("p-1");
    step(2);  // textures load in per-frame batches
    EXPECT_TRUE(TextureAsked("CardHead/cs1001"));
    EXPECT_TRUE(Asked("SettingRole", "frame_b")) << "frame 2's row names the sprite";
    EXPECT_EQ(head->LeaveTeamButtonText->text, "L767");
    EXPECT_TRUE(Shown(head->GO_Red_Anchor)) << "the badge follows the playerHead node";
    EXPECT_TRUE(Shown(head->PlayerExpGo));
    EXPECT_TRUE(Shown(head->selfNameGo));
    EXPECT_TRUE(Shown(head->playerNameGo));
    EXPECT_TRUE(Shown(head->FightingGo));
    EXPECT_EQ(head->PlayerTotalFightingText->text, "0");
    Sent();
    EXPECT_EQ(peer.requests_for(kTotal).size(), 1u) << "the player's own head with no capacity reports it";

    Player::LocalPlayer().model().TotalFighting = 1234;
    // The two false arguments hide the experience and both name parts. They have no say over the
    // fighting part, which is checked separately.
    auto other = Head("p-9", false, false);
    EXPECT_FALSE(Shown(other->PlayerExpGo));
    EXPECT_FALSE(Shown(other->selfNameGo));
    EXPECT_FALSE(Shown(other->playerNameGo));
    EXPECT_TRUE(Shown(other->FightingGo)) << "outside a team the fighting part shows for anyone";
    EXPECT_EQ(other->PlayerTotalFightingText->text, "1234") << "the local player's value";
    Sent();
    EXPECT_EQ(peer.requests_for(kTotal).size(), 1u) << "another player's head asks nothing";

    // The table ends at frame 4. This head was made with frame 2, so the failed lookup must also
    // clear the image, or the old frame would stand for the unknown one.
    other->RefreshFrameIcon(9);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_HeadFrame has no row 9"));
    EXPECT_FALSE(other->frameImage->sprite) << "a frame without a row shows none";
}

// Each row gives a team, the pid whose head is drawn and the four parts expected on it. The
// fighting part belongs to the time outside a team, the leave button to the local player's own
// head inside one, and the leader tag to whichever head shows the leader.
TEST_F(PlayerHeadTest, TeamMarksFollowTheLocalTeam) {
    const struct {
        const char* name;
        const char* leader;
        std::vector<std::string> members;
        const char* head;
        bool fighting, leave, leaderTag, mate;
    } cases[] = {
        {"no team", "", {}, "p-1", true, false, false, false},
        {"the player leads", "p-1", {"p-1", "p-2"}, "p-1", false, true, true, false},
        {"the player follows", "p-2", {"p-1", "p-2"}, "p-1", false, true, false, true},
        {"the teammate leads", "p-2", {"p-1", "p-2"}, "p-2", false, false, true, false},
        {"a stranger", "p-2", {"p-1", "p-2"}, "p-7", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets its team afresh, since a case with the leave button ends with the local
        // player out of the team.
        if (c.members.empty())
            testing_support::DropTeam();
        else
            JoinTeam(c.leader, c.members);
        // The head is made after the team is in place, so the marks checked are those drawn on
        // creation and not the result of a later team event.
        auto head = Head(c.head);
        EXPECT_EQ(Shown(head->FightingGo), c.fighting);
        EXPECT_EQ(Shown(head->LeaveTeamButton), c.leave);
        EXPECT_EQ(Shown(head->teamLeaderTag), c.leaderTag);
        EXPECT_EQ(Shown(head->TeammateImg), c.mate);
        if (c.leave) {
            // The button asks the team manager, which confirms before leaving.
            head->LeaveTeamButton->on_click.invoke();
            AlertBox* box = AlertBox::GetInstance();
            // Stops the test here if no box opened, because calling onOk on it would then prove
            // nothing about the button.
            ASSERT_TRUE(box->owner().active_self());
            EXPECT_TRUE(TeamManager::Instance().IsInTeam()) << "not before the OK";
            box->onOk();
            EXPECT_FALSE(TeamManager::Instance().IsInTeam());
        }
        // Removes the head before the next case, so that one widget at a time hangs on the panel
        // and reacts to team changes.
        eng::destroy_now(*head->gameObject);
    }
}

TEST_F(PlayerHeadTest, TheHeadClickRunsItsActionOrOpensTheSettings) {
    auto head = Head("p-1");
    int clicks = 0;
    // A set action takes the place of the default click, and an empty one brings the default back.
    // The test goes through both states on the same head.
    head->SetOclickHeadAction([&] { ++clicks; });
    head->headBtn->on_click.invoke();
    EXPECT_EQ(clicks, 1);
    // The settings view cannot load in this test world, so the error that names it serves as the
    // sign that the click tried to open it. Here it must be absent.
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "界面加载失败:Setting"));
    head->SetOclickHeadAction({});
    head->headBtn->on_click.invoke();
    EXPECT_EQ(clicks, 1) << "the old action is gone";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "界面加载失败:Setting")) << "none navigates to the settings view";

    // The icon has no member for its button, so the test fetches the component from the icon's own
    // object.
    head->FightingIcon->owner().get<eng::Button>()->on_click.invoke();
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip) << "the fighting icon shows the shared tip";
    EXPECT_EQ(tip->TxtTip->text, "L768");
    EXPECT_EQ(tip->TxtTip->font_size, 34) << "the tip's default size";
    EXPECT_EQ(tip->TxtTip->alignment, eng::Text::Anchor::LowerCenter);
}

// The check takes the highest frame condition the level reaches, asks the server which frames were
// seen, and lights the badge if the condition's position is not in that list. At level 25,
// conditions 501 and 502 are reached; 502 has position 1, "1" is in the list, and the badge stays
// dark.
TEST_F(PlayerHeadTest, TheFrameBadgeTakesTheHighestReachedConditionAndTheServersSeenFrames) {
    const struct {
        int level;
        bool asks;
        bool lit;
    } cases[] = {
        {5, false, false},   // no frame condition reached
        {15, true, true},    // 501: frame position 0 is not among "1,3"
        {25, true, false},   // 502: position 1 is, as a frame id (the rule compares a position with ids)
        {35, true, true},    // 503: position 2 is not
        {45, true, false},   // 504: position 3 is
    };
    // The reply mixes a text "1" with a number 3 on purpose: both have to end up as text in the
    // cookie "1,3" and in unlockCookies.
    peer.reply(kFrameUnlock, Rule(Rule::Kind::Now, "", eng::Json{{"frame", {"1", 3}}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The nodes outlive the head, so a badge lit by the previous case would still be on. The
        // leaf is cleared first and the head node then worked out from it.
        RedDotManager::playerFrame().flag(false);
        RedDotManager::CheckPlayerHeadNode();
        Cookie::InitCookiesPrivate("p-" + std::to_string(c.level));  // a store without the key
        // The level is set before the head is made and checked, as it decides which condition
        // counts as reached.
        SetLevel(c.level);
        auto head = Head("p-1");
        const size_t before = FrameRequests();
        head->CheckPlayerFrameRedNode();
        Sent();
        EXPECT_EQ(FrameRequests(), before + (c.asks ? 1 : 0));
        if (c.asks) {
            // The answer arrives later than the call, and the badge is decided from it, so the
            // checks below have to wait until the list is filled.
            ASSERT_TRUE(pump_until([&] { return !head->unlockCookies.empty(); }));
            EXPECT_EQ(Cookie::GetPrivate(PlayerHeadCtrl::kFrameUnlockCookie), "1,3");
        }
        // At level 5 no request goes out, so the list must still be empty; in the other cases it
        // holds the server's answer.
        EXPECT_EQ(head->unlockCookies, c.asks ? std::vector<std::string>({"1", "3"}) : std::vector<std::string>());
        EXPECT_EQ(RedDotManager::playerFrame().flag(), c.lit);
        EXPECT_EQ(RedDotManager::playerHead().flag(), c.lit) << "the head node takes the frame leaf";
        EXPECT_EQ(Shown(head->GO_Red_Anchor), c.lit) << "and the widget's badge follows it";
        eng::destroy_now(*head->gameObject);
    }
}

// Level 45 would ask for the frames if nothing were stored. A stored "0" does not contain position
// 3 either, yet the badge stays dark: with the cookie present the check neither asks nor lights
// anything.
TEST_F(PlayerHeadTest, AStoredFrameCookieKeepsTheRequestBack) {
    SetLevel(45);
    for (const char* stored : {"0", ""}) {
        SCOPED_TRACE(stored);
        // Written before the head is made, so the check finds the key already there.
        Cookie::SetPrivate(PlayerHeadCtrl::kFrameUnlockCookie, stored);
        auto head = Head("p-1");
        head->CheckPlayerFrameRedNode();
        Sent();
        EXPECT_EQ(FrameRequests(), 0u);
        EXPECT_FALSE(RedDotManager::playerFrame().flag());
    }
}

// A failed request must not leave the cookie behind, because its presence alone would keep every
// later check from asking again.
TEST_F(PlayerHeadTest, AFrameUnlockErrorIsOnlyLogged) {
    peer.reply(kFrameUnlock, Rule(Rule::Kind::Now, "frames unavailable"));
    SetLevel(45);
    auto head = Head("p-1");
    head->CheckPlayerFrameRedNode();
    // The error comes back asynchronously; waiting for its log line makes sure the absence checks
    // below run after the reply was handled.
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "frames unavailable"); }));
    EXPECT_FALSE(Cookie::ExistPrivate(PlayerHeadCtrl::kFrameUnlockCookie));
    EXPECT_FALSE(RedDotManager::playerFrame().flag());
}

class PlayerHeadBadConditionTest : public PlayerHeadTest {
protected:
    // Spoils the param of condition 502. The base fixture has filled the rows by now, and the
    // tables are written later in SetUp, so the bad value gets into them.
    PlayerHeadBadConditionTest() { conditionRows[1][2] = "twenty"; }
};

// Level 25 would reach 502 if its row could be read. Reading stops at that row, so 503 is missing
// too although its own param is fine.
TEST_F(PlayerHeadBadConditionTest, AParamThatIsNoIntegerEndsTheFrameTableThere) {
    SetLevel(25);
    auto head = Head("p-1");
    head->CheckPlayerFrameRedNode();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_condition 502"));
    // The map goes from condition id to required level, here 501 to 10.
    EXPECT_EQ(*head->unlockFrameDic, (std::map<int, int>{{501, 10}})) << "the rows before the bad one stay";
    Sent();
    // Level 25 still passes the 10 of condition 501, which is enough for the request to go out.
    EXPECT_EQ(FrameRequests(), 1u) << "the check goes on with them";
}

TEST_F(PlayerHeadTest, SubscriptionsFollowTheWidgetsLife) {
    Player& local = Player::LocalPlayer();
    // Others may listen to the same event, so the test compares with this starting count and not
    // with fixed numbers.
    const size_t subscribers = local.OnPlayerDataUpdate.size();
    auto head = Head("p-9");
    EXPECT_EQ(local.OnPlayerDataUpdate.size(), subscribers + 1);
    local.model().TotalFighting = 77;
    local.OnPlayerDataUpdate.Invoke();
    EXPECT_EQ(head->PlayerTotalFightingText->text, "77");
    RedDotManager::playerHead().flag(true);
    EXPECT_TRUE(Shown(head->GO_Red_Anchor));

    // Disabling takes the head off the player event. The flag and the capacity are then changed
    // behind its back, to tell a missed event from a refresh on enabling.
    head->gameObject->set_active(false);
    EXPECT_EQ(local.OnPlayerDataUpdate.size(), subscribers);
    RedDotManager::playerHead().flag(false);
    local.model().TotalFighting = 78;
    local.OnPlayerDataUpdate.Invoke();
    EXPECT_EQ(head->PlayerTotalFightingText->text, "77") << "a disabled head hears nothing";
    EXPECT_TRUE(Shown(head->GO_Red_Anchor));

    // Enabling brings badge and number up to date, but does not subscribe to the player event
    // again, so later capacity changes do not reach this head.
    head->gameObject->set_active(true);
    EXPECT_FALSE(Shown(head->GO_Red_Anchor)) << "enabling applies the node's flag";
    EXPECT_EQ(head->PlayerTotalFightingText->text, "78") << "and refreshes the capacity once";
    EXPECT_EQ(local.OnPlayerDataUpdate.size(), subscribers) << "the player subscription comes with Init only";

    // A head set up under an inactive parent and destroyed there, never woken,
    // leaves nothing behind once it is freed.
    auto hidden = eng::SceneObject::create("Hidden", &panel->transform());
    hidden->set_active(false);
    auto parked = PlayerHeadCtrl::Show(&hidden->transform(), "p-9", "h1", 0, false, false);
    ASSERT_TRUE(parked);
    EXPECT_EQ(local.OnPlayerDataUpdate.size(), subscribers + 1);
    // The test's own pointer would keep the widget alive after its object is destroyed, so it is
    // let go first.
    parked.reset();
    eng::destroy_now(*hidden);
    step();
    EXPECT_EQ(local.OnPlayerDataUpdate.size(), subscribers);
    // Raises the event once more to show that it no longer calls into the freed head.
    local.OnPlayerDataUpdate.Invoke();
}

// Level 0 empties the title and hides the level part, and frame 0 hides the frame. The second case
// shows both with real values.
TEST_F(PlayerHeadTest, TheListItemDrawsItsRecord) {
    const struct {
        int level, frame;
        const char* face;
        const char* title;
        bool levelShown, frameShown;
    } cases[] = {{0, 0, "h3003", "", false, false}, {12, 7, "h3004", "12", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto item = UIUtils::CreateUIElement<PlayerHeadItem>(&panel->transform(), PlayerHeadItem::kPath);
        ASSERT_TRUE(item);
        auto frame = item->wrapper()->frame.lock();
        frame->set_url("MainSceneAtlas/home_head_frame_1");  // the template's own atlas
        // The record has to be in place before Bind, which draws from it.
        item->data = PlayerHeadData{"name", c.level, c.face, c.frame};
        item->Bind(eng::rt::Args{});
        step(2);
        // Adding 1 to the pointer skips the leading "h", so "h3003" becomes the texture
        // "CardHead/cs3003".
        EXPECT_TRUE(TextureAsked(std::string("CardHead/cs") + (c.face + 1)));
        EXPECT_EQ(item->wrapper()->title.lock()->content(), c.title);
        EXPECT_EQ(Shown(item->wrapper()->GO_level), c.levelShown);
        EXPECT_EQ(frame->gameObject->active_self(), c.frameShown);
        if (c.frameShown) {
            EXPECT_EQ(frame->sprite(), "home_head_frame_7");
        }
    }
}

// This head takes its level as text and its frame from the main scene atlas by number, unlike the
// full head, which finds the sprite name in t_HeadFrame.
TEST_F(PlayerHeadTest, TheCompactHeadShowsLevelAndFrame) {
    auto head = PlayerAdvHeadCtrl::Show(&panel->transform(), "12", 0, "h1001");
    ASSERT_TRUE(head);
    EXPECT_FALSE(Shown(head->frameImafe)) << "frame 0 hides the frame";
    EXPECT_EQ(head->Lv->text, "LV 12");
    EXPECT_FALSE(head->button->enabled());
    step(2);
    EXPECT_TRUE(TextureAsked("CardHead/cs1001"));

    // The record now names role "r2" and no face. Its t_hero_unlock row has "h2002", which gives
    // the texture "cs2002" checked at the end.
    head->_curData.Pid = "p-2";
    head->_curData.RoleId = "r2";
    head->_curData.FrameId = 4;
    head->_curData.Level = 30;
    head->Bind(eng::rt::Args{});
    EXPECT_TRUE(Shown(head->frameImafe));
    EXPECT_TRUE(Asked("MainSceneAtlas", "home_head_frame_4"));
    EXPECT_EQ(head->Lv->text, "LV 30");
    step(2);
    EXPECT_TRUE(TextureAsked("CardHead/cs2002")) << "the role's face";
}

TEST_F(PlayerHeadTest, TheBarDrawsTheLocalPlayersHeadOnce) {
    // The templates have to be on disk before Startup, which builds the bar from them.
    testing_support::WriteHudTemplates(device_root / "Resources");
    HeadBannerHelper::Startup();
    auto bar = HeadBannerCtrl::inst();
    ASSERT_TRUE(bar);
    Own(5, 4, 350);  // levels 1 to 5 need 500; level 6 needs 100 more
    bar->UpdatePlayerInfoUI();
    auto head = bar->selfCtrl.lock();
    ASSERT_TRUE(head);
    EXPECT_EQ(&head->gameObject->transform().parent()->owner(), bar->PlayerHeadGo.get());
    EXPECT_EQ(head->playerId, "p-1");
    EXPECT_TRUE(Asked("SettingRole", "frame_c")) << "the local player's frame 3";
    step(2);
    EXPECT_TRUE(TextureAsked("CardHead/cs2002"));
    EXPECT_EQ(head->playerLevel->text, "6");
    // The part earned within level 6 is 350 - 500, below zero, and the bar shows it as an empty
    // fill.
    EXPECT_FLOAT_EQ(head->PlayerExpFill->fill_amount(), 0.f) << "350 is short of the 500 below level 6";
    EXPECT_TRUE(Shown(head->selfNameGo));
    EXPECT_EQ(head->selfName->text, "阿明");

    Own(5, 4, 550);
    bar->UpdatePlayerInfoUI();
    EXPECT_EQ(bar->selfCtrl.lock(), head) << "a live head is reused";
    // Now 550 - 500 = 50 of the 100 needed, which makes half a bar.
    EXPECT_FLOAT_EQ(head->PlayerExpFill->fill_amount(), 0.5f);
    head->headBtn->on_click.invoke();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "界面加载失败:Setting")) << "the bar's head opens the settings";

    // Makes the bar forget its head while the old object still hangs below PlayerHeadGo. The next
    // update has to remove that one as well as make another.
    bar->selfCtrl = nullptr;
    bar->UpdatePlayerInfoUI();
    // The old object goes away at the end of a frame, so the children are counted after one step.
    step();
    EXPECT_EQ(bar->PlayerHeadGo->transform().child_count(), 1) << "the old head makes way for the new one";
    // The test still holds the old head, so its address cannot be given to the new one and the
    // comparison is reliable.
    EXPECT_NE(bar->selfCtrl.lock(), head);
}

TEST_F(PlayerHeadTest, AChatHeadOpensThePlayersInfoBox) {
    auto parent = eng::SceneObject::create("PlayerHeadParent", &panel->transform());
    int closes = 0;
    // The last argument is the caller's close action. It is kept for later and runs only when an
    // action in the info box calls for it.
    auto head = HeadBannerHelper::LoadHead(parent, "p-5", "h1001", 2, 3, [&] { ++closes; });
    ASSERT_TRUE(head);
    // The widget's own playerId stays empty; the pid reaches the info box through the click action
    // instead.
    EXPECT_EQ(head->playerId, "");
    EXPECT_FALSE(Shown(head->PlayerExpGo));
    EXPECT_FALSE(Shown(head->selfNameGo));
    // The box is built on the click, so it is early enough to write its templates here.
    testing_support::WriteFriendTemplates(device_root / "Resources");
    const char* states = "main.logic_friend.on_CheckPlayerHeadBox";
    peer.reply(states, Rule(Rule::Kind::Now, "", eng::Json{{"friendState", "False"}}));
    EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
    head->headBtn->on_click.invoke();
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(states).empty(); })) << "the box asks for his states";
    EXPECT_EQ(peer.requests_for(states).back()["data"], (eng::Json{{"friendId", "p-5"}}));
    auto box = PlayerHeadBoxCtrl::Current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->playerId(), "p-5");
    box->OnClickTalk();
    EXPECT_EQ(PlayerHeadBoxCtrl::Current(), box) << "the top bar's box hides the private chat";
    // The duel runs the caller's close action.
    box->OnClickFriendlyFight();
    // Exactly one close over the whole test also shows that neither opening the box nor the talk
    // button ran the action.
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace card_testing
