// The developer options: the preference overrides, the build-type rule, the
// editor step and the accessor's life with the UI root.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "framework/ZRTimeStatistic.h"
#include "tests/tools/dev/dev_tools_fixture.h"

namespace {

using SwitchOf = bool Options::*;

// The switches the rule turns off outside Debug.
constexpr SwitchOf kForcedOff[] = {
    &Options::showIgnoreBeginerGuide, &Options::openOriginOneKeyRegister, &Options::ignoreForceGuide,
    &Options::ignoreFunctionUnlockGuide, &Options::showMemoryUsage, &Options::showFPS,
    &Options::showBattleMonitor, &Options::showMainCityTestBtn, &Options::openBattleOpt,
    &Options::showExpendTime, &Options::forceWin, &Options::testGotoStartup,
    &Options::testGotoLogin, &Options::showMapPrestigeRecord,
};

// Checks how the developer options get their final values. A test sets the build type, writes
// preference entries, attaches the component to the UI root and then calls Options::inst(), whose
// first call on a component applies the entries over the scene values and then the build-type
// rule. Everything that should influence the result must therefore be in place before that call.
// Build configuration, preferences, editor flag and the ZRTimeStatistic switch are global and
// outlive the component, so each test sets what it depends on.
class DevOptionsTest : public testing_support::DevToolsTest {
protected:
    // Attaching does not initialise: the returned component still takes scene values, which the
    // first Options::inst() then treats as its starting point.
    std::shared_ptr<Options> AttachTo(eng::SceneObject& go) { return AttachOptions(go); }
    // The options go with their object: a new case starts on a new root.
    eng::SceneObject& FreshRoot() {
        // The old root has to go at once, because the options are looked up through the object
        // named "UIRoot" and two of them would compete. The first call destroys the fixture's own
        // root, so root must not be used after it.
        if (eng::SceneObject* old = eng::Scenes::find("UIRoot")) eng::destroy_now(*old);
        fresh = eng::SceneObject::create("UIRoot");
        return *fresh;
    }
    eng::Ref<eng::SceneObject> fresh;
};

TEST_F(DevOptionsTest, TheBuildTypeRuleForcesTheReleaseValuesOutsideDebug) {
    for (ZRBuildType type : {ZRBuildType::Debug, ZRBuildType::Release, ZRBuildType::ReleaseWithGM}) {
        SCOPED_TRACE(static_cast<int>(type));
        Build(type);
        // The entries cover both spellings of a true switch, "True" and "true", and a number.
        // UseModelDissolveEffect is stored as "False" because the rule forces that one on, and
        // printMapPrestige is one that the rule leaves alone.
        for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{{"forceWin", "True"},
                                                                                      {"showFPS", "true"},
                                                                                      {"UseModelDissolveEffect", "False"},
                                                                                      {"testNetDelay", "1.5"},
                                                                                      {"printMapPrestige", "True"}})
            eng::Prefs::set_text(key, text);
        auto stored = AttachTo(FreshRoot());
        // Scene values of the kept fields and of a switch the rule forces.
        stored->buildTypeInEditor = ZRBuildType::ReleaseWithGM;
        stored->disableLogInEditor = true;
        stored->SqliteSlowRecordsDisk = {"select 1"};
        stored->printHotUpdateDestails = true;
        // The option and the static switch both start on, so that finding them off later proves
        // that the rule reset them, and finding the static one on in Debug proves that it did not.
        stored->showExpendTime = true;
        ZRTimeStatistic::showExpendTime = true;

        // The first access initialises the component. It must hand back the attached one, not a
        // copy, or the scene values set above would be lost.
        auto options = Options::inst();
        ASSERT_EQ(options, stored);
        if (type == ZRBuildType::Debug) {
            EXPECT_TRUE(options->forceWin);
            EXPECT_TRUE(options->showFPS);
            EXPECT_FALSE(options->UseModelDissolveEffect);
            EXPECT_FLOAT_EQ(options->testNetDelay, 1.5f);
            // Untouched by the rule: the fresh component's defaults.
            EXPECT_TRUE(options->ignoreForceGuide);
            EXPECT_TRUE(options->openOriginOneKeyRegister);
            EXPECT_TRUE(ZRTimeStatistic::showExpendTime);
        } else {
            // forceWin and showFPS were stored as true and still end up off, which shows that the
            // rule runs after the preference entries and wins over them.
            for (SwitchOf s : kForcedOff) EXPECT_FALSE((*options).*s);
            // The entries asked for 1.5 and "False", and the rule replaces both.
            EXPECT_EQ(options->testNetDelay, 0.0f);
            EXPECT_TRUE(options->UseModelDissolveEffect);
            EXPECT_FALSE(ZRTimeStatistic::showExpendTime);
        }
        // These hold for all three build types. In the Debug round the field says ReleaseWithGM
        // and the options still behave as in Debug: without the editor flag it does not change the
        // build type.
        EXPECT_EQ(options->buildTypeInEditor, ZRBuildType::ReleaseWithGM);
        EXPECT_TRUE(options->disableLogInEditor);
        EXPECT_TRUE(options->printMapPrestige);
        EXPECT_EQ(options->SqliteSlowRecordsDisk, std::vector<std::string>{"select 1"});
        EXPECT_TRUE(options->printHotUpdateDestails);
        // The static switch outlives the destroyed component, so it is put back by hand for
        // whatever runs next.
        ZRTimeStatistic::showExpendTime = false;
    }
}

TEST_F(DevOptionsTest, AnEntryThatDoesNotConvertIsSkippedAndTheRuleStillRuns) {
    struct Case {
        ZRBuildType type;
        float delay;  // what the well-formed entry "2" gives
    } cases[] = {{ZRBuildType::Debug, 2.0f}, {ZRBuildType::Release, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Build(c.type);
        eng::Prefs::set_text("showFPS", "yes");
        eng::Prefs::set_text("buildTypeInEditor", "Nightly");
        eng::Prefs::set_text("testNetDelay", "2");
        // Cleared for each case, so that the counts of exactly 1 below refer to a single
        // initialisation.
        log->clear();
        auto stored = AttachTo(FreshRoot());
        stored->showFPS = true;
        auto options = Options::inst();
        ASSERT_TRUE(options);
        // The entry "yes" is skipped, so the scene value true stays in Debug. In Release the rule
        // turns it off all the same, which shows that a bad entry does not cut the initialisation
        // short.
        EXPECT_EQ(options->showFPS, c.type == ZRBuildType::Debug);
        EXPECT_EQ(options->buildTypeInEditor, ZRBuildType::Debug);
        // The well-formed entry is still applied next to the two bad ones: 2 in Debug, and 0 in
        // Release, where the rule clears it.
        EXPECT_FLOAT_EQ(options->testNetDelay, c.delay);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "showFPS"), 1);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "buildTypeInEditor"), 1);
        // The stored text itself is never logged.
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "yes"), 0);
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "Nightly"), 0);
    }
}

TEST_F(DevOptionsTest, TheAccessorFollowsTheUiRoot) {
    Build(ZRBuildType::Debug);
    eng::Prefs::set_text("showFPS", "True");
    // A root without the component: none, and nothing is cached.
    EXPECT_EQ(Options::inst(), nullptr);
    auto first = AttachTo(*root);
    auto options = Options::inst();
    ASSERT_EQ(options, first);
    EXPECT_TRUE(options->showFPS);
    // Initialised once: later entries wait for the next initialisation.
    eng::Prefs::set_text("showFPS", "False");
    // A value written directly to the component has to survive the next access, as another
    // initialisation would show in showFPS, whose entry now says False.
    options->forceWin = true;
    EXPECT_EQ(Options::inst(), first);
    EXPECT_TRUE(first->showFPS);
    EXPECT_TRUE(first->forceWin);

    // No "UIRoot": none.
    eng::destroy_now(*root);
    // The test still holds the component through first and options, so the accessor has to notice
    // that the root is gone and not merely that the component is still alive.
    EXPECT_EQ(Options::inst(), nullptr);
    // A rebuilt root is found and initialised afresh.
    auto rebuilt = eng::SceneObject::create("UIRoot");
    auto second = AttachTo(*rebuilt);
    EXPECT_EQ(Options::inst(), second);
    // The entry changed earlier takes effect now, at the initialisation of the new component.
    // forceWin is off again because it was set on the old component and never stored.
    EXPECT_FALSE(second->showFPS);
    EXPECT_FALSE(second->forceWin);
}

TEST_F(DevOptionsTest, TheEditorStepSetsTheBuildTypeAndTheLogFilter) {
    Build(ZRBuildType::Debug);
    eng::App::set_editor(true);
    eng::Prefs::set_text("forceWin", "True");
    // The configuration starts as Debug and this entry turns it into Release. That forceWin then
    // ends up off despite its entry shows that the editor step comes before the build-type rule
    // and feeds it.
    eng::Prefs::set_text("buildTypeInEditor", "Release");
    eng::Prefs::set_text("disableLogInEditor", "True");
    AttachTo(*root);
    auto options = Options::inst();
    ASSERT_TRUE(options);
    EXPECT_EQ(Startup::buildConfig()->buildType, ZRBuildType::Release);
    EXPECT_FALSE(options->forceWin);
    // With the filter on, info and warning messages are dropped and errors still pass.
    log->clear();
    eng::log::info("plain");
    eng::log::warning("warned");
    eng::log::error("failed");
    EXPECT_EQ(log->count(eng::LogLevel::Info, "plain"), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "warned"), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "failed"), 1);
    // Off again: every message passes.
    eng::Prefs::set_text("disableLogInEditor", "False");
    // Options are initialised once per component, so the changed entry needs a new root to be read
    // at all.
    AttachTo(FreshRoot());
    ASSERT_TRUE(Options::inst());
    eng::log::info("plain");
    // Exactly 1 without clearing the log: the first "plain" was dropped and this one passed.
    EXPECT_EQ(log->count(eng::LogLevel::Info, "plain"), 1);
    eng::App::set_editor(false);
}

}  // namespace
