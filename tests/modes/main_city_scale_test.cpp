// The city-level screen against the game server: the scale answer and its
// cards, the progress, browsing the levels, the award box and its claim, the
// level-up with its animation sequence, the mission cards and the mission
// dialog that completes a mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "tests/modes/main_city_scale_fixture.h"

namespace {

using modes_testing::MainCityScaleFixture;
using modes_testing::Rule;
namespace scale = testing_support::maincity_scale_templates;
using Ctrl = MainCityScaleSceneCtrl;

// Drives the city-level screen by queueing the server's answer, entering or pressing, and then
// reading the controller and its widgets. An answer must be queued before the action that asks for
// it, and it serves one request; otherwise the fixture's standing level-1 answer is used. Replies
// come in real time, so tests pump until an effect shows, while animations run on virtual time and
// are stepped by advance. Toasts are read from the log, which is cleared wherever an earlier toast
// with the same text would satisfy a later check.
class MainCityScaleTest : public MainCityScaleFixture {
protected:
    static size_t Cards(const eng::Ref<eng::SceneObject>& column) { return Items<MainCityMissionCardCtrl>(column).size(); }
    static size_t Backgrounds(const eng::Ref<eng::SceneObject>& column) {
        return Items<MainCityMissionBgCtrl>(column).size();
    }
    // Answers the next scale request with `reply` and enters the screen.
    Ctrl* EnterWith(const eng::Json& reply) {
        // Queued before entering, because entering sends the request at once.
        peer.reply_once(Ctrl::kInfoCmd, Rule(Rule::Kind::Now, "", reply));
        return EnterScale();
    }
    // Builds a scale answer. The award map is keyed by the level as text and says whether that
    // level's award was taken; the default lists level 1 as not taken.
    static eng::Json Scale(int level, eng::Json missions, bool isPass = false, eng::Json awards = {{"1", false}}) {
        return {{"cityLv", level}, {"isPass", isPass}, {"isGetAward", false}, {"reInfo", std::move(missions)},
                {"awardInfos", std::move(awards)}};
    }
    // The ids match the missions configured for the level, six for level 1 and two for level 2, so
    // the done count reaches the configured total. Ids above 200 are build missions of type 10,
    // the others grow missions of type 1.
    static eng::Json AllDone(int level) {
        eng::Json missions = eng::Json::array();
        const std::vector<int> ids = level == 1 ? std::vector<int>{101, 102, 103, 104, 201, 202} : std::vector<int>{105, 203};
        for (int id : ids) missions.push_back(scale::Mission(id > 200 ? 10 : 1, id, 1, 1, true));
        return missions;
    }
    // A button without the common button script fails the test and also reads as disabled, so the
    // caller goes on without a null dereference.
    static bool Enabled(const eng::Ref<eng::Button>& b) {
        ZrCommonButton* c = main_city_scale::CommonButton(b);
        EXPECT_TRUE(c) << "a common button";
        return c && c->IsEnable();
    }
    // Calls the button directly and not through the event system. It returns false for a null
    // object or one without a button, so callers assert it.
    static bool Pressed(const eng::Ref<eng::SceneObject>& go) {
        auto* b = go ? go->get<eng::Button>() : nullptr;
        if (b) b->press();
        return b;
    }
};

TEST_F(MainCityScaleTest, TheScaleAnswerBuildsTheCardsTheProgressAndTheCurrentLevel) {
    Ctrl* s = EnterScale();
    ASSERT_TRUE(s);
    ASSERT_EQ(peer.requests_for(Ctrl::kInfoCmd).size(), 1u);
    EXPECT_TRUE(peer.requests_for(Ctrl::kInfoCmd)[0]["data"].is_null()) << "asked with null data";
    // 2 build missions: 2 cards and 1 background; 4 grow missions: 4 cards and none.
    EXPECT_EQ(Cards(s->BuildMissionGo), 2u);
    // Backgrounds fill a column up to three places: 2 cards leave 1, 4 cards leave none, and an
    // empty column gets 3.
    EXPECT_EQ(Backgrounds(s->BuildMissionGo), 1u);
    EXPECT_EQ(Cards(s->GrowMissionGo), 4u);
    EXPECT_EQ(Backgrounds(s->GrowMissionGo), 0u);
    auto bg = Items<MainCityMissionBgCtrl>(s->BuildMissionGo).front();
    ASSERT_TRUE(bg->paletteEffects);
    EXPECT_EQ(bg->paletteEffects->loopType, UIEffect::LoopType::Once);
    EXPECT_EQ(s->dicMissionIdToData.Count(), 6);
    // The current level: configured 6 missions as the total, none done.
    EXPECT_EQ(s->curCityLv, 1);
    EXPECT_EQ(s->calcuCityLv, 1);
    EXPECT_EQ(s->LVinfosCount, 3);
    // The number done is red until it reaches the total, and the total comes from the level's
    // configuration.
    EXPECT_EQ(s->MisionProcessText->text, "L1268:<color=#FF0000>0</color>/6");
    EXPECT_FLOAT_EQ(s->MissionSlider->value(), 0);
    EXPECT_FALSE(Enabled(s->UpLvBtn));
    EXPECT_FALSE(s->isCanUpCity);
    EXPECT_TRUE(Shown(s->SliderAndBtnConnect));
    EXPECT_FALSE(Shown(s->TextTips));
    EXPECT_EQ(s->MainCityLvName->text, "Village");
    ASSERT_TRUE(s->MainCityImgEffects);
    EXPECT_FLOAT_EQ(s->MainCityImgEffects->gray, 1);
    EXPECT_EQ(s->MainCityImg->color, (eng::Color{1, 1, 1, 1}));
    // The picture slides in from the right to x 34 in 0.5 s.
    EXPECT_FLOAT_EQ(s->MainCityObj->transform().local_position().x, 400);
    EXPECT_FLOAT_EQ(s->MainCityObj->transform().local_position().y, 49);
    advance(0.5, 0.05f);
    EXPECT_NEAR(s->MainCityObj->transform().local_position().x, 34, 0.01);
    // Level 1 has no level below it, so only the right arrow is shown.
    EXPECT_FALSE(Shown(s->LeftBtn));
    EXPECT_TRUE(Shown(s->RightBtn));
}

// Cards follow the order of the answer's list, while the dictionary is keyed by mission id, so the
// two can differ in number.
TEST_F(MainCityScaleTest, TheCardBuildStopsAtATypeZeroAndARepeatedIdReplacesItsEntry) {
    // Type 0 in the middle: the toast, the cards before it, no backgrounds.
    Ctrl* s = EnterWith(Scale(1, {scale::Mission(1, 101, 0, 3), scale::Mission(10, 201, 0, 1), scale::Mission(0, 102, 0, 3),
                                  scale::Mission(1, 103, 0, 3)}));
    ASSERT_TRUE(s);
    EXPECT_TRUE(Toasted("missionType err"));
    // Missions 101 and 201 come before the bad entry and get their cards. Mission 103 comes after
    // it and gets none, which leaves one card in each column and two entries.
    EXPECT_EQ(Cards(s->GrowMissionGo), 1u);
    EXPECT_EQ(Cards(s->BuildMissionGo), 1u);
    // The backgrounds are added after the cards, so a build that stops early adds none.
    EXPECT_EQ(Backgrounds(s->GrowMissionGo) + Backgrounds(s->BuildMissionGo), 0u);
    EXPECT_EQ(s->dicMissionIdToData.Count(), 2);

    // The same id twice: two cards, one entry (the later one, done). Its one
    // entry is all done, though the level's configured total is 6.
    s = EnterWith(Scale(1, {scale::Mission(1, 101, 0, 3), scale::Mission(1, 101, 3, 3, true)}));
    ASSERT_TRUE(s);
    EXPECT_EQ(Cards(s->GrowMissionGo), 2u);
    EXPECT_EQ(Backgrounds(s->GrowMissionGo), 1u);
    EXPECT_EQ(Backgrounds(s->BuildMissionGo), 3u);
    ASSERT_EQ(s->dicMissionIdToData.Count(), 1);
    EXPECT_TRUE(s->dicMissionIdToData.Get(101)._isPass);
    EXPECT_EQ(s->MisionProcessText->text, "L1268:<color=#FF0000>1</color>/6");
    // The flag compares the one mission done with the one entry received, so it is true. The
    // button below compares it with the six configured and stays disabled.
    EXPECT_TRUE(s->isCanUpCity);
    EXPECT_FALSE(Enabled(s->UpLvBtn));

    // Level 2 with both configured missions done: green, enabled.
    s = EnterWith(Scale(2, AllDone(2), false, {{"1", true}, {"2", false}}));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MisionProcessText->text, "L1268:<color=#3F9D0D>2</color>/2");
    EXPECT_FLOAT_EQ(s->MissionSlider->value(), 1);
    EXPECT_TRUE(Enabled(s->UpLvBtn));
    EXPECT_TRUE(s->isCanUpCity);
    EXPECT_EQ(s->MainCityLvName->text, "Town");
    // Level 2 lies between the first and the last of three levels, so both arrows are shown.
    EXPECT_TRUE(Shown(s->LeftBtn));
    EXPECT_TRUE(Shown(s->RightBtn));
}

TEST_F(MainCityScaleTest, AReplyThatIsNotAMapOrNamesALevelWithoutARowLeavesAnEmptyScreen) {
    Ctrl* s = EnterWith(eng::Json::array());
    ASSERT_TRUE(s);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "error"));
    EXPECT_EQ(s->curCityLv, 0);
    // An answer of the wrong shape still ends in a drawn screen: no cards, so both columns are
    // filled with three backgrounds.
    EXPECT_EQ(Backgrounds(s->GrowMissionGo), 3u);
    EXPECT_EQ(Backgrounds(s->BuildMissionGo), 3u);
    EXPECT_EQ(s->MainCityLvName->text, "");

    log->clear();
    s = EnterWith(Scale(7, eng::Json::array()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MainCityLvName->text, "") << "no row of level 7: an empty name";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "city level 7"));

    // A failed request: its text as a toast, the screen stays empty.
    peer.reply_once(Ctrl::kInfoCmd, Rule(Rule::Kind::Now, "scale down"));
    s = EnterScale();
    ASSERT_TRUE(s);
    EXPECT_TRUE(Toasted("scale down"));
    // A failed request does not build the columns at all, so even the backgrounds are absent,
    // unlike after the malformed answer above.
    EXPECT_EQ(Cards(s->GrowMissionGo) + Backgrounds(s->GrowMissionGo), 0u);
}

// Moves calcuCityLv, the level being looked at, while the city's own level stays at 1. What the
// box and the progress show depends on how the two compare.
TEST_F(MainCityScaleTest, BrowsingMovesBetweenTheLevelsAndAboveTheCurrentOneLocksTheBox) {
    Ctrl* s = EnterScale();
    ASSERT_TRUE(s);
    // Already at the lowest level, so the step down is refused with a toast and the level looked
    // at does not change.
    s->onclickLift();
    EXPECT_TRUE(Toasted("L859"));
    EXPECT_EQ(s->calcuCityLv, 1);

    // To level 2 through the template's arrow: above the current level.
    ASSERT_TRUE(Pressed(s->RightBtn));
    EXPECT_EQ(s->calcuCityLv, 2);
    EXPECT_FALSE(Shown(s->SliderAndBtnConnect));
    EXPECT_TRUE(Shown(s->TextTips));
    EXPECT_FLOAT_EQ(s->MainCityImgEffects->gray, 0);
    EXPECT_EQ(s->MainCityImg->color, (eng::Color{1, 1, 1, 1})) << "both colours saturate to white";
    EXPECT_EQ(s->MainCityLvName->text, "Town");
    // Going up starts the slide again from the right at 400; going down starts it from the left at
    // -400.
    EXPECT_FLOAT_EQ(s->MainCityObj->transform().local_position().x, 400);
    EXPECT_TRUE(Shown(s->LeftBtn));
    EXPECT_TRUE(Shown(s->RightBtn));
    EXPECT_FALSE(s->AwardShake()) << "a locked box does not shake";
    EXPECT_FALSE(Shown(s->AwardBoxTips));
    EXPECT_EQ(SpriteName(s->AwardBoxImg), Ctrl::AwardBoxImgNameClose);
    // The press is answered on the spot for a locked level, so no claim reaches the server.
    s->AwardBoxBtn->press();
    EXPECT_TRUE(Toasted("L861"));
    EXPECT_EQ(Sent(Ctrl::kGetCityAwardCmd), 0u);

    // Level 3, the last: no right arrow, and a further press toasts 860.
    ASSERT_TRUE(Pressed(s->RightBtn));
    EXPECT_EQ(s->calcuCityLv, 3);
    EXPECT_FALSE(Shown(s->RightBtn));
    // The arrow is hidden at the last level, so the handler is called directly to reach its own
    // bounds check.
    s->onclickRight();
    EXPECT_TRUE(Toasted("L860"));
    EXPECT_EQ(s->calcuCityLv, 3);

    // Back down to the current level: from the left, claimable and shaking.
    ASSERT_TRUE(Pressed(s->LeftBtn));
    // The second press goes from level 2 to level 1, the city's own level, where the box can be
    // claimed again.
    ASSERT_TRUE(Pressed(s->LeftBtn));
    EXPECT_EQ(s->calcuCityLv, 1);
    EXPECT_FLOAT_EQ(s->MainCityObj->transform().local_position().x, -400);
    EXPECT_FALSE(Shown(s->LeftBtn));
    EXPECT_TRUE(Shown(s->SliderAndBtnConnect));
    EXPECT_FALSE(Shown(s->TextTips));
    EXPECT_FLOAT_EQ(s->MainCityImgEffects->gray, 1);
    ASSERT_TRUE(s->AwardShake());
    // Swings of at most 10 degrees an axis; endless: still swinging long after one 0.5 s pass.
    bool turned = false;
    float widest = 0;
    // 40 steps of 0.05 s make 2 s, which is four passes of the 0.5 s shake.
    for (int i = 0; i < 40; ++i) {
        advance(0.05, 0.05f);
        const eng::Vec3 e = eng::euler_of(s->AwardBoxBtn->owner().transform().local_rotation());
        // Angles above 180 are read as negative turns, so 350 becomes -10 and counts as a swing of
        // 10 degrees, not 350.
        for (float a : {e.x, e.y, e.z}) widest = std::max(widest, std::abs(a > 180 ? a - 360 : a));
        turned = turned || s->AwardBoxBtn->owner().transform().local_rotation() != eng::Quat::identity();
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(widest, 1);
    EXPECT_LE(widest, 10.01f);
    advance(3, 0.05f);
    EXPECT_TRUE(s->AwardShake() && s->AwardShake()->active());
}

// Runs through the claim's outcomes in an order that leaves the award untaken until the last
// answer, so the same box can be pressed each time.
TEST_F(MainCityScaleTest, ClaimingALevelAwardByTheServersState) {
    Ctrl* s = EnterScale();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->AwardShake());
    // "get": 862 and still shaking; "no": 863; nothing marked.
    for (const auto& [state, toast] : {std::pair{"get", "L862"}, std::pair{"no", "L863"}}) {
        SCOPED_TRACE(state);
        peer.reply_once(Ctrl::kGetCityAwardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", state}}));
        // Requests add up over the loop, so the count is compared with the one taken just before
        // the press.
        const size_t before = Sent(Ctrl::kGetCityAwardCmd);
        s->AwardBoxBtn->press();
        ASSERT_TRUE(pump_until([&] { return Toasted(toast); }));
        EXPECT_EQ(Sent(Ctrl::kGetCityAwardCmd), before + 1);
        EXPECT_EQ(peer.requests_for(Ctrl::kGetCityAwardCmd).back()["data"], (eng::Json{{"cityLv", 1}}));
        EXPECT_TRUE(s->AwardShake() && s->AwardShake()->active());
        EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
    }
    // An error: logged and in the alert box; the box stays claimable.
    peer.reply_once(Ctrl::kGetCityAwardCmd, Rule(Rule::Kind::Now, "award busy"));
    s->AwardBoxBtn->press();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "award busy"); }));
    EXPECT_EQ(AlertText(), "award busy");
    // A failed claim marks nothing as taken, which is what lets the next press send another
    // request.
    EXPECT_TRUE(s->canGetAward());
    // Any other state: the award dialog, the level marked taken, the box open.
    peer.reply_once(Ctrl::kGetCityAwardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "ok"}, {"award", "5,2,100"}}));
    s->AwardBoxBtn->press();
    ASSERT_TRUE(pump_until([&] { return !Open<AwardReceiveDialog>().empty(); }));
    EXPECT_EQ(Open<AwardReceiveDialog>().front()->txtTitle->text, "L853");
    // The level is marked under the text key "1", in the same map that the scale answer filled.
    EXPECT_TRUE(*s->dicCityLvAwrd.Find("1"));
    EXPECT_TRUE(s->hadGetAward());
    EXPECT_FALSE(s->AwardShake());
    EXPECT_TRUE(Shown(s->AwardBoxTips));
    EXPECT_EQ(SpriteName(s->AwardBoxImg), Ctrl::AwardBoxImgNameOpen);
    const size_t sent = Sent(Ctrl::kGetCityAwardCmd);
    // The "get" case above has already logged L862, so without this the next check would pass on
    // the old toast.
    log->clear();
    s->AwardBoxBtn->press();
    EXPECT_TRUE(Toasted("L862"));
    // Gives a request sent by mistake the time to arrive before the count is compared.
    pump_real(0.05);
    EXPECT_EQ(Sent(Ctrl::kGetCityAwardCmd), sent);
}

TEST_F(MainCityScaleTest, ALevelTheReplyDoesNotListCountsAsNotTaken) {
    // The award map is empty, so level 2 has no entry, and a level without one is treated as still
    // claimable.
    Ctrl* s = EnterWith(Scale(2, AllDone(2), false, eng::Json::object()));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->canGetAward());
    EXPECT_TRUE(s->AwardShake());
    s->onclickLift();
    EXPECT_TRUE(s->canGetAward()) << "level 1 is not listed either";
}

// Three presses with different outcomes: refused with a toast, ignored in silence, and sent but
// turned down by the server.
TEST_F(MainCityScaleTest, TheLevelUpIsRefusedUntilAllAreDoneAndSilentWhilePassed) {
    Ctrl* s = EnterScale();
    ASSERT_TRUE(s);
    s->UpLvBtn->press();
    EXPECT_TRUE(Toasted("L864"));
    pump_real(0.05);
    EXPECT_EQ(Sent(Ctrl::kUpCityCmd), 0u);

    // All missions are done and the button is enabled, but the answer marks the city as passed, so
    // the press does nothing.
    s = EnterWith(Scale(1, AllDone(1), true));
    ASSERT_TRUE(s);
    ASSERT_TRUE(Enabled(s->UpLvBtn));
    // Removes the L864 of the first press, so that its absence can be checked below.
    log->clear();
    s->UpLvBtn->press();
    pump_real(0.05);
    EXPECT_EQ(Sent(Ctrl::kUpCityCmd), 0u);
    EXPECT_FALSE(Toasted("L864"));

    // A failed level-up: logged, in the alert box, nothing changed.
    s = EnterWith(Scale(1, AllDone(1)));
    ASSERT_TRUE(s);
    peer.reply_once(Ctrl::kUpCityCmd, Rule(Rule::Kind::Now, "too early"));
    s->UpLvBtn->press();
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "too early"); }));
    EXPECT_EQ(AlertText(), "too early");
    // The level changes only with a successful answer, so after the error the screen still stands
    // at level 1.
    EXPECT_EQ(s->curCityLv, 1);
}

// Follows the sequence on virtual time counted from the reply: the effect at 0 s, the new cards at
// 1 s, the first card's turn at about 2 s and the second's shortly after.
TEST_F(MainCityScaleTest, TheLevelUpPlaysTheEffectThenTheNewCardsFaceDownThenTurnsThemOneByOne) {
    Ctrl* s = EnterWith(Scale(1, AllDone(1)));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->isCanUpCity);
    std::vector<int> hooked;
    // The callback is static and captures a local of this test, so the fixture's TearDown has to
    // reset it before another test can trigger it.
    MainCityScaleSceneCtrl::MainCityUpgradeCb() = [&](int level) { hooked.push_back(level); };
    eng::Json next = Scale(2, {scale::Mission(1, 105, 0, 2), scale::Mission(10, 203, 0, 1)}, false, {{"1", true}, {"2", false}});
    peer.reply_once(Ctrl::kUpCityCmd, Rule(Rule::Kind::Now, "", next));
    s->UpLvBtn->press();
    // Virtual time stands still until the reply: the sequence starts there.
    ASSERT_TRUE(pump_until_frozen([&] { return !hooked.empty(); }));
    EXPECT_TRUE(Logged("ui_cardupgrade")) << "the sound is asked for with the request";
    // The callback already gets the new level 2 when the reply arrives, although the screen itself
    // stays at level 1 for another second.
    EXPECT_EQ(hooked, std::vector<int>{2});
    ASSERT_EQ(Sent(Ctrl::kUpCityCmd), 1u);
    // The request names the level being left, not the one to be reached.
    EXPECT_EQ(peer.requests_for(Ctrl::kUpCityCmd)[0]["data"], (eng::Json{{"cityLv", 1}}));
    const auto effects = [&] {
        int n = 0;
        for (const auto& c : s->MainCityImg->owner().children()) n += !c->destroyed() && c->name().starts_with("ef_ui_jianzsj_01");
        return n;
    };
    EXPECT_EQ(effects(), 1) << "the effect at once";
    EXPECT_EQ(s->curCityLv, 1);

    // Stops short of 1 s; the next 0.15 s lead to 1.05 s, just past the change of cards.
    advance(0.9, 0.05f);
    EXPECT_EQ(s->curCityLv, 1) << "the old cards until 1 s";
    advance(0.15, 0.05f);
    EXPECT_EQ(s->curCityLv, 2);
    auto cards = Items<MainCityMissionCardCtrl>(s->GrowMissionGo);
    auto builds = Items<MainCityMissionCardCtrl>(s->BuildMissionGo);
    ASSERT_EQ(cards.size(), 1u);
    ASSERT_EQ(builds.size(), 1u);
    ASSERT_EQ(s->missionCardList.size(), 2u);
    // The new cards lie face down with their animators off, so none can turn before its moment.
    for (const auto& c : s->missionCardList) {
        EXPECT_TRUE(Shown(c->MissionBack));
        EXPECT_FALSE(c->birthAni->enabled());
    }
    EXPECT_EQ(s->MisionProcessText->text, "L1268:<color=#FF0000>0</color>/2");

    advance(0.9, 0.05f);  // 1.95 s
    EXPECT_FALSE(s->missionCardList[0]->birthAni->enabled());
    EXPECT_EQ(effects(), 1);
    advance(0.1, 0.05f);  // 2.05 s
    EXPECT_TRUE(s->missionCardList[0]->birthAni->enabled());
    EXPECT_EQ(s->missionCardList[0]->birthAni->state(), "missionCardTrue");
    // At 2.05 s the first card is turning and the second still waits; by 2.25 s the second has
    // started too, so they do not turn together.
    EXPECT_FALSE(s->missionCardList[1]->birthAni->enabled());
    EXPECT_EQ(effects(), 0) << "the effect lives 2 s";
    advance(0.2, 0.05f);  // 2.25 s
    EXPECT_TRUE(s->missionCardList[1]->birthAni->enabled());
    EXPECT_EQ(s->missionCardList[1]->birthAni->state(), "missionCardTrue");
}

TEST_F(MainCityScaleTest, ACardShowsItsProgressItsStateAndOpensItsDialog) {
    // The four missions cover the states a card can be in here: 101 has 3 of 3 but is not
    // completable, 102 has 1 of 3 and is, 201 is done, and 202 is open with 0 of 1.
    Ctrl* s = EnterWith(Scale(1, {scale::Mission(1, 101, 3, 3), scale::Mission(1, 102, 1, 3, false, true),
                                  scale::Mission(10, 201, 1, 1, true), scale::Mission(10, 202, 0, 1)}));
    ASSERT_TRUE(s);
    auto grow = Items<MainCityMissionCardCtrl>(s->GrowMissionGo);
    auto build = Items<MainCityMissionCardCtrl>(s->BuildMissionGo);
    ASSERT_EQ(grow.size(), 2u);
    ASSERT_EQ(build.size(), 2u);
    // own == need: the OK number, even when not completable.
    EXPECT_EQ(grow[0]->needCountText->text, "/3");
    // The number's style follows the count alone, while the red point follows the server's
    // completable mark, so 101 has the OK number and no red point.
    EXPECT_EQ(grow[0]->ownCountTextOK->text, "3");
    EXPECT_TRUE(Shown(grow[0]->ownTextOk));
    EXPECT_FALSE(Shown(grow[0]->ownTextNo));
    EXPECT_FALSE(Shown(grow[0]->redPoint));
    EXPECT_EQ(grow[0]->missionNameText->text, "m101");
    EXPECT_EQ(SpriteName(grow[0]->missionImg), "img101");
    EXPECT_EQ(SpriteName(grow[0]->missionInfoImg), "info101");
    // Completable: the red point and the NO number.
    EXPECT_TRUE(Shown(grow[1]->redPoint));
    EXPECT_EQ(grow[1]->ownCountTextNO->text, "1");
    EXPECT_TRUE(Shown(grow[1]->ownTextNo));
    EXPECT_FALSE(Shown(grow[1]->doneMissionGo));
    // Done: the marker, no red point.
    EXPECT_TRUE(Shown(build[0]->doneMissionGo));
    EXPECT_FALSE(Shown(build[0]->redPoint));

    struct Case {
        std::shared_ptr<MainCityMissionCardCtrl> card;
        bool done, buildBtn, getBtn, enabled;
        size_t costs;
    };
    // A grow mission offers the award button and a build mission the build button, both enabled
    // only for 102, the completable one. The done mission 201 offers neither, and only the open
    // build mission 202 lists costs, two of them.
    for (const Case& c : {Case{grow[1], false, false, true, true, 0}, Case{grow[0], false, false, true, false, 0},
                          Case{build[0], true, false, false, false, 0}, Case{build[1], false, true, false, false, 2}}) {
        SCOPED_TRACE(c.card->_data._missionId);
        c.card->BgOnClick->press();
        auto dialogs = Open<MainCityScaleMissionAlartCtrl>();
        ASSERT_EQ(dialogs.size(), 1u);
        auto d = dialogs.front();
        EXPECT_EQ(d->_data._missionId, c.card->_data._missionId);
        EXPECT_EQ(d->info->text, "tips" + std::to_string(c.card->_data._missionId));
        EXPECT_EQ(Shown(d->GetMission), c.done);
        EXPECT_EQ(Shown(d->BuildBtnGo), c.buildBtn);
        EXPECT_EQ(Shown(d->GetAwardBtnGo), c.getBtn);
        // A done mission shows neither button, so their state is checked for the others only.
        if (!c.done) {
            EXPECT_EQ(Enabled(d->BuildBtnCtrl), c.enabled);
            EXPECT_EQ(Enabled(d->GetAwardBtnCtrl), c.enabled);
        }
        EXPECT_EQ(Items<ResCostItem>(d->CostGo).size(), c.costs);
        EXPECT_EQ(Items<AwardResItemCtrl>(d->AwardGo).size(), 1u);
        // The copy never shows the red point and cannot be tapped.
        auto copies = Items<MainCityMissionCardCtrl>(d->CardGo);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_FALSE(Shown(copies[0]->redPoint));
        // The card inside the dialog is a copy of the same class, and its press must not open a
        // second dialog on top.
        copies[0]->BgOnClick->press();
        EXPECT_EQ(Open<MainCityScaleMissionAlartCtrl>().size(), 1u);
        // An open or done mission sends nothing, whichever button is tapped.
        if (!c.enabled) {
            // Both buttons are pressed, the hidden one included, so the refusal has to come from
            // the handler and not from the button being out of sight.
            d->BuildBtnCtrl->press();
            d->GetAwardBtnCtrl->press();
            pump_real(0.02);
            EXPECT_EQ(Sent(main_city_scale::kDoMissionCmd), 0u);
        }
        d->OnClickClose();
        // The dialog has to be gone before the next case, which expects exactly one to be open.
        ASSERT_TRUE(pump_until([] { return Open<MainCityScaleMissionAlartCtrl>().empty(); }));
    }
}

// Sends the same mission three times, answered with a refusal, an error and a success; the first
// two must leave the dialog open so that it can be used again.
TEST_F(MainCityScaleTest, CompletingAMissionRedrawsTheCardAndRecountsTheScreen) {
    Ctrl* s = EnterWith(Scale(1, {scale::Mission(1, 101, 0, 3), scale::Mission(10, 201, 1, 1, false, true)}));
    ASSERT_TRUE(s);
    auto card = Items<MainCityMissionCardCtrl>(s->BuildMissionGo).front();
    card->BgOnClick->press();
    auto d = Open<MainCityScaleMissionAlartCtrl>().front();
    // "err": nothing happens, the dialog stays.
    peer.reply_once(main_city_scale::kDoMissionCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "err"}}));
    d->GetAwardBtnCtrl->press();  // hidden for a build mission, but its handler is the same
    // Waits until the answer has been taken in as well, because the checks below are about nothing
    // having happened after it.
    ASSERT_TRUE(pump_until([&] { return Sent(main_city_scale::kDoMissionCmd) == 1 && rpc->PendingCount() == 0; }));
    EXPECT_EQ(peer.requests_for(main_city_scale::kDoMissionCmd)[0]["data"], (eng::Json{{"cityLv", 1}, {"missionId", 201}}));
    // Two more frames, so that a dialog closing by mistake would show.
    step(2);
    EXPECT_EQ(Open<MainCityScaleMissionAlartCtrl>().size(), 1u);
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
    // An error: the alert box, the dialog stays.
    peer.reply_once(main_city_scale::kDoMissionCmd, Rule(Rule::Kind::Now, "mission busy"));
    d->BuildBtnCtrl->press();
    ASSERT_TRUE(pump_until([&] { return AlertText() == "mission busy"; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "mission busy"));
    EXPECT_EQ(Open<MainCityScaleMissionAlartCtrl>().size(), 1u);
    // Success: the award dialog, the card and the screen follow the new map, the dialog closes.
    peer.reply_once(main_city_scale::kDoMissionCmd,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"state", "ok"}, {"missionAward", "5,2,10"}, {"MissionData", scale::Mission(10, 201, 1, 1, true)}}));
    d->BuildBtnCtrl->press();
    ASSERT_TRUE(pump_until([&] { return !Open<AwardReceiveDialog>().empty() && Open<MainCityScaleMissionAlartCtrl>().empty(); }));
    EXPECT_EQ(Open<AwardReceiveDialog>().front()->txtTitle->text, "L853");
    EXPECT_TRUE(Shown(card->doneMissionGo));
    EXPECT_FALSE(Shown(card->redPoint));
    // The card's own copy of the data and the screen's dictionary are separate, so both are
    // checked for the new state.
    EXPECT_TRUE(card->_data._isPass);
    EXPECT_EQ(card->_data._cityLv, 1);
    EXPECT_TRUE(s->dicMissionIdToData.Get(201)._isPass);
    EXPECT_EQ(s->totalPassMission, 1);
    // After the recount the total is the two missions of the answer. One of them is done, so the
    // number stays red and the level-up stays closed.
    EXPECT_EQ(s->MisionProcessText->text, "L1268:<color=#FF0000>1</color>/2");
    EXPECT_FALSE(s->isCanUpCity);
}

// A success whose answer lacks the mission's new data still closes the dialog, but the card and
// the dictionary must keep their old values.
TEST_F(MainCityScaleTest, ASuccessWithoutMissionDataKeepsTheCardAsItWas) {
    Ctrl* s = EnterWith(Scale(1, {scale::Mission(1, 101, 2, 3, false, true)}));
    ASSERT_TRUE(s);
    auto card = Items<MainCityMissionCardCtrl>(s->GrowMissionGo).front();
    card->BgOnClick->press();
    auto d = Open<MainCityScaleMissionAlartCtrl>().front();
    peer.reply_once(main_city_scale::kDoMissionCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "ok"}}));
    d->GetAwardBtnCtrl->press();
    ASSERT_TRUE(pump_until([&] { return Open<MainCityScaleMissionAlartCtrl>().empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no mission map"));
    EXPECT_EQ(card->_data._ownCount, 2);
    EXPECT_TRUE(card->_data._isCanPass);
    EXPECT_TRUE(Shown(card->redPoint));
    // The dictionary still holds the count of 2 from the scale answer, in step with the card.
    EXPECT_EQ(s->dicMissionIdToData.Get(101)._ownCount, 2);
}

TEST_F(MainCityScaleTest, TheMainBuildingOfTheCityOpensTheCityLevel) {
    auto* city = Enter();
    ASSERT_TRUE(city);
    // Without these frames the main building would still have the template's size when the tap is
    // aimed at it.
    step(2);  // the pictures size the items
    // A tap on the main building on the map.
    testing_support::maincity_templates::TapOnMap(*city, {-600, 300}, [this] { step(); });
    ASSERT_TRUE(pump_until_frozen([&] { return ScaleView() && !UIRoot::loading() && rpc->PendingCount() == 0; }));
    EXPECT_TRUE(ScaleView()->wrapper);
    // Leaving the city clears its static instance, so nothing can reach the old scene through it.
    EXPECT_EQ(MainCityTMSceneCtrl::inst(), nullptr);
    // The screen keeps its navigation parameter, the building's record.
    ASSERT_TRUE(ScaleView()->wrapper->navParam.holds<eng::Json>());
    // The record travels as the navigation parameter, and its id "1#1" shows that the tap met the
    // main building.
    EXPECT_EQ(ScaleView()->wrapper->navParam.get<eng::Json>()["buildData"]["buildingId"], "1#1");
}

}  // namespace
