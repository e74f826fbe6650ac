// The UI component base: argument binding, the life cycle and its events, the
// conventional children, and the selection model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"
#include "ui/core/UIView.h"

namespace {

// Written by Life's hooks and by the listeners of the life cycle test. It outlives a test, so
// SetUp empties it; leftovers would shift the indexes checked there.
std::vector<std::string> trace;

class BoundBase : public UIBase {
    ZR_CLASS(BoundBase, UIBase, "Tests.BoundBase")

protected:
    std::string inherited = "unset";  // protected: bound on derived classes
private:
    std::string hidden = "unset";  // private to the base: not bound on derived ones
};
void BoundBase::RegisterMembers(eng::rt::ClassBuilder<BoundBase>& c) {
    (void)c;
    // Positions 0 and 1 belong to Bound and 2 to no field, so in the first case below the third
    // element, 0, goes nowhere and the fourth, "i", lands in inherited.
    UIParamAttribute::Mark(3, &BoundBase::inherited, "inherited", UIParamAccess::Protected);
    UIParamAttribute::Mark(4, &BoundBase::hidden, "hidden", UIParamAccess::Private);
}

class Bound : public BoundBase {
    ZR_CLASS(Bound, BoundBase, "Tests.Bound")

public:
    std::string open = "unset";  // public: never bound
    int binds = 0;
    std::string first = "unset";
    int second = -1;
    std::string Inherited() const { return inherited; }

protected:
    void OnBind() override { ++binds; }
};
void Bound::RegisterMembers(eng::rt::ClassBuilder<Bound>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &Bound::first, "first");
    UIParamAttribute::Mark(1, &Bound::second, "second");
    // Shares position 0 with first: if public fields were bound, open would receive the same value
    // instead of staying "unset".
    UIParamAttribute::Mark(0, &Bound::open, "open", UIParamAccess::Public);
}

class Life : public UIBase {
    ZR_CLASS_NO_MEMBERS(Life, UIBase, "Tests.Life")

protected:
    void OnCreate() override { trace.push_back("OnCreate"); }
    // A zero or negative dt leaves a different entry, so the check for "OnUpdate" also proves that
    // time has passed.
    void OnUpdate(float dt) override { trace.push_back(dt > 0 ? "OnUpdate" : "OnUpdate without time"); }
    void OnDispose() override { trace.push_back("OnDispose"); }
};

class UiBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        RegisterAllClasses();
        eng::rt::register_class<Bound>();
        eng::rt::register_class<Life>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
    }
    template <class T>
    std::shared_ptr<T> make(const std::string& name = "UI") {
        auto go = eng::SceneObject::create(name);
        return HotGameObjectExt::AddHotComponent<T>(*go);
    }
};

TEST_F(UiBaseTest, BindCopiesTheMarkedFieldsByPosition) {
    using eng::rt::Any;
    struct Case {
        const char* what;
        eng::rt::Args args;
        std::string first;
        int second;
        std::string inherited;
    };
    // An element without a field, such as the 9, is ignored, and a field without an element keeps
    // its initial value. A null element does count: it changes first from "unset" to "".
    const std::vector<Case> cases = {
        {"more elements than fields", {Any(std::string("a")), Any(2), Any(0), Any(std::string("i")), Any(std::string("h")), Any(9)}, "a", 2, "i"},
        {"fewer elements", {Any(std::string("a"))}, "a", -1, "unset"},
        {"a null element is stored", {Any(), Any(5)}, "", 5, "unset"},
    };
    for (const auto& c : cases) {
        auto b = make<Bound>();
        b->Bind(c.args);
        EXPECT_EQ(b->first, c.first) << c.what;
        EXPECT_EQ(b->second, c.second) << c.what;
        EXPECT_EQ(b->Inherited(), c.inherited) << c.what;
        EXPECT_EQ(b->open, "unset") << c.what << ": public fields are never bound";
        EXPECT_EQ(b->binds, 1) << c.what;
    }
}

// Fields are written one by one with no rollback: "a" is already stored when the string meets the
// int field, and the error leaves before OnBind.
TEST_F(UiBaseTest, AMismatchKeepsEarlierFieldsAndSkipsOnBind) {
    auto b = make<Bound>();
    EXPECT_THROW(b->Bind(eng::rt::Args{eng::rt::Any(std::string("a")), eng::rt::Any(std::string("not a number"))}),
                 eng::Exception);
    EXPECT_EQ(b->first, "a");
    EXPECT_EQ(b->second, -1);
    EXPECT_EQ(b->binds, 0);
}

TEST_F(UiBaseTest, BindingNullIsAnAssertion) {
    auto b = make<Bound>();
    try {
        // No array at all, unlike the case above of an array whose first element is null, which
        // binds.
        b->Bind(nullptr);
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "ASSERT ERROR: 不允许传1个null。 如果必须传则传两个null进来，才能被认为是数组。");
    }
    EXPECT_EQ(b->binds, 0);
}

TEST_F(UiBaseTest, TheLifeCycleRunsHooksThenEvents) {
    auto go = eng::SceneObject::create("UI");
    // Inactive while the component is added, so creation waits for set_active(true) and the first
    // listener can subscribe in time.
    go->set_active(false);
    auto ui = HotGameObjectExt::AddHotComponent<Life>(*go);
    ui->onCreate.AddListener([] { trace.push_back("onCreate"); });
    go->set_active(true);
    // Creation is over by now and the event is not replayed; a replay would take the place of
    // "OnUpdate" at trace[2].
    ui->onCreate.AddListener([] { trace.push_back("late onCreate"); });
    ui->onUpdate.AddListener([](float) { trace.push_back("onUpdate"); });
    ui->onDispose.AddListener([] { trace.push_back("onDispose"); });
    step(3);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "OnCreate");
    EXPECT_EQ(trace[1], "onCreate");
    EXPECT_EQ(trace[2], "OnUpdate");
    EXPECT_EQ(trace[3], "onUpdate");
    trace.clear();
    ui->Dispose();
    step();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "onDispose");
    // The hook has to come directly before the event, so the last two entries are compared from
    // the end; others may precede them.
    EXPECT_EQ(trace[trace.size() - 2], "OnDispose");
    EXPECT_EQ(ui->onUpdate.Count(), 0) << "onUpdate is dropped before the onDispose subscribers run";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late onCreate"), 0);
}

TEST_F(UiBaseTest, TheConventionalChildren) {
    auto ui = make<UIBase>();
    ui->set_title("no child");  // missing children: nothing
    ui->set_reddot(true);
    auto title = eng::SceneObject::create("title", &ui->gameObject->transform());
    auto& text = title->add<eng::Text>();
    auto dot = eng::SceneObject::create("reddot", &ui->gameObject->transform());
    ui->set_title("标题");
    ui->set_reddot(false);
    EXPECT_EQ(text.text, "标题");
    EXPECT_FALSE(dot->active_self());
    std::string url;
    // Takes the place of the image loader and only notes the url it is given, so no atlas is
    // needed.
    UIBase::SetImageUrlHook([&](eng::SceneObject&, const std::string& u) { url = u; });
    ui->set_icon("atlas/none");
    EXPECT_EQ(url, "") << "no icon child";
    eng::SceneObject::create("icon", &ui->gameObject->transform());
    ui->set_icon("atlas/sprite");
    EXPECT_EQ(url, "atlas/sprite");
}

TEST(UIControllerTest, SubscribersSeeTheNewValueBeforeTheIndexChanges) {
    UIController c({"up", "down", "disabled", "over"});
    std::vector<std::string> told;
    c.onValueChanged.AddListener([&](const std::string& v) {
        told.push_back(v);
        // A listener has to use the value it is handed, since the controller still reports the old
        // selection while it runs.
        EXPECT_EQ(c.selectedIndex(), 0);
    });
    c.set_selectedValue("down");
    EXPECT_EQ(told, std::vector<std::string>{"down"});
    EXPECT_EQ(c.selectedIndex(), 1);
    // Valid indexes run from 0 to 3, so -1 and 4 fall outside, and 1 is already selected. None of
    // them, nor the unknown value "left" below, notifies.
    for (int i : {-1, 4, 1}) c.set_selectedIndex(i);  // out of range, or unchanged
    c.set_selectedValue("left");
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(c.selectedValue(), "down");
}

}  // namespace
