// The card base model's part and skill builders, the mount card and the camp
// skills a card takes from its deck, over a small configuration database.
#include <gtest/gtest.h>

#include "cards/CardBaseModel.h"
#include "cards/CardModelHelper.h"
#include "cards/CardMountModel.h"
#include "engine/error.h"
#include "tests/cards/skill_fixture.h"
#include "tests/support/card_rows.h"

namespace {

using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;

// Keys come back in insertion order, which lets a test tell the given skills from those appended
// by combining.
std::vector<int> Ids(const CardBaseModel::SkillMap& map) { return map.Keys(); }

template <class T>
std::vector<int> Ids(const CardBaseModel::List<T>& list) {
    std::vector<int> ids;
    for (const auto& item : *list) ids.push_back(item->ID);
    return ids;
}

class CardModelTest : public SkillDbTest {
protected:
    void SetUp() override {
        SkillDbTest::SetUp();
        auto attack = [](const std::string& id, const std::string& minRange) {
            return WithCells(PassiveRow(id), {{"min_range", minRange}});
        };
        auto corps = [](const std::string& id, const std::string& combine = "") {
            return WithCells(PassiveRow(id, "0", combine), {{"fightAddRatio", "0.1"}});
        };
        // Skill 11 combines "0,15", where 0 has no row and adds nothing; 16 combines 11, and 32
        // combines 12. Mount 3 brings soldier 5, armor 7 and skill 11. Equipment 21 and 22 name
        // mounts 3 and 6, while 23 names mount 0. Attack, active and corps skills sit in tables of
        // their own with ids not used elsewhere, so a lookup in the wrong table finds nothing.
        Open({PassiveRow("11", "0", "0,15"), PassiveRow("12"), PassiveRow("15"), PassiveRow("16", "0", "11"),
              PassiveRow("31"), PassiveRow("32", "0", "12")},
             {CampRow("1", 2, "1", "1", "11", 2), CampRow("2", 1, "1001", "1", "12", 1),
              CampRow("3", 2, "1", "1", "16", 0)},
             {{"skill_affect_grow_ratio", "0.5"}},
             {ConfigTable::FromCells("t_model_soldier_mem_map", {card_rows::Soldier("4"), card_rows::Soldier("5")}),
              ConfigTable::FromCells("t_model_weapon_mem_map",
                                     {card_rows::Weapon("1"), card_rows::Weapon("2"), card_rows::Weapon("3")}),
              ConfigTable::FromCells("t_model_armor_mem_map", {card_rows::Armor("2"), card_rows::Armor("7")}),
              ConfigTable::FromCells("t_model_mount_mem_map",
                                     {card_rows::Mount("3", "5", "7", "11"), card_rows::Mount("6", "5", "2", "12"),
                                      card_rows::Mount("8", "5", "2", "")}),
              ConfigTable::FromCells("t_card_equip_mem_map",
                                     {card_rows::Equip("20"), card_rows::Equip("21", 6, "3"),
                                      card_rows::Equip("22", 6, "6"), card_rows::Equip("23", 6, "0")}),
              ConfigTable::FromCells("t_skill_attack_mem_map", {attack("41", "1"), attack("42", "3;0"), attack("43", "3")}),
              ConfigTable::FromCells("t_skill_mem_map", {PassiveRow("51")}),
              ConfigTable::FromCells("t_skill_corps_mem_map", {corps("61", "63"), corps("62"), corps("63")})});
    }

    // Built with the fixture, so each test starts with a fresh card, which exists before SetUp
    // opens the database.
    CardBaseModel card;
};

TEST_F(CardModelTest, AttributeMapOperations) {
    CardBaseModel::AttributeMap map;
    // Adding to an absent key starts from 0, so 2.5 and 1 give 3.5. These values are exact in
    // binary, which is why EXPECT_EQ can compare the floats.
    CardBaseModel::AddAttributeValueInInternal(map, 1, 2.5f);
    CardBaseModel::AddAttributeValueInInternal(map, 1, 1.f);
    CardBaseModel::SetAttributeValueInInternal(map, 3, 7.f);
    EXPECT_EQ(CardBaseModel::GetAttributeValueInInternal(map, 1), 3.5f);
    EXPECT_EQ(CardBaseModel::GetAttributeValueInInternal(map, 3), 7.f);
    EXPECT_EQ(card.GetAttributeValue(static_cast<int>(CardAttribute::Power)), 0.f);
    EXPECT_EQ(card.CardType, CardType::Hero) << "0 until a subclass sets its kind";
}

TEST_F(CardModelTest, MultiIdLookupsFollowTableOrder) {
    // The repeated 3 yields one weapon, and 99, which has no row, is passed over without an error.
    card.InitWeapons("3,1,3,99");
    EXPECT_EQ(Ids(card.Weapons), (std::vector<int>{1, 3}));
    // If InitWeapons refilled the list in place, this copy would show weapon 2 after the next
    // call; it must put a new list in the member instead.
    auto kept = card.Weapons;
    card.InitArmors("7");
    card.InitWeapons("2");
    EXPECT_EQ(Ids(kept), (std::vector<int>{1, 3})) << "a reader's old list stays whole";
    EXPECT_EQ(Ids(card.Armors), (std::vector<int>{7}));

    card.InitSoldier(4);
    EXPECT_EQ(card.Soldier->ID, 4);
    // Unlike an id in the lists above, a soldier id must have a row. The throw is caught by hand
    // to check its message, and the old soldier survives the failed call.
    try {
        card.InitSoldier(9);
        ADD_FAILURE() << "no soldier 9";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "ASSERT ERROR: soldierId:9");
    }
    EXPECT_EQ(card.Soldier->ID, 4);
}

TEST_F(CardModelTest, MountsFromIdsAndEquipment) {
    card.InitMount("99");
    EXPECT_EQ(card.Mount, nullptr);
    card.InitMount("6,3");
    ASSERT_NE(card.Mount, nullptr);
    EXPECT_EQ(card.Mount->mount_id, 3) << "the first row in table order";
    auto mount = card.Mount;
    card.InitMount("99");
    EXPECT_EQ(card.Mount, mount) << "no row keeps the mount";

    card.InitEquips("20,23");
    EXPECT_EQ(card.Mount, mount) << "no mount equipment (or mount id 0) keeps an earlier mount";
    // Both 21 and 22 name a mount. Equipment is taken in table order and the last mount found
    // wins, the reverse of InitMount, where the first row does.
    card.InitEquips("22,21,20");
    EXPECT_EQ(card.Equips->size(), 3u);
    EXPECT_EQ((*card.Equips)[0]->EquipID, 20);
    EXPECT_EQ(card.Mount->mount_id, 6) << "equipment 22 comes after 21 in the table";

    CardBaseModel fresh;
    fresh.InitEquips("23");
    EXPECT_EQ(fresh.Mount, nullptr);
}

TEST_F(CardModelTest, TheMountCard) {
    CardMountModel byId(3);
    auto row = ZRSqlite::inst().CacheQueryOne("t_model_mount_mem_map", "id_mem_map", "3");
    CardMountModel byRow(row.get());
    for (const CardMountModel* m : {&byId, &byRow}) {
        EXPECT_EQ(m->CardType, CardType::Mount);
        EXPECT_EQ(m->mount_name, "horse3");
        EXPECT_EQ(m->base_move_sp, 6.5f);
        EXPECT_EQ(m->Soldier->ID, 5);
        EXPECT_EQ(Ids(m->Armors), (std::vector<int>{7}));
        EXPECT_EQ(Ids(*m->PassiveSkills), (std::vector<int>{11, 15})) << "with the skill it combines";
        // Lists the mount has no data for are empty but can still be dereferenced, whereas Mount
        // itself stays null.
        EXPECT_TRUE(m->Weapons->empty());
        EXPECT_TRUE(m->Equips->empty());
        EXPECT_EQ(m->Mount, nullptr);
        EXPECT_EQ(m->weight, 0.f);
        for (int a = 1; a < static_cast<int>(CardAttribute::Max); ++a) EXPECT_EQ(m->GetAttributeValue(a), 0.f);
    }
    struct Case {
        std::function<void()> build;
        const char* message;
    } cases[] = {{[] { CardMountModel(nullptr); }, "ASSERT ERROR: ZRAssert Error"},
                 {[] { CardMountModel(9); }, "ASSERT ERROR: mountId:9"}};
    for (const auto& c : cases) {
        try {
            c.build();
            ADD_FAILURE() << c.message;
        } catch (const eng::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_THROW(CardMountModel(8), eng::FormatError) << "a mount names at least one passive skill";
}

TEST_F(CardModelTest, CounterAttackIsTheGreatestFirstMinimumRange) {
    // Only the number before ";" in min_range counts: 41 has 1, while 42 and 43 both have 3.
    card.InitAtkSkills("43,41,42");
    EXPECT_EQ(Ids(*card.AtkSkills), (std::vector<int>{41, 42, 43}));
    ASSERT_NE(card.CounterAttackSkill, nullptr);
    EXPECT_EQ(card.CounterAttackSkill->ID, 42) << "a tie keeps the earlier row";
    EXPECT_EQ(card.CounterAttackSkill->skType, SkType::Attack);
    // An empty list must also drop the counter attack, or the card would keep a skill it no longer
    // has.
    card.InitAtkSkills("");
    EXPECT_TRUE(card.AtkSkills->Count() == 0);
    EXPECT_EQ(card.CounterAttackSkill, nullptr);

    card.InitActiveSkills("51", 4);
    ASSERT_EQ(card.Skills->size(), 1u);
    EXPECT_EQ((*card.Skills)[0]->Lv, 4);
    EXPECT_EQ((*card.Skills)[0]->skType, SkType::Active);
    EXPECT_THROW(card.InitActiveSkills("52", 1), eng::KeyNotFoundError);
}

TEST_F(CardModelTest, PassiveSkillsAndTheirCombinedSkills) {
    // Skill 11 brings 15 along, which was also passed in by itself. The result reads 11, 15, not
    // the order of the argument.
    card.InitPassiveSkills({15, 11}, 1, {});
    EXPECT_EQ(Ids(*card.PassiveSkills), (std::vector<int>{11, 15})) << "15 given and combined is stored once";
    EXPECT_TRUE(card.HeroPassiveSkills->Count() == 0);
    EXPECT_TRUE(card.HeroExclusivePassiveSkills->Count() == 0);

    card.InitPassiveSkills({16}, 1, {});
    EXPECT_EQ(Ids(*card.PassiveSkills), (std::vector<int>{16, 11})) << "11's own combined skill 15 is not followed";

    // Each line holds "level,skill" pairs. At level 7 the second line has passed step 5, so it
    // gives 32 and not 31, while the empty line gives nothing. Skill 12, combined from 32, joins
    // HeroPassiveSkills but not the exclusive map. The empty first argument clears the passive
    // skills of the call before.
    card.InitPassiveSkills({}, 7, {"", "1,31;5,32"});
    EXPECT_TRUE(card.PassiveSkills->Count() == 0);
    EXPECT_EQ(Ids(*card.HeroExclusivePassiveSkills), (std::vector<int>{32}));
    EXPECT_EQ(Ids(*card.HeroPassiveSkills), (std::vector<int>{32, 12}));
    EXPECT_EQ(card.HeroPassiveSkills->Get(12)->skType, SkType::HeroPassive);
    EXPECT_THROW(card.InitPassiveSkills({}, 1, {"1,99"}), eng::KeyNotFoundError);
}

TEST_F(CardModelTest, AHeldSkillOfEqualOrHigherLevelIsKept) {
    CardBaseModel::SkillMap map;
    auto high = SkillInfo::CreateSkillInfo(15, 3, SkType::Passive);
    map.Add(15, high);
    // Skill 11 combines 15, but the 15 already held at level 3 must stay the very same object.
    CardBaseModel::ParseCombineSkills(SkType::Passive, map, {SkillInfo::CreateSkillInfo(11, 1, SkType::Passive)});
    EXPECT_EQ(map.Get(15), high);
    auto higher = SkillInfo::CreateSkillInfo(11, 2, SkType::Passive);
    CardBaseModel::ParseCombineSkills(SkType::Passive, map, {higher});
    EXPECT_EQ(map.Get(11), higher) << "a higher level replaces";
}

TEST_F(CardModelTest, CorpsSkillsUnlockedByStar) {
    // The two lists run in parallel: 62 opens at star 0 and 61 at star 3. At star 2 the card has
    // 62 alone; at star 3 it gains 61 and, through it, 63.
    card.InitCorpSkills({"62", "61"}, {"0", "3"}, 2);
    EXPECT_EQ(Ids(*card.CorpsSkills), (std::vector<int>{62}));
    card.InitCorpSkills({"62", "61"}, {"0", "3"}, 3);
    EXPECT_EQ(Ids(*card.CorpsSkills), (std::vector<int>{62, 61, 63})) << "63 from the corps table";
    EXPECT_EQ(card.CorpsSkills->Get(63)->skType, SkType::Corps);
    EXPECT_EQ(card.CorpsSkills->Get(63)->skBase->FightAddRatio, 0.1f);
    // One star for two ids leaves 61 without a partner, and the call throws rather than treating
    // the skill as open.
    EXPECT_THROW(card.InitCorpSkills({"62", "61"}, {"0"}, 1), eng::IndexOutOfRangeError);
    EXPECT_THROW(card.InitCorpSkills({"64"}, {"0"}, 1), eng::KeyNotFoundError);
    EXPECT_THROW(card.InitCorpSkills({"62"}, {"x"}, 1), eng::FormatError);
    card.InitCorpSkills({}, {}, 1);
    EXPECT_TRUE(card.CorpsSkills->Count() == 0);
}

TEST(CardModelHelperSkillLines, SkillIdAtALevel) {
    // The answer is the skill of the highest step not above the level: 15 lies between 10 and 20,
    // so 102. Below the first step, or with an empty line, it is 0. Empty pieces around a stray
    // ";" are skipped.
    struct Case {
        const char* line;
        int level;
        int expected;
    } cases[] = {{"1,101;10,102;20,103", 0, 0},  {"1,101;10,102;20,103", 1, 101}, {"1,101;10,102;20,103", 15, 102},
                 {"1,101;10,102;20,103", 25, 103}, {"", 3, 0},                    {"5,7", 4, 0},
                 {";1,8;", 2, 8}};
    for (const auto& c : cases) EXPECT_EQ(CardModelHelper::GetSkillID(c.line, c.level), c.expected) << c.line;
}

}  // namespace
