// The drill ground hub and the season match screen against the real game
// server: the match list, the season card and its quiet time after a stale
// end, the fight chain under one mask, buying fights, and the rows and the
// season award dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "engine/platform.h"
#include "engine/ui/toggle.h"
#include "modes/season/DrillGround.h"
#include "modes/season/JingJiMainScene.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/support/jingji_templates.h"
#include "services/guidance/GuidanceConfigData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

using arena_testing::Rule;
using R = JingJiResManager;

// Builds one player row in the server's shape, where the fight count and the rank travel as
// strings and the points as a number. The defaults of 3 fights and 10 points are values the tests
// read back, so changing them breaks the card test's "10".
eng::Json SeasonRow(const std::string& id, int rank, int battles = 3, int integral = 10) {
    return {{"playerId", id},          {"group", "g"},   {"battleNum", std::to_string(battles)}, {"lastBattleTime", "0"},
            {"rankLv", std::to_string(rank)}, {"integral", integral}};
}
// One number serves as both the id and the orderNum, so a test gives a match its position through
// the first argument. The type decides what hangs on the match: type 1 gets the season card, type
// 5 only its toggle.
eng::Json HubMatch(int order, int type, const std::string& name) {
    return {{"id", order}, {"type", type},           {"name", name},      {"desc", ""},     {"icon", ""},
            {"beginTime", ""}, {"endTime", ""}, {"orderNum", order}, {"param", ""}};
}

// Every test here talks to the fake peer: replies are queued first, then the hub, the screen or a
// dialog is opened, then the helpers wait for the traffic to end. Replies have to be in place
// before the step that asks for them.
class SeasonScreensTest : public arena_testing::ArenaDialogTest {
protected:
    void SetUp() override {
        // Text 793 gets a format that wraps its argument in brackets, so a formatted price is easy
        // to tell from the plain key: 50 shows as T793[50] in the buying test.
        formats["793"] = "[{0}]";
        ArenaDialogTest::SetUp();
        testing_support::jingji_templates::WriteJingjiTemplates(store);
        Modules::Add(BattleModule::Command, std::make_shared<BattleModule>());
        // The time manager is one shared instance, so a season state left by an earlier test would
        // leak into the next one. Both the state and the remaining time go back to their start
        // here.
        JingJiTimeManager::inst().set_JingJiState(JingJiState::NOT_JOIN);
        JingJiTimeManager::inst().set_RemainTime(0);
        step();
        // Cleared last, after the first frame, so that a test which searches the log finds only
        // lines of its own making.
        log->clear();
    }
    // Queues a reply that is used up by one request. Tests where the same command is asked
    // repeatedly set a standing rule with peer.reply instead.
    void Answer(const char* command, eng::Json data) { peer.reply_once(command, Rule(Rule::Kind::Now, "", std::move(data))); }
    // Both conditions are needed, since a mask may outlive the last reply by some frames. The
    // assertion sits in a helper, so a timeout marks the test as failed but returns only from
    // here.
    void Settle() { ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && OpenLoadingMasks() == 0; })); }
    // Counts all requests of the command since the test began, which is why looping tests take the
    // number before an action and compare the difference.
    size_t Count(const char* command) { return SentOf(command).size(); }
    // Null while another view is current, so waiting code tests the result before it uses it.
    std::shared_ptr<DrillGroundView> Hub() { return std::dynamic_pointer_cast<DrillGroundView>(UIRoot::current()); }
    // Forwards to the hub with this match list and waits until it settled.
    std::shared_ptr<DrillGroundSceneCtrl> OpenHub(eng::Json matches, const eng::rt::Any& param = {}) {
        // The answer has to be queued before the forward, because the hub asks for its match list
        // while it is being shown.
        Answer(DrillGroundSceneCtrl::kGetInfo, {{"matchInfo", std::move(matches)}});
        UIRoot::Forward(DrillGroundView::Command, param);
        // An EXPECT and not an ASSERT, as a function that returns a value can't use the fatal
        // form. On a timeout the caller may get null and has to stop by itself.
        EXPECT_TRUE(pump_until_frozen([&] { return Hub() && !UIRoot::loading() && rpc->PendingCount() == 0; }));
        return Hub() ? Hub()->wrapper : nullptr;
    }
    // Builds the match screen by itself under a bare parent, for tests of its buttons that need
    // neither the hub nor a match list.
    std::shared_ptr<JingJiMainSceneCtrl> Screen() {
        auto parent = eng::SceneObject::create("ScreenParent");
        parent->add<eng::LayoutRect>();
        return JingJiMainSceneCtrl::Create(&parent->transform());
    }
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
};

TEST_F(SeasonScreensTest, TheHubListsTheMatchesByTheirPositionAndShowsTheFirstCard) {
    // The own row and the season info are asked for by the first match's card while the hub opens,
    // so both replies are queued ahead of it.
    Answer(R::kGetPlayerJingJiInfo, SeasonRow("me", 4));
    Answer(R::kGetJingJiInfo, {{"jingjiState", 1}, {"remainTime", 0}});
    // Positions 2 and 1 of four; 0 and a second 2 name no free position.
    auto hub = OpenHub({HubMatch(2, 5, "B"), HubMatch(1, 1, "A"), HubMatch(0, 1, "zero"), HubMatch(2, 1, "again")});
    ASSERT_TRUE(hub);
    EXPECT_EQ(SentOf(DrillGroundSceneCtrl::kGetInfo).at(0)["data"], eng::Json::object());
    EXPECT_EQ(Text(hub->txtName), "T775");
    // Four matches went in and two remain. B was sent first but has position 2, so it comes after
    // A: the order follows orderNum and not the reply.
    ASSERT_EQ(hub->matchListItemCtrls.size(), 2u);
    EXPECT_EQ(hub->matchListItemCtrls[0]->drillGroundMatchItemData->name(), "A");
    EXPECT_EQ(hub->matchListItemCtrls[1]->drillGroundMatchItemData->name(), "B");
    EXPECT_EQ(hub->matchListItemSelected, hub->matchListItemCtrls[0]);
    EXPECT_TRUE(hub->matchListItemCtrls[0]->LableToggle->is_on());
    EXPECT_EQ(hub->matchListItemCtrls[0]->LableToggle->group(), hub->MatchListToggleGroup.get());
    EXPECT_EQ(hub->matchListItemCtrls[1]->LableToggle->group(), nullptr) << "later toggles stay outside the group";
    // Every dropped match leaves one log line, so position 0 and the second claim on position 2
    // add up to two.
    int skipped = 0;
    for (const auto& e : log->entries()) skipped += e.text.find("no free position") != std::string::npos;
    EXPECT_EQ(skipped, 2);
    // The season card of the type-1 match, filled from the own row.
    auto card = std::dynamic_pointer_cast<JingjiInfoCtrl>(hub->matchListItemCtrls[0]->_matchDescSceneBase);
    ASSERT_TRUE(card);
    EXPECT_EQ(Text(card->txtRank), "4");
    EXPECT_EQ(Text(card->txtIntegral), "10");
    EXPECT_EQ(Text(card->txtEnter), "T779");
    // State 1 in the reply reads as MATCHING. This is also what lets the card enter the match
    // screen further down, where an ended season would be refused.
    EXPECT_EQ(JingJiTimeManager::inst().jingJiState(), JingJiState::MATCHING);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    // Type 5 gets its toggle and no card.
    hub->matchListItemCtrls[1]->LableToggle->set_is_on(true);
    EXPECT_EQ(hub->matchListItemCtrls[1]->_matchDescSceneBase, nullptr);
    // The card enters the match screen, which asks for the ranked list.
    Answer(R::kGetPlayerJingJiList, {{"playersList", {{"me", SeasonRow("me", 4)}}}});
    card->OnClickEnter();
    Settle();
    ASSERT_TRUE(hub->OpenMatchScreen());
    EXPECT_EQ(Count(R::kGetPlayerJingJiList), 1u);
    // The list reply holds a single player, so exactly one row is expected under the content.
    EXPECT_EQ(Children(std::dynamic_pointer_cast<JingJiMainSceneCtrl>(hub->OpenMatchScreen())->goPlayerListContent), 1);

}

// Forwards by hand instead of using OpenHub, because that helper puts a matchInfo key into every
// reply and this test is about a reply that lacks it.
TEST_F(SeasonScreensTest, AReplyWithoutMatchesListsNothingAndClosesTheMask) {
    Answer(DrillGroundSceneCtrl::kGetInfo, eng::Json::object());
    UIRoot::Forward(DrillGroundView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return Hub() && !UIRoot::loading() && rpc->PendingCount() == 0; }));
    EXPECT_TRUE(Hub()->wrapper->matchListItemCtrls.empty());
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

// A guidance step for the hub's scene makes the hub hold a loading mask until its list arrives.
// The test leaves the hub once after the answer and once before it, and checks that the second
// show neither stacks another mask nor leaves one behind.
TEST_F(SeasonScreensTest, TheHubsGuidanceMaskIsTakenOncePerShowAndReleasedOnEveryExit) {
    auto& guidance = GuidanceSystemManager::Instance();
    guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(1, DrillGroundSceneCtrl::kGuidanceScene)};
    const eng::Json list = {{"matchInfo", eng::Json::array()}};
    struct Case {
        const char* name;
        bool answered;  // the list's answer came before the hub was left
    };
    for (const Case& c : {Case{"answered", true}, Case{"in flight", false}}) {
        SCOPED_TRACE(c.name);
        // The single reply serves the first show, and the standing held rule below catches every
        // request after it. Without the single reply the first show's request is held as well.
        if (c.answered) peer.reply_once(DrillGroundSceneCtrl::kGetInfo, Rule(Rule::Kind::Now, "", list));
        peer.reply(DrillGroundSceneCtrl::kGetInfo, Rule(Rule::Kind::Later, "", list));
        // The second case runs after the first one's requests, so the wait below looks for a count
        // above this one.
        const size_t asked = Count(DrillGroundSceneCtrl::kGetInfo);
        UIRoot::Forward(DrillGroundView::Command);
        ASSERT_TRUE(pump_until([&] { return Hub() && !UIRoot::loading() && Count(DrillGroundSceneCtrl::kGetInfo) > asked; }));
        // Answered: nothing is out and the mask is gone. In flight: the one request is held and
        // keeps its mask.
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == (c.answered ? 0 : 1); }));
        EXPECT_EQ(OpenLoadingMasks(), c.answered ? 0u : 1u) << "held for the guidance until the list came";
        // The main city has no template here: the return fails and the hub
        // shows again, asking again.
        UIRoot::Return();
        ASSERT_TRUE(pump_until([&] { return Hub() && !UIRoot::loading(); }));
        // The repeated show adds one held request. In the answered case that makes 1; in the other
        // case the first show's request is still out, which makes 2, yet the mask count has to
        // stay at 1.
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == (c.answered ? 1 : 2); }));
        EXPECT_EQ(OpenLoadingMasks(), 1u) << "one mask for this show";
        // Releases exactly as many replies as are held. In the second case the answer meant for
        // the first show arrives too, and must not upset the mask of the current one.
        peer.release_later(c.answered ? 1 : 2);
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
        // A further second gives a mask that opens or closes late the time to show up in the
        // count.
        advance(1);
        EXPECT_EQ(OpenLoadingMasks(), 0u) << "nothing is left after the hub showed again";
    }
    // The guidance manager is shared by the whole process, so the step is removed before the next
    // test opens a hub.
    guidance.GuidanceStepStack.clear();
}

TEST_F(SeasonScreensTest, AStaleEndAsksOnceAndThenWaitsThirtySeconds) {
    // A fixed time in seconds. The manual clock takes milliseconds, hence the factor of 1000
    // below, while remainTime in the reply stays in seconds.
    const int64_t now = 1'766'000'000;
    eng::wall_clock::set_manual(now * 1000);
    // Standing rules, because the season info is expected to be asked for a second time once the
    // quiet time is over.
    peer.reply(R::kGetPlayerJingJiInfo, Rule(Rule::Kind::Now, "", SeasonRow("me", 4)));
    // No "jingjiState": the season counts as ended.
    peer.reply(R::kGetJingJiInfo, Rule(Rule::Kind::Now, "", eng::Json{{"remainTime", now - 10}}));
    auto hub = OpenHub({HubMatch(1, 1, "A")});
    ASSERT_TRUE(hub);
    EXPECT_EQ(JingJiTimeManager::inst().jingJiState(), JingJiState::END);
    // The end named by the reply lies ten seconds in the past, so it is stale as soon as it
    // arrives. One request is expected for it, not one per frame.
    EXPECT_EQ(Count(R::kGetJingJiInfo), 1u);
    // The manual wall clock doesn't follow the frames, so both are moved by one second per round.
    // After 25 rounds the thirty seconds are not over yet.
    for (int s = 0; s < 25; ++s) {
        eng::wall_clock::advance_ms(1000);
        step(1, 1.0f);
    }
    Settle();
    EXPECT_EQ(Count(R::kGetJingJiInfo), 1u) << "quiet after a stale end";
    // Eight more seconds make 33 in all. The thirty-second limit is crossed once, so the total is
    // 2; a third request would mean that the second stale answer started no new quiet time.
    for (int s = 0; s < 8; ++s) {
        eng::wall_clock::advance_ms(1000);
        step(1, 1.0f);
    }
    Settle();
    EXPECT_EQ(Count(R::kGetJingJiInfo), 2u) << "asked again once the quiet time passed";
    // An ended season refuses the match screen.
    auto card = std::dynamic_pointer_cast<JingjiInfoCtrl>(hub->matchListItemCtrls[0]->_matchDescSceneBase);
    ASSERT_TRUE(card);
    // The refusal is a toast, and the hub keeps no match screen open.
    card->OnClickEnter();
    EXPECT_EQ(Toasts("T776"), 1);
    EXPECT_EQ(hub->OpenMatchScreen(), nullptr);
}

TEST_F(SeasonScreensTest, ComingBackFromABattleOpensTheMatchScreenAfterTheList) {
    peer.reply(R::kGetPlayerJingJiInfo, Rule(Rule::Kind::Now, "", SeasonRow("me", 4)));
    peer.reply(R::kGetJingJiInfo, Rule(Rule::Kind::Now, "", eng::Json{{"jingjiState", 1}, {"remainTime", 0}}));
    peer.reply(R::kGetPlayerJingJiList, Rule(Rule::Kind::Now, "", eng::Json{{"playersList", {{"me", SeasonRow("me", 4)}}}}));
    // The isFromBattle parameter makes the hub open the match screen without a tap on the card,
    // once its match list is there.
    auto hub = OpenHub({HubMatch(1, 1, "A")}, eng::Json{{"isFromBattle", true}});
    ASSERT_TRUE(hub);
    auto screen = std::dynamic_pointer_cast<JingJiMainSceneCtrl>(hub->OpenMatchScreen());
    ASSERT_TRUE(screen);
    // The last sibling is drawn over the others, so the screen's index has to be the child count
    // less one, whatever else the content holds.
    EXPECT_EQ(screen->gameObject->transform().sibling_index(), hub->goMatchContent->transform().child_count() - 1)
        << "on top of the card";
    EXPECT_EQ(Count(R::kGetPlayerJingJiList), 1u);
    EXPECT_EQ(Text(screen->txtRankValue), "4");
    EXPECT_EQ(Text(screen->txtFightTitle), "T781");
    // A return with the screen open closes the screen only.
    std::optional<bool> allowed;
    // The hub answers through the callback whether the return may go on. The optional starts
    // empty, so a callback that is never called can't be taken for a refusal.
    hub->OnSceneWillReturn([&](bool ok) { allowed = ok; });
    EXPECT_EQ(allowed, false);
    // The closed screen needs a frame before the hub reports it as gone. Only after that does a
    // second return get its permission.
    step();
    EXPECT_EQ(hub->OpenMatchScreen(), nullptr);
    hub->OnSceneWillReturn([&](bool ok) { allowed = ok; });
    EXPECT_EQ(allowed, true);

}

// The season is already over before the hub opens. The only match has type 5, which gets no season
// card, so the toast has to come from the return from battle and not from a card's button.
TEST_F(SeasonScreensTest, ComingBackFromABattleWhenTheSeasonEndedToasts) {
    peer.reply(R::kGetPlayerJingJiInfo, Rule(Rule::Kind::Now, "", SeasonRow("me", 4)));
    peer.reply(R::kGetJingJiInfo, Rule(Rule::Kind::Now, "", eng::Json{{"jingjiState", 2}, {"remainTime", 0}}));
    JingJiTimeManager::inst().set_JingJiState(JingJiState::END);
    auto hub = OpenHub({HubMatch(1, 5, "other")}, eng::Json{{"isFromBattle", true}});
    ASSERT_TRUE(hub);
    EXPECT_EQ(Toasts("T776"), 1);
    EXPECT_EQ(hub->OpenMatchScreen(), nullptr);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

// A tap on fight runs a chain: the own row for the fights left, the season info, the begin-fight
// request, then the battle request. Each case breaks the chain at one step, and the mask opened by
// the tap has to close wherever it ends.
TEST_F(SeasonScreensTest, EveryPathOfTheFightChainClosesItsMask) {
    struct Case {
        const char* name;
        int battles;
        std::optional<eng::Json> info;  // none: the request fails
        std::optional<eng::Json> fight;  // none: not asked (or fails when `fightFails`)
        bool fightFails = false;
        // Null means that the case makes no claim about toasts, as for a season not joined or a
        // request that fails.
        const char* toast = nullptr;
        // True only where an opponent id comes back, the one outcome that goes on to the battle
        // request.
        bool battle = false;
    };
    // State 1 is the only one that leads on to the fight request. There, a reply without the
    // opponent key or of another type gives T784, while a key that is present but empty or null
    // gives T785.
    const Case cases[] = {
        {"no fights left", 0, std::nullopt, std::nullopt, false, "T782"},
        {"ended", 3, eng::Json{{"jingjiState", 2}, {"remainTime", 5}}, std::nullopt, false, "T783"},
        {"not joined", 3, eng::Json{{"jingjiState", 0}, {"remainTime", 5}}, std::nullopt},
        {"info without its state", 3, eng::Json{{"remainTime", 5}}, std::nullopt},
        {"info fails", 3, std::nullopt, std::nullopt},
        {"no opponent key", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json::object(), false, "T784"},
        {"not a map", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json("busy"), false, "T784"},
        {"empty opponent", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json{{"enemyPlayerId", ""}}, false, "T785"},
        {"null opponent", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json{{"enemyPlayerId", nullptr}}, false, "T785"},
        {"fight fails", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json(), true},
        {"an opponent", 3, eng::Json{{"jingjiState", 1}, {"remainTime", 5}}, eng::Json{{"enemyPlayerId", "p9"}}, false, nullptr, true},
    };
    // The battle request is left unanswered on purpose: the chain is followed up to that request,
    // and no battle starts inside this test.
    peer.reply("main.logic_player.on_getBattlePlayer", Rule(Rule::Kind::Never));
    auto screen = Screen();
    ASSERT_TRUE(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // One screen serves all cases and the counts keep growing, so each case compares against
        // its own starting numbers.
        const size_t infos = Count(R::kGetJingJiInfo), fights = Count(jingji::kBeginFight);
        const size_t battles = Count("main.logic_player.on_getBattlePlayer");
        Answer(R::kGetPlayerJingJiInfo, SeasonRow("me", 4, c.battles));
        // Without fights left the chain stops at the own row. A reply queued for the season info
        // would then stay unused and be handed to the next case.
        if (c.battles > 0) {
            if (c.info) Answer(R::kGetJingJiInfo, *c.info);
            else peer.reply_once(R::kGetJingJiInfo, Rule(Rule::Kind::Now, "closed"));
        }
        // The failing case carries a null reply in its fight field, so this flag has to be tested
        // first or that null would be sent as a successful answer.
        if (c.fightFails) peer.reply_once(jingji::kBeginFight, Rule(Rule::Kind::Now, "busy"));
        else if (c.fight) Answer(jingji::kBeginFight, *c.fight);
        screen->OnClickFight();
        // Checked before any frame runs: the mask opens within the tap itself, and it is the only
        // one for the whole chain.
        EXPECT_EQ(OpenLoadingMasks(), 1u);
        // Waits for the mask alone and not with Settle, because in the last case the battle
        // request stays pending for good.
        ASSERT_TRUE(pump_until_frozen([&] { return OpenLoadingMasks() == 0; }));
        EXPECT_EQ(Count(R::kGetJingJiInfo) - infos, c.battles > 0 ? 1u : 0u);
        // A request that fails was still sent, so it counts as one, the same as an answered one.
        EXPECT_EQ(Count(jingji::kBeginFight) - fights, (c.fight || c.fightFails) ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        EXPECT_EQ(Count("main.logic_player.on_getBattlePlayer") - battles, c.battle ? 1u : 0u);
        if (c.fight || c.fightFails) {
            EXPECT_EQ(SentOf(jingji::kBeginFight).back()["data"], eng::Json::object());
        }
    }
}

// Buying takes two requests: the first asks for an offer and opens the dialog, the second, sent
// from the dialog, does the purchase. A refusal of either toasts and changes nothing else.
TEST_F(SeasonScreensTest, BuyingFightsShowsOneDialogAndRefreshesTheCount) {
    auto screen = Screen();
    ASSERT_TRUE(screen);
    // Looks the dialogs up anew on each call, so the checks see what is open at that moment.
    auto dialogs = [] { return LiveDialogs<JingjiPurchaseDialogCtrl>(); };
    // Refusals toast and open nothing.
    for (const auto& [reply, toast] : {std::pair{eng::Json(""), "T792"}, std::pair{eng::Json("no"), "T787"}}) {
        // An offer is an object; a string is a refusal. The empty one has its own toast, T792, and
        // any other text such as "no" gives T787.
        Answer(jingji::kAddBattleTimes, reply);
        screen->OnClickPurchaseButton();
        Settle();
        EXPECT_EQ(Toasts(toast), 1);
        EXPECT_TRUE(dialogs().empty());
    }
    // A request that fails outright is told apart from a refusal by a third toast, T788.
    peer.reply_once(jingji::kAddBattleTimes, Rule(Rule::Kind::Now, "down"));
    screen->OnClickPurchaseButton();
    Settle();
    EXPECT_EQ(Toasts("T788"), 1);
    // A price offer, twice: one dialog.
    for (int i = 0; i < 2; ++i) {
        // The third part of the cost is the price shown, here 50. The two counts fill the line for
        // the purchases as 2/5, placed right after the key T794.
        Answer(jingji::kAddBattleTimes, {{"cost", "5,1,50"}, {"last_time", 2}, {"all_times", 5}});
        screen->OnClickPurchaseButton();
        Settle();
    }
    ASSERT_EQ(dialogs().size(), 1u);
    auto dialog = dialogs().front();
    EXPECT_EQ(dialog->gameObject->name(), "PurchaseDialogCtrl");
    EXPECT_EQ(Text(dialog->YuanBaoNumber), "T793[50]");
    EXPECT_EQ(Text(dialog->LastTimes), "T7942/5");
    // With only two parts there is no price to show, so the label is emptied and doesn't keep the
    // 50 of the earlier offer.
    dialog->SetVlaue({{"cost", "5,1"}, {"last_time", 2}, {"all_times", 5}});
    EXPECT_EQ(Text(dialog->YuanBaoNumber), "") << "a cost without its count";

    Answer(jingji::kPurchaseTime, "no");
    dialog->OnPurchaseBtnClick();
    Settle();
    EXPECT_EQ(Toasts("T795"), 1);
    EXPECT_FALSE(IsNone(dialog)) << "stays open";
    peer.reply_once(jingji::kPurchaseTime, Rule(Rule::Kind::Now, "down"));
    dialog->OnPurchaseBtnClick();
    Settle();
    EXPECT_EQ(Toasts("T797"), 1);
    // Success is an object with the new number of fights. It closes the dialog and is written into
    // the screen's remaining count, so the screen needs no request of its own.
    Answer(jingji::kPurchaseTime, {{"battleTimes", 3}});
    dialog->OnPurchaseBtnClick();
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_EQ(Toasts("T796"), 1);
    EXPECT_EQ(Text(screen->txtRemainBattleNumValue), "3");
    EXPECT_EQ(SentOf(jingji::kPurchaseTime).back()["data"], eng::Json::object());
}

// The replies are held back so that the second tap falls while the first purchase is still out.
// Both a refusal and a failure have to free the button again.
TEST_F(SeasonScreensTest, ASecondTapWhileAPurchaseIsOutBuysNothing) {
    auto screen = Screen();
    ASSERT_TRUE(screen);
    Answer(jingji::kAddBattleTimes, {{"cost", "5,1,50"}, {"last_time", 2}, {"all_times", 5}});
    screen->OnClickPurchaseButton();
    Settle();
    const auto dialogs = LiveDialogs<JingjiPurchaseDialogCtrl>();
    ASSERT_EQ(dialogs.size(), 1u);
    auto dialog = dialogs.front();
    struct Case {
        const char* name;
        Rule answer;
        const char* toast;
    };
    const std::vector<Case> cases{{"refused", Rule(Rule::Kind::Later, "", eng::Json("no")), "T795"},
                                  {"failed", Rule(Rule::Kind::Later, "down"), "T797"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Count(jingji::kPurchaseTime);
        peer.reply(jingji::kPurchaseTime, c.answer);
        dialog->OnPurchaseBtnClick();
        // Waits until the first request has reached the server, so the second tap is surely made
        // during a purchase.
        ASSERT_TRUE(pump_until([&] { return Count(jingji::kPurchaseTime) == before + 1; }));
        dialog->OnPurchaseBtnClick();
        // Half a second for a wrongly sent second request to arrive; comparing at once could miss
        // it.
        advance(0.5f);
        EXPECT_EQ(Count(jingji::kPurchaseTime), before + 1) << "one purchase in flight";
        // Only one reply is released. A second request in flight would remain pending, and Settle
        // would then fail.
        peer.release_later(1);
        Settle();
        EXPECT_EQ(Toasts(c.toast), 1);
    }
    // Once answered, a tap buys again.
    Answer(jingji::kPurchaseTime, {{"battleTimes", 4}});
    // The single reply queued above goes ahead of the standing held rule left by the failed case,
    // so this purchase is answered at once.
    const size_t before = Count(jingji::kPurchaseTime);
    dialog->OnPurchaseBtnClick();
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_EQ(Count(jingji::kPurchaseTime), before + 1);
    EXPECT_EQ(Text(screen->txtRemainBattleNumValue), "4");
}

TEST_F(SeasonScreensTest, RowsAndTheAwardDialogShowTheSeasonStanding) {
    auto parent = eng::SceneObject::create("Rows");
    // Battle records: the change signed, the time with slashes.
    for (const auto& [change, shown] : {std::pair{12, "+12"}, std::pair{0, "0"}, std::pair{-7, "-7"}}) {
        auto item = JingJiBattleRecordListItemCtrl::Create(&parent->transform());
        ASSERT_TRUE(item);
        // Only the change of points varies. A gain gets a plus sign, a loss keeps its minus, and
        // zero shows without a sign.
        eng::Json record = {{"isAttack", true}, {"changeIntegral", change}, {"isVictory", false},
                            {"battleTime", "2024-05-01 10:00"}, {"enemyPlayerId", "a"}};
        const eng::Json enemy = {{"player_id", "a"}, {"uid", "u"}, {"role_id", ""}, {"sex", 1}, {"frame_id", "0"},
                                 {"player_nickname", "na"}, {"petId", ""}, {"total_fighting", 10},
                                 {"total_fighting_update_time", 0}, {"player_level", 3},
                                 {"total_discovery_progress", 0}, {"isRobot", "false"}};
        item->RefreshUI(std::make_shared<JingJiBattleRecordData>(record, enemy));
        EXPECT_EQ(Text(item->txtEnemyPlayerName), "na");
        EXPECT_EQ(Text(item->txtIntegralInfoChangeValue), shown);
        // The dashes of the date become slashes and the time of day is left as it is.
        EXPECT_EQ(Text(item->txtBattleTime), "2024/05/01 10:00");
        EXPECT_EQ(Text(item->txtIntegralInfoTitle), "T777");
    }
    // Player rows: medals for 1..3 leave the rank text alone.
    for (const auto& [rank, text, medal] : {std::tuple{1, "text", true}, std::tuple{3, "text", true},
                                            std::tuple{4, "4", false}, std::tuple{0, "0", false}}) {
        auto item = JingJiPlayerInfoItemCtrl::Create(&parent->transform());
        ASSERT_TRUE(item);
        // "text" is what the template itself holds. For ranks 1 and 3 it must still be there, as
        // the medal stands for the number; ranks 4 and 0 show their number and hide the medal
        // frame.
        item->RefreshUI(std::make_shared<PlayerJingJiInfo>(SeasonRow("me", rank), nullptr));
        EXPECT_EQ(Text(item->txtRank), text) << rank;
        EXPECT_EQ(item->rawImgFrame->owner().active_self(), medal) << rank;
    }
    // Bands: a range shows its numbers, a single rank of 2 its medal.
    auto band = JingJiSeasonAwardListItemCtrl::Create(&parent->transform());
    band->RefreshUI(std::make_shared<JingJiSeasonAwardData>(
        eng::Json{{"id", 1}, {"seasonIndex", 1}, {"groupId", 1}, {"minRankLv", 4}, {"maxRankLv", 10}}));
    EXPECT_EQ(Text(band->txtRank), "4-10");
    EXPECT_FALSE(band->rawImgFrame->owner().active_self());

    // The size of the first number is 1.2 times the given text size: 36 becomes 43.2. The other
    // arguments are the experience held, the experience needed and the level.
    EXPECT_EQ(JingJiSeasonAwardListCtrl::ExperienceText(36, 120, 300, 12),
              "<size=43.2>120</size>/ <color=#ff9b8e>300</color>      Lv.12");

    // The own rank 5 takes the awards of its band, at 0.7.
    auto faces = eng::SceneObject::create("Faces");
    JingJiSeasonAwardListItemCtrl::ShowAwards(&faces->transform(), {AwardData::InitParseStr("5,1,20")});
    ASSERT_EQ(Children(faces), 1);
    EXPECT_FLOAT_EQ(faces->transform().child(0).local_scale().x, 0.7f);
    // The lower rank serves as the id too, so bands built here have distinct ids as long as they
    // start at different ranks.
    auto bands = [](int min, int max) {
        return eng::Json{{"id", min}, {"seasonIndex", 1}, {"groupId", 1}, {"minRankLv", min}, {"maxRankLv", max}};
    };
    peer.reply(R::kGetSeasonAwardList,
               Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {bands(1, 1), bands(2, 2), bands(3, 3), bands(4, 10)}}}));
    peer.reply(R::kGetPlayerJingJiInfo, Rule(Rule::Kind::Now, "", SeasonRow("me", 5)));
    // Rank 5 lies in the band from 4 to 10, the last of the four, so this dialog has an own award
    // to describe.
    auto dialog = JingJiSeasonAwardListCtrl::Create(&parent->transform());
    ASSERT_TRUE(dialog);
    dialog->Show();
    Settle();
    EXPECT_EQ(Text(dialog->txtName), "T798");
    EXPECT_EQ(Text(dialog->txtSelfAwardDesc), "T802");
    EXPECT_EQ(Text(dialog->txtPlayerRankalValue), "5");
    EXPECT_EQ(Children(dialog->goAwardListContent), 4);
    // The second child has to be the band from 2 to 2, which shows that the rows keep the order of
    // the bands.
    auto shown = HotGameObjectExt::GetHotComponent<JingJiSeasonAwardListItemCtrl>(dialog->goAwardListContent->transform().child(1).owner());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->jingJiSeasonAwardData->minRankLv, 2) << "in band order";

    // Rank 0: no own award.
    peer.reply(R::kGetPlayerJingJiInfo, Rule(Rule::Kind::Now, "", SeasonRow("me", 0)));
    // A new dialog is made so that nothing from the rank 5 one remains. Rank 0 lies below the
    // lowest band, which starts at 1, so no band matches and the award content stays empty.
    auto unranked = JingJiSeasonAwardListCtrl::Create(&parent->transform());
    unranked->Show();
    Settle();
    EXPECT_EQ(Text(unranked->txtSelfAwardDesc), "T801");
    EXPECT_EQ(Children(unranked->goSelfAwardContent), 0);
}

}  // namespace

namespace {

TEST_F(SeasonScreensTest, TheAwardDialogShowsTheExperienceTowardTheNextLevel) {
    // Describes the resource of type 5 and id 4. The reply below files it under the same two keys,
    // next to the amount held, so the keys and this row have to agree.
    const eng::Json staticRow = {{"r_type", "5"}, {"r_id", 4}, {"name", "exp"}, {"desc", "d"}, {"img", "big;small"},
                                 {"params", ""},  {"forward", "7"}, {"rarity", 1}};
    struct Case {
        // The experience needed for the next level. Zero is the edge case, where a plain division
        // for the fill would have no result.
        int need;
        std::string experience;
        float fill;
        std::string detail;
    };
    // The template's text is of size 20.
    const Case cases[] = {{300, "<size=24>120</size>/ <color=#ff9b8e>300</color>      Lv.12", 0.4f, "T803120/300"},
                          {0, "<size=24>120</size>/ <color=#ff9b8e>0</color>      Lv.12", 1.0f, "T803120/0"}};
    auto parent = eng::SceneObject::create("Dialogs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        // The local player supplies the level and the experience needed; the experience held comes
        // from the resource reply instead.
        PlayerModel me;
        me.PlayerID = "me";
        me.RoleId = "1001";
        me.Level = 12;
        me.NextNeedExp = c.need;
        Player::InitLocalPlayer(me);
        peer.reply_once("main.logic_res.on_getPlayerRes",
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"dynamic_data", {{"5", {{"4", {{"r_num", 120}}}}}}},
                                       {"static_data", {{"5", {{"4", staticRow}}}}}}));
        auto dialog = JingJiSeasonAwardListCtrl::Create(&parent->transform());
        ASSERT_TRUE(dialog);
        // Called directly and not through Show, so only the player's part is filled and no replies
        // for the season's awards are needed.
        dialog->RefreshPlayerInfo();
        Settle();
        EXPECT_EQ(Text(dialog->txtPlayerLevel), "12");
        EXPECT_EQ(Text(dialog->txtExperience), c.experience);
        // 120 of 300 fills 0.4 of the bar. With nothing needed the bar is full.
        EXPECT_FLOAT_EQ(dialog->ImgLvFill->fill_amount(), c.fill);
        EXPECT_EQ(Text(dialog->headDetailInfoText), c.detail);
    }
}

}  // namespace

namespace {

// The match screen also has a view of its own. Opened that way it has to ask for the ranked list
// by itself, once, and show the same rank and title as it does inside the hub.
TEST_F(SeasonScreensTest, TheViewJingJiFillsItsScreenAsTheHubDoes) {
    Answer(R::kGetPlayerJingJiList, {{"playersList", {{"me", SeasonRow("me", 6)}}}});
    UIRoot::Forward(JingJiMainView::Command);
    // Looks at the current view on every call, since the view changes while the forward runs and
    // is null here until the right one is current.
    auto view = [] { return std::dynamic_pointer_cast<JingJiMainView>(UIRoot::current()); };
    ASSERT_TRUE(pump_until_frozen([&] { return view() && !UIRoot::loading() && rpc->PendingCount() == 0; }));
    ASSERT_TRUE(view()->wrapper);
    EXPECT_EQ(Count(R::kGetPlayerJingJiList), 1u);
    EXPECT_EQ(Text(view()->wrapper->txtRankValue), "6");
    EXPECT_EQ(Text(view()->wrapper->txtFightTitle), "T781");
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

}  // namespace
