// The drawn-card display against the real game server: boxes born one by one
// and turned together, the ready state with the again-draw's cost, take-all
// and the close mask, the plain form, and the reports it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardHeroModel.h"
#include "framework/CallRecord.h"
#include "engine/ui/rect.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "tests/modes/collection/carddraw/carddraw_fixture.h"

namespace {

using carddraw_testing::CardDrawTest;
using carddraw_testing::Rule;
using Display = DivinationAwardDisplayDialogCtrl;
// The full command name is needed in two places: SetUp registers its reply under it and the orange
// test counts the requests under it.
constexpr const char* kOrangeCmd = "main.logic_happy_dep.on_addOrangeCardNum";

// SetUp answers the two reports the display sends, Open shows a display for a list of records, and
// UntilReady pumps it past its births and its turn. The tests then click and read what is left.
// drawCards starts at 1 so that a close can be seen setting it to 2.
class AwardDisplayTest : public CardDrawTest {
protected:
    void Catalogue() override {
        CardDrawTest::Catalogue();
        // The right-hand number of the baseline log: with the 37 that SetUp's reply carries, the
        // line reads 37/80.
        config.common.push_back({"DragCardMax", "80"});
    }
    void SetUp() override {
        CardDrawTest::SetUp();
        peer.reply(Display::kBaseLineCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dragCardCount", 37}}));
        peer.reply(kOrangeCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // The counter is static, so a 2 left by the close in an earlier test has to be
        // overwritten.
        DivinationView::drawCards = 1;
    }
    std::shared_ptr<Display> Open(bool once, const std::vector<std::string>& records,
                                  const Display::DebrisMap& debris = {}) {
        // The semicolon splits the cost string into two options. A ten-draw, `once` false, shows
        // the second one, whose count is 100.
        auto pack = DivinationCardPackData::Parse(Pack({{"costResStr", "5,2,10;5,2,100"}}));
        auto display = Display::Show(&panel->transform(), view, pack, once);
        // An EXPECT with a null check after it, because the ASSERT macros need a void function. A
        // failed Show comes back as null, and the tests assert on that before they go on.
        EXPECT_TRUE(display) << Errors();
        if (display) display->ShowItems(records, debris, {});
        return display;
    }
    // True once the state is in the box's list of played states, wherever it stands there; it does
    // not tell what is playing now.
    static bool Played(const DivinationCardBoxCtrl& box, const std::string& state) {
        const auto& states = box.birthAni->played_states();
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    // The test's own shared_ptr stays non-null after a close, so IsNone has to tell whether the
    // display is gone.
    static bool Alive(const std::shared_ptr<Display>& d) { return d && !IsNone(d); }
    // Pumps frames until the display is ready (mask shown after the turn), at most 5 s.
    bool UntilReady(const std::shared_ptr<Display>& d) {
        // 225 frames at 45 a second make the 5 s. Running out returns false, and the callers then
        // print Errors().
        for (int f = 0; f < 225; ++f) {
            if (d->CheckCanClick() && d->ClickMask->owner().active_self()) return true;
            step();
        }
        return false;
    }
    std::string Errors() const {
        std::string out;
        for (const auto& t : log->texts(eng::LogLevel::Error)) out += t + "\n";
        return out;
    }
    // Counts what the peer has received so far. A request just sent may still be on its way, so
    // the tests wait for the count before they compare it.
    size_t Sent(const std::string& cmd) { return peer.requests_for(cmd).size(); }
    // A debris gain of `id` as the draw's "addRes" brings it.
    static std::shared_ptr<ResourceData> Debris(int id) {
        // `id` has to match both the key in the map given to Open and the record's second field,
        // as in "debris,1004,5" with the key "1004".
        ResStaticData s;
        s.type = 6;
        s.id = id;
        s.name = "d" + std::to_string(id);
        s.img = "c;c";
        s.param = "30,0,3,0,1,1,0";
        s.rarity = 3;
        return std::make_shared<ResourceData>(ResDynamicData{}, s);
    }
};

TEST_F(AwardDisplayTest, TenBoxesAreBornInOrderAndTurnTogetherOnlyAfterTheLastBirth) {
    std::vector<std::string> records;
    // The last field tells new from owned: 1 is a new card, 0 one the player already has. Only
    // record 3 is owned, and it must get its debris face although the debris map is empty here.
    for (int i = 0; i < 10; ++i) records.push_back(i == 3 ? "card,1001,,0" : "card,1003,,1");
    auto d = Open(false, records);
    ASSERT_TRUE(d);
    const auto boxes = d->Boxes();
    ASSERT_EQ(boxes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(boxes[i]->transform->parent(), &d->Anchors()[i]->transform()) << "box " << i;
        EXPECT_EQ(boxes[i]->FatherIndex(), i);
    }
    // One box shown per 0.04 s; none turns while any is still unborn.
    std::vector<int> shownAt(10, -1);
    bool turnedEarly = false;
    // The boxes are read before each step, so frame 0 counts too. Leaving the loop at the last
    // box's turn keeps the display in mid-turn for the clicks further down.
    for (int f = 0; f < 60; ++f) {
        for (int i = 0; i < 10; ++i)
            if (shownAt[i] < 0 && boxes[i]->gameObject->active_self()) shownAt[i] = f;
        const bool allBorn = d->AllBoxInitOver();
        // Once set, the flag stays set, so a single frame in which some box turns while another is
        // still unborn is enough to fail.
        for (const auto& box : boxes) turnedEarly = turnedEarly || (!allBorn && Played(*box, "commonTurn"));
        if (Played(*boxes[9], "commonTurn")) break;
        step();
    }
    EXPECT_FALSE(turnedEarly);
    // Strictly greater, so two boxes that appear in the same frame fail as well.
    for (int i = 1; i < 10; ++i) EXPECT_GT(shownAt[i], shownAt[i - 1]) << "box " << i << " after box " << i - 1;
    // 0.04 s is 1.8 frames, which rounds up to 2 per box: 20 frames for ten boxes and 2 to spare.
    EXPECT_LE(shownAt[9], 10 * 2 + 2) << "0.04 s apart at 45 fps";
    for (const auto& box : boxes) EXPECT_TRUE(Played(*box, "birth"));
    EXPECT_TRUE(d->IsTurning());

    // Meanwhile again and take-all only send the baseline request.
    d->OnClickAgain();
    d->OnClickGetCardAndDebris();
    EXPECT_EQ(zr_calls::Count("DivinationView.OnClickTenTime"), 0);
    ASSERT_TRUE(UntilReady(d)) << Errors();
    EXPECT_TRUE(Alive(d)) << "take-all did nothing while turning";
    // The requests reach the peer over the socket: waited for, not assumed.
    EXPECT_TRUE(pump_until_frozen([&] { return Sent(Display::kBaseLineCmd) >= 2; }));
    // The wait ends at two or more, so the exact number is checked after it: one request from
    // again and one from take-all.
    EXPECT_EQ(Sent(Display::kBaseLineCmd), 2u);
    EXPECT_TRUE(d->goAgainInfo->active_self());
    EXPECT_TRUE(d->debrisTips->active_self()) << "record 3 was owned";
    auto costs = HotGameObjectExt::GetHotComponentsInChildren<ResCostItem>(*d->ImageCost, true);
    // One item only, although the pack's cost string holds two options.
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0]->record.count, 100) << "the ten-draw's option";
    EXPECT_EQ(eng::LayoutRect::of(*costs[0]->gameObject)->anchored_position(), (eng::Vec2{40, 0}));

    // The owned card came as its debris, named with text 436, its count the card's debris cost.
    ASSERT_TRUE(boxes[3]->DebrisFace());
    EXPECT_FALSE(boxes[3]->CardFace());
    EXPECT_TRUE(boxes[0]->CardFace());
    // Still zero once the display is ready: the click made during the turn was dropped, not kept
    // for later.
    EXPECT_EQ(zr_calls::Count("DivinationView.OnClickTenTime"), 0);
    d->OnClickAgain();
    EXPECT_EQ(zr_calls::Count("DivinationView.OnClickTenTime"), 1) << "ready: the same kind again";
}

TEST_F(AwardDisplayTest, OrangeCardsAreReportedAndSwayAfterTheTurn) {
    // In the fixture's catalogue hero 1002 is orange and 1003 blue, so boxes 0 and 2 must be
    // reported and sway, while box 1 shows that others do not.
    auto d = Open(false, {"card,1002,,1", "card,1003,,1", "card,1002,,1"});
    ASSERT_TRUE(d);
    ASSERT_TRUE(UntilReady(d)) << Errors();
    step(5);
    EXPECT_TRUE(pump_until_frozen([&] { return Sent(kOrangeCmd) >= 2; }));
    // One report per orange box; two cards of the same hero are not merged into one.
    EXPECT_EQ(Sent(kOrangeCmd), 2u);
    const auto boxes = d->Boxes();
    EXPECT_TRUE(boxes[0]->ChengKaTeXiao->active_self());
    EXPECT_FALSE(boxes[1]->ChengKaTeXiao->active_self());
    EXPECT_TRUE(Played(*boxes[0], "yizhibaobai3"));
    EXPECT_TRUE(Played(*boxes[2], "yizhibaobai3"));
    EXPECT_FALSE(Played(*boxes[1], "yizhibaobai3"));
    EXPECT_FALSE(d->debrisTips->active_self()) << "no owned card";
}

TEST_F(AwardDisplayTest, ASingleDrawnDebrisIsScaledAndAMissingOneLeavesAnEmptyBoxThatStillCloses) {
    auto d = Open(true, {"debris,1004,5"}, {{"1004", Debris(1004)}});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Boxes().size(), 1u);
    // A single draw hangs its box under DanChou instead of under one of the Anchors.
    EXPECT_EQ(d->Boxes()[0]->transform->parent(), &d->DanChou->transform());
    ASSERT_TRUE(d->Boxes()[0]->DebrisFace()) << Errors();
    EXPECT_EQ(d->Boxes()[0]->DebrisFace()->transform().local_scale(), (eng::Vec3{1.4f, 1.4f, 0}));
    EXPECT_TRUE(d->Boxes()[0]->IsDebris());

    // Three records give two boxes: 1004 has its map entry, 1019 has none and gets a box without a
    // face, and "x" is too short to get a box at all.
    auto missing = Open(false, {"debris,1004,5", "debris,1019,2", "x"}, {{"1004", Debris(1004)}});
    ASSERT_TRUE(missing);
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "debris 1019"));
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "\"x\"")) << "a short record is skipped";
    ASSERT_EQ(missing->Boxes().size(), 2u);
    EXPECT_FALSE(missing->Boxes()[1]->DebrisFace());
    // The box without a face must not hold up the turn, or the display would not become ready and
    // the close below would not be taken.
    ASSERT_TRUE(UntilReady(missing)) << Errors();
    missing->OnClickClose();
    step(60);
    EXPECT_FALSE(Alive(missing));
    EXPECT_EQ(DivinationView::drawCards, 2);
}

TEST_F(AwardDisplayTest, ThePlainFormShowsTurnsAndClosesItsOneCard) {
    // This form is given no pack, so there is no cost to offer and goAgainInfo stays hidden even
    // when the display is ready.
    auto d = Display::ShowCommon(&panel->transform());
    ASSERT_TRUE(d);
    d->ShowOneCard(std::make_shared<CardHeroModel>(1001, "", false), CardOwnedState::CARD_OWN_STATE_NO, true);
    ASSERT_EQ(d->Boxes().size(), 1u);
    EXPECT_EQ(d->Boxes()[0]->transform->parent(), &d->awardAnchor->transform());
    EXPECT_FALSE(d->CheckCanClick());
    // Clicked before the turn is done. The close must be ignored, since the display still has to
    // become ready on the next line.
    d->OnClickClose();
    ASSERT_TRUE(UntilReady(d)) << Errors();
    EXPECT_TRUE(d->Boxes()[0]->gameObject->active_self());
    EXPECT_TRUE(Played(*d->Boxes()[0], "commonTurn"));
    EXPECT_FALSE(d->goAgainInfo->active_self()) << "no draw to repeat";
    d->OnClickClose();
    step(60);
    EXPECT_FALSE(Alive(d));
}

TEST_F(AwardDisplayTest, TakeAllFliesTheBoxesToTheBackPointThenClosesAndLogsTheBaseline) {
    auto single = Open(true, {"card,1003,,1"});
    // The && keeps a null display from UntilReady, which would dereference it.
    ASSERT_TRUE(single && UntilReady(single)) << Errors();
    const eng::Vec3 back = single->GetAllResBackPoint->transform().position();
    auto box = single->Boxes()[0];
    const eng::Vec3 start = single->DanChou->transform().position();
    single->OnClickGetCardAndDebris();
    // The flight, the fade and the wait all take 0.2 s (9 frames); the last
    // frame seen alive shows the box at the point and faded.
    eng::Vec3 last = start;
    float alpha = 1;
    int frames = 0;
    // Sampling comes before the step, so the last values kept are those of a frame in which the
    // display was still alive. The limit of 30 ends the loop if it does not close.
    for (; frames < 30 && Alive(single); ++frames) {
        last = single->DanChou->transform().position();
        alpha = box->canvasGroup->alpha;
        step();
    }
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 11) << "closed after the 0.2 s wait";
    // The tolerance is 5 % of the horizontal distance flown, so it does not depend on the size of
    // the layout.
    EXPECT_LT(std::abs(last.x - back.x), 0.05f * std::abs(start.x - back.x));
    EXPECT_LT(alpha, 0.05f);
    // The line needs the peer's reply, so its prefix is waited for first. The numbers are checked
    // separately, which makes a wrong count fail as a mismatch and not as a timeout.
    EXPECT_TRUE(pump_until([&] { return Logged(eng::LogLevel::Error, "未出橙卡统计:"); })) << Errors();
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "未出橙卡统计:37/80")) << Errors();
    EXPECT_FALSE(Alive(single));
    EXPECT_EQ(DivinationView::drawCards, 2);

    // Set back to 1, because the close of the single display left it at 2 and the checks below
    // have to see the change again.
    DivinationView::drawCards = 1;
    std::vector<std::string> ten(10, "card,1003,,1");
    auto d = Open(false, ten);
    ASSERT_TRUE(d && UntilReady(d)) << Errors();
    d->OnClickGetCardAndDebris();
    const eng::Vec3 target = d->GetAllResBackPoint->transform().position();
    // 12 frames are 0.27 s, more than one flight of 0.2 s. The anchors leave one after another, so
    // the first has landed while the last is still short of the point.
    step(12);  // past the first anchor's flight and wait only
    EXPECT_NEAR(d->Anchors()[0]->transform().position().x, target.x, 0.01f);
    EXPECT_NE(d->Anchors()[9]->transform().position().x, target.x);
    EXPECT_TRUE(Alive(d));
    // The counter has to stay at 1 while boxes are still flying; it moves only with the close.
    EXPECT_EQ(DivinationView::drawCards, 1);
    step(120);
    EXPECT_FALSE(Alive(d));
    EXPECT_EQ(DivinationView::drawCards, 2);
}

}  // namespace
