#pragma once
// The settlement panel against the real game server: its template and its
// items' templates with every field the panel binds (sections hidden, their
// containers shown), language texts "L<id>", and the views the exit returns
// between. Panels are made directly on the UI panel with a record.
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleSettlementCtrl.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRObjectFinder.h"
#include "net/RpcClient.h"
#include "player/ResourceData.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/settlement_templates.h"

namespace settlement_testing {

using namespace battle_setup_testing;
namespace tpl = testing_support::award_templates;
using eng::Json;
using namespace testing_support::settlement_templates;


class SettlementTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& id) { return "L" + id; });
        WriteSettlementTemplates(store());
        testing_support::WriteAwardTemplates(store());
        UtilResManager::InitResManager();
        UIRoot::Forward(HomeView::Command);
        UIRoot::Forward(EndlessCaveSceneCtrl::Command);
        pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == EndlessCaveSceneCtrl::Command; });
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        BattleSetupTest::TearDown();
    }
    // A record of `mode` and `result`, with the local cards c1 and c2.
    std::shared_ptr<BSettlementData> Record(BattleMode mode, BattleResult result, Json params = Json::object()) {
        auto data = std::make_shared<BSettlementData>();
        data->battleID = "B1";
        data->mode = mode;
        data->result = result;
        data->dicParams = std::move(params);
        data->cards = {Card("c1"), Card("c2")};
        data->playerLevel = 12;
        data->isMainPlayer = true;
        return data;
    }
    std::shared_ptr<BattleSettlementCtrl> Panel(std::shared_ptr<BSettlementData> data) {
        auto panel = BattleSettlementCtrl::Show(std::move(data), ui.panel.get());
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // The sections shown, in SectionNames order.
    static std::vector<std::string> Shown(const BattleSettlementCtrl& panel) {
        std::vector<std::string> shown;
        for (const char* name : SectionNames()) {
            eng::SceneObject* go = ZRObjectFinder::FindChild(panel.gameObject.get(), name);
            if (go && go->active_self()) shown.push_back(name);
        }
        return shown;
    }
    // The settlement requests the peer got.
    std::vector<Json> Settlements() {
        std::vector<Json> out;
        for (auto& r : Sent())
            if (r["rpcCmd"].get<std::string>().rfind("main.logic_battle_settlement.", 0) == 0) out.push_back(r);
        return out;
    }
    // Waits for the reply of the one settlement request sent.
    void Replied(const std::shared_ptr<BattleSettlementCtrl>&) {
        pump_until([] { return rpcPending() == 0; });
    }
    static int rpcPending() { return RpcClient::inst() ? RpcClient::inst()->PendingCount() : 0; }
    static int ChildCount(const eng::Ref<eng::SceneObject>& go) {
        return go ? static_cast<int>(go->transform().child_count()) : -1;
    }
};

}  // namespace settlement_testing
