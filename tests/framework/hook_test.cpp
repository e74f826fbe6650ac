// A hook a lower layer owns and a higher one sets: unset, a call logs an error
// naming it and does nothing; set, it forwards the arguments and the answer.
#include <memory>
#include <optional>
#include <string>

#include "framework/Hook.h"
#include "tests/support/engine_fixture.h"

namespace {

class HookTest : public testing_support::EngineTest {};

TEST_F(HookTest, UnsetLogsItsNameAndAnswersTheDefault) {
    Hook<void(int)> notify{"Tests::notify"};
    Hook<std::optional<std::string>(const std::string&)> tips{"Tests::tips"};
    Hook<std::shared_ptr<int>()> make{"Tests::make"};
    Hook<int()> count{"Tests::count"};

    EXPECT_FALSE(notify.IsSet());
    notify(3);
    EXPECT_EQ(tips("x"), std::nullopt);
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(count(), 0);
    for (const char* name : {"Tests::notify", "Tests::tips", "Tests::make", "Tests::count"})
        EXPECT_EQ(log->count(eng::LogLevel::Error, std::string("hook ") + name + " is not set"), 1) << name;
}

TEST_F(HookTest, SetForwardsArgumentsAndAnswer) {
    Hook<std::string(const std::string&, int)> join{"Tests::join"};
    join.Set([](const std::string& text, int n) { return text + std::to_string(n); });
    EXPECT_TRUE(join.IsSet());
    EXPECT_EQ(join("a", 7), "a7");

    // A move-only argument reaches the hook by value.
    Hook<int(std::unique_ptr<int>)> take{"Tests::take"};
    take.Set([](std::unique_ptr<int> p) { return *p; });
    EXPECT_EQ(take(std::make_unique<int>(5)), 5);

    // Set again, the later function answers; set empty, the hook is unset.
    join.Set([](const std::string& text, int) { return text; });
    EXPECT_EQ(join("b", 1), "b");
    join.Set({});
    EXPECT_EQ(join("c", 1), "");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "hook Tests::join is not set"), 1);
}

TEST_F(HookTest, ACustomTextReplacesTheNameAndACopyKeepsBoth) {
    struct Hooks {
        Hook<bool(int)> even{"Tests::even", "tests: nothing answers even"};
    } hooks;
    EXPECT_FALSE(hooks.even);
    EXPECT_FALSE(hooks.even(2));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "tests: nothing answers even"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "hook Tests::even"), 0);

    // A saved copy keeps the function and the text when the original is reset.
    hooks.even.Set([](int n) { return n % 2 == 0; });
    const Hooks saved = hooks;
    hooks = {};
    EXPECT_FALSE(hooks.even(4));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "tests: nothing answers even"), 2);
    hooks = saved;
    EXPECT_TRUE(hooks.even);
    EXPECT_TRUE(hooks.even(4));
    EXPECT_STREQ(hooks.even.Name(), "Tests::even");
}

}  // namespace
