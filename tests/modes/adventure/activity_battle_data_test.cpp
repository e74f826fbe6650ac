// The activity's tile battles: the configuration row, the server record with
// its required hit points, and the enemy side for the battle set-up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/adventure/AdvActivityBattleData.h"
#include "tests/battle/setup/battle_setup_fixture.h"

namespace {

using namespace battle_setup_testing;

// Supplies the configuration rows and a server record for the tests below, which read them back
// through the parser and the enemy builder. The rows come in through ExtraTables, so a test can
// look up A1 or A2 at once, and A9 stands for an id with no row.
class ActivityBattleDataTest : public BattleSetupTest {
protected:
    std::vector<ConfigTable> ExtraTables() override {
        // The two rows take opposite forms: A1 is the boss with a bare image name and a three-part
        // path, A2 a common enemy whose image has its extension and whose path has no slash.
        return {ConfigTable{AdvActivityBattleBasicProperty::kTable,
                            {"id", "battleType", "corps_type", "activityId", "name", "battleFaceId", "path",
                             "halfBodyImg", "totalBattleCount", "totalResetBattleCount", "ingotNumForReset"},
                            {{"A1", "3", "1", "act7", "Ogre", "07", "Maps/ogre_boss/item", "ogre_half", "5", "2", "30"},
                             {"A2", "1", "0", "act7", "Imp", "08", "imp", "imp.jpg", "0", "0", "0"}}}};
    }
    // The hit points come in as JSON so that a caller can choose number or text. A null leaves the
    // key out altogether, which is how the missing-key case is built.
    static eng::Json Record(eng::Json totalHp) {
        eng::Json r{{"tileId", 14}, {"id", "A1"}, {"end_time", 900}, {"hasBattledCount", "2"}, {"is_beating", true},
                    {"totalDamage", 3}};
        if (!totalHp.is_null()) r["totalHp"] = std::move(totalHp);
        return r;
    }
};

TEST_F(ActivityBattleDataTest, TheConfigurationRowIsCopiedFresh) {
    auto p = AdvActivityBattleBasicProperty::GetDataById("A1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Id, "A1");
    EXPECT_EQ(p->BattleType, static_cast<int>(ActivityBattleType::Boss));
    EXPECT_TRUE(p->IsBoss());
    EXPECT_EQ(p->ActivityId, "act7");
    EXPECT_EQ(p->Name, "Ogre");
    EXPECT_EQ(p->BattleFaceId, "07");
    EXPECT_EQ(p->HalfBodyImg, "ogre_half.png") << "an extension is added";
    EXPECT_EQ(p->TotalBattleCount, 5);
    EXPECT_EQ(p->TotalResetCount, 2);
    EXPECT_EQ(p->ResetCostIngotNum, 30);
    EXPECT_EQ(p->ImgPath(), std::optional<std::string>("ogre_boss")) << "the middle of three parts";
    // Pointers are compared, not contents. p is still held here, so the second call cannot reuse
    // its address.
    EXPECT_NE(AdvActivityBattleBasicProperty::GetDataById("A1"), p) << "a fresh record per call";

    auto imp = AdvActivityBattleBasicProperty::GetDataById("A2");
    ASSERT_TRUE(imp);
    EXPECT_EQ(imp->HalfBodyImg, "imp.jpg");
    EXPECT_EQ(imp->ImgPath(), std::nullopt) << "a path without \"/\"";
    EXPECT_FALSE(imp->IsBoss());

    EXPECT_EQ(AdvActivityBattleBasicProperty::GetDataById("A9"), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "未在t_activity_battle_info表中找到id为A9的配置"));
}

TEST_F(ActivityBattleDataTest, ParseTakesHitPointsAsNumbersOrText) {
    for (const eng::Json& hp : {eng::Json(5), eng::Json("5")}) {
        SCOPED_TRACE(hp.dump());
        auto d = AdvActivityBattleData::Parse(Record(hp));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->TotalHp, 5);
        EXPECT_EQ(d->TotalDamage, 3);
        EXPECT_EQ(d->TileId, 14);
        EXPECT_EQ(d->ItemId, "A1");
        EXPECT_EQ(d->BattleStaticId, "A1");
        EXPECT_EQ(d->TileHandleType, AdvTileItemType::ActivityBattle);
        EXPECT_EQ(d->EndTime, 900);
        // The record sends this count as the text "2". The reset count is not in the record at all
        // and reads as 0.
        EXPECT_EQ(d->HasBattledCount, 2);
        EXPECT_EQ(d->HasResetCount, 0);
        EXPECT_TRUE(d->IsBeating);
        EXPECT_FALSE(d->IsBeaten);
        ASSERT_TRUE(d->Property);
        // LoadPath keeps the row's whole path, while ImgPath() picks out just "ogre_boss".
        EXPECT_EQ(d->LoadPath, "Maps/ogre_boss/item");
    }
    EXPECT_THROW(AdvActivityBattleData::Parse(Record(nullptr)), eng::Exception) << "\"totalHp\" is required";
}

TEST_F(ActivityBattleDataTest, ABattleWithoutItsRowGivesNoRecord) {
    eng::Json r = Record(5);
    r["id"] = "A9";
    EXPECT_EQ(AdvActivityBattleData::Parse(r), nullptr);
    // Two errors are logged for the one failure: first by the row lookup, then by the parser,
    // which gives up and returns null.
    EXPECT_TRUE(log->has(LogLevel::Error, "未在t_activity_battle_info表中找到id为A9的配置"));
    EXPECT_TRUE(log->has(LogLevel::Error, "没有找到怪物的静态数据！请检查静态表配置！"));
}

TEST_F(ActivityBattleDataTest, TheEnemyIsNamedByTheMapsBattle) {
    auto map = std::make_shared<ActivityMapData>();
    map->targetMapId = "m1";
    // The map must hold the battle and be known to the manager before the enemy can be built.
    map->AddBattle(AdvActivityBattleData::Parse(Record(5)));
    ActivityManager::Instance().RefreshNewMapData(map);
    auto enemy = AdvActivityBattleData::ConstructBattlePlayerModel("A1", "NONPLAYERp1", 12, "m1");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->PID(), "NONPLAYERp1");
    EXPECT_EQ(enemy->Nickname(), "Ogre");
    EXPECT_EQ(enemy->Level(), 12);
    // The face path is "csmonster_" followed by the row's battleFaceId, kept as text so that the
    // leading zero of "07" survives.
    EXPECT_EQ(enemy->FacePath(), "csmonster_07");
    EXPECT_EQ(enemy->Team(), BattleTeam::Two);
    EXPECT_TRUE(enemy->IsRobot());

    // A2 has a configuration row but no battle on m1, and map m2 is not known to the manager.
    // Either gap gives null.
    EXPECT_EQ(AdvActivityBattleData::ConstructBattlePlayerModel("A2", "x", 1, "m1"), nullptr);
    EXPECT_EQ(AdvActivityBattleData::ConstructBattlePlayerModel("A1", "x", 1, "m2"), nullptr);
    // The manager is a singleton, so m1 is taken out again to keep it from later tests.
    ActivityManager::Instance().activityMapDataDic.clear();
}

}  // namespace
