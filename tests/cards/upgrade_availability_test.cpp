// Whether an owned hero card can take a level, equipment, break or troop
// upgrade now, and what a card is worth in debris.
#include <gtest/gtest.h>

#include "cards/CardModelTool.h"
#include "cards/CardModule.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "player/ResRecord.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using testing_support::ConfigTable;
using testing_support::WithCells;

// Each test sets the world up in a fixed order: Break rows first, because Open copies them into
// the database, then Open, then Own, which needs the resource module that Open loads. Costs are
// written as "type,id,amount", so "5,2,30" asks for 30 of resource 2 of type 5.
class AvailabilityTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 1002: another card of country 1 and rarity 3; 1003: rarity 3 of country 2.
        config.heroes.push_back(WithCells(hero_db::Hero("1002"), {{"rarity", "3"}}));
        config.heroes.push_back(WithCells(hero_db::Hero("1003"), {{"rarity", "3"}, {"country", "2"}}));
    }
    void Open() {
        // Works on a copy of the stock tables and replaces the rows that the checks read, so the
        // costs in the tests can be followed from here.
        std::vector<ConfigTable> tables = config.Tables();
        for (auto& t : tables) {
            if (t.name == "t_hero_break") t = breaks;
            // Troop star 0 has level limit 10 and star 1 has 20. The price of a star stands in the
            // row of the star being reached, so going from 0 to 1 costs 70, not 60.
            if (t.name == "t_pawn_break")
                t.rows = {{"b0", "1", "0", "10", "5,2,60", ""}, {"b1", "1", "1", "20", "5,2,70", ""}};
            // Only levels 1, 10 and 30 have rows; the gap at level 5 is used by the test for
            // missing rows.
            if (t.name == "t_pawn_grow")
                t = ConfigTable{"t_pawn_grow",
                                {"id", "pawnId", "level", "next_exp", "cost"},
                                {{"g1", "1", "1", "1", "5,2,5"}, {"g10", "1", "10", "1", "5,2,7"}, {"g30", "1", "30", "1", "5,2,1"}}};
            // The last column is the highest hero level at that star: 10 at star 0.
            if (t.name == "t_card_star") t.rows = {{"0", "", "10"}, {"1", "", "20"}, {"2", "", "30"}, {"3", "", "40"}};
            if (t.name == "t_card_debris")
                t.rows = {{"1001", "i", "n", "d", "", "", "30", "2", "1", "1", "0"}};
        }
        // Each row gives the price of leaving its level. The one for level 4 lacks the amount on
        // purpose.
        tables.push_back(ConfigTable{"t_hero_grow", {"hero_level", "cost"}, {{"3", "5,2,30"}, {"9", "5,2,500"}, {"4", "5,2"}}});
        // The row is looked up by the grade being reached: a card of grade 3 pays the 40 of row 4.
        // Grade 5 has a cheap row, so a refusal at grade 4 cannot come from the price.
        tables.push_back(ConfigTable{"t_card_equip_update_rarity", {"rarity", "costResource"},
                                     {{"4", "5,2,40"}, {"5", "5,2,1"}}});
        // The tables must be in place before the modules that read them are loaded.
        testing_support::OpenConfigDb(persistent_root() / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
    }
    // Rows of t_hero_break for hero rarity 2, job 1.
    void Break(const std::string& star, const std::string& num, const std::string& res, const std::string& own,
               const std::string& other) {
        // The id is numbered by the rows so far, which keeps it unique within a test. Every row
        // needs hero level 1 only, so the cards of level 1 are not held back by it.
        breaks.rows.push_back({"r" + std::to_string(breaks.rows.size()), "2", "1", "0", star, num, "1", res, own, other,
                               "", "", ""});
    }
    // (type, id, amount) rows of t_player_resource.
    void Own(const std::vector<std::tuple<int, int, int>>& rows) {
        // Resources arrive through the same response handler as a server answer. Amounts are
        // absolute, and rows not named keep theirs: a later call can lower 1001 from 5 to 4 while
        // the 15 of 1002 stay.
        eng::Json list = eng::Json::array();
        for (const auto& [type, id, num] : rows)
            list.push_back({{"player_id", "p"}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0},
                            {"s_param", ""}});
        Modules::ResourceModule()->ProcessDefaultRespond(eng::Json{{"t_player_resource", list}});
    }
    // With the default grade 4 the equipment check refuses, since the next grade is the top one. A
    // test that wants equipment to be the reason for an upgrade has to pass grade 3.
    std::shared_ptr<CardHeroModel> Card(int level, int star, int breakNum, int pawnLevel = 1, int pawnStar = 0,
                                        std::vector<int> equipStars = {5, 5, 5}, int equipRarity = 4) {
        eng::Json record = hero_db::Record("A", level, star);
        record["breakNum"] = breakNum;
        record["equip_rarity"] = equipRarity;
        record["equipsInfo"] = equipStars;
        record["pawnData"]["pawn_level"] = pawnLevel;
        record["pawnData"]["star_num"] = pawnStar;
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }
    // The pages of these types closed, every other page open.
    static void Lock(std::vector<UnlockContentType> types) {
        // Only these four types are translated to page ids; another type passed in would be
        // dropped without notice.
        std::vector<std::string> ids;
        for (auto t : types) {
            if (t == UnlockContentType::HeroEquipment) ids.push_back("fEquip");
            if (t == UnlockContentType::HeroBreak) ids.push_back("fBreak");
            if (t == UnlockContentType::PawnUpgrade) ids.push_back("fPawnUp");
            if (t == UnlockContentType::PawnBreak) ids.push_back("fPawnBreak");
        }
        // Clearing first makes each call replace the previous locks, so Lock({}) opens everything
        // again.
        FunctionUnlockManager::Instance().Clear();
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending(ids));
    }

    hero_db::Config config;
    // Starts without rows, so a test that does not call Break has no break step to offer.
    ConfigTable breaks{"t_hero_break",
                       {"id", "rarity", "job", "total", "starNum", "breakNum", "heroLevelNeed", "cost_res",
                        "cost_cardebris", "cost_otherdebris", "attribute", "desc", "title"},
                       {}};
};

TEST_F(AvailabilityTest, LevelNeedsRoomBelowTheStarLimitAndTheCost) {
    Open();
    Own({{5, 2, 100}});
    EXPECT_TRUE(CardModelTool::CheckCardUpgradeEnable(*Card(3, 0, 0)));
    EXPECT_FALSE(CardModelTool::CheckCardUpgradeEnable(*Card(9, 0, 0))) << "costs 500";
    // With a million in hand a shortage cannot be the reason for the refusal.
    Own({{5, 2, 1000000}});
    EXPECT_FALSE(CardModelTool::CheckCardUpgradeEnable(*Card(10, 0, 0))) << "at the star's level limit";
}

// A malformed cost is logged and counts as no cost, as in the other checks;
// it never stops the checks of the cards of its level.
TEST_F(AvailabilityTest, AMalformedLevelCostCountsAsNoCost) {
    Open();
    // Owning nothing makes the point sharp: a real price would be refused, so a true answer means
    // that the cost list was empty.
    Own({{5, 2, 0}});
    EXPECT_TRUE(Modules::CardModule()->GetUpGradeCardLevelCost(4, 5).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "奖励数据格式不对！配置项：5,2"));
    EXPECT_EQ(Modules::CardModule()->GetUpGradeCardLevelCost(3, 5), (std::vector<ResRecord>{{5, 2, 30}}));
    EXPECT_TRUE(CardModelTool::CheckCardUpgradeEnable(*Card(4, 0, 0)));
    // Troop level 30 and the default equipment grade rule out the other reasons, so the arrow can
    // only come from the hero level.
    EXPECT_TRUE(CardModelTool::CheckCardNeedShowGreenArrow(*Card(4, 0, 0, 30, 1)));
    EXPECT_FALSE(CardModelTool::CheckCardUpgradeEnable(*Card(3, 0, 0))) << "the well-formed cost still counts";
}

TEST_F(AvailabilityTest, EquipmentGradeStopsBeforeTheTopGrade) {
    Open();
    Own({{5, 2, 1000000}});
    EXPECT_FALSE(CardModelTool::CheckCardEquipmentUpgrdaeEnable(*Card(1, 0, 0, 1, 0, {5, 5, 5}, 4)))
        << "the next grade is 5";
    EXPECT_TRUE(CardModelTool::CheckCardEquipmentUpgrdaeEnable(*Card(1, 0, 0, 1, 0, {5, 5, 5}, 3)));
    // Grade 5 would need a row for grade 6, which is absent; the answer is false and not an
    // exception.
    EXPECT_FALSE(CardModelTool::CheckCardEquipmentUpgrdaeEnable(*Card(1, 0, 0, 1, 0, {5, 5, 5}, 5))) << "no entry";
    // The same card was accepted just above, so only the closed page can make the difference.
    Lock({UnlockContentType::HeroEquipment});
    EXPECT_FALSE(CardModelTool::CheckCardEquipmentUpgrdaeEnable(*Card(1, 0, 0, 1, 0, {5, 5, 5}, 3)));
}

TEST_F(AvailabilityTest, BreakReadsTheNextStepAndItsDebris) {
    Break("3", "0", "5,2,10", "0", "");          // after star 2, break 10
    Break("0", "1", "", "5", "3,10;3,5");         // rarity 3 twice: one stack of 15
    Break("0", "2", "", "5", "2,10");             // own rarity: own stack needs 10 + 5
    Open();
    // Exactly the price is enough: 10 held against a cost of 10.
    Own({{5, 2, 10}});
    EXPECT_TRUE(CardModelTool::CheckCardBreakEnable(*Card(1, 2, 10))) << "star 3, break 0, no own debris needed";
    EXPECT_FALSE(CardModelTool::CheckCardBreakEnable(*Card(1, 2, 9))) << "no row for star 2, break 10";

    // The two entries for rarity 3 are added up before they are compared. Taken one by one, 14
    // would cover both the 10 and the 5.
    Own({{6, 1001, 5}, {6, 1002, 14}, {6, 1003, 99}});
    EXPECT_FALSE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 0))) << "14 of the same country, 99 of another";
    Own({{6, 1002, 15}});
    EXPECT_TRUE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 0)));
    Own({{6, 1001, 4}});
    EXPECT_FALSE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 0))) << "own debris short";

    // The card itself has rarity 2, so its own stack would have to pay both the 5 of own debris
    // and the 10 of other debris. The 14 held cover either one alone but not the sum of 15.
    Own({{6, 1001, 14}});
    EXPECT_FALSE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 1))) << "own stack serves with 10 + 5 only";
    Own({{6, 1001, 15}});
    EXPECT_TRUE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 1)));
    Lock({UnlockContentType::HeroBreak});
    EXPECT_FALSE(CardModelTool::CheckCardBreakEnable(*Card(1, 0, 1)));
}

// An other-debris entry that is not "rarity,count" cannot be paid (the break
// page greys it the same way): logged, never thrown.
TEST_F(AvailabilityTest, ABreakWithAnUnreadableDebrisEntryIsNotAffordable) {
    // Three ways to be unreadable: too few parts, a rarity that is not a number behind a valid
    // entry, and too many parts.
    Break("0", "1", "", "0", "3");
    Break("0", "2", "", "0", "3,5;x,1");
    Break("0", "3", "", "0", "3,5,1");
    Open();
    Own({{6, 1002, 99}});
    // Here breaks is the break count of the card and hides the fixture's table of that name. Count
    // n reads the row for n + 1, so the three values visit the three rows in turn.
    for (int breaks : {0, 1, 2}) {
        log->clear();
        // Starts as true so that a throw, which would skip the assignment, also fails the check
        // below.
        bool enable = true;
        EXPECT_NO_THROW(enable = CardModelTool::CheckCardBreakEnable(*Card(1, 0, breaks))) << breaks;
        EXPECT_FALSE(enable) << breaks;
        EXPECT_EQ(log->count(LogLevel::Error), 1) << breaks;
    }
}

TEST_F(AvailabilityTest, TroopTakesALevelOrAStar) {
    Open();
    Own({{5, 2, 100}});
    struct Case {
        int level, star;
        std::vector<UnlockContentType> locked;
        bool expected;
        const char* why;
    };
    // At the star's level limit the step is a star, below it a level, and each has its own lock.
    // Level 10 shows both: at star 0 it needs the star for 70, at star 1 it takes a level for 7.
    const std::vector<Case> cases{
        {1, 0, {}, true, "a level for 5"},
        {10, 0, {}, true, "at star 0's limit: star 1 for 70"},
        {10, 0, {UnlockContentType::PawnBreak}, false, "the star step is locked"},
        {10, 1, {}, true, "below star 1's limit: level 10 for 7"},
        {30, 1, {}, false, "the highest level"},
        {1, 0, {UnlockContentType::PawnUpgrade}, false, "locked"},
    };
    for (const auto& c : cases) {
        Lock(c.locked);
        EXPECT_EQ(CardModelTool::CheckPawnUpgradeEnable(*Card(1, 0, 0, c.level, c.star)), c.expected) << c.why;
    }
    Lock({});
    // 60 would pay the row of the present star, so the refusal shows that the price is read from
    // the row of the next one.
    Own({{5, 2, 60}});
    EXPECT_FALSE(CardModelTool::CheckPawnUpgradeEnable(*Card(1, 0, 0, 10, 0))) << "the star costs 70";
}

TEST_F(AvailabilityTest, TroopWithoutRowsAnswersFalseWithAWarning) {
    Open();
    Own({{5, 2, 100}});
    // A missing row is a warning and a plain false, so one gap in the tables does not stop the
    // checks of other cards.
    EXPECT_FALSE(CardModelTool::CheckPawnUpgradeEnable(*Card(1, 0, 0, 5, 0))) << "no t_pawn_grow row of level 5";
    EXPECT_TRUE(log->has(LogLevel::Warning, "t_pawn_grow"));
    EXPECT_FALSE(CardModelTool::CheckPawnUpgradeEnable(*Card(1, 0, 0, 1, 2))) << "no t_pawn_break row of star 2";
    EXPECT_TRUE(log->has(LogLevel::Warning, "t_pawn_break"));
}

TEST_F(AvailabilityTest, GreenArrowTakesTheChecksInOrder) {
    // The break costs 1000 against the 100 held, which keeps it from being the reason for an
    // arrow.
    Break("0", "1", "5,2,1000", "0", "");
    Open();
    Own({{5, 2, 100}});
    // Level first: the equipment check of a card without equipment lines
    // would fail, and is never reached.
    EXPECT_TRUE(CardModelTool::CheckCardNeedShowGreenArrow(*Card(3, 0, 0, 1, 0, {0, 0, 0})));
    // The same card asked directly does throw, which proves that the call above stopped at the
    // level check.
    EXPECT_THROW(CardModelTool::CheckCardEquipmentUpgrdaeEnable(*Card(3, 0, 0, 1, 0, {0, 0, 0})), eng::Exception);
    // From here the hero stands at the level limit of star 0, so the level check fails and the
    // later ones decide: first equipment at grade 3, then the troop at level 1 for 5, then
    // neither.
    EXPECT_TRUE(CardModelTool::CheckCardNeedShowGreenArrow(*Card(10, 0, 0, 1, 0, {5, 5, 5}, 3))) << "equipment";
    EXPECT_TRUE(CardModelTool::CheckCardNeedShowGreenArrow(*Card(10, 0, 0, 1, 0))) << "troop";
    EXPECT_FALSE(CardModelTool::CheckCardNeedShowGreenArrow(*Card(10, 0, 0, 30, 1))) << "nothing";
}

TEST_F(AvailabilityTest, DebrisCountComesFromTheDebrisRow) {
    Open();
    auto card = Card(1, 0, 0);
    EXPECT_EQ(CardModelTool::CalculateDebrisCount(*card), 30);
    // The id is changed on the finished card, because 7 has no debris row and only the lookup is
    // under test.
    card->card_id = 7;
    // A try block is used because the message text is checked as well as the type; without the
    // ADD_FAILURE a call that returned normally would pass unnoticed.
    try {
        CardModelTool::CalculateDebrisCount(*card);
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_STREQ(e.what(), "ASSERT ERROR: not found card in debris config: 7");
    }
}

}  // namespace
