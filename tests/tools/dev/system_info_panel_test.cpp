// The system-information overlay from its template: the frame-time label of
// every frame, the three views, and the display settings that revert unless
// confirmed within 3 s of game time.
#include <gtest/gtest.h>

#include "engine/gui.h"
#include "engine/runtime.h"
#include "engine/system_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system_component.h"
#include "engine/ui/input_field.h"
#include "framework/HotGameObjectExt.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/ZRSystemInfo.h"
#include "tools/dev/ZRSystemInfoPanel.h"

namespace {

// Fixture for the panel tests. The panel is reached through its static Instance, so a test creates
// it, steps frames by hand with a chosen length, clicks its buttons and then reads both the
// controls and the engine state they change. Changes to resolution, frame rate and sync count take
// effect at once, which is why the tests check the engine value before any answer is given in the
// dialog.
class SystemInfoPanelTest : public testing_support::DevToolsTest {
protected:
    void SetUp() override {
        // The base set-up comes first; the facts set after it are defaults except for the system
        // name, which gives the summary a first line the tests can recognise.
        DevToolsTest::SetUp();
        eng::SystemFacts facts;
        facts.operating_system = "TestOS";
        eng::system_info::set_facts(facts);
    }
    void TearDown() override {
        // The countdown test sets the scale to 0, and a failed ASSERT there would leave before its
        // own reset. Restoring it here keeps game time running for the next test.
        eng::Time::set_time_scale(1);
        DevToolsTest::TearDown();
    }
    // Creates the panel and runs one frame of the given length before looking for it, so that
    // frame already belongs to the set-up. Returns null when no live panel exists, which callers
    // must assert on.
    std::shared_ptr<ZRSystemInfoPanel> CreatePanel(float dt = 1.0f / 45) {
        ZRSystemInfoPanel::Create();
        step(1, dt);
        eng::SceneObject* live = ZRSystemInfoPanel::Instance();
        return live ? HotGameObjectExt::GetHotComponent<ZRSystemInfoPanel>(*live) : nullptr;
    }
    // False for an unbound button as well as for a click that fails, so an ASSERT on the result
    // covers both.
    bool ClickButton(const eng::Ref<eng::Button>& button) { return button && Click(button->owner()); }
    // Reaches the settings view the way a user does: the open button first, then the options
    // button. The && chain stops at the first step that fails and yields null.
    std::shared_ptr<ZRSystemInfoPanel> OpenOptions() {
        auto panel = CreatePanel();
        if (!panel || !ClickButton(panel->openButton) || !ClickButton(panel->optionsButton)) return nullptr;
        return panel;
    }
    static eng::Resolution Screen() { return eng::display::current_resolution(); }
    // The label is taken to be the last thing drawn in the frame; null means nothing was drawn.
    // The pointer refers to an entry of the draw list, so it is fetched again after each step.
    static const eng::gui::GuiDraw* Label() {
        const auto& draws = eng::gui::draws();
        return draws.empty() ? nullptr : &draws.back();
    }
};

TEST_F(SystemInfoPanelTest, ItSetsUpOnceAndDrawsTheFrameTimeEveryFrame) {
    auto panel = CreatePanel(0.05f);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->infoPanel->active_self());
    EXPECT_FALSE(panel->dialog->active_self());
    EXPECT_TRUE(panel->eventSystem->active_self());
    EXPECT_EQ(&ZRSystemInfoPanel::Instance()->scene(), &eng::Scenes::persistent());
    // A second Create while a panel is alive must not add another one; the loop below counts the
    // panels among the persistent scene's roots to prove it.
    ZRSystemInfoPanel::Create();
    step(1, 0.05f);
    int panels = 0;
    for (auto& root : eng::Scenes::persistent().roots())
        if (root && HotGameObjectExt::GetHotComponent<ZRSystemInfoPanel>(*root)) ++panels;
    EXPECT_EQ(panels, 1);

    // Smoothed by a tenth of each frame: 5 ms after the first update of a
    // 50 ms frame (the frame after the set-up), 9.5 after the second.
    eng::Ref<eng::SceneObject> live(ZRSystemInfoPanel::Instance());
    // The first panel has already smoothed some frames. Destroying it at once lets the next Create
    // start from zero, which the exact label texts below depend on.
    eng::destroy_now(*live);
    panel = CreatePanel(0.05f);
    ASSERT_TRUE(panel);
    step(1, 0.05f);
    ASSERT_TRUE(Label());
    EXPECT_EQ(Label()->text, "5.0 ms (200 fps)");
    step(1, 0.05f);
    ASSERT_TRUE(Label());
    // The second update gives 5 + (50 - 5) * 0.1 = 9.5 ms, and 1000 / 9.5 = 105.3 is shown as 105.
    EXPECT_EQ(Label()->text, "9.5 ms (105 fps)");
    EXPECT_EQ(Label()->rect, (eng::gui::GuiRect{0, 0, 1920, 21}));
    // Integer arithmetic: 2160 / 50 is 43, so the font is larger than the 21 units of the label's
    // height.
    EXPECT_EQ(Label()->style.font_size, 1080 * 2 / 50);
    EXPECT_EQ(Label()->style.text_color, (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(Label()->style.alignment, eng::gui::GuiStyle::Alignment::UpperLeft);
}

TEST_F(SystemInfoPanelTest, TheViewsShowTheSummaryTheFeaturesAndTheSettings) {
    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ClickButton(panel->openButton));
    EXPECT_TRUE(panel->infoPanel->active_self());
    EXPECT_EQ(panel->infoText->text, ZRSystemInfo::GenSystemInfo());
    // rfind with start position 0 can match only at the beginning, so this is a starts-with check
    // on the operating system set in SetUp.
    EXPECT_EQ(panel->infoText->text.rfind("TestOS OS\n", 0), 0u);
    ASSERT_TRUE(ClickButton(panel->featuresButton));
    EXPECT_EQ(panel->infoText->text, ZRSystemInfo::GenSystemFeaturesInfo());
    ASSERT_TRUE(ClickButton(panel->optionsButton));
    EXPECT_TRUE(panel->optionPanel->active_self());
    EXPECT_FALSE(panel->infoText->owner().active_self());
    // One scroll view serves the text and the settings: opening the settings hides the text object
    // and makes the option panel the scrolled content.
    EXPECT_EQ(panel->scrollRect->content.get(), panel->optionPanel.get());
    EXPECT_EQ(panel->targetFrameRate->text(), "-1");
    EXPECT_EQ(panel->vSyncCount->value(), 1);
    ASSERT_TRUE(ClickButton(panel->closeButton));
    EXPECT_FALSE(panel->infoPanel->active_self());
}

TEST_F(SystemInfoPanelTest, TheRenderScaleRevertsUnlessConfirmedWithinThreeSecondsOfGameTime) {
    auto panel = OpenOptions();
    ASSERT_TRUE(panel);
    // Each entry is a percentage of 1920 * 1080, and its position is the index the tests choose: 2
    // is 1536 wide, 5 is 960 wide.
    EXPECT_EQ(panel->renderScaleOptions,
              (std::vector<std::string>{"1920 * 1080 (100%)", "1728 * 972 (90%)", "1536 * 864 (80%)",
                                        "1344 * 756 (70%)", "1152 * 648 (60%)", "960 * 540 (50%)"}));
    const eng::Resolution full = Screen();

    // 100% while 1920 wide is in force asks nothing.
    panel->renderScale->choose(0);
    EXPECT_FALSE(panel->dialog->active_self());

    // 50% left alone: back after 3 s of game time, counting down 3, 2, 1.
    panel->renderScale->choose(5);
    EXPECT_EQ(Screen().width, 960);
    EXPECT_TRUE(panel->dialog->active_self());
    // Starts with the text present right after the choice, so the 3 must be there before a single
    // frame has run.
    std::vector<std::string> shown{panel->dialogText->text};
    // 11 frames of 0.25 s make 2.75 s, just short of the limit. Only changed texts are recorded,
    // so many frames collapse into three entries.
    for (int frame = 0; frame < 11; ++frame) {
        step(1, 0.25f);
        if (shown.back() != panel->dialogText->text) shown.push_back(panel->dialogText->text);
    }
    const std::string q = ZRSystemInfoPanel::kSaveQuestion;
    EXPECT_EQ(shown, (std::vector<std::string>{q + "\n3", q + "\n2", q + "\n1"}));
    EXPECT_EQ(Screen().width, 960) << "not yet 3 s";
    // Two more frames bring the total to 3.25 s, past the limit; the screen and the dropdown must
    // both go back.
    step(2, 0.25f);
    EXPECT_EQ(Screen(), full);
    EXPECT_EQ(panel->renderScale->value(), 0);
    EXPECT_FALSE(panel->dialog->active_self());

    // Paused, the countdown waits; No still answers.
    eng::Time::set_time_scale(0);
    panel->renderScale->choose(5);
    // 20 frames of 0.5 s would be 10 s, far beyond the limit, but at time scale 0 no game time
    // passes.
    step(20, 0.5f);
    EXPECT_EQ(Screen().width, 960);
    EXPECT_TRUE(panel->dialog->active_self());
    ASSERT_TRUE(ClickButton(panel->buttonNo));
    EXPECT_EQ(Screen(), full);
    EXPECT_EQ(panel->renderScale->value(), 0);
    // Time must run again here, or the 4 s wait after Yes would prove nothing about the countdown.
    eng::Time::set_time_scale(1);

    // Confirmed in time: kept, and it becomes the resolution a later No returns to.
    panel->renderScale->choose(2);
    // 1 s of the 3 s is used up, so the answer comes while the countdown is still running.
    step(4, 0.25f);
    ASSERT_TRUE(ClickButton(panel->buttonYes));
    // 4 s more: a countdown that Yes had not stopped would have reverted the scale by now.
    step(16, 0.25f);
    EXPECT_EQ(Screen().width, 1536);
    EXPECT_EQ(panel->curRes().width, 1536);
    EXPECT_EQ(panel->curScaleOptionIndex(), 2);
    EXPECT_FALSE(panel->dialog->active_self());
    panel->renderScale->choose(5);
    ASSERT_TRUE(ClickButton(panel->buttonNo));
    EXPECT_EQ(Screen().width, 1536);
    EXPECT_EQ(panel->renderScale->value(), 2);
}

TEST_F(SystemInfoPanelTest, TheFrameRateAndTheSyncCountAskOnlyForChanges) {
    auto panel = OpenOptions();
    ASSERT_TRUE(panel);
    // Five backspaces are more than the longest text typed in this test, so the field is empty
    // before the new text; submit then hands the text to the panel.
    auto type = [&](const std::string& text) {
        eng::InputFieldDriver::backspace(*panel->targetFrameRate, 5);
        eng::InputFieldDriver::type_text(*panel->targetFrameRate, text);
        eng::InputFieldDriver::submit(*panel->targetFrameRate);
    };
    // -1 is the rate already in force, while -5 and abc are not accepted as rates. The row that
    // asks has to stay last, because its dialog remains open and would fail a later row expecting
    // none.
    struct Case {
        const char* typed;
        bool asks;
    } cases[] = {{"-1", false}, {"-5", false}, {"abc", false}, {"30", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(panel->dialog->active_self(), c.asks);
    }
    EXPECT_EQ(eng::App::target_frame_rate(), 30);
    // 13 frames of 0.25 s are 3.25 s, enough for the time-out.
    step(13, 0.25f);
    EXPECT_EQ(eng::App::target_frame_rate(), -1) << "the time-out returns the old rate";
    EXPECT_EQ(panel->targetFrameRate->text(), "-1");

    panel->vSyncCount->choose(0);
    EXPECT_EQ(eng::display::vsync_count(), 0);
    ASSERT_TRUE(ClickButton(panel->buttonNo));
    EXPECT_EQ(eng::display::vsync_count(), 1);
    EXPECT_EQ(panel->vSyncCount->value(), 1);
    panel->vSyncCount->choose(2);
    ASSERT_TRUE(ClickButton(panel->buttonYes));
    // 4 s without a revert shows that Yes ended the countdown for the sync count too.
    step(16, 0.25f);
    EXPECT_EQ(eng::display::vsync_count(), 2);
}

TEST_F(SystemInfoPanelTest, AChangeMadeWhileAnotherWaitsRevertsTheWaitingOneFirst) {
    auto panel = OpenOptions();
    ASSERT_TRUE(panel);
    const eng::Resolution full = Screen();
    // Replaces the whole text of the frame-rate field and submits it, as a user would.
    auto type = [&](const std::string& text) {
        eng::InputFieldDriver::backspace(*panel->targetFrameRate, 5);
        eng::InputFieldDriver::type_text(*panel->targetFrameRate, text);
        eng::InputFieldDriver::submit(*panel->targetFrameRate);
    };

    // Another setting: the waiting sync count goes back, the frame rate waits.
    panel->vSyncCount->choose(0);
    ASSERT_EQ(eng::display::vsync_count(), 0);
    type("30");
    EXPECT_EQ(eng::display::vsync_count(), 1) << "the unconfirmed sync count is reverted";
    EXPECT_EQ(panel->vSyncCount->value(), 1);
    EXPECT_EQ(eng::App::target_frame_rate(), 30);
    EXPECT_TRUE(panel->dialog->active_self());
    // The dialog now belongs to the frame rate alone, so No touches only that; the sync count was
    // already put back.
    ASSERT_TRUE(ClickButton(panel->buttonNo));
    EXPECT_EQ(eng::App::target_frame_rate(), -1);
    EXPECT_EQ(panel->targetFrameRate->text(), "-1");

    // The same setting twice: a No returns to the value before both.
    panel->vSyncCount->choose(0);
    // The second choice first undoes the waiting 0, so the value remembered for No is 1 and not
    // the unconfirmed 0.
    panel->vSyncCount->choose(2);
    EXPECT_EQ(eng::display::vsync_count(), 2);
    EXPECT_EQ(panel->vSyncCount->value(), 2);
    ASSERT_TRUE(ClickButton(panel->buttonNo));
    EXPECT_EQ(eng::display::vsync_count(), 1);
    EXPECT_EQ(panel->vSyncCount->value(), 1);

    // A waiting render scale goes back too, and its countdown reverts nothing later.
    panel->renderScale->choose(5);
    ASSERT_EQ(Screen().width, 960);
    // Choosing a sync count while the scale waits restores the full resolution before the new
    // question is asked.
    panel->vSyncCount->choose(0);
    EXPECT_EQ(Screen(), full);
    EXPECT_EQ(panel->renderScale->value(), 0);
    ASSERT_TRUE(ClickButton(panel->buttonYes));
    // 4 s covers what was left of the scale's countdown as well as a full one for the sync count,
    // so neither may fire after the Yes.
    step(16, 0.25f);
    EXPECT_EQ(eng::display::vsync_count(), 0);
    EXPECT_EQ(Screen(), full);
    EXPECT_FALSE(panel->dialog->active_self());
}

}  // namespace
