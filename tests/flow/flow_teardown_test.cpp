// A flow's runner torn down with its map while the flow ends: whatever stage
// its end had reached (completion asked, answer applied, inside the
// close-down), the manager is released and the next flow of a map begins.
// The map is the one-unit map the map dialog shows from its file, against
// the real game server.
#include <string>

#include "framework/EventDispatcher.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/map_host_templates.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/core/UIUtils.h"

namespace flow_testing {
namespace {

// One unit with one flow: a reward step.
constexpr const char* kOneUnitMap =
    R"({"map":{"row":8,"col":1},"units":[{"flows":[{"conditions":[],"nodes":[{"key":"获得奖励"}]}]}]})";

class FlowTeardownTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteFlowTemplates(store);
        testing_support::map_host_templates::WriteTemplates(store);
        testing_support::award_templates::WriteFile(store / (std::string(TilemapModule::ROOT_PATH) + "test/map1001.json"),
                                                    kOneUnitMap);
        ui = testing_support::StartUiRoot(store);
        alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        using testing_support::ConfigTable;
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                         {{"1001", "g1", "test/map1001", "", ""}}},
             ConfigTable{"t_language_map", {"id", "desc"}, {}},
             ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        testing_support::LoadModule<TilemapModule>();
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        dialog = UIDialog::CreateDialog<TilemapDialog>();
        Dialogs::SetTilemapDialog(dialog);
        peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", eng::Json::array()}}));
        peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"reward", eng::Json::object()}}));
        Connect();
    }
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        RpcTest::TearDown();
    }
    void Show() {
        auto state = std::make_shared<TilemapData>();
        state->Read({{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", ""}, {"records", eng::Json::array()},
                     {"player", {{"playerId", "p1"}, {"locationTileId", "-1"}}}, {"awardRecords", "0"},
                     {"findCatNum", 0}, {"findMuseumNum", 0}});
        eng::rt::Args args{eng::rt::Any::boxed(state, eng::rt::type_of<TilemapData>())};
        UIUtils::Show(dialog, &args);
        step();
    }
    TileUnitItem* Unit() const { return dialog->units.empty() ? nullptr : dialog->units[0].get(); }
    FlowItem* Runner() const { return Unit() ? static_cast<FlowItem*>(Unit()->current()) : nullptr; }
    // Taps the unit and waits until its reward step asked for the completion.
    void RunToTheCompletion() {
        const size_t asked = peer.requests_for(cmd::adv_flow_completed::kCommand).size();
        FlowItem* runner = Runner();
        ASSERT_NE(runner, nullptr);
        Unit()->DoHandler();
        ASSERT_EQ(FlowManager::current(), runner);
        ASSERT_TRUE(pump_until_frozen(
            [&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == asked + 1; }));
    }
    // The manager holds nothing of a torn-down runner: another flow begins.
    void ExpectTheNextFlowBegins() {
        EXPECT_EQ(FlowManager::current(), nullptr);
        EXPECT_TRUE(FlowManager::canBegin());
        EXPECT_TRUE(FlowManager::idle());
        EXPECT_TRUE(pump_until_frozen([] { return OpenLoadingMasks() == 0; })) << "no mask stays open";
        Show();
        FlowItem* next = Runner();
        ASSERT_NE(next, nullptr);
        const size_t started = peer.requests_for(cmd::flow_start::kCommand).size();
        Unit()->DoHandler();
        ASSERT_EQ(FlowManager::current(), next);
        EXPECT_TRUE(pump_until_frozen(
            [&] { return peer.requests_for(cmd::flow_start::kCommand).size() == started + 1 && next->doing; }))
            << "the next flow began";
        EXPECT_TRUE(pump_until_frozen([] { return FlowManager::current() == nullptr && FlowManager::canBegin(); }))
            << "and ran to its close-down";
        dialog->Unload();
    }

    testing_support::UiRootScene ui;
    eng::Ref<eng::SceneObject> alerts;
    std::shared_ptr<TilemapDialog> dialog;
};

TEST_F(FlowTeardownTest, AMapUnloadedAtAnyStageOfAFlowsEndLeavesTheManagerFreeForTheNextFlow) {
    // The map unloaded while the completion answer is on its way.
    {
        SCOPED_TRACE("completion asked");
        peer.reply_once(cmd::adv_flow_completed::kCommand,
                        Rule(Rule::Kind::Later, "", eng::Json{{"reward", eng::Json::object()}}));
        Show();
        RunToTheCompletion();
        EXPECT_FALSE(FlowManager::canBegin()) << "closed from the completion request";
        dialog->Unload();
        peer.release_later(1);
        ExpectTheNextFlowBegins();
    }
    // The map unloaded while the answer is applied (its prestige report).
    {
        SCOPED_TRACE("answer applied");
        Show();
        int reported = 0;
        EventDispatcher::Inst()->AddEventListener(EventID::Prestige_Update_Evt, EventDispatcher::Callback([&](IParam*) {
                                                      if (++reported == 1) dialog->Unload();
                                                  }),
                                                  this);
        RunToTheCompletion();
        ASSERT_TRUE(pump_until_frozen([&] { return reported == 1; }));
        EventDispatcher::Inst()->RemoveEventListenerOfObj(this);
        ExpectTheNextFlowBegins();
    }
    // Inside the close-down: a listener of the leave unloads the map.
    {
        SCOPED_TRACE("inside the close-down");
        Show();
        RunToTheCompletion();
        int left = 0;
        FlowManager::onCompletedOnce().AddListener([&] {
            ++left;
            dialog->Unload();
        });
        ASSERT_TRUE(pump_until_frozen([&] { return left == 1; }));
        ExpectTheNextFlowBegins();
    }
}

}  // namespace
}  // namespace flow_testing
