// Fighting capacity recomputed for 1,000 hero cards with three pieces of
// equipment, learned passive skills and player bonuses, next to the same
// arithmetic over plain arrays of the already-resolved numbers (the floor:
// no configuration lookups, no army record, no skill maps).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "cards/CardHeroModel.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/Modules.h"
#include "player/BuffModule.h"
#include "tests/cards/hero_fixture.h"

namespace {

// Both benchmarks use this count for their card lists and for their item rates, so the two rates
// compare card for card.
constexpr int kCards = 1000;

using testing_support::WithCells;

// The tables are filled before the config is opened, and the player bonuses are set before the
// first card is built. Everything here runs outside the timed loop.
struct Setup {
    std::filesystem::path folder;
    std::vector<std::shared_ptr<CardHeroModel>> cards;

    Setup() {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        std::random_device seed;
        // The random suffix keeps two runs on one machine from sharing, and deleting, the same
        // folder.
        folder = std::filesystem::temp_directory_path() / ("zr-bench-cards-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);

        hero_db::Config config;
        config.common = WithCells(config.common, {{"baseFightingCapacity", "10"}, {"baseGrowB1", "10"},
                                                  {"baseGrowB2", "5"}, {"baseGrowKValue", "10"},
                                                  {"growRatioAdd", "10"}, {"ArmsBasicsCombat", "100"},
                                                  {"ArmsAddCombat", "10"}, {"PassAdd_0", "0.05"}});
        // One key for each star count from 0 to 5, the full range that star_num draws below.
        for (int star = 0; star <= 5; ++star) config.common.emplace_back("ArmsAdd" + std::to_string(star), "1.5");
        config.equips.clear();
        for (int rarity = 0; rarity < 3; ++rarity)
            for (int piece = 0; piece < 3; ++piece) {
                // Ids run from 100 to 122: rarity 2 with piece 1 gives 121, registered with piece
                // number 2. The three rarities cover every equip_rarity drawn below.
                const std::string id = std::to_string(100 + rarity * 10 + piece);
                config.equips.push_back(WithCells(card_rows::Equip(id, piece + 1, "0", std::to_string(rarity), "7"),
                                                  {{"add_force", "12"}, {"add_hp", "30"}, {"block_value_hp_add", "5"},
                                                   {"atk_skill_mem_map", "41"}, {"passive_skill_mem_map", "203"}}));
            }
        config.heroes = {WithCells(hero_db::Hero("1001"), {{"default_equip_mem_map", "7"}})};
        config.Open(folder / "config.sqlite");
        auto buffs = Modules::BuffModule();
        buffs->attributes.card_attribute_values[1] = 50;
        buffs->attributes.card_attribute_percents[3] = 0.1f;

        // The fixed seed gives the same cards on each run. Adding or reordering draws changes
        // every card after that point.
        std::mt19937 rng(7);
        for (int i = 0; i < kCards; ++i) {
            eng::Json record = hero_db::Record("pc" + std::to_string(i), 1 + static_cast<int>(rng() % 60));
            record["equip_rarity"] = static_cast<int>(rng() % 3);
            record["equipsInfo"] = {rng() % 6, rng() % 6, rng() % 6};
            record["passiveskillIdArr"] = {"201", "202"};
            record["pawnData"]["pawn_level"] = 1 + static_cast<int>(rng() % 40);
            record["pawnData"]["star_num"] = static_cast<int>(rng() % 6);
            cards.push_back(std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt));
        }
    }
    ~Setup() {
        // Cards go before the engine is reset; left to the member's own destruction, they would
        // outlive it. The error_code overload then keeps a failed folder removal from throwing out
        // of the destructor.
        cards.clear();
        eng::Engine::instance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_FightingOfOwnedCards(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        long long total = 0;
        for (const auto& card : setup.cards) total += card->CalculateFightingInGroup(nullptr);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_FightingOfOwnedCards)->Unit(benchmark::kMicrosecond);

// The resolved inputs of one card.
struct Resolved {
    float level, grow, passive, rarity, pawnLevel, armsAdd;
    float stars[3];
};

void BM_FightingFloor(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<Resolved> cards(kCards);
    for (auto& c : cards) {
        // Braced initialisers evaluate left to right, so the order of the draws is fixed.
        c = {static_cast<float>(1 + rng() % 60), 2, 1.1f, static_cast<float>(rng() % 3),
             static_cast<float>(1 + rng() % 40), 1.5f, {0, 0, 0}};
        for (float& s : c.stars) s = static_cast<float>(rng() % 6);
    }
    // The values of base, B1, B2, K, R, A and M repeat those given to the config in Setup; change
    // both together.
    const float base = 10, K1 = 100, K2 = 50, B1 = 10, B2 = 5, K = 10, R = 10, A = 100, M = 10;
    const float Q1 = 1, Q2 = 10, Q3 = 5;
    for (auto _ : state) {
        long long total = 0;
        for (const auto& c : cards) {
            // Level 1 gives L = 0 and a growth of exactly 1. Level 11 gives L = 10, growth 0.2 * 1
            // * 2 + 1 = 1.4, D = 1.96 * 2 = 3.92 and H = ceil(43.12) = 44.
            const float L = c.level - 1;
            const float grow = ((B1 / 100 + (B2 * c.grow) / 100) * ((K * L) / 100)) * ((R * L) / 100 + 1) + 1;
            const float D = (grow * grow) * (K1 / 100 + (K2 * c.grow) / 100);
            const float H = std::ceil((base * D) * c.passive);
            float E = 0;
            for (float s : c.stars) {
                // Six stars equal one rarity step. Rarity 2 with 5 stars gives J = 17 and adds
                // ceil(175 + 144.5) = 320; at rarity 0 the floor is 0, so only the linear part
                // counts.
                const float J = 6 * c.rarity + s;
                E += std::ceil((Q3 + Q2 * J) + (((Q1 * (J * J)) * std::floor(J / 6)) * 0.25f));
            }
            // Pawn level 11 gives l = 2, so the arms part is 150 * 4 = 600.
            const float l = (M * (c.pawnLevel - 1)) / 100 + 1;
            total += static_cast<long long>(std::ceil((A * c.armsAdd) * (l * l) + (E + H)));
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_FightingFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
