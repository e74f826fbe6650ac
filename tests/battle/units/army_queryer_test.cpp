// Target queries: one list per rule, rings, caps, the attack-target rules,
// best-of and distance searches, the caster-less tags, masks and the
// battle-field rules.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyQueryer.h"
#include "battle/units/CorpsModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using Rules = std::vector<SkillTargets>;

// Keeps the registry empty around each test and fills it through Corps() and Unit(), which
// register what they build. Bids tell the owner: corps bid plus index plus one, so blue units are
// 101 and up and red ones 301 and up; the expected lists are written in these numbers.
class ArmyQueryerTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        ArmyManager::Clear();
        blue = Corps(100, CardFaction::Army1);
        red = Corps(300, CardFaction::Army2);
    }
    void TearDown() override {
        made.clear();
        ArmyManager::Clear();
        BattleClockFixture::TearDown();
    }

    static CorpsRef Corps(int bid, CardFaction faction) {
        auto corps = std::make_shared<CorpsServiceLocator>();
        corps->model->Bid = bid;
        corps->model->Faction = faction;
        const bool local = faction == CardFaction::Army1;
        corps->model->EnemyTag = local ? "RedCamp" : "BlueCamp";
        corps->model->FriendTag = local ? "BlueCamp" : "RedCamp";
        ArmyManager::Inst().AddCorp(corps);
        return corps;
    }
    // A registered unit of the corps with a body of radius 1 at `at`.
    ArmyRef Unit(const CorpsRef& corps, int index, CardType type, eng::Vec3 at, float hp = 100,
                 ::ArmyType armyType = ::ArmyType::Infantry) {
        const bool local = corps->model->Faction == CardFaction::Army1;
        auto model = type == CardType::Hero ? std::make_shared<ArmyBaseModel>()
                                            : std::shared_ptr<ArmyBaseModel>(std::make_shared<BattlePawnModel>());
        model->Bid = corps->model->Bid + index + 1;
        model->Faction = corps->model->Faction;
        model->CardType = type;
        model->Pcid = "c" + std::to_string(model->Bid);
        model->QueryTag = local ? "BlueCamp" : "RedCamp";
        model->ArmyType = armyType;
        // The origin value; SetDynamic later changes only the current one. Strength and Intell
        // start at 10 for every unit, so contests over them are ties until a test raises one.
        model->InitAttribute(AttributeType::Hp, hp);
        model->InitAttribute(AttributeType::Strength, 10);
        model->InitAttribute(AttributeType::Intell, 10);
        auto movement = std::make_shared<ZRPathFindMoveCtrl>();
        movement->position = at;
        auto go = eng::SceneObject::create("unit " + std::to_string(model->Bid));
        std::shared_ptr<ArmyServiceLocator> unit;
        if (type == CardType::Hero) {
            auto hero = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*go);
            corps->model->SetHero(hero);
            unit = hero;
        } else {
            auto pawn = HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*go);
            corps->model->pawns.push_back(pawn);
            unit = pawn;
        }
        unit->SetModel(model);
        unit->SetMovement(movement);
        auto& body = go->add<eng::CapsuleCollider>();
        body.radius = 1;
        unit->set_collider(&body);
        unit->corps = corps;
        model->OnArmyLoadFinish(unit);
        model->corps = corps;
        EXPECT_TRUE(ArmyManager::Inst().AddArmy(unit));
        made.push_back(unit);
        return unit;
    }
    // A definition with the rules and, per rule, its max range, min range, radius and cap.
    static std::shared_ptr<SkillBase> Skill(Rules rules, std::vector<float> maxRange, std::vector<float> minRange = {},
                                            std::vector<float> radius = {}, std::vector<int> cap = {}) {
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
        // Read before rules is moved from; afterwards its size could no longer be relied on for
        // the filled arrays.
        const size_t n = rules.size();
        base->skillTargets = std::move(rules);
        base->MaxRange = std::move(maxRange);
        // An empty argument stands for one zero per rule. MaxRange gets no such filling, and an
        // array that is given is taken as it is, so a test can hand over one that is too short.
        base->MinRange = minRange.empty() ? std::vector<float>(n, 0) : std::move(minRange);
        base->Radius = radius.empty() ? std::vector<float>(n, 0) : std::move(radius);
        base->MaxTargetsNumber = cap.empty() ? std::vector<int>(n, 0) : std::move(cap);
        return base;
    }
    static std::vector<int> Bids(const std::vector<ArmyRef>& units) {
        std::vector<int> bids;
        for (const auto& u : units) bids.push_back(u->model()->Bid);
        return bids;
    }
    // Without a caster the model is null and the search starts from the origin. Empty inner lists
    // are kept, so list number i answers rule number i.
    static std::vector<std::vector<int>> Search(const ArmyRef& caster, const SkillBase& skill) {
        const auto lists = ArmyQueryer::QuerySkillTargets(caster ? caster->model() : nullptr,
                                                          caster ? caster->position() : eng::Vec3{}, skill);
        std::vector<std::vector<int>> bids;
        for (const auto& l : lists) bids.push_back(Bids(l));
        return bids;
    }

    CorpsRef blue, red;
    std::vector<ArmyRef> made;
};

using L = std::vector<std::vector<int>>;

TEST_F(ArmyQueryerTest, OneListPerRuleAndTheCasterListEmptiesWhenItDies) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    Unit(red, 0, CardType::Hero, {5, 0, 0});
    Unit(red, 1, CardType::Pawn, {0, 0, 5});
    Unit(red, 2, CardType::Pawn, {0, 0, 50});
    // CasterSelf has range 0 and still finds the caster. Around it, 301 and 302 lie 5 away and
    // inside the range of 10, while 303 at 50 is outside.
    auto skill = Skill({SkillTargets::EnemiesSurroundMe, SkillTargets::CasterSelf}, {10, 0});
    EXPECT_EQ(Search(me, *skill), (L{{301, 302}, {101}}));
    // The dead caster's model and position still serve the search: the enemy list stays the same
    // and only the CasterSelf slot empties.
    ArmyManager::Inst().ProcessArmySuicide(me);
    EXPECT_EQ(Search(me, *skill), (L{{301, 302}, {}}));
}

TEST_F(ArmyQueryerTest, CapsKeepTheFirstInLivingOrderAndZeroKeepsAll) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    for (int k = 0; k < 5; ++k) Unit(red, k, CardType::Pawn, {static_cast<float>(k + 2), 0, 0});
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemiesSurroundMe}, {20}, {}, {}, {0})), (L{{301, 302, 303, 304, 305}}));
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemiesSurroundMe}, {20}, {}, {}, {3})), (L{{301, 302, 303}}));
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemiesSurroundMe}, {20}, {}, {}, {-2})), (L{{301, 302, 303, 304, 305}}))
        << "a negative cap cuts nothing";
}

TEST_F(ArmyQueryerTest, AMinRangeAboveOneCutsARing) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    // Rims at 0.2, 1.4 and 4 from the caster's position.
    Unit(red, 0, CardType::Pawn, {1.2f, 0, 0});
    Unit(red, 1, CardType::Pawn, {2.4f, 0, 0});
    Unit(red, 2, CardType::Pawn, {5, 0, 0});
    // A min range of 1 cuts no ring: 301 with its rim at 0.2 is still found. With 1.5 the ring
    // applies and removes the rims at 0.2 and 1.4, leaving 303.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemiesSurroundMe}, {10}, {1.0f})), (L{{301, 302, 303}}));
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemiesSurroundMe}, {10}, {1.5f})), (L{{303}}));
}

TEST_F(ArmyQueryerTest, RulesThatSelectNothingKeepTheirSlot) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    Unit(red, 0, CardType::Hero, {3, 0, 0});
    Unit(blue, 1, CardType::Pawn, {3, 0, 3});
    Rules rules;
    for (int v : {7, 8, 9, 10, 11, 12, 13, 14, 24, 25, 201, 202, 203, 204, 205, 206, 0, 99})
        rules.push_back(static_cast<SkillTargets>(v));
    // The range of 50 covers both units placed here, so an empty list is due to the rule and not
    // to distance.
    const auto skill = Skill(rules, std::vector<float>(rules.size(), 50));
    EXPECT_EQ(Search(me, *skill), L(rules.size()));
}

TEST_F(ArmyQueryerTest, WithoutACasterEnemiesAreRedAndFriendsBlueAndCasterRulesAreEmpty) {
    Unit(blue, 0, CardType::Hero, {0, 0, 0});
    Unit(red, 0, CardType::Hero, {3, 0, 0});
    auto skill = Skill({SkillTargets::EnemiesSurroundMe, SkillTargets::FriendsSurroundMe, SkillTargets::CasterSelf,
                        SkillTargets::CurretTarget, SkillTargets::AttackTargetAndRangeEnemy,
                        SkillTargets::SelfCorpsAllArmy, SkillTargets::HeroMinDistanceToSelf,
                        SkillTargets::HeroMaxDistanceToSelf},
                       std::vector<float>(8, 50));
    // The red unit is the enemy and the blue one the friend. The other six rules depend on a
    // caster and give empty lists; all eight have range 50, so distance is not the cause.
    EXPECT_EQ(Search(nullptr, *skill), (L{{301}, {101}, {}, {}, {}, {}, {}, {}}));
}

TEST_F(ArmyQueryerTest, AnArmy2CasterSeesItsOwnSides) {
    Unit(blue, 0, CardType::Hero, {0, 0, 0});
    auto enemy = Unit(red, 0, CardType::Hero, {3, 0, 0});
    auto skill = Skill({SkillTargets::EnemiesSurroundMe, SkillTargets::FriendsSurroundMe}, {50, 50});
    EXPECT_EQ(Search(enemy, *skill), (L{{101}, {301}}));
}

TEST_F(ArmyQueryerTest, TheAppendedAttackTargetComesLastAndACapCanCutIt) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    // The enemies stand 20 and more from the caster, so a hit with range 5 can only come from a
    // search around the attack target at x = 20.
    Unit(red, 0, CardType::Hero, {22, 0, 0});
    auto target = Unit(red, 1, CardType::Pawn, {20, 0, 0});
    Unit(red, 2, CardType::Pawn, {23, 0, 0});
    EXPECT_EQ(Search(me, *Skill({SkillTargets::AttackTargetAndRangeEnemy}, {5})), (L{{}})) << "no attack target";
    me->model()->AttackTarget = target;
    // The search around the target already meets 302 in its living order, so it is listed once and
    // not appended again.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::AttackTargetAndRangeEnemy}, {5})), (L{{301, 302, 303}}));
    // Heroes only around the soldier, then the soldier itself.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::AttackTargetAndRangeEnemyHero}, {5})), (L{{301, 302}}));
    // The cap is applied after the append: of 301 and 302 only the first is kept, and the attack
    // target itself is lost.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::AttackTargetAndRangeEnemyHero}, {5}, {}, {}, {1})), (L{{301}}));
    // A target apart from the others comes alone.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::AttackTargetAndRangeEnemy}, {0.5f})), (L{{302}}));
    // CurretTarget ignores the range: 0 still returns a unit 20 away.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::CurretTarget}, {0})), (L{{302}}));
}

TEST_F(ArmyQueryerTest, BestOfTiesGoToTheEarlierUnitAndTheSurroundRuleIncludesTheHero) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0}, 100);
    Unit(red, 0, CardType::Hero, {5, 0, 0}, 80);
    auto strong = Unit(red, 1, CardType::Hero, {0, 0, 5}, 80);
    Unit(red, 2, CardType::Pawn, {0, 0, 8});
    Unit(red, 3, CardType::Pawn, {0, 0, 40});
    strong->model()->SetDynamic(AttributeType::Intell, 30);
    // Only heroes compete: pawn 303 is in range with 100 Hp, yet the highest Hp goes to a hero
    // with 80. 301 and 302 tie on Hp, so both the max and the min rule return 301, the earlier
    // one; Intell is 30 against 10 and picks 302.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::CurHpMaxEnemyInSelfRange, SkillTargets::CurHpMinEnemyInSelfRange,
                                 SkillTargets::CurIntellMaxEnemyInSelfRange, SkillTargets::CurForceMaxEnemyInSelfRange},
                                {20, 20, 20, 20})),
              (L{{301}, {301}, {302}, {301}}));
    // First 302 is chosen within range 20, then the enemies within radius 4 of it. 303 has its
    // centre 3 away and is in; 301 is about 7.1 away, 6.1 to its rim, and is out. The chosen hero
    // stays in the list.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::CurIntellMaxSurroundEnemyWithout}, {20}, {}, {4})), (L{{302, 303}}));
    EXPECT_EQ(Search(me, *Skill({SkillTargets::CurHpMinEnemyInSelfRange}, {1})), (L{{}})) << "nobody in range";
}

TEST_F(ArmyQueryerTest, DistanceRulesMeasureRimToRimAndNeverPickDistanceZeroAsFarthest) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    Unit(red, 0, CardType::Hero, {2, 0, 0});  // touching: rim distance 0
    Unit(red, 1, CardType::Hero, {6, 0, 0});
    Unit(red, 2, CardType::Hero, {0, 0, 4});
    auto skill = Skill({SkillTargets::HeroMinDistanceToSelf, SkillTargets::HeroMaxDistanceToSelf}, {10, 10});
    // Gaps are centre distance minus both radii: 2-2 = 0, 6-2 = 4, 4-2 = 2. So the nearest is 301
    // and the farthest 302.
    EXPECT_EQ(Search(me, *skill), (L{{301}, {302}}));
    // With range 0.5 only the touching 301 is left, and a gap must be above 0 to count as
    // farthest, so the list is empty.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::HeroMaxDistanceToSelf}, {0.5f})), (L{{}})) << "only distance 0 in range";
}

TEST_F(ArmyQueryerTest, SoldierTypeRulesFindBothSidesAndTheHealthFractionRules) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0}, 100, ::ArmyType::Cavalry);
    Unit(blue, 1, CardType::Pawn, {3, 0, 0}, 100, ::ArmyType::Cavalry);
    Unit(red, 0, CardType::Hero, {0, 0, 3}, 100, ::ArmyType::Bow);
    Unit(red, 1, CardType::Pawn, {0, 0, 4}, 100, ::ArmyType::Cavalry);
    // The Army rules take heroes and pawns from both sides: 101, 102 and 302 are cavalry. The
    // Pawns rule drops hero 101, and nobody is a pikeman, so the last list is empty.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::CavalryArmySurroundMe, SkillTargets::CavalryPawnsSurroundMe,
                                 SkillTargets::BowArmySurroundMe, SkillTargets::PikeArmySurroundMe},
                                {10, 10, 10, 10})),
              (L{{101, 102, 302}, {102, 302}, {301}, {}}));
    // made follows the order of creation, so made[2] is 301, the bow hero.
    made[2]->model()->SetDynamic(AttributeType::Hp, 40);
    me->model()->SetDynamic(AttributeType::Hp, 50);
    // Each percent rule has one hero to pick from, and the caster counts as its own friend. The
    // corps rule lists the pawn before the hero and works with range 0.
    EXPECT_EQ(Search(me, *Skill({SkillTargets::EnemyHeroMinHPPercent, SkillTargets::FriendHeroMinHPPercent,
                                 SkillTargets::SelfCorpsAllArmy},
                                {10, 10, 0})),
              (L{{301}, {101}, {102, 101}}));
}

TEST_F(ArmyQueryerTest, ShortPerRuleArraysReadZeroAndLogOncePerSkill) {
    auto me = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    Unit(red, 0, CardType::Hero, {3, 0, 0});
    // One range for two rules: the second reads 0, which leaves out 301 with its rim 2 away.
    // CasterSelf needs no range and still answers.
    auto skill = Skill({SkillTargets::CasterSelf, SkillTargets::EnemiesSurroundMe}, {0});
    // Emptied afterwards, because Skill() would fill an empty cap argument with zeros.
    skill->MaxTargetsNumber = {};
    EXPECT_EQ(Search(me, *skill), (L{{101}, {}}));
    Search(me, *skill);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "fewer range or cap entries"), 1);
}

TEST_F(ArmyQueryerTest, BestByAttributeReadsOriginCurrentOrLossAndLogsAnUnknownKind) {
    auto a = Unit(red, 0, CardType::Hero, {0, 0, 0}, 100);
    auto b = Unit(red, 1, CardType::Hero, {0, 0, 0}, 90);
    a->model()->SetDynamic(AttributeType::Hp, 20);
    // Hp as origin, current and lost: a has 100, 20, 80 and b has 90, 90, 0. The highest is thus
    // a, b and a for the three kinds.
    EXPECT_EQ(ArmyQueryer::MaxOrMinPorperty(AttributeType::Hp, {a, b}, true, AttributeChangeDependType::Origin), a);
    EXPECT_EQ(ArmyQueryer::MaxOrMinPorperty(AttributeType::Hp, {a, b}, true, AttributeChangeDependType::Current), b);
    EXPECT_EQ(ArmyQueryer::MaxOrMinPorperty(AttributeType::Hp, {a, b}, true, AttributeChangeDependType::Loss), a);
    // The list is reversed here: an unknown kind gives no ranking, so its first unit, b, is
    // returned along with the error.
    EXPECT_EQ(ArmyQueryer::MaxOrMinPorperty(AttributeType::Hp, {b, a}, true, AttributeChangeDependType::None), b);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Error AttributeChangeDependType param !"));
    EXPECT_EQ(ArmyQueryer::MaxOrMinPorperty(AttributeType::Hp, {}, true, AttributeChangeDependType::Current), nullptr);
}

TEST_F(ArmyQueryerTest, Masks) {
    EXPECT_EQ(ArmyQueryer::GetTeammateFactionMask(CardFaction::Army2), 10);
    EXPECT_EQ(ArmyQueryer::GetTeammateFactionMask(CardFaction::OpponentTeammate), 10);
    // 5 is 1+4 and 10 is 2+8: Army1 and Teammate share one mask, the two opposing factions the
    // other. The registry's side lists split otherwise and put Teammate with the opponents.
    EXPECT_EQ(ArmyQueryer::GetTeammateFactionMask(CardFaction::Army1), 5);
    EXPECT_EQ(ArmyQueryer::GetTeammateFactionMask(CardFaction::Teammate), 5);
    EXPECT_EQ(ArmyQueryer::GetTeammateFactionMask(CardFaction::Undefined), 0);
    EXPECT_EQ(ArmyQueryer::GetCardTypeMask({CardType::Hero, CardType::Mount}), 1 | 256);
    EXPECT_TRUE(ArmyQueryer::IsPassMask(5, CardFaction::Teammate));
    EXPECT_FALSE(ArmyQueryer::IsPassMask(5, CardFaction::Army2));
    EXPECT_TRUE(ArmyQueryer::IsPassMask(256, CardType::Mount));
}

TEST_F(ArmyQueryerTest, BattleFieldRulesMatchByKindCountrySoldierTypeAndSide) {
    struct Row {
        CardFaction side;
        CardType type;
        ::Country country;
        bool friendFengOrHuo;
    };
    // Each row after the first two fails the friend-country rule for one reason: Lin is not asked
    // for, Army2 is the wrong side, a pawn is the wrong kind.
    const std::vector<Row> rows{{CardFaction::Army1, CardType::Hero, ::Country::Feng, true},
                                {CardFaction::Army1, CardType::Hero, ::Country::Huo, true},
                                {CardFaction::Army1, CardType::Hero, ::Country::Lin, false},
                                {CardFaction::Army2, CardType::Hero, ::Country::Feng, false},
                                {CardFaction::Army1, CardType::Pawn, ::Country::Feng, false}};
    for (const Row& r : rows) {
        ArmyBaseModel m;
        m.Faction = r.side;
        m.CardType = r.type;
        m.Country = r.country;
        m.ArmyType = ::ArmyType::Pike;
        EXPECT_EQ(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_Country_Friend, {"1", "3"}, m),
                  r.friendFengOrHuo);
        EXPECT_EQ(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_AllHero, {}, m), r.type == CardType::Hero);
        EXPECT_EQ(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_AllPawn, {}, m), r.type == CardType::Pawn);
        EXPECT_EQ(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_Hero_Friend, {}, m),
                  r.type == CardType::Hero && r.side == CardFaction::Army1);
        // The soldier type rule goes by type alone: it holds in all five rows, whatever the kind,
        // country or side.
        EXPECT_TRUE(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_ArmyType, {"3"}, m));
        EXPECT_FALSE(ArmyQueryer::IsMatchTargetType(SkillTargets::BattleField_ArmyType, {"1", "2"}, m));
        EXPECT_FALSE(ArmyQueryer::IsMatchTargetType(SkillTargets::EnemiesSurroundMe, {"1"}, m));
    }
    EXPECT_FALSE(ArmyQueryer::IsMatchCountry({"1", "2", "3", "4"}, ::Country::All)) << "no number text for All";
}

TEST_F(ArmyQueryerTest, BattleFieldTargetsAreTheLivingUnitsThatPassEveryRule) {
    auto h1 = Unit(blue, 0, CardType::Hero, {0, 0, 0});
    h1->model()->Country = ::Country::Huo;
    Unit(blue, 1, CardType::Pawn, {0, 0, 0});
    auto h3 = Unit(red, 0, CardType::Hero, {0, 0, 0});
    h3->model()->Country = ::Country::Huo;
    SkillInfo info;
    auto base = Skill({SkillTargets::BattleField_AllHero, SkillTargets::BattleField_Hero_Country}, {0, 0});
    // One parameter list per rule, in the order of the rules: the country text 3 belongs to
    // BattleField_Hero_Country.
    base->TargetsParameter = {{"-1"}, {"3"}};
    info.skBase = base;
    // 102 is a pawn and fails the first rule; 101 and 301 are heroes with country Huo and pass
    // both.
    EXPECT_EQ(Bids(ArmyQueryer::GetBattleFieldSkillTarget(info)), (std::vector<int>{101, 301}));
    ArmyManager::Inst().ProcessArmySuicide(h3);
    EXPECT_EQ(Bids(ArmyQueryer::GetBattleFieldSkillTarget(info)), (std::vector<int>{101}));
    info.skBase = Skill({}, {});
    // 301 is still dead, so all means the two living blue units, pawn included.
    EXPECT_EQ(Bids(ArmyQueryer::GetBattleFieldSkillTarget(info)), (std::vector<int>{101, 102})) << "no rule: all";
}

}  // namespace
