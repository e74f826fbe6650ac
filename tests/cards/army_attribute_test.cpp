// Army attributes of hero, troop and mount cards, the fighting capacity of a
// hero in a deck, its previews, troop counts and the skill-line helpers.
#include <functional>

#include <gtest/gtest.h>

#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModelHelper.h"
#include "cards/CardMountModel.h"
#include "engine/error.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/hero_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/app_hooks.h"
#include "tests/support/current_map.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"

namespace {

using eng::LogLevel;
using hero_db::Record;
using hero_db::Shared;
using testing_support::Cells;
using testing_support::WithCells;
using C = CardAttribute;

// Fixture for the card tests. A test edits `config`, writes it to the database with Open() and
// then builds cards from records. An edit made after Open() stays in this object until Open is
// called again, which the reload tests do on purpose.
class ArmyTest : public testing_support::EngineTest {
protected:
    // The base fixture is set up first, so the app hooks are registered on an engine that is
    // already in place.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::RegisterAppHooks();
    }
    // Call it after the last edit of `config` and before the first card is built, since the cards
    // take their catalogue rows from this database.
    void Open() { config.Open(device_root / "config.sqlite"); }

    // The worked example: base 10, K1 100, K2 50, B1 10, B2 5, K 10, R 10,
    // A 100, M 10, ArmsAdd0 1.5; hero grow rate 2.
    void Example() {
        // K1 100, K2 50, the equipment base Q3 5 and the hero's grow rate 2 are not set here; they
        // come from the defaults of hero_db::Config. WithCells returns the row with the named
        // cells replaced, so a test can lay further cells over these after calling Example().
        config.common = WithCells(config.common, {{"baseFightingCapacity", "10"}, {"baseGrowB1", "10"},
                                                  {"baseGrowB2", "5"}, {"baseGrowKValue", "10"},
                                                  {"growRatioAdd", "10"}, {"ArmsBasicsCombat", "100"},
                                                  {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}, {"ArmsAdd1", "1.5"},
                                                  {"ArmsAdd3", "2.0"}});
    }
    // A hero record at `level` with equipment rarity 1 and stars 0, 1, 2,
    // leading a troop of `pawnLevel`.
    static eng::Json Fighter(const std::string& pcid, int level, int pawnLevel, int rarity = 1,
                             eng::Json stars = {0, 1, 2}) {
        // With an empty `pcid` the card computes its capacity but sends no report, which lets
        // these tests run without a server. The troop's class and star stay as Record gives them;
        // tests that need others set them in "pawnData".
        eng::Json record = Record(pcid, level);
        record["equip_rarity"] = rarity;
        record["equipsInfo"] = std::move(stars);
        record["pawnData"]["pawn_level"] = pawnLevel;
        return record;
    }
    // `params` lists the hero ids that trigger the camp skill and `skill` the passive skills it
    // grants. The first entry of fightAddRatio, 0.1, is the share that turns up as the factor 1.1
    // in the fighting test below.
    static Cells Camp(const std::string& id, const std::string& params, const std::string& skill,
                      const std::string& range = "2") {
        return {{"id", id},          {"name", "camp" + id},  {"img", "a;b"},          {"triggerType", "1"},
                {"triggerParams", params}, {"triggerCount", "1"}, {"passive_skill_mem_map", skill},
                {"campaffectRange", range}, {"fightAddRatio", "0.1;0.2"}, {"triggerDesc", "t"}, {"affectDesc", "x"}};
    }

    // Kept as a member because the reload tests change it step by step and write it out again;
    // what one step changed is still there for the next.
    hero_db::Config config;
};

// Capacity is H (hero) + E (equipment) + T (troop). At level 11, H is 10 x 2 x 1.4 squared = 39.2,
// rounded up to 40. E sums three positions, each rounded up by itself: 74 + 88 + 101 = 263. T is
// 400 x ArmsAdd0 1.5 = 600.
TEST_F(ArmyTest, FightingCapacityOfTheWorkedExample) {
    Example();
    Open();
    CardHeroModel hero(Shared(Fighter("", 11, 11)), std::nullopt);
    EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), 903) << "H 40 + E 263 + T 600";

    // For a position, J = 6 x rarity + star, and its value is ceil(5 + 10 x J + floor(J/6) x (J/2)
    // squared). Rarity 1 with star 1 gives J 7: 5 + 70 + 12.25, so 88. Below J 6 the factor
    // floor(J/6) is 0. At level 1, H + T is 170, so the rest of each expected number is equipment:
    // 433 - 170 = 263.
    struct Case {
        int level, pawnLevel, rarity;
        eng::Json stars;
        int expected;
    } cases[] = {
        {1, 1, 1, {0, 1, 2}, 433},   // D = K1/100 + K2 x g/100 = 2: H 20, T = A x S = 150
        {1, 1, 0, {5, 0, 0}, 235},   // J below 6: no square term: 55 + 5 + 5
        {1, 1, 0, eng::Json::array(), 185},  // positions stay 0: 3 x ceil(Q3)
        {1, 1, 2, {0, 0, 0}, 761},   // J 12: floor(J/6) 2: 3 x 197
        {1, 1, 1, {5, 5, 5}, 608},   // J 11: floor(J/6) 1: 3 x ceil(5 + 110 + 30.25)
    };
    // Each case builds its own card, so nothing a card keeps between computations can carry over
    // from one case to the next.
    for (const auto& c : cases) {
        CardHeroModel card(Shared(Fighter("", c.level, c.pawnLevel, c.rarity, c.stars)), std::nullopt);
        EXPECT_EQ(card.CalculateFightingInGroup(nullptr), c.expected) << c.stars.dump() << " rarity " << c.rarity;
    }
    // Alone; nothing sent without a pcid.
    hero.RefreshLocalFighting();
    // RefreshLocalFighting stores its result in this field, and it must match the computation with
    // a null deck.
    EXPECT_EQ(hero.fightingWithoutGroup, 903);

    // The troop's record has no capacity of its own: it answers 0 and logs a warning. The troop's
    // share is already the T term of its hero.
    auto troop = CardArmyAttribute::CreateByCard(*hero.cardPawn, nullptr, CardFaction::Undefined);
    EXPECT_EQ(troop->CalculateFight(), 0);
    EXPECT_TRUE(log->has(LogLevel::Warning, "现在只有武将才有战斗力！"));
}

// The formula keeps its constants and the catalogue entry between calls; each
// reload changes one of them and must be seen. The card leads with universal
// passive 201 (PassAdd_0 0.5): H = ceil(39.2 x 1.5) = 59, 922 in all.
TEST_F(ArmyTest, FightingFollowsAConfigurationReload) {
    // Example() comes first and PassAdd_0 is laid over it; both must be in `config` before Open()
    // writes it.
    Example();
    config.common = WithCells(config.common, {{"PassAdd_0", "0.5"}});
    Open();
    eng::Json record = Fighter("", 11, 11);
    record["passiveskillIdArr"] = {"201"};
    CardHeroModel hero(Shared(record), std::nullopt);
    // This first computation fills whatever the formula keeps. Without it the steps below would
    // start from nothing and could not show that a reload replaces kept values. It is an ASSERT
    // because their expected numbers build on this state.
    ASSERT_EQ(hero.CalculateFightingInGroup(nullptr), 922);
    ASSERT_EQ(CardModelHelper::CalculateFight(hero), 922);

    // The steps add up, so their order matters. After the third, D is (300 + 50 x 2)/100 x 1.96 =
    // 7.84 and H is ceil(10 x 7.84 x 1.5) = 118; with E 293 and T 800 that makes 1211. Grow rate 3
    // then changes both the sum, to 4.5, and the growth factor, to 1.5 squared.
    struct Step {
        const char* change;
        std::function<void(hero_db::Config&)> apply;
        int expected;
    } steps[] = {
        {"equipment Q3 15: E 293", [](hero_db::Config& c) { c.basicPower[2][1] = "15"; }, 952},
        {"ArmsAdd0 2: T 800", [](hero_db::Config& c) { c.common = WithCells(c.common, {{"ArmsAdd0", "2.0"}}); },
         1152},
        {"K1 300: D 7.84, H ceil(117.6)",
         [](hero_db::Config& c) { c.common = WithCells(c.common, {{"baseFightingCapacityK1", "300"}}); }, 1211},
        {"catalogue grow rate 3: D 10.125, H ceil(151.875)",
         [](hero_db::Config& c) { c.heroes = {WithCells(hero_db::Hero("1001"), {{"base_grow_rate", "3"}})}; }, 1245},
        {"PassAdd_0 1: H ceil(202.5)", [](hero_db::Config& c) { c.common = WithCells(c.common, {{"PassAdd_0", "1"}}); },
         1296},
    };
    int reload = 0;
    for (const auto& step : steps) {
        step.apply(config);
        // The same `hero` is used throughout and is not refreshed, so a changed result can come
        // only from the reopened configuration. The counter gives each reload a database file of
        // its own.
        config.Open(device_root / ("reloaded" + std::to_string(++reload) + ".sqlite"));
        EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), step.expected) << step.change;
        // The preview is checked against the same number to prove that it follows the reload too
        // and does not hold on to constants of its own.
        EXPECT_EQ(CardModelHelper::CalculateFight(hero), step.expected) << step.change << " (preview, troop quality 0)";
    }
}

// The card keeps what the formula derived from its fields and skills; a change
// of any of them is seen by the next computation. Worked example: 903.
TEST_F(ArmyTest, FightingFollowsChangesOfTheCard) {
    // The passives' rarity picks the PassAdd cell, and P is 1 plus the cells of the card's
    // universal passives. With both at rarity 0, P is 1 + 0.5 + 0.5 = 2, so H is ceil(39.2 x 2) =
    // 79 and the capacity 79 + 263 + 600 = 942.
    Example();
    config.common = WithCells(config.common, {{"PassAdd_0", "0.5"}, {"PassAdd_1", "0.25"}});
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"one_star_rate", "4"}}),
                     WithCells(hero_db::Hero("1002"), {{"base_grow_rate", "4"}, {"one_star_rate", "4"}})};
    // The loop needs the reference: the rows have to change inside `config`, or Open() would write
    // the old rarities.
    for (auto& passive : config.passives) passive = WithCells(passive, {{"rarity", "0"}});
    Open();
    eng::Json record = Fighter("", 11, 11);
    record["passiveskillIdArr"] = {"201", "202"};
    CardHeroModel hero(Shared(record), std::nullopt);
    EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), 942) << "P 2: H ceil(78.4)";

    // Skill 201 becomes rarity 1; the refreshed card holds a new skill map
    // under the same list: P 1 + 0.25 + 0.5, H ceil(68.6).
    config.passives[0] = WithCells(config.passives[0], {{"rarity", "1"}});
    config.Open(device_root / "rarity.sqlite");
    // The record is the same as before, so the list of skill ids does not change, only what the
    // skills hold. A check that compared ids alone would miss this. The false keeps the refresh
    // from reporting the capacity.
    hero.RefreshByNetData(Shared(record), false);
    EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), 932);

    // The cases run on one hero and each starts from what the last one left, so they cannot be
    // reordered: the fourth puts the star back to 0 and the fifth the break number. From the
    // second on there are no passives and P stays 1. Ten breaks bring the grow rate halfway from 2
    // to the one-star rate 4, hence g 3 and H = ceil(10 x 2.5 x 2.25) = 57.
    struct Case {
        const char* change;
        std::function<void(CardHeroModel&)> apply;
        int expected;
    } cases[] = {
        {"one universal passive less: P 1.5", [](CardHeroModel& h) { h.UniversalPassiveSkillIdList = {202}; }, 922},
        {"none: P 1", [](CardHeroModel& h) { h.UniversalPassiveSkillIdList.clear(); }, 903},
        {"star 1: g 4, H ceil(76.8)", [](CardHeroModel& h) { h.card_star = 1; }, 940},
        {"star 0, 10 breaks: g 3, H ceil(56.25)",
         [](CardHeroModel& h) {
             h.card_star = 0;
             h.breakNum = 10;
         },
         920},
        {"card 1002 at 0 breaks: g 4",
         [](CardHeroModel& h) {
             h.breakNum = 0;
             h.card_id = 1002;
         },
         940},
    };
    for (const auto& c : cases) {
        c.apply(hero);
        EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), c.expected) << c.change;
    }
}

// Alone the card makes no army record, yet fails where the record's build
// fails: without the bonus module (an empty registry entry). Without card
// attributes to finish, the card itself is built without it.
TEST_F(ArmyTest, FightingAloneNeedsTheBonusModule) {
    Example();
    // The database and the modules are set up by hand here, so that the bonus module's entry can
    // be null while the card and resource modules are loaded.
    auto tables = config.Tables();
    for (auto& table : tables)
        if (table.name == "t_card_attribute") table.rows.clear();
    testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
    testing_support::LoadCommonModule();
    testing_support::LoadModule<ResourceModule>();
    testing_support::LoadModule<CardModule>();
    Modules::Add(BuffModule::Command, nullptr);
    CardHeroModel hero(Shared(Fighter("", 11, 11)), std::nullopt);
    // The second call must fail like the first: a failed computation may not leave kept values
    // behind that let the next one skip the module and return a number.
    for (int call = 0; call < 2; ++call) {
        try {
            hero.CalculateFightingInGroup(nullptr);
            ADD_FAILURE() << "call " << call << " gave a capacity";
        } catch (const eng::NullReferenceError& e) {
            EXPECT_EQ(e.message(), "BuffModule is not loaded");
        }
    }
    // The card is sound and the numbers are those of the worked example; what fails above is the
    // missing module, which the preview does not touch.
    EXPECT_EQ(CardModelHelper::CalculateFight(hero), 903) << "the preview makes no record";
}

TEST_F(ArmyTest, CampSkillsRaiseTheFightingOfTheHeroesTheyList) {
    Example();
    config.heroes.push_back(hero_db::Hero("1002"));
    config.passives.push_back(hero_db::Passive("12"));
    // Hero 1001 triggers the camp skill and, with range 1, is also the one who gains from it. C is
    // 1 + 0.1, so H goes from 40 to ceil(39.2 x 1.1) = 44 and the capacity from 903 to 907.
    config.camps = {Camp("2", "1001", "12", "1")};
    Open();
    auto listed = std::make_shared<CardHeroModel>(Shared(Fighter("", 11, 11)), std::nullopt);
    eng::Json otherRecord = Fighter("", 11, 11);
    otherRecord["card_id"] = 1002;
    auto other = std::make_shared<CardHeroModel>(Shared(otherRecord), std::nullopt);
    CardGroupModel deck;
    deck.Heros = {listed, other};
    EXPECT_EQ(listed->CalculateFightingInGroup(&deck), 907) << "C 1.1: H = ceil(43.12)";
    EXPECT_EQ(other->CalculateFightingInGroup(&deck), 903) << "triggered for another hero";
    // The bonus belongs to the deck that is passed in. Computing in a deck must leave nothing on
    // the card that a later computation without one would pick up.
    EXPECT_EQ(listed->CalculateFightingInGroup(nullptr), 903);
}

// The preview picks the ArmsAdd cell by the troop's class and the computation in a group by its
// star. Class 1 gives 400 x 1.5 = 600 and star 3 gives 400 x 2.0 = 800, so the two differ by 200
// for the same card.
TEST_F(ArmyTest, LevelUpPreviewReadsTheTroopClass) {
    Example();
    Open();
    eng::Json record = Fighter("", 11, 11);
    record["pawnData"]["class_num"] = 1;
    record["pawnData"]["star_num"] = 3;
    CardHeroModel hero(Shared(record), std::nullopt);
    EXPECT_EQ(CardModelHelper::CalculateFight(hero), 903) << "ArmsAdd1";
    EXPECT_EQ(hero.CalculateFightingInGroup(nullptr), 1103) << "ArmsAdd3";

    CardHeroModel same(Shared(Fighter("", 11, 11)), std::nullopt);
    EXPECT_EQ(CardModelHelper::CalculateFight(same), same.CalculateFightingInGroup(nullptr));

    // One level up, from the last record; the card itself stays.
    CardHeroModel next(Shared(Fighter("", 12, 11)), std::nullopt);
    // The expected value is the whole capacity of a level 12 card, not a difference between two
    // levels. RefreshLocalFighting has not been called on `same`, so no earlier capacity was
    // stored by it.
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnCardlevelChanged(same, 12),
              static_cast<float>(CardModelHelper::CalculateFight(next)));
    EXPECT_EQ(same.card_level, 11);
}

// With the basics at 1 and no growth the change is just the difference of two ArmsAdd cells: 4 -
// 1.5 = 2.5 and 5 - 1.5 = 3.5. Both halves are needed: rounding halves up would turn 2.5 into 3,
// and cutting off the fraction would turn 3.5 into 3.
TEST_F(ArmyTest, TroopStarPreviewRoundsHalvesToEven) {
    config.common = WithCells(config.common, {{"ArmsBasicsCombat", "1"}, {"ArmsAddCombat", "0"}, {"ArmsAdd0", "1.5"},
                                              {"ArmsAdd4", "4"}, {"ArmsAdd5", "5"}, {"ArmsAdd6", "1.5"}});
    Open();
    CardHeroModel hero(Shared(Record("")), std::nullopt);
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnPawnStarChanged(hero, 4), 2.f) << "2.5";
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnPawnStarChanged(hero, 5), 4.f) << "3.5";
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnPawnStarChanged(hero, 6), 0.f) << "an equal constant";
}

TEST_F(ArmyTest, GrowRatesAndSkillLines) {
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"base_grow_rate", "1.0"}, {"one_star_rate", "1.4"},
                                                       {"five_star_rate", "3"}})};
    config.passives.push_back(hero_db::Passive("101"));
    Open();
    eng::Json record = Record("");
    record["breakNum"] = 4;
    CardHeroModel hero(Shared(record), std::nullopt);
    // At star 0 the breaks lead from the base rate towards the one-star rate in twentieths: 1.0 +
    // 0.4 x 4/20 = 1.08.
    EXPECT_FLOAT_EQ(CardModelHelper::GrowRate(hero, 0), 1.08f);
    EXPECT_EQ(CardModelHelper::GrowRate(hero, 5), 3.f) << "star 5 whatever the break number";
    // Stars outside the range, below as well as above, give the five-star rate instead of failing.
    EXPECT_EQ(CardModelHelper::GetGrowRateByStar(hero, -1), 3.f);
    EXPECT_EQ(CardModelHelper::GetGrowRateByStar(hero, 7), 3.f);
    // Star preview at level 1: ceil(BFC x ((K1 + K2 x 2) - (K1 + K2 x 1))) = ceil(0.5).
    CardHeroModel unbroken(Shared(Record("")), std::nullopt);
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnCardStarChanged(unbroken, 2), 1.f);
    EXPECT_EQ(CardModelHelper::GetFightDeltaOnCardStarChanged(unbroken, 0), 0.f);

    std::shared_ptr<SkillInfo> skill;
    // A line holds "level,skill id" pairs. The answer is true when an entry's level equals the
    // level asked for, but the skill is filled in even when the answer is false, so a caller must
    // go by the return value and not by a non-null skill.
    EXPECT_TRUE(CardModelHelper::CheckUpgradeActiveSkill("1,51", 1, skill));
    EXPECT_EQ(skill->ID, 51);
    EXPECT_FALSE(CardModelHelper::CheckUpgradeActiveSkill("1,51", 3, skill));
    EXPECT_EQ(skill->ID, 51) << "the last entry's skill stays";
    try {
        // The second entry names a skill without a catalogue row. That throws, unlike a level that
        // does not match, which just gives false.
        CardModelHelper::CheckUpgradeActiveSkill("1,51;5,7", 5, skill);
        FAIL() << "a missing row fails";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "ASSERT ERROR: no skillId: 7");
    }
    // An empty line also clears the skill left over from the calls before it.
    EXPECT_FALSE(CardModelHelper::CheckUpgradePassiveSkill("", 1, skill));
    EXPECT_EQ(skill, nullptr);
    EXPECT_TRUE(CardModelHelper::CheckUpgradePassiveSkill("2,101", 2, skill));
    EXPECT_EQ(skill->skType, SkType::HeroPassive);
    // Here the pairs are the other way round, "skill id,level", and the level is an inclusive
    // limit: at 3, the entry with level 3 is in and the one with level 5 is out.
    EXPECT_EQ(CardModelHelper::GetAllSkillID("101,0;102,3;103,5", 3), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(CardModelHelper::GetActiveSkillInfo(1001, 1)->ID, 51);
    EXPECT_EQ(CardModelHelper::GetActiveSkillInfo("999"), nullptr);
}

TEST_F(ArmyTest, HeroConverter) {
    // Camp skill 13 adds 5 to CritRatio, 14 adds 0.05 to ImmuneRatioForAny and
    // 15 takes 10 % of the hero's base Strength.
    config.passives.push_back(hero_db::Passive("13", "603", "5"));
    config.passives.push_back(hero_db::Passive("14", "605", "0.05"));
    config.passives.push_back(hero_db::Passive("15", "602"));
    config.camps = {Camp("1", "1001", "13,14,15")};
    config.equips = {WithCells(card_rows::Equip("20", 1, "0", "0", "7"),
                               {{"atk_skill_mem_map", "41"}, {"passive_skill_mem_map", "0"}})};
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"default_equip_mem_map", "7"}, {"isBOSS", "1"}})};
    Open();
    // The hero is held by a shared pointer because the deck below takes the same object; `alone`
    // and `fielded` therefore differ by the deck only.
    auto hero = std::make_shared<CardHeroModel>(Shared(Record("A")), std::nullopt);
    auto alone = CardArmyAttribute::CreateByCard(*hero, nullptr, CardFaction::Army1);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->PrId, "A");
    EXPECT_EQ(alone->CardId, 1001);
    EXPECT_EQ(alone->Name, "hero1001");
    EXPECT_EQ(alone->Country, Country::Feng);
    EXPECT_EQ(alone->AI, ArmyAIType::Infantry);
    EXPECT_EQ(alone->ArmyType, ArmyType::Infantry);
    EXPECT_TRUE(alone->IsBoss);
    EXPECT_EQ(alone->Scale, 1.5f);
    EXPECT_EQ(alone->Command, hero->GetAttributeValue(static_cast<int>(C::Command)));
    EXPECT_EQ(alone->Force, hero->GetAttributeValue(static_cast<int>(C::Strength)));
    EXPECT_EQ(alone->MoveSpeedWithMount, hero->GetAttributeValue(static_cast<int>(C::MoveSpeed))) << "no mount";
    // The deck grants the camp skills, so without one the 5 of skill 13 is absent and the ratio
    // stays at 0.
    EXPECT_EQ(alone->CritRatio, 0.f);
    EXPECT_EQ(alone->CriticalIncDamageRatio, 150.f);
    EXPECT_EQ(alone->AttackRange, 6.5f);
    EXPECT_EQ(alone->SightRange, 6.5f);

    CardGroupModel deck;
    deck.Heros = {hero};
    auto fielded = CardArmyAttribute::CreateByCard(*hero, &deck, CardFaction::Army1);
    EXPECT_EQ(fielded->CritRatio, 5.f) << "the camp share of CritRatio is not scaled";
    // The stored 0.05 becomes 5 on the record, while the 5 granted to CritRatio above is taken as
    // it is. Whoever sets a camp skill's parameter has to know which of the two scales the
    // attribute uses.
    EXPECT_FLOAT_EQ(fielded->ImmuneRatioForAny, 5.f) << "ratios 10-19 scale by 100";
    EXPECT_FLOAT_EQ(fielded->Force, alone->Force - hero->GetOrgin(C::Strength) * 0.1f)
        << "a dependent camp affect takes the hero's base value";

    CardBaseModel corps;
    corps.CardType = CardType::Corps;
    EXPECT_EQ(CardArmyAttribute::CreateByCard(corps, nullptr, CardFaction::Army1), nullptr);
    // This spoils the hero for good, and the deck shares it, so it has to come after the other
    // checks. A missing catalogue entry gives a null record and a logged error, not an exception.
    hero->info = nullptr;
    EXPECT_EQ(CardArmyAttribute::CreateByCard(*hero, nullptr, CardFaction::Army1), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "no catalogue entry"));
}

TEST_F(ArmyTest, AreaBonusesReachTheLocalSideOnly) {
    // The held map m1 belongs to dynasty 2, and the bonuses below are stored under that dynasty's
    // key. Without this row there would be nothing to link the two.
    config.extra = {{"t_adv_map_info", {"id", "GroupId", "mapPath", "dynasty"}, {{"m1", "m1", "m1", "2"}}},
                    {"t_language_map", {"id", "desc"}, {}}};
    Open();
    auto buffs = Modules::BuffModule();
    // Key 20 reaches PhyDFS as a plain 30; key 26 reaches CritRatio, where 0.05 is scaled to 5.
    buffs->attributes.card_dynasty_attribute_values["2"] = {{20, 30.f}, {26, 0.05f}};
    testing_support::HoldCurrentMap(device_root / "Resources", "m1");
    Dialogs::SetTilemapDialog(std::make_shared<TilemapDialog>());
    CardHeroModel hero(Shared(Record("A")), std::nullopt);
    const float phy = hero.GetAttributeValue(static_cast<int>(C::PhyDFS));
    auto local = CardArmyAttribute::CreateByCard(hero, nullptr, CardFaction::Army1);
    // Same card, same map, other side: only the faction differs, so the opponent's plain values
    // show that the bonus depends on it.
    auto opponent = CardArmyAttribute::CreateByCard(hero, nullptr, CardFaction::Army2);
    EXPECT_EQ(local->PhyDFS, phy + 30);
    EXPECT_EQ(opponent->PhyDFS, phy);
    EXPECT_FLOAT_EQ(local->CritRatio, 5.f) << "an area ratio of 0.05 scales by 100";
    EXPECT_EQ(opponent->CritRatio, 0.f);
    // The dialog is global state. It is reset here so that later tests do not see a tilemap that
    // is still open.
    Dialogs::SetTilemapDialog(nullptr);
}

TEST_F(ArmyTest, TroopAndMountConverters) {
    config.pawns = {WithCells(card_rows::Pawn("1"), {{"base_force", "120.7"}, {"mount_id_mem_map", "3"}})};
    config.armors = {WithCells(card_rows::Armor("2"), {{"add_move_sp", "0.1"}}),
                     WithCells(card_rows::Armor("7"), {{"add_move_sp", "0.15"}})};
    config.mounts = {WithCells(card_rows::Mount("3", "4", "2,7", "0"), {{"base_move_sp", "4"}})};
    config.equips = {WithCells(card_rows::Equip("20", 6, "3", "0", "7"),
                               {{"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"}})};
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"default_equip_mem_map", "7"}})};
    Open();
    CardHeroModel hero(Shared(Record("A")), std::nullopt);
    ASSERT_NE(hero.Mount, nullptr);
    auto mount = CardArmyAttribute::CreateByCard(*hero.Mount, nullptr, CardFaction::Undefined);
    // The armours' shares are summed before they are applied: 4 x (1 + 0.1 + 0.15) = 5. Applying
    // them one after the other would give 5.06. An empty armour list leaves the base speed of 4,
    // as checked below.
    EXPECT_EQ(mount->MoveSpeedSelf, 5.f);
    EXPECT_EQ(mount->CardId, 3);
    EXPECT_EQ(mount->Sex, CardSex::None);
    EXPECT_EQ(mount->Scale, 1.f);
    EXPECT_EQ(mount->Force, 0.f);
    EXPECT_EQ(CardMount_To_ArmyAttribute::CalcMoveSp(4, std::make_shared<const std::vector<std::shared_ptr<const ArmorBaseModel>>>()), 4.f);

    auto rider = CardArmyAttribute::CreateByCard(hero, nullptr, CardFaction::Undefined);
    // The hero's mount comes from its equipment and the troop's from its own catalogue row. Both
    // name mount 3, so rider and troop end up at the same speed.
    EXPECT_EQ(rider->MoveSpeedWithMount, 5.f);

    auto troop = CardArmyAttribute::CreateByCard(*hero.cardPawn, nullptr, CardFaction::Undefined);
    EXPECT_EQ(troop->PrId, "pp-A");
    EXPECT_EQ(troop->Force, 120.f) << "the floor of 120.7";
    EXPECT_EQ(troop->Country, Country::All);
    EXPECT_EQ(troop->PushMoveSfx, "push");
    EXPECT_EQ(troop->MoveSpeedWithMount, 5.f);
    EXPECT_EQ(troop->ActSkillExtraCD, 0.f);
    EXPECT_EQ(troop->CriticalIncDamageRatio, 150.f);
}

TEST_F(ArmyTest, TroopCounts) {
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"base_command", "1000"}})};
    config.pawns = {WithCells(card_rows::Pawn("1"), {{"command_use", "3"}}),
                    WithCells(card_rows::Pawn("2"), {{"command_use", "0"}})};
    Open();
    auto owned = std::make_shared<CardHeroModel>(Shared(Record("A")), std::nullopt);
    // Being in the card module is what sets `owned` apart from `stranger`: the lock below holds
    // back the troops of the former but not of the latter.
    Modules::CardModule()->AddCard(owned);
    CardHeroModel stranger(Shared(Record("Z")), std::nullopt);
    // While f5 is pending, an owned hero has 0 troops with or without a deck. Once Clear() has
    // emptied the manager the count is 1000 / 3, cut to 333.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"f5"}));
    CardGroupModel deck;
    deck.Heros = {owned};
    EXPECT_EQ(owned->CalculatePawnCount(&deck), 0);
    EXPECT_EQ(owned->CalculatePawnCount(nullptr), 0);
    EXPECT_EQ(stranger.CalculatePawnCount(&deck), 333);
    FunctionUnlockManager::Instance().Clear();
    EXPECT_EQ(owned->CalculatePawnCount(nullptr), 333);

    eng::Json record = Record("Y");
    record["pawnData"]["pawn_id"] = 2;
    CardHeroModel free(Shared(record), std::nullopt);
    // A troop that uses no command would mean a division by zero; the count is 0 instead and the
    // error is logged.
    EXPECT_EQ(free.CalculatePawnCount(nullptr), 0);
    EXPECT_TRUE(log->has(LogLevel::Error, "command_use 0"));
}

TEST_F(ArmyTest, AttackRangeAndTheSkillSum) {
    Open();
    EXPECT_EQ(CardArmyAttribute::CalcAttackRange({}), 0.f);
    // Builds the skills by id from the catalogue, so Open() has to come before its first use.
    auto skill = [](int id) { return SkillInfo::CreateSkillInfo(id, 1, SkType::Passive); };
    // 201 Sub 10 on Strength; 206 Add 20 % of the base at its dependency type.
    const std::map<AttributeType, float> base{{AttributeType::Strength, 300}};
    // The sum holds the change to the attributes, not their new values: skill 201 gives -10, not
    // 290. Attributes that no skill touches read as 0.
    auto sum = CardArmyAttribute::CalcPassiveSkillValues(base, {skill(201), skill(204), skill(205)});
    EXPECT_EQ(sum.Count(), 27);
    EXPECT_EQ(sum.Get(1), -10.f) << "204 changes Weight, 205 is no self-attribute skill";
    EXPECT_EQ(sum.Get(27), 0.f);
    // 20 % of the base Strength 300 is 60. The base map is read for such dependent affects, which
    // is why skill 202, whose type is not in it, adds nothing.
    EXPECT_EQ(CardArmyAttribute::CalcPassiveSkillValues(base, {skill(206)}).Get(1), 60.f);
    EXPECT_EQ(CardArmyAttribute::CalcPassiveSkillValues(base, {skill(202)}).Get(1), 0.f)
        << "a dependency type without a base value gives 0";
    EXPECT_EQ(CardArmyAttribute::CardAttributeSkillMap().size(), 25u);
    // 208 lists an unmapped affect whose parameter is no number before its
    // Strength one; 209's Strength parameter is no number (logged, no change).
    EXPECT_EQ(CardArmyAttribute::CalcPassiveSkillValues(base, {skill(208)}).Get(1), -10.f);
    // The unreadable parameter of 209 drops that affect alone; 201, summed after it, still takes
    // its 10.
    EXPECT_EQ(CardArmyAttribute::CalcPassiveSkillValues(base, {skill(209), skill(201)}).Get(1), -10.f);
    EXPECT_TRUE(log->has(LogLevel::Error, "skill 209 affect 503: parameter \"10|20\" is no number"));
}

TEST_F(ArmyTest, CampSkillSumReadsOnlyTheParametersOfMappedAffects) {
    // 208 and 209 as above, granted to the hero by its deck's camp skill.
    Example();
    config.camps = {Camp("1", "1001", "208,209")};
    Open();
    auto hero = std::make_shared<CardHeroModel>(Shared(Record("A")), std::nullopt);
    auto alone = CardArmyAttribute::CreateByCard(*hero, nullptr, CardFaction::Army1);
    CardGroupModel deck;
    deck.Heros = {hero};
    auto fielded = CardArmyAttribute::CreateByCard(*hero, &deck, CardFaction::Army1);
    ASSERT_NE(fielded, nullptr);
    // The 10 comes from skill 208. Skill 209 is granted as well but changes nothing, so a bad
    // parameter costs neither the record nor the capacity computed next.
    EXPECT_EQ(fielded->Force, alone->Force - 10);
    EXPECT_GT(hero->CalculateFightingInGroup(&deck), 0);
    EXPECT_TRUE(log->has(LogLevel::Error, "skill 209 affect 503"));
}

// The fighting report goes to a real game server.
class FightingReportTest : public net_testing::RpcTest {
protected:
    static constexpr const char* kSave = "main.logic_card_and_group.on_saveCardFighting";
};

// The figures are those of the worked example, so the expected capacity is again 903. The record
// has a pcid, which is what makes the card report.
TEST_F(FightingReportTest, EveryRecomputationOfAnOwnedCardIsReported) {
    hero_db::Config config;
    config.common = WithCells(config.common, {{"baseFightingCapacity", "10"}, {"baseGrowB1", "10"},
                                              {"baseGrowB2", "5"}, {"baseGrowKValue", "10"}, {"growRatioAdd", "10"},
                                              {"ArmsBasicsCombat", "100"}, {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}});
    config.Open(device_root / "config.sqlite");
    Connect();
    eng::Json record = Record("A", 11);
    record["equip_rarity"] = 1;
    record["equipsInfo"] = {0, 1, 2};
    record["pawnData"]["pawn_level"] = 11;
    CardHeroModel hero(Shared(record), std::nullopt);
    hero.CalculateFightingAndRequestSave();
    hero.RefreshByNetData(Shared(record), true);  // unchanged, sent again
    // The reports reach the peer on its own time, so the test waits for both before it reads them.
    ASSERT_TRUE(peer.wait_requests(2, 5));
    const auto sent = peer.requests_for(kSave);
    ASSERT_EQ(sent.size(), 2u);
    // Comparing the dumped text pins the order of the keys and the form of the number as well: the
    // capacity is sent as a string.
    EXPECT_EQ(eng::json::dump(sent[0]["data"]), R"({"pcid":"A","fightingWithoutGroup":"903"})");
    EXPECT_EQ(sent[1]["data"], sent[0]["data"]);
    EXPECT_EQ(hero.fightingWithoutGroup, 903);
}

}  // namespace
