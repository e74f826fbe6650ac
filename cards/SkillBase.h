#pragma once
// The static definition of one skill, parsed from one row of a skill table.
// Immutable once built; instances and card models share it.
#include <optional>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "data/ZRSqlite.h"
#include "framework/ZRCollections.h"

enum class SkType : int { Attack = 1, Corps = 2, Active = 3, Passive = 4, HeroPassive = 5, BattleField = 6 };

enum class SkIssueType : int { NoneDirective = 0, Directive = 1, Custom = 2, Immediate = 3, Lock = 5 };

class SkillBase {
public:
    static constexpr const char* kEffectFolder = "BuildOut/Art/Effect_q41/";
    static constexpr const char* kNullEffect = "BuildOut/Art/Effect_q41/NullEffect.prefab";
    static constexpr const char* kSoundFolder = "BuildOut/Sounds/Sfx_Skill/";

    // A missing or non-numeric "id_mem_map" throws at once; any later fault is
    // logged as "error skill: " + id and thrown on to the builder.
    SkillBase(const ZRSqliteRow& dicSkBase, SkType skType);

    static std::vector<float> StrToFloatArr(const std::string& str, char split);
    static bool IsConfigZero(const std::string& config) { return config == "0"; }
    // "0" entries become replaceStr, the others their asset paths.
    static void ReplaceEffectStr(std::vector<std::string>& arr, const std::string& replaceStr, bool isEffect);
    void AssertConfig() const;

    SkType skType;
    int rarity = 0;
    int ID = 0;
    std::string Name;
    std::string Desc;
    std::string Img;
    bool ShowWarcry = false;
    bool ShowForUI = true;
    bool IsNeedAction = true;
    bool IsNeedTarget = false;
    std::vector<BattleLogic::SkillTargets> skillTargets;
    std::vector<std::vector<std::string>> TargetsParameter;
    std::string targetAffectStr;
    std::vector<std::vector<std::string>> base_dps_target;
    std::vector<std::vector<std::string>> dps_grow_rate_target;
    std::vector<float> MinRange;
    std::vector<float> MaxRange;
    std::vector<float> Radius;
    float RangeLimit = 0;
    std::vector<int> MaxTargetsNumber;
    std::vector<std::vector<float>> Duration;
    float CD = 0;
    std::optional<std::vector<float>> PreDuration;  // Active skills only
    float CritPreTime = 0;
    SkIssueType IssueType = SkIssueType::NoneDirective;
    std::string IssueTypeParams;
    std::vector<BattleLogic::AttackBallistic> Ballistic;
    std::vector<std::string> BallisticParameter;
    std::vector<BattleLogic::AttackMode> AttackMode;
    std::vector<std::string> AttackModeParameter;
    BattleLogic::SkillTrigger SkillTrigger = BattleLogic::SkillTrigger::None;
    std::string TriggerParameter;
    std::vector<float> sufferWait;
    std::string AttackAction;
    std::vector<std::string> StrAtkAction;
    std::vector<BattleLogic::AttackAnimIndex> AtkActionLst;
    BattleLogic::AttackAnimIndex AtkComboAction = BattleLogic::AttackAnimIndex::None;
    // Every kind but Active.
    std::optional<ZRCollections::OrderedMap<BattleLogic::AttackAnimIndex, std::string>> AtkPreDurationDic;
    std::string sIssueEffect;
    std::vector<std::string> sRailEffect;
    std::vector<std::string> sSufferEffect;
    std::string sIssueSound;
    std::vector<std::string> sRailSound;
    std::vector<std::string> sSufferSound;
    float FightAddRatio = 0;  // Corps skills only
    std::string combineSkillIds;

private:
    void Parse(const ZRSqliteRow& dic);
};
