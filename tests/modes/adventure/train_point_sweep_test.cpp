// The sweep, its purchase and the prestige list against the local game
// server: refusals before any request, the check answers, a sweep of ten and
// its result routine on virtual time, the purchase steps and answers, and the
// overview of every level's awards.
#include "tests/modes/adventure/train_point_fixture.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResSimpleItem.h"
#include "ui/widgets/StyledButtons.h"

namespace {

using modes_testing::Rule;
// Asks for the player's resource amounts. The purchase dialog needs the answer before it lets
// anything be bought.
constexpr const char* kGetRes = "main.logic_res.on_getPlayerRes";

// The sweep dialog is reached through the level list, so counts and replies must be set before
// OpenSweep(). Answers to later requests can be changed while the dialogs stand, up to the tap
// that sends the request.
class TrainPointSweepTest : public modes_testing::TrainPointFixture {
protected:
    // Level "12" (the default) with these counts.
    void SetLevel(int total, int used, int purchased = 0) {
        // Index 1 is level "12". The sweeps left are the total minus the used ones, so SetLevel(5,
        // 2) leaves 3. Answer() then puts the changed levels into the reply, which also replaces a
        // level reply set earlier by hand.
        levels[1]["sweepNumTotal"] = total;
        levels[1]["sweepNumUsed"] = used;
        levels[1]["purchaseNumUsed"] = purchased;
        Answer();
    }
    // The level list, then the sweep dialog through its button.
    std::shared_ptr<Sweep> OpenSweep() {
        // Kept in the fixture because the tests go on to read the list's own count and to close
        // it. A null result means that one of the two dialogs did not open, and the caller's
        // ASSERT_TRUE stops there.
        select = OpenSelect();
        if (!select) return nullptr;
        Tap(select->SweepButton);
        auto open = Open<Sweep>();
        return open.empty() ? nullptr : open.back();
    }
    static bool Enabled(const eng::Ref<eng::Button>& b) {
        // The dialog declares its buttons by the base type, while the enabled state belongs to
        // ZrCommonButton. A null button or one of another type counts as not enabled.
        auto* c = dynamic_cast<ZrCommonButton*>(b.get());
        return c && c->IsEnable();
    }
    // The level record as the check and the purchase both return it; the dialogs redraw their
    // counts from it without asking for the level list again.
    static eng::Json Update(int total, int used, int purchased = 0) {
        return {{"sweepNumTotal", total}, {"sweepNumUsed", used}, {"purchaseNumUsed", purchased}, {"isUnlock", true}};
    }
    // One sweep's entry: gold 5, wood 2 and a book, and one sweep's cost.
    static eng::Json Entry(bool withExp = false) {
        // Three numbers describe a resource: type, id and count. "5,2,10" is 10 gold, while {7, 3,
        // 1} is one book. The wood is {5, 3, 2}, so it shares the book's id and differs by type.
        // With withExp, {5, 4, 9} takes the place of the wood and comes after the book.
        eng::Json e = {{"costRes", {{"subResource", {{"common", {"5,2,10"}}}}}},
                       {"awardRes", Result("addResource", withExp ? std::vector<std::vector<int>>{{5, 2, 5}, {7, 3, 1}, {5, 4, 9}}
                                                                  : std::vector<std::vector<int>>{{5, 2, 5}, {5, 3, 2}, {7, 3, 1}})}};
        return e;
    }
    void AnswerSweep(int count, bool withExp = false) {
        // The sweep request follows a check that answers 1 with a record, so both replies are set
        // before the tap. The record counts the sweeps as used already: AnswerSweep(10) leaves 20
        // - 10 = 10.
        peer.reply(Sweep::kCheckCmd, Rule(Rule::Kind::Now, "",
                                          eng::Json{{"checkEnoughState", 1}, {"updateTrainLevelInfo", Update(20, count)}}));
        eng::Json list = eng::Json::array();
        for (int i = 0; i < count; ++i) list.push_back(Entry(withExp));
        peer.reply(Sweep::kSweepCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", list}}));
    }
    // Waits for the sweep answer; the routine then runs on virtual time.
    void WaitSweep(Sweep& d, size_t count) {
        // Virtual time stands still while the answers arrive over the connection, so none of the
        // routine's waits is used up here and the arrivals can be timed from this point.
        EXPECT_TRUE(pump_until_frozen([&] { return d.SweepAwardDataList().size() == count && rpc->PendingCount() == 0; }));
    }
    std::vector<std::string> Titles(const Sweep& d) {
        std::vector<std::string> out;
        // Read in the container's order, from top to bottom, so the newest entry comes first.
        for (const auto& e : Items<AdvSweepAwardListItemCtrl>(d.SweepAwardItemContainer)) out.push_back(Text(e->Title));
        return out;
    }
    void Run(double seconds, float dt = 0.01f) { advance(seconds, dt); }
    // Frames of 0.01 s until `count` entries stand (the summary counts) or the
    // routine ends; the virtual time since the start at which each appeared.
    std::vector<double> Arrivals(Sweep& d, size_t count, double limit = 5) {
        std::vector<double> at;
        double t = 0;
        size_t seen = Titles(d).size();
        // Entries that already stand count as arrived at 0. The first gap therefore runs from this
        // call, not from the moment the first entry appeared.
        for (size_t i = 0; i < seen; ++i) at.push_back(0);
        // The limit is in virtual seconds. If an entry fails to appear, the list comes back short
        // and ExpectGaps() reports the wrong size, where an open loop would hang.
        while (at.size() < count && t < limit) {
            frame(kDt);
            t += kDt;
            // Catches up on all entries new in this frame; two that appear together get the same
            // time and a gap of 0.
            for (size_t n = Titles(d).size(); seen < n; ++seen) at.push_back(t);
        }
        return at;
    }
    // The gaps between arrivals.
    static std::vector<double> Gaps(const std::vector<double>& at) {
        std::vector<double> out;
        // Starts at 1 because each gap looks back at the arrival before it; no arrival or a single
        // one gives no gaps.
        for (size_t i = 1; i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
        return out;
    }
    // Each wait ends on the first frame past it, and a wait on an entry's
    // routine notices its end one frame later.
    static void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& expected) {
        // Stops before the loop when the sizes differ, since the loop reads both lists by the same
        // index.
        ASSERT_EQ(gaps.size(), expected.size());
        // The tolerance covers three frames of 0.01 s and a little rounding, yet is small enough
        // to tell a wait of 0.3 s from the 0.12 s of a sped-up one.
        for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.035) << "gap " << i;
    }
    static constexpr float kDt = 0.01f;

    std::shared_ptr<Select> select;
};

TEST_F(TrainPointSweepTest, ASweepOfTenAsksTheServerThenPlaysTenEntriesAndTheSummaryOnTop) {
    SetLevel(20, 0);
    // Resource 2 is the gold, and a sweep costs 10 of it, so 500 pays for ten sweeps with plenty
    // left and gold does not limit the count.
    Own(2, 500);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    EXPECT_TRUE(Sweep::IsExisted());
    EXPECT_EQ(Text(d->SweepNumText), "L100[00FF04FF|20]");
    ASSERT_EQ(Items<ResCostItem>(d->SweepTenTimeCostResContainerGo).size(), 1u);
    EXPECT_EQ(Items<ResCostItem>(d->SweepTenTimeCostResContainerGo)[0]->record.count, 100) << "ten times the cost";
    EXPECT_TRUE(Enabled(d->SweepOnceBtn));
    AnswerSweep(10);
    Tap(d->SweepTemTimeBtn);
    WaitSweep(*d, 10);
    ASSERT_EQ(Sent(Sweep::kCheckCmd), 1u);
    EXPECT_EQ(peer.requests_for(Sweep::kCheckCmd)[0]["data"],
              (eng::Json{{"trainPointId", "1001"}, {"trainLevelId", "12"}, {"trainSweepCount", 10}}));
    ASSERT_EQ(Sent(Sweep::kSweepCmd), 1u);
    EXPECT_EQ(peer.requests_for(Sweep::kSweepCmd)[0]["data"],
              (eng::Json{{"trainPointId", "1001"}, {"trainLevelId", "12"}, {"playerLevel", Player::LocalPlayer().Level()}, {"sweepCount", 10}}));
    // 20 - 10 = 10, already on show before the entries have played: the count follows the check's
    // answer, not the progress of the routine.
    EXPECT_EQ(Text(d->SweepNumText), "L100[00FF04FF|10]") << "redrawn from the check's record";
    EXPECT_EQ(Text(select->SweepNumTipsText), "L114[00FF04FF|10]") << "the level list hears of it";
    // While the routine plays, the awards give way to the entries and the sweep buttons to the
    // speed-up, and the mask stays open. All of this is undone at the end, as checked below.
    EXPECT_FALSE(On(d->AwardInfoParent));
    EXPECT_TRUE(On(d->SweepInfoParent));
    EXPECT_FALSE(On(d->SweepOnceBtn));
    EXPECT_FALSE(On(d->Btn));
    EXPECT_TRUE(On(d->SpeedUpBtn));
    EXPECT_FALSE(d->SweepLoadingId().empty());
    EXPECT_FALSE(OpenMasks().empty());

    // Each entry: one book shown for 0.1 s, then 0.2 s; the newest on top.
    const auto at = Arrivals(*d, 11);
    // Ten entries and the summary give ten gaps of 0.1 + 0.2 = 0.3 s. The last one, from entry ten
    // to the summary, shows that the final entry is followed by its pause as well.
    ExpectGaps(Gaps(at), std::vector<double>(10, 0.3));
    // New entries go on top, so the last in the container is the oldest, "sweep 1".
    auto first = Items<AdvSweepAwardListItemCtrl>(d->SweepAwardItemContainer).back();
    EXPECT_EQ(Items<AwardResItemCtrl>(first->AwardResContainer).size(), 1u) << "gold and wood go to the summary";
    EXPECT_FLOAT_EQ(Items<AwardResItemCtrl>(first->AwardResContainer)[0]->transform->local_scale().x, 0.7f);
    // The summary was seen in the frame it appeared. One more frame lets the routine finish before
    // the buttons, the loading id and the masks are checked.
    frame(kDt);
    const auto titles = Titles(*d);
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(titles.front(), "L187") << "the summary above them all";
    EXPECT_EQ(titles[1], "sweep 10");
    EXPECT_EQ(titles.back(), "sweep 1");
    auto summary = Items<AdvSweepAwardListItemCtrl>(d->SweepAwardItemContainer).front();
    std::vector<std::pair<int, int64_t>> sums;
    for (const auto& item : Items<CommonSimpleResItem>(summary->AwardResContainer))
        sums.emplace_back(item->_awardData->ResId, item->_awardData->Count);
    // Summed over ten entries: wood 10 x 2 = 20 and gold 10 x 5 = 50. Id 3 is the wood here; the
    // book has the same id but would add up to 10.
    EXPECT_EQ(sums, (std::vector<std::pair<int, int64_t>>{{3, 20}, {2, 50}}));
    auto* grid = summary->AwardResContainer->get<eng::GridLayoutGroup>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->cell_size, (eng::Vec2{200, 120}));
    EXPECT_TRUE(On(d->SweepOnceBtn));
    EXPECT_TRUE(On(d->SweepTemTimeBtn));
    EXPECT_TRUE(On(d->Btn));
    EXPECT_FALSE(On(d->SpeedUpBtn));
    EXPECT_TRUE(d->SweepLoadingId().empty());
    EXPECT_TRUE(OpenMasks().empty());
    // Closing: the dialog goes and the banner comes back.
    Tap(d->gameObject->transform().find("CloseBtn")->owner());
    frame(0.0f);
    EXPECT_FALSE(Sweep::IsExisted());
}

TEST_F(TrainPointSweepTest, TheSpeedUpShortensEveryLaterWaitAndTheNextSweepStartsAtOne) {
    SetLevel(20, 0);
    Own(2, 500);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    // The answer holds three entries although the button asks for ten. The routine plays what the
    // answer lists, which keeps this test short.
    AnswerSweep(3);
    Tap(d->SweepTemTimeBtn);
    WaitSweep(*d, 3);
    // Puts the tap in the middle of the first entry's 0.1 s, to show that a wait already running
    // is not shortened.
    Run(0.05);
    Tap(d->SpeedUpBtn);
    EXPECT_FLOAT_EQ(d->AnimSpeed(), 0.4f);
    // The first entry keeps its 0.1 s; then pauses of 0.08 s and awards of 0.04 s.
    const auto at = Arrivals(*d, 4);
    // The factor 0.4 turns 0.2 s into 0.08 s and 0.1 s into 0.04 s. The first gap is what remains
    // of the first award, 0.05 s, plus a short pause; the later ones are 0.04 + 0.08 = 0.12 s.
    ExpectGaps(Gaps(at), {0.05 + 0.08, 0.04 + 0.08, 0.04 + 0.08});
    Run(0.05);
    EXPECT_FLOAT_EQ(d->AnimSpeed(), 1) << "the factor ends with its routine";
    EXPECT_TRUE(On(d->SweepOnceBtn));

    // A single sweep needs its own answers, since the replies set above still hold three entries.
    AnswerSweep(1);
    Tap(d->SweepOnceBtn);
    WaitSweep(*d, 1);
    // Nothing of the first sweep is left, neither its three entries nor its summary, and the
    // numbering begins at 1 again.
    EXPECT_EQ(Titles(*d), (std::vector<std::string>{"sweep 1"})) << "the list starts again";
    ExpectGaps(Gaps(Arrivals(*d, 2)), {0.3});  // at factor 1
}

TEST_F(TrainPointSweepTest, APlayerExpAwardWithoutItsInformationShowsNothingButStillWaits) {
    SetLevel(20, 0);
    Own(2, 500);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    AnswerSweep(1, true);
    Tap(d->SweepOnceBtn);
    WaitSweep(*d, 1);
    // The book and the experience wait 0.1 s each, and 0.2 s follows, 0.4 s in all; the gold goes
    // to the summary and takes no time. Without the wait for the experience the routine would be
    // over after 0.3 s, so 0.35 s lies between the two.
    Run(0.35);
    auto entries = Items<AdvSweepAwardListItemCtrl>(d->SweepAwardItemContainer);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Items<AwardResItemCtrl>(entries[0]->AwardResContainer).size(), 1u);
    EXPECT_FALSE(On(d->SweepOnceBtn)) << "two awards of 0.1 s, then 0.2 s";
    // Now at 0.5 s, past the 0.4 s with room for the frames lost between the waits.
    Run(0.15);
    EXPECT_TRUE(On(d->SweepOnceBtn));
}

TEST_F(TrainPointSweepTest, RefusalsBeforeAnyRequest) {
    // With no sweeps left the toast depends on whether more can be bought: L102 with a purchase
    // limit of 3, L101 with 0. Too little gold is checked first, so the case that is short on both
    // gets L103. A sweep costs 10, so 5 gold is too little for one.
    const struct {
        const char* name;
        int total, used, maxPurchase, gold, count;  // count: 1 = once, 0 = many
        const char* toast;
        bool greyed;
    } cases[] = {
        {"no sweeps left, purchasable", 5, 5, 3, 500, 1, "L102", true},
        {"no sweeps left, no purchase", 5, 5, 0, 500, 1, "L101", true},
        {"the ten-times sweep with none left", 5, 5, 3, 500, 0, "L102", true},
        {"too little gold", 5, 2, 3, 5, 1, "L103", true},
        {"short on both", 5, 5, 3, 5, 1, "L103", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(c.total, c.used);
        // Taken after SetLevel(), so that it holds the case's counts, and set as the reply after
        // it, because SetLevel() installs a level reply of its own.
        eng::Json info = InfoReply();
        info["purchaseMaxNum"] = std::to_string(c.maxPurchase);
        peer.reply(Select::kInfoCmd, Rule(Rule::Kind::Now, "", info));
        Own(2, c.gold);
        auto d = OpenSweep();
        ASSERT_TRUE(d);
        // Greyed buttons still take taps, which is how the player gets to see the reason for the
        // refusal.
        EXPECT_EQ(!Enabled(d->SweepOnceBtn), c.greyed);
        EXPECT_EQ(!Enabled(d->SweepTemTimeBtn), c.greyed);
        log->clear();
        Tap(c.count == 1 ? d->SweepOnceBtn : d->SweepTemTimeBtn);
        EXPECT_TRUE(Toasted(c.toast));
        EXPECT_TRUE(On(d->SweepOnceBtn));
        // The count runs on over all cases, so 0 here also covers the ones before.
        EXPECT_EQ(Sent(Sweep::kCheckCmd), 0u);
        // Both dialogs are closed and given a frame to go, so that the next case opens new ones
        // with its own counts and gold.
        d->OnClickClose();
        select->OnClickClose();
        frame(0.0f);
    }
}

TEST_F(TrainPointSweepTest, TheMultipleSweepTakesWhatTheGoldAffords) {
    SetLevel(5, 2);
    Own(2, 25);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    // The button offers ten sweeps but is priced for the 5 - 2 = 3 that are left: 3 x 10 = 30.
    EXPECT_EQ(Items<ResCostItem>(d->SweepTenTimeCostResContainerGo)[0]->record.count, 30) << "three times";
    peer.reply(Sweep::kCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", "2"}}));
    Tap(d->SweepTemTimeBtn);
    Settle();
    ASSERT_EQ(Sent(Sweep::kCheckCmd), 1u);
    // 25 gold pays for two sweeps at 10 each, so the request asks for 2, below both the ten
    // offered and the three left.
    EXPECT_EQ(peer.requests_for(Sweep::kCheckCmd)[0]["data"]["trainSweepCount"], 2);
}

TEST_F(TrainPointSweepTest, TheCheckAnswersAndTheButtonsComeBackAfterEachRefusal) {
    SetLevel(20, 0);
    Own(2, 500);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    // The cases share one dialog and depend on their order. The first brings a record with 20 - 18
    // = 2 sweeps left; the later ones bring none, so their count has to stay at 2. A null toast or
    // warning means that this case does not check for one.
    const struct {
        const char* name;
        Rule rule;
        const char* toast;
        const char* warning;
        const char* count;
    } cases[] = {
        {"error with a record", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", "error"}, {"updateTrainLevelInfo", Update(20, 18)}}),
         "L104", nullptr, "L100[00FF04FF|2]"},
        {"error without", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", "error"}}), "L104", nullptr, "L100[00FF04FF|2]"},
        {"1 without a record", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", 1}}), nullptr, "L106", "L100[00FF04FF|2]"},
        {"another number", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", 3}}), "L105", nullptr, "L100[00FF04FF|2]"},
        {"missing", Rule(Rule::Kind::Now, "", eng::Json::object()), "L105", nullptr, "L100[00FF04FF|2]"},
        {"not a number", Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", "ok"}}), "L105", nullptr, "L100[00FF04FF|2]"},
        {"request error", Rule(Rule::Kind::Now, "check down"), nullptr, nullptr, "L100[00FF04FF|2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(Sweep::kCheckCmd, c.rule);
        log->clear();
        Tap(d->SweepOnceBtn);
        Settle();
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
        if (c.warning) {
            EXPECT_TRUE(log->has(eng::LogLevel::Warning, c.warning));
        }
        EXPECT_EQ(Text(d->SweepNumText), c.count);
        EXPECT_TRUE(On(d->SweepOnceBtn));
        EXPECT_TRUE(On(d->Btn));
    }
    // The log is cleared at the start of each case, so this finds the request error because that
    // case is the last one.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "check down"));
    // None of the answers above lets the sweep itself be asked for.
    EXPECT_EQ(Sent(Sweep::kSweepCmd), 0u);
}

TEST_F(TrainPointSweepTest, ASweepErrorIsToastedAndTheButtonsComeBack) {
    SetLevel(20, 0);
    Own(2, 500);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    // The check succeeds, so the error meets a dialog that has already gone on to its second
    // request, and the buttons and masks have to be restored from there.
    peer.reply(Sweep::kCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"checkEnoughState", 1}, {"updateTrainLevelInfo", Update(20, 1)}}));
    peer.reply(Sweep::kSweepCmd, Rule(Rule::Kind::Now, "sweep down"));
    Tap(d->SweepOnceBtn);
    Settle();
    EXPECT_TRUE(Toasted("sweep down"));
    EXPECT_TRUE(On(d->SweepOnceBtn));
    EXPECT_TRUE(OpenMasks().empty());
}

// ---------------------------------------------------------------- purchase

class TrainPointPurchaseTest : public TrainPointSweepTest {
protected:
    // The base set-up comes first, since it provides the peer that takes the reply.
    void SetUp() override {
        TrainPointSweepTest::SetUp();
        eng::Json statics = eng::Json::object(), dynamics = eng::Json::object();
        // 500 gold and 10 wood cover every step bought below, the dearest being 60 gold and 4
        // wood.
        for (auto [id, n] : {std::pair{2, 500}, std::pair{3, 10}}) {
            statics[std::to_string(id)] = Static(5, id);
            dynamics[std::to_string(id)] = {{"r_num", n}};
        }
        // Both halves of the answer are keyed by resource type and then by id: the dynamic half
        // gives the amount owned, the static half the description.
        peer.reply(kGetRes, Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", {{"5", dynamics}}}, {"static_data", {{"5", statics}}}}));
    }
    std::shared_ptr<Purchase> OpenPurchase(Sweep& d) {
        Tap(d.PurchaseSweepNumBtn);
        auto open = Open<Purchase>();
        return open.empty() ? nullptr : open.back();
    }
    eng::Json Bought(int purchased, bool withCost = true) {
        // Each purchase adds 5 to a total of 5 while the used count stays at 5, so the sweeps left
        // are 5 times the purchases: Bought(1) gives 10 - 5 = 5.
        eng::Json r = {{"updateTrainLevelInfo", Update(5 + 5 * purchased, 5, purchased)}};
        // Left out to test an accepted purchase that does not say what was paid.
        if (withCost) r["costAward"] = {{"subResource", {{"common", {"5,2,30"}}}}};
        return r;
    }
};

TEST_F(TrainPointPurchaseTest, ATapBeforeTheAmountsAnswerIsRefusedThenAPurchaseRefreshesBothDialogs) {
    SetLevel(5, 5);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    EXPECT_TRUE(On(d->PurchaseSweepNumBtn));
    EXPECT_TRUE(On(d->PurchaseSweepNumImage));
    // Holds back the next amounts answer alone. It is set after the sweep dialog has opened, so
    // that the purchase dialog's request is the one that waits.
    peer.reply_once(kGetRes, Rule(Rule::Kind::Later));
    // Counted before the dialog opens, so that its own request can be told from any sent earlier.
    const size_t asked = peer.requests_for(kGetRes).size();
    auto p = OpenPurchase(*d);
    ASSERT_TRUE(p);
    EXPECT_EQ(Text(p->TitleText), "L90[018730ff|5]");
    EXPECT_EQ(Text(p->PurchaseTipText), "L92[018730ff|3]");
    ASSERT_EQ(Items<ResCostItem>(p->CostResContainerGo).size(), 1u);
    log->clear();
    Tap(p->PurchaseBtn);
    // The price is already on show, but the amounts owned are not known yet, so the tap counts as
    // not affordable.
    EXPECT_TRUE(Toasted("L93"));
    // Held only once it has reached the peer.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kGetRes).size() > asked; }));
    peer.release_later(1);
    Settle();
    EXPECT_TRUE(p->ResIsEnough());
    // The amounts are asked for the current step's price alone, here type 5, id 2. The wood is not
    // needed before the second step.
    ASSERT_EQ(peer.requests_for(kGetRes).back()["data"], (eng::Json{{"res_type_id", {{5, 2}}}}));

    peer.reply(Purchase::kPurchaseCmd, Rule(Rule::Kind::Now, "", Bought(1)));
    log->clear();
    Tap(p->PurchaseBtn);
    Settle();
    ASSERT_EQ(Sent(Purchase::kPurchaseCmd), 1u);
    EXPECT_EQ(peer.requests_for(Purchase::kPurchaseCmd)[0]["data"],
              (eng::Json{{"trainPointId", "1001"}, {"trainLevelId", "12"}, {"addNum", 5}, {"costAwardStr", "5,2,30"}}));
    EXPECT_EQ(Text(d->SweepNumText), "L100[00FF04FF|5]");
    EXPECT_EQ(d->CurTrainLevelData()->PurchaseNumUsed, 1);
    EXPECT_EQ(Text(select->SweepNumTipsText), "L114[00FF04FF|5]");
    // 3 - 1 = 2 purchases left, taken from the returned record.
    EXPECT_EQ(Text(p->PurchaseTipText), "L92[018730ff|2]");
    EXPECT_EQ(Items<ResCostItem>(p->CostResContainerGo).size(), 2u) << "the second step's price";
    EXPECT_TRUE(Toasted("L95"));
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, "没有正常返回资源消耗信息"));

    // The second purchase pays the second step: two awards, six numbers.
    Settle();
    peer.reply(Purchase::kPurchaseCmd, Rule(Rule::Kind::Now, "", Bought(2, false)));
    Tap(p->PurchaseBtn);
    Settle();
    // The second price is written one after the other in the same string: 60 gold, then 4 wood.
    EXPECT_EQ(peer.requests_for(Purchase::kPurchaseCmd)[1]["data"]["costAwardStr"], "5,2,60,5,3,4");
    // The log was last cleared before the first purchase, and the warning was still absent after
    // it, so it belongs to this answer without a cost.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "没有正常返回资源消耗信息"));
}

TEST_F(TrainPointPurchaseTest, TheLastPurchaseEmptiesThePriceAndLaterTapsAreRefused) {
    // Two of three purchases are used, so the dialog opens on the third step and one purchase
    // reaches the limit.
    SetLevel(5, 5, 2);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    auto p = OpenPurchase(*d);
    ASSERT_TRUE(p);
    Settle();
    EXPECT_EQ(Items<ResCostItem>(p->CostResContainerGo).size(), 1u) << "the third step";
    peer.reply(Purchase::kPurchaseCmd, Rule(Rule::Kind::Now, "", Bought(3)));
    Tap(p->PurchaseBtn);
    Settle();
    EXPECT_EQ(Text(p->PurchaseTipText), "L92[018730ff|0]");
    // No fourth step exists, so the price list empties and the button turns grey. It still takes
    // the tap below, which is refused for the limit (L94) and not for the price (L93).
    EXPECT_TRUE(Items<ResCostItem>(p->CostResContainerGo).empty());
    EXPECT_FALSE(Enabled(p->PurchaseBtn));
    EXPECT_FALSE(On(d->PurchaseSweepNumBtn)) << "the sweep dialog hides its purchase";
    log->clear();
    Tap(p->PurchaseBtn);
    EXPECT_TRUE(Toasted("L94"));
    // Still the one request of the successful purchase; the refused tap added none.
    EXPECT_EQ(Sent(Purchase::kPurchaseCmd), 1u);
}

TEST_F(TrainPointPurchaseTest, ARefusedPurchaseChangesNothing) {
    SetLevel(5, 5);
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    auto p = OpenPurchase(*d);
    ASSERT_TRUE(p);
    Settle();
    // The answer names a cost but has no level record, and the record is what counts as success.
    // The count and the purchases left therefore stay as they were.
    peer.reply(Purchase::kPurchaseCmd, Rule(Rule::Kind::Now, "", eng::Json{{"costAward", {{"subResource", {{"common", {"5,2,30"}}}}}}}));
    log->clear();
    Tap(p->PurchaseBtn);
    Settle();
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "购买失败！"));
    EXPECT_FALSE(Toasted("L95"));
    EXPECT_EQ(d->CurTrainLevelData()->PurchaseNumUsed, 0);
    EXPECT_EQ(Text(p->PurchaseTipText), "L92[018730ff|3]");
}

TEST_F(TrainPointPurchaseTest, WithoutAnyPriceStepNothingCanBeBought) {
    eng::Json info = InfoReply();
    info["purchaseCostConfig"] = eng::Json::object();
    SetLevel(5, 5);
    // Set after SetLevel(), whose own reply would bring the price steps back.
    peer.reply(Select::kInfoCmd, Rule(Rule::Kind::Now, "", info));
    auto d = OpenSweep();
    ASSERT_TRUE(d);
    auto p = OpenPurchase(*d);
    ASSERT_TRUE(p);
    Settle();
    EXPECT_FALSE(Enabled(p->PurchaseBtn));
    EXPECT_TRUE(Items<ResCostItem>(p->CostResContainerGo).empty());
    // Without a price there is no resource to ask the amount of.
    EXPECT_EQ(Sent(kGetRes), 0u);
    log->clear();
    Tap(p->PurchaseBtn);
    // The same refusal as for a tap before the amounts are known: with no price, the dialog does
    // not treat the purchase as affordable.
    EXPECT_TRUE(Toasted("L93"));
    EXPECT_EQ(Sent(Purchase::kPurchaseCmd), 0u);
}

// ---------------------------------------------------------------- prestige

TEST_F(TrainPointSweepTest, ThePrestigeListShowsEveryLevelButTheCloudsWithoutCommonResources) {
    // Territory 302 alone keeps "12" unlocked and takes the one of "11" away. Level "13" is the
    // cloud level and gets no row either way.
    territories = eng::Json::array({Territory(302, 1)});
    Answer();
    select = OpenSelect();
    ASSERT_TRUE(select);
    Tap(select->gameObject->transform().find("PrestigeBtn")->owner());
    auto open = Open<AdvPrestigeAwardInfoDialogCtrl>();
    ASSERT_EQ(open.size(), 1u);
    auto d = open[0];
    EXPECT_EQ(Text(d->TitleText), "L129");
    const auto rows = Items<AdvTrainPointLevelAwardPreviewItemCtrl>(d->PrestigeAwardContainer);
    ASSERT_EQ(rows.size(), 2u) << "no row for the cloud level";
    EXPECT_EQ(Text(rows[0]->TrainPointLevelNameText), "L1");
    EXPECT_EQ(Text(rows[1]->TrainPointLevelNameText), "L2");
    // "11" lost its territory: locked, grey, with the way to unlock it.
    EXPECT_TRUE(On(rows[0]->LockImg));
    EXPECT_TRUE(On(rows[0]->UnlockTipsText));
    EXPECT_EQ(Text(rows[0]->UnlockTipsText), "L109Hills");
    EXPECT_TRUE(rows[0]->TrainPointLevelNameText->material);
    EXPECT_TRUE(rows[0]->LockImg->material);
    EXPECT_FALSE(On(rows[1]->LockImg));
    // An unlocked row has no grey material, so a null one is the sign of the normal look.
    EXPECT_FALSE(rows[1]->TrainPointLevelNameText->material);
    for (const auto& row : rows) {
        const auto awards = Items<AwardResItemCtrl>(row->AwardListContainerGo);
        ASSERT_EQ(awards.size(), 1u) << "the book only: gold is a common resource";
        EXPECT_EQ(awards[0]->data()->ResId, 3);
        EXPECT_FLOAT_EQ(awards[0]->transform->local_scale().x, 0.8f);
        auto* rect = eng::LayoutRect::of(row->transform->owner());
        // Set to 0 by 380; the list then gives each row its minimum.
        EXPECT_EQ(rect->size_delta(), (eng::Vec2{0, 380 + 12}));
        // The row's height is held by the layout element's minimum of 380 + 12 = 392, which the
        // list applies over the 380 set on the rectangle.
        auto* element = row->transform->owner().get<eng::LayoutElement>();
        ASSERT_TRUE(element);
        EXPECT_FLOAT_EQ(element->min_height, 380 + 12);
    }
    // A tap on the mask closes the list, and the dialog is gone after the next frame.
    Tap(d->MaskRawImg);
    frame(0.0f);
    EXPECT_TRUE(Open<AdvPrestigeAwardInfoDialogCtrl>().empty());
}

TEST_F(TrainPointSweepTest, AllCloudLevelsGiveAnEmptyPrestigeList) {
    // With every level a cloud, all rows are filtered out. The dialog still has to open with its
    // title and an empty list.
    for (auto& level : levels) level["isCloud"] = 1;
    Answer();
    select = OpenSelect();
    ASSERT_TRUE(select);
    auto d = AdvPrestigeAwardInfoDialogCtrl::Show(select);
    ASSERT_TRUE(d);
    EXPECT_TRUE(Items<AdvTrainPointLevelAwardPreviewItemCtrl>(d->PrestigeAwardContainer).empty());
    EXPECT_EQ(Text(d->TitleText), "L129");
}

}  // namespace
