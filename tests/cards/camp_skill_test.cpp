// Camp skills: deck evaluation, single-hero matches, the passive skills a
// triggered camp skill grants and the skills those combine.
#include <gtest/gtest.h>

#include "cards/CampSkillHelper.h"
#include "data/LogicCache.h"
#include "engine/error.h"
#include "tests/cards/skill_fixture.h"

namespace {

using eng::LogLevel;

// The constructor accepts brace lists such as {1001, 1}. The defaults, sex 1 and army 0, match
// neither the sex row (2) nor the army row (3), which keeps those camp skills out of tests that
// give only id and country.
struct Hero : CampSkillHeroView {
    Hero(int id, int country, int sex = 1, int army = 0) : id(id), country(country), sex(sex), army(army) {}
    int CampCardId() const override { return id; }
    int CampCountry() const override { return country; }
    int CampSex() const override { return sex; }
    int CampArmyType() const override { return army; }
    int id, country, sex, army;
};

// Holds pointers into the caller's vector, so that vector must outlive the result and must not
// grow while it is used. A test that adds a hero calls Deck again instead of keeping the old one.
std::vector<const CampSkillHeroView*> Deck(const std::vector<Hero>& heroes) {
    std::vector<const CampSkillHeroView*> deck;
    for (const auto& h : heroes) deck.push_back(&h);
    return deck;
}

std::shared_ptr<const CampSkill> Camp(int id) { return LogicCache::GetCampSkillDic()->Get(id); }

constexpr int kCardId = 1, kCountry = 2, kSex = 3, kArmy = 4;

class CampSkillTest : public SkillDbTest {
protected:
    void SetUp() override {
        SkillDbTest::SetUp();
        // Row 1 needs two country-1 heroes for level 0 and three for level 1. ";" parts the skill
        // lists of the levels and "," the ids within one, so level 0 grants 11 and level 1 grants
        // 12 and 13. Skill 12 combines 14 and 14 combines 15, a chain long enough to show where
        // following stops.
        Open({PassiveRow("11"), PassiveRow("12", "0", "14"), PassiveRow("13", "501"), PassiveRow("14", "0", "15"),
              PassiveRow("15")},
             {CampRow("1", kCountry, "1", "2;3", "11;12,13"), CampRow("2", kCardId, "1001,1002", "1", "11"),
              CampRow("3", kCardId, "1001,1001", "2", "11"), CampRow("4", kSex, "2", "1", "11"),
              CampRow("5", kArmy, "3", "1", "11"), CampRow("6", 0, "0", "1", "11"),
              CampRow("7", kCountry, "9", "1;2", "11")});
    }
};

TEST_F(CampSkillTest, LevelsFollowTheCountOfMatchingHeroes) {
    std::vector<Hero> two{{1001, 1}, {1003, 1}, {1004, 2}};
    auto result = CampSkillHelper::GetGroupTriggerCampSkills(Deck(two));
    ASSERT_TRUE(result.ContainsKey(1));
    EXPECT_EQ(Camp(1)->TriggeredLevel(), 0);
    EXPECT_EQ(Camp(1)->TriggeredHeros(), (std::set<int>{1001, 1003}));

    two.push_back({1005, 1});
    CampSkillHelper::GetGroupTriggerCampSkills(Deck(two));
    EXPECT_EQ(Camp(1)->TriggeredLevel(), 1);

    // One match is below the first threshold of 2, so the level left by the earlier evaluation has
    // to be reset.
    std::vector<Hero> one{{1003, 1}};
    auto later = CampSkillHelper::GetGroupTriggerCampSkills(Deck(one));
    EXPECT_FALSE(later.ContainsKey(1));
    EXPECT_FALSE(Camp(1)->Triggered());
    EXPECT_EQ(Camp(1)->TriggeredHeros(), (std::set<int>{1003})) << "the heroes of the latest evaluation";
}

TEST_F(CampSkillTest, EveryTraitCountsAndTheResultKeepsTableOrder) {
    // Hero 1001 alone satisfies rows 2 to 5: by id, by id counted twice, by sex 2 and by army 3.
    // Country 5 matches neither row 1 nor row 7, so those are absent.
    std::vector<Hero> deck{{1001, 5, 2, 3}, {1009, 5, 1, 0}};
    auto result = CampSkillHelper::GetGroupTriggerCampSkills(Deck(deck));
    EXPECT_EQ(result.Keys(), (std::vector<int>{2, 3, 4, 5})) << "3 lists 1001 twice, which counts twice";
    EXPECT_EQ(Camp(2)->TriggeredHeros(), (std::set<int>{1001}));
    EXPECT_EQ(Camp(4)->TriggeredHeros(), (std::set<int>{1001}));
    EXPECT_EQ(Camp(3)->TriggeredHeros(), (std::set<int>{1001}));
    EXPECT_EQ(Camp(6)->TriggeredLevel(), -1) << "a camp skill without a trigger type is never evaluated";
}

TEST_F(CampSkillTest, ASingleHeroChangesNoState) {
    std::vector<Hero> deck{{1001, 1}, {1002, 1}};
    CampSkillHelper::GetGroupTriggerCampSkills(Deck(deck));
    // This hero fits row 4 by sex, row 5 by army and row 7 by country. Row 7 still reads -1
    // afterwards, which shows that the match was returned but not recorded.
    Hero hero(1002, 9, 2, 3);
    std::vector<int> ids;
    for (const auto& camp : CampSkillHelper::GetHeroSatifyCampSkills(hero)) ids.push_back(camp->ID());
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 7})) << "1001,1002 is one piece when split at \";\"";
    EXPECT_EQ(Camp(1)->TriggeredLevel(), 0);
    EXPECT_EQ(Camp(1)->TriggeredHeros(), (std::set<int>{1001, 1002}));
    EXPECT_EQ(Camp(7)->TriggeredLevel(), -1);
    EXPECT_TRUE(CampSkillHelper::GetHeroSatifyCampSkills(Hero(1, 0, 0, 0)).empty());
}

TEST_F(CampSkillTest, SkillsOfTheLevelReachedAndWhatTheyCombine) {
    std::vector<Hero> deck{{1001, 1}, {1002, 1}, {1003, 1}};
    // Row 1 reaches level 1 with three heroes, row 2 level 0 with two, and row 3 level 0 because
    // 1001 counts twice.
    auto triggered = CampSkillHelper::GetGroupTriggerCampSkills(Deck(deck));
    auto skills = CampSkillHelper::GetSkillsFromCampSkill(triggered);
    EXPECT_EQ(skills.Keys(), triggered.Keys());
    const auto& level1 = skills.Get(1);
    EXPECT_EQ(level1.Keys(), (std::vector<int>{12, 13, 14})) << "14 comes from 12; 15 from 14 is not followed";
    EXPECT_EQ(level1.Get(13)->Lv, 1);
    EXPECT_EQ(level1.Get(13)->skType, SkType::Passive);
    EXPECT_EQ(skills.Get(2).Keys(), (std::vector<int>{11}));
    EXPECT_TRUE(CampSkillHelper::GetSkillsFromCampSkill({}).Count() == 0);
}

TEST_F(CampSkillTest, CombinedSkillsKeepTheFirstEntry) {
    CampSkillHelper::SkillMap plain;
    plain.Add(11, SkillInfo::CreateSkillInfo(11, 3, SkType::Passive));
    auto same = CampSkillHelper::ParseCombineSkills(plain);
    ASSERT_EQ(same.Keys(), plain.Keys());
    EXPECT_EQ(same.Get(11), plain.Get(11));

    CampSkillHelper::SkillMap both;
    // Here 14 is an entry of its own, so its combined skill 15 is followed, unlike in the test
    // above, where 14 was itself reached by combining.
    auto own14 = SkillInfo::CreateSkillInfo(14, 4, SkType::Passive);
    both.Add(14, own14);
    both.Add(12, SkillInfo::CreateSkillInfo(12, 1, SkType::Passive));
    auto combined = CampSkillHelper::ParseCombineSkills(both);
    EXPECT_EQ(combined.Keys(), (std::vector<int>{14, 12, 15}));
    EXPECT_EQ(combined.Get(14), own14) << "an id already present keeps its entry";
}

TEST_F(CampSkillTest, CampSkillsAreSharedUntilTheCacheIsCleared) {
    // Holding first keeps its address taken, so the object built after Clear cannot land there and
    // make the inequality below fail by chance.
    auto first = Camp(1);
    EXPECT_EQ(Camp(1), first);
    EXPECT_EQ(first->Name(), "camp1");
    EXPECT_EQ(first->Img(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(first->AffectDesc(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(first->TriggerDesc(), "t");
    EXPECT_EQ(first->TriggerType(), CampSkillTriggerType::Country);
    EXPECT_EQ(first->PassiveSkillIds(), (std::vector<std::string>{"11", "12,13"}));
    LogicCache::Clear();
    EXPECT_NE(Camp(1), first);
    EXPECT_EQ(Camp(1)->TriggeredLevel(), -1);
}

class CampSkillFaultTest : public SkillDbTest {};

TEST_F(CampSkillFaultTest, ALevelWithoutSkillsIsAnError) {
    // Two thresholds but one skill list: level 1 can be reached and has nothing at its index. The
    // mismatch is logged when the row is built, and throws only when the skills are asked for.
    Open({PassiveRow("11")}, {CampRow("1", kCountry, "1", "1;2", "11")});
    EXPECT_EQ(log->count(LogLevel::Error, "阵营技能配置错误！触发等级和技能列表未对应！"), 0) << "built on first use";
    std::vector<Hero> deck{{1001, 1}, {1002, 1}};
    auto triggered = CampSkillHelper::GetGroupTriggerCampSkills(Deck(deck));
    EXPECT_EQ(log->count(LogLevel::Error, "阵营技能配置错误！触发等级和技能列表未对应！"), 1);
    EXPECT_EQ(Camp(1)->TriggeredLevel(), 1);
    EXPECT_THROW(CampSkillHelper::GetSkillsFromCampSkill(triggered), eng::IndexOutOfRangeError);
}

TEST_F(CampSkillFaultTest, ACardIdListMustHoldIntegers) {
    // The deck evaluation splits card ids at ",", which leaves 1001;1002 as a single piece that is
    // no integer.
    Open({PassiveRow("11")}, {CampRow("1", kCardId, "1001;1002", "1", "11")});
    std::vector<Hero> deck{{1001, 1}};
    EXPECT_THROW(CampSkillHelper::GetGroupTriggerCampSkills(Deck(deck)), eng::FormatError);
    EXPECT_EQ(CampSkillHelper::GetHeroSatifyCampSkills(deck[0]).size(), 1u) << "the one-hero test splits at \";\"";
}

TEST_F(CampSkillFaultTest, ARowThatDoesNotParseFailsItsBuilding) {
    Open({}, {CampRow("1", kCountry, "1", "1", "11"), [] {
                  auto row = CampRow("2", kCountry, "1", "1", "11");
                  // The cell is chosen by position, so a change to the column order of CampRow
                  // would empty a different one. Row 1 has its cells filled, yet this one row
                  // fails the whole dictionary.
                  row[8].second = "";
                  return row;
              }()});
    EXPECT_THROW(LogicCache::GetCampSkillDic(), eng::FormatError);
}

}  // namespace
