// The activity's count-down strip: its fill, its fold by stage, the text that
// first shows the time held before, and its removal by the manager.
#include <gtest/gtest.h>

#include <memory>

#include "data/ZRSqlite.h"
#include "engine/ui/rect.h"
#include "framework/TimeSystem.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityTimeManager.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "tests/support/config_db.h"
#include "tests/support/coop_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"

namespace {

// Fixture for the strip without a server: tests pass stages to the panel by hand and set the
// remaining time on the shared clock.
class ActivityTipsPanelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::coop_templates::WriteCoopTemplates(store);
        testing_support::OpenConfigDb(device_root / "activity.db",
                                      {{ActivityData::kTable, {"id", "name", "stage_img"}, {{"act7", "Siege", "prep;fight;rest"}}}});
        // The clock is shared by all tests in the process, so it is cleared before and after each
        // one.
        ActivityTimeManager::inst().Reset();
    }
    void TearDown() override {
        ActivityManager::Instance().DestorySelf();
        step();
        ActivityTimeManager::inst().Reset();
        ZRSqlite::inst().Destroy();
        EngineTest::TearDown();
    }
    // Carries no time fields, so the time shown has to come from the value a test puts on the
    // clock.
    static std::shared_ptr<ActivityData> Stage(int stage) {
        return ActivityData::Parse({{"activity_id", "act7"}, {"activity_stage", stage}});
    }
    // The horizontal pivot tells the fold: 0 when folded, 1 when unfolded.
    float Pivot(const ActivityTipsPanleCtrl& panel) { return eng::LayoutRect::of(*panel.gameObject)->pivot().x; }
    testing_support::UiRootScene ui;
};

// Takes one panel from resting to fighting and then through its button, checking the isOpen flag
// at once and the pivot after the movement.
TEST_F(ActivityTipsPanelTest, TheStageFoldsOrUnfoldsThePanel) {
    ActivityManager::Instance().curActivityData = Stage(2);
    auto panel = ActivityTipsPanleCtrl::Show(UIRootCtrl::DefaultPanel());
    ASSERT_TRUE(panel);
    // Set before the refresh, since the first text is written from the time already held.
    ActivityTimeManager::inst().RemainTime(125);
    panel->RehreshUI(Stage(2), true);
    EXPECT_FALSE(panel->isOpen) << "resting folds";
    EXPECT_EQ(panel->ActivityCountDownText->text, TimeSystem::ConvertToTime(125)) << "the time held before";
    EXPECT_FALSE(panel->ActivityCountDownText->owner().active_self()) << "hidden while resting";
    // isOpen changes at once but the pivot moves over several frames; forty steps let it reach its
    // end.
    step(40);
    EXPECT_NEAR(Pivot(*panel), 0.f, 1e-4);

    ActivityManager::Instance().curActivityData = Stage(1);
    panel->RehreshUI(Stage(1), false);
    EXPECT_TRUE(panel->isOpen) << "fighting unfolds a folded panel";
    step(40);
    EXPECT_NEAR(Pivot(*panel), 1.f, 1e-4);
    // The label was hidden while resting, and it is checked as visible after this call.
    panel->RefreshCountDownText();
    EXPECT_TRUE(panel->ActivityCountDownText->owner().active_self()) << "shown while fighting";

    panel->RehreshUI(Stage(1), true);
    EXPECT_TRUE(panel->isOpen) << "already unfolded: unchanged";
    // Each click reverses the fold, so two clicks end where they began.
    panel->OnClickFoldButton();
    EXPECT_FALSE(panel->isOpen);
    panel->OnClickFoldButton();
    EXPECT_TRUE(panel->isOpen);
}

TEST_F(ActivityTipsPanelTest, TheManagerRemovesItsPanel) {
    auto panel = ActivityTipsPanleCtrl::Show(UIRootCtrl::DefaultPanel());
    ASSERT_TRUE(panel);
    // Handing over the object is enough for the manager to find the panel's controller on it.
    ActivityManager::Instance().activityTipsIcon = panel->gameObject;
    ASSERT_EQ(ActivityManager::Instance().TipsPanel(), panel);
    // With no current activity, the refresh removes the strip and leaves the manager's reference
    // empty as well.
    ActivityManager::Instance().ShowOrRehreshActivityTipsIcon();
    step();
    EXPECT_FALSE(panel->gameObject) << "no activity: destroyed";
    EXPECT_FALSE(ActivityManager::Instance().activityTipsIcon);
}

}  // namespace
