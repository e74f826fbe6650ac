/*
 * Builds a deck from server JSON and then edits it, keeping the hero list, the pcid list and the
 * tables of position, slot, scheme and troop count in step. A read fills the tables from the corps
 * rows, resolves the pcids in a card pool and then recomputes troop counts and fighting capacity.
 * The two factories turn the answer's cards into such a pool and hand it to the same read. Heroes
 * compute their numbers with this deck as argument, so an edit changes the lists first and
 * recomputes afterwards.
 */
#include "cards/CardGroupModel.h"

#include <algorithm>

#include <fmt/format.h>

#include "cards/CardModule.h"
#include "engine/csnum.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "services/reddot/RedDotManager.h"

namespace {

const eng::Json& Required(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", key));
    return map[key];
}

int IntOf(const eng::Json& map, const char* key) { return eng::cs::parse_int32(ZRJson::ToText(Required(map, key))); }

// The fallback is static because a reference is returned, which must stay valid after the call.
const eng::Json& OrNull(const eng::Json& map, const char* key) {
    static const eng::Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

}  // namespace

CardGroupModel::CardGroupModel(const eng::Json& netCardGroup, const eng::Json& netCorp, const CardPool& dicCardsPool) {
    RefreshByNetData(netCardGroup, netCorp, dicCardsPool);
}

void CardGroupModel::RefreshByNetData(const eng::Json& netCardGroup, const eng::Json& netCorp,
                                      const CardPool& dicCardsPool) {
    ZRUtils::Assert(!netCardGroup.is_null());
    // A missing corpList also ends here, as the value OrNull returns for an absent key.
    ZRUtils::Assert(!netCorp.is_null());
    Num = IntOf(netCardGroup, "cardgroup_num");
    Name = ZRJson::ToText(Required(netCardGroup, "cardgroup_name"));
    // Compared as text: "1" alone gives true, and a record that says "true" reads as false.
    IsCurrent = ZRJson::ToText(Required(netCardGroup, "is_current")) == "1";
    Type = static_cast<CardGroupType>(IntOf(netCardGroup, "type"));
    Fighting = IntOf(netCardGroup, "fighting");

    // The old corps go only after the header fields have parsed. If "type" is bad, for example,
    // the new number and name are already set while the old heroes are still listed.
    Pcids.clear();
    DicPos.Clear();
    DicFormation.Clear();
    DicAIScheme.Clear();
    DicPawnNum.Clear();
    if (!netCorp.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    for (const auto& corp : netCorp) {
        // The row's five values are read before any list is touched, so a row with a missing key
        // adds nothing of itself.
        const std::string pcid = ZRJson::ToText(Required(corp, "pcid"));
        const int pos = IntOf(corp, "pos");
        const int formation = IntOf(corp, "formation");
        const int scheme = IntOf(corp, "scheme");
        const int pawnNum = IntOf(corp, "pawn_num");
        // Slot 0 is refused, but -1 passes; OnCardEditSceneUpdate gives -1 to a hero that has no
        // old slot.
        ZRUtils::Assert(formation != 0, fmt::format("error zero formIndex, pcid: {}, pos: {}", pcid, pos));
        Pcids.push_back(pcid);
        DicPos.Add(pos, pcid);
        DicFormation.Set(pcid, formation);
        DicAIScheme.Set(pcid, scheme);
        DicPawnNum.Set(pcid, pawnNum);
    }

    // Heros follows Pcids entry for entry and shares the pool's card objects, so a change to a
    // pool card shows in the deck.
    Heros.clear();
    for (const auto& pcid : Pcids) {
        const auto* card = dicCardsPool.Find(pcid);
        ZRUtils::Assert(card != nullptr, fmt::format("no pcid:{}, pcids count:{}", pcid, dicCardsPool.Count()));
        Heros.push_back(*card);
    }
    // The server's troop counts do not survive: they follow the heroes now.
    RefreshPawnCount();
    // Replaces the "fighting" value taken from the record with the sum over the heroes.
    RefreshFighting();
    if (IsCurrent) RedDotManager::cardGroupEmpty().OnSaveCurrentGroup();
}

namespace {
// The answer's own cards by pcid; a later card of a pcid replaces the earlier.
CardGroupModel::CardPool PoolOf(const eng::Json& answer) {
    CardGroupModel::CardPool pool;
    const eng::Json& cards = Required(answer, "cards");
    if (!cards.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    for (const auto& record : cards) {
        // The record is copied because the card keeps it as dirtyData, beyond the life of the
        // answer.
        auto card = std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(record), std::nullopt);
        // Copied beforehand because the next call moves card; argument order is unspecified, so
        // reading card->pcid there could meet an emptied pointer.
        const std::string pcid = card->pcid;
        pool.Set(pcid, std::move(card));
    }
    return pool;
}
}  // namespace

std::shared_ptr<CardGroupModel> CardGroupModel::CreateCardGroup(const eng::Json& netCardsAndGroups) {
    ZRUtils::Assert(!OrNull(netCardsAndGroups, "cardGroup").is_null(), "创建卡组失败：数据为空！");
    const CardPool pool = PoolOf(netCardsAndGroups);
    auto group = std::make_shared<CardGroupModel>();
    // Plain indexing is enough for "cardGroup": the assertion has already shown that the key
    // exists and is not null.
    group->RefreshByNetData(netCardsAndGroups["cardGroup"], OrNull(netCardsAndGroups, "corpList"), pool);
    return group;
}

std::shared_ptr<CardGroupModel> CardGroupModel::CreateExpeditionCardgroup(
    const eng::Json& dicResp, const std::vector<std::shared_ptr<CardHeroModel>>& lstMercenaryCards) {
    ZRUtils::Assert(!OrNull(dicResp, "cardgroup").is_null(), "创建卡组失败：数据为空！");
    // The pool is a local copy that can be changed freely. Null mercenaries are skipped below,
    // which matters because CreateExpeditionMercenaryCard returns null for a level without a row.
    CardPool pool = PoolOf(dicResp);
    // Hired mercenaries join the pool; one replaces a card of the same pcid.
    for (const auto& mercenary : lstMercenaryCards)
        if (mercenary) pool.Set(mercenary->pcid, mercenary);
    auto group = std::make_shared<CardGroupModel>();
    group->RefreshByNetData(dicResp["cardgroup"], OrNull(dicResp, "corpList"), pool);
    return group;
}

void CardGroupModel::OnCardEditSceneUpdate(const std::vector<std::string>& pcids) {
    std::vector<int> oldSlots;
    // Read before DicFormation is cleared, in the old hero order. With old slots 3 and 7, a new
    // list a, b, c gives a slot 3, b slot 7 and c slot -1.
    for (const auto& pcid : Pcids) oldSlots.push_back(DicFormation.Get(pcid));
    DicFormation.Clear();
    Pcids.clear();
    Heros.clear();
    DicPos.Clear();
    DicPawnNum.Clear();
    Pcids = pcids;
    auto cards = Modules::CardModule();
    for (size_t i = 0; i < Pcids.size(); ++i) {
        const std::string& pcid = Pcids[i];
        auto card = cards->GetCardByPcid(pcid);
        Heros.push_back(card);
        // Slots stay with the index, not with the hero.
        DicFormation.Set(pcid, i < oldSlots.size() ? oldSlots[i] : -1);
        DicPos.Add(static_cast<int>(i) + 1, pcid);
        if (!DicAIScheme.ContainsKey(pcid)) DicAIScheme.Set(pcid, 1);
        DicPawnNum.Set(pcid, card->CalculatePawnCount(this));
    }
}

void CardGroupModel::FormAddHero(const std::shared_ptr<CardHeroModel>& hero, int formIndex) {
    if (!hero) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    // Refused before anything changes, so a deck never holds a hero twice.
    if (IsContainsHero(hero->pcid) || DicFormation.ContainsKey(hero->pcid))
        throw eng::ArgumentError("An item with the same key has already been added.");
    Heros.push_back(hero);
    Pcids.push_back(hero->pcid);
    DicFormation.Add(hero->pcid, formIndex);
    // Takes the lowest free position, so a gap left by FormRemoveHero is filled first: with 1, 2
    // and 4 taken the hero gets 3.
    for (int pos = 1; pos <= 5; ++pos) {
        if (DicPos.ContainsKey(pos)) continue;
        DicPos.Add(pos, hero->pcid);
        break;
    }
    DicAIScheme.Set(hero->pcid, 1);
    DicPawnNum.Set(hero->pcid, hero->CalculatePawnCount(this));
    RefreshFighting();
}

void CardGroupModel::FormRemoveHero(const std::string& pcid) {
    auto first = std::find(Pcids.begin(), Pcids.end(), pcid);
    // An unknown pcid must not reach erase, which is undefined for the end iterator.
    if (first != Pcids.end()) Pcids.erase(first);
    std::erase_if(Heros, [&](const auto& hero) { return hero && hero->pcid == pcid; });
    DicFormation.Remove(pcid);
    DicAIScheme.Remove(pcid);
    DicPawnNum.Remove(pcid);
    // Positions are the keys here, so the hero is removed by value. The other heroes keep their
    // positions.
    DicPos.RemoveByValue(pcid);
    RefreshFighting();
}

void CardGroupModel::FormClearAll() {
    Pcids.clear();
    Heros.clear();
    DicFormation.Clear();
    DicPos.Clear();
    DicAIScheme.Clear();
    DicPawnNum.Clear();
    RefreshFighting();
}

bool CardGroupModel::IsContainsHero(const std::string& pcid) const {
    return std::find(Pcids.begin(), Pcids.end(), pcid) != Pcids.end();
}

// Writes through the pointer Find returns, so no entry is created for a pcid outside the deck.
void CardGroupModel::SetFormation(const std::string& pcid, int formIndex) {
    if (int* slot = DicFormation.Find(pcid)) *slot = formIndex;
}

void CardGroupModel::SetAIScheme(const std::string& pcid, int scheme) {
    if (int* value = DicAIScheme.Find(pcid)) *value = scheme;
}

void CardGroupModel::SetPawnNum(const std::string& pcid, int pawnNum) {
    if (int* value = DicPawnNum.Find(pcid)) *value = pawnNum;
}

// Overwrites the count of each listed hero, including one set by SetPawnNum.
void CardGroupModel::RefreshPawnCount() {
    for (const auto& hero : Heros) DicPawnNum.Set(hero->pcid, hero->CalculatePawnCount(this));
}

// Summed in a local, so if a hero throws, Fighting keeps its former value.
void CardGroupModel::RefreshFighting() {
    int32_t total = 0;
    for (const auto& hero : Heros) total += hero->CalculateFightingInGroup(this);
    Fighting = total;
}
