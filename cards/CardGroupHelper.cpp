/*
 * Turns deck data from outside the local player's collection into deck models. The two fetches
 * send their request with a shared pair of answer handlers, so the callback gets either a deck or
 * an error text. The battle path needs no server: it writes each monster as a card record in JSON,
 * builds heroes from those records into a pool, then builds the deck from rows that refer to the
 * pool by pcid.
 */
#include "cards/CardGroupHelper.h"

#include <vector>

#include <fmt/format.h>

#include "cards/BattleInfo.h"
#include "cards/CardHooks.h"
#include "data/CardConfigText.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"

namespace {

// What a fetch answer becomes for the callback.
ZRCallBackobject DeckReader(CardGroupManager::CallBackCardgroup callback) {
    // Success is told by an absent error, not by an empty one. The answer is turned into a deck
    // even when there is no callback.
    return ZRCallBackobject([callback](const eng::Json& rst) {
        auto group = CardGroupModel::CreateCardGroup(rst);
        if (callback) callback(std::nullopt, group);
    });
}

ZRCallBackString DeckError(CardGroupManager::CallBackCardgroup callback) {
    // An empty error text is not logged, yet it still reaches the callback as a present, empty
    // string with a null deck; a caller must test whether the error is present, not whether it has
    // text.
    return ZRCallBackString([callback](const std::string& err) {
        if (!err.empty()) eng::log::error(err);
        if (callback) callback(err, nullptr);
    });
}

// Reads one number of the addition by way of its text form; a missing key throws rather than
// leaving the monster's configured value.
int AdditionInt(const eng::Json& addition, const char* key) {
    if (!addition.is_object() || !addition.contains(key))
        throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", key));
    return eng::cs::parse_int32(ZRJson::ToText(addition[key]));
}

// What a deck row needs about one monster, kept aside because the rows are written after the loop,
// when the monster's record has already been moved into its model.
struct Placement {
    std::string pcid;
    int slot = 0, pos = 0, pawnNum = 0;
};

}  // namespace

void CardGroupHelper::GetOthersCardGroup(const std::string& pid, int groupType,
                                         CardGroupManager::CallBackCardgroup callback) {
    const eng::Json args{{"pid", pid}, {"groupType", groupType}};
    RpcClient::inst()->RpcWait("main.logic_card_and_group.on_getPlayerCardgroupByType", args, DeckReader(callback),
                               DeckError(callback));
}

void CardGroupHelper::GetOthersCardGroupByNum(const std::string& pid, int groupNum,
                                              CardGroupManager::CallBackCardgroup callback) {
    const eng::Json args{{"pid", pid}, {"groupNum", groupNum}};
    RpcClient::inst()->Rpc("main.logic_card_and_group.on_getCardGroupByNum", args, DeckReader(callback),
                           DeckError(callback));
}

std::shared_ptr<CardGroupModel> CardGroupHelper::CreateMonsterCardGroup(
    const std::string& battleId, const std::optional<eng::Json>& endlessCaveAddition) {
    auto info = CardHooks::inst().battleInfo(battleId);
    ZRUtils::Assert(info, "no battle config, battleId: " + battleId);

    CardGroupModel::CardPool pool;
    std::vector<Placement> placements;
    int position = 1;
    int fighting = 0;
    for (const auto& [slot, monster] : info->monsters) {
        ZRUtils::Assert(slot != 0, "error monster zero formIndex, battleId: " + battleId);
        // Piece 0 is the pawn id and piece 1 the troop count: "101,500" gives pawn_id 101 and 500
        // troops. A record with fewer than two pieces fails.
        const auto pawn = cardcfg::Split(monster->pawn_record, ',');
        // This fresh id ties everything about the monster together: its card record, its pawn
        // data, its pool entry and its deck row. They must all carry the same value, or the deck
        // can't find its hero.
        const std::string pcid = ZRUtils::UUID();
        eng::Json record = {
            {"pcid", pcid},
            {"card_id", eng::cs::parse_int32(monster->card_id)},
            {"card_level", monster->card_level},
            {"card_exp", 0},
            {"card_star", monster->card_star},
            {"breakNum", monster->breakNum},
            {"total_break_num", monster->breakNum},
            {"monsterActiveSkill", monster->skill_id},
            {"monsterPassiveSkills", monster->passiveskill_record},
            {"equip_rarity", std::to_string(monster->equipment_rarity)},
            {"equipment_star", std::to_string(monster->equipment_star)},
            {"fightingWithoutGroup", monster->fighting},
            {"pawnData",
             {{"ppid", ZRUtils::UUID()},
              {"card_pcid", pcid},
              {"pawn_id", eng::cs::parse_int32(cardcfg::At(pawn, 0))},
              {"pawn_level", monster->pawn_level},
              {"pawn_exp", 0},
              {"star_num", monster->pawn_star},
              {"class_num", monster->pawn_class}}},
            {"boss", monster->boss},
        };
        fighting += monster->fighting;
        // The overrides have to be written before the record is moved into the model just below,
        // since the model holds it as const.
        if (endlessCaveAddition) {
            record["card_star"] = AdditionInt(*endlessCaveAddition, "cardStar");
            record["equip_rarity"] = AdditionInt(*endlessCaveAddition, "equipRarity");
            record["card_level"] = AdditionInt(*endlessCaveAddition, "cardLevel");
        }
        auto card = std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(std::move(record)),
                                                    monster->name_remark);
        pool.Set(pcid, std::move(card));
        // Positions run 1, 2, 3 in loop order whatever the slot, while the slot becomes the row's
        // formation: monsters in slots 3 and 5 get positions 1 and 2.
        placements.push_back({pcid, slot, position, eng::cs::parse_int32(cardcfg::At(pawn, 1))});
        ++position;
    }

    const eng::Json deck{{"cardgroup_num", 0}, {"cardgroup_name", ""}, {"is_current", 1},
                         {"fighting", fighting}, {"isForm", false}, {"type", static_cast<int>(CardGroupType::Preset)}};
    eng::Json corps = eng::Json::array();
    for (const auto& p : placements)
        corps.push_back({{"pcid", p.pcid}, {"pos", p.pos}, {"formation", p.slot}, {"scheme", 1}, {"pawn_num", p.pawnNum}});
    auto group = std::make_shared<CardGroupModel>(deck, corps, pool);
    // The configured troop counts replace those the reading computed.
    for (const auto& p : placements) group->SetPawnNum(p.pcid, p.pawnNum);
    return group;
}
