/*
 * Keeps the player's decks in two maps that share the same models: one by deck number, one giving
 * the current deck of each type. Startup fills both from the enter-game answer, and a type not yet
 * held is fetched on request and added to both. Saving sends a deck's rows keyed by pcid and reads
 * the answer back into the same model, so every holder of the pointer sees the saved state. The
 * player's cards must be loaded first, since decks take their heroes from that pool.
 */
#include "cards/CardGroupManager.h"

#include <fmt/format.h>

#include "cards/CardModule.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "cards/CardHooks.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "ui/alerts/AlertManager.h"

namespace {

const eng::Json& Member(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", key));
    return map[key];
}

const CardGroupModel::CardPool& PlayerCards() { return Modules::CardModule()->dicAllCards(); }

// Defaults stand in for a hero the deck holds no setting for: formation -1, scheme 1 and no
// troops. The position comes from the caller, as the two saves find it in different ways.
eng::Json CorpsRow(const CardGroupModel& group, const std::string& pcid, int pos) {
    const int* formation = group.DicFormation.Find(pcid);
    const int* scheme = group.DicAIScheme.Find(pcid);
    const int* pawnNum = group.DicPawnNum.Find(pcid);
    return eng::Json{{"pcid", pcid},
                     {"pos", pos},
                     {"formation", formation ? *formation : -1},
                     {"scheme", scheme ? *scheme : 1},
                     {"pawn_num", pawnNum ? *pawnNum : 0}};
}

// The deck's fighting value is sent under two keys, "fighting" and "groupFighting"; a change to
// one must keep the other equal.
eng::Json SaveArgs(const CardGroupModel& group, eng::Json corps) {
    return eng::Json{{"player_id", Player::LocalPlayer().PlayerID()},
                     {"cardgroup_name", group.Name},
                     {"cardgroup_num", group.Num},
                     {"is_current", group.IsCurrent ? 1 : 0},
                     {"fighting", group.Fighting},
                     {"groupType", static_cast<int>(group.Type)},
                     {"corps_data", std::move(corps)},
                     {"groupFighting", group.Fighting}};
}

// Reads the saved deck of an answer back into `group`.
void ReadBack(CardGroupModel& group, const eng::Json& rst) {
    // Refreshes the deck in place, so an answer lacking either member throws out of the handler
    // here instead of being turned into a result.
    group.RefreshByNetData(Member(rst, "cardGroup"), Member(rst, "corpList"), PlayerCards());
}

// The same read, into a new model copied over `group` only when the answer
// read whole: a bad answer leaves the deck as it was, logged.
bool ReadBackWhole(CardGroupModel& group, const eng::Json& rst) {
    CardGroupModel read;
    try {
        read.RefreshByNetData(Member(rst, "cardGroup"), Member(rst, "corpList"), PlayerCards());
    } catch (const std::exception& e) {
        eng::log::error(std::string("卡组保存的回复无法读取, 卡组保持原样: ") + e.what());
        return false;
    }
    // Assigns into the existing object instead of replacing the pointer, so the manager's maps and
    // the screens go on sharing one deck.
    group = std::move(read);
    return true;
}

void SaveFailed(const std::string& err) {
    eng::log::error("卡组保存失败:" + err);
    AlertManager::Show(err);
}

const char* const kSave = "main.logic_card_and_group.on_saveCardgroup";

}  // namespace

CardGroupManager& CardGroupManager::inst() {
    struct Tag;
    return eng::reset_static<CardGroupManager, Tag>();
}

// Both maps are emptied before the answer is checked, so a malformed answer leaves the manager
// without the earlier decks.
void CardGroupManager::Startup(const eng::Json& netGroups) {
    _dicGroups = GroupMap();
    _dicCurrentGroups = {};
    const eng::Json& groups = Member(netGroups, "dicCardGroups");
    const eng::Json& corps = Member(netGroups, "dicCorpList");
    if (!groups.is_object() || !corps.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    for (const auto& [key, record] : groups.items()) {
        static const eng::Json none;
        // A deck with no entry in dicCorpList is still built, from an empty JSON value in place of
        // its rows.
        const eng::Json& corpList = corps.contains(key) ? corps[key] : none;
        auto group = std::make_shared<CardGroupModel>(record, corpList, PlayerCards());
        // A Preset deck that is not current is found by number alone. With Preset decks 1 and 2,
        // where 2 is current, and an Expedition deck 7, the current map holds 2 and 7 while the
        // number map holds all three.
        if (group->Type != CardGroupType::Preset) _dicCurrentGroups.Add(group->Type, group);
        else if (group->IsCurrent) _dicCurrentGroups.Add(CardGroupType::Preset, group);
        _dicGroups.Add(group->Num, group);
    }
}

// Set replaces the type's earlier current deck, while Add refuses a number already held. The
// replaced deck stays reachable by its number.
void CardGroupManager::AddCardGroup(const std::shared_ptr<CardGroupModel>& group, CardGroupType groupType) {
    if (!group) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    _dicCurrentGroups.Set(groupType, group);
    _dicGroups.Add(group->Num, group);
}

std::shared_ptr<CardGroupModel> CardGroupManager::GetByNum(int groupNum) const {
    const auto* group = _dicGroups.Find(groupNum);
    ZRUtils::Assert(group != nullptr, fmt::format("not found my groupNum: {}", groupNum));
    return *group;
}

// Walks the decks themselves rather than the current map, so it follows an IsCurrent mark changed
// since the decks were added. The loop doesn't stop at the first match: if decks 1 and 3 are both
// marked, 3 is returned when it was added later.
std::shared_ptr<CardGroupModel> CardGroupManager::GetCurrentPreset() const {
    std::shared_ptr<CardGroupModel> current;
    for (const auto& [num, group] : _dicGroups)
        if (group->Type == CardGroupType::Preset && group->IsCurrent) current = group;
    return current;
}

std::vector<std::shared_ptr<CardGroupModel>> CardGroupManager::GetPresetGroups() const {
    std::vector<std::shared_ptr<CardGroupModel>> presets;
    for (const auto& [num, group] : _dicGroups)
        if (group->Type == CardGroupType::Preset) presets.push_back(group);
    return presets;
}

// The callback may run before this returns, when the deck is held, or later from the server's
// answer; callers must cope with both.
void CardGroupManager::GetCurrent(CardGroupType groupType, CallBackCardgroup callback) {
    if (const auto* held = _dicCurrentGroups.Find(groupType)) {
        if (callback) callback(std::nullopt, *held);
        return;
    }
    const eng::Json args{{"pid", Player::LocalPlayer().PlayerID()}, {"groupType", static_cast<int>(groupType)}};
    RpcClient::inst()->RpcWait(
        "main.logic_card_and_group.on_getPlayerCardgroupByType", args,
        ZRCallBackobject([groupType, callback](const eng::Json& rst) {
            auto group = CardGroupModel::CreateCardGroup(rst);
            // Added before the callback runs, so the callback can already find the deck through
            // the manager. The manager is looked up again because the handler doesn't capture it.
            inst().AddCardGroup(group, groupType);
            if (callback) callback(std::nullopt, group);
        }),
        ZRCallBackString([callback](const std::string& err) {
            if (!err.empty()) eng::log::error(err);
            if (callback) callback(err, nullptr);
        }));
}

bool CardGroupManager::CheckIsFull(const std::shared_ptr<CardGroupModel>& group) {
    return CheckIsFull(std::vector<std::shared_ptr<CardGroupModel>>{group});
}

// A deck has room only while it is below both limits. With 5 slots unlocked and 3 cards owned, 3
// heroes count as full and 2 do not. One deck with room makes the answer false, and an empty list
// counts as full.
bool CardGroupManager::CheckIsFull(const std::vector<std::shared_ptr<CardGroupModel>>& groups) {
    const size_t slots = static_cast<size_t>(CardHooks::inst().teamEditCardGridUnlockNum());
    const size_t owned = static_cast<size_t>(PlayerCards().Count());
    for (const auto& group : groups) {
        if (!group) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        if (group->Heros.size() < slots && group->Heros.size() < owned) return false;
    }
    return true;
}

bool CardGroupManager::CheckIsAllFull() { return CheckIsFull(inst()._dicGroups.Values()); }

void CardGroupManager::RequestSaveCardGroup(const std::shared_ptr<CardGroupModel>& group) {
    if (!group) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::Json corps = eng::Json::object();
    for (const auto& pcid : group->Pcids) {
        if (corps.contains(pcid)) {
            eng::log::warning("error, 忽略重复的pcid：" + pcid);
            continue;
        }
        // DicPos maps position to pcid, so the position is found by searching the values. The
        // fallback of 1 is not checked against a hero already placed there.
        const int pos = group->DicPos.ContainsValue(pcid) ? group->DicPos.GetKeyByValue(pcid) : 1;
        corps[pcid] = CorpsRow(*group, pcid, pos);
    }
    RpcClient::inst()->RpcWait(
        kSave, SaveArgs(*group, std::move(corps)), ZRCallBackobject([group](const eng::Json& rst) {
            // An Expedition deck keeps its local state: the answer is dropped without being read.
            if (group->Type == CardGroupType::Expedition) return;
            ReadBack(*group, rst);
        }),
        ZRCallBackString(SaveFailed));
}

// Positions come from dicPcidPos, while formation, scheme and troops still come from the deck, so
// a pcid new to the deck is sent with the row defaults. The deck itself is not changed until the
// answer arrives.
void CardGroupManager::RequestSaveCardGroup(const std::shared_ptr<CardGroupModel>& group,
                                            const ZRCollections::OrderedMap<std::string, int>& dicPcidPos,
                                            std::function<void(bool)> callbackRst) {
    if (!group) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::Json corps = eng::Json::object();
    for (const auto& [pcid, pos] : dicPcidPos) {
        if (pcid.empty()) continue;
        corps[pcid] = CorpsRow(*group, pcid, pos);
    }
    RpcClient::inst()->RpcWait(
        kSave, SaveArgs(*group, std::move(corps)), ZRCallBackobject([group, callbackRst](const eng::Json& rst) {
            // An answer that can't be read is reported as false, just like a refused save, though
            // without an alert. The captured pointer keeps the deck alive until then, even if its
            // screen has closed.
            const bool read = ReadBackWhole(*group, rst);
            if (callbackRst) callbackRst(read);
        }),
        ZRCallBackString([callbackRst](const std::string& err) {
            SaveFailed(err);
            if (callbackRst) callbackRst(false);
        }));
}
