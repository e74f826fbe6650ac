#pragma once
// The battle set-up against the real game server: the engine with every class
// registered and the script pump started, the local player "p1", a
// configuration database made from tables, the battle module loaded from it,
// and a battle field of a chosen mode.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/BattleFieldController.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "sdk/TASDK.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"

namespace testing_support {

class BattleModuleRig : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        StartScriptDomain();
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
    }

    // A new database file each time, so a test can change the configuration
    // under a module that keeps what it read.
    void OpenConfig(const std::vector<ConfigTable>& tables) {
        OpenConfigDb(device_root / ("config" + std::to_string(++_dbCount) + ".sqlite"), tables);
    }
    std::shared_ptr<BattleModule> Module() { return LoadModule<BattleModule>(); }

    // A live battle field of that mode.
    std::shared_ptr<BattleLogic::BattleFieldController> Field(BattleLogic::BattleMode mode) {
        auto host = eng::SceneObject::create("BattleField");
        auto field = HotGameObjectExt::AddHotComponent<BattleLogic::BattleFieldController>(*host);
        field->SetBattleMode(mode);
        return field;
    }

private:
    int _dbCount = 0;
};

}  // namespace testing_support
