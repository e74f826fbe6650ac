// The flow model: its JSON, the kind registry's base check, the building
// operations and branch selection by markers and labels.
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TilemapModule.h"

namespace {

// A step that ends at once, leaving `result` as its code and noting its run.
class ProbeNode : public Node {
    ZR_CLASS(ProbeNode, Node, "Tests.Flow.ProbeNode")

public:
    // The text a flow map carries under "key" for this step; RegisterMembers publishes it as a
    // static field of the class.
    static std::string Command;
    int result = 0;
    std::string tag;
    // Shared by all probes and not tied to a flow, so it must be cleared before each run whose
    // trace is compared from the start.
    static std::vector<std::string>& ran() {
        static std::vector<std::string> r;
        return r;
    }
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "probe " + tag; }
    void Read(const eng::Json& r) override {
        ReadBase(r);
        tag = LogicUtils::TryGetString(r, "tag");
        result = LogicUtils::TryGetInt(r, "result");
    }
    // The base fields go first, then tag and result. The round-trip test compares the dumped text,
    // so changing this order breaks it.
    eng::Json Write() const override {
        eng::Json j = WriteBase();
        j["tag"] = tag;
        j["result"] = result;
        return j;
    }

protected:
    // Leaves RUNNING within Start, so the driver makes no Update call for a probe. The code set
    // here is what a following marker compares with its check.
    void OnStart(IStepRunner*) override {
        ran().push_back(tag);
        code = result;
        status = EStatus::SUCCESS;
    }
    EStatus OnUpdate() override { return status; }
};
std::string ProbeNode::Command = "Probe";
void ProbeNode::RegisterMembers(eng::rt::ClassBuilder<ProbeNode>& c) { c.static_field("Command", &ProbeNode::Command); }

// Stands in for a known condition kind. Its base differs from ProbeNode's, which lets the failure
// cases put a registered key into the wrong list.
class ProbeCondition : public Condition {
    ZR_CLASS(ProbeCondition, Condition, "Tests.Flow.ProbeCondition")

public:
    static std::string Command;
    std::string key() const override { return Command; }
    std::string log() const override { return "probe"; }
    bool Check(const TileUnit*) override { return true; }
};
std::string ProbeCondition::Command = "ProbeCondition";
void ProbeCondition::RegisterMembers(eng::rt::ClassBuilder<ProbeCondition>& c) {
    c.static_field("Command", &ProbeCondition::Command);
}

// Runs a flow step by step the way the flow runner does, one frame per update,
// admitted by the flow manager so that label markers find it.
class StepDriver : public FlowBaseItem, public IStepRunner {
    ZR_CLASS_NO_MEMBERS(StepDriver, FlowBaseItem, "Tests.Flow.StepDriver")

public:
    Flow* flow() const override { return f; }
    int current() const override { return index; }
    // Stops on the last deeper step, not past it, because the loop in Run still adds one. From a
    // marker at index 1 with level 0, followed by levels 1 and 0, index becomes 2 and the loop
    // goes on at 3. At the end of the list it stays on the last step.
    void PopToNext(int level) override {
        const auto& nodes = f->nodes();
        while (index + 1 < static_cast<int>(nodes.size()) && nodes[index + 1]->level > level) ++index;
    }
    // Not owned; Run sets it before the first step starts, and PopToNext reads it unchecked.
    Flow* f = nullptr;
    int index = 0;
};

// Drives every step of a flow in order without its trigger or conditions, and goes on after a step
// that fails. It keeps a reference, so the flow must outlive it.
class TestRunner {
public:
    explicit TestRunner(Flow& f) : f(f) {}
    // The status each step ended with.
    std::vector<Node::EStatus> Run() {
        auto go = eng::SceneObject::create("runner");
        auto driver = HotGameObjectExt::AddHotComponent<StepDriver>(*go);
        driver->f = &f;
        EXPECT_TRUE(FlowManager::Add(driver.get()));
        std::vector<Node::EStatus> out;
        // A reference to the driver's own index: when a marker calls PopToNext during a step, the
        // loop counter moves with it.
        int& index = driver->index;
        for (index = 0; index < static_cast<int>(f.nodes().size()); ++index) {
            Node& n = *f.nodes()[index];
            n.Start(driver.get());
            // At most ten updates, so a step that never finishes cannot hang the test; it is then
            // recorded as RUNNING.
            for (int frame = 0; frame < 10 && n.status == Node::EStatus::RUNNING; ++frame) n.Update();
            // Taken before End, so the list shows the status the step itself reached.
            out.push_back(n.status);
            n.End();
        }
        // Leaves the manager before its object is destroyed, so a test can run several flows one
        // after another.
        FlowManager::Remove(driver.get());
        eng::destroy_now(*go);
        return out;
    }
    Flow& f;
};

std::shared_ptr<ProbeNode> Probe(const std::string& tag, int result = 0) {
    auto n = std::make_shared<ProbeNode>();
    n->tag = tag;
    n->result = result;
    return n;
}
// A marker with a check and no label: its branch is the run of steps after it that are deeper than
// level.
std::shared_ptr<GroupNode> Marker(int check, int level) {
    auto g = std::make_shared<GroupNode>();
    g->check = check;
    g->level = level;
    return g;
}

class FlowModelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        eng::rt::register_class<ProbeNode>();
        eng::rt::register_class<ProbeCondition>();
        eng::rt::register_class<StepDriver>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // Rebuilt only after the probe classes are registered, so that flow maps can name them by
        // key.
        ReflectFactory::Clear();
        ReflectFactory::Init();
        ProbeNode::ran().clear();
    }
    // Mixes stored forms on purpose: trigger and reverse are strings, the last step and the last
    // condition lack optional fields, and "extra" is nested data. Each call parses a new map, so a
    // test may edit its own.
    static eng::Json FlowJson() {
        return eng::json::parse(R"({"uuid":"u-1","path":"P","name":"7","trigger":"2","id":"m1","image":"img","ui":5,
            "reverse":"true","terrian":true,"light":false,
            "nodes":[{"key":"Probe","level":1,"tag":"a","result":2},{"key":"逻辑分支","level":0,"group":"g","check":3},
                     {"key":"自定义节点","level":2}],
            "conditions":[{"key":"ProbeCondition","enable":true},{"key":"CustomCondition"}],
            "extra":{"k":[1,2]}})");
    }
};

TEST_F(FlowModelTest, ReadWriteRoundTripKeepsKeyOrderAndDropsUuid) {
    // The stored name "7" is a key of this table, so the flow shows the text while nameKey keeps
    // the key.
    testing_support::OpenConfigDb(device_root / "config.db",
                                  {testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"7", "七号"}}}});
    testing_support::LoadModule<TilemapModule>();
    Flow flow;
    flow.Read(FlowJson());
    EXPECT_EQ(flow.uuid, "u-1");
    EXPECT_EQ(flow.name, "七号");
    EXPECT_EQ(flow.nameKey, "7");
    EXPECT_EQ(flow.trigger, FlowTrigger::Target);
    EXPECT_TRUE(flow.reverse);
    ASSERT_EQ(flow.nodes().size(), 3u);
    EXPECT_EQ(flow.nodes()[0]->level, 1);
    EXPECT_TRUE(flow.conditions[0]->enable);
    EXPECT_FALSE(flow.conditions[1]->enable);  // no "enable": disabled
    // Reading does not link a condition to its flow, unlike adding one through condition().
    EXPECT_EQ(flow.conditions[0]->flow, nullptr);

    eng::Json out = flow.Write();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "name", "trigger", "id", "image", "ui", "reverse", "terrian",
                                              "light", "nodes", "conditions", "extra"}));
    // Values come out normalised: "2" becomes 2, "true" becomes true, and the missing enable is
    // written as false. The name is written as its key "7", not as the translated text.
    EXPECT_EQ(eng::json::dump(out),
              R"({"path":"P","name":"7","trigger":2,"id":"m1","image":"img","ui":5,"reverse":true,"terrian":true,)"
              R"("light":false,"nodes":[{"key":"Probe","level":1,"tag":"a","result":2},)"
              R"({"key":"逻辑分支","level":0,"group":"g","check":3},{"key":"自定义节点","level":2}],)"
              R"("conditions":[{"key":"ProbeCondition","enable":true},{"key":"CustomCondition","enable":false}],)"
              R"("extra":{"k":[1,2]}})");

    // Written form reads back to the same text; without "uuid" a fresh one is kept.
    Flow again;
    std::string fresh = again.uuid;
    again.Read(out);
    EXPECT_EQ(again.uuid, fresh);
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(eng::json::dump(again.Write()), eng::json::dump(out));
    // A name that is no table key shows as stored.
    eng::Json plain = FlowJson();
    plain["name"] = "山洞";
    Flow named;
    named.Read(plain);
    EXPECT_EQ(named.name, "山洞");
}

TEST_F(FlowModelTest, HostileOrIncompleteFlowMapsFailTheRead) {
    struct Case {
        const char* what;
        std::function<void(eng::Json&)> change;
    };
    const std::vector<Case> cases = {
        {"trigger not a number", [](eng::Json& j) { j["trigger"] = "x"; }},
        {"unknown step key", [](eng::Json& j) { j["nodes"][0]["key"] = "nothing"; }},
        {"condition among steps", [](eng::Json& j) { j["nodes"][0]["key"] = "ProbeCondition"; }},
        {"step among conditions", [](eng::Json& j) { j["conditions"][0]["key"] = "Probe"; }},
        {"no nodes", [](eng::Json& j) { j.erase("nodes"); }},
        {"no conditions", [](eng::Json& j) { j.erase("conditions"); }},
        {"nodes not a list", [](eng::Json& j) { j["nodes"] = "x"; }},
    };
    // Every case starts from a readable map and makes one change, so a throw can be put down to
    // that change.
    for (const auto& c : cases) {
        eng::Json j = FlowJson();
        c.change(j);
        Flow flow;
        EXPECT_ANY_THROW(flow.Read(j)) << c.what;
    }
    // The wrong base fails with the unknown key's error, naming the key.
    eng::Json j = FlowJson();
    j["nodes"][0]["key"] = "ProbeCondition";
    Flow flow;
    // Caught by hand because the message is checked as well as the type; an exception of another
    // type leaves the handler and fails the test.
    try {
        flow.Read(j);
        FAIL() << "read passed";
    } catch (const eng::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("ProbeCondition"), std::string::npos);
    }
    // A stored null trigger reads as 0.
    eng::Json n = FlowJson();
    n["trigger"] = nullptr;
    Flow nulled;
    nulled.Read(n);
    EXPECT_EQ(nulled.trigger, FlowTrigger::None);
}

TEST_F(FlowModelTest, MarkersRunOnlyTheBranchTheDecidingStepChose) {
    {
        Flow flow;
        // The decider ends with code 1. The marker with check 0 does not match and skips "first",
        // the marker with check 1 lets "second" run, and "last" at level 0 belongs to no branch.
        flow.Insert(0, Probe("decide", 1));
        flow.Insert(1, Marker(0, 0));
        auto a = Probe("first");
        a->level = 1;
        flow.Insert(2, a);
        flow.Insert(3, Marker(1, 0));
        auto b = Probe("second");
        b->level = 1;
        flow.Insert(4, b);
        flow.Insert(5, Probe("last"));
        TestRunner(flow).Run();
        EXPECT_EQ(ProbeNode::ran(), (std::vector<std::string>{"decide", "second", "last"}));
    }
    {
        // Two markers in a row both compare with the choice; -1 skips every branch.
        for (int decided : {1, -1}) {
            ProbeNode::ran().clear();
            Flow flow;
            auto d = Probe("decide", decided);
            flow.Insert(0, d);
            // With 1 decided, this marker fails but skips nothing, since the next step is a marker
            // at the same level 0. That one still sees the 1 and lets "one" run; with -1 it fails
            // too and skips "one".
            flow.Insert(1, Marker(0, 0));
            flow.Insert(2, Marker(1, 0));
            auto b = Probe("one");
            b->level = 1;
            flow.Insert(3, b);
            flow.Insert(4, Probe("after"));
            TestRunner(flow).Run();
            if (decided == 1)
                EXPECT_EQ(ProbeNode::ran(), (std::vector<std::string>{"decide", "one", "after"}));
            else
                EXPECT_EQ(ProbeNode::ran(), (std::vector<std::string>{"decide", "after"}));
        }
    }
}

TEST_F(FlowModelTest, BuildingOperationsAndLabelMarkers) {
    Flow flow;
    // GroupStart puts its marker at the current level and makes the following steps one deeper;
    // GroupEnd goes back up.
    flow.Append(Probe("top")).GroupStart("win").Append(Probe("in")).GroupEnd().Append(Probe("out"));
    ASSERT_EQ(flow.nodes().size(), 4u);
    EXPECT_EQ(flow.nodes()[1]->level, 0);  // the label marker
    EXPECT_EQ(flow.nodes()[2]->level, 1);
    EXPECT_EQ(flow.nodes()[3]->level, 0);
    flow.AppendCallback([](const Flow::Callback& done) { done(true); }, "");
    EXPECT_EQ(std::dynamic_pointer_cast<CustomNode>(flow.nodes()[4])->name, "");

    // Nested groups: a mismatch inside skips to the next top-level step.
    Flow nested;
    // The levels are a 0, a1 1, b 1, b1 2, a2 1, top 0. Both groups are closed, so the building
    // level is 0 again and the mismatch at "b" skips everything deeper than 0: a2 goes as well as
    // b1.
    nested.GroupStart("a").Append(Probe("a1")).GroupStart("b").Append(Probe("b1")).GroupEnd().Append(Probe("a2"));
    nested.GroupEnd().Append(Probe("top"));
    nested.group = "a";
    TestRunner(nested).Run();
    EXPECT_EQ(ProbeNode::ran(), (std::vector<std::string>{"a1", "top"}));

    // Two GroupStart and no GroupEnd: level 2 at run time, nothing is deeper.
    ProbeNode::ran().clear();
    Flow open;
    // Neither label matches "other", yet both steps run: x1 is at level 1 and y1 at 2, and a skip
    // from level 2 only passes steps deeper than that.
    open.GroupStart("x").Append(Probe("x1")).GroupStart("y").Append(Probe("y1"));
    open.group = "other";
    TestRunner(open).Run();
    EXPECT_EQ(ProbeNode::ran(), (std::vector<std::string>{"x1", "y1"}));

    // A callback false at once ends the step in FAIL in its start frame; a
    // custom step read from a file (no action) ends in SUCCESS.
    Flow custom;
    custom.AppendCallback([](const Flow::Callback& done) { done(false); }, "n");
    auto fromFile = std::make_shared<CustomNode>();
    custom.Append(fromFile);
    auto statuses = TestRunner(custom).Run();
    // Two entries also show that the driver went on to the second step after the first had failed.
    EXPECT_EQ(statuses, (std::vector<Node::EStatus>{Node::EStatus::FAIL, Node::EStatus::SUCCESS}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "自定义节点 without action: skipped"));

    // Added conditions are owned and enabled; the predicate property wraps.
    bool pass = false;
    // The predicate captures pass by reference and is called at each Check, so the answer follows
    // the later change.
    custom.condition([&] { return pass; });
    ASSERT_EQ(custom.conditions.size(), 1u);
    EXPECT_EQ(custom.conditions[0]->flow, &custom);
    EXPECT_TRUE(custom.conditions[0]->enable);
    EXPECT_FALSE(custom.conditions[0]->Check(nullptr));
    pass = true;
    EXPECT_TRUE(custom.conditions[0]->Check(nullptr));
}

TEST_F(FlowModelTest, MarkerMaintenance) {
    Flow flow;
    auto decider = Probe("d");
    flow.Append(decider).Append(Probe("after"));
    auto g1 = Marker(0, 0);
    auto g2 = Marker(1, 0);
    flow.AddGroup(g1, 0);
    EXPECT_EQ(flow.nodes()[1], g1);
    // Fill g1's branch with three steps, then add g2: it goes after the branch.
    for (int i = 0; i < 3; ++i) {
        auto s = Probe("b" + std::to_string(i));
        s->level = 1;
        flow.Insert(2, s);
    }
    // Adding a marker the flow already holds changes nothing: d, g1, three branch steps and
    // "after" are still 6.
    flow.AddGroup(g1, 0);
    EXPECT_EQ(flow.nodes().size(), 6u);
    // The search from step 0 passes g1 at index 1 and its branch at 2 to 4, so g2 lands at 5 and
    // "after" moves to 6.
    flow.AddGroup(g2, 0);
    ASSERT_EQ(flow.nodes().size(), 7u);
    EXPECT_EQ(flow.nodes()[5], g2);
    EXPECT_EQ(flow.nodes()[6]->log(), "probe after");
    // Takes the marker and its three branch steps, 7 - 4 = 3, leaving d, g2 and "after".
    flow.RemoveGroup(g1);
    ASSERT_EQ(flow.nodes().size(), 3u);
    EXPECT_EQ(flow.nodes()[1], g2);

    // A marker whose branch ends at a shallower step keeps that step.
    Flow outer;
    auto g = Marker(0, 1);
    auto deep = Probe("deep");
    deep->level = 2;
    auto shallow = Probe("shallow");
    shallow->level = 0;
    auto later = Probe("later");
    later->level = 1;
    outer.Insert(0, g);
    outer.Insert(1, deep);
    outer.Insert(2, shallow);
    outer.Insert(3, later);
    // The marker is at level 1, so only "deep" at 2 belongs to its branch. Removal ends at
    // "shallow", level 0, and "later" behind it stays too.
    outer.RemoveGroup(g);
    ASSERT_EQ(outer.nodes().size(), 2u);
    EXPECT_EQ(outer.nodes()[0], shallow);
}

}  // namespace
