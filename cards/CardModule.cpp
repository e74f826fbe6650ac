#include "cards/CardModule.h"

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"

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

void CardModule::OnExit() { cards.Clear(); }

void CardModule::AddCard(std::shared_ptr<CardHeroModel> cardHero) {
    if (!cardHero) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    ZRUtils::Assert(cardHero->pcid, "传入的卡牌pcid为空！");
    if (cards.ContainsKey(cardHero->pcid)) {
        eng::log::warning("已存在此卡牌，忽略添加，请检查调用代码上下文逻辑是否有误！：" + cardHero->pcid);
        return;
    }
    const std::string pcid = cardHero->pcid;
    cards.Add(pcid, std::move(cardHero));
}
