#include "cards/CardModule.h"

#include <fmt/format.h>

#include "data/ZRSqlite.h"

namespace {

template <class T>
CardModule::Hash<T> HashOf() {
    return T::CreateContainer(T::KEY, [](const T& row) { return T::KeyOf(row); });
}

}  // namespace

void CardModule::OnLoad() {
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
    if (const auto* row = cache_t_card_star.Find(star)) return *row;
    throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", star));
}
