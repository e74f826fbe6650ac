// The endless cave's award book against the local game server: the segments'
// fill, arrow, lock and shake, the focus and the head markers of the strip,
// and the claim of an entry's award.
#include "tests/modes/adventure/resource_fixture.h"

#include <cmath>

#include "engine/math.h"
#include "engine/ui/scroll_rect.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "modes/endless_cave/EndlessCaveMapItems.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "framework/ReflectFactory.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceDetailInfo.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/cave_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/resource_changes.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/core/UIRoot.h"

namespace {

using modes_testing::Rule;
using testing_support::Cells;
namespace tpl = testing_support::award_templates;
namespace book_cmd = endless_cave_commands;

// These three widths go into the templates and into the expected positions alike. The focus target
// is 1000 / 2 = 500, and an arrow at half fill stands at 0.5 * 300 = 150.
constexpr float kViewWidth = 1000;
constexpr float kSegmentWidth = 400;
constexpr float kFillWidth = 300;

// An award-book row: id, floor, award, big.
Cells Book(const char* id, const char* floor, const char* award, const char* big = "0") {
    return {{"id", id}, {"floorNum", floor}, {"award", award}, {"showBig", big}};
}

// The claim state of one entry as the server sends it. An entry can be claimed when it is unlocked
// and not yet received.
eng::Json Claim(bool unlocked, bool received) { return {{"isBossKilled", unlocked}, {"isReceived", received}}; }

// The usual course of a test is Load, then OpenBook, then reading the segments or pressing their
// buttons. Load must come first, because the strip is built from the claim records and the highest
// floor.
class CaveAwardBookTest : public modes_testing::ResourceFixture {
protected:
    // The entries at floors 10, 20 and 30; the last pays a card.
    virtual std::vector<Cells> Books() const {
        // Virtual so that a derived fixture can swap the entries; MoreTables picks them up. The
        // award "1,1001,1" is of type 1, a card, and needs the hero tables added there.
        return {Book("1", "10", "5,2,100", "1"), Book("2", "20", "5,3,50"), Book("3", "30", "1,1001,1")};
    }
    std::vector<testing_support::ConfigTable> MoreTables() override {
        using testing_support::ConfigTable;
        // Floors 1 to 40 each get a row without a boss, which covers the highest entry at floor 30
        // and the floors the tests reach.
        std::vector<Cells> bosses;
        for (int floor = 1; floor <= 40; ++floor)
            bosses.push_back({{"id", std::to_string(floor)}, {"floorNum", std::to_string(floor)}, {"bossId", ""}, {"isLoop", "0"}});
        std::vector<ConfigTable> tables{
                ConfigTable::FromCells("t_endless_award_book", Books()), ConfigTable::FromCells("t_endless_boss", bosses),
                ConfigTable::FromCells("t_endless_cave_floor_config",
                                       {{{"id", "1"}, {"minFloor", "0"}, {"maxFloor", "0"}, {"mapId", "300"}, {"randomRuleId", ""}}}),
                ConfigTable::FromCells("t_endless_battle_difficulty", {{{"id", "d1"}, {"floorNum", "1"}}})};
        // The hero card 1001 of the last entry; the city keeps its own rows.
        for (auto& table : hero_db::Config{}.Tables())
            if (table.name != "t_function_unlock_config" && table.name != "t_resourece_info")
                tables.push_back(std::move(table));
        return tables;
    }
    // The templates are written before a test opens a page, and their widths are the constants
    // above, so positions can be computed instead of read back.
    void SetUp() override {
        ResourceFixture::SetUp();
        cave_testing::WriteAwardBookTemplates(store, kViewWidth, kSegmentWidth, kFillWidth);
        // The floor award page a segment's tips open.
        cave_testing::WriteFloorAwardTemplates(store);
        testing_support::WriteMaskTemplate(store);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        cave = std::make_shared<EndlessCaveModule>();
        Modules::Add(EndlessCaveModule::Command, cave);
        log->clear();
    }
    // A test that fails midway may leave the book open, so it is hidden before the base tears
    // down. The checks cover a book never opened, one without an object and one already destroyed.
    void TearDown() override {
        if (book && book->gameObject && !book->gameObject->destroyed()) book->Hide();
        ResourceFixture::TearDown();
    }

    // The entries read with their claim records, and the run with `highest` reached.
    void Load(int highest, eng::Json records) {
        // The records are keyed by entry id, not by floor. The claim records and the run are two
        // separate requests, each with its own queued reply, and Reach makes the second one.
        peer.reply_once(book_cmd::kGetAwardReceivedRecord, Rule(Rule::Kind::Now, "", eng::Json{{"recordDic", records}}));
        int done = 0;
        cave->GetEndlessCaveAwardBookData([&] { ++done; });
        ASSERT_TRUE(pump_until([&] { return done == 1; }));
        Reach(highest);
    }
    // The common start: entry 1 can be claimed, the other two are locked. The records and the
    // highest floor are independent inputs and need not agree.
    void Load(int highest) {
        Load(highest, {{"1", Claim(true, false)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}});
    }
    // The run's highest floor, the strip left as it was.
    void Reach(int highest) {
        // Only the highest floor varies here. Called while the book is open, this changes the run
        // but not the strip, which is how a test gets a strip older than the run.
        const eng::Json block{{"maxFloorNum", highest}, {"curFloorNum", 0},     {"isPlayerDead", false},
                              {"isNpcTipsFinished", true}, {"boxIsOpen", false}, {"bossIsKilled", false},
                              {"bossIsVisible", false},  {"reviveCount", 0},    {"clumpAwardList", eng::Json::array()}};
        peer.reply_once(book_cmd::kGetPlayerEndlessCaveData,
                        Rule(Rule::Kind::Now, "", eng::Json{{"playerEndlessCaveData", block}}));
        bool done = false;
        cave->GetPlayerEndlessCaveData([&] { done = true; }, false);
        ASSERT_TRUE(pump_until([&] { return done; }));
        // A fatal assertion leaves only this helper, and the calling test goes on; the same holds
        // for the other void helpers with ASSERT lines.
        ASSERT_EQ(cave->CurMaxFloor(), highest);
    }
    // Waits for the page to be shown, then runs one frame of zero length. The first focus of the
    // strip waits a frame, so without it the position would still be the old one.
    void OpenBook() {
        book = EndlessCaveAwardBookDialog::Show();
        ASSERT_TRUE(book);
        ASSERT_TRUE(pump_until_frozen([&] { return book->shown(); }));
        ASSERT_TRUE(book->wrapper && book->wrapper->GO_AwardContent);
        frame(0);
    }
    eng::LayoutRect& Content() const { return *eng::LayoutRect::of(*book->wrapper->GO_AwardContent); }
    float ContentX() const { return Content().anchored_position().x; }
    // The height is read back and kept, since only the horizontal position is under test.
    void SetContentX(float x) { Content().set_anchored_position({x, Content().anchored_position().y}); }
    // at() throws for a missing segment, so tests check the number of segments first.
    const EndlessCaveBookAwardProgressCtrl& Segment(size_t i) const { return *book->progressCtrls.at(i); }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool Shown(const eng::Ref<C>& c) {
        return c && c->owner().active_self();
    }
    // The segments share one path, so their buttons are pressed directly.
    static void Press(eng::SceneObject& go) {
        auto* button = go.get<eng::Button>();
        ASSERT_TRUE(button) << go.name();
        button->on_click.invoke();
    }
    // The award's button sits on the award item's own object, not on the segment.
    static void PressAward(const EndlessCaveBookAwardProgressCtrl& segment) {
        ASSERT_TRUE(segment.awardItem && segment.awardItem->gameObject);
        Press(*segment.awardItem->gameObject);
    }
    // Toasts are read from the info log, where they pile up during a test. Most callers therefore
    // take the count before a click and compare it afterwards.
    int Toasts(const std::string& text) const { return log->count(eng::LogLevel::Info, text); }

    std::shared_ptr<EndlessCaveModule> cave;
    std::shared_ptr<EndlessCaveAwardBookDialog> book;
};

// A segment runs from the previous entry's floor to its own, and its fill is (highest - previous)
// / (own - previous). At 15 the segment from 10 to 20 gets 5 / 10 = 0.5. It is current when the
// fill is at least 0 and below 1.
TEST_F(CaveAwardBookTest, TheSegmentHoldingTheHighestFloorIsCurrentWithItsFillAndArrow) {
    struct Case {
        int highest;
        std::vector<float> fills;
        int current;
    };
    // The edges matter: at 30 the last fill is exactly 1, so no segment is current (-1), while at
    // 0 the first fill is exactly 0 and still counts as current.
    const std::vector<Case> cases{
        {15, {1.5f, 0.5f, -0.5f}, 1},
        {30, {3.0f, 2.0f, 1.0f}, -1},
        {0, {0.0f, -1.0f, -2.0f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        Load(c.highest);
        OpenBook();
        ASSERT_EQ(book->progressCtrls.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& s = Segment(i);
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(s.FillAmount(), c.fills[i]);
            // FillAmount keeps the raw value, such as 1.5 or -0.5; the image gets it clamped to
            // 0..1.
            EXPECT_FLOAT_EQ(s.wrapper->Image_ProgressFill->fill_amount(), std::clamp(c.fills[i], 0.0f, 1.0f));
            const bool current = static_cast<int>(i) == c.current;
            EXPECT_EQ(s.IsNext(), current);
            EXPECT_EQ(Shown(s.wrapper->Image_Arrow), current);
            // The current segment writes its number, "15L139" in the first case, and the others
            // still read "text".
            EXPECT_EQ(s.wrapper->Text_CurFloor->text, current ? std::to_string(c.highest) + "L139" : "text");
            EXPECT_EQ(s.wrapper->Text_RightFloorNum->text, std::to_string((i + 1) * 10));
        }
        // Without a current segment there is no arrow to look at, and -1 would be no valid index.
        if (c.current >= 0) {
            // The arrow's position is checked only after some time has passed. It then stands at
            // the clamped fill times the bar's width, 0.5 * 300 = 150 at floor 15.
            advance(0.4);
            const auto& arrow = *eng::LayoutRect::of(Segment(c.current).wrapper->Image_Arrow->owner());
            EXPECT_FLOAT_EQ(arrow.anchored_position().x, std::clamp(c.fills[c.current], 0.0f, 1.0f) * kFillWidth);
        }
        book->Hide();
        // The old page must be gone before the next case opens its own.
        ASSERT_TRUE(pump_until_frozen([&] { return !book->gameObject || book->gameObject->destroyed(); }));
    }
}

// Three records cover three states: entry 1 is unlocked and received, entry 2 unlocked and
// unclaimed, entry 3 locked.
TEST_F(CaveAwardBookTest, LockReceivedMarkAndSizeFollowTheClaimRecord) {
    Load(15, {{"1", Claim(true, true)}, {"2", Claim(true, false)}, {"3", Claim(false, false)}});
    OpenBook();
    ASSERT_EQ(book->progressCtrls.size(), 3u);
    EXPECT_FALSE(Shown(Segment(0).wrapper->Btn_Lock));
    EXPECT_TRUE(Shown(Segment(0).wrapper->Image_ReceivedMark));
    EXPECT_FALSE(Shown(Segment(1).wrapper->Image_ReceivedMark));
    EXPECT_TRUE(Shown(Segment(2).wrapper->Btn_Lock));
    // Only the first entry is shown big.
    EXPECT_EQ(Segment(0).wrapper->GO_AwardBg->transform().local_scale(), eng::Vec3::one());
    // Entry 2 has showBig "0", which shrinks its background to 0.6 on each axis.
    EXPECT_EQ(Segment(1).wrapper->GO_AwardBg->transform().local_scale(), (eng::Vec3{0.6f, 0.6f, 0.6f}));
    // The award shows without its count.
    ASSERT_TRUE(Segment(1).awardItem);
    // The entry pays "5,3,50", and the resource id is the middle number.
    EXPECT_EQ(Segment(1).awardItem->data()->ResId, 3);

    // The lock has a button of its own, with another text (L138) than a press on a locked award
    // (L140).
    const int toasts = Toasts("L138");
    Press(Segment(2).wrapper->Btn_Lock->owner());
    EXPECT_EQ(Toasts("L138"), toasts + 1);

    // The handler is called directly instead of through a button. The page that opens is looked up
    // under the default panel and needs the floor award templates written in SetUp.
    book->progressCtrls.at(0)->OnClickTips();
    ASSERT_TRUE(pump_until_frozen([&] {
        auto page = HotGameObjectExt::GetHotComponentInChildren<EndlessCaveFloorAwardDialogCtrl>(
            UIRootCtrl::DefaultPanel()->owner(), true);
        return page && page->shown();
    }));
}

// An unlocked, unclaimed award swings 20, -20, 20 and back, then rests 5 s,
// over and over; the others stay still.
TEST_F(CaveAwardBookTest, AClaimableAwardShakesInCyclesOfSixPointTwoSeconds) {
    // Entry 3 is received although its floor 30 lies above the 15 reached: the shake goes by the
    // claim record, not by the highest floor.
    Load(15, {{"1", Claim(true, false)}, {"2", Claim(false, false)}, {"3", Claim(true, true)}});
    OpenBook();
    auto z = [&](size_t i) {
        // The angle is read in 0..360, so a swing to -20 comes back as 340; subtracting 360 above
        // the half turn restores the sign.
        float angle = eng::euler_of(Segment(i).wrapper->GO_AwardContainer->transform().local_rotation()).z;
        return angle > 180 ? angle - 360 : angle;
    };
    // The times are steps from one mark to the next. Added up they are 0.2, 0.6, 1.0 and 1.2 s for
    // the swing, 3.7 and 6.2 s for the rest, then 6.4 and 6.8 s in the second cycle.
    const std::vector<std::pair<double, float>> marks{{0.2, 20}, {0.4, -20}, {0.4, 20}, {0.2, 0}, {2.5, 0},
                                                      {2.5, 0},  {0.2, 20},  {0.4, -20}};
    for (const auto& [seconds, angle] : marks) {
        advance(seconds, 0.05f);
        EXPECT_NEAR(z(0), angle, 0.5f);
        // The other two segments are checked at each mark as well, so a shake that starts late on
        // one of them would show.
        EXPECT_NEAR(z(1), 0, 0.01f) << "locked";
        EXPECT_NEAR(z(2), 0, 0.01f) << "received";
    }
}

TEST_F(CaveAwardBookTest, TheFocusCentresTheCurrentSegmentWhenItIsFarEnough) {
    Load(15);
    OpenBook();
    // All segments lie at 0: the target is the view's half width. The full
    // bind moved the strip there at once, after one frame.
    const float target = kViewWidth / 2;
    EXPECT_FLOAT_EQ(ContentX(), target);

    // 200 away: left alone.
    SetContentX(target - 200);
    // False asks for the glide. Half a second is longer than the frame of waiting and the 0.3 s of
    // gliding, so an unchanged position means the move was skipped and not merely pending.
    book->FocusToCurFloor(false);
    advance(0.5);
    EXPECT_FLOAT_EQ(ContentX(), target - 200);

    // 400 away, from a head's click: over 0.3 s, after one frame.
    SetContentX(target - 400);
    frame(0);
    ASSERT_TRUE(book->wrapper->RawImage_LeftHeadImg->owner().get<eng::Button>());
    book->wrapper->RawImage_LeftHeadImg->owner().get<eng::Button>()->on_click.invoke();
    // This frame is used up by the wait, so its 0.1 s doesn't count towards the glide.
    frame(0.1f);
    EXPECT_FLOAT_EQ(ContentX(), target - 400) << "the one-frame wait";
    // 0.15 s is half of the glide, so the strip must lie strictly between start and target. The
    // exact point is left open, which keeps the test free of the easing curve.
    frame(0.15f);
    EXPECT_GT(ContentX(), target - 400);
    EXPECT_LT(ContentX(), target);
    advance(0.3);
    EXPECT_FLOAT_EQ(ContentX(), target);

    // At once, after the wait.
    SetContentX(target + 400);
    // True asks for a jump. The two frames after it have zero length: no time passes, so a glide
    // could not have reached the target.
    book->FocusToCurFloor(true);
    frame(0);
    frame(0);
    EXPECT_FLOAT_EQ(ContentX(), target);
}

// At 30 the last entry's floor is reached and no segment is current, so there is nothing to focus
// on and nothing for the heads to point at.
TEST_F(CaveAwardBookTest, WithoutACurrentSegmentNothingMoves) {
    Load(30);
    OpenBook();
    SetContentX(-1234);
    book->FocusToCurFloor(true);
    advance(0.5);
    EXPECT_FLOAT_EQ(ContentX(), -1234);
    // The heads are set by hand to one hidden and one shown. If the update merely hid both, the
    // right one would change; keeping this mixed state shows that they are left untouched.
    book->wrapper->GO_LeftHeadIconBg->set_active(false);
    book->wrapper->GO_RightHeadIconBg->set_active(true);
    SetContentX(5000);
    frame(0);
    EXPECT_FALSE(Shown(book->wrapper->GO_LeftHeadIconBg));
    EXPECT_TRUE(Shown(book->wrapper->GO_RightHeadIconBg));
}

// With the current segment at px = 600 (width 400, fill 0.5): the left head
// shows below cx = -400, the right one above cx = 600.
TEST_F(CaveAwardBookTest, TheHeadsMarkTheSideTheCurrentFloorLeftTheView) {
    Load(15);
    OpenBook();
    auto* place = book->progressCtrls.at(1)->rectTransform();
    // The segments lie at 0 in this set-up, so the current one is moved by hand to give the two
    // limits different distances from zero.
    place->set_anchored_position({600, place->anchored_position().y});
    struct Case {
        float cx;
        bool left, right;
    };
    // The limits are exclusive: at exactly -400 and 600 neither head shows, and half a unit
    // further one does. The distance between them is 1000, the width of the view.
    for (const Case& c : std::vector<Case>{{-400, false, false},
                                           {-400.5f, true, false},
                                           {600, false, false},
                                           {600.5f, false, true},
                                           {100, false, false}}) {
        SCOPED_TRACE(c.cx);
        SetContentX(c.cx);
        // The heads are updated by a frame, not by the change of position itself.
        frame(0);
        EXPECT_EQ(Shown(book->wrapper->GO_LeftHeadIconBg), c.left);
        EXPECT_EQ(Shown(book->wrapper->GO_RightHeadIconBg), c.right);
    }
}

TEST_F(CaveAwardBookTest, AClickOnTheAwardClaimsOnlyAnUnlockedUnclaimedEntry) {
    // Entry 1 received (gold), 2 locked, 3 received (a card).
    Load(15, {{"1", Claim(true, true)}, {"2", Claim(false, false)}, {"3", Claim(true, true)}});
    OpenBook();
    // The number of claims sent so far, compared at the end: none of the three presses may add
    // one.
    const size_t sent = Sent(book_cmd::kReceiveFloorAward);

    const int locked = Toasts("L140");
    PressAward(Segment(1));
    EXPECT_EQ(Toasts("L140"), locked + 1);

    // The card is pressed before the gold because this check needs an empty popup, and the gold's
    // press opens one that is still there afterwards.
    PressAward(Segment(2));
    EXPECT_FALSE(UIRoot::popup()) << "a received card opens nothing";

    PressAward(Segment(0));
    auto tip = std::dynamic_pointer_cast<ResourceDetailInfoCtrl>(UIRoot::popup());
    EXPECT_TRUE(tip) << "a received resource opens its detail";
    // A claim sent by mistake needs real time to reach the server, so the count is taken only
    // after this pause.
    pump_real(0.1);
    EXPECT_EQ(Sent(book_cmd::kReceiveFloorAward), sent);
}

TEST_F(CaveAwardBookTest, ARefusedClaimOnlyToasts) {
    Load(15);
    OpenBook();
    // A copy of the list of segment controllers. Comparing it later tells whether the strip kept
    // the same controllers or built new ones.
    const auto before = book->progressCtrls;
    // The refusal still carries a claim record, but one that equals the loaded state, so nothing
    // on the strip has to change.
    peer.reply_once(book_cmd::kReceiveFloorAward,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"conditionNotMet", true},
                                   {"awardRecord", {{"1", Claim(true, false)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}}}}));
    PressAward(Segment(0));
    ASSERT_TRUE(pump_until([&] { return Toasts("L141") == 1; }));
    // The request's floorId holds the entry's id, 1, and not the floor of that entry, which is 10.
    EXPECT_EQ(peer.requests_for(book_cmd::kReceiveFloorAward).back()["data"], (eng::Json{{"floorId", 1}}));
    EXPECT_EQ(book->progressCtrls, before) << "not rebuilt";
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
}

// The claim rebuilds the strip, applies and shows the gain, and the award
// dialog's close refocuses only when the run went past the strip's floor.
TEST_F(CaveAwardBookTest, AClaimRebuildsTheStripAndShowsWhatItGave) {
    // The two rounds differ only in whether the run climbs from 15 to 25 while the book is open.
    for (const bool higher : {false, true}) {
        SCOPED_TRACE(higher);
        Load(15);
        OpenBook();
        const auto before = book->progressCtrls;
        // This has to come after OpenBook: the strip must have been built at 15 for the run to be
        // ahead of it.
        if (higher) Reach(25);
        // addRes is what the claim gave and awardRecord the new state of the entries; the received
        // mark on the first segment comes from the latter.
        peer.reply_once(book_cmd::kReceiveFloorAward,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"addRes", testing_support::CommonGain(2, 100)},
                                       {"awardRecord", {{"1", Claim(true, true)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}}}}));
        PressAward(Segment(0));
        ASSERT_TRUE(pump_until_frozen([&] { return !Open<AwardReceiveDialog>().empty(); }));
        ASSERT_EQ(book->progressCtrls.size(), 3u);
        EXPECT_NE(book->progressCtrls.front(), before.front()) << "rebuilt";
        EXPECT_TRUE(Shown(book->progressCtrls.front()->wrapper->Image_ReceivedMark));
        auto award = Open<AwardReceiveDialog>().front();
        EXPECT_EQ(award->txtTitle->text, "L142");
        // The same dialog can also show a preview; here it must present a real gain.
        EXPECT_FALSE(award->isPreview);
        ASSERT_EQ(award->items.size(), 1u);
        EXPECT_EQ(award->items[0]->data()->ResId, 2);
        // The count comes from the reply's gain of 100, which matches entry 1's award "5,2,100".
        EXPECT_EQ(award->items[0]->data()->Count, 100);

        // Far from the target of 500, so that a refocus can be told from a strip left alone.
        SetContentX(-2000);
        award->OnClickClose();
        ASSERT_TRUE(pump_until_frozen([&] { return Open<AwardReceiveDialog>().empty(); }));
        // One frame for the focus to wait and one for it to move, as after a direct call with
        // true. Time stands still, so only a jump passes.
        frame(0);
        frame(0);
        // The strip was built at 15: after the run reached 25 it refocuses at once.
        EXPECT_FLOAT_EQ(ContentX(), higher ? kViewWidth / 2 : -2000);
        book->Hide();
        ASSERT_TRUE(pump_until_frozen([&] { return !book->gameObject || book->gameObject->destroyed(); }));
    }
}

// The second entry starts and ends at floor 10, so its span is zero. The third runs from 10 to 20
// and must go on working behind it.
class CaveAwardBookOneFloorTwiceTest : public CaveAwardBookTest {
protected:
    std::vector<Cells> Books() const override {
        return {Book("1", "10", "5,2,1"), Book("2", "10", "5,2,1"), Book("3", "20", "5,2,1")};
    }
};

// Two entries of one floor divide by zero: that segment shows empty and is
// never current.
TEST_F(CaveAwardBookOneFloorTwiceTest, TheSecondEntryOfAFloorIsNeverCurrent) {
    // The two floors give two kinds of non-finite fill: (5 - 10) / 0 is minus infinity and (10 -
    // 10) / 0 is not a number.
    for (const int highest : {5, 10}) {
        SCOPED_TRACE(highest);
        Load(highest);
        OpenBook();
        ASSERT_EQ(book->progressCtrls.size(), 3u);
        const auto& twice = Segment(1);
        EXPECT_FALSE(twice.IsNext());
        EXPECT_FALSE(std::isfinite(twice.FillAmount()));
        // The image must still get a usable value, for the infinite fill and for the one that is
        // not a number.
        EXPECT_FLOAT_EQ(twice.wrapper->Image_ProgressFill->fill_amount(), 0.0f);
        // At 5 the first segment is half full and current. At 10 it is full, and the third takes
        // over with (10 - 10) / 10 = 0.
        EXPECT_EQ(Segment(0).IsNext(), highest == 5);
        EXPECT_EQ(Segment(2).IsNext(), highest == 10);
        book->Hide();
        ASSERT_TRUE(pump_until_frozen([&] { return !book->gameObject || book->gameObject->destroyed(); }));
    }
}

// The cave's shop and book units, each run by its own runner built from the
// template its flow names, as the map builds them.
class CaveMapItemTest : public CaveAwardBookTest {
protected:
    // The runner is 100 high and its picture 80. The expected places of badge and label are
    // computed from these two numbers, so changing the template moves both.
    void SetUp() override {
        CaveAwardBookTest::SetUp();
        testing_support::WriteFlowTemplates(store);
        for (const char* runner : {"EndlessCaveShopFlowItem", "EndlessCaveBookFlowItem"})
            tpl::WriteTemplate(store, RunnerPath(runner),
                               tpl::Node(runner, {tpl::Rect(50, 100), tpl::Script(runner)},
                                         {tpl::Node("picture", {tpl::Rect(60, 80), tpl::Type("Image")})}));
        map = std::make_shared<TilemapDialog>();
        Dialogs::SetTilemapDialog(map);
        FlowManager::Instance();
        // Cleared and then filled again, so that each test starts from a fresh registration.
        ReflectFactory::Clear();
        ReflectFactory::Init();
    }
    // The units go first, while the map dialog and the cave module are still there for their
    // items. Those a test has destroyed itself are skipped.
    void TearDown() override {
        for (auto& go : units)
            if (go && !go->destroyed()) eng::destroy(*go);
        Dialogs::SetTilemapDialog(nullptr);
        CaveAwardBookTest::TearDown();
    }
    // The same path is used to write the template and to name it in the flow; if the two differed,
    // the unit would find no runner.
    static std::string RunnerPath(const std::string& runner) { return "BuildOut/Tilemap/Prefabs/Flow/" + runner + ".prefab"; }
    template <class R>
    std::shared_ptr<R> Object(const std::string& runner) {
        // Builds a unit as the map would: one flow that triggers on arrival and names the runner's
        // template, bound to a view that creates the items. The result is null when no item was
        // built or when it is of another type than R. The unit's number is the count of units so
        // far, which keeps it distinct within a test.
        auto unit = TileUnit::Create(static_cast<int>(units.size()));
        unit->tag("obj");
        auto flow = std::make_shared<Flow>();
        flow->path = RunnerPath(runner);
        flow->trigger = FlowTrigger::Target;
        unit->flows = {flow};
        auto go = eng::SceneObject::create("unit" + runner, &UIRoot::Instance()->gameObject->transform());
        // Kept for TearDown, which destroys the objects listed here.
        units.push_back(go);
        go->add<eng::LayoutRect>();
        auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*go);
        view->BindTileUnit(unit);
        map->units.push_back(Hot<TileUnitItem>(view));
        return view->items().empty() ? nullptr : std::dynamic_pointer_cast<R>(view->items().at(0));
    }
    static std::string Title(const EndlessCaveLabelledFlowItem& item) {
        return item.Label()->transform->find("title")->owner().get<eng::Text>()->text;
    }
    // The live children of the runner whose names begin with `prefix`.
    static int Children(const FlowBaseItem& item, const char* prefix) {
        int n = 0;
        for (int i = 0; i < item.transform->child_count(); ++i) {
            const eng::SceneObject& child = item.transform->child(i).owner();
            // rfind with start 0 matches only at the beginning of the name. Destroyed children may
            // still be listed under their parent, so they are left out; each match adds 1.
            n += child.name().rfind(prefix, 0) == 0 && !child.destroyed();
        }
        return n;
    }
    static int Badges(const EndlessCaveBookFlowItem& book) { return Children(book, "MissionUI"); }
    // The award book shown under the UI root; none without one.
    static std::shared_ptr<EndlessCaveAwardBookDialog> ShownBook() {
        auto root = UIRoot::Instance();
        auto dialog = root && root->gameObject
                          ? HotGameObjectExt::GetHotComponentInChildren<EndlessCaveAwardBookDialog>(*root->gameObject, false)
                          : nullptr;
        // A dialog that was found may be destroyed or not yet shown, and both count as no book.
        return dialog && !IsNone(dialog) && dialog->shown() ? dialog : nullptr;
    }

    std::shared_ptr<TilemapDialog> map;
    std::vector<eng::Ref<eng::SceneObject>> units;
};

TEST_F(CaveMapItemTest, BothAreLabelledOverTheirPictureAndEndAtOnceOnArrival) {
    struct Case {
        const char* runner;
        const char* title;
    };
    for (const Case& c : {Case{"EndlessCaveShopFlowItem", "L134"}, Case{"EndlessCaveBookFlowItem", "L133"}}) {
        SCOPED_TRACE(c.runner);
        // Both runners are asked for by the type they share, so a runner built with another class
        // would fail the next check.
        auto item = Object<EndlessCaveLabelledFlowItem>(c.runner);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->trigger(), FlowTrigger::Target);
        EXPECT_TRUE(item->CheckCondition());
        EXPECT_TRUE(item->gameObject->active_self());
        ASSERT_TRUE(item->Label());
        EXPECT_EQ(Title(*item), c.title);
        // Half the picture's height plus 20, so 40 + 20 = 60 above the middle.
        EXPECT_EQ(item->Label()->rectTransform()->anchored_position(), (eng::Vec2{0, 80 / 2 + 20}));
        ASSERT_NE(item->content(), nullptr);
        EXPECT_EQ(item->content()->gameObject->name(), "picture");
        // The item is already labelled once it is built, so this is a repeated call and must reuse
        // the label.
        item->Show();
        EXPECT_EQ(Children(*item, "NameUI"), 1) << "one label however often shown";
    }

    // The book opened below is built from the module's data, so the entries have to be loaded
    // first.
    Load(15);
    auto bookItem = Object<EndlessCaveBookFlowItem>("EndlessCaveBookFlowItem");
    // The item is handed to the flow manager before it begins, since the test then looks at
    // whether the manager still has a current flow.
    ASSERT_TRUE(FlowManager::Add(bookItem.get()));
    bookItem->Begin();
    // The flow is over right after Begin, before the dialog is shown; it doesn't wait for the
    // player to close the book.
    EXPECT_EQ(FlowManager::current(), nullptr);
    ASSERT_TRUE(pump_until_frozen([&] { return ShownBook() != nullptr; }));
    book = ShownBook();
    book->Hide();
    ASSERT_TRUE(pump_until_frozen([&] { return !book->gameObject || book->gameObject->destroyed(); }));
    book = nullptr;

    auto shop = Object<EndlessCaveShopFlowItem>("EndlessCaveShopFlowItem");
    ASSERT_TRUE(FlowManager::Add(shop.get()));
    shop->Begin();
    EXPECT_EQ(FlowManager::current(), nullptr) << "ended at once";
    ASSERT_FALSE(UIRoot::stack().empty());
    // The shop is checked by its entry on the UI stack: the command and the JSON parameter that go
    // with it.
    EXPECT_EQ(UIRoot::stack().back()->cmd, "Shop");
    ASSERT_TRUE(UIRoot::stack().back()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::stack().back()->objParam.get<eng::Json>(), (eng::Json{{"shopId", "5"}})) << "the id a text";
}

TEST_F(CaveMapItemTest, TheBookBobsOneBadgeWhileAnAwardWaitsAndTheLastClaimTakesIt) {
    // Nothing loaded yet: no badge.
    auto early = Object<EndlessCaveBookFlowItem>("EndlessCaveBookFlowItem");
    // An item built before the records arrive must cope with missing data and simply go without a
    // badge.
    ASSERT_TRUE(early);
    EXPECT_EQ(early->missionUI, nullptr);
    EXPECT_EQ(Badges(*early), 0);

    // Every entry received or still locked: none either.
    Load(15, {{"1", Claim(true, true)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}});
    // The earlier item stays alive, so items pile up during this test; the listener count at the
    // end relies on that.
    auto none = Object<EndlessCaveBookFlowItem>("EndlessCaveBookFlowItem");
    EXPECT_EQ(none->missionUI, nullptr);

    Load(15, {{"1", Claim(true, false)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}});
    auto item = Object<EndlessCaveBookFlowItem>("EndlessCaveBookFlowItem");
    ASSERT_TRUE(item && item->missionUI);
    item->Show();
    item->Show();
    EXPECT_EQ(Badges(*item), 1) << "one badge however often shown";
    // Measured from the runner and not from its picture: 100 / 2 + 80 = 130, which puts the badge
    // above the label at 60.
    EXPECT_EQ(item->missionUI->rectTransform()->anchored_position(), (eng::Vec2{0, 100 / 2 + 80}));
    eng::Transform* icon = item->missionUI->transform->find("icon");
    ASSERT_TRUE(icon);
    const float start = icon->local_position().y;
    // Two seconds of frames: up to 20 within each second, then from the bottom again.
    float top = start;
    // The icon climbs in small steps and falls back in one, so a drop of more than 5 within a
    // frame counts as a restart. 40 frames of 0.05 s make the two seconds.
    int restarts = 0;
    float last = start;
    for (int i = 0; i < 40; ++i) {
        frame(0.05f);
        const float y = icon->local_position().y;
        EXPECT_LE(y, 20.0f + 1e-3f);
        top = std::max(top, y);
        restarts += y < last - 5;
        last = y;
    }
    // The peak must come close to 20, or an icon that hardly moves would pass the upper limit as
    // well.
    EXPECT_GT(top, 19.0f);
    EXPECT_GE(restarts, 1) << "the bob starts again from the bottom";

    // The last open award claimed: the update takes the badge.
    peer.reply_once(book_cmd::kReceiveFloorAward,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"addRes", testing_support::CommonGain(2, 100)},
                                   {"awardRecord", {{"1", Claim(true, true)}, {"2", Claim(false, false)}, {"3", Claim(false, false)}}}}));
    bool claimed = false;
    // Claimed through the module with no dialog open, so the item can learn of it only through the
    // module's update event.
    cave->ReceiveBookAward(1, [&](const eng::Json&) { claimed = true; });
    ASSERT_TRUE(pump_until([&] { return claimed; }));
    EXPECT_EQ(item->missionUI, nullptr);
    // The reference to the badge is already cleared; the frame lets the destroyed object leave the
    // runner's children.
    frame(0);
    EXPECT_EQ(Badges(*item), 0);
    // Three book items were built in this test, and the two without a badge listen as well, so
    // that a later change can reach them.
    EXPECT_EQ(cave->OnFloorAwardUpdate.Count(), 3) << "one listener per book item";

    // A disposed book listens no more.
    for (auto& go : units) eng::destroy(*go);
    // Emptied so that TearDown has nothing left to destroy.
    units.clear();
    frame(0);
    EXPECT_EQ(cave->OnFloorAwardUpdate.Count(), 0);
}

}  // namespace
