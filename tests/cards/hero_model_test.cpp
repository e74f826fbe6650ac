// The hero card: its server record and catalogue construction, the attribute
// pipeline's numbers, the troop gate of owned cards, and the owned-card map.
#include <gtest/gtest.h>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/error.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using hero_db::Record;
using testing_support::Cells;
using hero_db::Shared;
using testing_support::WithCells;
using C = CardAttribute;

// Tests edit config first and then call Open, which writes the tables and loads the modules. A
// card reads its rows from those modules, so it must be built after Open. A change to config made
// after Open has no effect until Open runs again, which is why the table-driven tests below reopen
// in every pass.
class HeroTest : public testing_support::EngineTest {
protected:
    // Camp skills: 1 for any one hero of country 1 reaches the whole deck
    // (skill 11, which combines 15); 2 for hero 1001 reaches that hero only
    // (skill 12); 3 reaches nobody.
    static Cells Camp(const std::string& id, const std::string& type, const std::string& params,
                      const std::string& skill, const std::string& range) {
        // In these rows triggerType 2 compares triggerParams with a country and type 1 with a hero
        // id. The range is 2 for the whole deck, 1 for the heroes the params list and 0 for
        // nobody.
        return {{"id", id},         {"name", "camp" + id},  {"img", "a;b"},          {"triggerType", type},
                {"triggerParams", params}, {"triggerCount", "1"}, {"passive_skill_mem_map", skill},
                {"campaffectRange", range}, {"fightAddRatio", "0.1;0.2"}, {"triggerDesc", "t"}, {"affectDesc", "x"}};
    }
    // Must run before Open. Hero 1002 shares country 1 with hero 1001 but is not named by camp
    // skill 2, so the two ranges give different results for it.
    void WithCamps() {
        config.heroes.push_back(hero_db::Hero("1002"));
        // The 0 in "0,15" stands for no skill and adds no entry to the result. Skill 16 is
        // reachable through camp skill 3 alone, so its absence from a result shows that range 0
        // was dropped.
        for (auto row : {WithCells(hero_db::Passive("11"), {{"combine_skill_ids", "0,15"}}), hero_db::Passive("12"),
                         hero_db::Passive("15"), WithCells(hero_db::Passive("16"), {{"combine_skill_ids", "11"}})})
            config.passives.push_back(row);
        config.camps = {Camp("1", "2", "1", "11", "2"), Camp("2", "1", "1001", "12", "1"), Camp("3", "2", "1", "16", "0")};
    }

    void Open() { config.Open(device_root / "config.sqlite"); }
    static float At(const CardHeroModel& hero, C a) { return hero.GetAttributeValue(static_cast<int>(a)); }

    hero_db::Config config;
};

TEST_F(HeroTest, RecordKeysAndTheirDefaults) {
    Open();
    eng::Json record = Record("A");
    record["equipsInfo"] = {1, 2, 3};
    // One star given as a string fills all three equipment positions and wins over the list 1, 2,
    // 3 set just before.
    record["equipment_star"] = "4";
    record["passiveskillIdArr"] = {"201"};
    record["monsterPassiveSkills"] = nullptr;
    CardHeroModel hero(Shared(record), std::nullopt);
    EXPECT_EQ(hero.pcid, "A");
    EXPECT_EQ(hero.card_exp, 5);
    EXPECT_EQ(hero.fightingWithoutGroup, -1) << "no fightingWithoutGroup in the record";
    EXPECT_EQ(hero.dicEquipsPosToStar, (std::array<int, 3>{4, 4, 4})) << "equipment_star overrides equipsInfo";
    EXPECT_EQ(hero.UniversalPassiveSkillIdList, std::vector<int>{201});
    EXPECT_EQ(hero.monsterPassiveSkills, "");
    EXPECT_EQ(hero.cardPawn->ppid, "pp-A");
    EXPECT_EQ(hero.name(), "hero1001");
    EXPECT_EQ(hero.country(), Country::Feng);
    EXPECT_EQ(hero.CampArmyType(), 2);

    // Read alone defaults the capacity to 0; a null value reads as 0.
    hero.Read(eng::Json{{"card_level", nullptr}});
    EXPECT_EQ(hero.fightingWithoutGroup, 0);
    EXPECT_EQ(hero.card_level, 0);

    // A later record without the list keeps the learned skills; the troop object stays.
    auto pawn = hero.cardPawn;
    // This record leaves out both passiveskillIdArr and equipment_star. The skill list survives
    // that, but the equipment stars are rebuilt: two entries give 1, 2 and the third position
    // falls back to 0 instead of keeping the earlier 4.
    eng::Json next = Record("A", 2);
    next["equipsInfo"] = {1, 2};
    next["fightingWithoutGroup"] = "903";
    hero.RefreshByNetData(Shared(next), false);
    EXPECT_EQ(hero.UniversalPassiveSkillIdList, std::vector<int>{201});
    EXPECT_EQ(hero.dicEquipsPosToStar, (std::array<int, 3>{1, 2, 0}));
    EXPECT_EQ(hero.fightingWithoutGroup, 903);
    EXPECT_EQ(hero.cardPawn, pawn);

    CardHeroModel renamed(Shared(Record("B")), std::string(""));
    EXPECT_EQ(renamed.name(), "hero1001") << "an empty rename shows the catalogue name";
    CardHeroModel monster(Shared(Record("C")), std::string("boss"));
    EXPECT_EQ(monster.name(), "boss");
}

// A refresh that throws does not roll the card back, so a caller that catches the error holds a
// partly updated card.
TEST_F(HeroTest, BadRecordsFail) {
    Open();
    CardHeroModel hero(Shared(Record("A")), std::nullopt);
    eng::Json noPawn = Record("A", 7);
    noPawn.erase("pawnData");
    EXPECT_THROW(hero.RefreshByNetData(Shared(noPawn), false), eng::KeyNotFoundError);
    EXPECT_EQ(hero.card_level, 7) << "the fields before the troop keep their new values";

    eng::Json four = Record("A");
    // There are three positions, so a fourth entry is out of range. The entries 1, 2, 3 that would
    // fit are not kept either: the stars read 0 after the throw.
    four["equipsInfo"] = {1, 2, 3, 4};
    EXPECT_THROW(hero.RefreshByNetData(Shared(four), false), eng::IndexOutOfRangeError);
    EXPECT_EQ(hero.dicEquipsPosToStar, (std::array<int, 3>{0, 0, 0}));

    eng::Json unknown = Record("A");
    unknown["card_id"] = 999;
    EXPECT_THROW(hero.RefreshByNetData(Shared(unknown), false), eng::Exception) << "no catalogue entry";
}

TEST_F(HeroTest, CardFromACatalogueId) {
    Open();
    CardHeroModel hero(1001, "", false);
    EXPECT_EQ(hero.card_level, 1);
    EXPECT_EQ(hero.card_star, 0);
    EXPECT_EQ(hero.dicEquipsPosToStar, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(hero.cardPawn->pawn_id, 1) << "the catalogue's default troop";
    EXPECT_EQ(hero.cardPawn->pawn_level, 1);
    EXPECT_EQ(hero.fightingWithoutGroup, 77);
    // The last argument asks for the capacity to be counted, but without a pcid the card falls
    // back to the fighting column, 77.
    CardHeroModel counted(1001, "", true);
    EXPECT_EQ(counted.fightingWithoutGroup, 77) << "no pcid: the catalogue's value, nothing sent";
    EXPECT_EQ(hero.CardType, CardType::Hero);
    // The row's "1,51" unlocks skill 51 at level 1, the level a catalogue card starts with.
    EXPECT_EQ(hero.Skills->front()->ID, 51);
}

// The ratio R is 2, whose root is 1.41421. Strength uses 1.41, so 250 gives 352.5 and then 352;
// Intell uses the full root, so 250 gives 353.55 and then 354. With a base of 100 both land on 141
// and the difference stays hidden.
TEST_F(HeroTest, BaseValuesRoundStrengthsRootToTwoDecimals) {
    struct Case {
        const char* force;
        const char* intell;
        int level;
        Cells growth;
        float strength, intellect;
    } cases[] = {
        {"100", "100", 1, {}, 141, 141},
        {"250", "250", 1, {}, 352, 354},  // 352.5 goes to the even neighbour
        {"100", "100", 11, {{"baseGrowKValue", "10"}, {"baseGrowB1", "10"}, {"baseGrowB2", "5"}, {"growRatioAdd", "10"}},
         197, 198},
    };
    for (const auto& c : cases) {
        config.heroes = {WithCells(hero_db::Hero("1001"), {{"base_force", c.force}, {"base_intell", c.intell}})};
        // Growth cells are laid over a fresh default Config, so one case's values cannot leak into
        // the next.
        config.common = WithCells(hero_db::Config{}.common, c.growth);
        Open();
        CardHeroModel hero(Shared(Record("", c.level)), std::nullopt);
        EXPECT_EQ(hero.GetOrgin(C::Strength), c.strength) << c.force << " level " << c.level;
        EXPECT_EQ(hero.GetOrgin(C::Intell), c.intellect) << c.intell << " level " << c.level;
        EXPECT_EQ(hero.GetOrgin(C::CritDmgIncRatio), 1.5f);
        EXPECT_EQ(hero.GetOrgin(C::Agile), 1.5f);
    }
    // Command grows by commandK1 per star at any level.
    for (int level : {1, 11}) {
        // The tables of the last case are still loaded here, with its growth values set. Level 1
        // and level 11 both give 50 + 2 x 10 = 70, so level growth does not touch Command.
        CardHeroModel hero(Shared(Record("", level, 2)), std::nullopt);
        EXPECT_EQ(hero.GetOrgin(C::Command), 70.f);
    }
}

TEST_F(HeroTest, PartsAddUpWithThePlayerBonuses) {
    config.equips = {WithCells(card_rows::Equip("20", 1, "0", "0", "7"),
                               {{"block_value", "2"}, {"block_value_hp_add", "30"}, {"add_command", "40"},
                                {"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"},
                                {"add_force", "5"}, {"add_force_grow", "1"}})};
    config.heroes = {WithCells(hero_db::Hero("1001"), {{"default_equip_mem_map", "7"}, {"base_hp", "150"}})};
    // The step matches the hero's rarity 2 and job 1 at star 0, break 1, and gives 7 to attribute
    // 1, Strength. The record needs breakNum 1 to reach it.
    config.heroBreaks = {{"2", "1", "0", "1", "1,7"}};
    Open();
    auto buffs = Modules::BuffModule();
    // Index 1 is Strength and index 3 is Hp. The bonuses are set before the card is built so that
    // its first computation already includes them.
    buffs->attributes.card_attribute_values[1] = 50;
    buffs->attributes.card_attribute_percents[3] = 0.1f;
    eng::Json record = Record("");
    record["breakNum"] = 1;
    // A single entry puts star 3 on the first position and leaves the other two at 0.
    record["equipsInfo"] = {3};
    CardHeroModel hero(Shared(record), std::nullopt);
    // Strength: equipment 5 + 3 stars; base 141; troop corps -10; break 7; +50.
    EXPECT_EQ(hero.GetEquipmentValue(C::Strength), 8.f);
    EXPECT_EQ(hero.GetBreakAttributeValue(C::Strength), 7.f);
    // The sum is 196. The -10 comes from corps skill 62, which the default troop row unlocks at
    // star 0.
    EXPECT_EQ(At(hero, C::Strength), (((8.f + 141.f) - 10.f) + 7.f) + 50.f);
    // Block from the unscaled base hp: floor(150 x 30 / 100) = 45.
    EXPECT_EQ(hero.GetEquipmentValue(C::BlockValue), 47.f);
    EXPECT_EQ(hero.GetEquipmentValue(C::Command), 0.f) << "equipment gives no Command";
    EXPECT_EQ(At(hero, C::Hp), hero.GetOrgin(C::Hp) * 1.1f);
    EXPECT_EQ(At(hero, C::Power), 0.f);
    EXPECT_EQ(hero.GetTemplate(C::Strength), 0.f) << "first computation";
    const float before = At(hero, C::Strength);
    // GetTemplate returns the value from before the latest computation, hence 0 after the first
    // one. Refreshing to the same level recomputes the same numbers and moves the old total there.
    hero.RefreshByLevelExp(1, 0, false);
    EXPECT_EQ(hero.GetTemplate(C::Strength), before);
}

// Each case compares a card that has the skill with a plain one, so the expected number is the
// skill's effect alone. Skill 202 gives 10 % of the base 141, which is 14.1; skill 203 turns its 5
// into the fraction 0.05.
TEST_F(HeroTest, SelfAttributeSkills) {
    struct Case {
        const char* skill;
        C attribute;
        float change;
    } cases[] = {{"201", C::Strength, -10}, {"202", C::Strength, 14.1f}, {"203", C::CritRatio, 0.05f},
                 {"204", C::Weight, 0},     {"205", C::Strength, 0},
                 // The unmapped affect is skipped before its parameter "10|20" is read.
                 {"207", C::Strength, -10}, {"207", C::Weight, 0},
                 // Whatever its place in the list.
                 {"208", C::Strength, -10}, {"208", C::Hp, 0},
                 // A mapped affect whose parameter is no number changes nothing.
                 {"209", C::Strength, 0}};
    config.pawns = {card_rows::Pawn("1")};  // its corps skill stays locked by star
    Open();
    CardHeroModel plain(Shared(Record("")), std::nullopt);
    for (const auto& c : cases) {
        eng::Json record = Record("");
        record["passiveskillIdArr"] = {c.skill};
        CardHeroModel hero(Shared(record), std::nullopt);
        EXPECT_NEAR(At(hero, c.attribute) - At(plain, c.attribute), c.change, 1e-4) << c.skill;
    }
    EXPECT_TRUE(log->has(LogLevel::Error, "skill 209 affect 503: parameter \"10|20\" is no number, no change"));
    EXPECT_FALSE(log->has(LogLevel::Error, "skill 208")) << "the unmapped affect is not read";
}

TEST_F(HeroTest, OwnedCardsIgnoreTheirTroopsCorpsSkillsWhileHeroPawnIsLocked) {
    Open();
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"f5"}));
    auto module = Modules::CardModule();
    auto owned = std::make_shared<CardHeroModel>(Shared(Record("A")), std::nullopt);
    module->AddCard(owned);
    // The card was built before it was in the owned map, when the corps skill still took its 10
    // from Strength. The gate looks the pcid up in that map, so the card must be recomputed after
    // AddCard to get from 131 to 141.
    owned->UpdateCardData();
    CardHeroModel other(Shared(Record("A")), std::nullopt);  // the same record, not the stored card
    EXPECT_EQ(At(*owned, C::Strength), 141.f);
    EXPECT_EQ(At(other, C::Strength), 141.f) << "same pcid counts as owned";
    CardHeroModel stranger(Shared(Record("Z")), std::nullopt);
    EXPECT_EQ(At(stranger, C::Strength), 131.f);

    // The pending f5 record is dropped first so that it cannot go on locking HeroPawn. The stored
    // card keeps its computed values until UpdateCardData runs again.
    FunctionUnlockManager::Instance().Clear();
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"f5x"}));
    owned->UpdateCardData();
    EXPECT_EQ(At(*owned, C::Strength), 131.f) << "only the empty content value locks";
}

// The first card added under a pcid stays. The level 3 duplicate is logged and ignored, while an
// empty pcid throws, and neither changes the count.
TEST_F(HeroTest, OwnedCardMap) {
    Open();
    auto module = Modules::CardModule();
    auto first = std::make_shared<CardHeroModel>(Shared(Record("A")), std::nullopt);
    module->AddCard(first);
    module->AddCard(std::make_shared<CardHeroModel>(Shared(Record("A", 3)), std::nullopt));
    EXPECT_EQ(module->dicAllCards().Get("A"), first);
    EXPECT_TRUE(log->has(LogLevel::Warning, "已存在此卡牌，忽略添加，请检查调用代码上下文逻辑是否有误！：A"));
    try {
        module->AddCard(std::make_shared<CardHeroModel>(Shared(Record("")), std::nullopt));
        FAIL() << "an empty pcid is refused";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "ASSERT ERROR: 传入的卡牌pcid为空！");
    }
    EXPECT_EQ(module->dicAllCards().Count(), 1);
    module->OnExit();
    EXPECT_EQ(module->dicAllCards().Count(), 0);
}

// The lowest threshold decides: with "3,5" star 2 is too low and star 3 is enough. "0" parses to
// an empty list, which counts as reached at any star, 0 included.
TEST_F(HeroTest, UniversalPassiveThresholdsAndCountryImages) {
    struct Case {
        const char* thresholds;
        int star;
        bool reached;
    } cases[] = {{"3,5", 2, false}, {"3,5", 3, true}, {"3,5", 4, true}, {"0", 0, true}, {"0", 5, true}};
    for (const auto& c : cases) {
        config.heroes = {WithCells(hero_db::Hero("1001"), {{"universal_passive_skill", c.thresholds}})};
        Open();
        CardHeroModel hero(Shared(Record("", 1, c.star)), std::nullopt);
        EXPECT_EQ(hero.CheckNeedUnlockPassiveSkill(), c.reached) << c.thresholds << " at " << c.star;
    }
    EXPECT_EQ(CardHeroModel::processUniversalPassiveUnlockConfig("0"), std::vector<int>{});
    EXPECT_EQ(CardHeroModel::GetCountryImgName(Country::Feng), "flag_feng1");
    EXPECT_EQ(CardHeroModel::GetCountryBgImgName(Country::Feng), "public_card_c_1bg");
    // The country table holds a row for country 1 only. For Lin both image names are absent rather
    // than empty, so callers must check before using them.
    EXPECT_EQ(CardHeroModel::GetCountryImgName(Country::Lin), std::nullopt);
    EXPECT_EQ(CardHeroModel::GetCountryBgImgName(Country::Lin), std::nullopt);
}

TEST_F(HeroTest, CampSkillsThatReachTheCard) {
    WithCamps();
    Open();
    auto listed = std::make_shared<CardHeroModel>(1001, "", false);
    auto other = std::make_shared<CardHeroModel>(1002, "", false);
    CardBaseModel card;
    // Without a deck the result is an empty map, not null.
    EXPECT_TRUE(listed->GetCampSkills(nullptr)->Count() == 0);
    CardGroupModel deck;
    deck.Heros = {listed, other};
    // The order matters: combined skill 15 follows its parent 11, and skill 12 of the second camp
    // row comes last.
    EXPECT_EQ(listed->GetCampSkills(&deck)->Keys(), (std::vector<int>{11, 15, 12}))
        << "TriggerAll and the TriggerCard camp skill that lists it; AffectRange None dropped";
    EXPECT_EQ(other->GetCampSkills(&deck)->Keys(), (std::vector<int>{11, 15}));
    // This card is not in the deck, yet it still receives the skills that reach the whole deck.
    EXPECT_EQ(card.GetCampSkills(&deck)->Keys(), (std::vector<int>{11, 15})) << "a card that is no hero";
}

}  // namespace
