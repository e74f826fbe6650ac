#include "tests/support/shop_world.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/card_world.h"
#include "tests/support/knapsack_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/png_header.h"
#include "tests/support/shop_templates.h"

namespace testing_support::shop_world {

namespace {

using Rule = GameServerPeer::Rule;

Rule ShopAnswer(eng::Json data) { return Rule(Rule::Kind::Now, "", std::move(data)); }
Rule ShopRefused(std::string errmsg) { return Rule(Rule::Kind::Now, std::move(errmsg), eng::Json::object()); }

// The shop id a request asks for, as its text.
std::string ShopIdOf(const eng::Json& data) {
    if (!data.is_object() || !data.contains("shopID")) return "";
    const eng::Json& v = data["shopID"];
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// A resource change in the form the client reads: {key: {"common": {dynamic, static}}}
// with the amounts held afterwards and the amounts moved.
eng::Json ShopChange(const char* key, int type, int id, int64_t held, int64_t moved, const std::string& name) {
    const std::string t = std::to_string(type), i = std::to_string(id);
    eng::Json dynamicData, staticData;
    dynamicData[t][i] = {{"r_num", held}, {"add_num", std::to_string(moved)}};
    staticData[t][i] = {{"r_type", t}, {"r_id", id}, {"name", name}, {"desc", ""}, {"img", "res_" + t + "_" + i + ";res_" + t + "_" + i},
                        {"params", ""}, {"forward", ""}, {"rarity", 1}};
    return {{key, {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
}

// Places the list named `name` at (x, y) of its parent's centre and lays its
// items out in a row of 300 x 300 cells, far enough apart that no item's award covers the next.
bool ShopPlaceList(eng::Json& node, const std::string& name, float x, float y) {
    eng::Json* list = award_templates::FindNode(node, name);
    if (!list) return false;
    award_templates::PlaceAt(*list, x, y);
    for (eng::Json& c : (*list)["components"])
        if (c.value("type", "") == "LayoutRect") c["size_delta"] = {1200, 300};
    (*list)["components"].push_back({{"type", "GridLayoutGroup"}, {"cell_size", {300, 300}}, {"spacing", {200, 0}}});
    return true;
}

bool ShopFadeIn(eng::Json& node) {
    for (eng::Json& c : node["components"])
        if (c.value("type", "") == "ZRUIAnimation") {
            c["ChoseAnimationType"] = "FadeIn";
            return true;
        }
    if (node.contains("children"))
        for (eng::Json& child : node["children"])
            if (ShopFadeIn(child)) return true;
    return false;
}

}  // namespace

std::string Sql() {
    using eng::Json;
    // Rows of (column, value) pairs as a table list for the card world's writer.
    const auto append = [](const char* name, const std::vector<maincity_templates::Row>& rows) {
        Json columns = Json::array(), values = Json::array();
        for (const auto& [column, value] : rows.at(0)) columns.push_back(column);
        for (const auto& row : rows) {
            Json cells = Json::array();
            for (const auto& cell : row) cells.push_back(cell.second);
            values.push_back(cells);
        }
        return Json{{"name", name}, {"columns", columns}, {"rows", values}, {"append", true}};
    };
    // Each row a list, never read as an object of pairs.
    const auto rows = [](const std::vector<std::vector<std::string>>& list) {
        Json out = Json::array();
        for (const auto& row : list) out.push_back(Json(row));
        return out;
    };
    const Json tables = Json::array({
        {{"name", "t_shops_info"},
         {"columns", {"id", "name", "icon", "function", "cost", "refreshCount", "refreshCost", "refresh"}},
         {"rows", rows({{kShopId, kShopName, "", "", "5,2", "3", "5,1,20", "0,12"}})}},
        {{"name", "t_goods_info"},
         {"columns", {"id", "reward", "price", "discount"}},
         {"rows", rows({{"g1", "10,3001,1", "5,2,99", "0.8"}, {"g2", "6,1001,10", "5,2,10", "1"}})}},
        {{"name", "t_shop_tips_info"}, {"columns", {"id", "condition", "sortID", "tips"}}, {"rows", rows({{kShopId, "", "2", "1,2"}})}},
        {{"name", "t_get_a_tip"}, {"columns", {"id", "tip"}}, {"rows", rows({{"1", "tipA"}, {"2", "tipB"}})}},
        // The box in the catalogue.
        {{"name", "t_resourece_info"},
         {"columns", {"r_type", "r_id", "name", "rarity", "desc", "img", "forward"}},
         {"rows", rows({{"10", "3001", kBoxName, "1", "一个宝箱", "res_10_3001;res_10_3001", ""}})},
         {"append", true}},
        // Hero 1001's debris, which e2 sells, is the card draw's row (draw_world::Sql).
        // The texts the road shows: the titles, the shortage, sold out, the
        // refresh question and its end, the empty signature.
        {{"name", "t_language_common"},
         {"columns", {"key", "name"}},
         {"rows",
          rows({{"761", "商店"}, {"765", "设置"}, {"1081", "不足"}, {"1084", "已售罄"},
           {"1085", "是否花费{0}{1}刷新？今日剩余{2}次"}, {"1184", "今日刷新次数已用完"},
           {"1079", "这个人很懒，什么都没留下"}})},
         {"append", true}},
        // The shop building, set apart from those the other roads tap.
        append("t_main_city_building",
               {maincity_templates::Building(kBuildingType, "1", {{"uiBg", "MainCity/shop"}, {"uiSize", "160,120"}})}),
        append("t_main_city_building_multi", {{{"type", kBuildingType}, {"sequence", "1"}, {"uiLocalPosition", "-300,250"}}}),
    });
    return card_world::TablesSql(tables);
}

void WriteFiles(const std::filesystem::path& folder) {
    WriteShopTemplates(folder);
    // The top bar's counters stand in the screen's middle in this world: the
    // goods sit below them in a row, so a pointer reaches each first.
    eng::Json view = shop_templates::ShopView();
    if (!ShopPlaceList(view, "goods", 0, -320)) throw std::runtime_error("the shop template has no goods list");
    // The panel fades in: a pop-in from scale 0 would park the list's items
    // at scale 0 when the answer refills it during the entry.
    if (!ShopFadeIn(view)) throw std::runtime_error("the shop template has no entry animation");
    award_templates::WriteTemplate(folder, "BuildOut/ScenePrefabs/Shop/ShopView.prefab", view);
    WriteKnapsackTemplates(folder);
    award_templates::WriteFile(folder / "BuildOut/Textures/MainCity/shop.png", png_square());
    // Hero 1001's country badge on its debris.
    award_templates::WriteFile(folder / "BuildOut/Textures/SkillIcons/CountryAddition_1.png", png_square());
}

eng::Json CityScene(eng::Json city) {
    city["playerMainCityData"]["buildings"][kBuildingType] = eng::Json::array({{{"level", 1}}});
    return city;
}

int64_t NextReset(int64_t now) {
    constexpr int64_t kDay = 86400, kHalf = 43200;
    const int64_t zone = int64_t{kResetZoneHours} * 3600;
    const int64_t into = ((now + zone) % kDay + kDay) % kDay;
    return now + (into < kHalf ? kHalf - into : kDay - into);
}

// ---------------------------------------------------------------- the state

ShopState::ShopState(const eng::Json& enterAnswer) {
    pid_ = enterAnswer["roleData"]["player_id"].get<std::string>();
    for (const eng::Json& r : enterAnswer["clientData"]["t_player_resource"])
        held_[{r.value("r_type", 0), r.value("r_id", 0)}] = r.value("r_num", int64_t{0});
}

Rule ShopState::ResetTime(const eng::Json& data) {
    if (ShopIdOf(data) != kShopId) return ShopRefused("NO_SHOP " + ShopIdOf(data));
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return ShopAnswer({{"resetTime", NextReset(now)}});
}

eng::Json ShopState::Entries() const {
    return eng::Json::array({{{"id", kBoxEntry}, {"goodID", "g1"}, {"count", stock_}},
                             {{"id", kDebrisEntry}, {"goodID", "g2"}, {"count", 0}}});
}

Rule ShopState::ShopInfo(const eng::Json& data) {
    if (ShopIdOf(data) != kShopId) return ShopRefused("NO_SHOP " + ShopIdOf(data));
    std::lock_guard<std::mutex> lock(m_);
    return ShopAnswer({{"shop", {{"count", 0}}}, {"goods", Entries()}});
}

Rule ShopState::Buy(const eng::Json& data) {
    if (ShopIdOf(data) != kShopId) return ShopRefused("NO_SHOP " + ShopIdOf(data));
    if (!data.contains("id") || data["id"] != kBoxEntry) return ShopRefused("NO_GOODS");
    std::lock_guard<std::mutex> lock(m_);
    int64_t& currency = held_[{kCurrencyType, kCurrencyId}];
    if (stock_ <= 0) return ShopRefused("SOLD_OUT");
    if (currency < kBoxPrice) return ShopRefused("NO_RES");
    currency -= kBoxPrice;
    --stock_;
    const int64_t boxes = ++held_[{kBoxType, kBoxId}];
    eng::Json answer = ShopChange("subResource", kCurrencyType, kCurrencyId, currency, kBoxPrice, "金币");
    answer = {{"subres", answer},
              {"addres", ShopChange("addResource", kBoxType, kBoxId, boxes, 1, kBoxName)},
              {"goods", Entries()[0]}};
    // The amounts now held, at the top, where the resource module reads them.
    const auto row = [this](int type, int id, int64_t num) {
        return eng::Json{{"player_id", pid_}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}};
    };
    answer["t_player_resource"] = {row(kCurrencyType, kCurrencyId, currency), row(kBoxType, kBoxId, boxes)};
    return ShopAnswer(answer);
}

Rule ShopState::GoodsList(const eng::Json& data) {
    if (!data.is_object() || !data.contains("goodsType")) return ShopRefused("NO_KEY goodsType");
    std::lock_guard<std::mutex> lock(m_);
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    // Type 0 lists every item the player holds; the world's only item is the box.
    if (data["goodsType"] == 0) {
        auto box = held_.find({kBoxType, kBoxId});
        if (box != held_.end() && box->second > 0) {
            const eng::Json change = ShopChange("previewResource", kBoxType, kBoxId, box->second, box->second, kBoxName);
            return ShopAnswer(change);
        }
    }
    return ShopAnswer({{"previewResource", {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}});
}

Rule ShopState::PlayerRes(const eng::Json& data) {
    if (!data.is_object() || !data.contains("res_type_id") || !data["res_type_id"].is_array())
        return ShopRefused("NO_KEY res_type_id");
    std::lock_guard<std::mutex> lock(m_);
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    for (const eng::Json& pair : data["res_type_id"]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
            return ShopRefused("BAD_PAIR " + pair.dump());
        const int type = pair[0].get<int>(), id = pair[1].get<int>();
        const std::string t = std::to_string(type), i = std::to_string(id);
        auto held = held_.find({type, id});
        dynamicData[t][i] = {{"r_num", held == held_.end() ? 0 : held->second}};
        staticData[t][i] = {{"r_type", t}, {"r_id", id}, {"name", "r" + i}, {"desc", ""}, {"img", "big;icon" + i},
                            {"params", ""}, {"forward", ""}, {"rarity", 1}};
    }
    return ShopAnswer({{"dynamic_data", dynamicData}, {"static_data", staticData}});
}

int64_t ShopState::Amount(int type, int id) const {
    std::lock_guard<std::mutex> lock(m_);
    auto held = held_.find({type, id});
    return held == held_.end() ? 0 : held->second;
}

int ShopState::Stock() const {
    std::lock_guard<std::mutex> lock(m_);
    return stock_;
}

void Serve(GameServerPeer& game, const std::shared_ptr<ShopState>& state) {
    using Method = Rule (ShopState::*)(const eng::Json&);
    const std::pair<const char*, Method> answers[] = {{kResetTimeCmd, &ShopState::ResetTime},
                                                      {kShopInfoCmd, &ShopState::ShopInfo},
                                                      {kBuyCmd, &ShopState::Buy},
                                                      {kGoodsListCmd, &ShopState::GoodsList},
                                                      {kPlayerResCmd, &ShopState::PlayerRes}};
    for (const auto& [cmd, method] : answers)
        game.reply(cmd, GameServerPeer::Handler([state, method](const eng::Json& data) { return ((*state).*method)(data); }));
}

}  // namespace testing_support::shop_world
