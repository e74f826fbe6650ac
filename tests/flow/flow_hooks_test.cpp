// The flows' hooks into the modes and services above them: while unset each
// call logs an error and answers nothing; the start-up sets every one, and a
// dialog name it does not know is logged, not guessed.
#include <iterator>
#include <optional>

#include "app/ClassRegistry.h"
#include "flow/FlowHooks.h"
#include "tests/support/engine_fixture.h"

namespace {

// Each test runs against the shared hook set behind FlowHooks::inst(). Since a test may empty that
// set, the fixture keeps a copy and puts it back before the base teardown.
class FlowHooksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        // Copied after both set-up calls, so the copy holds the hooks they leave in place.
        saved_ = FlowHooks::inst();
    }
    void TearDown() override {
        FlowHooks::inst() = saved_;
        EngineTest::TearDown();
    }

private:
    FlowHooks saved_;
};

TEST_F(FlowHooksTest, TheStartUpSetsEveryHook) {
    const FlowHooks& h = FlowHooks::inst();
    // Written out by hand, so a hook added to FlowHooks is checked only once it is listed here.
    // The index in a failure message is the position in this list: "hook 4" is forwardMainCity.
    const bool set[] = {
        bool(h.showDialogue),     bool(h.showDialogueById),     bool(h.forwardTombGuard),
        bool(h.rollNotice),       bool(h.forwardMainCity),      bool(h.dynastyUnlockTips),
        bool(h.showAdventureMap), bool(h.createDomainUI),       bool(h.dialog),
        bool(h.newDialog),        bool(h.footerBagPosition),    bool(h.functionUnlocked),
        bool(h.unlockFunctionByTask), bool(h.hasFunctionUnlockConfig), bool(h.showFunctionUnlockDialog),
    };
    for (size_t i = 0; i < std::size(set); ++i) EXPECT_TRUE(set[i]) << "hook " << i;
}

TEST_F(FlowHooksTest, AnUnknownDialogNameIsLogged) {
    EXPECT_EQ(FlowHooks::Dialog("NoSuchDialog"), nullptr);
    EXPECT_EQ(FlowHooks::NewDialog("NoSuchDialog"), nullptr);
    // Both lookups log the same text, hence one count of 2.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no mode dialog NoSuchDialog"), 2);
}

TEST_F(FlowHooksTest, UnsetHooksLogAndDoNothing) {
    FlowHooks::inst() = {};
    bool called = false;
    FlowHooks::ShowDialogue([&] { called = true; }, {});
    FlowHooks::UnlockFunctionByTask("8", [&] { called = true; });
    FlowHooks::ShowFunctionUnlockDialog("49", [&](bool) { called = true; });
    // An unset hook drops its callback; it does not call it with a failure.
    EXPECT_FALSE(called);
    EXPECT_EQ(FlowHooks::Dialog("MuseumDialog"), nullptr);
    EXPECT_FALSE(FlowHooks::FunctionUnlocked("8"));
    EXPECT_FALSE(FlowHooks::HasFunctionUnlockConfig("49"));
    EXPECT_EQ(FlowHooks::FooterBagPosition(), std::nullopt);
    FlowHooks::ForwardMainCity();
    FlowHooks::RollNotice(true);
    // One error per call: three that take callbacks, four queries, then ForwardMainCity and
    // RollNotice, 3 + 4 + 2 = 9.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "flow: nothing registered for"), 9);
}

}  // namespace
