// Soldier, weapon, armour and equipment definitions from rows made in memory.
#include <gtest/gtest.h>

#include "cards/EquipStaticModel.h"
#include "cards/UnitParts.h"
#include "engine/error.h"
#include "tests/support/card_rows.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using testing_support::MakeRow;
using testing_support::WithCells;

// The definitions take a row directly, so these tests open no database and use the engine fixture
// as it stands, chiefly for its log.
class UnitPartsTest : public testing_support::EngineTest {};

TEST_F(UnitPartsTest, SoldierColumnsAndClips) {
    SoldierBaseModel s(MakeRow(card_rows::Soldier("4")));
    EXPECT_EQ(s.ID, 4);
    EXPECT_EQ(s.ColliderHeight, 2.f);
    EXPECT_EQ(s.ModelScaleInCardDetail, 1.5f);
    EXPECT_EQ(s.ModelPositionYInCardGroup, -0.5f);
    EXPECT_EQ(s.Power, 3.f);
    EXPECT_EQ(s.HeadModel, "head");
    // These four name their members outright. The loop below takes both member and column from
    // kClips, so by itself it would still pass if the table paired a member with the wrong column.
    EXPECT_EQ(s.AnimIdle, "clip_anim_idle_down");
    EXPECT_EQ(s.AnimAtkDunDown, "clip_anim_block_attack");
    EXPECT_EQ(s.AnimAtkPK, "clip_anim_attack_1v1");
    EXPECT_EQ(s.AnimSpecial, "clip_anim_special");
    for (const auto& clip : SoldierBaseModel::kClips) EXPECT_EQ(s.*clip.field, std::string("clip_") + clip.column);
    // The third argument of WithCells removes columns. A missing clip column and an unreadable
    // number fail with different exceptions, and both stop the construction.
    EXPECT_THROW(SoldierBaseModel(MakeRow(WithCells(card_rows::Soldier("4"), {}, {"anim_fail"}))),
                 eng::KeyNotFoundError);
    EXPECT_THROW(SoldierBaseModel(MakeRow(WithCells(card_rows::Soldier("4"), {{"power", "x"}}))), eng::FormatError);
}

TEST_F(UnitPartsTest, SoldierScaleAnd2DModel) {
    struct Case {
        const char* scale;
        eng::Vec3 expected;
        const char* logged;
    } cases[] = {{" 1;2;3 ", {1, 2, 3}, nullptr},
                 {"1;2", {0, 0, 0}, "ERROR! 坐标错误！需要用英文分号分隔为3个部分，当前坐标:1;2"},
                 {"", {0, 0, 0}, "err!"}};
    // Blanks around the whole text are accepted. Anything other than three parts leaves the vector
    // at zero and logs a message, but the object is still built.
    for (const auto& c : cases) {
        // Clearing the log for each case makes the count below belong to this scale alone.
        log->clear();
        SoldierBaseModel s(MakeRow(WithCells(card_rows::Soldier("4"), {{"scale_card_group", c.scale}})));
        EXPECT_EQ(s.ModelScaleInCardGroup.x, c.expected.x) << c.scale;
        EXPECT_EQ(s.ModelScaleInCardGroup.y, c.expected.y) << c.scale;
        EXPECT_EQ(s.ModelScaleInCardGroup.z, c.expected.z) << c.scale;
        if (c.logged) {
            // Adding both counts accepts the message as a warning or as an error, but requires it
            // exactly once.
            EXPECT_EQ(log->count(LogLevel::Warning, c.logged) + log->count(LogLevel::Error, c.logged), 1) << c.scale;
        }
    }
    // Both "0" and an empty cell mean that there is no 2D model; other text, such as "hero4",
    // counts as one.
    for (auto [text, has] : {std::pair{"0", false}, std::pair{"", false}, std::pair{"hero4", true}})
        EXPECT_EQ(SoldierBaseModel(MakeRow(WithCells(card_rows::Soldier("4"), {{"hero_2d", text}}))).HasHero2D(), has)
            << text;
}

TEST_F(UnitPartsTest, VisibleParts) {
    SoldierBaseModel soldier(MakeRow(card_rows::Soldier("4")));
    auto a = soldier.ConstructVisiblePart();
    auto b = soldier.ConstructVisiblePart();
    // Each call hands out a new part, so a caller can change its own without touching the one
    // another caller holds.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->ModelRolePath, b->ModelRolePath);
    EXPECT_EQ(a->ModelRolePath, "body4");
    EXPECT_EQ(a->MatRolePath, "mat4");
    // A soldier's part has no anchor at all, which differs from an empty one; weapon and armour
    // parts carry the anchor from their row.
    EXPECT_FALSE(a->Anchor.has_value());
    EXPECT_EQ(a->ExtraModelPath, nullptr);

    // The weapon is a temporary that is gone when this statement ends, while the part is read
    // afterwards, so a part must not point back into the definition that made it.
    auto weapon = WeaponBaseModel(MakeRow(card_rows::Weapon("1"))).ConstructVisiblePart();
    EXPECT_EQ(weapon->Anchor, "R");
    EXPECT_EQ(weapon->ModelRolePath, "wm1");
    auto armor = ArmorBaseModel(MakeRow(card_rows::Armor("2"))).ConstructVisiblePart();
    EXPECT_EQ(armor->Anchor, "L");
    EXPECT_EQ(armor->ExtraModelAnchor, nullptr);
}

TEST_F(UnitPartsTest, WholeNumberColumns) {
    ArmorBaseModel armor(MakeRow(card_rows::Armor("2")));
    EXPECT_EQ(armor.DefenseCrit, 3);
    // Armour takes a fractional block_value, whereas equipment rejects one below. The same column
    // name is parsed by different rules in the two types, so the parsers cannot simply be swapped.
    EXPECT_EQ(armor.BlockValue, 1.5f);
    EXPECT_EQ(armor.AnchorType, AnchorType::Dun);
    EXPECT_THROW(ArmorBaseModel(MakeRow(WithCells(card_rows::Armor("2"), {{"defense_crit", "1.5"}}))),
                 eng::FormatError);
    EXPECT_THROW(EquipStaticModel(MakeRow(WithCells(card_rows::Equip("9"), {{"block_value", "2.5"}}))),
                 eng::FormatError);
    // Weight has to be a whole number as well: "1.5" is refused, not rounded.
    EXPECT_THROW(EquipStaticModel(MakeRow(WithCells(card_rows::Equip("9"), {{"weight", "1.5"}}))), eng::FormatError);
    WeaponBaseModel weapon(MakeRow(card_rows::Weapon("1")));
    EXPECT_EQ(weapon.CritDamage, 5.f);
    EXPECT_EQ(weapon.AddHp, 0.2f);
}

TEST_F(UnitPartsTest, EquipmentValuesAtAStar) {
    EquipStaticModel e(MakeRow(WithCells(card_rows::Equip("9", 6, "3"), {{"add_force", "10"},
                                                                        {"add_force_grow", "2.5"},
                                                                        {"add_mag_pnt", "1"},
                                                                        {"add_mag_pnt_grow", "0.1"},
                                                                        {"defense_crit", "7"},
                                                                        {"crit_damage", "25"},
                                                                        {"block_value", "4"}})));
    EXPECT_EQ(e.Force(0), 10.f);
    // Growth is linear in the star, with star 0 giving the base: 10 + 2.5 * 5 = 22.5.
    EXPECT_EQ(e.Force(5), 22.5f);
    // The expected value repeats the float arithmetic because 0.1 is not exact in binary, and a
    // literal 1.3f might differ in the last bit.
    EXPECT_EQ(e.MagPNT(3), 1.f + 0.1f * 3.f);
    EXPECT_EQ(e.DefenseCrit(0), 7.f);
    // This one takes a star like the others but does not grow: 7 at star 0 and still 7 at star 9.
    EXPECT_EQ(e.DefenseCrit(9), 7.f);
    // The column holds percent and the member a fraction, so 25 becomes 0.25.
    EXPECT_EQ(e.AddCritDamage, 0.25f);
    EXPECT_EQ(e.BlockValue, 4.f);
    EXPECT_EQ(e.EquipType, EquipType::Mount);
    EXPECT_EQ(e.mountId, 3);
    EXPECT_EQ(e.Rarity, CardRarity::Blue);
    EXPECT_EQ(e.AnchorType, AnchorType::Weapon);
}

TEST_F(UnitPartsTest, ExtraModels) {
    // Entries are split at "," and each entry at "@", giving two lists of equal length where index
    // i of one belongs to index i of the other.
    EquipStaticModel e(MakeRow(WithCells(card_rows::Equip("9"), {{"extra_model", "m1@R,m2@L"}})));
    ASSERT_NE(e.ExtraModelPath, nullptr);
    EXPECT_EQ(*e.ExtraModelPath, (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(*e.ExtraModelAnchor, (std::vector<std::string>{"R", "L"}));
    auto part = e.ConstructVisiblePart();
    // The part shares the two lists with the definition; these compare pointers, not contents.
    EXPECT_EQ(part->ExtraModelPath, e.ExtraModelPath);
    EXPECT_EQ(part->ExtraModelAnchor, e.ExtraModelAnchor);
    EXPECT_EQ(part->Anchor, "H");

    // No extra models means null pointers, not empty lists, so users must test for null before
    // they read them.
    for (const char* none : {"0", ""}) {
        EquipStaticModel plain(MakeRow(WithCells(card_rows::Equip("9"), {{"extra_model", none}})));
        EXPECT_EQ(plain.ExtraModelPath, nullptr);
        EXPECT_EQ(plain.ExtraModelAnchor, nullptr);
        EXPECT_EQ(plain.ConstructVisiblePart()->ExtraModelPath, nullptr);
    }
    // "m2" has no "@" and therefore no anchor part. The constructor throws instead of leaving the
    // lists with different lengths.
    EXPECT_THROW(EquipStaticModel(MakeRow(WithCells(card_rows::Equip("9"), {{"extra_model", "m1@R,m2"}}))),
                 eng::IndexOutOfRangeError);

    // The refresh starts from an object that has extra models and gives it a row without them. If
    // the old lists were left in place, equipment 8 would show the models of 9.
    e.RefreshByStaticData(MakeRow(card_rows::Equip("8")));
    EXPECT_EQ(e.EquipID, 8);
    EXPECT_EQ(e.ExtraModelPath, nullptr) << "a refresh replaces the contents";
}

}  // namespace
