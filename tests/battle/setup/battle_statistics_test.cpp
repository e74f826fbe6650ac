// Per-corps statistics: records made as corps load, kills counted on the
// killer's corps, hp hits counted as taken and dealt, the lost-soldier share,
// and the registry's life of one battle.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BattleFieldController.h"
#include "battle/setup/BFRecordMgr.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle/tiny_battle.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using eng::LogLevel;
using testing_support::TinyBattle;

// The eight counters of a record, in field order.
std::vector<int> Counters(const BFCorpRecordData& r) {
    return {r.HeroKillHeroCount, r.HeroKillPawnCount, r.HeroOutputDamage, r.HeroGetDamage,
            r.PawnKillHeroCount, r.PawnKillPawnCount, r.PawnOutputDamage, r.PawnGetDamage};
}
const std::vector<int> kNone(8, 0);

class BattleStatisticsTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        ArmyManager::Clear();
        BFRecordMgr::Clear();
        auto host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        own = battle.AddCorps(CardFaction::Army1, "p1", 3);
        enemy = battle.AddCorps(CardFaction::Army2, "MonsterPlayer", 2, CardType::Mount);
    }
    void TearDown() override {
        BFRecordMgr::Clear();
        ArmyManager::Clear();
        BattleClockFixture::TearDown();
    }
    std::shared_ptr<BattleFieldController> field;
    TinyBattle battle;
    TinyBattle::Corps own, enemy;
};

TEST_F(BattleStatisticsTest, ARecordPerLoadedCorpsInLoadOrder) {
    auto& list = BFRecordMgr::Inst()->RecordDatas();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], own.record());
    EXPECT_EQ(list[1], enemy.record());
    const auto& r = *own.record();
    EXPECT_EQ(r.Pid(), "p1");
    EXPECT_EQ(r.Faction(), CardFaction::Army1);
    EXPECT_EQ(r.HeroModel(), own.hero->model());
    EXPECT_EQ(r.PawnModel.lock().get(), own.pawns[0]->model());
    EXPECT_EQ(r.PawnTotalCount, 3);
    EXPECT_EQ(r.remainCount, 3);
    EXPECT_EQ(Counters(r), kNone);

    // Without soldiers: no soldier model and nothing lost.
    auto lone = battle.AddCorps(CardFaction::Teammate, "p2");
    EXPECT_EQ(lone.record()->PawnModel.lock(), nullptr);
    EXPECT_EQ(lone.record()->PawnTotalCount, 0);
    EXPECT_EQ(lone.record()->LostPawnPercent(), 0);
    EXPECT_EQ(lone.record()->Faction(), CardFaction::Teammate);
    EXPECT_EQ(list.size(), 3u) << "the registry's own list";
}

TEST_F(BattleStatisticsTest, TheShareOfSoldiersLostSamplesTheLiving) {
    auto big = battle.AddCorps(CardFaction::Army1, "p1", 10);
    for (int i = 0; i < 6; ++i) TinyBattle::Kill(big.pawns[i], enemy.hero);
    EXPECT_EQ(big.record()->remainCount, 10) << "until sampled";
    EXPECT_FLOAT_EQ(big.record()->LostPawnPercent(), 60);
    EXPECT_EQ(big.record()->remainCount, 4);
    EXPECT_EQ(enemy.record()->HeroKillPawnCount, 6);
}

TEST_F(BattleStatisticsTest, HpChangesCountAsTakenAndDealt) {
    struct Case {
        const char* name;
        bool ownHeroHit;  // else an own soldier
        bool byEnemyHero;  // else an enemy mount
        float change;
        DamageSrcType src;
        int taken, dealt;
    };
    using S = DamageSrcType;
    const std::vector<Case> cases{
        {"below one point", true, true, -0.6f, S::AttackDamage, 0, 0},
        {"truncated toward zero", true, true, -1.9f, S::AttackDamage, 1, 1},
        // Not limited to the hp left (100).
        {"overkill", true, true, -300, S::AttackDamage, 300, 300},
        {"skill", true, true, -20, S::SkillDamage, 20, 20},
        {"crit", true, true, -20, S::CritDamage, 20, 20},
        {"passive", true, true, -20, S::PassiveDamage, 20, 20},
        {"borne", true, true, -20, S::BearDamage, 20, 20},
        {"by a mount, on a soldier", false, false, -15, S::AttackDamage, 15, 15},
        {"heal", true, true, 30, S::Recover, 0, 0},
        {"attack heal", true, true, 30, S::AtkRecover, 0, 0},
        {"morale", true, true, -5, S::Morale, 0, 0},
        {"revive", true, true, 50, S::Revive, 0, 0},
        {"no source", true, true, -5, S::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BFRecordMgr::Clear();
        ArmyManager::Clear();
        TinyBattle fresh;
        auto mine = fresh.AddCorps(CardFaction::Army1, "p1", 1);
        auto theirs = fresh.AddCorps(CardFaction::Army2, "MonsterPlayer", 1, CardType::Mount);
        const auto& victim = c.ownHeroHit ? mine.hero : mine.pawns[0];
        const auto& caster = c.byEnemyHero ? theirs.hero : theirs.pawns[0];
        TinyBattle::Hit(caster, victim, c.change, c.src);
        const auto& m = *mine.record();
        const auto& t = *theirs.record();
        EXPECT_EQ(c.ownHeroHit ? m.HeroGetDamage : m.PawnGetDamage, c.taken);
        EXPECT_EQ(c.byEnemyHero ? t.HeroOutputDamage : t.PawnOutputDamage, c.dealt);
        EXPECT_EQ(m.HeroGetDamage + m.PawnGetDamage, c.taken) << "nothing else taken";
        EXPECT_EQ(t.HeroOutputDamage + t.PawnOutputDamage, c.dealt) << "nothing else dealt";
        EXPECT_EQ(m.HeroOutputDamage + m.PawnOutputDamage + t.HeroGetDamage + t.PawnGetDamage, 0);
    }
}

TEST_F(BattleStatisticsTest, HitsThatAreNotCounted) {
    // A battle-field skill has no caster unit.
    TinyBattle::Hit(BFConst::BattleFieldSkillCasterBid, own.hero, -40);
    // A caster that is no unit of the battle.
    TinyBattle::Hit(424242, own.hero, -40);
    EXPECT_TRUE(log->has(LogLevel::Error, "error, cannot find army by bid : 424242"));
    // Another attribute.
    {
        ArmyStatus status;
        status.attriType = AttributeType::ShieldValue;
        status.damageSrcType = DamageSrcType::AttackDamage;
        status.casterData = std::make_shared<NetCasterData>(enemy.hero->model()->Bid);
        BFRecordMgr::RecordAfterAttributeChange(status, *own.hero->model(), -40);
    }
    EXPECT_EQ(Counters(*own.record()), kNone);
    EXPECT_EQ(Counters(*enemy.record()), kNone);
    // No battle field.
    eng::destroy_now(*field->gameObject);
    TinyBattle::Hit(enemy.hero, own.hero, -40);
    EXPECT_EQ(Counters(*own.record()), kNone);
}

TEST_F(BattleStatisticsTest, CastersDeadSameSideOrWithoutARecord) {
    // A lingering status of a caster that has died still counts for its corps.
    TinyBattle::Kill(enemy.hero, own.hero);
    TinyBattle::Hit(enemy.hero, own.pawns[0], -12, DamageSrcType::SkillDamage);
    EXPECT_EQ(enemy.record()->HeroOutputDamage, 12);
    EXPECT_EQ(own.record()->PawnGetDamage, 12);
    // No side check.
    TinyBattle::Hit(own.pawns[1], own.hero, -7);
    EXPECT_EQ(own.record()->PawnOutputDamage, 7);
    EXPECT_EQ(own.record()->HeroGetDamage, 7);
    // A caster whose corps has no record (a summon that never loaded): the
    // hit is still taken; nothing is dealt anywhere.
    auto summon = battle.AddCorps(CardFaction::Army2, "MonsterPlayer", 0, CardType::Pawn, false);
    TinyBattle::Hit(summon.hero, own.hero, -5);
    EXPECT_EQ(own.record()->HeroGetDamage, 12);
    EXPECT_EQ(summon.corps->model->BattleCorpsInfoRecord, nullptr);
    // Its victim without a record: nothing, and no crash.
    TinyBattle::Hit(own.hero, summon.hero, -5);
    EXPECT_EQ(own.record()->HeroOutputDamage, 0);
}

TEST_F(BattleStatisticsTest, KillsCountOnTheKillersCorps) {
    TinyBattle::Kill(enemy.pawns[0], own.hero);      // hero kills a soldier (a mount)
    TinyBattle::Kill(own.pawns[0], enemy.pawns[1]);  // a mount kills a soldier
    TinyBattle::Kill(own.pawns[1], own.pawns[2]);    // same side counts too
    auto second = battle.AddCorps(CardFaction::Army2, "MonsterPlayer");
    TinyBattle::Kill(second.hero, own.hero);    // hero kills a hero
    TinyBattle::Kill(own.hero, enemy.pawns[1]);  // a mount kills a hero
    EXPECT_EQ(Counters(*own.record()), (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Counters(*enemy.record()), (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0}));

    // No killer, or a killer without a record: nothing.
    TinyBattle::Kill(enemy.hero, nullptr);
    auto summon = battle.AddCorps(CardFaction::Army1, "p1", 0, CardType::Pawn, false);
    TinyBattle::Kill(own.pawns[2], summon.hero);
    EXPECT_EQ(Counters(*own.record()), (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Counters(*enemy.record()), (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0}));
}

TEST_F(BattleStatisticsTest, TheTeardownDropsTheRegistry) {
    auto before = BFRecordMgr::Inst();
    BFUtils::ClearBattleResourceAndPrefab();
    EXPECT_TRUE(before->RecordDatas().empty());
    auto after = BFRecordMgr::Inst();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->RecordDatas().empty());
    // The next battle's corps join the new one only.
    auto next = battle.AddCorps(CardFaction::Army1, "p1");
    EXPECT_EQ(after->RecordDatas().size(), 1u);
    EXPECT_TRUE(before->RecordDatas().empty());
}

}  // namespace
