#pragma once
// The game module of the player's hero cards: the cards the local player
// owns (from the enter-game list and later gains), their refresh from the
// server with the change event, the total fighting report, and the card
// configuration caches that card code reads, refilled at every configuration
// load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"
#include "player/ResRecord.h"

class BuffModule;
class CardHeroModel;
class MuseumModule;
class MuseumItemData;
class MuseumInfo;
class MuseumAnimalData;
class MuseumAnimalInfo;

class CardModule : public ModuleBase {
    ZR_MODULE(CardModule)

public:

    template <class T>
    using Hash = std::shared_ptr<ConfigHashContainer<T>>;
    template <class T>
    using Array = std::shared_ptr<ConfigArrayContainer<T>>;

    // Rebuilds every cache; a star or rarity listed twice fails the load.
    void OnLoad() override;
    // Follows the player-wide bonuses (every owned card is recomputed at each
    // change) and the museum's upgrade events.
    void OnEnter() override;
    // Drops the three subscriptions and the owned cards; the caches stay
    // until the next load.
    void OnExit() override;

    using CardMap = ZRCollections::OrderedMap<std::string, std::shared_ptr<CardHeroModel>>;
    using Callback = std::function<void()>;

    // Raised once per card of a refresh answer, after that card was refreshed.
    NetEvent<const std::shared_ptr<CardHeroModel>&> onCardDataChanged;

    // The owned cards by pcid.
    const CardMap& dicAllCards() const { return cards; }
    // The enter-game card list: one card per record, in order, without the
    // total fighting report.
    void Startup(const eng::Json& myCards);
    // Stores an owned card under its pcid and, when asked, reports the total
    // fighting capacity. An empty pcid fails the assertion; a pcid already
    // held keeps the first card, with a warning, and sends nothing.
    void AddCard(std::shared_ptr<CardHeroModel> cardHero, bool needUpdateFighting = false);
    // The owned card of `pcid`; an empty or unknown pcid fails the assertion.
    std::shared_ptr<CardHeroModel> GetCardByPcid(const std::string& pcid) const;
    // The cost records of raising a hero from `card_level` to `target`: the
    // t_hero_grow rows of the levels in between, row after row, not merged.
    std::vector<ResRecord> GetUpGradeCardLevelCost(int card_level, int target) const;
    // A new list of the owned cards, highest fightingWithoutGroup first; equal
    // values come in no defined order.
    std::vector<std::shared_ptr<CardHeroModel>> GetHeroCardListSortByFightingDESC() const;
    // Reports the sum of the owned cards' fighting capacities; a "playerInfo"
    // in the answer refreshes the local player.
    void Request_UpdateAllCardTotalFighting();
    // Reloads the cards from the server: each refreshed card raises
    // onCardDataChanged, then the total is reported and `callback` runs. An
    // error with a text is logged and shown, without the callback; an error
    // without a text still calls it. `onFailure` runs when the request ends
    // without `callback`: an error with a text, or an answer that does not
    // read (its error still propagates).
    void RequestRefreshCardCache(const std::shared_ptr<CardHeroModel>& hero, Callback callback,
                                 Callback onFailure = {});
    void RequestRefreshCardCache(const std::vector<std::shared_ptr<CardHeroModel>>& heros, Callback callback,
                                 Callback onFailure = {});
    // Recompute every owned card; no event, nothing sent.
    void OnBuffChanged();
    void UpdateValueInternal();

    // Upgrades of an owned card (a pcid the module does not hold is refused
    // before anything is sent): the reply's resource change is applied, then
    // the card is refreshed as above and `callback` runs after that refresh.
    // The level-ups' `onFailure` runs when the request ends without `callback`.
    void Request_UpgradeCardLevel(const std::string& pcid, int level, Callback callback, Callback onFailure = {});
    void Request_UpgradePawnLevel(const std::string& pcid, int level, Callback callback, Callback onFailure = {});
    // A refused advance only toasts; `onRefreshFailure` runs when the advance
    // went through (and was paid) but the card's refresh ended without `callback`.
    void Request_UpgradePawnStar(const std::string& pcid, Callback callback, Callback onRefreshFailure = {});
    void Request_UpgradeCardStar(const std::string& pcid, const std::vector<std::string>& cost, Callback callback);
    void Request_UpgradeEquipmentLevel(const std::string& pcid, const std::string& id, int index, Callback callback);
    // Sent without the wait mask; `onFailure` runs when the rise ends without `callback`.
    void Request_UpgradeEquipmentGrade(const std::string& pcid, Callback callback, Callback onFailure = {});
    void Request_UpgradeBookData(const std::string& pcid, int index, const std::string& id, Callback callback);

    // The t_card_star row of a star; a star without a row throws.
    std::shared_ptr<const config_t_card_star> GetCardStarConfig(int star) const;

    ZRCollections::OrderedMap<int, std::shared_ptr<const config_t_card_star>> cache_t_card_star;
    ZRCollections::OrderedMap<int, std::shared_ptr<const config_t_card_rarity>> cache_t_card_rarity;

    const Hash<config_t_card_job>& cache_t_card_job() const { return job; }
    const Array<config_t_hero_break>& cache_t_hero_break() const { return heroBreak; }
    const Hash<config_t_card_attribute>& cache_t_card_attribute() const { return attribute; }
    const Array<config_t_card_equip_mem_map>& cache_t_card_equip_mem_map() const { return equip; }
    const Array<config_t_card_equip_upstart>& cache_t_card_equip_upstart() const { return equipUpstart; }
    const Array<config_t_up_start_VS_herolevel>& cache_t_up_start_VS_herolevel() const { return upStartVsHeroLevel; }
    const Hash<config_t_skill_mem_map>& cache_t_skill_mem_map() const { return skill; }
    const Hash<config_t_skill_passive_mem_map>& cache_t_skill_passive_mem_map() const { return skillPassive; }
    const Hash<config_t_card_pawn_mem_map>& cache_t_card_pawn_mem_map() const { return pawn; }
    const Array<config_t_pawn_break>& cache_t_pawn_break() const { return pawnBreak; }
    const Array<config_t_pawn_grow>& cache_t_pawn_grow() const { return pawnGrow; }
    const Array<config_t_territory_info>& cache_t_territory_info() const { return territory; }

    // The museum's upgrades, which the module hears while entered (CardHooks::listenMuseum).
    void OnMuseumItemUpgrade(const MuseumItemData&, const MuseumInfo&) {}
    void OnAnimalUpgrade(const MuseumAnimalData&, const MuseumAnimalInfo&) {}

private:
    // What an upgrade's error does: log it, toast it, or both (toast first);
    // `RefreshAnyway` logs it and goes on as on success.
    enum class UpgradeError { Log, Toast, ToastAndLog, RefreshAnyway };
    // Sends one upgrade; `replyKey` names the reply's resource change (empty:
    // the whole reply). `onFailure` runs when the refresh fails and, unless
    // `refusalFails` is false, when the upgrade itself is refused.
    void SendUpgrade(const char* command, const std::string& pcid, eng::Json args, bool wait, const char* replyKey,
                     UpgradeError onError, Callback callback, Callback onFailure = {}, bool refusalFails = true);

    void OnRefreshReply(const eng::Json& rst, const std::shared_ptr<CardMap>& requested, const Callback& callback);
    // This module held weakly, for reply callbacks.
    std::function<std::shared_ptr<CardModule>()> Alive();

    CardMap cards;
    // The modules OnEnter subscribed to, so OnExit leaves exactly those.
    std::weak_ptr<BuffModule> buffSubscribed;
    std::weak_ptr<MuseumModule> museumSubscribed;
    Hash<config_t_card_job> job;
    Array<config_t_hero_break> heroBreak;
    Hash<config_t_card_attribute> attribute;
    Array<config_t_card_equip_mem_map> equip;
    Array<config_t_card_equip_upstart> equipUpstart;
    Array<config_t_up_start_VS_herolevel> upStartVsHeroLevel;
    Hash<config_t_skill_mem_map> skill;
    Hash<config_t_skill_passive_mem_map> skillPassive;
    Hash<config_t_card_pawn_mem_map> pawn;
    Array<config_t_pawn_break> pawnBreak;
    Array<config_t_pawn_grow> pawnGrow;
    Array<config_t_territory_info> territory;
};
ZR_MODULE_MEMBERS(CardModule)
