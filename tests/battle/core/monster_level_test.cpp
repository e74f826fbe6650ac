// A monster's card level reaches its hero in battle: the monster deck of a
// configured battle, the card of a scripted summon and the preloaded card of
// an ambush each make a level-30 hero whose battle Hp and Strength are those
// of the level formulas. With the growth constants all 0 (the card
// fixture's), the level factor is 1 and every level fights alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/core/BEventKinds.h"
#include "battle/core/BattleLoadSteps.h"
#include "cards/CardGroupHelper.h"
#include "cards/MonsterInfo.h"
#include "data/ZRSqlite.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/battle/battle_rows.h"

namespace army_factory_testing {
namespace {

// Growth constants as stored (percentages): K 0.1, B1 0.1, B2 0.05, G 0.1.
const std::vector<std::pair<std::string, std::string>> kMonsterLevelGrowth{
    {"baseGrowKValue", "10"}, {"baseGrowB1", "10"}, {"baseGrowB2", "5"}, {"growRatioAdd", "10"}};

// The hero's base values at `level` by the card formulas, for hero 1001 at
// star 1 (grow rate 2, every base 100, K1 1 and K2 0.5: the ratio 2), with
// the growth of kMonsterLevelGrowth or none.
struct MonsterLevelBase {
    int hp, strength;
};
MonsterLevelBase MonsterLevelExpected(int level, bool growth) {
    const float g = 2, ratio = 1.0f + g * 0.5f;
    const float A = growth ? 0.1f * (0.1f + g * 0.05f) : 0.0f;
    const float G = growth ? 0.1f : 0.0f;
    const float l = static_cast<float>(level - 1);
    const float F = l * (A * (l * G + 1)) + 1;
    const float root = std::sqrt(ratio);
    const float root2 = static_cast<float>(std::nearbyint(static_cast<double>(root) * 100.0) / 100.0);
    return {static_cast<int>(std::nearbyint(100 * root * F)), static_cast<int>(std::nearbyint(100 * root2 * F))};
}

class MonsterLevelTest : public ArmyFactoryFixture {
protected:
    virtual bool Growth() const { return true; }

    void SetUp() override {
        ArmyFactoryFixture::SetUp();
        // The card tables (with growth unless the case drops it), and two
        // battles of one monster each, of level 1 and 30.
        auto config = ArmyFactoryCards::BattleConfig("60");
        if (Growth()) config.insert(config.end(), kMonsterLevelGrowth.begin(), kMonsterLevelGrowth.end());
        auto tables = CardTablesWith(config);
        tables.push_back(testing_support::ConfigTable::FromCells(
            "t_adv_battle_info", {testing_support::BattleInfoRow("9101", "ML1", "1"),
                                  testing_support::BattleInfoRow("9130", "ML30", "1")}));
        auto monster = [](const std::string& id, const std::string& level) {
            return testing_support::BattleMonsterRow(
                id, {{"card_level", level}, {"pawn_record", "1,1"}, {"equipment_rarity", "0"}});
        };
        tables.push_back(
            testing_support::ConfigTable::FromCells("t_adv_battle_monster", {monster("ML1", "1"), monster("ML30", "30")}));
        testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        LoadCardModules();
        battles = testing_support::LoadModule<BattleModule>();
        Field(BattleMode::WorldBoss);
    }

    static ZRSqliteRowPtr Row(const std::string& id) {
        auto row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", id);
        if (!row) throw std::runtime_error("no monster row " + id);
        return row;
    }

    // The battle hero of a corps led by `hero`, one soldier behind it; the
    // registry is emptied again for the next corps, which takes the same id.
    struct BattleValues {
        int maxHp, hp;
        float strength;
    };
    static BattleValues BattleHero(const std::shared_ptr<CardHeroModel>& hero) {
        auto corps = ArmyFactory::CreateCorpEntity(*Corps("p2", CardFaction::Army2, hero, 1), false, false);
        if (!corps || !corps->hero) throw std::runtime_error("no corps for " + hero->pcid);
        const ArmyBaseModel& model = *corps->hero->locator->model();
        const BattleValues values{model.MaxHp, model.Hp, model.Strength};
        ArmyManager::Clear();
        return values;
    }

    // Level 1 and level 30 through each way a monster row becomes a hero:
    // the card's base values and its battle hero's.
    void CheckLevels() {
        struct Way {
            const char* name;
            std::function<std::shared_ptr<CardHeroModel>(const std::string& battleId, const std::string& monsterId)>
                hero;
        };
        const std::vector<Way> ways{
            {"monster deck",
             [](const std::string& battleId, const std::string&) {
                 return CardGroupHelper::CreateMonsterCardGroup(battleId, std::nullopt)->Heros.at(0);
             }},
            {"scripted summon",
             [](const std::string&, const std::string& monsterId) {
                 auto row = Row(monsterId);
                 return std::make_shared<CardHeroModel>(
                     std::make_shared<const eng::Json>(BattleLogic::SummonBEvent::CardRecord(*row)),
                     (*row)["name_remark"]);
             }},
            {"ambush preload",
             [](const std::string&, const std::string& monsterId) {
                 return BattleLogic::BattleLoadSteps::CreateTempMonsterCard(MonsterInfo::Parse(*Row(monsterId)));
             }},
        };
        auto base = [](const CardHeroModel& hero, CardAttribute a) {
            return CardBaseModel::GetAttributeValueInInternal(hero.baseValDic, static_cast<int>(a));
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            for (const auto& [battleId, monsterId, level] :
                 {std::tuple{"9101", "ML1", 1}, std::tuple{"9130", "ML30", 30}}) {
                SCOPED_TRACE(level);
                const MonsterLevelBase expected = MonsterLevelExpected(level, Growth());
                auto hero = way.hero(battleId, monsterId);
                ASSERT_EQ(hero->card_level, level);
                EXPECT_EQ(base(*hero, CardAttribute::Hp), expected.hp);
                EXPECT_EQ(base(*hero, CardAttribute::Strength), expected.strength);
                // In battle: MaxHp and Hp are the card's Hp; the troop's corps
                // skill takes 10 from the hero's Strength at every level.
                const BattleValues battle = BattleHero(hero);
                EXPECT_EQ(battle.maxHp, expected.hp);
                EXPECT_EQ(battle.hp, expected.hp);
                EXPECT_FLOAT_EQ(battle.strength, static_cast<float>(expected.strength - 10));
            }
        }
    }
};

TEST_F(MonsterLevelTest, ALevel30MonsterHeroFightsWithTheHpAndStrengthOfItsLevel) {
    ASSERT_EQ(MonsterLevelExpected(1, true).hp, 141);
    ASSERT_EQ(MonsterLevelExpected(30, true).hp, 461) << "the level factor at 30 is 3.262";
    ASSERT_EQ(MonsterLevelExpected(30, true).strength, 460);
    CheckLevels();
}

// The card fixture's constants: no growth per level, the level-30 hero is the level-1 one.
class MonsterLevelWithoutGrowthTest : public MonsterLevelTest {
protected:
    bool Growth() const override { return false; }
};

TEST_F(MonsterLevelWithoutGrowthTest, WithoutGrowthConstantsEveryLevelGivesTheSameHero) {
    ASSERT_EQ(MonsterLevelExpected(30, false).hp, MonsterLevelExpected(1, false).hp);
    CheckLevels();
}

}  // namespace
}  // namespace army_factory_testing
