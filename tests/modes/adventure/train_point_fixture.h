/*
 * Builds the whole scene in SetUp and leaves a test to change data, open a dialog and wait. The
 * static builders shape JSON as the server sends it, InfoReply() assembles them around `levels`,
 * and Answer() hands the result to the peer together with `territories`. A test that edits either
 * member must call Answer() again before it opens a dialog, because the peer holds the replies
 * built at the last call. OpenSelect() and Settle() then pump until the requests are answered and
 * run one more frame.
 */
#pragma once
// The train point screens against a local game server: the city-level
// fixture (UI root, head banner, award widgets, language texts "L" + id with
// placeholders where the texts take them) with the train point templates and
// tables, and the peer answering a train point of three levels: "11" owned
// and reported, "12" owned and not yet reported, "13" a cloud level whose
// territory is locked.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/pointer_driver.h"
#include "modes/TerritoryHelper.h"
#include "modes/adventure/AdvPrestigeAwardInfoDialogCtrl.h"
#include "modes/adventure/AdvPurchaseSweepNumDialogCtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/main_city_scale_fixture.h"
#include "tests/support/train_point_templates.h"

namespace modes_testing {

namespace train = testing_support::train_point_templates;

class TrainPointFixture : public MainCityScaleFixture {
protected:
    using Select = AdvTrainPointLevelSelectDialogCtrl;
    using Sweep = AdvTrainLevelSweepDialogCtrl;
    using Purchase = AdvPurchaseSweepNumDialogCtrl;

    void SetUp() override {
        // The extra tables are queued before the base SetUp runs; keep that order when adding one.
        for (auto& t : train::TrainPointTables()) extraTables.push_back(std::move(t));
        extraTables.push_back(testing_support::ConfigTable::FromCells(
            "t_resourece_forward", {{{"id", "1"}, {"forward_type", "NanMan"}, {"params", ""}, {"forward_desc", ""},
                                     {"forward_title", ""}, {"unlock_condition", ""}}}));
        MainCityScaleFixture::SetUp();
        // Both placeholders stay visible between brackets, so "90" gives "L90[{0}|{1}]" and a test
        // can tell the arguments and their order apart. Other keys, such as "91", give just "L91".
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            for (const char* two : {"90", "92", "100", "114", "115"})
                if (key == two) return "L" + key + "[{0}|{1}]";
            if (key == "107") return "sweep {0}";
            return "L" + key;
        });
        train::WriteTrainPointTemplates(store);
        PlayerModel me;
        me.PlayerID = "p-1";
        me.Level = 6;
        Player::InitLocalPlayer(me);
        // Totals and used counts leave 3, 0 and 5 sweeps in turn. The map ids 301 to 303 tie each
        // level to the territory with the same map below.
        levels = {Level("11", "L1", "0.45,0.5", 301, 5, 2, true), Level("12", "L2", "0.5,0.5", 302, 5, 5, false),
                  Level("13", "L3", "0.55,0.5", 303, 5, 0, false, 1)};
        territories = eng::Json::array({Territory(301, 1), Territory(302, 1), Territory(303, 3)});
        // Has to come after both members are filled, since the replies are built from them here.
        Answer();
        // 100 of resource 5_2 is set against a costRes of 10 and purchase prices of 30, 60 and 90
        // in that same resource.
        Own(2, 100);
        // Drops what the set-up logged, so a test that looks into the log finds its own messages.
        log->clear();
    }

    // ---- data
    static eng::Json Static(int type, int id) {
        return {{"r_type", std::to_string(type)}, {"r_id", id}, {"name", "res" + std::to_string(id)}, {"desc", "d"},
                {"img", "img" + std::to_string(id)}, {"params", ""}, {"forward", ""}, {"rarity", 1}};
    }
    // A resource result listing (type, id, count) under `key`.
    static eng::Json Result(const std::string& key, const std::vector<std::vector<int>>& entries) {
        // Both maps are nested by type and then id, as text keys: {5, 2, 30} is stored under "5"
        // and "2" with r_num 30. Listing the same type and id twice keeps the last count. An empty
        // list still gives two empty objects.
        eng::Json dynamics = eng::Json::object(), statics = eng::Json::object();
        for (const auto& e : entries) {
            const std::string t = std::to_string(e[0]), i = std::to_string(e[1]);
            // A preview carries the amount alone, while a result under another key also carries
            // add_num, written as text.
            dynamics[t][i] = key == "previewResource" ? eng::Json{{"r_num", e[2]}}
                                                      : eng::Json{{"r_num", e[2]}, {"add_num", std::to_string(e[2])}};
            statics[t][i] = Static(e[0], e[1]);
        }
        return {{key, {{"common", {{"dynamic_data", dynamics}, {"static_data", statics}}}}}};
    }
    // `reported` is sent as isUnlock. The two random awards, 7_3 and 5_2, are also in
    // InfoReply()'s prestige list; one added here without an entry there would be left out when
    // the level is parsed.
    static eng::Json Level(const std::string& id, const std::string& name, const std::string& anchor, int map, int total,
                           int used, bool reported, int cloud = 0) {
        return {{"id", id},
                {"name", name},
                {"img", "img" + id},
                {"anchorPos", anchor},
                {"unlockMapId", map},
                {"sweepNumTotal", total},
                {"sweepNumUsed", used},
                {"purchaseNumUsed", 0},
                {"isUnlock", reported},
                {"isCloud", cloud},
                {"uncertaintyAwardList",
                 eng::Json::array({{{"type_id", "7_3"}, {"min_max", "1~3"}}, {{"type_id", "5_2"}, {"min_max", "10~20"}}})}};
    }
    static eng::Json Territory(int map, int flag) {
        return {{"territoryId", map * 10}, {"flagState", flag}, {"mapId", map}, {"hasConquested", 0}};
    }
    // Several numbers are sent as text on purpose of shape, so the reader has to accept both
    // forms. The price steps are keyed from "1" to "3", as many as purchaseMaxNum, and the second
    // one asks for two different resources.
    eng::Json InfoReply() const {
        return {{"trainPointName", "Nanman"},
                {"purchaseMaxNum", "3"},
                {"singlePurchaseTrainNum", "5"},
                {"purchaseCostConfig",
                 {{"1", Result("previewResource", {{5, 2, 30}})},
                  {"2", Result("previewResource", {{5, 2, 60}, {5, 3, 4}})},
                  {"3", Result("previewResource", {{5, 2, 90}})}}},
                {"costRes", Result("previewResource", {{5, 2, 10}})},
                {"certainAwardRes", Result("previewResource", {{7, 3, 1}, {5, 2, 50}})},
                {"trainLevelInfos",
                 {{"levelInfo", levels}, {"prestigeAwardDataList", Result("previewResource", {{7, 3, 1}, {5, 2, 1}})}}}};
    }
    // The peer's answers to the train point and territory requests.
    void Answer() {
        peer.reply(Select::kInfoCmd, Rule(Rule::Kind::Now, "", InfoReply()));
        peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"playerTerritoryInfo", territories}}));
    }
    // The player's amount of a common resource.
    void Own(int id, int64_t count) {
        Modules::ResourceModule()->ProcessDefaultRespond(
            {{"t_player_resource",
              {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", id}, {"r_num", count}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }

    // The "NanMan" button's unlock still pending, or not.
    static void NanManLocked(bool locked) {
        // With `locked` false the manager is cleared and given an empty list, so a lock from an
        // earlier call does not remain.
        eng::Json records = eng::Json::array();
        if (locked) records.push_back({{"static_id", "9"}, {"unlocked", false}});
        FunctionUnlockManager::Instance().Clear();
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(records);
    }

    // ---- driving
    // Opens the level list and waits until it is built.
    std::shared_ptr<Select> OpenSelect(const std::string& id = "1001") {
        // Nothing may be pending yet right after Show, so an empty queue alone could end the wait
        // too early. Counting the territory requests from before the call makes the wait last
        // until a new one was sent and answered.
        const size_t asked = Sent(TerritoryHelper::kInfoCmd);
        auto dialog = Select::Show(id);
        EXPECT_TRUE(pump_until_frozen([&] { return Sent(TerritoryHelper::kInfoCmd) > asked && rpc->PendingCount() == 0; }));
        frame(0.0f);
        return dialog;
    }
    // Waits for the answers of every request sent so far.
    void Settle() {
        // Returns at once when nothing is pending, so it waits only for requests already sent. The
        // frame after it lets the dialog act on the answers.
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
        frame(0.0f);
    }
    // A missing text and an empty one both read as "", so check the reference itself where that
    // matters.
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : ""; }
    template <class C>
    static bool On(const eng::Ref<C>& c) {
        // A scene object is asked directly and a component through its owner. The branch is chosen
        // at compile time because the other one need not compile for that type. A null reference
        // counts as off.
        if constexpr (std::is_same_v<C, eng::SceneObject>) return c && c->active_self();
        else return c && c->owner().active_self();
    }
    eng::Json levels;
    eng::Json territories;
};

}  // namespace modes_testing
