// The flow manager: its phase table row by row through real frames, the
// admission mask, the completion events, the flow variables against the
// variable configuration and the built-in flow table.
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "flow/core/FlowManager.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/split_packs.h"
#include "tests/support/ui_fixture.h"
#include "tilemap/TilemapModule.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

// A runner that notes each Begin with what it saw then.
class BeginProbe : public FlowBaseItem {
    ZR_CLASS_NO_MEMBERS(BeginProbe, FlowBaseItem, "Tests.Flow.BeginProbe")

public:
    static std::vector<std::string>& trace() {
        static std::vector<std::string> t;
        return t;
    }
    std::string tag;
    void Begin() override {
        AlertLoading* mask = AlertLoading::Instance();
        const bool masked = mask && !mask->OpenIds().empty();
        trace().push_back(tag + (masked ? " begins masked" : " begins"));
    }
};

class FlowManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        eng::rt::register_class<BeginProbe>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        canvas = testing_support::use_alert_canvas();
        BeginProbe::trace().clear();
        // The manager joins the frame pump; its first pass only arms it.
        FlowManager::Instance();
        step();
    }
    std::shared_ptr<BeginProbe> Runner(const std::string& tag) {
        auto go = eng::SceneObject::create(tag);
        auto r = HotGameObjectExt::AddHotComponent<BeginProbe>(*go);
        r->tag = tag;
        return r;
    }
    static size_t OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    struct Phase {
        bool idle, canBegin;
        FlowBaseItem* current;
    };
    static void ExpectPhase(const char* row, const Phase& want) {
        SCOPED_TRACE(row);
        EXPECT_EQ(FlowManager::idle(), want.idle);
        EXPECT_EQ(FlowManager::canBegin(), want.canBegin);
        EXPECT_EQ(FlowManager::current(), want.current);
    }
    // The variable configuration of the map module, from its file.
    void UseValues(const std::string& values) {
        testing_support::ShipSplitPacks({{std::string(TilemapModule::ROOT_PATH) + "globalValueConfig.json", values}});
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {}},
                                       testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}}});
        testing_support::LoadModule<TilemapModule>()->OnEnter();
    }

    eng::Ref<eng::SceneObject> canvas;
};

TEST_F(FlowManagerTest, ThePhaseTableRowByRow) {
    auto a = Runner("a");
    auto b = Runner("b");
    int completed = 0;
    int completedOnce = 0;
    FlowManager::onCompleted().AddListener([&] { ++completed; });
    FlowManager::onCompletedOnce().AddListener([&] { ++completedOnce; });

    ExpectPhase("before entering the game", {false, false, nullptr});
    // Admitted before the game was entered: nothing begins.
    ASSERT_TRUE(FlowManager::Add(a.get()));
    step(2);
    EXPECT_TRUE(BeginProbe::trace().empty());
    FlowManager::Remove(a.get());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedOnce, 1);

    FlowManager::Instance()->Startup(eng::Json::array());
    ExpectPhase("after Startup", {true, true, nullptr});

    // Two units triggered in one frame: the first wins.
    EXPECT_TRUE(FlowManager::Add(a.get()));
    EXPECT_FALSE(FlowManager::Add(b.get()));
    ExpectPhase("runner admitted", {true, true, a.get()});
    EXPECT_EQ(OpenMasks(), 1u);
    EXPECT_FALSE(FlowManager::Instance()->maskId().empty());

    // The next frame closes the mask, then begins the runner.
    step();
    EXPECT_EQ(BeginProbe::trace(), std::vector<std::string>{"a begins"});
    EXPECT_EQ(OpenMasks(), 0u);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
    ExpectPhase("Begin called", {false, true, a.get()});
    step(3);
    EXPECT_EQ(BeginProbe::trace().size(), 1u) << "begun once";

    // The completion request: the second Begin comes in the next frame.
    FlowManager::set_idle(true);
    FlowManager::set_canBegin(false);
    ExpectPhase("completion requested", {true, false, a.get()});
    step();
    EXPECT_EQ(BeginProbe::trace(), (std::vector<std::string>{"a begins", "a begins"}));
    ExpectPhase("second Begin", {false, false, a.get()});

    // A runner that is not admitted cannot leave.
    FlowManager::Remove(b.get());
    EXPECT_EQ(completed, 1);
    ExpectPhase("a stranger's Remove", {false, false, a.get()});

    FlowManager::Remove(a.get());
    FlowManager::set_canBegin(true);
    ExpectPhase("close-down", {true, true, nullptr});
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(completedOnce, 1) << "emptied after it fired";

    // A failure answered: Remove without touching canBegin.
    ASSERT_TRUE(FlowManager::Add(b.get()));
    step();
    FlowManager::set_canBegin(false);
    FlowManager::Remove(b.get());
    ExpectPhase("failure answered", {true, false, nullptr});
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(completedOnce, 1);
}

TEST_F(FlowManagerTest, ARunnerThatLeavesBeforeItsCloseDownReleasesTheGateItClosedAndItsMask) {
    FlowManager::Instance()->Startup(eng::Json::array());
    auto a = Runner("a");
    auto b = Runner("b");
    // Torn down in its admission frame: the mask goes with it.
    ASSERT_TRUE(FlowManager::Add(a.get()));
    EXPECT_EQ(OpenMasks(), 1u);
    FlowManager::Remove(a.get());
    EXPECT_EQ(OpenMasks(), 0u);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());

    // Torn down after its completion request: the gate opens with its leave.
    ASSERT_TRUE(FlowManager::Add(a.get()));
    step();
    FlowManager::set_idle(true);
    FlowManager::CloseBeginFor(a.get());
    FlowManager::CloseBeginFor(b.get());  // not admitted: closes, holds nothing
    ExpectPhase("completion requested", {true, false, a.get()});
    FlowManager::Remove(b.get());
    ExpectPhase("a stranger's Remove", {true, false, a.get()});
    eng::destroy_now(*a->gameObject);
    ExpectPhase("torn down", {true, true, nullptr});
    ASSERT_TRUE(FlowManager::Add(b.get()));
    step();
    EXPECT_EQ(BeginProbe::trace(), (std::vector<std::string>{"a begins", "b begins"}));
}

TEST_F(FlowManagerTest, ALeaveAdmitsARunnerAddedByAListenerAndADestroyedRunnerIsNone) {
    FlowManager::Instance()->Startup(eng::Json::array());
    auto a = Runner("a");
    auto b = Runner("b");
    std::vector<bool> added;
    FlowManager::onCompleted().AddListener([&] {
        if (added.empty()) added.push_back(FlowManager::Add(b.get()));
    });
    ASSERT_TRUE(FlowManager::Add(a.get()));
    step();
    FlowManager::Remove(a.get());
    EXPECT_EQ(added, std::vector<bool>{true});
    EXPECT_EQ(FlowManager::current(), b.get()) << "admitted at once, inside the leave";
    step();
    EXPECT_EQ(BeginProbe::trace(), (std::vector<std::string>{"a begins", "b begins"}));

    // b's object goes (the map is torn down): b counts as none, and leaving
    // from its disposal still releases the manager.
    int completed = 0;
    FlowManager::onCompleted().AddListener([&] { ++completed; });
    eng::destroy_now(*b->gameObject);
    EXPECT_EQ(FlowManager::current(), nullptr);
    FlowManager::Remove(b.get());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(FlowManager::idle());
    // A destroyed runner that never left does not block the next one.
    auto c = Runner("c");
    ASSERT_TRUE(FlowManager::Add(c.get()));
    eng::destroy_now(*c->gameObject);
    auto d = Runner("d");
    EXPECT_TRUE(FlowManager::Add(d.get()));
    EXPECT_EQ(FlowManager::current(), d.get());
    FlowManager::Remove(c.get());
    EXPECT_EQ(FlowManager::current(), d.get()) << "the old runner is no longer admitted";
    EXPECT_FALSE(FlowManager::Add(nullptr));
}

TEST_F(FlowManagerTest, ClearEndsTheSessionButKeepsTheTableTheFlagAndTheEvents) {
    int built = 0;
    FlowManager::register_creators("k", {[&] {
                                             ++built;
                                             return std::make_shared<Flow>();
                                         },
                                         [&] {
                                             ++built;
                                             return std::make_shared<Flow>();
                                         }});
    FlowManager::Instance()->Startup(eng::Json::array());
    auto first = FlowManager::CreateFlows("k");
    auto a = Runner("a");
    ASSERT_TRUE(FlowManager::Add(a.get()));
    step();
    FlowManager::set_canBegin(false);
    int completed = 0;
    FlowManager::onCompleted().AddListener([&] { ++completed; });
    const auto x = FlowManager::GetValue("x");

    FlowManager::Clear();
    EXPECT_EQ(FlowManager::current(), nullptr);
    EXPECT_TRUE(FlowManager::idle());
    EXPECT_FALSE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::variables().empty());
    EXPECT_NE(FlowManager::GetValue("x"), x);
    auto again = FlowManager::CreateFlows("k");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[0], first[0]) << "the cache went, the table stayed";
    EXPECT_EQ(built, 4);
    // The listener is still there.
    auto b = Runner("b");
    ASSERT_TRUE(FlowManager::Add(b.get()));
    FlowManager::Remove(b.get());
    EXPECT_EQ(completed, 1);
}

TEST_F(FlowManagerTest, TheBuiltInTableBuildsOncePerKey) {
    int built = 0;
    auto make = [&] {
        ++built;
        return std::make_shared<Flow>();
    };
    FlowManager::register_creators("701", {make, make});
    FlowManager::register_creators("k0", {make});
    auto first = FlowManager::CreateFlows("701");
    auto second = FlowManager::CreateFlows("701");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second) << "the same flow objects for every caller";
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(FlowManager::CreateFlows("k0").size(), 1u);
    // An unknown key gives none and keeps nothing: the key registered later builds.
    EXPECT_TRUE(FlowManager::CreateFlows("999").empty());
    FlowManager::register_creators("999", {make});
    EXPECT_EQ(FlowManager::CreateFlows("999").size(), 1u);
    // More factories of a key come after its earlier ones.
    FlowManager::register_creators("k0", {make});
    FlowManager::Clear();
    EXPECT_EQ(FlowManager::CreateFlows("k0").size(), 2u);
}

TEST_F(FlowManagerTest, VariablesFromTheConfigurationAndTheEnterGameList) {
    UseValues(R"({"values":[{"name":"a","value":1},{"name":"b"},{"name":"c"},{"name":"d","value":5}]})");
    // By name: one object, at 0 whatever the configuration says, with its index.
    auto x = FlowManager::GetValue("x");
    EXPECT_EQ(FlowManager::GetValue("x"), x);
    EXPECT_EQ(x->index, -1);
    auto a = FlowManager::GetValue("a");
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(a->value, 0);

    // By index: from the configuration entry, the same object as by name.
    auto d = FlowManager::GetValue(3);
    EXPECT_EQ(d->name, "d");
    EXPECT_EQ(d->value, 5);
    EXPECT_EQ(FlowManager::GetValue("d"), d);
    EXPECT_EQ(FlowManager::GetValue(0), a) << "found by index among those made by name";

    // The enter-game list sets them; an element that is no map reads as index 0, value 0.
    a->Set(9);
    FlowManager::Instance()->Startup(eng::json::parse(R"([{"index":3,"value":7},5,{"index":1}])"));
    EXPECT_EQ(d->value, 7);
    EXPECT_EQ(a->value, 0);
    EXPECT_EQ(FlowManager::GetValue(1)->name, "b");
    EXPECT_EQ(FlowManager::GetValue(1)->value, 0);

    // An index the configuration does not hold (the server sent it): no name, 0, a warning.
    log->clear();
    FlowManager::Instance()->Startup(eng::json::parse(R"([{"index":40,"value":2},{"index":-1,"value":3}])"));
    EXPECT_EQ(FlowManager::GetValue(40)->name, "");
    EXPECT_EQ(FlowManager::GetValue(40)->value, 2);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "is not in the variable configuration"), 1);
    EXPECT_EQ(FlowManager::GetValue(-1), x) << "the unknown name has index -1";
    EXPECT_EQ(x->value, 3);
}

}  // namespace
