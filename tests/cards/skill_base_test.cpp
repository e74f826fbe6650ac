// Skill definitions parsed from rows made in memory.
#include <gtest/gtest.h>

#include "cards/SkillBase.h"
#include "engine/error.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/skill_rows.h"

namespace {

using eng::LogLevel;
using testing_support::Cells;
using testing_support::MakeRow;
using testing_support::WithCells;

// Each test changes a few cells of one basic row and checks the SkillBase built from it, or the
// error it logs or throws. The basic row has id 7 and name "n", which is where those two turn up
// in the expected log texts.
class SkillBaseTest : public testing_support::EngineTest {
protected:
    // The kind is passed apart from the row, so the same passive row can be parsed as an attack,
    // active or corps skill. Columns named in removed are absent altogether, which is a different
    // case from an empty cell.
    SkillBase Parse(const Cells& changes, SkType kind = SkType::Passive, const std::vector<std::string>& removed = {}) {
        return SkillBase(MakeRow(WithCells(skill_rows::Passive(), changes, removed)), kind);
    }
};

TEST_F(SkillBaseTest, OptionalColumnsTakeTheirDefaults) {
    SkillBase s = Parse({});
    EXPECT_EQ(s.ID, 7);
    EXPECT_EQ(s.skType, SkType::Passive);
    EXPECT_EQ(s.rarity, 0);
    EXPECT_FALSE(s.ShowWarcry);
    EXPECT_TRUE(s.ShowForUI);
    EXPECT_TRUE(s.IsNeedAction);
    EXPECT_TRUE(s.IsNeedTarget);
    EXPECT_EQ(s.SkillTrigger, BattleLogic::SkillTrigger::None);
    EXPECT_EQ(s.TriggerParameter, "");
    EXPECT_EQ(s.combineSkillIds, "");
    EXPECT_EQ(s.FightAddRatio, 0.f);
    // The two pre-duration fields are alternatives: an active skill fills PreDuration, while
    // passive and attack skills fill AtkPreDurationDic, keyed by the action.
    EXPECT_FALSE(s.PreDuration.has_value());
    ASSERT_TRUE(s.AtkPreDurationDic.has_value());
    EXPECT_EQ(s.AtkPreDurationDic->Get(BattleLogic::AttackAnimIndex::Crit), "0.3");
    EXPECT_EQ(s.sufferWait, (std::vector<float>{0.f}));
    EXPECT_EQ(s.CritPreTime, 0.f);
    EXPECT_FALSE(log->has(LogLevel::Error, ""));

    // need_action is no plain nonzero flag: 2 turns IsNeedAction off.
    SkillBase given = Parse({{"showWarcry", "1"}, {"showForUI", "0"}, {"need_action", "2"}, {"rarity", "4"},
                             {"skill_trigger", "1000"}, {"trigger_parameter", "3"}, {"combine_skill_ids", "11,12"},
                             {"suffer_effect", "0;0"}, {"wait_for_suffer", "0.5"}});
    EXPECT_TRUE(given.ShowWarcry);
    EXPECT_FALSE(given.ShowForUI);
    EXPECT_FALSE(given.IsNeedAction);
    EXPECT_EQ(given.rarity, 4);
    EXPECT_EQ(given.SkillTrigger, BattleLogic::SkillTrigger::OnCardAttributeSelf);
    EXPECT_EQ(given.TriggerParameter, "3");
    EXPECT_EQ(given.combineSkillIds, "11,12");
    // Two suffer effects would give two zeros, but the single value in wait_for_suffer takes over
    // the whole list, leaving one entry and not two.
    EXPECT_EQ(given.sufferWait, (std::vector<float>{0.5f})) << "the column replaces the zeros";
}

TEST_F(SkillBaseTest, TargetGroupsAndTheirParameters) {
    // The empty piece between the two ';' is dropped, leaving targets 1 and 2. Without a
    // target_parameter, each target gets the default "-1".
    SkillBase s = Parse({{"skill_targets", "1;;2"}});
    ASSERT_EQ(s.skillTargets.size(), 2u);
    EXPECT_EQ(static_cast<int>(s.skillTargets[1]), 2);
    EXPECT_EQ(s.TargetsParameter, (std::vector<std::vector<std::string>>{{"-1"}, {"-1"}}));

    // '#' separates the targets and ';' the values of one target, so "a;b#c" gives a and b to the
    // first and c to the second.
    SkillBase split = Parse({{"skill_targets", "1;2"}, {"target_parameter", "a;b#c"}});
    EXPECT_EQ(split.TargetsParameter, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
    EXPECT_FALSE(log->has(LogLevel::Error, "技能目标配置错误"));

    // Three groups for two targets do not match. This is logged but not thrown, and every target
    // falls back to "-1" instead of keeping part of the list.
    SkillBase tooMany = Parse({{"skill_targets", "1;2"}, {"target_parameter", "a#b#c"}});
    EXPECT_EQ(tooMany.TargetsParameter, (std::vector<std::vector<std::string>>{{"-1"}, {"-1"}}));
    EXPECT_EQ(log->count(LogLevel::Error, "n 的技能目标配置错误，检查表格配置"), 1);
}

TEST_F(SkillBaseTest, ListsRangesAndEffectValues) {
    SkillBase s = Parse({{"max_range", "2;5;3"}, {"min_range", "1;0"}, {"max_tar", "1;4"}, {"duration", "1,2;3"},
                         {"base_dps_target", "1,2;3"}, {"grow_rate_target", "4,5;6;7"}, {"cool", "-1"},
                         {"attack_mode", "3"}, {"ballistic", "4;5"}, {"mode_parameter", "m1;m2"}, {"issue_type", "5"}});
    // The limit is the largest entry of "2;5;3", not the first or last, while min_range keeps its
    // whole list.
    EXPECT_EQ(s.RangeLimit, 5.f);
    EXPECT_EQ(s.MinRange, (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(s.MaxTargetsNumber, (std::vector<int>{1, 4}));
    // ';' separates groups and ',' the values within one: "1,2;3" is one group of two and one of
    // one. The effect values below follow the same scheme.
    EXPECT_EQ(s.Duration, (std::vector<std::vector<float>>{{1.f, 2.f}, {3.f}}));
    EXPECT_EQ(s.base_dps_target, (std::vector<std::vector<std::string>>{{"1", "2"}, {"3"}}));
    // The base values have two groups, so the third growth group, "7", is dropped. Having fewer
    // growth groups than base groups throws instead; see FaultsInsideTheGuardAreLoggedAndThrown.
    EXPECT_EQ(s.dps_grow_rate_target, (std::vector<std::vector<std::string>>{{"4", "5"}, {"6"}}))
        << "extra growth groups are ignored";
    EXPECT_EQ(s.CD, -1.f);
    // One attack mode against two ballistic entries: the list keeps its two slots, but only the
    // first is filled. The reverse, fewer ballistic entries than modes, throws.
    ASSERT_EQ(s.AttackMode.size(), 1u);
    ASSERT_EQ(s.Ballistic.size(), 2u);
    EXPECT_EQ(static_cast<int>(s.Ballistic[0]), 4);
    EXPECT_EQ(static_cast<int>(s.Ballistic[1]), 0) << "slots past the attack modes stay 0";
    EXPECT_EQ(s.AttackModeParameter, (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(s.IssueType, SkIssueType::Lock);
}

TEST_F(SkillBaseTest, EffectAndSoundPaths) {
    struct Case {
        Cells cells;
        std::string issueEffect, issueSound;
        std::vector<std::string> rail, suffer, railSound;
        std::string combine;
    } cases[] = {
        {{{"issue_effect", "0"}, {"issue_sound", ""}, {"rail_effect", "r;0"}, {"suffer_effect", "0;s"},
          {"rail_sound", "x;0"}, {"combine_skill_ids", "0"}},
         "BuildOut/Art/Effect_q41/NullEffect.prefab", "",
         {"BuildOut/Art/Effect_q41/r.prefab", "BuildOut/Art/Effect_q41/NullEffect.prefab"},
         {"", "BuildOut/Art/Effect_q41/s.prefab"}, {"BuildOut/Sounds/Sfx_Skill/x.asset", ""}, ""},
        {{{"issue_effect", ""}, {"issue_sound", "0"}}, "BuildOut/Art/Effect_q41/.prefab", "",
         {"BuildOut/Art/Effect_q41/NullEffect.prefab"}, {""}, {""}, ""},
        {{{"issue_effect", "fx"}, {"issue_sound", "x"}}, "BuildOut/Art/Effect_q41/fx.prefab",
         "BuildOut/Sounds/Sfx_Skill/x.asset", {"BuildOut/Art/Effect_q41/NullEffect.prefab"}, {""}, {""}, ""},
    };
    for (const auto& c : cases) {
        SkillBase s = Parse(c.cells);
        EXPECT_EQ(s.sIssueEffect, c.issueEffect);
        EXPECT_EQ(s.sIssueSound, c.issueSound);
        EXPECT_EQ(s.sRailEffect, c.rail);
        EXPECT_EQ(s.sSufferEffect, c.suffer);
        EXPECT_EQ(s.sRailSound, c.railSound);
        EXPECT_EQ(s.sSufferSound, std::vector<std::string>{""});
        EXPECT_EQ(s.combineSkillIds, c.combine);
    }
}

TEST_F(SkillBaseTest, ActionsAndPreDurationsByKind) {
    // With pre_duration removed, an active skill falls back to a single 1.0. Its actions are kept
    // as a list of texts, and no combo action is set.
    SkillBase active = Parse({{"attack_action", "2,3"}}, SkType::Active, {"pre_duration"});
    EXPECT_EQ(active.PreDuration, (std::vector<float>{1.0f}));
    EXPECT_FALSE(active.AtkPreDurationDic.has_value());
    EXPECT_EQ(active.StrAtkAction, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(active.AtkComboAction, BattleLogic::AttackAnimIndex::None);

    // An attack skill with no crit action is reported but still built: its one action, 2, is
    // mapped to "0.1".
    SkillBase noCrit = Parse({{"attack_action", "2"}, {"pre_duration", "0.1"}}, SkType::Attack);
    EXPECT_EQ(log->count(LogLevel::Error, "普攻技能动作配置错误，没有配置暴击动作，name:n"), 1);
    EXPECT_EQ(noCrit.AtkPreDurationDic->Get(static_cast<BattleLogic::AttackAnimIndex>(2)), "0.1");

    // More pre-durations than actions is only logged, so the result can be ignored here. Fewer
    // than the actions throws.
    Parse({{"attack_action", "1"}, {"pre_duration", "0.1;0.2"}}, SkType::Attack);
    EXPECT_TRUE(log->has(LogLevel::Error,
                         "普攻技能动作配置错误，attack_action和pre_duration的数量不匹配，name:n;attack_action:1;"
                         "pre_duration:0.1;0.2"));

    // Two target types on an attack skill are logged and the parse goes on. The same targets on a
    // passive skill below leave the count at 1.
    Parse({{"skill_targets", "1;2"}, {"target_parameter", "-1"}}, SkType::Attack);
    EXPECT_EQ(log->count(LogLevel::Error, "技能配置出错：普攻技能：n:应存在唯一目标类型！"), 1);
    Parse({{"skill_targets", "1;2"}}, SkType::Passive);
    EXPECT_EQ(log->count(LogLevel::Error, "应存在唯一目标类型"), 1) << "only attack skills need one target";
}

TEST_F(SkillBaseTest, FaultsInsideTheGuardAreLoggedAndThrown) {
    struct Case {
        const char* what;
        Cells changes;
        std::vector<std::string> removed;
        SkType kind;
    } cases[] = {
        {"corps without fightAddRatio", {}, {}, SkType::Corps},
        {"missing required column", {}, {"radius"}, SkType::Passive},
        {"fewer growth groups", {{"base_dps_target", "1;2"}, {"grow_rate_target", "1"}}, {}, SkType::Passive},
        {"ballistic shorter than attack_mode", {{"attack_mode", "1;2"}, {"ballistic", "1"}}, {}, SkType::Passive},
        {"fewer pre-durations", {{"attack_action", "1,2"}, {"pre_duration", "0.1"}}, {}, SkType::Attack},
        {"action listed twice", {{"attack_action", "1,1"}, {"pre_duration", "0.1;0.2"}}, {}, SkType::Attack},
        {"cooldown not a number", {{"cool", "x"}}, {}, SkType::Passive},
        {"empty range", {{"max_range", ""}}, {}, SkType::Passive},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since all of them expect the same text and an earlier case's
        // message would otherwise satisfy a later one.
        log->clear();
        EXPECT_THROW(Parse(c.changes, c.kind, c.removed), eng::Exception) << c.what;
        EXPECT_TRUE(log->has(LogLevel::Error, "error skill: 7")) << c.what;
    }
    SkillBase corps = Parse({{"fightAddRatio", "0.25"}}, SkType::Corps);
    EXPECT_EQ(corps.FightAddRatio, 0.25f);
}

TEST_F(SkillBaseTest, TheIdIsReadOutsideTheGuard) {
    // The id is parsed before the guarded part starts, so these errors reach the caller with their
    // own types and without the "error skill" line, which itself quotes the id.
    EXPECT_THROW(Parse({{"id_mem_map", "x"}}), eng::FormatError);
    EXPECT_THROW(Parse({}, SkType::Passive, {"id_mem_map"}), eng::KeyNotFoundError);
    EXPECT_FALSE(log->has(LogLevel::Error, "error skill: "));
}

TEST(SkillBaseHelpers, TextHelpers) {
    EXPECT_EQ(SkillBase::StrToFloatArr("1;2.5", ';'), (std::vector<float>{1.f, 2.5f}));
    // The empty piece after a trailing ';' is parsed as a number too and fails, so such lists must
    // not end in a separator.
    EXPECT_THROW(SkillBase::StrToFloatArr("1;", ';'), eng::FormatError);
    EXPECT_TRUE(SkillBase::IsConfigZero("0"));
    // The comparison is on the exact text, not on the numeric value.
    EXPECT_FALSE(SkillBase::IsConfigZero("00"));
    EXPECT_FALSE(SkillBase::IsConfigZero(" 0"));
}

}  // namespace
