// The map unlock tip (closed by its control or by its timer, its caller
// going on once) and the award box icon drawn by its state.
#include <gtest/gtest.h>

#include "app/UIDriver.h"
#include "engine/log.h"
#include "modes/adventure/AdvMapAwardItemCtrl.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/adventure/DiscoveryAwardData.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/flow_templates.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"

namespace {

namespace tpl = testing_support::award_templates;
// Seconds per frame in the timed tests. Half of it serves as the tolerance when summed float times
// are compared.
constexpr float kDt = 0.1f;

// Adds to the engine fixture what the tip and the award icon draw on: the UI root, the dialogue
// and mask templates, a default canvas for alerts and the common sprite atlas.
class AdvMapTipsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteDialogueTemplates(store);
        testing_support::WriteMaskTemplate(store);
        // The canvas comes from the UI root, so this has to follow StartUiRoot.
        AlertManager::set_DefaultCanvas(ui.screen_space->get<eng::Canvas>());
        tpl::WriteFile(store / "BuildOut/SpriteAtlas/CommonAtlas.spriteatlas", R"({"any_name": true})");
    }
    testing_support::UiRootScene ui;
};

TEST_F(AdvMapTipsTest, TheTipLetsItsCallerGoOnOnceByItsControlOrItsTimer) {
    struct Case {
        const char* name;
        float clickAt;  // < 0: never clicked
        float finishedBy;
    };
    // A click at 0.5 s is pressed at 0.6 and released at 0.7, which is when the caller may go on.
    // Left alone, the tip takes 1.5 s.
    const Case cases[] = {{"closed by its control after 0.5 s", 0.5f, 0.7f}, {"closed by its timer", -1, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        auto tip = AdvUnlockMapTipsDialogCtrl::Show([&] { ++finished; });
        ASSERT_TRUE(tip);
        float t = 0;
        // The loop runs to 3 s, well past both closing times, so that a second call by the timer
        // after a click would still be counted.
        while (t < 3) {
            step(1, kDt);
            t += kDt;
            // The click goes through the UI: pressed next frame, released the one after.
            if (c.clickAt >= 0 && std::abs(t - c.clickAt) < kDt / 2) {
                // The half-frame window around clickAt lets exactly one frame through, although t
                // is a sum of floats and may miss 0.5 slightly.
                ASSERT_TRUE(UIDriver::Click("UIRoot/ScreenSpace/UIPanel/" + tip->gameObject->name()));
            }
            // Checks the early side only: up to 0.6 s with the click and up to 1.4 s with the
            // timer nothing may have been called.
            if (t < c.finishedBy - kDt / 2) {
                EXPECT_EQ(finished, 0) << t;
            }
        }
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(tip->gameObject) << "closed and gone";
        // The test still holds the closed tip, so a late click can reach it. It must not let the
        // caller go on twice.
        tip->OnClickClose();
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(AdvMapTipsTest, ATipWithoutAnActionClosesByItselfWithoutError) {
    eng::LogCapture logs;
    auto tip = AdvUnlockMapTipsDialogCtrl::Show(nullptr);
    ASSERT_TRUE(tip);
    // Fourteen frames are 1.4 s, just short of the timer; the three more below reach 1.7 s, just
    // past it.
    step(14, kDt);
    EXPECT_TRUE(tip->gameObject);
    step(3, kDt);
    EXPECT_FALSE(tip->gameObject);
    EXPECT_TRUE(logs.texts(eng::LogLevel::Error).empty());
}

TEST_F(AdvMapTipsTest, TheAwardBoxIsDrawnByItsState) {
    struct Case {
        AwardBoxState state;
        std::string image;  // "" leaves the template's
        bool animated, glowing;
    };
    const Case cases[] = {{AwardBoxState::Locked, "a_close_close", false, false},
                          {AwardBoxState::CanObtain, "a_close_close", true, true},
                          {AwardBoxState::Opened, "a_open_open", false, false},
                          {AwardBoxState::None, "", false, false}};
    // Each state is first drawn on a new item, then the same item is bound again as opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        DiscoveryAwardData award;
        award.ImgPath = "a_close_close";
        award.State = c.state;
        auto item = AdvMapAwardItemCtrl::Create(&ui.panel->transform(), award);
        ASSERT_TRUE(item);
        // An item without a sprite reads as "", which is how the None case shows that no image was
        // set.
        EXPECT_EQ(item->AwardImg->sprite ? item->AwardImg->sprite->name() : std::string(), c.image);
        EXPECT_EQ(item->AbleGetAnim->enabled(), c.animated);
        // The effect object exists only while the award can be obtained, so a null here means no
        // glow, not a hidden one.
        EXPECT_EQ(item->AbleGetEffCtrl->EffectGO() != nullptr, c.glowing);
        if (c.glowing) {
            EXPECT_EQ(item->AbleGetEffCtrl->EffectGO()->name(), "ef_ui_huoqjl_bx_dtjm");
        }
        // Bound again as opened, the glow goes.
        item->data.State = AwardBoxState::Opened;
        // Binding has to undo what an earlier state left behind as well as set the new one: from
        // CanObtain it must remove the effect and stop the animation. The None case gets its first
        // sprite here.
        item->OnBind();
        EXPECT_EQ(item->AbleGetEffCtrl->EffectGO(), nullptr);
        EXPECT_FALSE(item->AbleGetAnim->enabled());
        EXPECT_EQ(item->AwardImg->sprite->name(), "a_open_open");
    }
}

TEST_F(AdvMapTipsTest, AnAwardTakesTheImageOfItsIndexAndTheLastPastTheTable) {
    eng::LogCapture logs;
    // Indexes 0, 1 and 2 have images of their own, numbered 0, 2 and 4. From 3 on the last image
    // is used again, while Index keeps the number that was asked for.
    const std::pair<int, std::string> cases[] = {{0, "box_close_0"}, {1, "box_close_2"}, {2, "box_close_4"},
                                                 {3, "box_close_4"}, {7, "box_close_4"}};
    for (const auto& [index, image] : cases) {
        const auto d = DiscoveryAwardData::Parse(index, AwardBoxState::CanObtain);
        EXPECT_EQ(d.ImgPath, image) << index;
        EXPECT_EQ(d.Index, index);
        EXPECT_EQ(d.State, AwardBoxState::CanObtain);
    }
    // Both 3 and 7 lie past the table, yet only one warning is expected for the two.
    EXPECT_EQ(logs.count(eng::LogLevel::Warning, "has no box image"), 1) << "logged once";
}

}  // namespace
