#pragma once
// The typed rows of the configuration tables that the game reads through row
// classes.
//
// Each class is one column list, `X(kind, property)` or, where the column has
// another name, `X(kind, property, "column")`, in declaration order. The kind is
// Text, Int, Float or List, and names both the property's type and its cell
// reader (ConfigRowBase). The list makes everything else:
//   - the constructor from a row map: every column in order, numbers parsed at
//     once and never defaulted, the first failure ending the construction;
//   - one public read-only property per column;
//   - COLUMNS, the column table, and ForEachField(f), which calls
//     f(const ConfigColumn&, value) per property in order.
// Adding a column is one entry; adding a table, one list and a short class.
//
// CONTAINER is the container the game keeps of the table: Hash on the key
// column KEY, whose handler is KeyOf (the key property as text, an integer in
// its decimal form), Array, or None (a module builds the rows itself, or
// nothing reads the table). A class without TABLE has no factories.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ConfigContainers.h"

enum class ConfigCell { Text, Int, Float, List };

struct ConfigColumn {
    const char* property;
    const char* column;  // the row-map column the property is read from
    ConfigCell kind;
};

enum class ConfigContainerKind { None, Array, Hash };

// The key text a hash container files a row under.
inline std::string ConfigKeyText(const std::string& key) { return key; }
inline std::string ConfigKeyText(int32_t key) { return std::to_string(key); }

// The property type of each cell kind.
#define ZR_CONFIG_TYPE_Text std::string
#define ZR_CONFIG_TYPE_Int int32_t
#define ZR_CONFIG_TYPE_Float float
#define ZR_CONFIG_TYPE_List std::vector<std::string>

// The column of an entry: its third argument if any, else the property's name.
#define ZR_CONFIG_FIRST(first, ...) first
#define ZR_CONFIG_COLUMN(name, ...) ZR_CONFIG_FIRST(__VA_ARGS__ __VA_OPT__(, ) #name)

#define ZR_CONFIG_INIT(kind, name, ...) , name(kind(row, ZR_CONFIG_COLUMN(name __VA_OPT__(, ) __VA_ARGS__)))
#define ZR_CONFIG_MEMBER(kind, name, ...) const ZR_CONFIG_TYPE_##kind name;
#define ZR_CONFIG_DESCRIBE(kind, name, ...) \
    ConfigColumn{#name, ZR_CONFIG_COLUMN(name __VA_OPT__(, ) __VA_ARGS__), ConfigCell::kind},
#define ZR_CONFIG_VISIT(kind, name, ...) f(COLUMNS[i++], name);

// The body of a row class from its column list.
#define ZR_CONFIG_ROW(Self, COLUMNS_OF)                                                       \
public:                                                                                      \
    explicit Self(const ZRSqliteRow& row) : ConfigRow<Self>() COLUMNS_OF(ZR_CONFIG_INIT) {} \
    COLUMNS_OF(ZR_CONFIG_MEMBER)                                                             \
    static constexpr ConfigColumn COLUMNS[] = {COLUMNS_OF(ZR_CONFIG_DESCRIBE)};              \
    template <class F>                                                                       \
    void ForEachField(F&& f) const {                                                         \
        size_t i = 0;                                                                        \
        COLUMNS_OF(ZR_CONFIG_VISIT)                                                          \
    }

// Which container the game keeps of the table.
#define ZR_CONFIG_HASH(Self, keyProperty)                                       \
    static constexpr ConfigContainerKind CONTAINER = ConfigContainerKind::Hash; \
    static constexpr const char* KEY = #keyProperty;                            \
    static std::string KeyOf(const Self& row) { return ConfigKeyText(row.keyProperty); }
#define ZR_CONFIG_ARRAY static constexpr ConfigContainerKind CONTAINER = ConfigContainerKind::Array;
#define ZR_CONFIG_UNCONTAINED static constexpr ConfigContainerKind CONTAINER = ConfigContainerKind::None;

// Hero cards. The card definitions read this table as row maps; no container
// is made of it.
#define ZR_COLUMNS(X)                   \
    X(Text, id_mem_map)                 \
    X(Text, img)                        \
    X(Text, face_id)                    \
    X(Text, name)                       \
    X(Int, dynasty)                     \
    X(Int, country)                     \
    X(Int, handbookShowState)           \
    X(Text, head_model)                 \
    X(Text, personality_sfx)            \
    X(Text, death_sfx)                  \
    X(Int, isMonster)                   \
    X(Int, isBOSS)                      \
    X(Int, flag_model)                  \
    X(Int, flag_mat)                    \
    X(Int, rarity)                      \
    X(Int, grade)                       \
    X(Int, sex)                         \
    X(Int, fighting)                    \
    X(Float, base_force)                \
    X(Float, base_intell)               \
    X(Float, base_hp)                   \
    X(Float, base_command)              \
    X(Float, base_atk_sp)               \
    X(Float, base_move_sp)              \
    X(Float, base_grow_rate)            \
    X(Float, one_star_rate)             \
    X(Float, two_star_rate)             \
    X(Float, three_star_rate)           \
    X(Float, four_star_rate)            \
    X(Float, five_star_rate)            \
    X(Text, soldier_id_mem_map)         \
    X(Int, ai_id_mem_map)               \
    X(Text, activeSkill)                \
    X(Text, passiveSkill0)              \
    X(Text, passiveSkill1)              \
    X(Text, passiveSkill2)              \
    X(Text, universal_passive_skill)    \
    X(Int, job)                         \
    X(Float, scale)                     \
    X(Int, outPlace)                    \
    X(Text, default_equip_mem_map)      \
    X(Int, default_pawn_mem_map)        \
    X(Float, base_phy_dfs)              \
    X(Float, base_mag_dfs)              \
    X(Float, base_phy_pnt)              \
    X(Float, base_mag_pnt)              \
    X(Text, purpose_of_hero_design)
class config_t_card_hero_mem_map : public ConfigRow<config_t_card_hero_mem_map> {
public:
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_card_hero_mem_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Pawn (soldier) cards. The soldier and weapon ids are floats and isMonster is
// text, as their readers take them.
#define ZR_COLUMNS(X)                   \
    X(Text, id_mem_map)                 \
    X(Text, pawn_name)                  \
    X(Int, army_type)                   \
    X(Int, pawn_type)                   \
    X(Text, pawn_type_img)              \
    X(Int, flag_model)                  \
    X(Int, flag_mat)                    \
    X(Text, push_move_sfx)              \
    X(Text, personality_sfx)            \
    X(Text, death_sfx)                  \
    X(Text, face_id)                    \
    X(Text, img)                        \
    X(Int, sex)                         \
    X(Float, base_force)                \
    X(Float, base_intell)               \
    X(Float, base_hp)                   \
    X(Float, base_atk_sp)               \
    X(Float, base_move_sp)              \
    X(Float, soldier_id_mem_map)        \
    X(Float, weapon_id_mem_map)         \
    X(Text, armor_id_mem_map)           \
    X(Text, mount_id_mem_map)           \
    X(Text, corps_skill_unlock_config)  \
    X(Text, corps_skill_mem_map)        \
    X(Text, ai_id_mem_map)              \
    X(Int, command_use)                 \
    X(Float, base_morale)               \
    X(Float, scale)                     \
    X(Text, hero_equip_line_id)         \
    X(Text, isMonster)                  \
    X(Float, base_phy_dfs)              \
    X(Float, base_mag_dfs)              \
    X(Float, base_phy_pnt)              \
    X(Float, base_mag_pnt)              \
    X(Text, passive_unlock_config)      \
    X(Text, awake_passive_config)       \
    X(Text, class_graw_ratio)           \
    X(Text, available_scheme_id)        \
    X(Text, pawn_des)
class config_t_card_pawn_mem_map : public ConfigRow<config_t_card_pawn_mem_map> {
public:
    static constexpr const char* TABLE = "t_card_pawn_mem_map";
    ZR_CONFIG_HASH(config_t_card_pawn_mem_map, id_mem_map)
    ZR_CONFIG_ROW(config_t_card_pawn_mem_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Card jobs.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, name)                       \
    X(Text, simpleName)                 \
    X(Text, img)                        \
    X(Text, desc)
class config_t_card_job : public ConfigRow<config_t_card_job> {
public:
    static constexpr const char* TABLE = "t_card_job";
    ZR_CONFIG_HASH(config_t_card_job, id)
    ZR_CONFIG_ROW(config_t_card_job, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Rarities; the card module builds every row into its own map by id.
// max_star and domain_addition stay text: their readers parse them.
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Text, name)                       \
    X(Text, img)                        \
    X(Text, split_award_res)            \
    X(Text, domain_addition)            \
    X(Text, max_star)
class config_t_card_rarity : public ConfigRow<config_t_card_rarity> {
public:
    static constexpr const char* TABLE = "t_card_rarity";
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_card_rarity, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Star numbers; the card module builds every row into its own map by star.
// domain_addition stays text: its reader parses it.
#define ZR_COLUMNS(X)                   \
    X(Int, star)                        \
    X(Text, domain_addition)            \
    X(Int, level_limit)
class config_t_card_star : public ConfigRow<config_t_card_star> {
public:
    static constexpr const char* TABLE = "t_card_star";
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_card_star, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// The attribute catalogue, built whole at configuration load. The id stays
// text; readers that need the number parse it.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, name)                       \
    X(Text, icon)                       \
    X(Text, desc)                       \
    X(Text, format)
class config_t_card_attribute : public ConfigRow<config_t_card_attribute> {
public:
    static constexpr const char* TABLE = "t_card_attribute";
    ZR_CONFIG_HASH(config_t_card_attribute, id)
    ZR_CONFIG_ROW(config_t_card_attribute, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Hero break steps, searched by rarity, job, starNum and breakNum.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, rarity)                      \
    X(Int, job)                         \
    X(Int, total)                       \
    X(Int, starNum)                     \
    X(Int, breakNum)                    \
    X(Int, heroLevelNeed)               \
    X(Text, cost_res)                   \
    X(Int, cost_cardebris)              \
    X(Text, cost_otherdebris)           \
    X(Text, attribute)                  \
    X(Text, desc)                       \
    X(Text, title)
class config_t_hero_break : public ConfigRow<config_t_hero_break> {
public:
    static constexpr const char* TABLE = "t_hero_break";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_hero_break, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Hero levels; the card module builds rows from its own query over a level range.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, hero_level)                  \
    X(Int, next_exp)                    \
    X(Text, cost)
class config_t_hero_grow : public ConfigRow<config_t_hero_grow> {
public:
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_hero_grow, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Pawn star steps, searched by pawnType and starNum.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, pawnType)                    \
    X(Int, starNum)                     \
    X(Int, levelUpLimit)                \
    X(Text, costRes)                    \
    X(Text, attributes)
class config_t_pawn_break : public ConfigRow<config_t_pawn_break> {
public:
    static constexpr const char* TABLE = "t_pawn_break";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_pawn_break, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Pawn levels, searched by pawnId and level.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, pawnId)                     \
    X(Int, level)                       \
    X(Int, next_exp)                    \
    X(Text, cost)
class config_t_pawn_grow : public ConfigRow<config_t_pawn_grow> {
public:
    static constexpr const char* TABLE = "t_pawn_grow";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_pawn_grow, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Equipment and its attribute bonuses; the two skill ids are floats.
#define ZR_COLUMNS(X)                   \
    X(Text, lineId)                     \
    X(Text, id_mem_map)                 \
    X(Int, rarity)                      \
    X(Int, equip_type)                  \
    X(Text, name)                       \
    X(Text, img)                        \
    X(Text, mount_id_mem_map)           \
    X(Int, anchor_type)                 \
    X(Text, anchor)                     \
    X(Text, model_role)                 \
    X(Text, mat_role)                   \
    X(Text, extra_model)                \
    X(Text, extra_mat)                  \
    X(Float, add_force)                 \
    X(Float, add_force_grow)            \
    X(Float, add_intell)                \
    X(Float, add_intell_grow)           \
    X(Float, add_hp)                    \
    X(Float, add_hp_grow)               \
    X(Float, add_command)               \
    X(Float, add_command_grow)          \
    X(Float, add_atk_sp)                \
    X(Float, add_atk_sp_grow)           \
    X(Float, add_move_sp)               \
    X(Float, add_move_sp_grow)          \
    X(Float, atk_skill_mem_map)         \
    X(Float, passive_skill_mem_map)     \
    X(Float, weight)                    \
    X(Float, block_value)               \
    X(Float, block_value_hp_add)        \
    X(Float, defense_crit)              \
    X(Float, crit_damage)               \
    X(Float, add_phy_dfs)               \
    X(Float, add_phy_dfs_grow)          \
    X(Float, add_mag_dfs)               \
    X(Float, add_mag_dfs_grow)          \
    X(Float, add_phy_pnt)               \
    X(Float, add_phy_pnt_grow)          \
    X(Float, add_mag_pnt)               \
    X(Float, add_mag_pnt_grow)
class config_t_card_equip_mem_map : public ConfigRow<config_t_card_equip_mem_map> {
public:
    static constexpr const char* TABLE = "t_card_equip_mem_map";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_card_equip_mem_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Cost of raising an equipment's star number.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, position)                    \
    X(Int, rarity)                      \
    X(Int, starNum)                     \
    X(Text, costResource)               \
    X(Text, costResourceType)           \
    X(Text, costResourceId)
class config_t_card_equip_upstart : public ConfigRow<config_t_card_equip_upstart> {
public:
    static constexpr const char* TABLE = "t_card_equip_upstart";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_card_equip_upstart, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Hero level that raising an equipment's star number needs.
#define ZR_COLUMNS(X)                   \
    X(Int, position)                    \
    X(Int, rarity)                      \
    X(Int, star)                        \
    X(Int, HeroLockLevel)
class config_t_up_start_VS_herolevel : public ConfigRow<config_t_up_start_VS_herolevel> {
public:
    static constexpr const char* TABLE = "t_up_start_VS_herolevel";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_up_start_VS_herolevel, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Active skills. attack_action is one integer, so a row listing several codes
// does not build; the battle reads such cells from the row maps itself.
#define ZR_COLUMNS(X)                   \
    X(Text, id_mem_map)                 \
    X(Int, rarity)                      \
    X(Text, name)                       \
    X(Text, desc)                       \
    X(Text, level_desc)                 \
    X(Text, img)                        \
    X(Int, showForUI)                   \
    X(Int, need_action)                 \
    X(Int, attack_action)               \
    X(Int, need_target)                 \
    X(Text, skill_targets)              \
    X(Text, target_parameter)           \
    X(Int, issue_type)                  \
    X(Text, issue_type_params)          \
    X(Text, target_affects_mem_map)     \
    X(Text, base_dps_target)            \
    X(Text, grow_rate_target)           \
    X(Text, radius)                     \
    X(Text, min_range)                  \
    X(Text, max_range)                  \
    X(Text, max_tar)                    \
    X(Text, duration)                   \
    X(Float, cool)                      \
    X(Text, issue_effect)               \
    X(Text, issue_sound)                \
    X(Text, rail_effect)                \
    X(Text, rail_sound)                 \
    X(Text, suffer_effect)              \
    X(Text, suffer_sound)               \
    X(Text, wait_for_suffer)            \
    X(Text, pre_duration)               \
    X(Text, attack_mode)                \
    X(Text, mode_parameter)             \
    X(Text, ballistic)                  \
    X(Text, ballistic_parameter)
class config_t_skill_mem_map : public ConfigRow<config_t_skill_mem_map> {
public:
    static constexpr const char* TABLE = "t_skill_mem_map";
    ZR_CONFIG_HASH(config_t_skill_mem_map, id_mem_map)
    ZR_CONFIG_ROW(config_t_skill_mem_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Passive skills. Unlike the active table, cool is text and rarity follows
// showWarcry.
#define ZR_COLUMNS(X)                   \
    X(Text, id_mem_map)                 \
    X(Text, name)                       \
    X(Text, desc)                       \
    X(Text, level_desc)                 \
    X(Text, img)                        \
    X(Int, showWarcry)                  \
    X(Int, rarity)                      \
    X(Int, showForUI)                   \
    X(Int, need_action)                 \
    X(Int, attack_action)               \
    X(Int, skill_trigger)               \
    X(Text, trigger_parameter)          \
    X(Int, need_target)                 \
    X(Text, skill_targets)              \
    X(Text, target_parameter)           \
    X(Int, issue_type)                  \
    X(Text, issue_type_params)          \
    X(Text, target_affects_mem_map)     \
    X(Text, base_dps_target)            \
    X(Text, grow_rate_target)           \
    X(Text, radius)                     \
    X(Text, min_range)                  \
    X(Text, max_range)                  \
    X(Text, max_tar)                    \
    X(Text, duration)                   \
    X(Text, cool)                       \
    X(Text, issue_effect)               \
    X(Text, issue_sound)                \
    X(Text, rail_effect)                \
    X(Text, rail_sound)                 \
    X(Text, suffer_effect)              \
    X(Text, suffer_sound)               \
    X(Text, icon)                       \
    X(Text, wait_for_suffer)            \
    X(Text, pre_duration)               \
    X(Text, attack_mode)                \
    X(Text, mode_parameter)             \
    X(Text, ballistic)                  \
    X(Text, ballistic_parameter)        \
    X(Text, combine_skill_ids)
class config_t_skill_passive_mem_map : public ConfigRow<config_t_skill_passive_mem_map> {
public:
    static constexpr const char* TABLE = "t_skill_passive_mem_map";
    ZR_CONFIG_HASH(config_t_skill_passive_mem_map, id_mem_map)
    ZR_CONFIG_ROW(config_t_skill_passive_mem_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Head frames, looked up by the player's frame number as text.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, name)                       \
    X(Text, describe)                   \
    X(Int, unlockCondition)             \
    X(Text, image)
class config_t_HeadFrame : public ConfigRow<config_t_HeadFrame> {
public:
    static constexpr const char* TABLE = "t_HeadFrame";
    ZR_CONFIG_HASH(config_t_HeadFrame, id)
    ZR_CONFIG_ROW(config_t_HeadFrame, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// The player's selectable roles.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, sort_id)                     \
    X(Text, name)                       \
    X(Int, score)                       \
    X(Text, describe)                   \
    X(Int, unlockCondition)             \
    X(Text, model)                      \
    X(Text, model_role)                 \
    X(Text, head)
class config_t_hero_unlock : public ConfigRow<config_t_hero_unlock> {
public:
    static constexpr const char* TABLE = "t_hero_unlock";
    ZR_CONFIG_HASH(config_t_hero_unlock, id)
    ZR_CONFIG_ROW(config_t_hero_unlock, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Score levels of the role collection, walked by position; score stays one
// text ("low,high").
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Text, name)                       \
    X(Text, score)                      \
    X(Text, addtion)                    \
    X(Text, image)
class config_t_modelScore : public ConfigRow<config_t_modelScore> {
public:
    static constexpr const char* TABLE = "t_modelScore";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_modelScore, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Player levels, looked up by the level as text.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Int, player_level)                \
    X(Int, next_exp)                    \
    X(Text, upgrade_award)
class config_t_player_level : public ConfigRow<config_t_player_level> {
public:
    static constexpr const char* TABLE = "t_player_level";
    ZR_CONFIG_HASH(config_t_player_level, id)
    ZR_CONFIG_ROW(config_t_player_level, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Player-wide bonuses, looked up by the decimal text of id. The one property
// read from a column of another name: param comes from "params".
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Text, desc)                       \
    X(Int, type)                        \
    X(Text, param, "params")
class config_t_player_prop : public ConfigRow<config_t_player_prop> {
public:
    static constexpr const char* TABLE = "t_player_prop";
    ZR_CONFIG_HASH(config_t_player_prop, id)
    ZR_CONFIG_ROW(config_t_player_prop, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Kinds of player properties; nothing reads the table yet.
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Text, tips)                       \
    X(Text, key)
class config_t_player_prop_type : public ConfigRow<config_t_player_prop_type> {
public:
    static constexpr const char* TABLE = "t_player_prop_type";
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_player_prop_type, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Miracle buildings, built whole by their module. Entry i of unlock_level
// belongs to entry i of buffs.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, name)                       \
    X(List, unlock_level)               \
    X(List, buffs)                      \
    X(Text, icon)                       \
    X(Text, desc)                       \
    X(Int, maxlevel)                    \
    X(Text, freeCount)
class config_t_mira_building_info : public ConfigRow<config_t_mira_building_info> {
public:
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_mira_building_info, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Upgrade cost of a miracle building per level, read one building at a time.
#define ZR_COLUMNS(X)                   \
    X(Text, buildId)                    \
    X(Int, level)                       \
    X(Text, cost)
class config_t_mira_building_upgrade_cost : public ConfigRow<config_t_mira_building_upgrade_cost> {
public:
    ZR_CONFIG_UNCONTAINED
    ZR_CONFIG_ROW(config_t_mira_building_upgrade_cost, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Territories of the world map, found by id and selected by era.
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Int, era)                         \
    X(Text, name)                       \
    X(Text, templateImg)                \
    X(Text, templatePosition)           \
    X(Text, netLineImg)                 \
    X(Text, netLinePosition)            \
    X(Text, mainLineArrow)              \
    X(Text, mainArrowTarget)            \
    X(Int, openLevel)                   \
    X(Int, needOpenAdjacent)            \
    X(Text, borderOnTerriotry)          \
    X(Int, advMapId)                    \
    X(Text, cloudImg)                   \
    X(Text, cloudPosition)              \
    X(Text, cloudSize)                  \
    X(Text, cityImg)                    \
    X(Text, cityPosition)               \
    X(Text, ownerForce)                 \
    X(Text, citySize)                   \
    X(Text, mark)                       \
    X(Int, level_limit)                 \
    X(Text, icon)                       \
    X(Int, icon_position)               \
    X(Int, line1)                       \
    X(Int, line2)
class config_t_territory_info : public ConfigRow<config_t_territory_info> {
public:
    static constexpr const char* TABLE = "t_territory_info";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_territory_info, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Messenger characters.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, name)                       \
    X(Text, icon)                       \
    X(Text, dynasty)                    \
    X(Text, hobby)                      \
    X(Text, add_message)                \
    X(Text, add_condition)              \
    X(Text, signature)
class config_t_parlo_character : public ConfigRow<config_t_parlo_character> {
public:
    static constexpr const char* TABLE = "t_parlo_character";
    ZR_CONFIG_HASH(config_t_parlo_character, id)
    ZR_CONFIG_ROW(config_t_parlo_character, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Messenger events; a dialogue line leads to its event, the event to its
// character.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, character)                  \
    X(Int, unique)                      \
    X(Int, weight)
class config_t_parlo_event : public ConfigRow<config_t_parlo_event> {
public:
    static constexpr const char* TABLE = "t_parlo_event";
    ZR_CONFIG_HASH(config_t_parlo_event, id)
    ZR_CONFIG_ROW(config_t_parlo_event, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Messenger dialogue lines, found by dialogue_id and index together.
#define ZR_COLUMNS(X)                   \
    X(Text, dialogue_id)                \
    X(Int, index)                       \
    X(Text, content)                    \
    X(Text, option1)                    \
    X(Text, option_content1)            \
    X(Int, result1)                     \
    X(Text, option2)                    \
    X(Text, option_content2)            \
    X(Int, result2)                     \
    X(Int, isAudio)                     \
    X(Text, reward)
class config_t_parlo_content : public ConfigRow<config_t_parlo_content> {
public:
    static constexpr const char* TABLE = "t_parlo_content";
    ZR_CONFIG_ARRAY
    ZR_CONFIG_ROW(config_t_parlo_content, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Unlock and gate conditions.
#define ZR_COLUMNS(X)                   \
    X(Text, id)                         \
    X(Text, rule)                       \
    X(Text, param)                      \
    X(Text, desc)
class config_t_condition : public ConfigRow<config_t_condition> {
public:
    static constexpr const char* TABLE = "t_condition";
    ZR_CONFIG_HASH(config_t_condition, id)
    ZR_CONFIG_ROW(config_t_condition, ZR_COLUMNS)
};
#undef ZR_COLUMNS

// Texts of maps, flows and missions, looked up by the decimal text of id.
#define ZR_COLUMNS(X)                   \
    X(Int, id)                          \
    X(Text, desc)
class config_t_language_map : public ConfigRow<config_t_language_map> {
public:
    static constexpr const char* TABLE = "t_language_map";
    ZR_CONFIG_HASH(config_t_language_map, id)
    ZR_CONFIG_ROW(config_t_language_map, ZR_COLUMNS)
};
#undef ZR_COLUMNS
#undef ZR_CONFIG_UNCONTAINED
#undef ZR_CONFIG_ARRAY
#undef ZR_CONFIG_HASH
#undef ZR_CONFIG_ROW
#undef ZR_CONFIG_VISIT
#undef ZR_CONFIG_DESCRIBE
#undef ZR_CONFIG_MEMBER
#undef ZR_CONFIG_INIT
#undef ZR_CONFIG_COLUMN
#undef ZR_CONFIG_FIRST
#undef ZR_CONFIG_TYPE_List
#undef ZR_CONFIG_TYPE_Float
#undef ZR_CONFIG_TYPE_Int
#undef ZR_CONFIG_TYPE_Text
