// The tutorial's manager against the real game server: the enter-game modules
// (the disabled one reported, the lowest pushed), a module shown through a
// test controller and finished, the finish order, the next-module choice, the
// fixed steps, the forced end, the unlock starts, the skip corner, the
// controller's life cycle, and that nothing stays held at any ending.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/core/FlowManager.h"
#include "framework/EmptyMonoBehaviour.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/guidance/HotTempGuide.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/announced_points.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/tilemap_grid.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/ui_root.h"
#include "tests/support/unlock_rows.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tests/support/dev_options.h"
#include "app/Startup.h"
#include "app/state/ProcessState.h"
#include "framework/ZRBuildConfig.h"
#include "sdk/OutsideServices.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using guidance_rows::Step;
using testing_support::Cells;

// The commands come from the manager's own constants, so a renamed command does not leave these
// tests watching for the old one.
constexpr const char* kFinished = GuidanceSystemManager::kModuleFinishedCmd;
constexpr const char* kStart = GuidanceSystemManager::kAddForceCmd;
// Sent by the tests alone, as a fence behind the requests that are being checked.
constexpr const char* kMarker = "test.marker";
// A step with this flag does not wait for its scene command. The finish of the step before it
// brings it up, at once or after that step's camera move or delay.
const Cells kLastOne = {{"triggerByLastOne", "1"}};

GuidanceSystemManager& Guide() { return GuidanceSystemManager::Instance(); }

// Runs the manager over a live connection to a test peer that keeps the requests it receives.
// Reports are checked as they arrive there, not as calls inside the client.
class GuidanceManagerTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
        testing_support::use_alert_canvas();
        Connect();
    }
    // The manager lets go of its masks and controller first, while the panel and the connection
    // are still there.
    void TearDown() override {
        GuidanceSystemManager::Clear();
        RpcTest::TearDown();
    }
    void Rows(const std::vector<Cells>& rows, std::vector<testing_support::ConfigTable> more = {}) {
        more.push_back(guidance_rows::Table(rows));
        // The counter gives each call a file of its own, guidance1.db, guidance2.db and so on, so
        // a test can load new rows without writing into the database opened before.
        testing_support::OpenConfigDb(device_root / ("guidance" + std::to_string(++dbs) + ".db"), more);
    }
    // Takes JSON values rather than integers, because a list may mix numbers with text, as in {3,
    // "1", 2, "x", 4}.
    static eng::Json Modules(const std::vector<eng::Json>& ids) {
        eng::Json list = eng::Json::array();
        for (const auto& id : ids) list.push_back({{"moduleId", id}});
        return list;
    }
    // Every request sent before this call, once the peer has it.
    std::vector<eng::Json> Sent(const std::string& cmd) {
        // The markers are counted before one more is sent, and the wait ends when the count grows.
        // What was sent earlier on the connection has arrived by then, so an empty result means
        // that nothing was sent. The result is the whole history of `cmd` in the test, not just
        // what is new since the last call.
        const size_t markers = peer.requests_for(kMarker).size();
        rpc->RpcWithoutBack(kMarker, eng::Json::object());
        EXPECT_TRUE(pump_until([&] { return peer.requests_for(kMarker).size() > markers; }));
        return peer.requests_for(cmd);
    }
    // Lists the module ids in the order of their reports. It builds on Sent, so the list keeps
    // growing through a test: {2}, then {2, 1}.
    std::vector<int> FinishedModules() {
        std::vector<int> out;
        for (const auto& r : Sent(kFinished)) out.push_back(r["data"]["moduleId"].get<int>());
        return out;
    }
    // Nothing held: no blocker under the panel, no token, no loading mask.
    void ExpectNothingHeld() {
        // A frame passes first so that deferred destruction is over. The blocker is then looked
        // for both on the panel and in the manager's own pointer, since one could be left without
        // the other. If no loading alert was ever made, that counts as no loading mask.
        step();
        EXPECT_EQ(ui.panel->transform().find(GuidanceSystemManager::kMaskContentName), nullptr);
        EXPECT_EQ(Guide().MaskContent(), nullptr);
        EXPECT_TRUE(Guide().MaskTokens().empty());
        AlertLoading* loading = AlertLoading::Instance();
        EXPECT_TRUE(!loading || loading->OpenIds().empty());
    }
    // Finishes the step on screen through its controller's callback.
    static void FinishShown() {
        ASSERT_TRUE(Guide().CurGuidanceCtrl);
        // The copy keeps the controller alive while its own callback runs, because finishing the
        // step makes the manager drop its reference.
        auto ctrl = Guide().CurGuidanceCtrl;
        ctrl->OnGuidanceFinished(ctrl->GuidanceData()->Id());
    }

    testing_support::UiRootScene ui;
    int dbs = 0;
};

TEST_F(GuidanceManagerTest, TwoModulesAtEnterGameTheDisabledReportedTheOtherShownFinishedAndReported) {
    // Module 4's only row does not read: it is neither pushed nor reported.
    Rows({Step(11, 1, 2), Step(10, 1, 1), Step(20, 2, 1, {{"isDisable", "1"}}), Step(30, 3, 1),
          Step(40, 4, 1, {{"stepSequence", "first"}})});
    // Stands in for the real step controllers and notes the id of each step shown, so no target is
    // needed on screen. It has to exist before the first show.
    testing_support::ShownSteps shown;
    // "1" is accepted like the number 1, while "x" is logged and left out without stopping the
    // rest of the list.
    Guide().InitGuidanceRecord(Modules({3, "1", 2, "x", 4}));
    EXPECT_EQ(Guide().GuidanceRecordDic.count(4), 0u);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "\"moduleId\":\"x\""));
    const auto reports = Sent(kFinished);
    ASSERT_EQ(reports.size(), 1u) << "only the module its disabled steps emptied";
    EXPECT_EQ(reports[0]["data"], (eng::Json{{"moduleId", 2}}));
    EXPECT_EQ(reports[0]["needBack"], "0");
    EXPECT_EQ(Guide().GuidanceRecordDic.count(2), 0u);
    EXPECT_EQ(Guide().TopStepId(), 10) << "the lowest module, its lowest sequence on top";
    // Both steps of module 1 are stacked, 11 at the bottom and 10 on top. Module 3 is on record
    // but not on the stack until module 1 has ended.
    EXPECT_EQ(Guide().GuidanceStepStack.size(), 2u);

    EXPECT_TRUE(Guide().CheckNeedShowGuidance("HeadBanner"));
    // A command that is not the top step's is ignored; the stack and the screen stay as they are.
    Guide().ShowGuidance("MainCityFooter");
    EXPECT_TRUE(shown.ids().empty()) << "not its command";
    Guide().ShowGuidance("HeadBanner");
    ASSERT_EQ(shown.ids(), std::vector<int>{10});
    EXPECT_EQ(Guide().MaskTokens().size(), 1u) << "the controller holds the blocker";
    FinishShown();
    EXPECT_FALSE(Guide().IsShowingGuidance());
    EXPECT_EQ(Guide().TopStepId(), 11) << "the next step waits for its command";
    Guide().ShowGuidance("HeadBanner");
    FinishShown();
    // Module 2 was reported at the entry and module 1 after its last step. Finishing step 10 alone
    // reported nothing.
    EXPECT_EQ(FinishedModules(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Guide().TopStepId(), 30) << "the next module is pushed";
    ExpectNothingHeld();
}

TEST_F(GuidanceManagerTest, AFinishRunsTheCallbackDropsTheMasksAndTheControllerAndPopsOnlyTheTop) {
    Rows({Step(11, 1, 2), Step(10, 1, 1)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    std::vector<std::string> order;
    Guide().ShowGuidance("HeadBanner", [&] {
        // Records the state at the moment the callback runs. "callback tokens=2 shown" means that
        // both masks are still held and the controller is still up, so the release has to come
        // after the callback.
        order.push_back("callback tokens=" + std::to_string(Guide().MaskTokens().size()) +
                        (Guide().IsShowingGuidance() ? " shown" : " gone"));
    });
    // Adds the manager's own mask to the one the controller holds, which makes two tokens. One
    // finish has to give back both.
    Guide().maskId = Guide().ShowMask();
    ASSERT_EQ(Guide().MaskTokens().size(), 2u);
    // Step 10 is on top, so this id does not match. The callback, the masks and the controller are
    // dealt with all the same; only the pop depends on the id.
    Guide().GuidanceFinished(11);
    EXPECT_EQ(order, std::vector<std::string>{"callback tokens=2 shown"});
    EXPECT_TRUE(Guide().maskId.empty());
    EXPECT_FALSE(Guide().IsShowingGuidance());
    EXPECT_EQ(Guide().TopStepId(), 10) << "not the top: it stays and waits";
    EXPECT_TRUE(Sent(kFinished).empty());
    ExpectNothingHeld();

    // The callback ran once; a show on screen only replaces it.
    Guide().ShowGuidance("HeadBanner", [&] { order.push_back("first"); });
    Guide().ShowGuidance("HeadBanner", [&] { order.push_back("second"); });
    // Two shows over the whole test: one before the first finish and one after it. The repeated
    // call while the step was up did not build another controller.
    EXPECT_EQ(shown.ids(), (std::vector<int>{10, 10}));
    FinishShown();
    EXPECT_EQ(order.back(), "second");
    EXPECT_EQ(order.size(), 2u);

    Guide().GuidanceStepStack.clear();
    Guide().GuidanceFinished(11);
    // A finish on an empty stack is logged as an error and pops nothing.
    EXPECT_TRUE(logged(eng::LogLevel::Error, "引导堆栈为空"));
}

TEST_F(GuidanceManagerTest, TheOverseasBuildReportsTheTopStepBeforeTheIdCheck) {
    Rows({Step(11, 1, 2), Step(10, 1, 1)});
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(10);
    EXPECT_EQ(outside::Outside().facebook.count("LogAppEvent"), 0u) << "not the overseas build";
    auto& build = ProcessState::current().buildConfig;
    // A copy, because the build configuration belongs to the process and not to the test. It is
    // put back before the checks, so other code does not go on running as the overseas build.
    const auto kept = build;
    ZRBuildConfig oversea;
    oversea.logonScript = "LogonOversea";
    Startup::SetBuildConfig(oversea);
    // Step 10 was popped by the first finish, so 11 is on top. The finish of 99 reports 11 and
    // leaves it there, and the finish of 11 reports it again and pops it, which gives "11" twice.
    Guide().GuidanceFinished(99);
    Guide().GuidanceFinished(11);
    build = kept;
    std::vector<std::string> reported;
    for (const auto& c : outside::Outside().facebook.callsOf("LogAppEvent"))
        reported.push_back(c.args["parameters"]["fb_content_id"]);
    EXPECT_EQ(reported, (std::vector<std::string>{"11", "11"})) << "the top's id, also for a finish of another id";
    EXPECT_TRUE(Guide().GuidanceStackIsEmpty());
}

TEST_F(GuidanceManagerTest, TheNextModuleIsTheLowestOrAfterAnUnlockStepTheLowestUnlockModule) {
    const Cells unlock = {{"triggerByFunctionUnlock", "1"}};
    Rows({Step(10, 1, 1), Step(30, 3, 1), Step(50, 5, 1, unlock), Step(60, 6, 1), Step(70, 7, 1, unlock)});
    // The ids are passed from high to low, so the order that comes out must be the manager's
    // choice and not that of the list.
    Guide().InitGuidanceRecord(Modules({7, 6, 5, 3, 1}));
    std::vector<int> tops;
    for (int i = 0; i < 4; ++i) {
        // Module 1 comes first and module 3 after it, then 5 as the lowest left. Step 50 is an
        // unlock step, so module 7 is taken next although 6 is lower, and module 6 stays for last.
        tops.push_back(Guide().TopStepId().value_or(-1));
        Guide().GuidanceFinished(*Guide().TopStepId());
    }
    EXPECT_EQ(tops, (std::vector<int>{10, 30, 50, 70})) << "after 50, the unlock module 7 before 6";
    EXPECT_EQ(Guide().TopStepId(), 60);
    EXPECT_EQ(FinishedModules(), (std::vector<int>{1, 3, 5, 7}));
}

TEST_F(GuidanceManagerTest, StepsSixtySevenAndEightySevenEndTheirTutorials) {
    Rows({Step(67, 1, 1), Step(87, 2, 1)});
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(67);
    const auto done = Sent(GuidanceSystemManager::kCompleteCmd);
    ASSERT_EQ(done.size(), 1u);
    // The completion request has no content of its own: the data is null and no answer is asked
    // for.
    EXPECT_TRUE(done[0]["data"].is_null());
    EXPECT_EQ(done[0]["needBack"], "0");
    EXPECT_EQ(FlowManager::onCompletedOnce().Count(), 1) << "the top bar's effect waits for the next flow";

    // The stack is empty after step 67, so the start is accepted. Module 2 was not in the entry
    // list; an unlock start reads its rows from the table.
    Guide().FunctionUnlockTriggerGuidanceWithoutDialog(2);
    EXPECT_TRUE(Guide().isUnlockGuidance);
    Guide().GuidanceFinished(87);
    EXPECT_FALSE(Guide().isUnlockGuidance);
}

TEST_F(GuidanceManagerTest, AStepAfterTheCameraShowsOnlyOnArrivalAndNothingWaitsPastALogout) {
    // The map is held in a local so that it lives to the end of the test, while the camera moves
    // over it.
    auto map = testing_support::BuildTestTileMap(40, 40);
    auto cameraObject = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObject);
    Rows({Step(20, 1, 1), Step(21, 1, 2, kLastOne), Step(34, 1, 3, kLastOne)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    // Finishing step 20 sets off the camera move that step 21 has to wait for, although 21 carries
    // the flag that would otherwise bring it up at once.
    Guide().GuidanceFinished(20);
    EXPECT_EQ(Guide().MaskTokens().size(), 1u) << "the blocker holds during the move";
    EXPECT_TRUE(shown.ids().empty());
    int frames = 0;
    // The frame limit turns a move that never arrives into a failed check instead of an endless
    // loop.
    while (shown.ids().empty() && frames < 45 * 5) {
        step();
        ++frames;
    }
    ASSERT_EQ(shown.ids(), std::vector<int>{21});
    EXPECT_GT(frames, 1) << "a smooth move";
    EXPECT_TRUE(Guide().maskId.empty());
    auto* camera = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    ASSERT_NE(camera, nullptr);
    // The goal is passed through the camera's own bounds before the comparison, because the camera
    // cannot rest at a point outside them.
    EXPECT_NEAR(camera->mapPosition().x, camera->BoundCameraPos({992, 800, 0}).x, 1e-3);
    EXPECT_NEAR(camera->mapPosition().y, camera->BoundCameraPos({992, 800, 0}).y, 1e-3);

    // 34 comes after a move too; a logout during it leaves nothing behind.
    FinishShown();
    ASSERT_FALSE(Guide().maskId.empty());
    GuidanceSystemManager::Clear();
    // Runs on well past the time a move needs, so an arrival that survived the logout would have
    // shown step 34 by now.
    step(45 * 3);
    EXPECT_EQ(shown.ids(), std::vector<int>{21}) << "the arrival after the logout shows nothing";
    ExpectNothingHeld();
    (void)map;
}

TEST_F(GuidanceManagerTest, AMapUnloadedDuringTheCameraMoveReleasesTheBlockerAndTheStepWaits) {
    auto map = testing_support::BuildTestTileMap(40, 40);
    auto cameraObject = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObject);
    // Creates the shared dialogs, among them the map dialog whose Unload interrupts the move.
    Dialogs::Init();
    Rows({Step(20, 1, 1), Step(21, 1, 2, kLastOne)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(20);
    ASSERT_EQ(Guide().MaskTokens().size(), 1u);
    // Two frames bring the camera into the move without letting it arrive. The token checked
    // before shows that the wait had really begun.
    step(2);
    Dialogs::TilemapDialog()->Unload();
    EXPECT_TRUE(Guide().maskId.empty()) << "an interrupted move never arrives";
    ExpectNothingHeld();
    step(45 * 3);
    EXPECT_TRUE(shown.ids().empty());
    // Step 21 is still on top of the stack. Its automatic show is lost with the move, so it now
    // comes up on its scene command like a normal step.
    Guide().ShowGuidance("HeadBanner");
    EXPECT_EQ(shown.ids(), std::vector<int>{21}) << "the step waited for its command";
    Dialogs::Clear();
    (void)map;
}

// Another mover takes the camera during the step's wait (a scripted event's
// move, the map dialog's jump to a unit, the army's follow, a zoom): the wait
// ends there, the blocker goes and the step shows.
TEST_F(GuidanceManagerTest, ACameraMoveTakenOverEndsTheWaitAndTheStepShows) {
    auto map = testing_support::BuildTestTileMap(40, 40);
    auto cameraObject = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObject);
    // Gives the follow case a target. It is held outside the loop, so it outlives the camera's use
    // of it.
    auto army = eng::SceneObject::create("Army");
    struct Case {
        const char* what;
        std::function<void(ZRTMCamera&)> takeOver;
    };
    // Each row takes the camera by another call. The immediate move counts as well, though it
    // leaves no movement behind that could arrive later.
    const std::vector<Case> cases = {
        {"a smooth move", [](ZRTMCamera& c) { c.MoveTo({100, 100, 0}, true); }},
        {"an immediate move", [](ZRTMCamera& c) { c.MoveTo({100, 100, 0}, false); }},
        {"a follow", [&](ZRTMCamera& c) { c.FollowTarget(&army->transform(), true); }},
        {"a zoom", [](ZRTMCamera& c) { c.ZoomTo(1.5f, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows({Step(20, 1, 1), Step(21, 1, 2, kLastOne)});
        testing_support::ShownSteps shown;
        Guide().InitGuidanceRecord(Modules({1}));
        Guide().GuidanceFinished(20);
        step(2);
        ASSERT_TRUE(shown.ids().empty()) << "still moving";
        ASSERT_EQ(Guide().MaskTokens().size(), 1u);
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        ASSERT_NE(camera, nullptr);
        c.takeOver(*camera);
        // No frame runs between the takeover and this check, so the step has to be shown within
        // the call that takes the camera.
        EXPECT_EQ(shown.ids(), std::vector<int>{21}) << "shown when the camera was taken";
        EXPECT_TRUE(Guide().maskId.empty());
        step(45 * 3);
        EXPECT_EQ(shown.ids(), std::vector<int>{21}) << "once";
        FinishShown();
        ExpectNothingHeld();
        // Ends the follow and clears the manager, because the cases share one camera and the next
        // one needs it free for its own move.
        camera->FollowTarget(nullptr, false);
        GuidanceSystemManager::Clear();
    }
    (void)map;
}

TEST_F(GuidanceManagerTest, AStepAScreenShowedDuringTheWaitIsNotShownAgainOnArrival) {
    auto map = testing_support::BuildTestTileMap(40, 40);
    auto cameraObject = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObject);
    Rows({Step(20, 1, 1), Step(21, 1, 2, kLastOne)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(20);
    // The step's own command arrives while the camera is still on its way, and the step is shown
    // without waiting for the arrival.
    Guide().ShowGuidance("HeadBanner");
    ASSERT_EQ(shown.ids(), std::vector<int>{21});
    step(45 * 3);
    EXPECT_EQ(shown.ids(), std::vector<int>{21}) << "one controller";
    // The wait's mask has been released too, although the step was already up and there was
    // nothing left to show.
    EXPECT_TRUE(Guide().maskId.empty());
    FinishShown();
    ExpectNothingHeld();
    (void)map;
}

TEST_F(GuidanceManagerTest, StepsSixAndSevenShowAfterOneSecondOfGameTime) {
    Rows({Step(5, 1, 1), Step(6, 1, 2, kLastOne)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(5);
    // With the time scale at zero, two seconds pass that do not count as game time, so a delay
    // measured on the real clock would show the step here.
    eng::Time::set_time_scale(0);
    advance(2.0, 0.1f);
    EXPECT_TRUE(shown.ids().empty()) << "paused game time never ends the wait";
    eng::Time::set_time_scale(1);
    // 0.9 s of game time is still short and the blocker has to hold. The next 0.1 s completes the
    // second, and the step is up after one more frame.
    advance(0.9, 0.1f);
    EXPECT_TRUE(shown.ids().empty());
    EXPECT_EQ(Guide().MaskTokens().size(), 1u);
    advance(0.1, 0.1f);
    step();
    EXPECT_EQ(shown.ids(), std::vector<int>{6});
    EXPECT_TRUE(Guide().maskId.empty());
}

TEST_F(GuidanceManagerTest, AForcedEndReportsTheModuleAndAnEmptyStackReportsNothing) {
    // With an empty stack the forced end is still logged as an error, but there is no module to
    // report.
    Guide().ForceFinishCurModuleGuidance();
    EXPECT_TRUE(logged(eng::LogLevel::Error, "引导出错，强制结束引导"));
    EXPECT_TRUE(Sent(kFinished).empty()) << "nothing was in progress";

    // A step type no controller shows: logged, its module ended, nothing held.
    Rows({Step(10, 1, 1, {{"highlightContentType", "9"}}), Step(11, 1, 2),
          Step(30, 3, 1, {{"triggerSceneCommand", "MainCityFooter"}})});
    Guide().InitGuidanceRecord(Modules({1, 3}));
    // The row reads without complaint, because a type number is kept as it is. It is the show that
    // finds no controller for type 9 and forces the module's end.
    Guide().ShowGuidance("HeadBanner");
    EXPECT_TRUE(logged(eng::LogLevel::Error, "没有类型为9的引导配置"));
    EXPECT_EQ(FinishedModules(), std::vector<int>{1});
    // Step 11 went with its module, and module 3 took its place. It waits for "MainCityFooter", so
    // the running "HeadBanner" call does not show it.
    EXPECT_EQ(Guide().TopStepId(), 30);
    EXPECT_FALSE(Guide().IsShowingGuidance());
    ExpectNothingHeld();
}

TEST_F(GuidanceManagerTest, UnlockStartsReportFirstThenRefuseABusyStack) {
    const Cells unlock = {{"triggerByFunctionUnlock", "1"}, {"triggerSceneCommand", "FunctionUnlock"}};
    Rows({Step(14, 1, 1), Step(50, 5, 1, unlock), Step(60, 6, 1, unlock)});
    testing_support::ShownSteps shown;
    // The table has no rows for module 9, so the call stops before the start request is sent.
    Guide().FunctionUnlockTriggerGuidance(9);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "未在t_beginner_guidance表中找到moduleId为9的引导配置"));
    EXPECT_TRUE(Sent(kStart).empty());

    Guide().InitGuidanceRecord(Modules({1}));
    Guide().FunctionUnlockTriggerGuidance(5);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "当前正在进行的引导id为：14，无法开启新的引导"));
    Guide().FunctionUnlockTriggerGuidanceWithoutDialog(6);
    EXPECT_TRUE(logged(eng::LogLevel::Info, "当前正在进行的引导id为：14，无法开启新的引导"));
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "当前正在进行的引导id为：14"), 1) << "the twin's is no error";
    const auto starts = Sent(kStart);
    // Both calls were refused because step 14 is on top, yet each had already sent its start.
    // Moving the busy check ahead of the request would lose these two.
    ASSERT_EQ(starts.size(), 2u) << "sent before the busy check";
    EXPECT_EQ(starts[0]["data"], (eng::Json{{"moduleId", 5}}));
    EXPECT_EQ(starts[1]["data"], (eng::Json{{"moduleId", 6}}));
    EXPECT_EQ(Guide().TopStepId(), 14);

    // Free: shown at once on "FunctionUnlock"; the twin waits.
    Guide().GuidanceStepStack.clear();
    Guide().GuidanceRecordDic.clear();
    Guide().FunctionUnlockTriggerGuidanceWithoutDialog(6);
    EXPECT_EQ(Guide().TopStepId(), 60);
    EXPECT_TRUE(shown.ids().empty());
    Guide().GuidanceStepStack.clear();
    Guide().GuidanceRecordDic.clear();
    Guide().FunctionUnlockTriggerGuidance(5);
    // The list holds 50 alone: module 5 was shown within the call itself, while module 6 before it
    // was put on the stack and not shown.
    EXPECT_EQ(shown.ids(), std::vector<int>{50});
}

// The unlock flag lasts as long as the unlock module that set it: it ends with
// that module however it ends, and at a logout; a start that is refused, or a
// module no unlock started, never sets it.
TEST_F(GuidanceManagerTest, TheUnlockFlagLastsAsLongAsTheModuleThatSetIt) {
    // None of these steps carries the unlock flag in its row, so isUnlockGuidance can come only
    // from the way the module was started.
    Rows({Step(10, 1, 1), Step(50, 5, 1), Step(51, 5, 2), Step(60, 6, 1)});
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"its last step finished",
         [] {
             Guide().GuidanceFinished(50);
             EXPECT_TRUE(Guide().isUnlockGuidance) << "its module goes on";
             Guide().GuidanceFinished(51);
         }},
        {"forced to end", [] { Guide().ForceFinishCurModuleGuidance(); }},
        {"a logout", [] { GuidanceSystemManager::Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each way of ending has to leave the manager free, since the same module is started again
        // in the next pass.
        Guide().FunctionUnlockTriggerGuidanceWithoutDialog(5);
        ASSERT_EQ(Guide().TopStepId(), 50);
        EXPECT_TRUE(Guide().isUnlockGuidance);
        c.end();
        EXPECT_TRUE(Guide().GuidanceStackIsEmpty());
        EXPECT_FALSE(Guide().isUnlockGuidance);
    }

    // Refused while module 1 runs; the end of module 1 does not touch it.
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().FunctionUnlockTriggerGuidanceWithoutDialog(6);
    EXPECT_EQ(Guide().TopStepId(), 10);
    EXPECT_FALSE(Guide().isUnlockGuidance) << "module 6 never started";
    Guide().FunctionUnlockTriggerGuidanceWithoutDialog(9);
    EXPECT_FALSE(Guide().isUnlockGuidance) << "a module without rows";
    // Module 1 was started by the login and never set the flag, so its end has nothing to clear
    // and must not turn it on either.
    Guide().GuidanceFinished(10);
    EXPECT_FALSE(Guide().isUnlockGuidance);
}

TEST_F(GuidanceManagerTest, TheEleventhCornerTapSwitchesTheTutorialOffAtTheNextFrame) {
    Rows({Step(10, 1, 1), Step(30, 3, 1), Step(50, 5, 1, {{"triggerByFunctionUnlock", "1"}})});
    Guide().InitGuidanceRecord(Modules({1, 3}));
    // Ten taps are one short: the count is logged, but the tutorial stays on even after two more
    // frames.
    for (int i = 0; i < 10; ++i) Guide().OnSkipCornerClicked();
    step(2);
    EXPECT_FALSE(Guide().shipGuidance);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "10"));
    Guide().OnSkipCornerClicked();
    EXPECT_FALSE(Guide().shipGuidance) << "at the next frame";
    step();
    EXPECT_TRUE(Guide().shipGuidance);
    // The module in progress is ended and reported. Module 3 stays unstarted and unreported,
    // because switching off also stops the choice of a next module.
    EXPECT_EQ(FinishedModules(), std::vector<int>{1});
    EXPECT_TRUE(Guide().GuidanceStackIsEmpty()) << "no next module starts";

    int called = 0;
    Guide().ShowGuidance("HeadBanner", [&] { ++called; });
    // A finish would run a stored callback even for an id that is not on top, so a count of zero
    // shows that none was kept.
    Guide().GuidanceFinished(10);
    EXPECT_EQ(called, 0) << "the callback was not stored";
    // Module 5 has rows and the stack is empty, so nothing but the switch keeps the start request
    // from being sent.
    Guide().FunctionUnlockTriggerGuidance(5);
    EXPECT_TRUE(Sent(kStart).empty());
    EXPECT_FALSE(Guide().CheckNeedShowGuidance("HeadBanner"));
}

TEST_F(GuidanceManagerTest, AnotherLoginAfterTheLogoutAddsEachHandlerOnce) {
    Rows({Step(10, 1, 1, {{"triggerSceneCommand", "FlowComplete"}, {"triggerParam", "v1,0"}})});
    // Compared with the count at the start and not with zero, as handlers from elsewhere may
    // already be registered.
    const int before = FlowManager::onCompleted().Count();
    for (int login = 0; login < 3; ++login) {
        Guide().InitGuidanceRecord(Modules({1}));
        GuidanceSystemManager::Clear();
    }
    EXPECT_EQ(FlowManager::onCompleted().Count(), before) << "the logout removes it";
    Guide().InitGuidanceRecord(Modules({1}));
    // A second login without a logout between must not add the handler again, or each flow's end
    // would be announced twice.
    Guide().InitGuidanceRecord(Modules({1}));
    EXPECT_EQ(FlowManager::onCompleted().Count(), before + 1);

    // A callback of the last login does not run in the next.
    int oldCallback = 0;
    Guide().ShowGuidance("Elsewhere", [&] { ++oldCallback; });
    GuidanceSystemManager::Clear();
    Guide().InitGuidanceRecord(Modules({1}));
    // The id does not match the top step, but a finish runs whatever callback is stored. If the
    // one from the last login had survived, it would be counted here.
    Guide().GuidanceFinished(99);
    EXPECT_EQ(oldCallback, 0);

    // A flow's completion announces "FlowComplete".
    testing_support::ShownSteps shown;
    Guide().GuidanceStepStack = {Guide().GuidanceStepStack.back()};
    // The handler passes the flow's end on as a command. The step asks for v1 to be 0, which holds
    // because nothing in the test has set it.
    FlowManager::onCompleted().Call();
    EXPECT_EQ(shown.ids(), std::vector<int>{10});
}

TEST_F(GuidanceManagerTest, DestroyingTheControllersObjectGivesItsTokenBack) {
    Rows({Step(10, 1, 1)});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().ShowGuidance("HeadBanner");
    ASSERT_TRUE(Guide().CurGuidanceCtrl);
    // A raw pointer is enough here, since it is used just for the checks and for the destroy.
    eng::SceneObject* go = Guide().CurGuidanceCtrl->gameObject.get();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "GuidanceCtrlGo");
    EXPECT_NE(go->get<EmptyMonoBehaviour>(), nullptr);
    EXPECT_EQ(Guide().MaskTokens().size(), 1u);
    // Destroys the object from outside, without a finish. The token has to come back within the
    // call, as the check that follows runs before any frame.
    eng::destroy_now(*go);
    EXPECT_TRUE(Guide().MaskTokens().empty());
    ExpectNothingHeld();
}

TEST_F(GuidanceManagerTest, StepFiftySevenAfterALastOneIsFinishedAtOnceAndTheNextShown) {
    // Step 57 needs no screen: the finish of 56 brings it up and it is finished on the spot. Step
    // 58 then shows although it lacks the last-one flag and its own command, "Elsewhere", was
    // never announced.
    Rows({Step(56, 1, 1), Step(57, 1, 2, kLastOne), Step(58, 1, 3, {{"triggerSceneCommand", "Elsewhere"}})});
    testing_support::ShownSteps shown;
    Guide().InitGuidanceRecord(Modules({1}));
    Guide().GuidanceFinished(56);
    EXPECT_EQ(shown.ids(), std::vector<int>{58}) << "57 finished in the same call, 58 shown at once";
    FinishShown();
    // The three steps are one module, so a single report goes out, after the last of them.
    EXPECT_EQ(FinishedModules(), std::vector<int>{1});
    ExpectNothingHeld();
}

TEST_F(GuidanceManagerTest, TheDeveloperSkipsAndATopUnlockStepAtEnterGame) {
    const Cells unlockStep = {{"highlightContentType", "FunctionUnlockItem"}, {"hightlightContent", "17"}};
    Rows({Step(10, 1, 1), Step(20, 2, 1, {{"triggerByFunctionUnlock", "1"}}), Step(30, 3, 1, unlockStep)},
         {unlock_rows::Table({})});
    // This option skips the modules that have rows, forced and unlock ones alike, and does so
    // without reporting them. Module 9 has no rows and is reported as finished in spite of it.
    testing_support::DevOptions()->ignoreForceGuide = true;
    Guide().InitGuidanceRecord(Modules({1, 2, 9}));
    EXPECT_TRUE(Guide().GuidanceRecordDic.empty()) << "the modules with rows are skipped";
    EXPECT_EQ(FinishedModules(), std::vector<int>{9}) << "a module without rows is reported";
    testing_support::DevOptions()->ignoreForceGuide = false;
    testing_support::DevOptions()->ignoreFunctionUnlockGuide = true;
    // With the other option only the unlock module 2 is skipped, so module 1 goes onto the stack
    // as usual.
    Guide().InitGuidanceRecord(Modules({2, 1}));
    EXPECT_EQ(Guide().GuidanceRecordDic.count(2), 0u);
    EXPECT_EQ(Guide().TopStepId(), 10);
    testing_support::DevOptions()->ignoreFunctionUnlockGuide = false;

    // A module whose top step points into an unlock: its notice shows again.
    GuidanceSystemManager::Clear();
    // Step 30 highlights an unlock item and names 17. The unlock table was opened without rows, so
    // the lookup fails, and its error is the visible sign that the notice was asked for.
    Guide().InitGuidanceRecord(Modules({3}));
    EXPECT_TRUE(Guide().GuidanceStackIsEmpty());
    EXPECT_TRUE(logged(eng::LogLevel::Error, "没有找到id:17的解锁配置记录")) << "the unlock manager was asked for 17";
}

TEST_F(GuidanceManagerTest, TheMapItemHandlerHoldsAMaskForOneFrameOnly) {
    Dialogs::Init();
    Rows({Step(43, 1, 1)});
    Guide().InitGuidanceRecord(Modules({1}));
    auto dialog = Dialogs::TilemapDialog();
    ASSERT_TRUE(dialog);
    // Counts the open loading masks. The alert may not have been created yet, and that counts as
    // none.
    auto open = [] { return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds().size() : 0u; };
    // Step 43 is on top here. The change of the map's items puts up one loading mask within the
    // call, and the next frame takes it away.
    dialog->onItemChanged.Call();
    EXPECT_EQ(open(), 1u);
    step();
    EXPECT_EQ(open(), 0u);

    // Any other top step hears "MapItemIsVisible" one frame later.
    testing_support::AnnouncedPoints points;
    // Replaces the top step with one that notes the commands it is asked about, so the
    // announcement can be seen without showing anything.
    Guide().GuidanceStepStack = {points.Step(10)};
    dialog->onItemChanged.Call();
    // Checked before the frame ends: the command must not go out from within the item change
    // itself.
    EXPECT_TRUE(points.points().empty());
    step();
    EXPECT_EQ(open(), 0u);
    EXPECT_EQ(points.points(), std::vector<std::string>{"MapItemIsVisible"});

    // A finished beginner: no mask at all.
    const eng::Json role = {{"player_id", "p1"}, {"uid", "u1"}, {"role_id", "r1"}, {"sex", 1}, {"frame_id", "0"},
                            {"player_nickname", "甲"}, {"petId", ""}, {"total_fighting", 0},
                            {"total_fighting_update_time", 0}, {"player_level", 1}, {"isRobot", "false"},
                            {"finish_beginer_guidance", 2}};
    // The player's record now says that the beginner tutorial is finished. The handler is still
    // connected but does nothing: no mask opens, and the count of announcements stays at one.
    Player::InitLocalPlayer(PlayerModel(role));
    dialog->onItemChanged.Call();
    EXPECT_EQ(open(), 0u);
    step();
    EXPECT_EQ(points.points().size(), 1u);
    Dialogs::Clear();
}

}  // namespace
