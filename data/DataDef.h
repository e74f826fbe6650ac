/*
 * Gives fixed texts one home in a class that cannot be constructed, so they are used through the
 * class name alone. All but the last are compile-time C strings that need no set-up at start; the
 * last is a vector built during static initialisation.
 */
#pragma once
// Named constants shared by several subsystems: asset folders, layer and
// collider names, rich-text colour tags and t_config keys.
#include <string>
#include <vector>

class DataDef {
public:
    DataDef() = delete;

    static constexpr const char* EffectUIPath = "BuildOut/Art/EffectUI_q41/";
    static constexpr const char* AutoModelPath = "BuildOut/ArmyAnimator/auto/";
    static constexpr const char* MaxModelFlag = "_max";
    static constexpr const char* PawnModelPath = "BuildOut/ArmyVertAnimator/Pawn_q41/";
    static constexpr const char* ArmyMaterialPath = "BuildOut/Materials/Army_q41/";
    // Unlike the other folders here, this one has no trailing slash, so a file name joined to it
    // needs one in between.
    static constexpr const char* ModelPrefabPath = "BuildOut/ModelPrefabs";
    static constexpr const char* BGMPath = "BuildOut/Sounds/BGM/";
    // Letter case varies between the sound folders (Sfx_Skill, SFX_Battle) and has to be kept
    // where paths are compared exactly.
    static constexpr const char* SfxSkill = "BuildOut/Sounds/Sfx_Skill/";
    static constexpr const char* SfxBattle = "BuildOut/Sounds/SFX_Battle/";
    static constexpr const char* SfxPersonality = "BuildOut/Sounds/SFX_Personality/";
    static constexpr const char* SfxUI = "BuildOut/Sounds/UI/";
    static constexpr const char* SfxUINPC = "BuildOut/Sounds/UI/NPC/";
    static constexpr const char* Anim2DPath = "BuildOut/Anim_2D/";
    // The dot is included, so these are appended to a bare name.
    static constexpr const char* END_JPG = ".jpg";
    static constexpr const char* END_PNG = ".png";
    static constexpr const char* kLayerDefault = "Default";
    static constexpr const char* kLayer3DUI = "3DUI";
    static constexpr const char* kLayerEffect = "Effect";
    static constexpr const char* kBattleCardCollider = "BattleCardCollider";
    static constexpr const char* kBattleField = "BattleField";
    static constexpr const char* kLoadingClientTimeoutFlag = "timeout!";
    // Closes either colour tag: RED + "5" + COLOR_END gives "<color=#FF0000>5</color>".
    static constexpr const char* COLOR_END = "</color>";
    static constexpr const char* RED = "<color=#FF0000>";
    static constexpr const char* GREEN = "<color=#00FF00>";
    static constexpr const char* MAX_MORALE = "max_morale";
    // The text is a lookup key, so respelling it would ask for a different entry.
    static constexpr const char* NOMAL_BATTLE_TIME = "nomal_battle_time";
    static constexpr const char* PVP_BATTLE_TIME = "pvp_battle_time";
    static constexpr const char* MAX_CD_REDUCE_PERCENT = "max_cd_reduce_percent";
    static constexpr const char* CD_REDUCE_FACTOR = "cd_reduce_factor";
    static constexpr const char* SKILL_AFFECT_GROW_RATIO = "skill_affect_grow_ratio";
    static constexpr const char* LAST_RANK_FOR_FIGHTING = "last_rank_for_fighting";

    // A resource folder on a web server; nothing reads it.
    static inline const std::vector<std::string> PATH_REMOTE_ROOT{"http://127.0.0.1/res/"};
};
