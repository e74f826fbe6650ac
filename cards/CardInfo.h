#pragma once
// The catalogue entry of one hero card: a row of t_card_hero_mem_map, held by
// the resource catalogue as the resource (CARD, card id). Entries are shared
// and read-only.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "player/ResourceInfo.h"

// The columns in declaration order: (kind, name). Kinds: text, int (decimal
// integer), float (decimal number), ints (the universal passive list).
#define ZR_CARD_INFO_COLUMNS(X)                                                                             \
    X(text, id_mem_map) X(text, img) X(text, face_id) X(text, name) X(int, dynasty) X(int, country)         \
    X(int, handbookShowState) X(text, head_model) X(text, personality_sfx) X(text, death_sfx)               \
    X(int, isMonster) X(int, isBOSS) X(int, flag_model) X(int, flag_mat) X(int, rarity) X(int, grade)        \
    X(int, sex) X(int, fighting) X(float, base_force) X(float, base_intell) X(float, base_hp)                \
    X(float, base_command) X(float, base_atk_sp) X(float, base_move_sp) X(float, base_grow_rate)             \
    X(float, one_star_rate) X(float, two_star_rate) X(float, three_star_rate) X(float, four_star_rate)       \
    X(float, five_star_rate) X(int, soldier_id_mem_map) X(int, ai_id_mem_map) X(text, activeSkill)           \
    X(text, passiveSkill0) X(text, passiveSkill1) X(text, passiveSkill2) X(ints, universal_passive_skill)    \
    X(int, job) X(float, scale) X(int, outPlace) X(text, default_equip_mem_map) X(int, default_pawn_mem_map) \
    X(float, base_phy_dfs) X(float, base_mag_dfs) X(float, base_phy_pnt) X(float, base_mag_pnt)             \
    X(text, purpose_of_hero_design) X(text, map_ani_path)

class CardInfo : public ResourceInfo {
public:
    // Reads every column in order; a missing column or a cell that does not
    // parse as its kind fails the build.
    explicit CardInfo(const ZRSqliteRow& row);

#define ZR_CARD_INFO_TYPE_text std::string
#define ZR_CARD_INFO_TYPE_int int32_t
#define ZR_CARD_INFO_TYPE_float float
#define ZR_CARD_INFO_TYPE_ints std::vector<int>
#define ZR_CARD_INFO_GETTER(kind, field) \
    const ZR_CARD_INFO_TYPE_##kind& field() const { return field##_; }
    ZR_CARD_INFO_COLUMNS(ZR_CARD_INFO_GETTER)
#undef ZR_CARD_INFO_GETTER

    // 0 gives base_grow_rate, 1 to 4 the star rates, every other star five_star_rate.
    float GetGrowRateByStar(int nStar) const;
    // "0" alone gives none; otherwise every "," piece as a decimal integer.
    static std::vector<int> processUniversalPassiveUnlockConfig(const std::string& universal_passive_skill);

private:
#define ZR_CARD_INFO_FIELD(kind, field) ZR_CARD_INFO_TYPE_##kind field##_{};
    ZR_CARD_INFO_COLUMNS(ZR_CARD_INFO_FIELD)
#undef ZR_CARD_INFO_FIELD
};

// Named constants of hero and troop cards.
struct CardDetailConfig {
    static constexpr int CARD_MAX_BREAK_NUM = 10;
    static constexpr int CARD_MIN_STAR_NUM = 0;
    static constexpr int CARD_MAX_STAR_NUM = 5;
    static constexpr int CARD_UNLOCKROLE_STAR_NUM = 3;
};
struct PawnDetailConfig {
    static constexpr int MAX_STAR_NUM = 5;
    static constexpr int MAX_CLASS_NUM = 4;
};
// Keys of the hero growth configuration the server sends.
struct HeroGrowConfig {
    static constexpr const char* HERO_GROW_CONFIG = "heroGrowConfig";
    static constexpr const char* SKILL_GROW_CONFIG = "skillGrowConfig";
    static constexpr const char* CONFIG = "config";
    static constexpr const char* ADD_GRADE = "addGradeConfig";
    static constexpr const char* ADD_RARITY = "addRarityConfig";
};
