// The older field controller: one object kept across loads while it lives,
// gone after DestroySelf, and its army request.
#include <gtest/gtest.h>

#include "modes/maincity/MainCityFiledController.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/ui_root.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;

class MainCityFieldTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
    }
    testing_support::UiRootScene ui;
};

TEST_F(MainCityFieldTest, InstanceMakesOneKeptObjectAndDestroySelfLeavesNone) {
    auto first = MainCityFiledController::Instance();
    ASSERT_TRUE(first && first->gameObject);
    EXPECT_EQ(first->gameObject->name(), MainCityFiledController::kObjectName);
    EXPECT_TRUE(first->gameObject->persistent());
    EXPECT_EQ(MainCityFiledController::Instance(), first);
    EXPECT_EQ(first->CurrentMapId(), 100);
    EXPECT_EQ(first->_moveTargetTileId, -1);
    EXPECT_EQ(first->LoadRectDeltaTileCount, 2);
    first->DestroySelf();
    step();
    EXPECT_EQ(eng::Scenes::find(MainCityFiledController::kObjectName), nullptr);
    EXPECT_TRUE(IsNone(first));
    auto second = MainCityFiledController::Instance();
    EXPECT_NE(second, first) << "a new one after the old went";
    second->DestroySelf();
    step();
    EXPECT_EQ(eng::Scenes::find(MainCityFiledController::kObjectName), nullptr);
}

TEST_F(MainCityFieldTest, TheArmyRequestNamesMap100ItsBirthTileAndNoWayPoint) {
    Connect();
    auto field = MainCityFiledController::Instance();
    field->_mapInitbornTileId = 42;
    peer.reply(MainCityFiledController::kArmyCommand, Rule(Rule::Kind::Now, "ERROR"));
    field->GetAdvPlayerArmyInfo();
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(MainCityFiledController::kArmyCommand).empty(); }));
    const auto sent = peer.requests_for(MainCityFiledController::kArmyCommand);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"mapId", 100}, {"bornTileId", 42}, {"toWayPointTileId", -1}}));
    step();
    EXPECT_FALSE(field->PlayerArmyCtrl()) << "an error is ignored";
    field->DestroySelf();
}

}  // namespace
