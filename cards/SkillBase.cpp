/*
 * Parses a skill row into the definition that skill instances and descriptions read. The
 * constructor takes the id first and leaves the rest to Parse, whose exceptions are logged and
 * passed on. Lists separated by ';' mostly run parallel, one entry per target or mode, and the
 * steps depend on those matching positions. Some count mismatches are only logged, and the skill
 * is still built.
 */
#include "cards/SkillBase.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "engine/log.h"

namespace {

using eng::cs::parse_float;
using eng::cs::parse_int32;

// The fallback covers only a column that is absent; a cell that is present but empty comes back
// empty.
std::string Optional(const ZRSqliteRow& dic, const std::string& column, const std::string& fallback) {
    const std::string* cell = dic.Find(column);
    return cell ? *cell : fallback;
}

}  // namespace

SkillBase::SkillBase(const ZRSqliteRow& dicSkBase, SkType type) : skType(type) {
    ID = parse_int32(dicSkBase["id_mem_map"]);
    try {
        Parse(dicSkBase);
    } catch (const eng::Exception& e) {
        eng::log::error(fmt::format("error skill: {}\n{}", ID, e.full_text()));
        // Rethrowing the same exception makes the constructor fail, so no half-parsed skill is
        // ever handed out.
        throw;
    }
}

void SkillBase::Parse(const ZRSqliteRow& dic) {
    using cardcfg::At;
    using cardcfg::Split;

    if (dic.ContainsKey("rarity")) rarity = parse_int32(dic["rarity"]);
    // Only corps rows need this column; for other kinds it is not read and the ratio stays 0.
    if (skType == SkType::Corps) FightAddRatio = parse_float(dic["fightAddRatio"]);
    Name = dic["name"];
    Desc = dic["desc"];
    Img = dic["img"];

    ShowWarcry = Optional(dic, "showWarcry", "0") == "1";
    ShowForUI = Optional(dic, "showForUI", "1") == "1";
    IsNeedAction = Optional(dic, "need_action", "1") == "1";
    IsNeedTarget = dic["need_target"] == "1";

    // Each target also gets the default parameter {"-1"}, which keeps both lists the same length
    // for the step below. Empty pieces are skipped in both.
    for (const auto& piece : Split(dic["skill_targets"], ';')) {
        if (piece.empty()) continue;
        skillTargets.push_back(static_cast<BattleLogic::SkillTargets>(parse_int32(piece)));
        TargetsParameter.push_back({"-1"});
    }

    const std::string& targetParameter = dic["target_parameter"];
    // '#' separates targets and ';' the values of one target: with two targets, "5;6#7" gives {5,
    // 6} and {7}. When the counts differ the error is logged and every target keeps its default.
    if (targetParameter != "-1") {
        auto pieces = Split(targetParameter, '#');
        if (pieces.size() != skillTargets.size()) {
            eng::log::error(Name + " 的技能目标配置错误，检查表格配置");
        } else {
            for (size_t i = 0; i < pieces.size(); ++i) TargetsParameter[i] = Split(pieces[i], ';');
        }
    }

    targetAffectStr = dic["target_affects_mem_map"];

    auto bases = Split(dic["base_dps_target"], ';');
    auto grows = Split(dic["grow_rate_target"], ';');
    // The base list sets the number of groups and growth is looked up at the same position, so
    // surplus growth groups are ignored. "1,2;3" becomes {1, 2} and {3}, kept as text.
    for (size_t i = 0; i < bases.size(); ++i) {
        base_dps_target.push_back(Split(bases[i], ','));
        dps_grow_rate_target.push_back(Split(At(grows, static_cast<long long>(i)), ','));
    }

    Radius = StrToFloatArr(dic["radius"], ';');
    MinRange = StrToFloatArr(dic["min_range"], ';');
    MaxRange = StrToFloatArr(dic["max_range"], ';');
    // The longest reach over all entries: "3;7.5;5" gives 7.5. The dereference relies on MaxRange
    // having at least one entry.
    RangeLimit = *std::max_element(MaxRange.begin(), MaxRange.end());

    for (const auto& piece : Split(dic["max_tar"], ';')) MaxTargetsNumber.push_back(parse_int32(piece));
    // The outer index is the target and the inner one the effect; ProcessAffectDesc looks
    // durations up in that order.
    for (const auto& piece : Split(dic["duration"], ';')) Duration.push_back(StrToFloatArr(piece, ','));

    CD = parse_float(dic["cool"]);

    auto modes = Split(dic["attack_mode"], ';');
    auto ballistics = Split(dic["ballistic"], ';');
    // Both vectors are sized before the loop, which assigns by index. The loop follows the modes,
    // so ballistics beyond their number keep the zero value.
    AttackMode.assign(modes.size(), BattleLogic::AttackMode{});
    Ballistic.assign(ballistics.size(), BattleLogic::AttackBallistic{});
    for (size_t i = 0; i < modes.size(); ++i) {
        AttackMode[i] = static_cast<BattleLogic::AttackMode>(parse_int32(modes[i]));
        Ballistic[i] = static_cast<BattleLogic::AttackBallistic>(parse_int32(At(ballistics, static_cast<long long>(i))));
    }
    AttackModeParameter = Split(dic["mode_parameter"], ';');
    BallisticParameter = Split(dic["ballistic_parameter"], ';');

    SkillTrigger = static_cast<BattleLogic::SkillTrigger>(parse_int32(Optional(dic, "skill_trigger", "0")));
    TriggerParameter = Optional(dic, "trigger_parameter", "");

    AtkComboAction = BattleLogic::AttackAnimIndex::None;
    AttackAction = dic["attack_action"];
    StrAtkAction = Split(AttackAction, ',');
    for (const auto& action : StrAtkAction) AtkActionLst.push_back(static_cast<BattleLogic::AttackAnimIndex>(parse_int32(action)));

    // Active skills get a fixed lead time of 1 and their pre_duration is not read. The other kinds
    // map each attack action to its own time, paired by position.
    if (skType == SkType::Active) {
        PreDuration = std::vector<float>{1.0f};
    } else {
        const std::string& preText = dic["pre_duration"];
        auto pre = Split(preText, ';');
        if (AtkActionLst.size() != pre.size())
            eng::log::error("普攻技能动作配置错误，attack_action和pre_duration的数量不匹配，name:" + Name +
                            ";attack_action:" + AttackAction + ";pre_duration:" + preText);
        // The optional has to hold an empty map before Add can be called on it.
        AtkPreDurationDic.emplace();
        for (size_t i = 0; i < AtkActionLst.size(); ++i)
            AtkPreDurationDic->Add(AtkActionLst[i], At(pre, static_cast<long long>(i)));
        if (skType == SkType::Attack && !AtkPreDurationDic->ContainsKey(BattleLogic::AttackAnimIndex::Crit))
            eng::log::error("普攻技能动作配置错误，没有配置暴击动作，name:" + Name);
    }

    IssueType = static_cast<SkIssueType>(parse_int32(dic["issue_type"]));
    IssueTypeParams = dic["issue_type_params"];
    sIssueEffect = dic["issue_effect"];

    sRailEffect = Split(dic["rail_effect"], ';');
    sSufferEffect = Split(dic["suffer_effect"], ';');
    // Every suffer effect starts with a wait of 0. When the column exists its list replaces this
    // one entirely, so its length then comes from the cell.
    sufferWait.assign(sSufferEffect.size(), 0.0f);
    if (dic.ContainsKey("wait_for_suffer")) sufferWait = StrToFloatArr(dic["wait_for_suffer"], ';');

    // "0" means no effect: issue and rail effects then use the null prefab, while suffer effects
    // become empty text. Any other name such as "fire" becomes the effect folder + "fire.prefab".
    sIssueEffect = IsConfigZero(sIssueEffect) ? std::string(kNullEffect) : kEffectFolder + sIssueEffect + ".prefab";
    ReplaceEffectStr(sRailEffect, kNullEffect, true);
    ReplaceEffectStr(sSufferEffect, "", true);

    const std::string& issueSound = dic["issue_sound"];
    sIssueSound = issueSound.empty() || IsConfigZero(issueSound) ? "" : kSoundFolder + issueSound + ".asset";
    sRailSound = Split(dic["rail_sound"], ';');
    sSufferSound = Split(dic["suffer_sound"], ';');
    ReplaceEffectStr(sRailSound, "", false);
    ReplaceEffectStr(sSufferSound, "", false);

    combineSkillIds = Optional(dic, "combine_skill_ids", "");
    // "0" is turned into empty text, so that ProcessSkillDesc can recognise a plain skill by
    // empty() alone.
    if (IsConfigZero(combineSkillIds)) combineSkillIds.clear();

    AssertConfig();
}

// Empty pieces are not skipped but go to parse_float like the others, so positions in the result
// match those in the text.
std::vector<float> SkillBase::StrToFloatArr(const std::string& str, char split) {
    std::vector<float> values;
    for (const auto& piece : cardcfg::Split(str, split)) values.push_back(parse_float(piece));
    return values;
}

// Works in place and keeps count and order. Run it once per list, as a second pass would wrap the
// finished paths again.
void SkillBase::ReplaceEffectStr(std::vector<std::string>& arr, const std::string& replaceStr, bool isEffect) {
    for (auto& entry : arr) {
        if (IsConfigZero(entry)) entry = replaceStr;
        else if (isEffect) entry = kEffectFolder + entry + ".prefab";
        else entry = kSoundFolder + entry + ".asset";
    }
}

// Only reports: an attack skill with several target types is logged but still built with all of
// them.
void SkillBase::AssertConfig() const {
    if (skType == SkType::Attack && skillTargets.size() > 1)
        eng::log::error("技能配置出错：普攻技能：" + Name + ":应存在唯一目标类型！");
}
