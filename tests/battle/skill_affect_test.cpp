// Effect rows as the card models read them.
#include <gtest/gtest.h>

#include "battle/SkillAffect.h"
#include "engine/error.h"
#include "tests/support/skill_rows.h"

namespace {

using testing_support::MakeRow;
using testing_support::WithCells;

// Builds effect rows from text cells and checks the fields the constructor parses from them, with
// bad cells ending in an exception. A code of 1000 is kept as its number even without a named
// value here, while 1301 and 4001 become None.
TEST(SkillAffectRow, AttributeCodesAboveTheMoveBandAreNone) {
    struct Case {
        const char* code;
        AttributeType expected;
    } cases[] = {{"101", AttributeType::Strength}, {"1000", static_cast<AttributeType>(1000)},
                 {"1301", AttributeType::None}, {"4001", AttributeType::None}};
    for (const auto& c : cases) {
        BattleLogic::SkillAffect affect(MakeRow(skill_rows::Affect("5", c.code, "2")));
        EXPECT_EQ(affect.AttriType, c.expected) << c.code;
        EXPECT_EQ(affect.AttriChangeType, AttributeChangeType::Sub);
        EXPECT_EQ(affect.ID, 5);
    }
}

TEST(SkillAffectRow, DependFieldsAndBadCodes) {
    // WithCells lays extra cells over the base row, so these three columns are set on top of what
    // Affect fills in.
    BattleLogic::SkillAffect affect(MakeRow(WithCells(skill_rows::Affect("5", "100", "1"),
                                                      {{"attri_change_depend_who", "1"},
                                                       {"attri_depend_type", "102"},
                                                       {"attri_change_depend_type", "2"}})));
    EXPECT_EQ(affect.AttriChangeDependWho, AttributeChangeDependWho::Caster);
    EXPECT_EQ(affect.AttriDepentType, AttributeType::Intell);
    EXPECT_EQ(affect.AttriChangeDependType, AttributeChangeDependType::Current);
    // The two failures differ: a code that is not a number gives a format error, while a row
    // without the attri_type column gives a missing key error.
    EXPECT_THROW(BattleLogic::SkillAffect(MakeRow(skill_rows::Affect("5", "x", "1"))), eng::FormatError);
    EXPECT_THROW(BattleLogic::SkillAffect(MakeRow(WithCells(skill_rows::Affect("5", "100", "1"), {}, {"attri_type"}))),
                 eng::KeyNotFoundError);
}

}  // namespace
