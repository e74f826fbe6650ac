/*
 * Turns guard game actions into request arguments and writes the server's replies into the
 * building record and its hole table. The functions pair up: one builds the arguments,
 * SendGuardCommand carries them, and an Apply function takes the reply in the caller's callback.
 * The record lives in the miracle building module, and a placement reply replaces it with a new
 * object, so a pointer kept from before goes stale. Refusals are shown as toasts here, while
 * transport errors reach the caller through onError.
 */
#include "modes/collection/miracle/MiracleGuardProtocol.h"

#include "cards/CardHeroModel.h"
#include "data/Cookie.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "net/RpcClient.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"

namespace mira_guard {

namespace {

eng::Json BuildIdArgs() { return eng::Json{{"buildId", kBuildId}}; }

// The value's text: a text as is, anything else as JSON.
std::string GuardReplyText(const eng::Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Looks the hole up by the item id made from the map and the zero-based index: map "192" and index
// 0 give "8192001". The record's hole table must be built first. A null entry counts as missing,
// and callers skip their change on nullptr.
std::shared_ptr<MirBuildingGuardItemData> HoleAt(MirBuildingGuardPlayerData& data, const std::string& mapId, int index) {
    auto* hit = data.ItemDataDic.Find(HoleItemId(mapId, index));
    if (!hit || !*hit) {
        eng::log::warning("guard data: no hole " + std::to_string(index) + " in the hole table");
        return nullptr;
    }
    return *hit;
}

}  // namespace

eng::Json HeroModelCreateArgs(const std::shared_ptr<CardHeroModel>& hero, int index, int removeIndex) {
    eng::Json args = BuildIdArgs();
    args["cardId"] = hero ? std::to_string(hero->card_id) : std::string("0");
    args["index"] = index;
    args["removeIndex"] = removeIndex;
    return args;
}

std::shared_ptr<MirBuildingGuardPlayerData> ApplyHeroModelCreate(const eng::Json& reply, MiracleGuardHoles& holes,
                                                                 const std::string& mapId,
                                                                 const std::shared_ptr<CardHeroModel>& hero, int index,
                                                                 int removeIndex) {
    const auto module = Modules::MiracleBuildingModule();
    if (!module) return nullptr;
    // Holding the old record keeps its address from being reused, so comparing the pointers below
    // reliably tells whether Init stored a new one.
    const auto before = module->GetData(kBuildId);
    module->Init(reply);
    auto data = module->GetData(kBuildId);
    if (!data || data == before) return nullptr;
    // The new record needs its hole table before HoleAt can find anything in it.
    holes.Build(*data, mapId);
    if (auto hole = HoleAt(*data, mapId, index)) {
        hole->CardModel = hero;
        hole->NowCardId = hero ? hero->card_id : 0;
    }
    // A hero moving from another hole must leave it, or the table would show the same hero in two
    // places.
    if (removeIndex != -1)
        if (auto hole = HoleAt(*data, mapId, removeIndex)) {
            hole->CardModel = nullptr;
            hole->NowCardId = 0;
        }
    return data;
}

eng::Json RewardPrayExArgs() { return BuildIdArgs(); }

PrayResult ApplyRewardPrayEx(const eng::Json& reply, const std::string& mask) {
    PrayResult result;
    const auto module = Modules::MiracleBuildingModule();
    // A refusal returns before the record or the award cookie is touched.
    if (reply.is_object() && reply.contains("error")) {
        AlertManager::ShowMini(GuardReplyText(reply["error"]), 1.7f);
        AlertManager::HideLoading(mask);
        result.refused = true;
        return result;
    }
    if (!module) return result;
    if (reply.contains("free")) module->RefreshData(kBuildId);
    // Fetched after RefreshData so that the changes below go to the module's current record.
    result.data = module->GetData(kBuildId);
    if (result.data) {
        // Just the presence of "charge" counts; its value is not read, and one paid prayer is
        // taken off.
        if (reply.contains("charge")) result.data->ChargeCount -= 1;
        if (const auto tree = reply.find("treeValue"); tree != reply.end()) {
            if (tree->is_number_integer()) result.data->TreeValue = tree->get<int>();
            else eng::log::warning("guard prayer: \"treeValue\" " + tree->dump() + " is no number; kept");
        }
    }
    result.awardCache = AwardCacheText(reply);
    // Written even when the building has no record, so the awards can still be shown.
    Cookie::SetPublic(kAwardCacheKey, result.awardCache);
    return result;
}

eng::Json RewardLogArgs() { return BuildIdArgs(); }

eng::Json RewardLogEntries(const eng::Json& reply) {
    const auto it = reply.is_object() ? reply.find("data") : reply.end();
    if (it == reply.end() || !it->is_array()) return eng::Json::array();
    return *it;
}

eng::Json HoleCreateArgs(const std::string& mapId, int index) {
    eng::Json args = BuildIdArgs();
    args["mapId"] = mapId;
    args["index"] = index;
    return args;
}

bool ApplyHoleCreate(const eng::Json& reply, MirBuildingGuardPlayerData& data, MiracleGuardHoles& holes,
                     const std::string& mapId, int index) {
    const auto ok = reply.is_object() ? reply.find("ok") : reply.end();
    // Comparing as text accepts both the number 1 and the string "1"; a JSON true becomes "true"
    // and is refused.
    if (ok == reply.end() || GuardReplyText(*ok) != "1") {
        AlertManager::ShowMini(HotBehaviour::LANG(kHoleRefusedText), 1.7f);
        return false;
    }
    holes.holeIndex = index;
    data.Level += 1;
    if (auto hole = HoleAt(data, mapId, index)) hole->NowCardId = 0;
    if (reply.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(reply["subRes"], false);
    return true;
}

eng::Json ExtGuardFuncArgs() { return BuildIdArgs(); }

void SendGuardCommand(const std::string& cmd, const eng::Json& args, std::function<void(const eng::Json&)> onReply,
                      std::function<void(const std::string&)> onError) {
    RpcClient* rpc = RpcClient::inst();
    // Without a client onError runs at once, before this function returns, so callers must be
    // ready for it synchronously.
    if (!rpc) {
        eng::log::error(cmd + ": no server connection");
        if (onError) onError("no server connection");
        return;
    }
    rpc->RpcWait(
        cmd, args,
        ZRCallBackobject([onReply = std::move(onReply)](const eng::Json& reply) {
            // Calling an empty std::function throws, hence the test here and for onError.
            if (onReply) onReply(reply);
        }),
        ZRCallBackString([cmd, onError = std::move(onError)](const std::string& error) {
            eng::log::error(cmd + ": " + error);
            if (onError) onError(error);
        }));
}

}  // namespace mira_guard
