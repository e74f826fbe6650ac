#pragma once
// Card helpers of the deck builders: expedition mercenaries, the display
// position of an equipment type and the fighting-capacity constants.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/json.h"
#include "engine/runtime.h"
#include "framework/ZRCollections.h"

class CardInfo;
class CardHeroModel;
enum class EquipType : int;

class CardHelper {
public:
    CardHelper() = delete;

    // An expedition mercenary of a card id and level, built from the first
    // t_expedition_battle_monster row whose level range holds the level; a
    // null or empty pcid gets a new GUID. No row: none, with an error logged.
    static std::shared_ptr<CardHeroModel> CreateExpeditionMercenaryCard(int cardId, int cardLevel,
                                                                        const std::optional<std::string>& pcid);
    // The same from a server map: "_id" (the pcid), "cardId", "cardLevel".
    static std::shared_ptr<CardHeroModel> CreateExpeditionMercenaryCard(const eng::Json& netDic);
    // Where an equipment type is shown on the card screens; 0 for none.
    static int GetEquipPositionByType(EquipType equipType);

    // Every row of t_basic_power, key to value, read anew at each call; a
    // later row of a key replaces an earlier one.
    static ZRCollections::OrderedMap<std::string, std::string> GetFightConfigs();

    // The numbers the fighting formulas read, each resolved at its first use
    // and kept until ClearFightConfigs (each configuration load, Clear of the
    // configuration caches and the engine reset call it). A read that fails
    // keeps nothing and fails again at the next call.
    //
    // The three equipment parameters of t_basic_power.
    struct EquipFightParams {
        float p1 = 0, p2 = 0, p3 = 0;
    };
    static const EquipFightParams& GetEquipFightParams() {
        const auto& kept = Kept().equip;
        return kept ? *kept : ReadEquipFightParams();
    }
    // The six growth constants of t_config as stored ("baseFightingCapacityK1",
    // "baseGrowKValue", "baseFightingCapacityK2", "baseGrowB1", "baseGrowB2",
    // "growRatioAdd"), read in that order.
    struct GrowthNumbers {
        float K1 = 0, K = 0, K2 = 0, B1 = 0, B2 = 0, R = 0;
    };
    static const GrowthNumbers& GetGrowthNumbers() {
        const auto& kept = Kept().growth;
        return kept ? *kept : ReadGrowthNumbers();
    }
    static float ArmsBasicsCombat() { return Common(Kept().armsBasics, "ArmsBasicsCombat"); }
    static float ArmsAddCombat() { return Common(Kept().armsAddCombat, "ArmsAddCombat"); }
    // "PassAdd_" + a skill rarity, "ArmsAdd" + a troop's star or class number.
    static float PassAdd(int rarity) { return Indexed(Kept().passAdd, "PassAdd_", rarity); }
    static float ArmsAdd(int number) { return Indexed(Kept().armsAdd, "ArmsAdd", number); }
    // The catalogue entry of a hero card id; no entry fails the assertion
    // "no hero card in the catalogue: <id>".
    static const CardInfo& HeroEntry(int card_id);

    static void ClearFightConfigs() { Kept() = FightKept{}; }
    // Changes at each ClearFightConfigs and engine reset, never 0: what was
    // derived from the kept numbers under one generation holds in it alone.
    static uint64_t FightConfigGeneration() { return Kept().generation; }

private:
    // Rarities and star numbers are small; a number outside is read each time.
    static constexpr int kIndexed = 16;
    using IndexedNumbers = std::array<std::optional<float>, kIndexed>;
    struct FightKept {
        std::optional<EquipFightParams> equip;
        std::optional<GrowthNumbers> growth;
        std::optional<float> armsBasics, armsAddCombat;
        IndexedNumbers passAdd{}, armsAdd{};
        std::unordered_map<int, std::shared_ptr<const CardInfo>> heroes;
        uint64_t generation = NewGeneration();
    };
    struct FightKeptTag;
    static FightKept& Kept() { return eng::reset_static<FightKept, FightKeptTag>(); }

    static uint64_t NewGeneration();
    static const EquipFightParams& ReadEquipFightParams();
    static const GrowthNumbers& ReadGrowthNumbers();
    static float ReadCommon(std::optional<float>& slot, const char* key);
    static float ReadIndexed(IndexedNumbers& slots, const char* prefix, int n);
    static float Common(std::optional<float>& slot, const char* key) { return slot ? *slot : ReadCommon(slot, key); }
    static float Indexed(IndexedNumbers& slots, const char* prefix, int n) {
        if (n >= 0 && n < kIndexed && slots[static_cast<size_t>(n)]) return *slots[static_cast<size_t>(n)];
        return ReadIndexed(slots, prefix, n);
    }
};
