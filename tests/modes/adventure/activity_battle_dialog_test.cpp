// The activity battle dialog against the real game server: the requirement
// colours, the detail request, the boss cool-down on server time, the deck
// choice, the start checks in order and the state table of the answer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardGroupItemWideCtrl.h"
#include "tests/support/deck_templates.h"
#include "cards/SkillInfo.h"
#include "engine/math.h"
#include "engine/platform.h"
#include "flow/core/Flow.h"
#include "ui/core/UIRoot.h"
#include "tests/support/png_header.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "modes/adventure/AdvActivityBattleInfoDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/adv_battle_templates.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/server_clock.h"

namespace {

using namespace battle_setup_testing;
using testing_support::Cells;

// The tests follow a battle's progress by which of these commands has reached the peer: the detail
// on opening, the state on pressing the battle button, and the start after a state of 0.
constexpr const char* kActivityDetail = AdvActivityBattleInfoDialogCtrl::kDetailCommand;
constexpr const char* kState = AdvActivityBattleInfoDialogCtrl::kStateCommand;
constexpr const char* kStart = "main.logic_battle.on_startActivityBattle";

// Sets up one boss battle, A1 on tile 14 of map m1, with the adventure view entered and a detail
// answer that holds no cool-down. A test then changes the team, decks, clock or canned answers,
// opens the dialog with Open(), and judges it by its widgets, its toasts and the requests the peer
// received. Teams, decks and activities live in singletons, so changes made through them reach the
// dialog without being passed in.
class ActivityBattleDialogTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::adv_battle_templates::WriteTemplates(store());
        testing_support::WriteAwardTemplates(store());
        testing_support::WriteCardScreenTemplates(store());
        testing_support::WriteDeckTemplates(store());
        // Gives the text keys short, distinct texts so that toasts can be told apart. Placeholders
        // show what the dialog passes in: "level {0} {1} {2}" becomes "level #018730 10 #018730".
        // A key without a text comes back as itself, so its toast is counted under the bare key,
        // as with "67".
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            static const std::map<std::string, std::string> texts{
                {"78", "team {0}"},  {"80", "level {0} {1} {2}"}, {"87", "limit {0}"},  {"82", "empty deck"},
                {"83", "no team"},   {"84", "cool-down"},         {"85", "not leader"}, {"86", "not full"},
                {"88", "fighting"},  {"89", "other"}};
            auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        });
        auto& activities = ActivityManager::Instance();
        // Closed is just the starting stage. Tests that depend on the stage put their own activity
        // data in place.
        activities.curActivityData = Activity(ActivityStage::Closed);
        map = std::make_shared<ActivityMapData>();
        map->targetMapId = "m1";
        map->curRoundNum = 1;
        map->maxLevelLimit = 10;
        // Ten minutes, the 600 seconds that the cool-down tests add to the challenge time.
        map->bossChanllengeCd = "00:10:00";
        // The two exploit values differ so that the one shown tells whether the boss or the
        // soldier value was taken.
        map->killBossExploit = 7;
        map->killSoldierExploit = 2;
        // The damage is sent as text on purpose. With 50 hit points and 20 damage, 30 are left for
        // the boss's slider.
        record = AdvActivityBattleData::Parse(
            {{"tileId", 14}, {"id", "A1"}, {"totalHp", 50}, {"totalDamage", "20"}});
        map->AddBattle(record);
        activities.RefreshNewMapData(map);
        peer.reply(kActivityDetail, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // The activity's map data is read in the adventure view: entered
        // without showing a map, so map m1 stays the current one.
        testing_support::award_templates::WriteTemplate(store(), UIWrapper::UIWrapper_AdventureScene::PATH,
                                                        testing_support::adventure_templates::AdventureScene());
        peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "no map in these tests"));
        UIRoot::Forward(AdventureView::Command);
        // The view has to be the current one and done loading before a test opens the dialog.
        ASSERT_TRUE(pump_until(
            [] { return UIRoot::model() && UIRoot::model()->cmd == AdventureView::Command && !UIRoot::loading(); }));
    }
    void TearDown() override {
        // The lookup is set through a static call and would otherwise carry over into other tests.
        HotBehaviour::SetLanguageLookup({});
        BattleSetupTest::TearDown();
    }
    std::vector<Cells> ExtraBattleRows() override {
        // Ties battle A1 to monster m3, which the next method defines. The ids must stay the same
        // in both.
        return {testing_support::BattleInfoRow("A1", "m3", "1", {{"event_id", ""}})};
    }
    // The activity's boss, with two passive skills of its own.
    std::vector<Cells> ExtraMonsterRows() override {
        // The passive skill test looks for 201 and 202 by number, so a change here has to be made
        // there too.
        return {testing_support::BattleMonsterRow("m3", {{"boss", "1"}, {"passiveskill_record", "201,202"}})};
    }
    std::vector<ConfigTable> ExtraTables() override {
        return {ConfigTable{AdvActivityBattleBasicProperty::kTable,
                            {"id", "corps_type", "activityId", "name", "battleFaceId", "path", "halfBodyImg"},
                            {{"A1", "1", "act7", "Ogre", "07", "a/ogre/b", "ogre"},
                             {"A2", "0", "act7", "Imp", "08", "a/imp/b", "imp"}}}};
    }
    // The local player in a team with t1 at these levels.
    void Team(bool lead, bool full, int myLevel = 9, int mateLevel = 9) {
        // Joining comes first, because the team data changed below belongs to the team it creates.
        // Member 0 is the local player p1 and member 1 is t1. When the team is not full t1 is
        // removed last, so mateLevel then has no effect.
        JoinTeam("t1");
        auto& team = *TeamManager::Instance().CurrenTeamCtrl()->TeamData();
        team.TeamId = "team9";
        team.TeamLeaderPlayerId = lead ? "p1" : "t1";
        team.MemberList[0]->Level = myLevel;
        team.MemberList[1]->Level = mateLevel;
        if (!full) team.MemberList.pop_back();
    }
    static std::shared_ptr<ActivityData> Activity(ActivityStage stage) {
        // The team requirement is switched on, which the dialog's team line and start checks rely
        // on. The id act7 is the one expected back in the requests.
        auto data = std::make_shared<ActivityData>();
        data->activityId = "act7";
        data->needTeam = true;
        data->curActivityStage = stage;
        return data;
    }
    std::shared_ptr<AdvActivityBattleInfoDialogCtrl> Open() {
        auto d = AdvActivityBattleInfoDialogCtrl::Show(record);
        // The ASSERT macros of googletest need a function returning void, so a null dialog is
        // merely reported here and still handed to the caller.
        EXPECT_TRUE(d);
        return d;
    }
    // The deck items in child order.
    static std::vector<std::shared_ptr<CardGroupItemWideCtrl>> DeckItems(const AdvActivityBattleInfoDialogCtrl& d) {
        std::vector<std::shared_ptr<CardGroupItemWideCtrl>> out;
        auto& t = d.CardGroupItemListContainerGO->transform();
        for (int i = 0; i < t.child_count(); ++i)
            out.push_back(HotGameObjectExt::GetHotComponent<CardGroupItemWideCtrl>(t.child(i).owner()));
        return out;
    }
    // Gives the numbers of the decks whose selected flag is showing. Comparing the whole list with
    // {1} proves both that deck 1 is marked and that no other deck is.
    static std::vector<int> Marked(const AdvActivityBattleInfoDialogCtrl& d) {
        std::vector<int> out;
        for (const auto& item : DeckItems(d))
            if (item && item->SelectedFlagImg->owner().active_self()) out.push_back(item->CurCardGroup()->Num);
        return out;
    }
    static float ArrowZ(const AdvActivityBattleInfoDialogCtrl& d) {
        // The angle may come back as -90 or as 270 for the same turn, so callers must bring it
        // into one range before comparing.
        return eng::euler_of(d.SelectArrow->transform().local_rotation()).z;
    }
    static float PanelY(const AdvActivityBattleInfoDialogCtrl& d) {
        return d.CardGroupListPanle->transform().local_position().y;
    }
    static bool Grey(const AdvActivityBattleInfoDialogCtrl& d) {
        // The grey look is a material put on the button's image; with no material the button has
        // its normal colours.
        return d.BattleButtonImg->get<eng::Image>()->material != nullptr;
    }

    // Both objects are shared with the activity manager, so a flag set on them here is seen by the
    // code under test. After a sync the map holds a new record, and the old pointer no longer
    // stands for the tile.
    std::shared_ptr<ActivityMapData> map;
    std::shared_ptr<AdvActivityBattleData> record;
};

TEST_F(ActivityBattleDialogTest, OpensWithTheEnemyAndTheRequirementColours) {
    struct Case {
        const char* name;
        std::function<void()> team;
        std::string teamText, levelText;
        bool grey;
    };
    // Green #018730 marks a requirement that is met and red #E60F2E one that is not; one red line
    // is enough to grey the button. The limit of 10 is inclusive: a teammate at level 10 passes,
    // one at 11 turns the level line red even though the local player is at 9.
    const std::vector<Case> cases{
        {"alone below the limit", [] {}, "team #E60F2E", "level #018730 10 #018730", true},
        {"a full team within the limit", [this] { Team(true, true, 9, 10); }, "team #018730",
         "level #018730 10 #018730", false},
        {"a member above the limit", [this] { Team(true, true, 9, 11); }, "team #018730",
         "level #E60F2E 10 #E60F2E", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The team outlives a pass of the loop, so it is dropped before the next case builds its
        // own.
        testing_support::DropTeam();
        c.team();
        auto d = Open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->NeedTeamTipsText->text, c.teamText);
        EXPECT_EQ(d->NeedLevelTipsText->text, c.levelText);
        EXPECT_EQ(Grey(*d), c.grey);
        EXPECT_EQ(d->MonsterNameText->text, "Ogre");
        EXPECT_EQ(d->MonsterLevelText->text, "Lv3");
        EXPECT_TRUE(d->BossMarkImg->active_self());
        // The slider runs to the total of 50 and stands at what is left, 50 - 20 = 30, not at the
        // damage done.
        EXPECT_EQ(d->BossHpSlider->max_value(), 50);
        EXPECT_EQ(d->BossHpSlider->value(), 30);
        EXPECT_TRUE(d->BossDamageTipsText->owner().active_self());
        EXPECT_EQ(d->ExploitValueText->text, "7") << "a boss's exploit";
        ASSERT_EQ(d->StarGoList.size(), 3u);
        EXPECT_TRUE(d->StarGoList[0]->active_self()) << "one star";
        EXPECT_FALSE(d->StarGoList[1]->active_self());
        EXPECT_FALSE(d->BossChallengeCountDownText->owner().active_self());
        ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kActivityDetail).empty(); }));
        // The request is compared as dumped text, so the types of the values count as well:
        // resVersion and mapId must be numbers, battleId text.
        EXPECT_EQ(peer.requests_for(kActivityDetail).back()["data"].dump(),
                  R"({"resVersion":0,"battleId":"A1","playerLevel":9,"activityId":"act7","mapId":0})")
            << "the map id as a number; m1 is none";
        d->OnClickClose();
    }
}

TEST_F(ActivityBattleDialogTest, TheCoolDownFollowsServerTimeNotTheDeviceClock) {
    Team(true, true);
    // Fixes server time at 100000 seconds, the moment the end times below are measured against.
    ASSERT_TRUE(testing_support::set_server_clock(peer, 100000));
    struct Case {
        int64_t challengeTime;
        bool inCd;
    };
    // End = 600 + challenge time: 99500 ends at 100100, 99000 at 99600.
    for (int64_t deviceOffsetMs : {int64_t{0}, int64_t{3600 * 1000}}) {
        // The device clock is set in milliseconds, first equal to server time and then an hour
        // ahead, at 103600 seconds. In the second round an end at 100100 would already be past by
        // the device clock, so a dialog reading that clock would wrongly show no cool-down.
        eng::wall_clock::set_manual(100000 * 1000 + deviceOffsetMs);
        for (const Case& c : {Case{99500, true}, Case{99000, false}}) {
            SCOPED_TRACE(std::to_string(deviceOffsetMs) + " " + std::to_string(c.challengeTime));
            peer.reply(kActivityDetail, Rule(Rule::Kind::Now, "",
                                     eng::Json{{"teamLeaderBossBattleRecord", {{"challenge_time", c.challengeTime}}}}));
            auto d = Open();
            ASSERT_TRUE(pump_until([&] { return d->BossChallengeCountDownText->owner().active_self() == c.inCd; }));
            // Without a cool-down the wait above can end at once, because the text is already
            // hidden. This fixed pause gives the detail answer time to arrive before the state is
            // judged.
            pump_until([] { return false; }, 0.2);
            EXPECT_EQ(d->isInBossChallengeCD, c.inCd);
            EXPECT_EQ(d->BossChallengeCountDownText->owner().active_self(), c.inCd);
            EXPECT_EQ(Grey(*d), c.inCd);
            // The peer keeps the requests of earlier passes, so both counts are taken before the
            // click and compared as differences.
            const size_t asked = peer.requests_for(kState).size();
            const int refused = Toasts("cool-down");
            d->OnClickBattle();
            EXPECT_EQ(Toasts("cool-down"), refused + (c.inCd ? 1 : 0));
            if (c.inCd) {
                // That no request was sent can be shown just by giving one time to appear.
                pump_until([] { return false; }, 0.1);
                EXPECT_EQ(peer.requests_for(kState).size(), asked) << "refused before any request";
            } else {
                EXPECT_TRUE(pump_until([&] { return peer.requests_for(kState).size() > asked; }));
            }
            d->OnClickClose();
            pump_until([] { return false; }, 0.1);
        }
    }
}

TEST_F(ActivityBattleDialogTest, TheCountDownShowsEachSecondAndHidesAtZero) {
    Team(true, true);
    ASSERT_TRUE(testing_support::set_server_clock(peer, 100000));
    // Ends two seconds from now.
    peer.reply(kActivityDetail, Rule(Rule::Kind::Now, "", eng::Json{{"teamLeaderBossBattleRecord", {{"challenge_time", 99402}}}}));
    // 99402 + 600 = 100002, two seconds after the server's 100000.
    auto d = Open();
    // Waits for the count to begin first, so that the later wait for the flag to clear cannot
    // succeed before the cool-down has started.
    ASSERT_TRUE(pump_until([&] { return d->isInBossChallengeCD; }));
    ASSERT_TRUE(pump_until([&] { return d->BossChallengeCountDownText->text == "00:00:01"; }, 3))
        << "N - 1 after the first second";
    EXPECT_TRUE(d->BossChallengeCountDownText->owner().active_self());
    ASSERT_TRUE(pump_until([&] { return !d->isInBossChallengeCD; }, 3));
    EXPECT_FALSE(d->BossChallengeCountDownText->owner().active_self());
    // The end of the count clears the flag and hides the text but leaves the material on the
    // button. The button's look is therefore no measure of whether the cool-down still runs.
    EXPECT_TRUE(Grey(*d)) << "the grey look stays";
}

TEST_F(ActivityBattleDialogTest, StartChecksRefuseInOrder) {
    struct Case {
        const char* name;
        std::function<void()> team;
        std::string toast;
    };
    // The cases follow the order of the checks, and a case meets the requirements tested by the
    // cases before it. The second has a full team without the lead, the third has the lead without
    // a full team, and the last has both but a teammate at 11 against the limit of 10.
    const std::vector<Case> cases{
        {"alone", [] {}, "no team"},
        {"not the leader", [this] { Team(false, true); }, "not leader"},
        {"not full", [this] { Team(true, false); }, "not full"},
        {"a member above the limit", [this] { Team(true, true, 9, 11); }, "limit 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::DropTeam();
        c.team();
        auto d = Open();
        const int toasts = Toasts(c.toast);
        d->OnClickBattle();
        // Read straight after the click without pumping: these refusals are made locally and need
        // no answer from the server.
        EXPECT_EQ(Toasts(c.toast), toasts + 1);
        pump_until([] { return false; }, 0.1);
        // No case here gets past the checks, so the list must stay empty through the whole loop
        // and needs no count taken beforehand.
        EXPECT_TRUE(peer.requests_for(kState).empty());
        d->OnClickClose();
    }
}

TEST_F(ActivityBattleDialogTest, TheStatesAnswerStartsTheTeamsBattleOrSaysWhyNot) {
    struct Case {
        const char* name;
        eng::Json answer;
        std::string toast;  // empty: the battle starts
    };
    // A missing state is treated like -1. The state may also come as text: "5" has no message of
    // its own and gives the general one. State 0 has to stay last, since the refused cases expect
    // that no start request has been sent so far.
    const std::vector<Case> cases{
        {"state 1", {{"state", 1}}, "fighting"},
        {"state -1", {{"state", -1}}, "error"},
        {"no state", eng::Json::object(), "error"},
        {"state 5", {{"state", "5"}}, "other"},
        {"state 0", {{"state", 0}}, ""},
    };
    // One team serves all cases, with the teammate exactly at the limit so that the local checks
    // let the click through.
    Team(true, true, 9, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(kState, Rule(Rule::Kind::Now, "", c.answer));
        auto d = Open();
        // An empty toast marks the case in which the battle starts, so there is nothing to count
        // for it.
        const int toasts = c.toast.empty() ? 0 : Toasts(c.toast);
        const size_t asked = peer.requests_for(kState).size();
        d->OnClickBattle();
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(kState).size() > asked; }));
        // Here the map id goes out as the text "m1", unlike the detail request, which sends a
        // number.
        EXPECT_EQ(peer.requests_for(kState).back()["data"].dump(),
                  R"({"activityId":"act7","teamId":"team9","mapId":"m1","tileId":14})");
        if (!c.toast.empty()) {
            ASSERT_TRUE(pump_until([&] { return Toasts(c.toast) == toasts + 1; }));
            EXPECT_TRUE(peer.requests_for(kStart).empty());
            // A refusal leaves the dialog open, so the test closes it before the next case opens
            // another.
            d->OnClickClose();
            continue;
        }
        ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kStart).empty(); }));
        // The parameters are one comma-separated text in a fixed order: map, tile, battle,
        // activity.
        EXPECT_EQ(peer.requests_for(kStart).back()["data"]["battleParams"], "m1,14,A1,act7");
        EXPECT_EQ(d->curCardgroup, CardGroupManager::inst().GetCurrentPreset());
        // d still holds the controller after the dialog is gone, so the closing is seen by its
        // gameObject reference turning false.
        ASSERT_TRUE(pump_until([&] { return !d->gameObject; })) << "the dialog closes";
    }
}

// The checks made at the click are not enough, because the team can change while the state request
// is under way. The lead is looked at again when the answer comes, and a state of 0 then starts
// nothing for a player who has lost it.
TEST_F(ActivityBattleDialogTest, AnAnswerReachingANonLeaderOrAnEmptyDeckStartsNothing) {
    Team(true, true);
    peer.reply(kState, Rule(Rule::Kind::Now, "", eng::Json{{"state", 0}}));
    auto d = Open();
    // The click passes the local checks while p1 still leads.
    d->OnClickBattle();
    // The lead passes to the teammate before the answer.
    TeamManager::Instance().CurrenTeamCtrl()->TeamData()->TeamLeaderPlayerId = "t1";
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kState).empty(); }));
    // Gives the answer time to be handled, so that the missing start request means a refusal and
    // not an early look.
    pump_until([] { return false; }, 0.3);
    EXPECT_TRUE(peer.requests_for(kStart).empty());
    // The dialog survives the refusal, whereas a started battle would have closed it.
    ASSERT_TRUE(d->gameObject);
    d->OnClickClose();

    // Every deck empty: none is chosen, and the start says so.
    TeamManager::Instance().CurrenTeamCtrl()->TeamData()->TeamLeaderPlayerId = "p1";
    // The groups are held by pointer, so this empties the manager's own decks and not copies. It
    // has to happen before the dialog opens and picks one.
    for (const auto& g : CardGroupManager::inst().GetPresetGroups()) g->Pcids.clear();
    const int toasts = Toasts("empty deck");
    auto e = Open();
    EXPECT_EQ(e->curCardgroup, nullptr);
    // Opening already complains once because no deck could be chosen; the click then adds the
    // second toast waited for below.
    EXPECT_EQ(Toasts("empty deck"), toasts + 1);
    e->OnClickBattle();
    ASSERT_TRUE(pump_until([&] { return Toasts("empty deck") == toasts + 2; }));
    EXPECT_TRUE(peer.requests_for(kStart).empty());
}

TEST_F(ActivityBattleDialogTest, AnEmptyDeckCannotBeChosen) {
    auto& decks = CardGroupManager::inst();
    // Deck 1 gets two cards and deck 2 one, so the number of card items tells which deck is on
    // show.
    decks.GetByNum(1)->Heros = {Card("c1"), Card("c2")};
    decks.GetByNum(2)->Heros = {Card("c3")};
    auto d = Open();
    ASSERT_EQ(d->curCardgroup, CardGroupManager::inst().GetByNum(1));
    EXPECT_EQ(d->CardListContainerGO->transform().child_count(), 2) << "deck 1's two cards";
    // Two slots holding empty ids still count as an empty deck, so having slots is not enough. The
    // deck is added after opening, and the choice by number below finds it all the same.
    AddDeck(3, {"", ""});
    const int toasts = Toasts("empty deck");
    d->OnClickCardGroupItem(3);
    EXPECT_EQ(Toasts("empty deck"), toasts + 1);
    // The refusal comes before the choice is changed, so there is nothing to restore.
    EXPECT_EQ(d->curCardgroup, CardGroupManager::inst().GetByNum(1)) << "the chosen deck stays";
    d->OnClickCardGroupItem(2);
    EXPECT_EQ(d->curCardgroup, CardGroupManager::inst().GetByNum(2));
    EXPECT_EQ(d->CardListContainerGO->transform().child_count(), 1);
}

TEST_F(ActivityBattleDialogTest, TheEnemyShowsItsHalfBodyAndOneItemPerPassiveSkill) {
    // The picture has to be on disk before the dialog opens and asks for it. The row names it
    // "ogre", without an extension.
    testing_support::award_templates::WriteFile(store() / "BuildOut/Textures/ogre.png",
                                                testing_support::png_header(64, 32));
    auto d = Open();
    ASSERT_TRUE(d);
    // The texture arrives some time after opening, so it is waited for.
    ASSERT_TRUE(pump_until([&] { return d->MonsterHalfBodyImg->texture != nullptr; }));
    EXPECT_EQ(d->MonsterHalfBodyImg->texture->name(), "ogre") << "\"ogre\" with \".png\" added";

    auto& skills = d->PassivelSkillContainer->transform();
    std::vector<int> shown;
    for (int i = 0; i < skills.child_count(); ++i) {
        auto item = HotGameObjectExt::GetHotComponent<CardDetailSkillInfoItemCtrl>(skills.child(i).owner());
        ASSERT_TRUE(item && item->CurSkillInfo());
        EXPECT_EQ(item->UnlockStarNum(), 0);
        EXPECT_TRUE(item->CanClick());
        EXPECT_FALSE(item->SkillNameText->owner().active_self()) << "no skill name";
        shown.push_back(item->CurSkillInfo()->ID);
    }
    ASSERT_TRUE(!shown.empty());
    // The expected ids are read from the enemy's own card detail, so the comparison covers the
    // order and holds even if the enemy has more passive skills than the row lists. The two
    // searches at the end make sure that the row's own 201 and 202 are among them.
    std::vector<int> expected;
    for (const auto& [id, skill] : *HotGameObjectExt::GetHotComponent<CardDetailSkillInfoItemCtrl>(
                                        skills.child(0).owner())->CardDetail()->PassiveSkills)
        expected.push_back(skill->ID);
    EXPECT_EQ(shown, expected) << "every passive skill of the enemy, in its order";
    EXPECT_NE(std::find(shown.begin(), shown.end(), 201), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 202), shown.end());
}

TEST_F(ActivityBattleDialogTest, TheDeckListHasOneItemPerDeckWithTheDeckInUseMarked) {
    CardGroupManager::inst().GetByNum(2)->Heros = {Card("c3")};
    auto d = Open();
    ASSERT_TRUE(d);
    const auto items = DeckItems(*d);
    ASSERT_EQ(items.size(), CardGroupManager::inst().GetPresetGroups().size());
    // The dialog's own list has to agree with the items really placed in the container.
    EXPECT_EQ(d->cardGroupItemCtrlList.size(), items.size());
    EXPECT_EQ(Marked(*d), std::vector<int>{1});
    EXPECT_EQ(d->CardGrounpNameText->text, CardGroupManager::inst().GetByNum(1)->Name);
    for (const auto& item : items) EXPECT_EQ(item->CardgroupNameText->text, item->CurCardGroup()->Name);

    // A click on deck 2's item: it marks itself, deck 1's is unmarked.
    for (const auto& item : items)
        if (item->CurCardGroup()->Num == 2) item->btnGroupItem->press();
    // Exactly one mark is left: choosing deck 2 must also take the mark off deck 1, which that
    // item cannot do for itself.
    EXPECT_EQ(Marked(*d), std::vector<int>{2});
    EXPECT_EQ(d->curCardgroup, CardGroupManager::inst().GetByNum(2));
    EXPECT_EQ(d->CardListContainerGO->transform().child_count(), 1);

    // An empty deck's item marks itself, is refused and unmarked again.
    AddDeck(3, {"", ""});
    // The items are made when the dialog opens, so it is closed and opened again to get one for
    // deck 3.
    d->OnClickClose();
    auto e = Open();
    const int toasts = Toasts("empty deck");
    for (const auto& item : DeckItems(*e))
        if (item->CurCardGroup()->Num == 3) item->btnGroupItem->press();
    EXPECT_EQ(Toasts("empty deck"), toasts + 1);
    // Deck 1 is marked again although deck 2 was chosen in the closed dialog: a click there does
    // not change the deck that the next dialog starts with.
    EXPECT_EQ(Marked(*e), std::vector<int>{1});
    EXPECT_EQ(e->curCardgroup, CardGroupManager::inst().GetByNum(1));
}

TEST_F(ActivityBattleDialogTest, TheDeckListSlidesOutAndInInFourTenthsOfASecond) {
    auto d = Open();
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->duration, 0.4f);
    EXPECT_FALSE(d->isShowCardGroupList);
    // Puts the panel at its closed height, so that the first step has the full 300 units to
    // travel.
    d->CardGroupListPanle->transform().set_local_position({0, 300, 0});
    struct Step {
        const char* name;
        std::function<void()> act;
        bool shown;
        float y, z;
    };
    // The steps build on each other, each starting where the one before ended. The toggle is used
    // in both directions, then the open and close calls directly. Choosing deck 1, already the
    // chosen one, just closes the list, and closing a closed list moves nothing.
    const std::vector<Step> steps{
        {"out", [&] { d->OnClickShowCardGroupList(); }, true, 0, 90},
        {"in", [&] { d->OnClickShowCardGroupList(); }, false, 300, -90},
        {"out again", [&] { d->OpenCardGroupList(); }, true, 0, 90},
        {"choosing the chosen deck only slides in", [&] { d->OnClickCardGroupItem(1); }, false, 300, -90},
        {"in while in does nothing", [&] { d->CloseCardGroupList(); }, false, 300, -90},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto chosen = d->curCardgroup;
        const float before = PanelY(*d);
        step.act();
        EXPECT_EQ(d->isShowCardGroupList, step.shown);
        // Half of the 0.4 seconds. The panel must then be more than one unit away from both ends,
        // which rules out a jump.
        advance(0.2);
        // The last step starts and ends at 300, so it has no half-way point to check.
        if (before != step.y) {
            EXPECT_GT(PanelY(*d), std::min(before, step.y) + 1) << "half-way";
            EXPECT_LT(PanelY(*d), std::max(before, step.y) - 1) << "half-way";
        }
        // 0.2 + 0.25 = 0.45 seconds, just past the full duration.
        advance(0.25);
        EXPECT_NEAR(PanelY(*d), step.y, 0.01);
        // Brings both angles into the range from 0 to 360 before comparing: -90 becomes 270, and a
        // reading of 270 stays 270.
        EXPECT_NEAR(std::fmod(ArrowZ(*d) + 360, 360), std::fmod(step.z + 360, 360), 0.01);
        EXPECT_EQ(d->curCardgroup, chosen);
    }
}

TEST_F(ActivityBattleDialogTest, AnInactiveDialogStartsTheCountDownWhenItIsEnabled) {
    Team(true, true);
    ASSERT_TRUE(testing_support::set_server_clock(peer, 100000));
    // The answer is held back until it is released, so that the dialog can be hidden first. 99900
    // + 600 = 100500 leaves 500 seconds of cool-down, far more than the test takes.
    peer.reply(kActivityDetail, Rule(Rule::Kind::Later, "", eng::Json{{"teamLeaderBossBattleRecord", {{"challenge_time", 99900}}}}));
    auto d = Open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kActivityDetail).empty() && d->gameObject->active_self(); }));
    // The answer reaches a hidden dialog (as while its blurred background is taken).
    d->gameObject->set_active(false);
    peer.release_later(1);
    // The callback being set is the sign that the answer was handled and its count-down put off
    // until the dialog is enabled.
    ASSERT_TRUE(pump_until([&] { return static_cast<bool>(d->OnEnableCb); }));
    EXPECT_FALSE(d->isInBossChallengeCD) << "deferred";
    EXPECT_TRUE(d->BossChallengeCountDownText->owner().active_self());
    // While hidden, just the text has been switched on. The flag and the grey button follow when
    // the count-down really starts.
    EXPECT_FALSE(Grey(*d));
    d->gameObject->set_active(true);
    // Checked without pumping: enabling the object runs the callback at once.
    EXPECT_TRUE(d->isInBossChallengeCD);
    EXPECT_TRUE(Grey(*d));
    const int refused = Toasts("cool-down");
    d->OnClickBattle();
    EXPECT_EQ(Toasts("cool-down"), refused + 1);
}

TEST_F(ActivityBattleDialogTest, ABattleTilesFlowOpensWhileTheBattleIsOpenToAChallenge) {
    auto common = AdvActivityBattleData::Parse({{"tileId", 15}, {"id", "A2"}, {"totalHp", 9}, {"totalDamage", 0}});
    ASSERT_TRUE(common);
    map->AddBattle(common);
    auto& activities = ActivityManager::Instance();
    auto bossFlow = ActivityManager::MakeActivityBattleFlow(record, "Ogre camp", "camp_ogre");
    auto commonFlow = ActivityManager::MakeActivityBattleFlow(common, "Imp camp", "camp_imp");
    EXPECT_EQ(bossFlow->name, "Ogre camp");
    EXPECT_EQ(bossFlow->image, "camp_ogre");
    EXPECT_EQ(bossFlow->trigger, FlowTrigger::Target) << "run on arrival at the tile";
    EXPECT_EQ(bossFlow->ui, 1);
    ASSERT_EQ(bossFlow->conditions.size(), 1u);
    struct Case {
        const char* name;
        ActivityStage stage;
        bool commonBeaten, bossBeaten, mapData;
        bool boss, imp;
    };
    // A battle is open while the activity is in its fighting stage, the map's data is held and the
    // battle itself is unbeaten; the boss needs the common enemies beaten as well. In the first
    // case the imp is open and the boss is not; once the imp is beaten the two change places.
    const std::vector<Case> cases{
        {"fighting: the boss waits for the commons", ActivityStage::Fighting, false, false, true, false, true},
        {"fighting, the commons beaten", ActivityStage::Fighting, true, false, true, true, false},
        {"the boss beaten", ActivityStage::Fighting, true, true, true, false, false},
        {"resting", ActivityStage::Resting, false, false, true, false, false},
        {"closed", ActivityStage::Closed, true, false, true, false, false},
        {"no data for the map", ActivityStage::Fighting, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case sets the stage, both beaten flags and the map data anew, so nothing left by the
        // case before it can decide the result.
        activities.curActivityData = Activity(c.stage);
        common->IsBeaten = c.commonBeaten;
        record->IsBeaten = c.bossBeaten;
        if (c.mapData) activities.RefreshNewMapData(map);
        else activities.activityMapDataDic.clear();
        EXPECT_EQ(bossFlow->conditions[0]->Check(nullptr), c.boss);
        EXPECT_EQ(commonFlow->conditions[0]->Check(nullptr), c.imp);
    }
    // The condition reads the record held now: a synced replacement counts.
    activities.RefreshNewMapData(map);
    activities.curActivityData = Activity(ActivityStage::Fighting);
    // Uses tile 15 again, so this record takes the place of common on the map, while the flow was
    // built from common.
    auto synced = AdvActivityBattleData::Parse({{"tileId", 15}, {"id", "A2"}, {"totalHp", 9}, {"totalDamage", 9}});
    synced->IsBeaten = true;
    map->RefreshBattleTileData(synced);
    EXPECT_FALSE(commonFlow->conditions[0]->Check(nullptr));
}

TEST_F(ActivityBattleDialogTest, TheTilesStepOpensTheDialogUnlessAnotherPartyFights) {
    auto flow = ActivityManager::MakeActivityBattleFlow(record, "Ogre camp", "camp_ogre");
    ASSERT_EQ(flow->nodes().size(), 1u);
    // The flow's single node carries an action that can be run directly, without walking to the
    // tile.
    auto step = std::dynamic_pointer_cast<CustomNode>(flow->nodes()[0]);
    ASSERT_TRUE(step && step->action);
    const auto dialogs = [] {
        return HotGameObjectExt::GetHotComponentsInChildren<AdvActivityBattleInfoDialogCtrl>(
                   UIRootCtrl::DefaultPanel()->owner(), true)
            .size();
    };
    std::vector<bool> finished;
    // Another party is fighting: the step shows a toast, opens nothing and reports false.
    record->IsBeating = true;
    const int toasts = Toasts("67");
    step->action([&](bool ok) { finished.push_back(ok); });
    EXPECT_EQ(Toasts("67"), toasts + 1);
    EXPECT_EQ(dialogs(), 0u);
    record->IsBeating = false;
    step->action([&](bool ok) { finished.push_back(ok); });
    EXPECT_EQ(dialogs(), 1u);
    // The refused run reported false and the second true. That true comes as soon as the dialog is
    // open, so the step does not wait for it to be closed.
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kActivityDetail).empty(); })) << "the dialog asks for its detail";
}

// In the adventure view: a synced battle replaces the held record in the list
// and the keyed map, and the tip panel stays only while the fighting lasts.
TEST_F(ActivityBattleDialogTest, InTheAdventureViewASyncReplacesTheHeldRecordAndThePanelFollowsTheStage) {
    auto& activities = ActivityManager::Instance();
    activities.curActivityData = Activity(ActivityStage::Fighting);
    // The current map is m1 because SetUp entered the adventure view without a map of its own.
    ASSERT_EQ(activities.CurActivityMapData(), map);
    EXPECT_EQ(activities.CurMapActivityChallengeMaxLevelLimit(), 10);
    int changed = 0;
    activities.ActivityDataChanged += [&] { ++changed; };
    // The push names tile 14, the tile of the record already held, and sends the beaten flag as
    // the text "True".
    peer.send_push("SYNC_ACTIVITY_BATTLE_DATA",
                   {{"tileData", {{"tileId", 14}, {"id", "A1"}, {"is_beaten", "True"}, {"totalHp", 50}, {"totalDamage", 50}}}});
    ASSERT_TRUE(pump_until([&] { return changed == 1; }));
    // The keyed map uses the tile id as text, hence "14". Both it and the list must hold the new
    // record, or readers of one would see the old state.
    const auto held = map->ActivityBattleDataDic().at("14");
    EXPECT_TRUE(held->IsBeaten);
    EXPECT_EQ(map->ActivityBattleDataList()[0], held) << "the list holds the same record";
    // A1 is the one boss on this map, so its defeat settles the question for the whole map.
    EXPECT_TRUE(activities.IsAllBossKilled());

    eng::Ref<eng::SceneObject> panel = eng::SceneObject::create("ActivityTips");
    activities.activityTipsIcon = panel;
    activities.ShowOrRehreshActivityTipsIcon();
    // Lets a frame pass before the reference is read, so that a removal would have taken effect.
    // The same wait is used after the stage changes.
    step();
    EXPECT_TRUE(panel) << "fighting: the panel stays";
    activities.curActivityData = Activity(ActivityStage::Resting);
    activities.ShowOrRehreshActivityTipsIcon();
    step();
    EXPECT_FALSE(panel) << "the adventure view shows it only while fighting";
}

}  // namespace
