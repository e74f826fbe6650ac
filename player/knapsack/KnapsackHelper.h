#pragma once
// The inventory's goods tabs, its list request and the award decoding of its
// box openings. The inventory lives on the server: one tab per request.
#include <functional>
#include <string>

#include "engine/json.h"
#include "engine/reflect.h"
#include "player/AwardData.h"

enum class GoodsType : int32_t { Consumables = 0, Equip = 1, Debris = 2, Books = 3, Materials = 4 };

template <>
struct eng::rt::EnumNames<GoodsType> {
    static std::string full_name() { return "GoodsType"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Consumables", 0}, {"Equip", 1}, {"Debris", 2}, {"Books", 3}, {"Materials", 4}};
    }
};

class KnapsackHelper {
public:
    static constexpr const char* kListCmd = "main.logic_knapsack.on_getGoodsListByType";
    static constexpr int kGoodsTypeCount = 5;
    static constexpr float kToastSeconds = 1.7f;

    using Success = std::function<void(AwardData::List goods)>;
    using Failure = std::function<void(const std::string& error)>;

    // Asks for one tab; the goods of the reply's "previewResource" reach
    // `success`. An error is toasted, then reaches `failure`.
    static void GetKnapsackGoodsByGoodsType(int goodsType, Success success, Failure failure);
    // The awards of section `operateKey` of a reply, the reply applied once;
    // none for an absent reply or section (the latter logged).
    static AwardData::List ParseAwards(const eng::Json* reply, const std::string& operateKey);
};
