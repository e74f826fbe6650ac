// The guard game's play on the guard view against the real game server: the
// confirmation of a free or paid prayer, the token on the start square, the
// prayer with its mask and countdown, the runs to one or two stops, the
// payout with the tree's watering, the replies whose stops are not run, a
// refused or failed prayer, the end of play and leaving during a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "net/RpcClient.h"
#include "tests/modes/collection/miracle/guard_view_fixture.h"
#include "tilemap/engine/ZRTMSprite.h"

namespace {

using namespace guard_view_testing;
namespace mg = mira_guard;

// The frame length in virtual seconds. The timed checks straddle a deadline by several such
// frames: 0.7 s and then 0.12 s more bracket a wait of 0.8 s, so a frame of rounding does not tip
// them.
constexpr float kDt = 0.02f;

// Adds to the guard view fixture what a played prayer needs: texts that show their values, server
// replies, the token's place on the track, the run's sounds and waits in virtual time.
class GuardPlayTest : public GuardViewTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and the lookup replaced after it. The lookup is set
        // through a static call, so TearDown puts the plain one back.
        GuardViewTest::SetUp();
        // The texts composed with values show them.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "921") return std::string("T921:{0}/{1}");
            if (key == "922" || key == "923" || key == "925") return "T" + key + ":{0}";
            if (key == "926") return std::string("T926:{0}/{1}");
            return "T" + key;
        });
        // The list of played sounds is not emptied here, so the count at the start is kept and
        // RunSounds reports the difference.
        sounds_before = Sounds();
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        GuardViewTest::TearDown();
    }

    // The index is Json and not an int so that a reply can also carry a malformed one, such as the
    // string "x".
    struct Stop {
        Json index;
        const char* res;
    };
    // Builds a successful reply. Besides the stop's own award, the 30 of addPrayValue comes back
    // as the award "5,21,30" and the 4 of addGrowthValue as "5,22,4", which is why these two recur
    // in the expected lists. Without stops, targetData is an empty array.
    static Json PrayReply(const std::vector<Stop>& stops, const std::string& treeAward = "") {
        Json list = Json::array();
        for (const Stop& s : stops) list.push_back(Json{{"index", s.index}, {"res", s.res}});
        return Json{{"free", 1},          {"treeValue", 55},      {"addPrayValue", 30},
                    {"addGrowthValue", 4}, {"targetData", list}, {"treeAward", treeAward}};
    }
    // Null while there is no tilemap dialog, so a check made after leaving has to test the pointer
    // first.
    static std::shared_ptr<AdvPlayerItem> Army() {
        auto map = Dialogs::TilemapDialog();
        return map ? map->LocalPlayerCtrl : nullptr;
    }
    // The square indexes the track table without a range check, so callers must pass a square of
    // the board.
    static eng::Vec3 Point(int square) {
        const auto& p = mg::kTrackPoints[static_cast<size_t>(square)];
        return {p.x, p.y, 0};
    }
    // Compares x and y to within 0.01 and leaves z out, since the track points have no z of their
    // own.
    static void ExpectAt(const eng::Vec3& at, int square) {
        EXPECT_NEAR(at.x, Point(square).x, 1e-2) << "square " << square;
        EXPECT_NEAR(at.y, Point(square).y, 1e-2) << "square " << square;
    }
    // Counts over the whole list of played sounds, earlier cases included, so a single result
    // means little and two have to be subtracted.
    static size_t Sounds() {
        return static_cast<size_t>(std::count_if(eng::audio::played().begin(), eng::audio::played().end(),
                                                 [](const eng::audio::Played& p) {
                                                     return p.clip.find("luckwheel") != std::string::npos;
                                                 }));
    }
    size_t RunSounds() const { return Sounds() - sounds_before; }
    // A cookie that was never set reads "(none)" and one that was emptied reads "". A wait for
    // empty text therefore ends on a cleared cache and not on a missing one.
    static std::string CacheText() { return Cookie::GetPublic(mg::kAwardCacheKey).value_or("(none)"); }
    static std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> Panel() { return MiracleBuildingGuardGamePanelCtrl::Current(); }
    static bool Active(const eng::Ref<eng::SceneObject>& o) { return o && o->active_self(); }
    // The awards of the last award dialog, as "type,id,count", sorted.
    std::vector<std::string> LastAwards() const {
        // Gives an empty list when no award dialog is live. The sort is by text, so "5,2,3" comes
        // before "5,21,30" because a comma sorts below a digit; expected lists must be written in
        // that order.
        auto dialog = Live<AwardReceiveDialog>();
        std::vector<std::string> out;
        if (!dialog) return out;
        for (const auto& item : dialog->items)
            if (item && item->data())
                out.push_back(std::to_string(static_cast<int>(item->data()->ResType)) + "," +
                              std::to_string(item->data()->ResId) + "," + std::to_string(item->data()->Count));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Seconds of the steps from `now` to `target`.
    static float RunSeconds(int now, int target) {
        // The durations come from the run planner itself, so the limits built on them follow a
        // change of the step timing.
        float total = 0;
        for (const auto& s : mg::RunPlan(now, target, mg::TrackFractions())) total += s.duration;
        return total;
    }
    // Frames of kDt until `pred` holds, at most `seconds`; the virtual seconds taken.
    std::optional<float> RunUntil(const std::function<bool()>& pred, float seconds) {
        float t = 0;
        // The condition is tested before the first frame, so one that already holds returns 0 and
        // moves no time. On a timeout the result is empty, which ASSERT_TRUE reports as a failure.
        while (!pred()) {
            if (t > seconds) return std::nullopt;
            advance(kDt, kDt);
            t += kDt;
        }
        return t;
    }
    // Confirms play at the start NPC's step: the box's OK.
    std::shared_ptr<MircaleAlertBoxCtrl> Confirm(View& view) {
        // Returns null when no box came up, so the caller can assert on it. Cases that inspect the
        // box's texts open it themselves instead.
        view.GoInGame();
        auto box = OnPanel<MircaleAlertBoxCtrl>();
        if (box) box->OnClickOk();
        return box;
    }
    // Confirms, waits 0.8 s for the panel and the prayer's reply.
    void StartPraying(View& view) {
        // An ASSERT that fails here returns from this helper alone; gtest marks the test failed
        // but the calling body goes on.
        ASSERT_TRUE(Confirm(view));
        advance(0.82f, kDt);
        // Ends once the countdown is on. The callers measure its 3 s from this point, so time must
        // not be advanced between the two.
        ASSERT_TRUE(pump_until_frozen([&] { return Panel() && Panel()->ing; }));
    }
    // Null until the tree tile has the child, so waits test the pointer before asking whether it
    // is active.
    eng::Transform* Watering() const { return Child(kTreeTile, View::kWatering); }

    // A test that loops over several runs may take this baseline again for each case.
    size_t sounds_before = 0;
};

TEST_F(GuardPlayTest, AFreePrayerRunsTheTokenToItsStopAndPaysItOut) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // Opens a square's popup beforehand, so that the start of play has one to remove.
    RunStep(kSquareTile + 5);
    ASSERT_TRUE(MiracleBuildingGuardRewardCtrl::Current());
    // The reply is held until release_later, which leaves room to check the state between the send
    // and the answer.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Later, "", PrayReply({{5, "5,1,10"}})));

    view->GoInGame();
    auto box = OnPanel<MircaleAlertBoxCtrl>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->OnlyTextMsg->text, "T921:3/5");
    EXPECT_FALSE(Army()->BanMove) << "nothing before the OK";
    box->OnClickOk();
    auto army = Army();
    EXPECT_TRUE(army->BanMove);
    ExpectAt(army->gameObject->transform().position(), 0);
    EXPECT_EQ(static_cast<int>(army->sprite()->orientation()), 5) << "facing SouthEast on square 0";
    EXPECT_TRUE(view->isShowMoving);
    EXPECT_EQ(view->nowIndex, 0);
    step();
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current()) << "the square popup goes";

    // 0.7 s is short of the panel's delay and the next 0.12 s carries it to 0.82 s, just past it.
    advance(0.7f, kDt);
    EXPECT_FALSE(Panel()) << "the panel waits 0.8 s";
    advance(0.12f, kDt);
    ASSERT_TRUE(Panel());
    EXPECT_FALSE(Panel()->ContentParent->active_self()) << "started at once";
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(mg::kRewardPrayExCmd).size() == 1; }));
    EXPECT_EQ(peer.requests_for(mg::kRewardPrayExCmd)[0]["data"], (Json{{"buildId", "1"}}));
    EXPECT_EQ(Open().size(), 1u) << "the mask covers the send";
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return Panel()->ing; }));
    // The count goes from 3 to 2 with the reply. A refused prayer leaves it at 3.
    EXPECT_EQ(view->playerData->FreeCount, 2);
    // The award is cached as soon as the reply is in, before the token moves, so a player who
    // leaves during the run can still be paid at the next entry. The order is the stop's award,
    // the pray value, then the growth value.
    EXPECT_EQ(CacheText(), "5,1,10,5,21,30,5,22,4");
    ASSERT_TRUE(view->anniuEff);
    EXPECT_EQ(view->anniuEff->transform().find("count")->owner().get<eng::Text>()->text, "T926:2/3")
        << "the start button counts the free prayers left";

    // 2.9 s and 0.2 s more bracket the 3 s countdown. No sound may fall in the first part, and the
    // tail effect must exist after the second.
    advance(2.9f, kDt);
    EXPECT_EQ(RunSounds(), 0u) << "the countdown runs first";
    EXPECT_EQ(Open().size(), 1u) << "and the mask covers it";
    advance(0.2f, kDt);
    EXPECT_TRUE(view->tailEff) << "the run has begun";
    // The cache is emptied when the run ends, which makes it the signal for the token's arrival.
    // The 0.2 s already advanced are added back below, and the tolerance allows one frame for each
    // of the 57 steps, 1.14 s in total.
    const auto ran = RunUntil([&] { return CacheText().empty(); }, RunSeconds(0, 5) + 2);
    ASSERT_TRUE(ran);
    // Each step waits at least a frame.
    EXPECT_NEAR(*ran + 0.2f, RunSeconds(0, 5), 57 * kDt);
    EXPECT_EQ(view->nowIndex, 5);
    ExpectAt(army->gameObject->transform().position(), 5);
    EXPECT_EQ(static_cast<int>(army->sprite()->orientation()), mg::getOrientation(5));
    EXPECT_EQ(Open().size(), 1u) << "the mask covers the run";
    EXPECT_EQ(AwardDialogs(), 0);

    // 0.44 s and 0.1 s more bracket the payout's delay of 0.5 s.
    advance(0.44f, kDt);
    EXPECT_EQ(AwardDialogs(), 0) << "the payout waits 0.5 s";
    advance(0.1f, kDt);
    ASSERT_EQ(AwardDialogs(), 1);
    EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,1,10", "5,21,30", "5,22,4"}));
    EXPECT_TRUE(Open().empty()) << "finished closes the mask";
    EXPECT_FALSE(view->isShowMoving);
    EXPECT_FALSE(Active(view->tailEff));
    EXPECT_TRUE(Panel()->gameObject->active_self());
    EXPECT_TRUE(Panel()->ContentParent->active_self()) << "the panel shows again";
    step(5);
    // A run goes twice around the 26 squares and then on to its stop: 2 * 26 + 5 = 57 steps.
    EXPECT_EQ(RunSounds(), 57u) << "one sound per step";

    // Without a tree award the watering only plays.
    Live<AwardReceiveDialog>()->OnClickClose();
    // The watering starts after the award dialog is closed, so the test has to close it for the
    // tree's display to come.
    ASSERT_TRUE(RunUntil([&] { return Watering() && Watering()->owner().active_self(); }, 3));
    EXPECT_EQ(Child(kTreeTile, "PrayValue/value")->owner().get<eng::Text>()->text, "55/100");
    EXPECT_EQ(Child(kTreeTile, "Content/txtRes")->owner().get<eng::Text>()->text, "T9144");
    EXPECT_FALSE(ChildShown(kTreeTile, View::kTreeShine));
    EXPECT_EQ(Watering()->local_position(), (eng::Vec3{150, -100, 0}));
    // Counted from the moment the can shows: at 0.9 s it is still at its start, at 3.1 s it has
    // reached (100, 150) and at 4.1 s it is hidden.
    advance(0.9f, kDt);
    EXPECT_EQ(Watering()->local_position(), (eng::Vec3{150, -100, 0})) << "it waits 1 s";
    advance(2.2f, kDt);
    EXPECT_NEAR(Watering()->local_position().x, 100, 1e-3);
    EXPECT_NEAR(Watering()->local_position().y, 150, 1e-3);
    EXPECT_TRUE(Watering()->owner().active_self());
    advance(1.0f, kDt);
    EXPECT_FALSE(Watering()->owner().active_self()) << "hidden 4 s after it showed";
    EXPECT_TRUE(Open().empty());

    // The panel's start prays again without a confirmation.
    const size_t boxes = HotGameObjectExt::GetHotComponentsInChildren<MircaleAlertBoxCtrl>(UIRootCtrl::DefaultPanel()->owner(), true).size();
    // This prayer is left unanswered so that its mask is still open when the view is left.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Never));
    Panel()->OnClickStart();
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(mg::kRewardPrayExCmd).size() == 2; }));
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<MircaleAlertBoxCtrl>(UIRootCtrl::DefaultPanel()->owner(), true).size(),
              boxes);
    EXPECT_EQ(Open().size(), 1u);
    Leave();
    EXPECT_TRUE(Open().empty()) << "leaving closes the prayer's mask";
}

TEST_F(GuardPlayTest, PlayStartsWithAFreeOrAPaidConfirmation) {
    // The free and paid prayers left, the amount the player holds, and what the box and its OK
    // must show. A null question selects the text form of the box, and a null toast means that
    // play starts.
    struct Case {
        const char* name;
        int free, charge, held;
        const char* msg;
        const char* question;  // none: the text form
        const char* toast;     // none: the token is placed
    };
    // The price: 100 and 20 more for each paid prayer used of 5.
    const std::vector<Case> cases{
        {"free", 3, 5, 0, "T921:3/5", nullptr, nullptr},
        {"paid", 0, 5, 100, "T922:100", "T923:5", nullptr},
        {"short", 0, 4, 119, "T922:120", "T923:4", "T924"},
        {"none left", 0, 0, 1000, "T922:200", "T923:0", "T925:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // The module gets new data before the view is entered, so each case starts from its own
        // counts.
        module->Init(miracle_testing::GuardMap(1, {5001, 0, -1, -1, -1, -1}, c.free, c.charge));
        Hold(1, c.held);
        peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Never));
        auto view = Enter();
        ASSERT_TRUE(view);
        // The server's request list grows across the cases, so a new prayer is recognised by
        // comparing with this count.
        const size_t sent = peer.requests_for(mg::kRewardPrayExCmd).size();
        view->GoInGame();
        auto box = OnPanel<MircaleAlertBoxCtrl>();
        ASSERT_TRUE(box);
        if (c.question) {
            EXPECT_TRUE(box->WithAwardParent->active_self());
            EXPECT_EQ(box->WithAwardMsg->text, c.msg);
            EXPECT_EQ(box->WithAwardQues->text, c.question);
            auto items = HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*box->AwardParent, true);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0]->data()->ResId, 1);
            EXPECT_EQ(items[0]->data()->Count, c.held) << "the player's amount";
        } else {
            EXPECT_TRUE(box->OnlyTextParent->active_self());
            EXPECT_EQ(box->OnlyTextMsg->text, c.msg);
        }
        box->OnClickOk();
        EXPECT_EQ(Army()->BanMove, c.toast == nullptr);
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        // One second is past the panel's 0.8 s delay. In the two refused cases the short wait
        // below is expected to run out without a request.
        advance(1, kDt);
        EXPECT_EQ(pump_until_frozen([&] { return peer.requests_for(mg::kRewardPrayExCmd).size() > sent; }, 0.3),
                  c.toast == nullptr)
            << "only a placed token prays";
        Leave();
        EXPECT_TRUE(Open().empty());
        EXPECT_FALSE(Army() && Army()->BanMove) << "leaving frees the army";
    }
}

TEST_F(GuardPlayTest, TwoStopsPauseWithTheFirstAwardAndRunAgainToTheSecond) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // Stops are run in the order of the list: square 3 first, then 10.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", PrayReply({{3, "5,1,10"}, {10, "5,1,20"}})));
    StartPraying(*view);
    // The first stop's award is left out of the cache and of the final payout; it is shown in the
    // dialog between the runs.
    EXPECT_EQ(CacheText(), "5,1,20,5,21,30,5,22,4") << "the cache holds the second stop";
    advance(3, kDt);
    ASSERT_TRUE(RunUntil([&] { return Live<MiracleWanderDialogCtrl>() != nullptr; }, RunSeconds(0, 3) + 2));
    EXPECT_EQ(view->nowIndex, 3);
    EXPECT_TRUE(Open().empty()) << "the first run's finished closed the mask";
    auto wander = Live<MiracleWanderDialogCtrl>();
    EXPECT_EQ(wander->DescTxt->text, "tip40") << "the tip of (3 + 1) / 7 + 40";
    auto shown = HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*wander->WanderContainer, true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->data()->Count, 10) << "the first stop's award";
    EXPECT_FALSE(ChildShown(kSquareTile + 0, View::kForbid));
    // Two laps and three squares: 52 + 3.
    EXPECT_EQ(RunSounds(), 55u);

    wander->HideDialog();
    // Closing the dialog starts the second countdown by itself. The forbid mark on the start
    // square shows during it and is gone again by the payout.
    ASSERT_TRUE(RunUntil([&] { return ChildShown(kSquareTile + 0, View::kForbid); }, 2));
    EXPECT_TRUE(Panel()->gameObject->active_self());
    EXPECT_TRUE(Panel()->ing) << "counting down again";
    // Unlike the first countdown, this one runs without a mask; the mask opens when the token
    // starts to move.
    advance(2.9f, kDt);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(view->nowIndex, 3);
    advance(0.2f, kDt);
    EXPECT_EQ(Open().size(), 1u) << "a new mask covers the second run";
    EXPECT_FALSE(Panel()->gameObject->active_self());
    // The 3 s on top of the run's own time leave room for the extra frame a step may take and for
    // the payout's 0.5 s delay.
    ASSERT_TRUE(RunUntil([&] { return AwardDialogs() == 1; }, RunSeconds(3, 10) + 3));
    EXPECT_EQ(view->nowIndex, 10);
    ExpectAt(Army()->gameObject->transform().position(), 10);
    EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,1,20", "5,21,30", "5,22,4"}));
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(ChildShown(kSquareTile + 0, View::kForbid));
    step(5);
    // The second run also makes two laps before its stop: 52 + (10 - 3) = 59, on top of the first
    // run's 55.
    EXPECT_EQ(RunSounds(), 55u + 59u);
}

TEST_F(GuardPlayTest, AStopOnTheStartSquareShowsTheTipAndATreeAwardFollowsTheWatering) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // The stop is the square the token already stands on, and the reply carries a tree award,
    // which is cached behind the other three.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", PrayReply({{0, "5,1,10"}}, "5,2,3")));
    StartPraying(*view);
    EXPECT_EQ(CacheText(), "5,1,10,5,21,30,5,22,4,5,2,3");
    advance(3, kDt);
    // A run from 0 to 0 is not empty: the plan still holds the two laps, so its duration is a
    // usable limit.
    ASSERT_TRUE(RunUntil([&] { return Live<AdvUnlockMapTipsDialogCtrl>() != nullptr; }, RunSeconds(0, 0) + 2));
    EXPECT_EQ(RunSounds(), 52u) << "two whole laps";
    EXPECT_EQ(AwardDialogs(), 0) << "the tip comes before the awards";
    // Nothing here closes the tip; it has to go by itself for the award dialog to come.
    ASSERT_TRUE(RunUntil([&] { return AwardDialogs() == 1; }, 3));
    EXPECT_FALSE(Live<AdvUnlockMapTipsDialogCtrl>());
    // The tree's "5,2,3" is missing on purpose: it has a dialog of its own after the watering.
    EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,1,10", "5,21,30", "5,22,4"}));
    EXPECT_EQ(CacheText(), "");

    Live<AwardReceiveDialog>()->OnClickClose();
    ASSERT_TRUE(RunUntil([&] { return Watering() && Watering()->owner().active_self(); }, 3));
    EXPECT_TRUE(ChildShown(kTreeTile, View::kTreeShine));
    EXPECT_EQ(Open().size(), 1u) << "a mask covers the tree's display";
    EXPECT_FALSE(Panel()->gameObject->active_self());
    EXPECT_EQ(AwardDialogs(), 0);
    // With a tree award the can sets off sooner. Counted from its showing, it is still at rest at
    // 0.4 s, under way at 1.0 s, the shine is gone by 2.1 s, the can has arrived by 2.6 s, and by
    // 4.05 s it is hidden and the award dialog is up.
    advance(0.4f, kDt);
    EXPECT_EQ(Watering()->local_position(), (eng::Vec3{150, -100, 0})) << "it waits 0.5 s";
    advance(0.6f, kDt);
    // x moves evenly from 150 to 100, so it gives the fraction of the move done. At x = 137.5 that
    // is 0.25: an even rise would put y 62.5 above -100, while the cubic gives 0.25^3 * 250, about
    // 3.9.
    const eng::Vec3 mid = Watering()->local_position();
    EXPECT_LT(mid.x, 150);
    EXPECT_GT(mid.x, 100);
    EXPECT_LT(mid.y - (-100), (mid.x - 150) / (100 - 150) * 250) << "in-cubic: y lags the linear x";
    advance(1.1f, kDt);
    EXPECT_FALSE(ChildShown(kTreeTile, View::kTreeShine)) << "the shine lasts 2 s";
    advance(0.5f, kDt);
    EXPECT_NEAR(Watering()->local_position().x, 100, 1e-3);
    EXPECT_NEAR(Watering()->local_position().y, 150, 1e-3);
    EXPECT_EQ(AwardDialogs(), 0);
    advance(1.45f, kDt);
    EXPECT_FALSE(Watering()->owner().active_self());
    ASSERT_EQ(AwardDialogs(), 1) << "the tree's awards after the watering";
    EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,2,3"}));
    EXPECT_TRUE(Open().empty());
    EXPECT_TRUE(Panel()->gameObject->active_self());
}

TEST_F(GuardPlayTest, StopsOffTheBoardAreNotRunAndTheChargedAwardIsPaid) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // The first prayer, sent at the token's placement, has no stop.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", PrayReply({})));
    // StartPraying does not serve here, as it waits for the countdown; without a stop to run to,
    // the wait is for the award dialog.
    ASSERT_TRUE(Confirm(*view));
    advance(0.82f, kDt);
    ASSERT_TRUE(pump_until_frozen([&] { return AwardDialogs() == 1; }));
    EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,21,30", "5,22,4"}));
    struct Case {
        const char* name;
        std::vector<Stop> stops;
        std::vector<std::string> paid;
    };
    const std::vector<std::string> stopPaid{"5,1,10", "5,21,30", "5,22,4"};
    // A lap has 26 squares, so 30 and -1 lie off the board, and "x" is no number. The three stops
    // are each on the board, so their number alone prevents the run, and the last one's award is
    // the one paid.
    const std::vector<Case> cases{
        {"index 30", {{30, "5,1,10"}}, stopPaid},
        {"index -1", {{-1, "5,1,10"}}, stopPaid},
        {"index x", {{"x", "5,1,10"}}, stopPaid},
        {"three stops", {{1, "5,1,1"}, {2, "5,1,2"}, {3, "5,1,10"}}, stopPaid},
        {"no stop", {}, {"5,21,30", "5,22,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // A square other than 0, so that both a run and a reset to the start would show in the
        // check below.
        view->nowIndex = 7;
        // The cases leave their award dialogs open, so a new payout is seen as a rise of this
        // count.
        const int dialogs = AwardDialogs();
        const size_t sent = peer.requests_for(mg::kRewardPrayExCmd).size();
        peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", PrayReply(c.stops)));
        // Prays directly, without the confirmation; the token was placed by the first prayer.
        view->ClickPray();
        ASSERT_TRUE(pump_until_frozen(
            [&] { return peer.requests_for(mg::kRewardPrayExCmd).size() > sent && AwardDialogs() > dialogs; }));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "the run is skipped"));
        EXPECT_TRUE(Open().empty());
        EXPECT_EQ(LastAwards(), c.paid) << "from the award cache";
        EXPECT_EQ(CacheText(), "");
        advance(1, kDt);
        EXPECT_EQ(RunSounds(), 0u) << "no run";
        EXPECT_EQ(view->nowIndex, 7);
        EXPECT_FALSE(view->isShowMoving);
        EXPECT_TRUE(Panel() && Panel()->ContentParent->active_self()) << "the panel waits for the next prayer";
    }

    // The panel's end lets the army move again where it stands.
    auto army = Army();
    // None of the prayers without a run freed the army. It still stands on square 0, although
    // nowIndex was set to 7.
    ASSERT_TRUE(army->BanMove);
    ExpectAt(army->gameObject->transform().position(), 0);
    Panel()->OnClickOver();
    EXPECT_FALSE(army->BanMove);
    step();
    EXPECT_FALSE(Panel()) << "the panel goes";
    // The sprite's map position is compared with the army's local position, not with its world
    // position.
    EXPECT_EQ(army->sprite()->mapPosition(), army->gameObject->transform().local_position())
        << "the sprite stands where the army is";
}

TEST_F(GuardPlayTest, ARefusedOrFailedPrayerGivesThePanelBack) {
    // The reply rule of the case, and the level and text under which the failure must be logged.
    struct Case {
        const char* name;
        Rule rule;
        eng::LogLevel level;
        const char* text;
    };
    // A refusal is a reply that arrives with an "error" and is logged as Info; a transport failure
    // is logged as Error.
    const std::vector<Case> cases{
        {"refused", Rule(Rule::Kind::Now, "", Json{{"error", "不行"}}), eng::LogLevel::Info, "不行"},
        {"transport", Rule(Rule::Kind::Now, "boom"), eng::LogLevel::Error, "boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        module->Init(miracle_testing::GuardMap(1));
        auto view = Enter();
        ASSERT_TRUE(view);
        // Stands for an older unpaid award, which a failed prayer must not overwrite. It is set
        // after Enter because entering pays out what the cache holds and empties it.
        Cookie::SetPublic(mg::kAwardCacheKey, std::string("kept"));
        peer.reply(mg::kRewardPrayExCmd, c.rule);
        const size_t sent = peer.requests_for(mg::kRewardPrayExCmd).size();
        ASSERT_TRUE(Confirm(*view));
        advance(0.82f, kDt);
        // Waits for the send, for the closed mask and for no pending call together, so the checks
        // below see the state after the failure was handled.
        ASSERT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(mg::kRewardPrayExCmd).size() > sent && Open().empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        EXPECT_TRUE(log->has(c.level, c.text));
        EXPECT_FALSE(Panel()->ing) << "no countdown";
        EXPECT_TRUE(Panel()->ContentParent->active_self()) << "pray again or end play";
        EXPECT_FALSE(view->isShowMoving) << "square popups show again";
        EXPECT_FALSE(Army()->BanMove) << "the army may move";
        EXPECT_EQ(view->playerData->FreeCount, 3);
        EXPECT_EQ(CacheText(), "kept");
        // Longer than the 3 s countdown, so a run started by mistake would be heard.
        advance(4, kDt);
        EXPECT_EQ(RunSounds(), 0u);
        // Praying again sends again and holds the army for the run.
        peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Later, "", PrayReply({{5, "3,0,100"}})));
        // The failure let the army go, so the start button has to hold it again, and does so
        // before the reply is in.
        Panel()->OnClickStart();
        EXPECT_TRUE(Army()->BanMove);
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(mg::kRewardPrayExCmd).size() > sent + 1; }));
        peer.release_later(1);
        // The reply is taken in before leaving, so no call is still pending when the next case
        // begins.
        ASSERT_TRUE(pump_until([&] { return RpcClient::inst()->PendingCount() == 0; }));
        Leave();
    }
}

TEST_F(GuardPlayTest, LeavingBeforeThePayoutKeepsTheAwardForTheNextEntry) {
    // The three moments differ in what is still owed: before the award dialog the whole award,
    // during the watering the tree's part alone.
    enum class When { MidRun, BeforeTheDialog, DuringTheWatering };
    struct Case {
        const char* name;
        When when;
        const char* cached;
        std::vector<std::string> paid;
    };
    // The cached text keeps the order in which the award was put together, while the paid list is
    // in LastAwards' text order.
    const std::vector<Case> cases{
        {"mid-run", When::MidRun, "5,1,10,5,21,30,5,22,4,5,2,3", {"5,1,10", "5,2,3", "5,21,30", "5,22,4"}},
        {"before the award dialog", When::BeforeTheDialog, "5,1,10,5,21,30,5,22,4,5,2,3",
         {"5,1,10", "5,2,3", "5,21,30", "5,22,4"}},
        {"during the watering", When::DuringTheWatering, "5,2,3", {"5,2,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken again for each case; otherwise the sounds of the case before would satisfy the
        // check that this run has begun.
        sounds_before = Sounds();
        auto view = Enter();
        ASSERT_TRUE(view);
        peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", PrayReply({{20, "5,1,10"}}, "5,2,3")));
        StartPraying(*view);
        // 3 s of countdown and about one second of the run, which is well short of square 20.
        advance(4, kDt);
        ASSERT_GT(RunSounds(), 0u);
        // The cache is already empty when the run has ended, yet the full award is expected in it
        // after leaving. What is not yet paid must therefore return to the cache when the view
        // goes.
        if (c.when != When::MidRun) {
            ASSERT_TRUE(RunUntil([] { return CacheText().empty(); }, RunSeconds(0, 20)));
        }
        if (c.when == When::DuringTheWatering) {
            ASSERT_TRUE(RunUntil([&] { return Live<AwardReceiveDialog>() != nullptr; }, 1));
            Live<AwardReceiveDialog>()->OnClickClose();
            ASSERT_TRUE(RunUntil([&] { return Watering() && Watering()->owner().active_self(); }, 3));
        }
        ASSERT_EQ(Open().size(), 1u);
        // The army may go away with the map, so it is held through a reference that can be tested
        // afterwards.
        eng::Ref<eng::SceneObject> army(Army()->gameObject.get());
        // The test's own pointer is dropped first, so that it does not keep the view alive past
        // Leave.
        view.reset();
        Leave();
        EXPECT_TRUE(Open().empty()) << "the prayer's masks close with the view";
        const size_t sounds = RunSounds();
        const std::optional<eng::Vec3> at = army ? std::optional(army->transform().position()) : std::nullopt;
        // The length of a whole run, so that any step still scheduled would come due and be heard
        // or move the army.
        advance(RunSeconds(0, 20), kDt);
        EXPECT_EQ(RunSounds(), sounds) << "the run stopped";
        if (army) {
            EXPECT_EQ(army->transform().position(), *at) << "nothing of the run moves the army";
        }
        EXPECT_EQ(CacheText(), c.cached);
        const int dialogs = AwardDialogs();

        ASSERT_TRUE(Enter());
        ASSERT_TRUE(pump_until([&] { return AwardDialogs() == dialogs + 1; }));
        EXPECT_EQ(LastAwards(), c.paid);
        EXPECT_EQ(CacheText(), "");
        // A few more frames, in which a second payout of the same award would show.
        step(10);
        EXPECT_EQ(AwardDialogs(), dialogs + 1) << "paid once";
        Leave();
    }
}

TEST_F(GuardPlayTest, AReplyAfterLeavingStillKeepsTheChargedAward) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // The reply is held back until the view is gone; the request itself has already been sent.
    peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Later, "", PrayReply({{20, "5,1,10"}})));
    ASSERT_TRUE(Confirm(*view));
    advance(0.82f, kDt);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(mg::kRewardPrayExCmd).size() == 1; }));
    view.reset();
    Leave();
    EXPECT_TRUE(Open().empty());
    // With no view left, the reply must still reach the cache and the module's count, as the
    // server has charged the prayer.
    peer.release_later(1);
    ASSERT_TRUE(pump_until([] { return CacheText() == "5,1,10,5,21,30,5,22,4"; }));
    EXPECT_EQ(module->GetData("1")->FreeCount, 2) << "the prayer was charged";
    EXPECT_TRUE(Open().empty());
    // The run's time and 4 s more, which covers the 3 s countdown before it.
    advance(RunSeconds(0, 20) + 4, kDt);
    EXPECT_EQ(RunSounds(), 0u) << "no run without the view";
}

TEST_F(GuardPlayTest, AStopWithoutAReadableAwardPaysThePrayAndGrowthValues) {
    struct Case {
        const char* name;
        Json stop;
        const char* warning;
    };
    // "5,1" has two numbers where an award takes three: type, id and count.
    const std::vector<Case> cases{
        {"no res", Json{{"index", 5}}, "has no \"res\""},
        {"not triples", Json{{"index", 5}, {"res", "5,1"}}, "does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        auto view = Enter();
        ASSERT_TRUE(view);
        // PrayReply writes a "res" for each stop, so a stop without one is put into the reply by
        // hand.
        Json reply = PrayReply({});
        reply["targetData"] = Json::array({c.stop});
        peer.reply(mg::kRewardPrayExCmd, Rule(Rule::Kind::Now, "", reply));
        // The index is valid, so unlike a stop off the board this one is run; what is lost is its
        // award alone.
        StartPraying(*view);
        advance(3, kDt);
        ASSERT_TRUE(RunUntil([&] { return AwardDialogs() == 1; }, RunSeconds(0, 5) + 2));
        EXPECT_EQ(LastAwards(), (std::vector<std::string>{"5,21,30", "5,22,4"}));
        EXPECT_TRUE(log->has(eng::LogLevel::Warning, c.warning));
        EXPECT_TRUE(Open().empty());
        Live<AwardReceiveDialog>()->OnClickClose();
        Leave();
        // The award was paid in the dialog, so leaving must not put anything back for the next
        // entry.
        EXPECT_EQ(CacheText(), "") << "nothing left to pay";
    }
}

}  // namespace
