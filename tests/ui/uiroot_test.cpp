// The UI component base, the view stack, the UI event bus and the click effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "app/ZRClient.h"
#include "modes/ModeViews.h"
#include "data/ZRResources.h"
#include <filesystem>
#include <fstream>
#include "framework/LogicUtils.h"
#include "framework/PuertsManager.h"
#include "engine/input.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtilPlatform.h"
#include "tests/support/config_db.h"
#include "tests/support/ui_fixture.h"
#include "battle/BaseBattleDialog.h"
#include "flow/ConditionModule.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"

namespace {

// Hook calls of the spy views in order, each as tag and hook name, such as "A:OnEnter". It is
// shared by the tests of the file, so SetUp empties it, and several tests clear it again just
// before the step they check.
std::vector<std::string> trace;

// Stands in for a real view: its hooks leave entries in trace, and enter and exit can be told to
// wait or, for enter, to fail. That lets a test stop a transition halfway and finish it later
// through the stored callback.
class SpyView : public UIView {
    ZR_CLASS_NO_MEMBERS(SpyView, UIView, "Tests.SpyView")

public:
    // The object's name, such as "View-A"; empty once the object has gone, so a late call does not
    // reach through a dead reference.
    std::string key() const override { return gameObject ? gameObject->name() : ""; }
    bool holdEnter = false;
    Done pending;

protected:
    // Drops the five characters of "View-", so "View-A" becomes "A". A name shorter than five
    // characters would make substr throw.
    std::string tag() const { return gameObject ? gameObject->name().substr(5) : "?"; }
    void OnCreate() override { trace.push_back(tag() + ":OnCreate"); }
    void OnEnter(Done cb) override {
        trace.push_back(tag() + ":OnEnter");
        // The entry is already in trace when this throws, and the flag is cleared first, so only
        // one entry fails. Being tested before the hold flags, it leaves holdNext set for
        // whichever view enters next.
        if (throwNextEnter) {
            throwNextEnter = false;
            throw eng::InvalidOperationError("cannot enter");
        }
        // Not calling cb keeps the transition open. holdNext is used up by the first view that
        // gets here, and its callback stays in pending until the test calls it.
        if (holdEnter || holdNext) {
            holdNext = false;
            pending = cb;
            return;
        }
        cb();
    }
    void OnExit(Done cb) override {
        trace.push_back(tag() + ":OnExit");
        if (holdNextExit) {
            holdNextExit = false;
            pendingExit = cb;
            return;
        }
        cb();
    }
    void OnShown() override { trace.push_back(tag() + ":OnShown"); }
    void OnHide() override { trace.push_back(tag() + ":OnHide"); }
    void OnDispose() override { trace.push_back(tag() + ":OnDispose"); }

public:
    // Static because the test has to set them before Forward creates the view they act on. They
    // keep their value across tests until used, which is why SetUp resets them.
    static inline bool holdNext = false;
    static inline bool holdNextExit = false;
    static inline bool throwNextEnter = false;
    Done pendingExit;
};

// Makes a spy view class for one command. Command is registered as a static field so that
// reflection can find it: Forward("A") ends up with an object "View-A" running ViewA.
#define SPY(Name, Cmd)                                                       \
    class Name : public SpyView {                                            \
        ZR_CLASS(Name, SpyView, "Tests." #Name)                              \
    public:                                                                  \
        static constexpr const char* Command = Cmd;                          \
    };                                                                       \
    void Name::RegisterMembers(eng::rt::ClassBuilder<Name>& c) { c.static_field("Command", &Name::Command); }

SPY(ViewA, "A")
SPY(ViewB, "B")
SPY(ViewC, "C")
SPY(ViewMainCity, "MainCity")
SPY(ViewPost, "Post")
SPY(ViewX, "X")

class ThrowingView : public UIView {
    // Fails while the view is being created, which is a later point than a command with no class,
    // such as "NoSuchView".
    ZR_CLASS(ThrowingView, UIView, "Tests.ThrowingView")
public:
    static constexpr const char* Command = "Broken";
protected:
    void OnCreate() override { throw eng::InvalidOperationError("cannot build"); }
};
void ThrowingView::RegisterMembers(eng::rt::ClassBuilder<ThrowingView>& c) {
    c.static_field("Command", &ThrowingView::Command);
}

class UiRootTest : public testing_support::UiTest {
protected:
    // Matches part of any entry logged so far, so the text searched for has to be one that earlier
    // steps could not have written.
    bool logged(const std::string& part) {
        for (auto& e : log->entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    void SetUp() override {
        UiTest::SetUp();
        trace.clear();
        SpyView::holdNext = false;
        SpyView::holdNextExit = false;
        SpyView::throwNextEnter = false;
        RegisterAllClasses();
        eng::rt::register_class<ViewA>();
        eng::rt::register_class<ViewB>();
        eng::rt::register_class<ViewC>();
        eng::rt::register_class<ViewMainCity>();
        eng::rt::register_class<ViewPost>();
        eng::rt::register_class<ViewX>();
        eng::rt::register_class<ThrowingView>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        // The spies stand in for the client's main city and post hub views.
        std::vector<const eng::rt::TypeInfo*> types;
        // With the two client classes left out, the commands "MainCity" and "Post" lead to the
        // spies alone, and their hooks show in trace.
        for (const eng::rt::TypeInfo* t : eng::rt::Registry::get().types())
            if (t != &MainCityView::StaticClass() && t != &PostView::StaticClass()) types.push_back(t);
        ReflectFactory::Clear();
        ReflectFactory::Init(types);
        // The panel has to exist before UIRoot::Instance is asked for: the root lives on it and
        // goes away with it, as the tests that destroy the panel rely on.
        panel = eng::SceneObject::create("UIPanel", &canvas_object->transform());
        panel->add<eng::LayoutRect>().stretch_over_parent();
        ASSERT_TRUE(UIRoot::Instance());
    }
    // Commands of the stack from the oldest record to the newest. A view opened with Show is not
    // in it.
    std::vector<std::string> history() {
        std::vector<std::string> out;
        for (auto& m : UIRoot::stack()) out.push_back(m->cmd);
        return out;
    }
    std::string current() {
        auto v = UIRoot::current();
        return v && v->gameObject ? v->gameObject->name() : "";
    }
    eng::Ref<eng::SceneObject> panel;
};

TEST_F(UiRootTest, NavigationKeepsTheHistoryTable) {
    // One navigation call with the history and the current view expected a frame later. The rows
    // build on each other, so a row can't be moved or removed alone.
    struct Step {
        std::string op, cmd;
        std::vector<std::string> history;
        std::string current;
    };
    // Forward to a command already in the history cuts it back to that record: from A, B, C to A
    // alone. Show changes the view and leaves the history as it is, which decides what the next
    // Return does.
    const std::vector<Step> steps = {
        {"Forward", "A", {"A"}, "View-A"},
        {"Forward", "B", {"A", "B"}, "View-B"},
        {"Forward", "C", {"A", "B", "C"}, "View-C"},
        {"Forward", "A", {"A"}, "View-A"},
        {"Show", "X", {"A"}, "View-X"},
        {"Return", "", {"A"}, "View-A"},    // the top record is not X's: it stays
        {"Return", "", {"MainCity"}, "View-MainCity"},  // the only record: to the main city
        {"Forward", "B", {"MainCity", "B"}, "View-B"},
        {"ReturnTo", "MainCity", {}, "View-MainCity"},  // its record leaves the history
    };
    for (const auto& s : steps) {
        if (s.op == "Forward") UIRoot::Forward(s.cmd);
        else if (s.op == "Show") UIRoot::Show(s.cmd);
        else if (s.op == "Return") UIRoot::Return();
        else UIRoot::ReturnTo(s.cmd);
        // Replaced views are destroyed at the end of the frame, so the child count is right only
        // after a step.
        step();
        EXPECT_EQ(history(), s.history) << s.op << " " << s.cmd;
        EXPECT_EQ(current(), s.current) << s.op << " " << s.cmd;
        EXPECT_EQ(panel->transform().child_count(), 1) << "the old view is gone after the frame";
    }
}

TEST_F(UiRootTest, EveryViewChangeSweepsTheOlderDialogsMarkedToGo) {
    UIRoot::Forward("A");
    auto make = [&](const std::string& name) {
        auto go = eng::SceneObject::create(name, &panel->transform());
        return HotGameObjectExt::AddHotComponent<HotBaseDialog>(*go);
    };
    auto going = make("Going"), staying = make("Staying");
    // Going keeps the default and is swept; clearing the flag is what exempts a dialog.
    staying->AutoDestoryWhenChange = false;
    UIRoot::Forward("B");
    EXPECT_FALSE(going->gameObject);
    EXPECT_TRUE(staying->gameObject);
    EXPECT_EQ(HotBaseDialog::GetAllDialogs().size(), 1u);
}

TEST_F(UiRootTest, ParametersAreReplacedOnlyWhenGiven) {
    UIRoot::Forward("A", eng::rt::Any(std::string("first")));
    UIRoot::Forward("B");
    // Goes back to A's existing record without a parameter, which must leave "first" in place
    // rather than overwrite it with an empty value.
    UIRoot::Forward("A");
    ASSERT_TRUE(UIRoot::model());
    EXPECT_EQ(eng::rt::detail::from_any<std::string>(UIRoot::model()->objParam), "first");
    EXPECT_EQ(UIRoot::current()->model, UIRoot::model());
    UIRoot::Forward("A", eng::rt::Any(std::string("second")));
    EXPECT_EQ(eng::rt::detail::from_any<std::string>(UIRoot::model()->objParam), "second");
}

TEST_F(UiRootTest, ReturnToAMissingViewFailsAndChangesNothing) {
    UIRoot::Forward("A");
    UIRoot::Forward("B");
    try {
        UIRoot::ReturnTo("Z");
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "要返回的界面不存在");
    }
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(current(), "View-B");
}

TEST_F(UiRootTest, ATransitionRunsTheHooksInOrderAndRaisesTheChangeOnce) {
    UIRoot::Forward("A");
    std::vector<std::string> changes;
    // Listeners run before current() switches, so they must take the new view from the second
    // argument.
    UIRoot::onViewChanged().AddListener([&](const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to) {
        changes.push_back(from->key() + ">" + to->key());
        EXPECT_NE(UIRoot::current(), to) << "the new view is current only after the event";
    });
    // Made after A, so it lies above it; B then has to be inserted at child 0 and not appended, or
    // it would cover the dialog.
    auto dialog = eng::SceneObject::create("Dialog", &panel->transform());
    trace.clear();
    UIRoot::Forward("B");
    // B is created before A is asked to leave, so a creation that fails leaves A untouched. Enter
    // starts only after A has exited and been hidden.
    EXPECT_EQ(trace, (std::vector<std::string>{"B:OnCreate", "A:OnExit", "A:OnHide", "B:OnEnter", "B:OnShown"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"View-A>View-B"}));
    EXPECT_EQ(panel->transform().child(0).owner().name(), "View-B") << "drawn behind the dialogs";
    EXPECT_GT(dialog->transform().sibling_index(), 0);
    EXPECT_EQ(UIRoot::current()->gameObject->layer(), 5);
    step();
    EXPECT_EQ(trace.back(), "A:OnDispose");
}

TEST_F(UiRootTest, AWaitingEnterDropsLaterChangesButKeepsTheirRecords) {
    UIRoot::Forward("A");
    SpyView::holdNext = true;
    UIRoot::Forward("B");
    EXPECT_TRUE(UIRoot::loading());
    UIRoot::Forward("C");  // dropped; its record stays
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(current(), "View-A");
    // The waiting view is already under the panel while UIRoot::current() still gives A, so it has
    // to be found by name.
    eng::Transform* bt = panel->transform().find("View-B");
    ASSERT_NE(bt, nullptr);
    auto view = std::dynamic_pointer_cast<SpyView>(HotGameObjectExt::GetHotComponent<UIView>(bt->owner()));
    ASSERT_TRUE(view && view->pending);
    int changes = 0;
    UIRoot::onViewChanged().AddListener([&](auto&, auto&) { ++changes; });
    view->pending();
    view->pending();  // a second call back changes nothing more
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(UIRoot::loading());
    EXPECT_EQ(current(), "View-B");
    // The top record is C, which is not the current view's, so Return opens it instead of going
    // below it, the same rule as after Show in the table test.
    UIRoot::Return();
    EXPECT_EQ(current(), "View-C");
}

TEST_F(UiRootTest, AFailedCreationLeavesNavigationWorking) {
    UIRoot::Forward("A");
    // One command has no class and the other's class throws in OnCreate; both have to end with no
    // loading flag and no half-made view.
    for (std::string cmd : {"NoSuchView", "Broken"}) {
        UIRoot::Forward(cmd);
        EXPECT_FALSE(UIRoot::loading()) << cmd;
        EXPECT_EQ(current(), "View-A") << cmd;
        EXPECT_EQ(panel->transform().find("View-" + cmd), nullptr) << cmd;
    }
    EXPECT_TRUE(logged("界面加载失败:NoSuchView"));
    UIRoot::Forward("B");
    EXPECT_EQ(current(), "View-B");
}

// A new view that fails to enter after the old one has left: the old view
// enters and shows again, so the current view is never a hidden one.
TEST_F(UiRootTest, ANewViewThatFailsToEnterShowsTheOldViewAgain) {
    UIRoot::Forward("A");
    int changes = 0;
    UIRoot::onViewChanged().AddListener([&](auto&, auto&) { ++changes; });
    trace.clear();
    SpyView::throwNextEnter = true;
    UIRoot::Forward("B");
    // B's failed entry comes after A has exited and been hidden, so B is disposed at once and A
    // goes through enter and shown again, without a second OnCreate.
    EXPECT_EQ(trace, (std::vector<std::string>{"B:OnCreate", "A:OnExit", "A:OnHide", "B:OnEnter", "B:OnDispose",
                                               "A:OnEnter", "A:OnShown"}));
    EXPECT_EQ(current(), "View-A");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(UIRoot::loading());
    EXPECT_EQ(history(), std::vector<std::string>{"A"});
    EXPECT_EQ(panel->transform().find("View-B"), nullptr);
    EXPECT_TRUE(logged("界面加载失败:B"));

    // An old view whose second entry waits holds later changes until it calls back.
    SpyView::throwNextEnter = true;
    // Both flags are set: C throws and uses up the first, then A's second entry meets holdNext and
    // waits.
    SpyView::holdNext = true;
    UIRoot::Forward("C");
    eng::Transform* at = panel->transform().find("View-A");
    ASSERT_NE(at, nullptr);
    auto a = std::dynamic_pointer_cast<SpyView>(HotGameObjectExt::GetHotComponent<UIView>(at->owner()));
    ASSERT_TRUE(a && a->pending);
    EXPECT_TRUE(UIRoot::loading());
    a->pending();
    EXPECT_FALSE(UIRoot::loading());
    EXPECT_EQ(current(), "View-A");
    UIRoot::Forward("B");
    EXPECT_EQ(current(), "View-B") << "navigation goes on";
    EXPECT_EQ(changes, 1);
}

TEST_F(UiRootTest, AFailedForwardLeavesNoRecordBehind) {
    for (std::string cmd : {"NoSuchView", "Broken"}) {
        UIRoot::Forward("A");
        UIRoot::Forward("B");
        UIRoot::Forward(cmd);
        EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"})) << cmd;
        // Had the failed command stayed on top of the history, Return would go to B, the view
        // already shown, instead of A.
        UIRoot::Return();
        EXPECT_EQ(current(), "View-A") << cmd << ": Return goes below the current view";
        step();
    }
}

// A view whose enter or exit waits when the root goes (a logout): its late
// call back must neither reach the freed view nor change the next session.
TEST_F(UiRootTest, ALateCallBackAfterTheRootWentChangesNothing) {
    // In the first round B waits to enter, in the second A waits to exit; in both the panel is
    // destroyed with the transition still open.
    for (bool exitWaits : {false, true}) {
        UIRoot::Forward("A");
        (exitWaits ? SpyView::holdNextExit : SpyView::holdNext) = true;
        UIRoot::Forward("B");
        ASSERT_TRUE(UIRoot::loading());
        std::string held = exitWaits ? "View-A" : "View-B";
        eng::Transform* t = panel->transform().find(held);
        ASSERT_NE(t, nullptr);
        auto view = std::dynamic_pointer_cast<SpyView>(HotGameObjectExt::GetHotComponent<UIView>(t->owner()));
        ASSERT_TRUE(view);
        UIView::Done late = exitWaits ? view->pendingExit : view->pending;
        ASSERT_TRUE(late);
        // Drops the test's own share; otherwise it would keep the view alive and the late call
        // would never meet a freed one.
        view.reset();
        eng::destroy_now(*panel);
        step();  // the views are freed
        panel = eng::SceneObject::create("UIPanel", &canvas_object->transform());
        panel->add<eng::LayoutRect>().stretch_over_parent();
        ASSERT_TRUE(UIRoot::Instance());
        UIRoot::Forward("C");
        // The new session has a complete view and now an empty trace, so a hook, record or change
        // of current view caused by the old callback shows up at once.
        trace.clear();
        late();
        EXPECT_EQ(trace, std::vector<std::string>{}) << exitWaits;
        EXPECT_EQ(current(), "View-C") << exitWaits;
        ASSERT_TRUE(UIRoot::model()) << exitWaits;
        EXPECT_EQ(UIRoot::model()->cmd, "C") << exitWaits;
        EXPECT_FALSE(UIRoot::loading()) << exitWaits;
        EXPECT_EQ(history(), std::vector<std::string>{"C"}) << exitWaits;
        eng::destroy_now(*panel);
        step();
        panel = eng::SceneObject::create("UIPanel", &canvas_object->transform());
        panel->add<eng::LayoutRect>().stretch_over_parent();
        ASSERT_TRUE(UIRoot::Instance());
    }
}

// A guide step or a redirect navigates from the view-changed event: it runs
// once the change is complete, in order.
TEST_F(UiRootTest, ANavigationFromTheViewChangedEventRunsAfterTheChange) {
    UIRoot::Forward("A");
    std::vector<std::string> changes;
    UIRoot::onViewChanged().AddListener([&](const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to) {
        changes.push_back(from->key() + ">" + to->key());
        // Without this condition the changes to C and X would navigate again and never come to
        // rest.
        if (to->key() == "View-B") {
            // Both calls come while the change to B is still being reported. They are kept and run
            // in order once it is complete, which is why the trace has the full hooks of B, then
            // C, then X.
            UIRoot::Forward("C");
            UIRoot::Show("X");
        }
    });
    trace.clear();
    UIRoot::Forward("B");
    EXPECT_EQ(changes, (std::vector<std::string>{"View-A>View-B", "View-B>View-C", "View-C>View-X"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"B:OnCreate", "A:OnExit", "A:OnHide", "B:OnEnter", "B:OnShown",
                                               "C:OnCreate", "B:OnExit", "B:OnHide", "C:OnEnter", "C:OnShown",
                                               "X:OnCreate", "C:OnExit", "C:OnHide", "X:OnEnter", "X:OnShown"}));
    EXPECT_EQ(current(), "View-X");
    ASSERT_TRUE(UIRoot::model());
    EXPECT_EQ(UIRoot::model()->cmd, "X");
    EXPECT_EQ(UIRoot::current()->model, UIRoot::model());
    // X is missing because Show adds no record.
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "C"}));
    step();
    EXPECT_EQ(panel->transform().child_count(), 1);
    try {
        // The error raised by ReturnTo travels out through the outer Forward call; the loading
        // flag has to be down even so, or later navigation would be dropped.
        UIRoot::onViewChanged().AddListener([](auto&, auto&) { UIRoot::ReturnTo("Z"); });
        UIRoot::Forward("A");
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "要返回的界面不存在");
    }
    EXPECT_FALSE(UIRoot::loading());
    // Removes both listeners. Left in place, the first would send the next change to B on to C and
    // X, and the second would fail again.
    UIRoot::onViewChanged().Clear();
    UIRoot::Forward("B");
    EXPECT_EQ(current(), "View-B") << "navigation goes on after a listener's error";
}

TEST_F(UiRootTest, DestroyingTheRootDropsItsListenersAndChannels) {
    int walkable = 0, changed = 0;
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().AddListener([&](bool) { ++walkable; });
    UIRoot::onViewChanged().AddListener([&](auto&, auto&) { ++changed; });
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_RED_DOT_CONTENT>().Call();  // no listener: nothing
    UIRoot::Forward("A");
    eng::destroy_now(*panel);
    // The listener belonged to the channel of the destroyed root, so this call must not reach it,
    // though the channel can still be asked for and called.
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().Call(true);
    EXPECT_EQ(walkable, 0);
    EXPECT_TRUE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::model(), nullptr);
    EXPECT_EQ(changed, 1);
}

TEST_F(UiRootTest, TheHostSeesTheHistoryWithTheShownViewLast) {
    ZRClient client(ClientSettings{}, device_root / "client");
    std::vector<std::vector<std::string>> reports;
    client.SetObserver({nullptr, [&](const std::vector<std::string>& v) { reports.push_back(v); }, nullptr});
    UIRoot::Forward("A");
    UIRoot::Forward("B");
    UIRoot::Show("X");
    UIRoot::ClearStack();
    // Show puts X into no record, yet the report ends with it; after ClearStack the shown view is
    // all that is left to report.
    const std::vector<std::vector<std::string>> expected = {{"A"}, {"A", "B"}, {"A", "B", "X"}, {"X"}};
    EXPECT_EQ(reports, expected);
}

TEST_F(UiRootTest, TheControllerFindsItsPiecesAndWarnsOfMissingOnes) {
    auto root = eng::SceneObject::create("UIRoot");
    UIRootCtrl::Init();
    ASSERT_TRUE(UIRootCtrl::inst());
    // The texts have to match the log letter for letter, "dafaultPanel" included.
    for (const char* w : {"defaultScreenSpaceCanvas is not assign properly", "dafaultPanel is not assign properly",
                          "defaultCamera is not assign properly", "canvasSize is not assign properly"})
        EXPECT_TRUE(logged(w)) << w;
    EXPECT_TRUE(root->persistent());
    EXPECT_EQ(UIRootCtrl::inst()->gameObject.get(), root.get());
}

TEST_F(UiRootTest, TheControllerIsMadeOnce) {
    auto root = eng::SceneObject::create("UIRoot");
    // The controller finds its pieces in this tree by their names, and takes canvasSize from the
    // size of ScreenSpace.
    auto screen = eng::SceneObject::create("ScreenSpace", &root->transform());
    screen->add<eng::LayoutRect>().set_size_delta({1920, 1080});
    eng::SceneObject::create("UIPanel", &screen->transform());
    auto cam = eng::SceneObject::create("UICamera3D", &root->transform());
    cam->add<eng::Camera>();
    UIRootCtrl::Init();
    auto ctrl = UIRootCtrl::inst();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->defaultScreenSpaceCanvas.get(), screen.get());
    EXPECT_EQ(ctrl->defaultPanel->name(), "UIPanel");
    EXPECT_TRUE(ctrl->defaultCamera);
    EXPECT_EQ(ctrl->canvasSize, (eng::Vec2{1920, 1080}));
    EXPECT_FALSE(logged("not assign properly"));
    UIRootCtrl::Init();
    EXPECT_EQ(UIRootCtrl::inst(), ctrl);
}

TEST_F(UiRootTest, UIEventGoesOnWithoutItsScriptModule) {
    auto go = eng::SceneObject::create("Evented");
    go->add<UIEvent>();
    step();
    EXPECT_TRUE(logged("UIEvent: no script host"));
    // Moves on to the second failure: a host is there now, but asking it for the module raises a
    // JsError, which is logged instead of passed on.
    PuertsManager::inst().Init();  // a build without scripts: no entry module, no "UIEvent"
    auto again = eng::SceneObject::create("Evented2");
    again->add<UIEvent>();
    step(2);
    EXPECT_TRUE(logged("UIEvent: JsError"));
    EXPECT_TRUE(again->active_in_hierarchy());
}



// Builds the click effect by hand and puts it on the root, so the input tests need no template
// store.
class UiRootInputTest : public UiRootTest {
protected:
    void SetUp() override {
        UiRootTest::SetUp();
        auto fx = eng::SceneObject::create("UIScreenEffect", &panel->transform());
        fx->add<eng::LayoutRect>();
        eng::SceneObject::create("GO_enable", &fx->transform());
        eng::SceneObject::create("GO_disable", &fx->transform());
        UIRoot::Instance()->effect = HotGameObjectExt::AddHotComponent<UIScreenEffect>(*fx);
        effect = UIRoot::Instance()->effect;
    }
    // A 200 x 200 rectangle at the centre of a 1920 x 1080 screen covers 860 to 1060 by 440 to
    // 640, so a press at (960, 540) is inside and one at (10, 10) outside.
    std::shared_ptr<UIBase> make_popup() {
        auto go = eng::SceneObject::create("Popup", &panel->transform());
        auto& r = go->add<eng::LayoutRect>();
        r.set_size_delta({200, 200});
        return HotGameObjectExt::AddHotComponent<UIBase>(*go);
    }
    // Leaves the button down; the test has to release it and step before the next press counts as
    // a new one.
    void press(eng::Vec2 at) {
        eng::input::mouse_move(at);
        eng::input::mouse_press(0);
    }
    // Local to the panel, whose origin is the screen centre: a click at (1060, 440) gives (100,
    // -100).
    eng::Vec3 effect_at() { return effect->gameObject->transform().local_position(); }
    std::shared_ptr<UIScreenEffect> effect;
};

TEST_F(UiRootInputTest, ThePressThatOpensAPopupDoesNotCloseIt) {
    // The press comes before the popup exists and its point is outside the popup, so only the rule
    // about the opening press keeps it open.
    press({100, 100});
    step();
    auto popup = make_popup();
    UIRoot::ShowPopup(popup);
    step(2);
    EXPECT_EQ(UIRoot::popup(), popup) << "the opening press is still held";
    eng::input::mouse_release(0);
    step();
    press({960, 540});  // inside: the popup sits at the centre
    step(2);
    EXPECT_EQ(UIRoot::popup(), popup);
    eng::input::mouse_release(0);
    step();
    press({10, 10});
    step(2);
    EXPECT_EQ(UIRoot::popup(), nullptr);
}

TEST_F(UiRootInputTest, ShowingTheCurrentPopupAgainDisposesIt) {
    auto popup = make_popup();
    UIRoot::ShowPopup(popup);
    UIRoot::ShowPopup(popup);
    step();
    EXPECT_EQ(UIRoot::popup(), nullptr);
}

TEST_F(UiRootInputTest, AHeldButtonResetsTheIdleTime) {
    step(10, 0.1f);
    // Ten frames of 0.1 s make 1.0; the tolerance allows for one frame more or less.
    EXPECT_NEAR(UIRoot::idle_interval(), 1.0f, 0.15f);
    eng::input::mouse_press(1);
    step(2, 0.1f);
    EXPECT_EQ(UIRoot::idle_interval(), 0);
}

TEST_F(UiRootInputTest, OnPhonesADragPlaysNoEffectAndATapDoes) {
    ZRUtilPlatform::SetMobile(true);
    // A start value that no touch here would produce, so an unmoved effect can be told from one
    // placed at the centre.
    effect->gameObject->transform().set_local_position({1, 1, 0});
    eng::input::touch_begin(7, {960, 540});
    step();
    eng::input::touch_move(7, {1000, 600});
    step();
    eng::input::touch_end(7);
    step(2);
    EXPECT_EQ(effect_at(), (eng::Vec3{1, 1, 0})) << "a drag is no click";
    eng::input::touch_begin(7, {1060, 590});
    step();
    eng::input::touch_end(7);
    step(2);
    EXPECT_EQ(effect_at(), (eng::Vec3{100, 50, 0}));
    // Read as a click, this would move the effect to (-950, -530).
    eng::input::mouse_move({10, 10});
    eng::input::mouse_press(0);
    eng::input::mouse_release(0);
    step(3);
    EXPECT_EQ(effect_at(), (eng::Vec3{100, 50, 0})) << "the mouse is not read on phones";
}

TEST_F(UiRootInputTest, OnDesktopsAReleasedMouseButtonIsAClick) {
    ZRUtilPlatform::SetMobile(false);
    eng::input::mouse_move({1060, 440});
    eng::input::mouse_press(0);
    step();
    EXPECT_EQ(effect_at(), (eng::Vec3{})) << "no click before the release";
    eng::input::mouse_release(0);
    step();
    EXPECT_EQ(effect_at(), (eng::Vec3{100, -100, 0}));
    // The effect has to be the panel's last child, so it is drawn above everything else there.
    EXPECT_EQ(&effect->gameObject->transform(), &panel->transform().child(panel->transform().child_count() - 1));
}

TEST_F(UiRootInputTest, AnUnreachableTileKeepsTheDisabledLookUntilAnswerOrViewChange) {
    auto& walkable = UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>();
    auto look = [&] { return std::make_pair(effect->wrapper->GO_enable->active_self(), effect->wrapper->GO_disable->active_self()); };
    EXPECT_EQ(look(), std::make_pair(true, false));
    walkable.Call(false);
    EXPECT_EQ(look(), std::make_pair(false, true));
    walkable.Call(true);
    EXPECT_EQ(look(), std::make_pair(true, false));
    walkable.Call(false);
    // The tile is still marked unreachable here, so only the view change can bring the normal look
    // back.
    UIRoot::Forward("A");
    EXPECT_EQ(look(), std::make_pair(true, false));
}

// The click-effect templates from the application's store.
class ClickEffectTemplateTest : public UiRootTest {
protected:
    void SetUp() override {
        UiRootTest::SetUp();
        const std::string looks =
            R"({"format":"zr.template/1","root":{"name":"UIScreenEffect","components":[{"type":"LayoutRect"}],)"
            R"("children":[{"name":"GO_enable"},{"name":"GO_disable"}]}})";
        write("BuildOut/ScenePrefabs/Common/UIScreenEffect.prefab", looks);
        write("BuildOut/Art/Effect_q41/ef_ui_dianjixiaoguo.prefab", R"({"format":"zr.template/1","root":{"name":"fx"}})");
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        ZRUtilPlatform::SetMobile(false);
    }
    void write(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Press and release fall into the same frame and still have to count as a click.
    void click(eng::Vec2 at) {
        eng::input::mouse_move(at);
        eng::input::mouse_press(0);
        eng::input::mouse_release(0);
        step(2);
    }
};

TEST_F(ClickEffectTemplateTest, TheRootMakesItsEffectFromTheTemplate) {
    // The root made in UiRootTest::SetUp came before the templates were written, so it is replaced
    // by one that can find them.
    eng::destroy_now(*panel);
    auto fresh = eng::SceneObject::create("UIPanel", &canvas_object->transform());
    fresh->add<eng::LayoutRect>().stretch_over_parent();
    auto root = UIRoot::Instance();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->effect);
    EXPECT_EQ(root->effect->gameObject->parent(), fresh.get());
    EXPECT_TRUE(root->effect->wrapper->GO_enable->active_self());
    EXPECT_FALSE(root->effect->wrapper->GO_disable->active_self());
    click({960, 640});
    EXPECT_EQ(root->effect->gameObject->transform().local_position(), (eng::Vec3{0, 100, 0}));
}

TEST_F(ClickEffectTemplateTest, TheStandAloneScriptMakesItsEffectOnTheFirstClick) {
    auto host = eng::SceneObject::create("Host", &canvas_object->transform());
    host->add<eng::LayoutRect>().stretch_over_parent();
    auto ctrl = HotGameObjectExt::AddHotComponent<UIRootScreenPointerEffCtrl>(*host);
    step();
    EXPECT_FALSE(ctrl->ClickEff);
    click({970, 550});
    ASSERT_TRUE(ctrl->ClickEff);
    // The template sets no scale, so the factor 2 comes from the script.
    EXPECT_EQ(ctrl->ClickEff->transform().local_scale(), (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(ctrl->ClickEff->transform().local_position(), (eng::Vec3{10, 10, 0}));
    auto first = ctrl->ClickEff;
    click({950, 530});  // a second tap restarts the same effect at its point
    EXPECT_EQ(ctrl->ClickEff, first);
    EXPECT_EQ(ctrl->ClickEff->transform().local_position(), (eng::Vec3{-10, -10, 0}));
}

TEST_F(ClickEffectTemplateTest, TemplatesCarryTheBusComponents) {
    write("BuildOut/UI/Data.prefab",
          R"({"format":"zr.template/1","root":{"name":"Data","components":[)"
          R"({"type":"UIComponentData","component":"Shop","m_params":["a","b"]},{"type":"UIEvent","enabled":false}]}})");
    auto go = LogicUtils::AddGameObjectChild(&panel->transform(), "BuildOut/UI/Data.prefab");
    ASSERT_TRUE(go);
    auto* data = go->get<UIComponentData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->component, "Shop");
    EXPECT_EQ(data->m_params, (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(go->get<UIEvent>(), nullptr);
    EXPECT_FALSE(go->get<UIEvent>()->enabled());
}

// ---- jump to a function

class JumpToFunctionTest : public UiRootTest {
protected:
    void SetUp() override {
        UiRootTest::SetUp();
        using testing_support::ConfigTable;
        // Rows 3 and 4 open the same view and differ only in the unlock condition c1, whose rule
        // "level" has the parameter "10" and a description used as the refusal text.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {ConfigTable{"t_resourece_forward",
                                                   {"id", "forward_type", "params", "forward_desc", "forward_title", "unlock_condition"},
                                                   {{"1", "Shop", "", "", "", ""},
                                                    {"2", "WorldBoss", "9001", "", "", ""},
                                                    {"3", "FunctionView", "A", "", "", ""},
                                                    {"4", "FunctionView", "A", "", "", "c1"}}},
                                       ConfigTable{"t_condition", {"id", "rule", "param", "desc"}, {{"c1", "level", "10", "十级开放"}}}});
        condition = testing_support::LoadModule<ConditionModule>();
    }
    bool shows_text(const std::string& t) {
        for (auto* text : canvas_object->get_all_in_children<eng::Text>(true))
            if (text->text == t) return true;
        return false;
    }
    std::shared_ptr<ConditionModule> condition;
};

TEST_F(JumpToFunctionTest, JumpsByForwardType) {
    UIRoot::JumpToFunction("99");
    EXPECT_TRUE(logged("未在t_resourece_forward找到id:99的配置"));

    // Away from the hub, so the first WorldBoss jump below can only open Post.
    UIRoot::Forward("MainCity");
    UIRoot::JumpToFunction("1");  // Shop: nothing
    EXPECT_EQ(current(), "View-MainCity");

    UIRoot::JumpToFunction("2");  // WorldBoss away from the hub: only the hub
    EXPECT_EQ(current(), "View-Post");
    EXPECT_FALSE(BaseBattleDialog::LastShown());
    // Now that Post is current, the same id goes on to the battle dialog with params as its
    // battleId.
    UIRoot::JumpToFunction("2");
    ASSERT_TRUE(BaseBattleDialog::LastShown());
    EXPECT_EQ(BaseBattleDialog::LastShown()->battleId, "9001");

    UIRoot::JumpToFunction("3");  // FunctionView on the hub: its first parameter
    EXPECT_EQ(current(), "View-A");
}

TEST_F(JumpToFunctionTest, AFalseConditionShowsItsDescription) {
    // On the hub, so that the condition is all that can keep the jump from opening A.
    UIRoot::Forward("Post");
    UIRoot::JumpToFunction("4");  // no checker for "level": logged, false
    EXPECT_TRUE(logged("配置错误,未找到类型为[level]的条件"));
    EXPECT_EQ(current(), "View-Post");
    EXPECT_TRUE(shows_text("十级开放")) << "the condition's description as a toast";
    // The checker answers through a callback and receives the param column as a list, here {"10"}.
    // With it in place the same jump goes through.
    condition->RegisterChecker("level", [](const std::function<void(bool)>& r, const std::vector<std::string>& p) {
        r(p == std::vector<std::string>{"10"});
    });
    UIRoot::JumpToFunction("4");
    EXPECT_EQ(current(), "View-A");
}

}  // namespace
