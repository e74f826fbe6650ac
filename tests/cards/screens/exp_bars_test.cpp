// The hero and troop experience bars: their records, the climb at 1 per
// second through each level gained, and the hero's effect once per level.
#include <gtest/gtest.h>

#include "cards/screens/SliderUpLvCtrls.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace card_testing {
namespace {

// Makes bars under the fixture's panel and samples their text, fill and effect at chosen times.
// RunTo adds frames to `elapsed`, a running total kept between calls, so the times within one
// timeline are given from the same start and must rise. A second bar in the same test needs
// `elapsed` set back to 0, or RunTo would return at once for times already passed.
class ExpBarsTest : public CardScreensTest {
protected:
    // Frames of 20 ms until `seconds` have passed since the bar was made.
    void RunTo(float seconds) {
        // The slack of 1e-4 absorbs the rounding error of adding 0.02 repeatedly, which could
        // otherwise cost one frame too many.
        while (elapsed + 1e-4f < seconds) {
            step(1, 0.02f);
            elapsed += 0.02f;
        }
    }
    float elapsed = 0;
};

TEST_F(ExpBarsTest, TheHeroBarFillsToTheTopPerLevelGainedThenToItsEndAndPlaysItsEffectEachTime) {
    // One level gained up to level 6, so the label starts at 6 - 1 = 5. The fill climbs 0.5 to 1
    // in 0.5 s, then 0 to 0.3 in another 0.3 s.
    auto bar = HeroSliderUpLvCtrl::Show(&panel->transform(), HeroSliderUpLvExpData::Parse(2, 1, 6, 0.5f, 0.3f, 40));
    ASSERT_TRUE(bar && bar->ExpSlider && bar->HeroLv && bar->UpGradeEffCtrl && bar->UpGradeSign);
    EXPECT_TRUE(Asked("CardAtlas", "frame_bg_2"));
    EXPECT_EQ(bar->HeroLv->text, "5") << "the level before the gain";
    EXPECT_EQ(bar->HeroAddExp->text, "+40");
    EXPECT_EQ(bar->ExpSlider->value(), 0.5f);
    EXPECT_FALSE(bar->UpGradeSign->active_self());
    RunTo(0.44f);
    EXPECT_EQ(bar->HeroLv->text, "5");
    // The tolerance is just over the climb of one frame, 0.02.
    EXPECT_NEAR(bar->ExpSlider->value(), 0.94f, 0.021f) << "1 per second";
    RunTo(0.56f);
    EXPECT_EQ(bar->HeroLv->text, "6") << "full at 0.5 s";
    EXPECT_LT(bar->ExpSlider->value(), 0.1f) << "restarted at 0";
    EXPECT_EQ(bar->UpGradeEffCtrl->PlayCount(), 1);
    EXPECT_TRUE(bar->UpGradeSign->active_self());
    RunTo(0.7f);
    EXPECT_LT(bar->ExpSlider->value(), 0.3f);
    RunTo(0.86f);
    // Compared exactly: the last frame must land on the end value and not overshoot it.
    EXPECT_EQ(bar->ExpSlider->value(), 0.3f) << "its end at 0.8 s";
    RunTo(1.5f);
    EXPECT_EQ(bar->ExpSlider->value(), 0.3f);
    // The count falls back to 0 when a play ends, so it tells what is running now, not a total.
    EXPECT_EQ(bar->UpGradeEffCtrl->PlayCount(), 0) << "its one play ended";

    // Two levels: one play of the effect each.
    elapsed = 0;
    // The fill needs 0.1 s to the top, 1 s for a whole level and 0.1 s to its end, so the label
    // changes at 0.1 s and 1.1 s.
    auto twice = HeroSliderUpLvCtrl::Show(&panel->transform(), HeroSliderUpLvExpData::Parse(1, 2, 9, 0.9f, 0.1f, 5));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->HeroLv->text, "7");
    RunTo(0.16f);
    EXPECT_EQ(twice->HeroLv->text, "8");
    EXPECT_EQ(twice->UpGradeEffCtrl->PlayCount(), 1);
    RunTo(0.9f);
    EXPECT_EQ(twice->UpGradeEffCtrl->PlayCount(), 0);
    EXPECT_FALSE(twice->UpGradeEffCtrl->EffectGO()->active_self()) << "hidden between plays";
    RunTo(1.16f);
    EXPECT_EQ(twice->HeroLv->text, "9");
    EXPECT_EQ(twice->UpGradeEffCtrl->PlayCount(), 1) << "played again for the second level";
    EXPECT_TRUE(twice->UpGradeEffCtrl->EffectGO()->active_self());
    RunTo(1.3f);
    EXPECT_EQ(twice->ExpSlider->value(), 0.1f);
}

TEST_F(ExpBarsTest, TheTroopBarReadsItsRecordWithZeroForWhatIsMissing) {
    // RemainExp is left out of the record to show that it reads as 0.
    const auto data =
        PawnSliderUpLvExpData::Parse(3, eng::Json{{"UpLv", 1}, {"NewLv", 4}, {"OldRatio", 0.75}, {"EndRatio", 0.5}, {"AddExpCount", 7}});
    EXPECT_EQ(data.PawnType, 3);
    EXPECT_EQ(data.RemainExp, 0);
    EXPECT_EQ(data.UpLv, 1);
    EXPECT_EQ(data.NewLv, 4);
    EXPECT_EQ(data.OldRatio, 0.75f);
    EXPECT_EQ(data.AddExpCount, 7);
    auto bar = PawnSliderUpLvCtrl::Show(&panel->transform(), data);
    ASSERT_TRUE(bar && bar->PawnLv);
    EXPECT_EQ(bar->PawnLv->text, "3");
    EXPECT_EQ(bar->PawnAddExp->text, "+7");
    // From 0.75 the top is reached after 0.25 s, and the end at 0.5 after 0.75 s.
    RunTo(0.3f);
    EXPECT_TRUE(TextureAsked("PawnImg/PawnTypeImg/icon_soldier_genre_icon3_3"));
    EXPECT_EQ(bar->PawnLv->text, "4");
    RunTo(1.f);
    EXPECT_EQ(bar->ExpSlider->value(), 0.5f);
    const auto empty = PawnSliderUpLvExpData::Parse(1, eng::Json());
    EXPECT_EQ(empty.UpLv, 0);
    EXPECT_EQ(empty.EndRatio, 0.f);
}

}  // namespace
}  // namespace card_testing
