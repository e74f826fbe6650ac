#pragma once
// The settlement panel against the real game server: its template and its
// items' templates with every field the panel binds (sections hidden, their
// containers shown), language texts "L<id>", and the views the exit returns
// between. Panels are made directly on the UI panel with a record.
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleSettlementCtrl.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRObjectFinder.h"
#include "net/RpcClient.h"
#include "player/ResourceData.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/award_templates.h"

namespace settlement_testing {

using namespace battle_setup_testing;
namespace tpl = testing_support::award_templates;
using eng::Json;

inline const std::vector<const char*>& SectionNames() {
    static const std::vector<const char*> names = {
        "victoryPanel", "OverPanel", "FailurePanel", "BtnsAnchor", "DefaultVictoryAwardPanel", "ArenaVictoryPanel",
        "AvtivityVictoryAwardPanel", "TimeOutPannel", "ActivityBloodGo", "cooperateVictoryPanel", "JianTou"};
    return names;
}

inline Json SettlementTemplate() {
    Json refs = Json::object(), children = Json::array();
    for (const char* name : SectionNames()) {
        refs[name] = tpl::Ref(name);
        children.push_back(tpl::Plain(name, name, false));
    }
    for (const char* name : {"failItemCon", "timeOutItemCon", "PlayerExpAwardGo", "HeroCardExpUpGo",
                             "CommondBattleAwardGo", "PlayersDamageGo", "ActivityBattleAwardGo", "ArenaNowRankInfo",
                             "TopLine", "ArenaDailyRankAwardGo", "ArenaFixedAwardGo", "ArenaFailContent",
                             "cooperateAwardAnchor", "content"}) {
        refs[name] = tpl::Ref(name);
        children.push_back(tpl::Plain(name, name));
    }
    for (const char* name : {"bloodText", "ArenaFixedAwardText", "ArenaDailyRankAwardText", "MyRank", "UpRank",
                             "txtCooperateAwardPercent"}) {
        refs[name] = tpl::Ref(name);
        children.push_back(tpl::Label(name, name));
    }
    refs["bloodSlider"] = tpl::Ref("bloodSlider");
    children.push_back(tpl::Node("bloodSlider", {tpl::Rect(), tpl::Type("Slider")}, {}, "bloodSlider"));
    refs["BattleDataBtn"] = tpl::Ref("BattleDataBtn");
    children.push_back(
        tpl::Node("BattleDataBtn", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "BattleDataBtn"));
    return tpl::Node("BattleSettlement", {tpl::Rect(), tpl::Script("BattleSettlementCtrl", refs)}, children);
}

inline Json FailItemTemplate() {
    return tpl::Node("BattleFailItem",
                     {tpl::Rect(), tpl::Script("BattleFailItemCtrl", {{"Title", tpl::Ref("title")}, {"Logo", tpl::Ref("logo")}})},
                     {tpl::Label("Title", "title"), tpl::Image("Logo", "logo")});
}

inline Json ExpeditionItemTemplate() {
    return tpl::Node("BattleEndExpeditionCardItem",
                     {tpl::Rect(), tpl::Script("BattleEndExpeditionCardItem",
                                               {{"goCard", tpl::Ref("card")}, {"hpSlider", tpl::Ref("hp")},
                                                {"txtCd", tpl::Ref("cd")}})},
                     {tpl::Plain("goCard", "card"), tpl::Node("hpSlider", {tpl::Rect(), tpl::Type("Slider")}, {}, "hp"),
                      tpl::Label("txtCd", "cd")});
}

inline Json DamageRowTemplate() {
    return tpl::Node("PVEPlayerDamageRecord",
                     {tpl::Rect(), tpl::Script("PVEPlayerDamageRecordCtrl",
                                               {{"headContainer", tpl::Ref("heads")}, {"addFriend", tpl::Ref("friend")},
                                                {"nameTxt", tpl::Ref("name")}, {"damageTxt", tpl::Ref("damage")},
                                                {"slider", tpl::Ref("slider")}, {"LogoIsMe", tpl::Ref("me")}})},
                     {tpl::Plain("headContainer", "heads"), tpl::Plain("addFriend", "friend", false),
                      tpl::Label("nameTxt", "name"), tpl::Label("damageTxt", "damage"),
                      tpl::Node("slider", {tpl::Rect(), tpl::Type("Slider")}, {}, "slider"),
                      tpl::Plain("LogoIsMe", "me", false)});
}

// Writes the templates into a built-in store.
inline void WriteSettlementTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, std::string(BattleSettlementCtrl::kPath) + ".prefab", SettlementTemplate());
    tpl::WriteTemplate(store, std::string(BattleFailItemCtrl::kPath) + ".prefab", FailItemTemplate());
    tpl::WriteTemplate(store, std::string(BattleEndExpeditionCardItem::kPath) + ".prefab", ExpeditionItemTemplate());
    tpl::WriteTemplate(store, std::string(PVEPlayerDamageRecordCtrl::kPath) + ".prefab", DamageRowTemplate());
    for (const char* icon : {"damage", "BearingDamage", "AddHp", "kill"})
        tpl::WriteTemplate(store, std::string("BuildOut/ScenePrefabs/FinallyDialog/Icon/") + icon + ".prefab",
                           tpl::Plain(icon));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/UIBattleAtlas.spriteatlas", R"({"any_name": true})");
}

class SettlementTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& id) { return "L" + id; });
        WriteSettlementTemplates(store());
        testing_support::WriteAwardTemplates(store());
        UtilResManager::InitResManager();
        UIRoot::Forward(HomeView::Command);
        UIRoot::Forward(EndlessCaveView::Command);
        pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == EndlessCaveView::Command; });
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
