#pragma once
// Resource-change tests: the card fixture with gold, a skill book and hero
// 1001's debris in the catalogue, hero 1002 (no passive skill to unlock at
// star 0), the resource records set up and the local player "p-1".
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "player/AwardData.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "tests/cards/card_module_fixture.h"

namespace card_testing {

inline const char* const kGetRes = "main.logic_res.on_getPlayerRes";
inline const char* const kPreview = "main.logic_res.on_previewResource";
inline const char* const kPlayerInfo = "main.logic_player_information.on_updatePlayerInfo";

inline eng::Json Static(int type, int id, int rarity = 1, const std::string& params = "") {
    return {{"r_type", std::to_string(type)}, {"r_id", id}, {"name", " res" + std::to_string(id) + " "},
            {"desc", "d"}, {"img", "big;small"}, {"params", params}, {"forward", "7"}, {"rarity", rarity}};
}

// A "common" map of gains: (type, id, owned after, added).
inline eng::Json Gains(std::initializer_list<std::tuple<int, int, int64_t, int64_t>> leaves, bool withStatic = true) {
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    for (const auto& [type, id, owned, added] : leaves) {
        dynamicData[std::to_string(type)][std::to_string(id)] = {{"r_num", owned}, {"add_num", std::to_string(added)}};
        if (withStatic) staticData[std::to_string(type)][std::to_string(id)] = Static(type, id);
    }
    return {{"dynamic_data", dynamicData}, {"static_data", staticData}};
}

// (type, id, count) of a resource list.
using Give = std::tuple<int, int, int64_t>;

// A resource block whose `key` list holds the entries, with their static rows;
// a debris row carries its rarity in its parameters.
inline eng::Json Block(const std::string& key, const std::vector<Give>& entries, const std::vector<int>& rarities = {}) {
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [type, id, count] = entries[i];
        const int rarity = i < rarities.size() ? rarities[i] : 1;
        const std::string t = std::to_string(type), n = std::to_string(id);
        dynamicData[t][n] = {{"r_num", count}, {"add_num", std::to_string(count)}};
        staticData[t][n] = Static(type, id, rarity, type == 6 ? "30,0," + std::to_string(rarity) + ",0,1,2,0" : "");
    }
    return {{key, {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
}

class ResourceChangeTest : public OwnedCardsTest {
protected:
    void SetUp() override {
        OwnedCardsTest::SetUp();
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1002"), {{"universal_passive_skill", "3"}}));
        resourceRows = {{"5", "2", "1", "gold", "g", "gold_img", ""}, {"7", "3", "3", "book", "b", "book_img", ""}};
        debrisRows = {{"1001", "dimg", "debris", "dd", "f", "fd", "30", "4", "1", "2", "0"}};
        Open();
        UtilResManager::InitResManager();
        Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
    }
    PlayerResManager& pool() { return UtilResManagerFrame::inst()->pool(); }
    std::shared_ptr<ResourceData> Held(int type, int id) {
        return pool().GetResourceData("p-1", std::to_string(type), std::to_string(id));
    }
    // Fetches the pairs and waits for the answer.
    std::vector<std::shared_ptr<ResourceData>> Fetch(const std::vector<std::vector<int>>& pairs, bool force = false) {
        bool done = false;
        std::vector<std::shared_ptr<ResourceData>> got;
        UtilResManager::GetMyRes(
            pairs, [&](const auto& records) { got = records, done = true; }, [&](const std::string&) { done = true; },
            force);
        EXPECT_TRUE(pump_until_frozen([&] { return done; }));
        return got;
    }
    static std::vector<std::string> Keys(const std::vector<std::shared_ptr<ResourceData>>& records) {
        std::vector<std::string> keys;
        for (const auto& r : records) keys.push_back(std::to_string(r->type()) + "_" + std::to_string(r->id()));
        return keys;
    }
};

}  // namespace card_testing
