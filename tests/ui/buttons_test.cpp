// Buttons through the event system: the kinds, press feedback and sound,
// click timing (double clicks, holds), the grey look, and the hold and
// auto-repeat components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "ui/events/InputForwarders.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"
#include "tests/ui/widgets_fixture.h"

namespace {

using testing_support::WidgetsTest;

class ButtonsTest : public WidgetsTest {
protected:
    // An auto-repeat button at 60 frames a second, counting its fires.
    eng::SceneObject& repeater(int& fired) {
        frame_dt = 1.0f / 60;
        eng::SceneObject& o = image("Repeat", *root);
        o.add<LongPress>().m_OnLongpress.add_listener([&fired] { ++fired; });
        return o;
    }
};

TEST_F(ButtonsTest, KindsOfButton) {
    struct Case {
        const char* name;
        ButtonType type;
        bool created_selected;
        int taps;
        int clicks;          // onClick
        bool selected;       // after the taps
        const char* state;   // after the taps
        int sounds;          // click sounds heard
    };
    const std::vector<Case> cases = {
        {"plain", ButtonType::Button, false, 1, 1, false, "up", 1},
        {"radio", ButtonType::RadioButton, false, 1, 1, true, "down", 1},
        {"radio already selected", ButtonType::RadioButton, true, 1, 0, true, "down", 1},
        {"check box", ButtonType::Checkbox, false, 1, 1, true, "down", 1},
        {"check box twice", ButtonType::Checkbox, false, 2, 2, false, "up", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int heard_before = clicks_heard();
        // Made on an inactive object, so the flags are set before creation.
        eng::SceneObject& o = image("B", *root);
        o.set_active(false);
        auto b = HotGameObjectExt::AddHotComponent<UIButton>(o);
        b->type = c.type;
        b->set_selected(c.created_selected);
        o.set_active(true);
        int clicks = 0, doubles = 0;
        b->onClick().add_listener([&] { ++clicks; });
        b->onDoubleClick().add_listener([&] { ++doubles; });
        for (int i = 0; i < c.taps; ++i) {
            pointer().click(at());
            frames(6);  // more than the double-click window apart
        }
        frames(2);  // the sound loads asynchronously
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(doubles, 0);
        EXPECT_EQ(b->selected(), c.selected);
        EXPECT_EQ(b->controller().selectedValue(), c.state);
        EXPECT_EQ(clicks_heard() - heard_before, c.sounds);
        eng::destroy_now(o);
    }
}

TEST_F(ButtonsTest, PressShrinksPlaysTheSoundAndShowsTheCheckUntilRelease) {
    // The resting scale is the one at creation.
    eng::SceneObject& o = image("B", *root);
    o.transform().set_local_scale({2, 2, 1});
    auto b = HotGameObjectExt::AddHotComponent<UIButton>(o);
    auto check = eng::SceneObject::create("check", &o.transform());
    check->set_active(false);
    b->check = eng::Ref<eng::SceneObject>(*check);
    // Exactly one forwarder of each of the five kinds.
    EXPECT_EQ(b->gameObject->get_all<PointerDownHandler>().size(), 1u);
    EXPECT_EQ(b->gameObject->get_all<PointerClickHandler>().size(), 1u);

    auto p = pointer();
    p.press(at());
    EXPECT_EQ(b->controller().selectedValue(), "down");
    EXPECT_TRUE(check->active_self());
    frames(2);
    EXPECT_NEAR(b->transform->local_scale().x, 1.9f, 1e-5);
    EXPECT_EQ(clicks_heard(), 1);
    ASSERT_FALSE(eng::audio::played().empty());
    EXPECT_EQ(eng::audio::played().back().source, "UI");  // the UI group's voice
    p.release();
    EXPECT_EQ(b->controller().selectedValue(), "up");
    EXPECT_FALSE(check->active_self());
    frames(2);
    EXPECT_NEAR(b->transform->local_scale().x, 2.0f, 1e-5);
    EXPECT_EQ(clicks_heard(), 1);  // "up" is silent
}

TEST_F(ButtonsTest, EnterExitAndDisabledButtons) {
    auto b = widget<UIButton>("B");
    auto p = pointer();
    p.move_to(at());
    EXPECT_EQ(b->controller().selectedValue(), "over");
    p.move_to(at({500, 0}));
    EXPECT_EQ(b->controller().selectedValue(), "up");

    int clicks = 0;
    b->onClick().add_listener([&] { ++clicks; });
    b->set_enable(false);
    EXPECT_EQ(b->controller().selectedValue(), "disabled");
    p.click(at());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->selected());
    // Enabling a selected button shows "up" and keeps the flag.
    b->set_selected(true);
    b->set_enable(true);
    EXPECT_EQ(b->controller().selectedValue(), "up");
    EXPECT_TRUE(b->selected());

    // While hidden only the flag changes.
    b->gameObject->set_active(false);
    b->set_enable(false);
    EXPECT_FALSE(b->enable());
    EXPECT_EQ(b->controller().selectedValue(), "up");

    // A secondary button's click is ignored.
    b->gameObject->set_active(true);
    b->set_enable(true);
    eng::PointerEventData right;
    right.button = eng::PointerEventData::InputButton::Right;
    b->OnPointerClick(right);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonsTest, DoubleClicksNeedLessThanHalfASecondOfRealTime) {
    struct Case {
        int frames_between;  // of 0.125 s, from one release to the next
        int doubles;
    };
    // A click is a press frame and a release frame: releases are frames_between + 2 frames apart.
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 0}, {6, 0}}) {
        SCOPED_TRACE(c.frames_between);
        auto b = widget<UIButton>("B");
        std::vector<std::string> order;
        b->onClick().add_listener([&] { order.push_back("click"); });
        b->onDoubleClick().add_listener([&] { order.push_back("double"); });
        pointer().click(at());
        frames(c.frames_between);
        pointer().click(at());
        std::vector<std::string> want = {"click"};
        if (c.doubles) want.insert(want.end(), {"double", "click"});
        else want.push_back("click");
        EXPECT_EQ(order, want);
        eng::destroy_now(*b->gameObject);
    }
}

TEST_F(ButtonsTest, HoldFiresEveryFrameAfterTheThresholdAndIsSeenByTheEndingClick) {
    auto b = widget<UIButton>("B");
    std::vector<float> holds;
    b->onPress.AddListener([&](float dt) { holds.push_back(dt); });
    std::vector<bool> onPressInClick;
    b->onClick().add_listener([&] { onPressInClick.push_back(b->isOnPress); });

    auto p = pointer();
    p.press(at());          // elapsed 0 in this frame's update
    frames(15);             // elapsed 0.125 ... 1.875
    EXPECT_EQ(holds.size(), 11u);  // from 0.625 on: past 0.5 s
    EXPECT_FLOAT_EQ(holds.front(), 0.125f);
    EXPECT_TRUE(b->isOnPress);
    p.release();            // elapsed 2: the click comes before the update
    EXPECT_EQ(onPressInClick, std::vector<bool>{true});
    EXPECT_FALSE(b->isOnPress);
    EXPECT_EQ(holds.size(), 11u);
    frames(3);
    EXPECT_EQ(holds.size(), 11u);

    // A short tap holds nothing.
    p.click(at());
    EXPECT_EQ(onPressInClick, (std::vector<bool>{true, false}));

    // Disabling the button's component ends a hold.
    frames(6);
    p.press(at());
    b->hotRef->set_enabled(false);
    b->hotRef->set_enabled(true);
    frames(10);
    EXPECT_FALSE(b->isPointerDown());
    EXPECT_EQ(holds.size(), 11u);
    p.release();
}

TEST_F(ButtonsTest, CommonButtonGreysItsTitleAndIconButStillClicks) {
    builtin("BuildOut/Shaders/Q41/UI/Gray.shader", R"({"name":"Q41/UI/Gray"})");
    eng::SceneObject& o = image("Common", *root);
    o.set_active(false);
    eng::SceneObject& icon = image("icon", o);
    auto iconScript = HotGameObjectExt::AddHotComponent<UIImage>(icon);
    eng::SceneObject& title = image("title", o);
    title.add<eng::Text>();
    HotGameObjectExt::AddHotComponent<UILabel>(title);
    eng::SceneObject& grey = image("title_gray", o);
    grey.add<eng::Text>();
    HotGameObjectExt::AddHotComponent<UILabel>(grey);
    auto b = HotGameObjectExt::AddHotComponent<CommonButton>(o);
    o.set_active(true);
    ASSERT_EQ(b->wrapper().icon.get(), iconScript.get());

    b->set_gray(true);
    EXPECT_FALSE(title.active_self());
    EXPECT_TRUE(grey.active_self());
    ASSERT_TRUE(icon.get<eng::Image>()->material);
    EXPECT_EQ(icon.get<eng::Image>()->material->shader_name, "Q41/UI/Gray");
    int clicks = 0;
    b->onClick().add_listener([&] { ++clicks; });
    pointer().click(at());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->enable());

    b->set_gray(false);
    EXPECT_TRUE(title.active_self());
    EXPECT_FALSE(grey.active_self());
    EXPECT_FALSE(icon.get<eng::Image>()->material);
}

TEST_F(ButtonsTest, LongPressButtonSumsFrameTimeAndReportsTheRelease) {
    frame_dt = 0.1f;
    eng::SceneObject& o = image("Plus", *root);
    auto& lp = o.add<UIButtonLongPress>();
    std::vector<float> held;
    float released = -1;
    int downs = 0, clicks = 0;
    lp.LongPressed = [&](float t) { held.push_back(t); };
    lp.OnPointerUpCb = [&](float t) { released = t; };
    lp.OnPointerDownCb = [&] { ++downs; };
    lp.on_click.add_listener([&] { ++clicks; });

    auto p = pointer();
    p.press(at());
    EXPECT_TRUE(lp.IsPressing());
    frames(6);  // sums 0.1 (press frame) ... 0.7
    // Reached 0.5 in the fifth frame of the hold, then every frame.
    ASSERT_EQ(held.size(), 3u);
    EXPECT_NEAR(held.front(), 0.5f, 1e-4);
    p.release();
    EXPECT_NEAR(released, 0.7f, 1e-4);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    frames(1);
    EXPECT_EQ(held.size(), 3u);
}

TEST_F(ButtonsTest, AutoRepeatFiresAtDownThenAboutTenTimesASecond) {
    int fired = 0;
    repeater(fired);
    auto p = pointer();
    p.press(at());
    EXPECT_EQ(fired, 1);
    frames(60);
    // More than 0.1 s apart, at most once a frame: every seventh frame of 1/60 s.
    EXPECT_GE(fired, 9);
    EXPECT_LE(fired, 10);
    p.move_to(at({500, 0}));  // exit ends it
    const int at_exit = fired;
    frames(30);
    EXPECT_EQ(fired, at_exit);
}

TEST_F(ButtonsTest, AutoRepeatHiddenDuringAHoldStopsAndStaysStoppedWhenShownAgain) {
    int fired = 0;
    eng::SceneObject& o = repeater(fired);
    auto p = pointer();
    p.press(at());
    frames(20);
    o.set_active(false);
    const int at_hide = fired;
    p.release();  // unheard: the button is hidden
    frames(10);
    o.set_active(true);
    frames(60);
    EXPECT_EQ(fired, at_hide) << "no finger is down";
    p.press(at());
    frames(20);
    EXPECT_GT(fired, at_hide + 1) << "a new hold repeats again";
}

}  // namespace
