// The debug panel's option registry: registration, look-ups by name and kind,
// and the range item's value check.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "engine/runtime.h"
#include "tools/dev/ZRConsoleUtils.h"
#include "tools/dev/ZRDebugOptionControl.h"

namespace {

using Control = ZRDebugOptionControl;

// The registry is static, so the exact counts below need it to be empty when a test starts.
class DebugOptionRegistryTest : public testing_support::EngineTest {};

TEST_F(DebugOptionRegistryTest, ARangeWhoseMinimumIsNotBelowItsMaximumIsRefused) {
    // The maximum is 5: a minimum of 5 is refused just like 6, so a range needs at least two
    // values.
    for (int min : {5, 6}) {
        log->clear();
        Control::AddIntRange("speed", 5, min, 5, nullptr);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "max must bigger than min, item range name:speed"), 1);
    }
    // A refused range leaves no item, so the look-up below gives the default 0 and reports the
    // name as unknown.
    EXPECT_TRUE(Control::Options().empty());
    log->clear();
    EXPECT_EQ(Control::GetIntRange("speed"), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "No option named:speed"), 1);
}

TEST_F(DebugOptionRegistryTest, TheFirstItemOfANameDecidesTheLookUp) {
    // Two items of different kinds share a name; both are kept, and the range comes first.
    Control::AddIntRange("fog", 3, 0, 9, nullptr);
    Control::AddToggle("fog", true, nullptr);
    Control::AddEnum("mode", {"a", "b", "c"}, 2, nullptr);
    log->clear();
    // The look-up stops at the first "fog", which is a range, and answers false although the
    // toggle behind it is on.
    EXPECT_FALSE(Control::GetToggle("fog"));
    EXPECT_EQ(Control::GetIntRange("fog"), 3);
    EXPECT_EQ(Control::GetEnum("mode"), 2);
    EXPECT_TRUE(log->entries().empty()) << "another kind is no error";
    EXPECT_EQ(Control::Options().size(), 3u);

    // Each kind has its own default for an unknown name: -1, false and 0, with one error logged.
    struct Case {
        const char* what;
        std::function<bool()> answersDefault;
    } unknown[] = {
        {"enum", [] { return Control::GetEnum("none") == -1; }},
        {"toggle", [] { return Control::GetToggle("none") == false; }},
        {"range", [] { return Control::GetIntRange("none") == 0; }},
    };
    for (const Case& c : unknown) {
        SCOPED_TRACE(c.what);
        log->clear();
        EXPECT_TRUE(c.answersDefault());
        EXPECT_EQ(log->count(eng::LogLevel::Error, "No option named:none"), 1);
    }
}

TEST_F(DebugOptionRegistryTest, TheRangeItemClampsAndTellsOnlyChanges) {
    std::vector<int> heard;
    Control::AddIntRange("level", 50, 0, 10, [&heard](int v) { heard.push_back(v); });
    auto item = Control::GetOptionItem<Control::OptionIntRangeItem>("level");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value, 50) << "not clamped at registration";
    // 50 + 1 = 51 is clamped to 10, so adding lowers the value here, and the callback hears 10.
    item->OnClickAdd();
    EXPECT_EQ(item->value, 10);
    // 11 is clamped back to 10, which is no change, so the callback is not called.
    item->OnPressAdd(0.1f);
    EXPECT_EQ(heard, std::vector<int>{10});
    // A click and a press each move the value by 1: 10 to 9, then 9 to 8.
    item->OnClickSub();
    item->OnPressSub(0.1f);
    EXPECT_EQ(item->value, 8);
    EXPECT_EQ(heard, (std::vector<int>{10, 9, 8}));
    // Typed text: a whole number is checked, anything else changes nothing.
    item->OnEndEdit("999");
    item->OnEndEdit("abc");
    item->OnEndEdit("");
    // "999" is clamped to 10, which is a change from 8 and is told once; the other two texts add
    // nothing.
    EXPECT_EQ(item->value, 10);
    EXPECT_EQ(heard, (std::vector<int>{10, 9, 8, 10}));
}

TEST_F(DebugOptionRegistryTest, ARestartEmptiesTheRegistry) {
    Control::AddToggle("t", true, nullptr);
    // Makes sure there is an item, so that the empty registry below comes from the reset.
    ASSERT_EQ(Control::Options().size(), 1u);
    eng::Engine::instance().reset();
    EXPECT_TRUE(Control::Options().empty());
}

TEST_F(DebugOptionRegistryTest, TheConsoleHelperOnlyReportsOutsideTheEditor) {
    // Outside the editor the call logs one error, even with no object to draw.
    ZRConsoleUtils::DrawLogDetailObjectField("obj", nullptr, "GameObject");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "ZRConsoleUtils只能在EDITOR模式运行！"), 1);
    eng::App::set_editor(true);
    ZRConsoleUtils::DrawLogDetailObjectField("obj", nullptr, "GameObject");
    // The editor flag is global, so it goes back right after the call.
    eng::App::set_editor(false);
    // The log was not cleared: still one entry means that the call in the editor reported nothing.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "ZRConsoleUtils"), 1);
}

}  // namespace
