#pragma once
// The troop card a hero card leads: its configuration row joined with the
// player's level, star and class, rebuilt whole by every initialisation.
#include <array>
#include <string>
#include <vector>

#include "cards/CardBaseModel.h"
#include "engine/json.h"

enum class ArmyType : int { None = 0, Cavalry = 1, Infantry = 2, Pike = 3, Bow = 4 };

enum class ArmyAIType : int { Irregularly = 0, Archer = 1, Infantry = 3 };

enum class AISchemeType : int {
    DeadBattle = 1,
    HoldFast = 2,
    Intercept = 3,
    Entice = 4,
    Mixed = 5,
    Outflank = 6,
    BrokenSupport = 7,
    FixedHit = 8,
    BackDefense = 9,
    ClearField = 10,
    Storm = 11,
};

class CardPawnModel : public CardBaseModel {
public:
    using StarMap = ZRCollections::OrderedMap<int, int>;                 // skill id -> unlock star
    using AwakeMap = ZRCollections::OrderedMap<int, std::array<int, 2>>;  // class -> (skill id, new star)
    using ClassRatios = std::array<float, 5>;

    static constexpr const char* kPersonalitySfxFolder = "BuildOut/Sounds/SFX_Personality/";

    // A default troop: level 1, star 0, class 0, no player ids.
    explicit CardPawnModel(int pawnId);
    // A troop from the server's record of it.
    explicit CardPawnModel(const eng::Json& netDynamic);

    // Reads the record's ids, level, experience, star and class, then Init.
    // A missing key or a value that is no integer throws before Init.
    void RefreshByNetData(const eng::Json& netDynamic);
    void Init(int pawn_id);

    static StarMap processStarPassiveUnlockConfig(const std::string& text);
    static AwakeMap processAwakePassiveConfig(const std::string& text);
    // Fewer than five ratios are logged and the rest stay 0; more than five is
    // a configuration error.
    static ClassRatios processClassGrowRatio(const std::string& text);
    static void replacePassiveByAwake(int classNum, StarMap& dicStarPassiveUnlockConfig,
                                      const AwakeMap& dicAwakePassiveConfig);
    static StarMap unlockStarPassive(int starNum, const StarMap& dicStarPassiveUnlockConfig);

    void InitStarUnlockSkills();
    // The ratio of the current class; a class outside the table (negative
    // included) is logged and gives the last ratio.
    float CurClassNumAddRatio() const;

    float GetTemplate(CardAttribute type) const;
    void AddTemplate(CardAttribute type, float value);

    // The troop's attributes from base values, equipment, skills and stars.
    void UpdateAttributes();
    AttributeMap GetCardBaseValueFromSkillAffectCardAttribute(int pawnLevel) const;
    // Whether an affect whose attribute maps to no card attribute is skipped
    // before its parameter is read, a mapped one that is no number logged and
    // left out (the hero), or the parameter read first, failing when it is no
    // number (the troop).
    enum class AffectOrder { ParamFirst, SkipUnmappedFirst };
    static AttributeMap CalcPassiveSkillValues(const AttributeMap& baseValDic,
                                               const std::vector<std::shared_ptr<SkillInfo>>& skillLst,
                                               AffectOrder order = AffectOrder::ParamFirst);
    void CalcPawnStarAddtionValues();

    std::string ppid;
    std::string card_pcid;
    int pawn_level = 0;
    int pawn_exp = 0;
    int star_num = 0;
    int quality_num = 0;
    AISchemeType ai_scheme = static_cast<AISchemeType>(0);
    int pawn_id = 0;
    std::string pawn_name;
    ArmyType army_type = ArmyType::None;
    int pawn_type = 0;
    std::string pawn_type_img;
    std::string flag_model;
    std::string flag_mat;
    std::string face_id;
    std::string img;
    CardSex sex = static_cast<CardSex>(0);
    float base_force = 0;
    float base_intell = 0;
    float base_hp = 0;
    float base_atk_sp = 0;
    float base_move_sp = 0;
    float base_weight = 0;
    int soldier_id = 0;
    std::string weapon_id;
    std::string armor_id;
    std::string mount_id;
    std::string corps_skill;
    std::string corps_skill_unlock_config;
    ArmyAIType ai_id = ArmyAIType::Irregularly;
    int command_use = 0;
    int base_morale = 0;
    float scale = 0;
    std::string hero_equip_line_id;
    bool isMonster = false;
    float base_phy_dfs = 0;
    float base_mag_dfs = 0;
    float base_phy_pnt = 0;
    float base_mag_pnt = 0;
    StarMap dicStarPassiveUnlockConfig;
    AwakeMap dicAwakePassiveConfig;
    ClassRatios class_graw_ratio{};
    std::string available_scheme_id;
    std::string personality_sfx;
    std::string pushmove_sfx;
    AttributeMap break_addtion_attributes;
    // The attribute values before the last recomputation ("template").
    AttributeMap template_;
};
