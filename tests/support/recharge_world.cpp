/*
 * Prepares a world in which one treasure can be bought: database rows, the shop's template and the
 * game server's answers. The answers share one DeliveryState. A client lists the treasures, orders
 * t1, then repeats the delivery check with the order id it was given. Each valid check uses up one
 * held outcome, and the first Delivered one sets a flag that stays set and also changes later
 * treasure lists. The mutex guards the held outcomes and that flag, so a test may touch them while
 * handlers run.
 */
#include "tests/support/recharge_world.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/card_world.h"
#include "tests/support/recharge_templates.h"

namespace testing_support::recharge_world {

namespace {

using Rule = GameServerPeer::Rule;

// An empty message marks success and the data carries the answer; a refusal is the reverse, a
// message with an empty object.
Rule RechargeAnswer(eng::Json data) { return Rule(Rule::Kind::Now, "", std::move(data)); }
Rule RechargeRefused(std::string errmsg) { return Rule(Rule::Kind::Now, std::move(errmsg), eng::Json::object()); }


}  // namespace

std::string Sql() {
    using eng::Json;
    // Cells are strings throughout, numbers included, so a price is written "6" and not 6.
    const auto rows = [](const std::vector<std::vector<std::string>>& list) {
        Json out = Json::array();
        for (const auto& row : list) out.push_back(Json(row));
        return out;
    };
    // The treasure's id and price appear again in the list answered by Treasures; change them in
    // both places.
    const Json tables = Json::array({
        // The store sells the ids of this table.
        {{"name", "t_recharge_shop"}, {"columns", {"id", "costMoney"}}, {"rows", rows({{kTreasure, "6"}})}, {"append", true}},
        // The welfare cards, which this world's list does not sell, and no double recharge.
        {{"name", "t_activity_card"},
         {"columns", {"type", "goodsId", "award"}},
         {"rows", rows({{"MONTHCARD", "c1", "5,2,10"}, {"PERMANENTCARD", "c2", "5,2,20"}})}},
        {{"name", "t_activity_lobby"}, {"columns", {"activityType", "startDate"}}, {"rows", Json::array()}},
        // The title, the bonus of a first purchase and the purchase question.
        {{"name", "t_language_common"},
         {"columns", {"key", "name"}},
         {"rows", rows({{"763", "充值"}, {"1208", "首充额外赠送{0}"}, {"1248", "确定购买吗？"}})},
         {"append", true}},
    });
    return card_world::TablesSql(tables);
}

void WriteFiles(const std::filesystem::path& folder) {
    // The top bar's counters stand in the screen's middle in this world: the
    // treasures sit below them, so a pointer reaches each first.
    eng::Json shop = recharge_templates::RechargeShop();
    // The pointer leads into shop itself, so moving the grid changes the tree that is written
    // below. The throw stops the setup at once if the node is renamed, instead of leaving the
    // treasures under the counters.
    eng::Json* grid = award_templates::FindNode(shop, "treasureGrid");
    if (!grid) throw std::runtime_error("the recharge shop has no treasure grid");
    award_templates::PlaceAt(*grid, 0, -320);
    award_templates::WriteTemplate(folder, "BuildOut/ScenePrefabs/Activity/RechargeShop/RechargeShop.prefab", shop);
    award_templates::WriteFile(folder / "BuildOut/SpriteAtlas/Recharge.spriteatlas", R"({"any_name": true})");
}

// ---------------------------------------------------------------- the state

void DeliveryState::Hold(Check answer) {
    // Outcomes are added at the back and taken from the front, so checks get them in the order
    // they were held.
    std::lock_guard<std::mutex> lock(m_);
    held_.push_back(answer);
}

bool DeliveryState::Delivered() const {
    std::lock_guard<std::mutex> lock(m_);
    return delivered_;
}

// The request is ignored. isShouChong is true until delivered_ is set, so a client sees the change
// only when it asks for the list again.
Rule DeliveryState::Treasures(const eng::Json&) {
    std::lock_guard<std::mutex> lock(m_);
    // The bonus of a first purchase lasts until the first delivery.
    const eng::Json t1 = {{"id", kTreasure},     {"name", kTreasureName}, {"icon", "yb1"},      {"award", "5,1,60"},
                          {"extraAward", ""},    {"costMoney", "6"},      {"type", "TREASURE"}, {"currency", "¥"},
                          {"product", ""},       {"isShouChong", !delivered_}};
    return RechargeAnswer({{"rst", eng::Json::array({t1})}});
}

Rule DeliveryState::Order(const eng::Json& data) {
    // Only t1 can be ordered; the welfare cards' goods c1 and c2 are refused too. The object test
    // comes first because value reads a key of an object.
    if (!data.is_object() || data.value("goodsId", "") != kTreasure) return RechargeRefused("NO_GOODS");
    // Each accepted order gets the same fixed id, so repeated orders are not told apart. Nothing
    // shared is read or changed, hence no lock.
    return RechargeAnswer({{"state", "2"}, {"gameOrderId", kOrderId}, {"areaId", "1"}, {"totalRecharge", "0"}});
}

Rule DeliveryState::Delivery(const eng::Json& data) {
    // A check for another order is refused before the queue is touched, so it does not use up a
    // held outcome.
    if (!data.is_object() || data.value("gameOrderId", "") != kOrderId) return RechargeRefused("NO_ORDER");
    std::lock_guard<std::mutex> lock(m_);
    Check answer = Check::NotYet;
    if (!held_.empty()) {
        answer = held_.front();
        held_.pop_front();
    }
    // With NotYet, Failed and Delivered held, three checks answer "False", the DB_BUSY refusal and
    // "True". A failure leaves the flag alone.
    if (answer == Check::Failed) return RechargeRefused(kCheckFailed);
    if (answer == Check::Delivered) delivered_ = true;
    // The answer follows the flag, not the outcome just taken: after a delivery, a check with
    // nothing held still says "True". The values are strings, not booleans.
    return RechargeAnswer({{"isDelivery", delivered_ ? "True" : "False"}});
}

void Serve(GameServerPeer& game, const std::shared_ptr<DeliveryState>& state) {
    using Method = Rule (DeliveryState::*)(const eng::Json&);
    const std::pair<const char*, Method> answers[] = {
        {kTreasureCmd, &DeliveryState::Treasures}, {kOrderCmd, &DeliveryState::Order}, {kCheckCmd, &DeliveryState::Delivery}};
    // Each handler captures the shared pointer by value, which keeps the state alive as long as
    // the handler, and copies the method pointer because the table is local to this function.
    for (const auto& [cmd, method] : answers)
        game.reply(cmd, GameServerPeer::Handler([state, method](const eng::Json& data) { return ((*state).*method)(data); }));
    // The remaining commands get fixed answers that do not depend on the state: no card owned or
    // collected, no packs, and an empty success for a finished payment.
    game.reply(kFuliCardCmd, Rule(Rule::Kind::Now, "",
                                  eng::Json{{"rst", {{"leftDays_yue", 0}, {"received_yue", false}, {"received_yong", false},
                                                     {"purchased_yong", false}}}}));
    game.reply(kGiftCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", eng::Json::array()}}));
    game.reply(kPayFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
}

}  // namespace testing_support::recharge_world
