// The construction's progress label: its fill and title at each remaining
// time, and the label following the construction record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "modes/collection/miracle/BuildingUI.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/ui_root.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

namespace {

namespace tpl = testing_support::award_templates;

// Checks the progress label twice: first the pure calculation of fill and title from an end time,
// an interval and a clock value, then a live label fed by the building module's change event. The
// language lookup set before each test writes the text key and its placeholders into the title, so
// an expected string shows both the chosen text and its arguments. The lookup is static state, so
// it is emptied again before the base teardown.
class BuildingUITest : public miracle_testing::MiracleTest {
protected:
    void SetUp() override {
        MiracleTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "1126") return std::string("T1126({0},{1})");
            if (key == "1127") return std::string("T1127({0})");
            return "T" + key;
        });
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }
};

TEST_F(BuildingUITest, TheLookAtEachRemainingTime) {
    struct Case {
        int64_t remaining;
        float interval;
        float fill;
        const char* title;
    };
    // A fill below 0 is not looked at: the phase is longer than its interval there.
    for (const Case& c : {Case{3720, 16, -1, "T1126(1,2)"}, Case{60, 16, -1, "T1126(0,1)"},
                          Case{59, 16, -1, "T1127(59)"}, Case{0, 16, 1, "T1128"}, Case{-5, 16, 1, "T1128"},
                          Case{15, 16, 0.062f, "T1127(15)"}, Case{1, 16, 0.938f, "T1127(1)"},
                          Case{10, 0, 1, "T1128"}, Case{10, -3, 1, "T1128"}}) {
        SCOPED_TRACE(std::to_string(c.remaining) + " of " + std::to_string(c.interval));
        const auto look = BuildingUI::LookAt(1000 + c.remaining, c.interval, 1000);
        if (c.fill >= 0) {
            EXPECT_FLOAT_EQ(look.fill, c.fill);
        }
        EXPECT_EQ(look.title, c.title);
    }
}

TEST_F(BuildingUITest, TheLabelFollowsTheRecord) {
    const auto store = device_root / "Resources";
    auto ui = testing_support::StartUiRoot(store);
    miracle_testing::LoadBuildingModule();
    miracle_testing::WriteSkeletons(store, {"BuildOut/Tilemap/Prefabs/BuildingUI.prefab"});
    auto label = UIUtils::CreateUIElement<BuildingUI>(&ui.panel->transform(), BuildingUI::kPath);
    step();
    ASSERT_TRUE(label && label->wrapper());

    BuildingData record;
    record.buildingId = "1";
    record.building = true;
    // An end time of 0 lies in the past for any real clock, so the finished look is expected
    // without fixing the time.
    record.end_time = 0;
    Modules::BuildingModule()->onValueChanged.Invoke(record);
    EXPECT_TRUE(label->building);
    EXPECT_EQ(label->interval, 16) << "the first row of the building, whatever its state";
    EXPECT_EQ(label->wrapper()->title.lock()->content(), "T1128");
    EXPECT_FLOAT_EQ(label->wrapper()->Image_top->fill_amount(), 1);

    label->Dispose();
    step();
    record.building = false;
    Modules::BuildingModule()->onValueChanged.Invoke(record);  // no longer heard
}

}  // namespace
