// The combat power popup: its timeline with and without the slide-in, where
// the rise label goes, and two popups running at once.
#include <gtest/gtest.h>

#include "cards/screens/FightingShowAlertCtrl.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "ui/core/UIRoot.h"

namespace card_testing {
namespace {

// Follows the popup from its opening to its close by running to a time just before or after a
// change and reading the texts, the rise label's place and its alpha. Data fills the record that
// Show takes, and `elapsed` counts from the start of the test, not from the making of a popup. A
// popup made later therefore has its own timeline shifted by that much.
class FightingPopupTest : public CardScreensTest {
protected:
    static FightingShowAlertData Data(bool slide, const std::string& after = "1234") {
        FightingShowAlertData data;
        // The rise stays 234 whatever the new number is: 1000 to 5678 still shows "+234", so the
        // label takes the rise it is given.
        data.Init("1000", after, 234, slide);
        return data;
    }
    // Runs frames of 20 ms until `seconds` of game time have passed since the test began.
    void RunTo(float seconds) {
        while (elapsed + 1e-4f < seconds) {
            step(1, 0.02f);
            elapsed += 0.02f;
        }
    }
    // A test's shared_ptr outlives the popup's close, so a non-null pointer alone does not show
    // that it is still open.
    static bool Alive(const std::shared_ptr<FightingShowAlertCtrl>& popup) {
        return popup && !IsNone(popup) && popup->gameObject && popup->gameObject->active_in_hierarchy();
    }
    static float UpX(const FightingShowAlertCtrl& popup) { return popup._UpFight->owner().transform().position().x; }
    float elapsed = 0;
};

TEST_F(FightingPopupTest, WithoutTheSlideTheNumberChangesFromHalfASecondAndThePopupClosesAtThreePointTwo) {
    // The wait ends at 0.5 s and the tween at 0.5 + 2.2 = 2.7 s; the fade then runs to 3.1 s, and
    // the popup closes at 3.2 s.
    auto popup = FightingShowAlertCtrl::Show(Data(false, "5678"));
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->_CurrentFight && popup->_UpFight && popup->CG_UpFight);
    EXPECT_EQ(FightingShowAlertCtrl::_ins(), popup);
    EXPECT_EQ(popup->_CurrentFight->text, "1000");
    EXPECT_EQ(popup->_UpFight->text, "+234");
    EXPECT_FLOAT_EQ(popup->birthFlyTime, 0.4f);
    RunTo(0.46f);
    EXPECT_EQ(popup->_CurrentFight->text, "1000") << "still waiting";
    EXPECT_EQ(popup->CG_UpFight->alpha, 0.f);
    RunTo(1.1f);
    // Only the first character is compared, as the rest is still changing. A steady count from
    // 1000 would be near 2276 here, 0.6 s into the 2.2 s.
    EXPECT_EQ(popup->_CurrentFight->text.substr(0, 1), "5") << "the tween started at 0.5 s";
    EXPECT_NEAR(UpX(*popup), 4 * 3.6f, 1e-3f) << "3.6 per character of the new number";
    EXPECT_NEAR(popup->CG_UpFight->alpha, 1.f, 1e-4f);
    RunTo(2.66f);
    EXPECT_NEAR(UpX(*popup), 4 * 3.6f, 1e-3f) << "the tween lasts 2.2 s: the rise waits for its end";
    RunTo(2.8f);
    EXPECT_EQ(popup->_CurrentFight->text, "5678");
    RunTo(3.f);
    EXPECT_LT(UpX(*popup), 4 * 3.6f);
    EXPECT_GT(popup->CG_UpFight->alpha, 0.f);
    EXPECT_LT(popup->CG_UpFight->alpha, 1.f) << "fading out";
    RunTo(3.18f);
    EXPECT_TRUE(Alive(popup)) << "the rise still moves back";
    EXPECT_GT(UpX(*popup), 3.f);
    EXPECT_LT(popup->CG_UpFight->alpha, 0.05f) << "faded out in 0.4 s";
    RunTo(3.4f);
    EXPECT_FALSE(Alive(popup)) << "closed";
}

TEST_F(FightingPopupTest, TheSlideStartsBeyondTheLeftEdgeAndDelaysEverythingByItsTime) {
    auto popup = FightingShowAlertCtrl::Show(Data(true, "123456"));
    ASSERT_TRUE(popup && popup->gameObject);
    const float canvas = UIRootCtrl::inst()->canvasSize.x;
    EXPECT_FLOAT_EQ(popup->_screenSize.x, canvas);
    // Half the canvas and half of 400 to the left: a canvas 1000 wide would give -700.
    EXPECT_FLOAT_EQ(popup->gameObject->transform().local_position().x, -(canvas * 0.5f + 400 * 0.5f));
    RunTo(0.2f);
    EXPECT_LT(popup->gameObject->transform().position().x, 0.f);
    RunTo(0.46f);
    EXPECT_NEAR(popup->gameObject->transform().position().x, 0.f, 1e-3f) << "at world x 0 after 0.4 s";
    // The slide's 0.4 s and the wait's 0.5 s put the start of the tween at 0.9 s.
    RunTo(0.86f);
    EXPECT_EQ(popup->_CurrentFight->text, "1000") << "the wait starts after the slide";
    RunTo(1.5f);
    EXPECT_NE(popup->_CurrentFight->text, "1000");
    EXPECT_NEAR(UpX(*popup), 6 * 3.6f, 1e-3f) << "a longer number moves the rise further";
    // The tween ends at 0.9 + 2.2 = 3.1 s, and the close moves from 3.2 s to 3.6 s.
    RunTo(3.2f);
    EXPECT_EQ(popup->_CurrentFight->text, "123456");
    RunTo(3.54f);
    EXPECT_TRUE(Alive(popup));
    RunTo(5.5f);
    EXPECT_FALSE(Alive(popup));
}

TEST_F(FightingPopupTest, ASecondPopupLeavesTheFirstRunningAndBecomesTheLast) {
    auto first = FightingShowAlertCtrl::Show(Data(false, "1111"));
    RunTo(0.3f);
    auto second = FightingShowAlertCtrl::Show(Data(false, "2222"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(FightingShowAlertCtrl::_ins(), second);
    // The first popup is past its tween but not yet closed, so its text can be read. The second,
    // made at 0.3 s, is 2.7 s into its own timeline and closes at about 3.5 s.
    RunTo(3.f);
    EXPECT_EQ(first->_CurrentFight->text, "1111");
    EXPECT_TRUE(Alive(second));
    EXPECT_NE(second->_CurrentFight->text, "1000");
    RunTo(6.f);
    EXPECT_FALSE(Alive(first));
    EXPECT_FALSE(Alive(second));
}

}  // namespace
}  // namespace card_testing
