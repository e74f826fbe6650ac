#pragma once
// The game module of the player's hero cards: the cards the local player
// owns, and the card configuration caches that card code reads, refilled at
// every configuration load.
#include <memory>
#include <string>

#include "app/ModuleBase.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "framework/ZRCollections.h"

class CardHeroModel;

class CardModule : public ModuleBase {
    ZR_MODULE(CardModule)

public:

    template <class T>
    using Hash = std::shared_ptr<ConfigHashContainer<T>>;
    template <class T>
    using Array = std::shared_ptr<ConfigArrayContainer<T>>;

    // Rebuilds every cache; a star or rarity listed twice fails the load.
    void OnLoad() override;
    void OnEnter() override {}
    // Drops the owned cards; the caches stay until the next load.
    void OnExit() override;

    using CardMap = ZRCollections::OrderedMap<std::string, std::shared_ptr<CardHeroModel>>;
    // The owned cards by pcid.
    const CardMap& dicAllCards() const { return cards; }
    // Stores an owned card under its pcid. An empty pcid fails the assertion;
    // a pcid already held keeps the first card, with a warning.
    void AddCard(std::shared_ptr<CardHeroModel> cardHero);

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

private:
    CardMap cards;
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
