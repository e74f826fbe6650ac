// The marquee at 45 frames a second: a mask 800 wide and a text background
// 400 wide scrolled at 200 a second of real time, so a text runs from x 0 until
// it is below -800; what holds it back (the card draw, a story, logout), the
// views it hides in, and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "tests/services/notice/notice_fixture.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace notice_testing;

constexpr float kStep = 200.0f / 45;  // the distance of one frame

class RollNoticeTest : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        DivinationView::drawCards = 0;
    }
    void TearDown() override {
        DivinationView::drawCards = 0;
        NoticeTest::TearDown();
    }
    // The marquee after its first frame: its start has run, its frames come
    // from the next one.
    std::shared_ptr<RollNoticeCtrl> Marquee() {
        auto m = RollNoticeCtrl::Instance();
        EXPECT_TRUE(m);
        Frames(1);
        return m;
    }
    static float X(const std::shared_ptr<RollNoticeCtrl>& m) { return m->TextBg->transform().local_position().x; }
    static std::string Text(const std::shared_ptr<RollNoticeCtrl>& m) { return m->lbText->text; }
    // Frames until the text changes or `limit` frames have run; the count.
    int FramesUntilText(const std::shared_ptr<RollNoticeCtrl>& m, const std::string& text, int limit = 400) {
        int n = 0;
        while (Text(m) != text && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(RollNoticeTest, ATextIsTakenOneFrameScrollsFromTheNextAndEndsBelowTheMasksFarEdge) {
    Load({Notice("A"), Notice("B")});
    auto m = Marquee();
    ASSERT_EQ(m->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    EXPECT_TRUE(m->gameObject->active_self());
    EXPECT_EQ(Text(m), "");
    // Its first frame takes A and logs it; nothing moves yet.
    Frames(1);
    EXPECT_EQ(Text(m), "A");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "RollNotice: A"));
    EXPECT_FALSE(m->IsScrolling());
    EXPECT_FLOAT_EQ(X(m), 0);
    Frames(1);
    EXPECT_TRUE(m->IsScrolling());
    EXPECT_TRUE(m->isRunRoll);
    // From its first firing (a frame later) it falls by the speed times each
    // frame's real duration.
    Frames(2);
    const float start = X(m);
    EXPECT_NEAR(start, -kStep, 0.01);
    Frames(10);
    EXPECT_NEAR(X(m), start - 10 * kStep, 0.01);
    // It runs until it passes -(400 + 800 / 2), then starts over empty, drawn
    // over the rest of the panel, and takes B on the next frame.
    auto sibling = eng::SceneObject::create("Later", UIRootCtrl::DefaultPanel());
    int frames = 0;
    while (m->IsScrolling() && frames < 400) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 400);
    // It moved on every frame from the first firing until it was past 800.
    EXPECT_NEAR(11 + frames, 800 / kStep, 1.5) << "frames from the first firing to the end";
    EXPECT_FLOAT_EQ(X(m), 0);
    EXPECT_EQ(Text(m), "");
    EXPECT_FALSE(m->isRunRoll);
    EXPECT_EQ(m->gameObject->transform().sibling_index(), sibling->transform().sibling_index() + 1);
    Frames(1);
    EXPECT_EQ(Text(m), "B");
}

TEST_F(RollNoticeTest, TheCardDrawHoldsNewTextsBackButNotARunningScroll) {
    Load({Notice("A"), Notice("B")});
    DivinationView::drawCards = 1;
    auto m = Marquee();
    Frames(5);
    EXPECT_EQ(Text(m), "") << "no text is taken while a draw runs";
    // The draw ended: the flag goes back to 0 and the step runs that frame.
    DivinationView::drawCards = 2;
    Frames(1);
    EXPECT_EQ(DivinationView::drawCards, 0);
    EXPECT_EQ(Text(m), "A");
    Frames(2);
    ASSERT_TRUE(m->IsScrolling());
    // A draw starting now leaves the scroll going, and B waits for its end.
    DivinationView::drawCards = 1;
    const float x = X(m);
    Frames(3);
    EXPECT_LT(X(m), x);
    FramesUntilText(m, "");
    Frames(10);
    EXPECT_EQ(Text(m), "");
    DivinationView::drawCards = 0;
    Frames(1);
    EXPECT_EQ(Text(m), "B");
}

TEST_F(RollNoticeTest, AStoryLetsTheRunningScrollFinishAndHoldsTheNextAtTheStart) {
    Load({Notice("A"), Notice("B")});
    auto m = Marquee();
    Frames(2);
    ASSERT_TRUE(m->IsScrolling());
    m->CloseByCode();
    EXPECT_LT(FramesUntilText(m, "B"), 400) << "A finishes and B is loaded";
    Frames(20);
    EXPECT_FALSE(m->IsScrolling());
    EXPECT_FLOAT_EQ(X(m), 0) << "B waits at the start";
    m->OpenByCode();
    Frames(2);
    EXPECT_TRUE(m->IsScrolling());
    EXPECT_LT(X(m), 0);
}

TEST_F(RollNoticeTest, LogoutStopsTheTextWhereItIsAndTakesNoOther) {
    Load({Notice("A"), Notice("B")});
    auto m = Marquee();
    Frames(5);
    ASSERT_TRUE(m->IsScrolling());
    m->onLogonOut = true;
    Frames(1);
    const float x = X(m);
    EXPECT_FALSE(m->IsScrolling());
    EXPECT_FALSE(m->onLogonOut);
    Frames(60);
    EXPECT_FLOAT_EQ(X(m), x);
    EXPECT_EQ(Text(m), "A");
    EXPECT_TRUE(m->isRunRoll) << "stopped, not idle";
}

TEST_F(RollNoticeTest, TheViewsListedWithIsShowZeroHideTheMarqueeAndAHiddenScrollStillEnds) {
    auto m = Marquee();
    for (const auto& [view, shown] : std::vector<std::pair<const char*, bool>>{
             {"Divination", false}, {"MainCity", true}, {"Adventure", true}, {"Divination", false}}) {
        SCOPED_TRACE(view);
        m->JudgeShow(view);
        EXPECT_EQ(m->gameObject->active_self(), shown);
        EXPECT_EQ(RollNoticeCtrl::isNeedShow(view), shown);
    }
    m->JudgeShow("MainCity");
    Load({Notice("A"), Notice("B")});
    Frames(3);
    ASSERT_TRUE(m->IsScrolling());
    m->JudgeShow("Divination");
    // Hidden, its frames stop but the timer carries A to its end.
    EXPECT_LT(FramesUntilText(m, ""), 400);
    Frames(10);
    EXPECT_EQ(Text(m), "") << "no new text while hidden";
    m->JudgeShow("MainCity");
    EXPECT_LE(FramesUntilText(m, "B", 2), 2) << "shown again, it takes the next text";
}

TEST_F(RollNoticeTest, WithoutTheHiddenViewTableEveryViewShowsIt) {
    testing_support::OpenConfigDb(device_root / "bare.db", {testing_support::CommonConfig()});
    auto m = Marquee();
    m->JudgeShow("Divination");
    EXPECT_TRUE(m->gameObject->active_self());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "RollNoticeCtrl: the hidden views do not read"));
}

TEST_F(RollNoticeTest, DestroyingOrClearingTheMarqueeEndsItsScroll) {
    Load(eng::Json::array({Notice("A", 0)}));
    auto m = Marquee();
    Frames(3);
    ASSERT_TRUE(m->IsScrolling());
    eng::destroy_now(*m->gameObject);
    EXPECT_FALSE(m->IsScrolling());
    Frames(5);
    EXPECT_EQ(RollNoticeCtrl::Existing(), nullptr);

    // Logout: the queue is emptied and the marquee goes; the next one is new.
    auto again = Marquee();
    Frames(3);
    ASSERT_TRUE(again->IsScrolling());
    RollNoticeCtrl::clear();
    EXPECT_TRUE(IsNone(again));
    EXPECT_FALSE(again->IsScrolling());
    EXPECT_EQ(AnnounceSystem::Existing(), nullptr);
    Frames(5);
    auto fresh = RollNoticeCtrl::Instance();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, again);
    Frames(2);
    EXPECT_EQ(Text(fresh), "");
}

}  // namespace
