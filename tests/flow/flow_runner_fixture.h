#pragma once
// The flow runner on a built map against the real game server: the map
// module with map "1001" shown, the flow manager after enter-game, a built
// 8 x 10 tile map, the runner and overlay templates, and test-only step kinds
// that note what they do (with the frame) and add batch parts the way the
// reward, variable and switch steps do.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "flow/core/Flow.h"
#include "flow/FlowItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "sdk/TASDK.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/flow_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/tilemap_grid.h"
#include "tests/support/ui_root.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"

namespace flow_testing {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}
inline int Frame() { return static_cast<int>(HotBehaviour::frameCount); }
// Loading-mask requests still open.
inline size_t OpenLoadingMasks() {
    AlertLoading* mask = AlertLoading::Instance();
    return mask ? mask->OpenIds().size() : 0;
}

// A step that notes its start, updates and end with the frame. It succeeds
// at once, after `updates` updates, or fails; it may add a batch part whose
// handler notes the answer part and completes at once or when told.
class ProbeStep : public Node {
    ZR_CLASS_NO_MEMBERS(ProbeStep, Node, "Tests.Flow.ProbeStep")

public:
    enum class Part { None, ChangeValue, Reward, Switch };
    std::string tag;
    int updates = 0;
    bool fails = false;
    Part part = Part::None;
    bool holdDone = false;  // the handler completes only when `release` runs
    int popTo = -1;         // a level: skips the branch that follows, as a marker does
    std::function<void()> release;

    std::string key() const override { return "probe"; }
    bool enable() const override { return true; }
    std::string log() const override { return "probe " + tag; }
    void Read(const eng::Json& reader) override { ReadBase(reader); }
    eng::Json Write() const override { return WriteBase(); }

protected:
    void OnStart(IStepRunner* item) override {
        Trace().push_back("start " + tag + " @" + std::to_string(Frame()));
        seen_ = 0;
        if (auto* runner = dynamic_cast<FlowBaseItem*>(item)) AddPart(*runner, item->current());
        if (popTo >= 0) {
            item->PopToNext(popTo);
            Trace().push_back("current " + std::to_string(item->current()));
        }
        if (fails) status = EStatus::FAIL;
        else if (updates == 0) status = EStatus::SUCCESS;
    }
    EStatus OnUpdate() override {
        Trace().push_back("update " + tag + " @" + std::to_string(Frame()));
        return ++seen_ >= updates ? EStatus::SUCCESS : EStatus::RUNNING;
    }
    void OnEnd() override { Trace().push_back("end " + tag + " @" + std::to_string(Frame())); }

private:
    BatchHandler Handler(const std::string& name) {
        return [this, name](const eng::Json& answer, std::function<void()> done) {
            Trace().push_back("apply " + name + " " + answer.dump());
            if (holdDone) release = done;
            else done();
        };
    }
    void AddPart(FlowBaseItem& runner, int index) {
        switch (part) {
            case Part::None: break;
            case Part::ChangeValue: {
                const std::string name = "changeValue" + std::to_string(index);
                runner.SetPart(name, {{"index", 0}, {"value", 3}}, Handler(name));
                break;
            }
            case Part::Reward:
                runner.AddReward({{"rewards", "1,2,100"}, {"index", index}}, Handler("reward " + tag));
                break;
            case Part::Switch: runner.SetPart("Switch", {{"mapId", "1001"}, {"value", 1}}, Handler("Switch")); break;
        }
    }
    int seen_ = 0;
};

inline std::shared_ptr<ProbeStep> Probe(const std::string& tag, int level = 0) {
    auto p = std::make_shared<ProbeStep>();
    p->tag = tag;
    p->level = level;
    return p;
}

// Whether any map in `j`, at any depth, holds `key`.
inline bool HoldsKey(const eng::Json& j, const std::string& key) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() == key || HoldsKey(it.value(), key)) return true;
    } else if (j.is_array()) {
        for (const auto& e : j)
            if (HoldsKey(e, key)) return true;
    }
    return false;
}

inline std::vector<std::string> Keys(const eng::Json& j) {
    std::vector<std::string> out;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

// The completion batch of the old man's talk (map 1001) run from its start
// by the unit `uid`: its four parts, in order, with their fields.
inline void ExpectOldManCompletionBatch(const eng::Json& batch, const std::string& uid) {
    EXPECT_EQ(Keys(batch), (std::vector<std::string>{"changeValue0", "reward", "Switch", "complete"}));
    EXPECT_EQ(batch["changeValue0"], (eng::Json{{"index", 0}, {"value", 3}}));
    EXPECT_EQ(batch["reward"], (eng::Json{{"0",
                                           {{"rewards", "1,2,100"}, {"uid", uid}, {"flow", 0}, {"index", 1},
                                            {"code", -1}, {"tileUid", uid}}}}));
    EXPECT_EQ(batch["Switch"], (eng::Json{{"mapId", "1001"}, {"id", uid}, {"value", 1}}));
    EXPECT_EQ(batch["complete"], (eng::Json{{"uid", uid}, {"flow", 0}, {"id", "npc_oldman"}, {"map", "1001"}}));
}

class FlowRunnerTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        const auto store = device_root / "Resources";
        testing_support::WriteFlowTemplates(store);
        // Flows that end in the main city: its scene, and its two answers.
        testing_support::maincity_templates::WriteMainCityScene(store);
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", eng::Json{{"playerMainCityData", {{"buildings", eng::Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
        using testing_support::award_templates::WriteFile;
        const std::string config = TilemapModule::ROOT_PATH;
        WriteFile(store / (config + "test/map1001.json"), MapFileText());
        ui = testing_support::StartUiRoot(store);
        eng::rt::register_class<ProbeStep>();
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}}});
        module = testing_support::LoadModule<TilemapModule>();
        auto state = std::make_shared<TilemapData>();
        state->Read(eng::json::parse(
            R"({"id":"1001","toggles":[],"tiles":"45","records":[],"player":{},"awardRecords":"","findCatNum":0,"findMuseumNum":0})"));
        module->LoadMap(state);
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        grid = testing_support::BuildTestTileMap(8, 10);
        Trace().clear();
        Connect();
    }

    // The file of map "1001", read once per process run of the map module.
    virtual std::string MapFileText() const {
        return R"({"map":{"id":"1001","row":8,"col":10},"terrains":"","units":[]})";
    }
    // A unit on `tile` with `flows`, bound to a new view on the map.
    std::shared_ptr<TileUnitItem> View(std::vector<std::shared_ptr<Flow>> flows, int tile = 45,
                                       const std::string& uid = "u-0002") {
        auto unit = TileUnit::Create(tile);
        unit->uid = uid;
        unit->flows = std::move(flows);
        auto go = eng::SceneObject::create("unit");
        auto& rect = go->add<eng::LayoutRect>();
        rect.set_anchor_min({0.5f, 0});
        rect.set_anchor_max({0.5f, 0});
        rect.set_pivot({0.5f, 0});
        rect.set_size_delta({64, 64});
        auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*go);
        view->BindTileUnit(unit);
        return view;
    }
    static std::shared_ptr<Flow> MakeFlow(std::vector<std::shared_ptr<Node>> steps,
                                          FlowTrigger trigger = FlowTrigger::Click) {
        auto flow = std::make_shared<Flow>();
        flow->name = "老人";
        flow->id = "npc_oldman";
        flow->image = "npc/oldman";
        flow->trigger = trigger;
        for (auto& s : steps) {
            const int level = s->level;
            flow->Append(s);
            s->level = level;
        }
        return flow;
    }
    static FlowItem* RunnerOf(TileUnitItem& view, size_t i = 0) {
        return static_cast<FlowItem*>(view.items().at(i).get());
    }
    // Triggers the view and lets the manager begin it; the start request is
    // answered with `records`, and the frames then stand still until the
    // runner has taken the answer.
    void StartWith(TileUnitItem& view, const eng::Json& records = eng::Json::array()) {
        peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", records}}));
        view.DoHandler();
        ASSERT_TRUE(pump_until_frozen([&] { return RunnerOf(view)->doing; }));
    }
    // No request carried a handler key, at any depth.
    void ExpectNoCallbackKeys() {
        for (const auto& r : Sent()) {
            EXPECT_FALSE(HoldsKey(r, "callBack")) << r.dump();
            EXPECT_FALSE(HoldsKey(r, "callback")) << r.dump();
        }
    }

    testing_support::UiRootScene ui;
    std::shared_ptr<TilemapModule> module;
    testing_support::TestTileMap grid;
};

}  // namespace flow_testing
