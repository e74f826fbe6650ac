// The activity's rule dialog: the current activity's rule text with its line
// breaks, and the warning when there is no activity.
#include <gtest/gtest.h>

#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityRuleContentDialogCtrl.h"
#include "tests/support/config_db.h"
#include "tests/support/coop_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"

namespace {

// Fixture with a UI root, the dialog templates and one activity row. No server is needed, since
// the tests set the current activity on the manager themselves.
class ActivityRuleDialogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::coop_templates::WriteCoopTemplates(store);
        // The raw string stores a backslash and the letter n as two characters, so the line break
        // expected later must come from the code that reads the text.
        testing_support::OpenConfigDb(device_root / "activity.db",
                                      {{ActivityData::kTable,
                                        {"id", "name", "ruleContent"},
                                        {{"act7", "Siege", R"(a\nb)"}}}});
    }
    void TearDown() override {
        // Clears the activity on the shared manager, because the warning test depends on starting
        // without one.
        ActivityManager::Instance().curActivityData = nullptr;
        ZRSqlite::inst().Destroy();
        EngineTest::TearDown();
    }
    testing_support::UiRootScene ui;
};

// Show reads the activity from the manager, which is why it has to be set before the call. Titles
// come from language ids 75 and 76, the body from the row.
TEST_F(ActivityRuleDialogTest, TheDialogShowsTheCurrentActivitysRow) {
    ActivityManager::Instance().curActivityData = ActivityData::Parse({{"activity_id", "act7"}, {"activity_stage", 1}});
    auto dialog = ActivityRuleContentDialogCtrl::Show();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->RulePanleTitleText->text, HotBehaviour::LANG(75));
    EXPECT_EQ(dialog->RuleContentTitleText->text, HotBehaviour::LANG(76));
    EXPECT_EQ(dialog->RuleContentText->text, "a\nb") << "two lines";
    EXPECT_EQ(dialog->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    dialog->OnClickClose();
    // The object disappears only once a frame has run after the close.
    step();
    EXPECT_FALSE(dialog->gameObject) << "closed and gone";
}

TEST_F(ActivityRuleDialogTest, WithoutAnActivityOnlyTheWarningIsWritten) {
    eng::LogCapture logs;
    auto dialog = ActivityRuleContentDialogCtrl::Show();
    // Show still returns a dialog when there is no activity; only the filling is skipped, so the
    // labels keep their template text.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(logs.texts(eng::LogLevel::Warning), std::vector<std::string>{"当前没有活动数据，无法打开规则面板！"});
    EXPECT_EQ(dialog->RuleContentText->text, "text") << "the template's, filled no further";
    EXPECT_EQ(dialog->RulePanleTitleText->text, "text");
}

}  // namespace
