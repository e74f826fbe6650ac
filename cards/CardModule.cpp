/*
 * Keeps the player's hero cards and the card tables, and runs the server requests that change a
 * card. OnLoad fills the caches, OnEnter and OnExit frame the subscriptions, and Startup puts the
 * first cards in the map. An upgrade goes through SendUpgrade: the reply's resource change is
 * applied, RequestRefreshCardCache asks for the card anew, and OnRefreshReply updates it, raises
 * the event, reports the new total and runs the caller's callback. Handlers that need the module
 * reach it through Alive, so a reply may arrive after it is gone.
 */
#include "cards/CardModule.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "cards/CardHelper.h"
#include "cards/CardHooks.h"
#include "cards/CardHeroModel.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/BuffModule.h"
#include "player/Player.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"

namespace {

template <class T>
CardModule::Hash<T> HashOf() {
    return T::CreateContainer(T::KEY, [](const T& row) { return T::KeyOf(row); });
}

}  // namespace

void CardModule::OnLoad() {
    CardHelper::ClearFightConfigs();
    // Add fails on a key it already holds, so both maps are emptied before the refill; the
    // containers below are replaced by new ones instead.
    cache_t_card_star.Clear();
    cache_t_card_rarity.Clear();
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_card_star")) {
        auto star = std::make_shared<const config_t_card_star>(*row);
        cache_t_card_star.Add(star->star, star);
    }
    job = HashOf<config_t_card_job>();
    heroBreak = config_t_hero_break::CreateContainer();
    attribute = HashOf<config_t_card_attribute>();
    attribute->LoadAll();
    equip = config_t_card_equip_mem_map::CreateContainer();
    equipUpstart = config_t_card_equip_upstart::CreateContainer();
    upStartVsHeroLevel = config_t_up_start_VS_herolevel::CreateContainer();
    skill = HashOf<config_t_skill_mem_map>();
    skillPassive = HashOf<config_t_skill_passive_mem_map>();
    pawn = HashOf<config_t_card_pawn_mem_map>();
    pawnBreak = config_t_pawn_break::CreateContainer();
    pawnGrow = config_t_pawn_grow::CreateContainer();
    territory = config_t_territory_info::CreateContainer();
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_card_rarity")) {
        auto rarity = std::make_shared<const config_t_card_rarity>(*row);
        cache_t_card_rarity.Add(rarity->id, rarity);
    }
}

std::shared_ptr<const config_t_card_star> CardModule::GetCardStarConfig(int star) const {
    // Handed out as a shared pointer, so a row a caller still holds outlives the Clear of the next
    // load.
    if (const auto* row = cache_t_card_star.Find(star)) return *row;
    throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", star));
}

void CardModule::OnEnter() {
    auto buff = Modules::BuffModule();
    auto museum = Modules::MuseumModule();
    buff->onChanged += ENG_METHOD(this, CardModule::OnBuffChanged);
    CardHooks::inst().listenMuseum(*this, *museum, true);
    buffSubscribed = buff;
    museumSubscribed = museum;
}

void CardModule::OnExit() {
    // A module that is already destroyed has no handler list left to leave, so a failed lock needs
    // no action.
    if (auto buff = buffSubscribed.lock()) buff->onChanged -= ENG_METHOD(this, CardModule::OnBuffChanged);
    if (auto museum = museumSubscribed.lock()) {
        CardHooks::inst().listenMuseum(*this, *museum, false);
    }
    buffSubscribed.reset();
    museumSubscribed.reset();
    // Replies still on their way hold their cards by shared pointer, so emptying the map leaves
    // none of them dangling.
    cards.Clear();
}

std::function<std::shared_ptr<CardModule>()> CardModule::Alive() {
    std::weak_ptr<ModuleBase> weak = weak_from_this();
    // Yields null once the module is gone, which callers must test; a non-null result keeps the
    // module alive while the callback holds it.
    return [weak] { return std::static_pointer_cast<CardModule>(weak.lock()); };
}

void CardModule::Startup(const eng::Json& myCards) {
    if (!myCards.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    // Adds to whatever the map holds, without clearing it first. The `false` spares one server
    // report per card.
    for (const auto& record : myCards)
        AddCard(std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(record), std::nullopt), false);
}

void CardModule::AddCard(std::shared_ptr<CardHeroModel> cardHero, bool needUpdateFighting) {
    if (!cardHero) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    ZRUtils::Assert(cardHero->pcid, "传入的卡牌pcid为空！");
    if (cards.ContainsKey(cardHero->pcid)) {
        eng::log::warning("已存在此卡牌，忽略添加，请检查调用代码上下文逻辑是否有误！：" + cardHero->pcid);
        return;
    }
    // Copied before the move: passing cardHero->pcid in the same call could read it through a
    // pointer already emptied, as the order of evaluating arguments is unspecified.
    const std::string pcid = cardHero->pcid;
    cards.Add(pcid, std::move(cardHero));
    if (needUpdateFighting) Request_UpdateAllCardTotalFighting();
}

std::shared_ptr<CardHeroModel> CardModule::GetCardByPcid(const std::string& pcid) const {
    ZRUtils::Assert(pcid, "获得卡牌失败，PCID为空！");
    const auto* card = cards.Find(pcid);
    ZRUtils::Assert(card != nullptr,
                    fmt::format("获得卡牌失败，No pcid: {}, allPcids count: {}", pcid, cards.Count()));
    return *card;
}

std::vector<ResRecord> CardModule::GetUpGradeCardLevelCost(int card_level, int target) const {
    // The cached whole table, levels compared as numbers: the pack's column may
    // be TEXT, where a literal comparison would put "10" before "9". The level
    // reads as SQLite's CAST to INTEGER would (its leading integer, else 0).
    // A face refill asks this for every card it shows, so no query per call.
    const ZRSqliteTable table = ZRSqlite::inst().CacheQuery("t_hero_grow");
    std::vector<ResRecord> records;
    for (const auto& row : *table) {
        const long long level = std::strtoll((*row)["hero_level"].c_str(), nullptr, 10);
        // The lower bound counts and the upper one does not, since a level's row holds the cost of
        // leaving it: 3 to 5 adds rows 3 and 4, and equal bounds give an empty list. Records keep
        // the table's row order.
        if (level < card_level || level >= target) continue;
        // A malformed cost is logged by the reader and counts as no cost, as
        // in the other upgrade checks.
        auto parsed = ResRecord::GetRecordsByStr((*row)["cost"]);
        if (!parsed) continue;
        records.insert(records.end(), parsed->begin(), parsed->end());
    }
    return records;
}

std::vector<std::shared_ptr<CardHeroModel>> CardModule::GetHeroCardListSortByFightingDESC() const {
    std::vector<std::shared_ptr<CardHeroModel>> list = cards.Values();
    // std::sort needs a strict order, so the comparison has to stay ">"; with ">=" cards of equal
    // value would break its contract.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a->fightingWithoutGroup > b->fightingWithoutGroup; });
    return list;
}

void CardModule::Request_UpdateAllCardTotalFighting() {
    int32_t total = 0;  // wraps like the server's 32-bit sum
    for (const auto& [pcid, card] : cards) total += card->CalculateFightingInGroup(nullptr);
    // Neither handler captures the module, so the answer may come after it is gone. An answer
    // without playerInfo changes nothing.
    RpcClient::inst()->RpcWait(
        "main.logic_player_information.on_updatePlayerTotalFighting", eng::Json{{"totalFighting", total}},
        ZRCallBackobject([](const eng::Json& rst) {
            if (rst.is_object() && rst.contains("playerInfo") && !rst["playerInfo"].is_null())
                Player::LocalPlayer().UpdatePlayerData(rst["playerInfo"]);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
}

void CardModule::RequestRefreshCardCache(const std::shared_ptr<CardHeroModel>& hero, Callback callback,
                                         Callback onFailure) {
    RequestRefreshCardCache(std::vector<std::shared_ptr<CardHeroModel>>{hero}, std::move(callback),
                            std::move(onFailure));
}

void CardModule::RequestRefreshCardCache(const std::vector<std::shared_ptr<CardHeroModel>>& heros,
                                         Callback callback, Callback onFailure) {
    eng::Json pcids = eng::Json::array();
    // The reply is matched against the objects passed in, not against the owned cards, so the
    // caller's card is refreshed even if the module has dropped it since. The map is shared
    // because the handler outlives this call.
    auto requested = std::make_shared<CardMap>();
    for (const auto& hero : heros) {
        if (!hero) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        pcids.push_back(hero->pcid);
        requested->Set(hero->pcid, hero);
    }
    auto alive = Alive();
    RpcClient::inst()->RpcWait(
        "main.logic_card_and_group.on_getCardsDynamic", eng::Json{{"pcids", pcids}},
        ZRCallBackobject([alive, requested, callback, onFailure](const eng::Json& rst) {
            auto self = alive();
            // With the module gone, neither callback nor onFailure runs.
            if (!self) return;
            // The try also spans the onCardDataChanged listeners and the callback, so an exception
            // from either runs onFailure before it travels on.
            try {
                self->OnRefreshReply(rst, requested, callback);
            } catch (...) {
                if (onFailure) onFailure();
                throw;
            }
        }),
        ZRCallBackString([callback, onFailure](const std::string& error) {
            if (!error.empty()) {
                eng::log::error(error);
                AlertManager::Show(error);
                if (onFailure) onFailure();
                return;
            }
            // Reached with an empty error text: callback runs although no card was refreshed, no
            // event raised and no total sent.
            if (callback) callback();
        }));
}

// Entries are handled one at a time, so when a later one throws, the earlier cards stay refreshed
// and their events have been raised, but the total report and the callback are skipped.
void CardModule::OnRefreshReply(const eng::Json& rst, const std::shared_ptr<CardMap>& requested,
                                const Callback& callback) {
    if (!rst.is_object() || !rst.contains("dataList"))
        throw eng::KeyNotFoundError("The given key 'dataList' was not present in the dictionary.");
    const eng::Json& dataList = rst["dataList"];
    if (!dataList.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    for (const auto& entry : dataList) {
        if (!entry.is_object() || !entry.contains("pcid"))
            throw eng::KeyNotFoundError("The given key 'pcid' was not present in the dictionary.");
        const std::string pcid = ZRJson::ToText(entry["pcid"]);
        const auto* found = requested->Find(pcid);
        // A card the request did not name: the others still refresh.
        if (!found) {
            eng::log::warning("刷新卡牌的返回中有未请求的pcid，忽略：" + pcid);
            continue;
        }
        const std::shared_ptr<CardHeroModel> card = *found;
        card->RefreshByNetData(std::make_shared<const eng::Json>(entry), true);
        if (!onCardDataChanged.empty()) onCardDataChanged.Invoke(card);
    }
    // Sent once per answer, after the last card, so the sum has the new values. Its own reply is
    // not awaited: callback runs right after the request is handed over.
    Request_UpdateAllCardTotalFighting();
    if (callback) callback();
}

void CardModule::OnBuffChanged() { UpdateValueInternal(); }

void CardModule::UpdateValueInternal() {
    for (const auto& [pcid, card] : cards) card->UpdateCardData();
}

void CardModule::SendUpgrade(const char* command, const std::string& pcid, eng::Json args, bool wait,
                             const char* replyKey, UpgradeError onError, Callback callback, Callback onFailure,
                             bool refusalFails) {
    // Looked up before sending and captured by the handlers, so the reply refreshes this same
    // object however the map changes meanwhile.
    const std::shared_ptr<CardHeroModel> card = cards.Get(pcid);
    auto alive = Alive();
    const std::string key = replyKey;
    auto refresh = [alive, card, callback, onFailure] {
        if (auto self = alive()) self->RequestRefreshCardCache(card, callback, onFailure);
    };
    ZRCallBackobject success([key, refresh](const eng::Json& rst) {
        // A reply without the key hands this null value to the reader instead of failing on the
        // lookup. Being a named object, it lets `change` bind by reference without copying the
        // reply.
        static const eng::Json none;
        const eng::Json& change = key.empty() ? rst : (rst.is_object() && rst.contains(key) ? rst[key] : none);
        // Resources come first, so the payment has been applied by the time the refreshed card
        // reaches callback.
        ResourceSystem::DeserializeResourceByNetRst(change, false);
        refresh();
    });
    ZRCallBackString failure([onError, refresh, onFailure, refusalFails](const std::string& error) {
        if (onError == UpgradeError::Toast || onError == UpgradeError::ToastAndLog) AlertManager::ShowMini(error, 1.7f);
        if (onError != UpgradeError::Toast) eng::log::error(error);
        // RefreshAnyway leaves the outcome to the refresh, which runs callback or onFailure;
        // calling onFailure here as well could run both. In the other modes an error ends the
        // request without a refresh.
        if (onError == UpgradeError::RefreshAnyway) refresh();
        else if (onFailure && refusalFails) onFailure();
    });
    if (wait) RpcClient::inst()->RpcWait(command, args, std::move(success), std::move(failure));
    else RpcClient::inst()->Rpc(command, args, std::move(success), std::move(failure));
}

void CardModule::Request_UpgradeCardLevel(const std::string& pcid, int level, Callback callback,
                                          Callback onFailure) {
    // A refused level-up still refreshes the card, so callback running does not prove that the
    // level rose; the card's own values do.
    SendUpgrade("main.logic_upGrade.on_heroUpgradeInUpdateDiolag", pcid, eng::Json{{"level", level}, {"pcid", pcid}},
                true, "subRes", UpgradeError::RefreshAnyway, std::move(callback), std::move(onFailure));
}

void CardModule::Request_UpgradePawnLevel(const std::string& pcid, int level, Callback callback,
                                          Callback onFailure) {
    // Unlike the hero's level-up, a refusal is final: a toast, then onFailure, with the card left
    // as it was.
    SendUpgrade("main.logic_pawn.on_upgradePawn", pcid, eng::Json{{"pcid", pcid}, {"level", level}}, true, "subRes",
                UpgradeError::Toast, std::move(callback), std::move(onFailure));
}

void CardModule::Request_UpgradePawnStar(const std::string& pcid, Callback callback, Callback onRefreshFailure) {
    // The closing `false` is refusalFails: a refused advance calls neither of the two functions.
    SendUpgrade("main.logic_pawn.on_pawnAdvance", pcid, eng::Json{{"pcid", pcid}}, true, "costRes", UpgradeError::Toast,
                std::move(callback), std::move(onRefreshFailure), false);
}

void CardModule::Request_UpgradeCardStar(const std::string& pcid, const std::vector<std::string>& cost,
                                         Callback callback) {
    // A refusal is logged and the caller is told nothing, since no onFailure is passed.
    SendUpgrade("main.logic_card.on_heroBreak", pcid, eng::Json{{"pcid", pcid}, {"cost", cost}}, true, "costRes",
                UpgradeError::Log, std::move(callback));
}

void CardModule::Request_UpgradeEquipmentLevel(const std::string& pcid, const std::string& id, int index,
                                               Callback callback) {
    SendUpgrade("main.logic_card_equipment.on_getCardEquipRebirth", pcid,
                eng::Json{{"pcid", pcid}, {"id", id}, {"index", index}}, true, "costResRst", UpgradeError::Log,
                std::move(callback));
}

void CardModule::Request_UpgradeEquipmentGrade(const std::string& pcid, Callback callback, Callback onFailure) {
    SendUpgrade("main.logic_card_equipment.on_updateCardEquipRarity", pcid, eng::Json{{"pcid", pcid}}, false,
                "costResRst", UpgradeError::ToastAndLog, std::move(callback), std::move(onFailure));
}

void CardModule::Request_UpgradeBookData(const std::string& pcid, int index, const std::string& id, Callback callback) {
    // This command's reply is itself read as the resource change, hence the empty key.
    SendUpgrade("main.logic_passive_skill_hero_card.on_learnNewPassiveSkill", pcid,
                eng::Json{{"pcid", pcid}, {"index", index}, {"newSkillId", id}}, false, "", UpgradeError::Log,
                std::move(callback));
}
