// The damage and recovery pipeline: every step of PreProcessDamage over one
// table, the heal steps, the value tips and the statuses the stand-in manager
// applies with their bus events.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/view/TipsQueue.h"
#include "engine/audio.h"
#include "engine/csnum.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace unit_testing;
using A = AttributeType;
using S = DamageSrcType;

// A status change as a comparable row: on whom (A attacker, D defender, B and
// C bearers), which attribute, source, change and amount.
struct Change {
    // One letter stands for the unit, so a row can name it without a pointer; the rest of the file
    // uses the same four letters.
    char who;
    A attri;
    S src;
    AttributeChangeType change;
    // The amount carries no sign of its own: a loss of 50 is Sub with 50, and Set holds the new
    // value instead of a difference.
    float value;
    // The float is compared exactly. That works because the rows expect whole numbers, which
    // survive the two-decimal text that Value parses.
    friend bool operator==(const Change&, const Change&) = default;
};
// googletest finds this operator when a comparison of Change lists fails and prints rows through
// it; without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& os, const Change& c) {
    return os << c.who << " attri " << static_cast<int>(c.attri) << " src " << static_cast<int>(c.src) << " change "
              << static_cast<int>(c.change) << " value " << c.value;
}

// A status' amount as its parameter text carries it (two decimals).
float Value(const ArmyStatus& s) { return eng::cs::parse_float(s.dynamicParam); }

class UnitDamageTest : public UnitControllerFixture {
protected:
    // The four units of one battle. The attacker's id 10000101 is also what the tests give to
    // NetCasterData, so the controller can find that unit through the caster data.
    struct Field {
        Unit a, d, b, c;
    };
    // Builds a fresh set of units. It can be called once per row, because the same four ids are
    // used again each time.
    Field Units() {
        // The manager is shared between calls, so the units of the previous row have to go before
        // their ids are registered again.
        ArmyManager::Clear();
        Field f{Make(10000101, CardFaction::Army1), Make(30000101, CardFaction::Army2),
                Make(30000201, CardFaction::Army2), Make(30000301, CardFaction::Army2)};
        return f;
    }
};

// Each row sets a few attributes, runs one hit through PreProcessDamage, then checks five things:
// the damage returned, the changes handed back, the changes requested on units, the event, and the
// shield view with its sound. Most rows use 100 damage so that the result reads as a percentage.
TEST_F(UnitDamageTest, PreProcessDamageStepByStep) {
    using Attrs = std::vector<std::pair<A, float>>;
    using AC = AttributeChangeType;
    struct Row {
        const char* name;
        // Only the attributes that matter to the row are listed; whatever is left out keeps the
        // value the fixture gives it, such as 1000 health.
        Attrs attacker, defender;
        // Picks the defence and penetration pair that counts. Magical ignores the attacker's 100
        // PhyPNT, so 100 MagDFS halves the hit to 50. Normal adds both pairs: 150 PhyDFS less 50
        // MagPNT leaves 100, and again 50 comes out.
        DamageType type;
        // The source decides which steps run. An AttackDamage hit pays lifesteal as AtkRecover and
        // a SkillDamage hit pays it as Recover, while BearDamage is not passed on to a bearer
        // again, which keeps shared damage from going round in circles.
        S src;
        float damage;
        // Empty means the caster data gets no entry at all. Lifesteal is then paid, as it is for
        // "0;1", "0;3" and "2;1", but not for "2;3" or for a text that cannot be read fully.
        std::optional<std::string> param;  // the attack's animation parameter
        // Runs after the attributes are set, so it can still reach an attacker that it then
        // removes, and it covers model fields that are not attributes.
        std::function<void(Field&)> more;  // anything else about the units
        // expected
        float result;
        // PreProcessDamage does not apply these itself but hands them back to its caller. A shield
        // reports the amount used up, so 100 hit by 80 gives Sub 80; a block reports what is left,
        // so 40 hit by 39 gives Set 1.
        std::vector<Change> extra;      // appended to extraStatus, on D
        // Listed by unit in the order D, A, B, C, and within a unit in the order applied. The
        // rebound row therefore names the defender's recovery of 20 before the attacker's loss of
        // 10 + 3 + 10 = 23.
        std::vector<Change> requested;  // requested on other units or D
        // True even where the result is 0 because of immunity, shield or block. It is false only
        // for pure damage and for the two rows in which the defender ignores the hit.
        bool raised202;
        // The view is told of a break only when the block is used up: 40 against 40 breaks it, 39
        // leaves 1 and does not.
        int shieldBreaks = 0;
    };
    const DamageType P = DamageType::Physical, N = DamageType::None;
    // Several rows pin how ratios combine. Two immunities add up, so 30 and 20 take 50 off 100,
    // where multiplying would leave 56. Beat-back reductions multiply, so two halves leave 25. A
    // cavalry attacker gets 100 * 1.5 * 0.8 = 120, and the defender's HeavyCavalryDefense does not
    // count because that unit is on foot. Harvest needs health strictly below half: 500 of 1000
    // gives nothing, 499 doubles the hit.
    const std::vector<Row> rows = {
        {"pure", {}, {{A::PhyDFS, 300}}, DamageType::Pure, S::AttackDamage, 37.4f, {}, {}, 37.4f, {}, {}, false},
        {"ignore damage", {}, {{A::IsIgnoreDamage, 1}}, P, S::AttackDamage, 100, {}, {}, 0, {}, {}, false},
        {"ignore ratio 100 always passes", {}, {{A::IgnoreDamageRatio, 100}}, P, S::AttackDamage, 100, {}, {}, 0, {},
         {}, false},
        {"defence equals penetration", {{A::PhyPNT, 40}}, {{A::PhyDFS, 40}}, P, S::AttackDamage, 100, {}, {}, 100, {},
         {}, true},
        {"100 more defence", {}, {{A::PhyDFS, 100}}, P, S::AttackDamage, 100, {}, {}, 50, {}, {}, true},
        {"100 more penetration", {{A::PhyPNT, 100}}, {}, P, S::AttackDamage, 100, {}, {}, 150, {}, {}, true},
        {"magical reads the magic pair", {{A::PhyPNT, 100}}, {{A::MagDFS, 100}}, DamageType::Magical, S::SkillDamage,
         100, {}, {}, 50, {}, {}, true},
        {"normal sums both pairs", {{A::MagPNT, 50}}, {{A::PhyDFS, 150}}, DamageType::Normal, S::SkillDamage, 100, {},
         {}, 50, {}, {}, true},
        {"immune value 30 against 25", {}, {{A::ImmuneValueForAny, 30}}, N, S::AttackDamage, 25, {}, {}, 0, {}, {},
         true},
        {"immune value 30 against 31", {}, {{A::ImmuneValueForAny, 30}}, N, S::AttackDamage, 31, {}, {}, 1, {}, {},
         true},
        {"cap", {}, {{A::MaxDamageSuffered, 40}}, N, S::SkillDamage, 100, {}, {}, 40, {}, {}, true},
        {"attack term", {{A::AppendDamageHpRatio, 1}, {A::AttackExtraDamage, 5}, {A::AttackPlusFixed, 5},
                         {A::AttackPlusRatio, 100}},
         {{A::InjuriesRatio, 50}}, N, S::AttackDamage, 90, {}, {}, 320, {}, {}, true},
        {"attack immunity", {}, {{A::ImmuneRatioForAttack, 30}, {A::ImmuneRatioForAny, 20}}, N, S::AttackDamage, 100,
         {}, {}, 50, {}, {}, true},
        {"sneak attack on a unit aiming elsewhere", {{A::SneakAttack, 50}}, {}, N, S::AttackDamage, 100, {},
         [](Field& f) { f.d.model->AttackTarget = f.b.army; }, 150, {}, {}, true},
        {"no sneak attack on a unit aiming at the attacker", {{A::SneakAttack, 50}}, {}, N, S::AttackDamage, 100, {},
         [](Field& f) { f.d.model->AttackTarget = f.a.army; }, 100, {}, {}, true},
        {"harvest at exactly half", {{A::DeathHarvest, 100}}, {{A::Hp, 500}}, N, S::AttackDamage, 100, {}, {}, 100,
         {}, {}, true},
        {"harvest below half", {{A::DeathHarvest, 100}}, {{A::Hp, 499}}, N, S::AttackDamage, 100, {}, {}, 200, {}, {},
         true},
        {"crit 150", {{A::CriticalIncDamageRatio, 150}}, {}, N, S::CritDamage, 100, {}, {}, 150, {}, {}, true},
        {"melee suffer", {}, {{A::SufferMeleeAtkDmgRatio, 50}, {A::SufferRemoteAtkDmgRatio, 100}}, N, S::AttackDamage,
         100, {}, {}, 150, {}, {}, true},
        {"cavalry attacker on foot defender", {{A::HeavyCavalryAttack, 50}},
         {{A::DecDmgRatioFromCavalry, 20}, {A::HeavyCavalryDefense, 90}}, N, S::AttackDamage, 100, {},
         [](Field& f) { f.a.model->ArmyType = ::ArmyType::Cavalry; }, 120, {}, {}, true},
        {"foot attacker on cavalry", {{A::DmgRatioIncToCavalry, 100}, {A::HeavyCavalryAttack, 50}},
         {{A::HeavyCavalryDefense, 50}}, N, S::AttackDamage, 100, {},
         [](Field& f) { f.d.model->ArmyType = ::ArmyType::Cavalry; }, 100, {}, {}, true},
        {"beat back", {}, {{A::ImmuneRatioForBeatBack, 50}, {A::DecReboundMeleeDmgRatio, 50}}, N, S::BeatBack, 100, {},
         {}, 25, {}, {}, true},
        {"shield 50 against 80", {}, {{A::ShieldValue, 50}}, N, S::AttackDamage, 80, {}, {}, 30,
         {{'D', A::ShieldValue, S::AttackDamage, AC::Sub, 50}}, {}, true},
        {"shield covers it", {}, {{A::ShieldValue, 100}}, N, S::SkillDamage, 80, {}, {}, 0,
         {{'D', A::ShieldValue, S::SkillDamage, AC::Sub, 80}}, {}, true},
        {"block 40 hit by 40", {}, {{A::BlockValue, 40}}, N, S::SkillDamage, 40, {},
         [](Field& f) { f.d.model->IsBlock = true; }, 0, {{'D', A::BlockValue, S::None, AC::Set, 0}}, {}, true, 1},
        {"block 40 hit by 39", {}, {{A::BlockValue, 40}}, N, S::SkillDamage, 39, {},
         [](Field& f) { f.d.model->IsBlock = true; }, 0, {{'D', A::BlockValue, S::None, AC::Set, 1}}, {}, true, 0},
        {"block after a shield that took all", {}, {{A::BlockValue, 40}, {A::ShieldValue, 100}}, N, S::SkillDamage, 30,
         {}, [](Field& f) { f.d.model->IsBlock = true; }, 0,
         {{'D', A::ShieldValue, S::SkillDamage, AC::Sub, 30}, {'D', A::BlockValue, S::None, AC::Set, 40}}, {}, true,
         0},
        {"tiny hit", {}, {{A::TinyDmgReduce, 50}}, N, S::SkillDamage, 5.2f, {}, {}, 3, {}, {}, true},
        {"lifesteal without a parameter", {{A::AtkVampireRatio, 10}, {A::AtkVampire, 2}}, {}, N, S::AttackDamage, 100,
         std::nullopt, {}, 100, {}, {{'A', A::Hp, S::AtkRecover, AC::Add, 12}}, true},
        {"parameter 0;1", {{A::AtkVampireRatio, 10}}, {}, N, S::AttackDamage, 100, std::string("0;1"), {}, 100, {},
         {{'A', A::Hp, S::AtkRecover, AC::Add, 10}}, true},
        {"parameter 0;3", {{A::AtkVampireRatio, 10}}, {}, N, S::AttackDamage, 100, std::string("0;3"), {}, 100, {},
         {{'A', A::Hp, S::AtkRecover, AC::Add, 10}}, true},
        {"parameter 2;1", {{A::AtkVampireRatio, 10}}, {}, N, S::AttackDamage, 100, std::string("2;1"), {}, 100, {},
         {{'A', A::Hp, S::AtkRecover, AC::Add, 10}}, true},
        {"parameter 2;3", {{A::AtkVampireRatio, 10}}, {}, N, S::CritDamage, 100, std::string("2;3"),
         [](Field& f) { f.a.model->InitAttribute(A::CriticalIncDamageRatio, 100); }, 100, {}, {}, true},
        // A malformed parameter counts as "not 1" instead of throwing inside the pipeline.
        {"parameter 2;x", {{A::AtkVampireRatio, 10}}, {}, N, S::AttackDamage, 100, std::string("2;x"), {}, 100, {}, {},
         true},
        {"parameter 2", {{A::AtkVampireRatio, 10}}, {}, N, S::AttackDamage, 100, std::string("2"), {}, 100, {}, {},
         true},
        {"rebound and recovery by damage", {},
         {{A::ReboundAtkDamageRatio, 10}, {A::ReboundAtkDamage, 3}, {A::ReboundMeleeAtkDmgRatio, 10},
          {A::RecoverByAtkDamageRatio, 20}},
         N, S::AttackDamage, 100, {}, {}, 100, {},
         {{'D', A::Hp, S::Recover, AC::Add, 20}, {'A', A::Hp, S::BeatBack, AC::Sub, 23}}, true},
        {"extra true damage", {{A::AttackAppendRealDmgRatio, 10}}, {}, N, S::AttackDamage, 100, {}, {}, 100, {},
         {{'D', A::Hp, S::AdditionalDmg, AC::Sub, 10}}, true},
        {"skill vampire and rebound", {{A::SkillVampireRatio, 10}}, {{A::ReboundSkillDamageRatio, 20}}, N,
         S::SkillDamage, 100, {}, {}, 100, {},
         {{'A', A::Hp, S::Recover, AC::Add, 10}, {'A', A::Hp, S::BeatBack, AC::Sub, 20}}, true},
        {"a gone attacker counts 0", {{A::AtkVampireRatio, 10}, {A::PhyPNT, 100}}, {{A::ReboundAtkDamage, 5}}, P,
         S::AttackDamage, 100, {}, [](Field& f) { ArmyManager::Inst().RemoveArmy(f.a.army); }, 100, {}, {}, true},
        {"bearer takes its share", {}, {{A::BearDamageRatioByOther, 50}}, N, S::SkillDamage, 100, {},
         [](Field& f) { f.d.model->BidOfBearDamageForSelf = f.b.bid(); }, 50, {},
         {{'B', A::Hp, S::BearDamage, AC::Sub, 50}}, true},
        // A bearer that is no longer alive takes nothing and the damage stays whole.
        {"dead bearer", {}, {{A::BearDamageRatioByOther, 50}}, N, S::SkillDamage, 100, {},
         [](Field& f) {
             f.d.model->BidOfBearDamageForSelf = f.b.bid();
             ArmyManager::Inst().ProcessArmySuicide(f.b.army);
         },
         100, {}, {}, true},
        {"shares with casters in list order", {}, {}, N, S::SkillDamage, 100, {},
         [](Field& f) {
             // Each bearer takes its ratio of what the one before it left: B takes 50 of 100, C
             // takes 25 of the remaining 50, and 25 stays with the defender. Swapping the two ids
             // would swap the shares.
             f.d.model->BidOfBearDmgWithCaster = {f.b.bid(), f.c.bid()};
             f.b.model->BearDamageRatioWithCaster = 50;
             f.c.model->BearDamageRatioWithCaster = 50;
         },
         25, {}, {{'B', A::Hp, S::BearDamage, AC::Sub, 50}, {'C', A::Hp, S::BearDamage, AC::Sub, 25}}, true},
        {"a dead caster bearer is skipped", {}, {}, N, S::SkillDamage, 100, {},
         [](Field& f) {
             f.d.model->BidOfBearDmgWithCaster = {f.b.bid(), f.c.bid()};
             f.b.model->BearDamageRatioWithCaster = 50;
             f.c.model->BearDamageRatioWithCaster = 50;
             // The suicide comes after the ids are listed, so the list still names B. C then takes
             // half of the full 100, not half of what B would have left.
             ArmyManager::Inst().ProcessArmySuicide(f.b.army);
         },
         50, {}, {{'C', A::Hp, S::BearDamage, AC::Sub, 50}}, true},
        {"shared damage is not shared again", {}, {{A::BearDamageRatioByOther, 50}}, N, S::BearDamage, 100, {},
         [](Field& f) { f.d.model->BidOfBearDamageForSelf = f.b.bid(); }, 100, {}, {}, true},
    };
    // Registers the clip under a name that the count at the end of each row can look for.
    Sound("BuildOut/Sounds/SFX_Battle/block1.asset", "block1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Field f = Units();
        for (const auto& [id, v] : row.attacker) f.a.model->InitAttribute(id, v);
        for (const auto& [id, v] : row.defender) f.d.model->InitAttribute(id, v);
        if (row.more) row.more(f);
        int raised = 0;
        // This pointer only identifies the listener, so that exactly this one can be removed at
        // the end of the row.
        auto counter = std::make_shared<int>(0);
        BGame::EventSystem().AddEventListener(
            BEventID::BeforeArmyDmg, eng::Delegate<void(IParam*)>([&raised](IParam* p) {
                auto* r = dynamic_cast<BeforeArmyDmgEvtParam*>(p);
                // Both ids must match, so an event for a change on another unit, such as the
                // rebound on the attacker, is not counted.
                if (r && r->victimBID == 30000101 && r->casterBID == 10000101) ++raised;
            }),
            counter);
        NetCasterData caster(10000101);
        if (row.param) caster.SetCustomData(0, *row.param);
        auto status = ArmyStatus::CreateDmgAttriStatus(caster, row.src, row.type, AttributeChangeType::Sub, row.damage);
        // Set for every row, so the melee attributes take part: "melee suffer" yields 150 from its
        // 50 melee ratio, and its 100 remote ratio is left out.
        status->IsMeleeAtk = true;
        // The list of played sounds keeps growing over the rows, so the row remembers where its
        // own part begins.
        const size_t playedBefore = eng::audio::played().size();
        std::vector<std::shared_ptr<ArmyStatus>> extra;
        const float got = f.d.ctrl->PreProcessDamage(*status, row.damage, extra);
        EXPECT_FLOAT_EQ(got, row.result);
        EXPECT_EQ(raised, row.raised202 ? 1 : 0);
        std::vector<Change> extras;
        // The statuses handed back are meant for the unit that was hit, hence the fixed D.
        for (const auto& s : extra) extras.push_back({'D', s->attriType, s->damageSrcType, s->attriChangeType, Value(*s)});
        EXPECT_EQ(extras, row.extra);
        std::vector<Change> requested;
        // Fixes the order in which requests are flattened. The order of requests across different
        // units is not checked, only the order within one unit.
        const std::vector<std::pair<char, Unit*>> whom = {{'D', &f.d}, {'A', &f.a}, {'B', &f.b}, {'C', &f.c}};
        for (const auto& [who, u] : whom)
            for (const auto& s : u->statuses->applied)
                requested.push_back({who, s->attriType, s->damageSrcType, s->attriChangeType, Value(*s)});
        EXPECT_EQ(requested, row.requested);
        EXPECT_EQ(f.d.view->shieldBreakCount, row.shieldBreaks);
        // Breaking the block and hiding the shield have to happen together, so one expected count
        // serves both.
        EXPECT_EQ(f.d.view->hideShieldCount, row.shieldBreaks);
        // The block sound plays for every blocking hit, even with nothing left to block.
        Frames(2);
        int blockSounds = 0;
        for (size_t i = playedBefore; i < eng::audio::played().size(); ++i)
            blockSounds += eng::audio::played()[i].clip == "block1";
        // IsBlock is still set after a breaking hit, since the block change was only handed back
        // and not applied; the row with 40 against 40 therefore expects the sound too.
        EXPECT_EQ(blockSounds, f.d.model->IsBlock ? 1 : 0);
        // The listener refers to this row's local counter, so it must be gone before the row ends
        // and the next one adds its own.
        BGame::EventSystem().RemoveEventListenerOfObj(counter);
    }
}

// A type the pipeline does not know must not stop the hit: the defence step changes nothing, one
// error with the type's number is logged, and the 100 comes back whole.
TEST_F(UnitDamageTest, AnUnknownDamageTypeIsLoggedAndLeavesTheDamage) {
    Field f = Units();
    auto status = ArmyStatus::CreateDmgAttriStatus(NetCasterData(10000101), S::SkillDamage,
                                                   static_cast<DamageType>(9), AttributeChangeType::Sub, 100);
    std::vector<std::shared_ptr<ArmyStatus>> extra;
    EXPECT_FLOAT_EQ(f.d.ctrl->PreProcessDamage(*status, 100, extra), 100);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "无法处理此伤害类型：9"), 1);
}

// The order matters for fractions: 10.2 is first rounded to 11 and then raised by half to 16.5.
// Rounding at the end would give 16. The result itself is not rounded again, as 5.5 in the reduced
// row shows.
TEST_F(UnitDamageTest, RecoverRoundsUpFirstThenIncReduceAndLostHealth) {
    struct Row {
        const char* name;
        std::vector<std::pair<A, float>> attrs;
        bool dead;
        float heal;
        float result;
    };
    // With ratio 1 the bonus equals the share of health lost: 250 of 1000 means 75 percent lost,
    // so 100 becomes 175. The share needs a division by the maximum, which is why a maximum of 0
    // has its own row.
    const std::vector<Row> rows = {
        {"rounded up first", {}, false, 10.2f, 11},
        {"increased", {{A::IncHealedRatio, 50}}, false, 10.2f, 16.5f},
        {"reduced", {{A::ReduceHealedRatio, 50}}, false, 10.2f, 5.5f},
        {"a quarter of health with ratio 1", {{A::ReduceHpToIncRecoverRatio, 1}, {A::Hp, 250}}, false, 100, 175},
        {"all three", {{A::IncHealedRatio, 50}, {A::ReduceHealedRatio, 20}, {A::ReduceHpToIncRecoverRatio, 1},
                       {A::Hp, 500}},
         false, 100, 180},
        {"no maximum counts nothing lost", {{A::ReduceHpToIncRecoverRatio, 1}, {A::MaxHp, 0}}, false, 100, 100},
        {"cannot recover", {{A::IsCannotRecover, 1}}, false, 100, 0},
        {"dead", {}, true, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Field f = Units();
        for (const auto& [id, v] : row.attrs) f.d.model->InitAttribute(id, v);
        f.d.model->IsDead = row.dead;
        // A dead unit and one that cannot recover both get 0 rather than an error, so callers can
        // use the result as it is.
        EXPECT_FLOAT_EQ(f.d.ctrl->PreProcessRecover(NetCasterData(10000101), row.heal), row.result);
    }
}

// Follows a full heal from the controller through the status manager to the model: the missing 600
// must show up as one status, as the health in the model and as one event.
TEST_F(UnitDamageTest, HealFullHealthRequestsTheMissingHealthAndRaisesRecovered) {
    Field f = Units();
    f.d.model->SetDynamic(A::Hp, 400);
    std::vector<float> healed;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(BEventID::ArmyRecovered, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                              healed.push_back(static_cast<ArmyRecoveredEvtParam*>(p)->healPoint);
                                          }),
                                          owner);
    f.d.ctrl->HealFullHealth();
    // Stops the test here if nothing was applied, because the next check reads the first element.
    ASSERT_EQ(f.d.statuses->applied.size(), 1u);
    EXPECT_EQ(f.d.statuses->applied[0]->dynamicParam, "600.00");
    EXPECT_EQ(f.d.model->Hp.get(), 1000);
    EXPECT_EQ(healed, std::vector<float>{600});
    f.d.model->IsDead = true;
    f.d.ctrl->HealFullHealth();
    EXPECT_EQ(f.d.statuses->applied.size(), 1u) << "a dead unit is not healed";
}

// Starts the player manager with p2 as the local player, who is not the main one. A request made
// there is dropped without a trace: no status is applied and the health stays at 1000.
TEST_F(UnitDamageTest, OnlyTheMainPlayerAppliesStatuses) {
    Field f = Units();
    BPlayerManager::Inst()->Startup("p2", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                           std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
    // Guards the setup: if the local player were the main one, the checks below would be testing
    // something else.
    ASSERT_FALSE(BPlayerManager::Inst()->IsMainPlayer());
    f.d.status().RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(NetCasterData(10000101), S::SkillDamage,
                                                                    DamageType::None, AttributeChangeType::Sub, 100));
    EXPECT_TRUE(f.d.statuses->applied.empty());
    EXPECT_EQ(f.d.model->Hp.get(), 1000);
}

// Sends a hit of 210 through the whole chain of request, pipeline, health change and death check.
// The shield of 10 takes its part first, so 200 reaches the health and the event in all three
// rows.
TEST_F(UnitDamageTest, AnAppliedHitRaisesAfterDamageAndADeadlyOneKillsTheNonBoss) {
    struct Row {
        const char* name;
        bool boss;
        float hp;
        bool dies;
    };
    for (const Row& row : std::vector<Row>{{"survives", false, 500, false},
                                           {"killed", false, 100, true},
                                           {"a boss is never given the death check", true, 100, false}}) {
        SCOPED_TRACE(row.name);
        Field f = Units();
        f.d.model->IsBoss = row.boss;
        f.d.model->SetDynamic(A::Hp, row.hp);
        f.d.model->InitAttribute(A::ShieldValue, 10);
        std::vector<float> damages;
        auto owner = std::make_shared<int>(0);
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                                  damages.push_back(static_cast<AfterArmyDmgEvtParam*>(p)->damage);
                                              }),
                                              owner);
        f.d.status().RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(
            NetCasterData(10000101), S::SkillDamage, DamageType::None, AttributeChangeType::Sub, 210));
        // The shield's change is requested after the hit: a unit the hit killed gets none.
        EXPECT_EQ(f.d.model->GetDynamic(A::ShieldValue), row.dies ? 10 : 0) << "the shield change follows the hit";
        // A boss' health is never moved by a status; the event and the glitter still happen.
        EXPECT_EQ(f.d.model->GetDynamic(A::Hp), row.boss ? row.hp : row.hp - 200);
        // The shield's own change is an attribute change too, not a damage of health.
        EXPECT_EQ(damages, std::vector<float>{200});
        EXPECT_EQ(f.d.view->glitterCount, 1);
        EXPECT_EQ(f.d.model->IsDead, row.dies);
        if (row.dies) {
            // The killer is found from the caster id in the status, so it must be the very army
            // registered as the attacker.
            EXPECT_EQ(f.d.model->Killer, f.a.army);
        }
    }
}

// Maps a change to the floating tip shown for it, or to none. Attribute and source choose the tip,
// then the card types of both sides may hold it back: a pawn's crit on a hero shows nothing, while
// a pawn's crit on a pawn does.
TEST_F(UnitDamageTest, ValueTipsByAttributeSourceAndKinds) {
    using T = BFValueType;
    struct Row {
        const char* name;
        A attri;
        S src;
        // Flags need the value to tell set from cleared: IsDisarm with 1 shows Disarm and with 0
        // nothing, unless the source is Dodge, which shows Miss even at 0.
        int value;
        // Without a caster the filter on card types has nothing to hold back: a pawn then shows
        // normal damage, which it does not when a pawn or a hero dealt it.
        std::optional<CardType> caster;  // none: no caster
        CardType defender;
        std::optional<T> tip;
    };
    const CardType H = CardType::Hero, Pw = CardType::Pawn;
    const std::vector<Row> rows = {
        {"hp damage", A::Hp, S::AttackDamage, -10, H, H, T::NormalDmg},
        {"shield damage without caster", A::ShieldValue, S::None, -5, std::nullopt, Pw, T::NormalDmg},
        {"lifesteal", A::Hp, S::AtkRecover, 5, H, H, T::AtkVampire},
        {"crit", A::Hp, S::CritDamage, -5, H, H, T::CritDmg},
        {"crit on a shield", A::ShieldValue, S::CritDamage, -5, H, H, T::CritDmg},
        {"skill damage", A::Hp, S::SkillDamage, -5, H, H, T::SkillDmg},
        {"heal", A::Hp, S::Recover, 5, H, H, T::Recover},
        {"disarmed", A::IsDisarm, S::None, 1, H, H, T::Disarm},
        {"disarm dodged", A::IsDisarm, S::Dodge, 0, H, H, T::Miss},
        {"disarm lifted", A::IsDisarm, S::None, 0, H, H, std::nullopt},
        {"block", A::BlockValue, S::None, -3, H, H, T::Block},
        {"killed", A::IsKill, S::ToDie, 1, H, H, T::ToDie},
        {"kill flag cleared", A::IsKill, S::ToDie, 0, H, H, std::nullopt},
        {"dodge", A::Agile, S::Dodge, 0, H, H, T::Miss},
        {"other", A::Agile, S::None, 1, H, H, std::nullopt},
        {"normal damage from a pawn", A::Hp, S::AttackDamage, -1, Pw, Pw, std::nullopt},
        {"normal damage from a hero on a pawn", A::Hp, S::AttackDamage, -1, H, Pw, std::nullopt},
        {"pawn to hero", A::Hp, S::CritDamage, -1, Pw, H, std::nullopt},
        {"pawn to pawn crit", A::Hp, S::CritDamage, -1, Pw, Pw, T::CritDmg},
        {"skill from a hero to a pawn", A::Hp, S::SkillDamage, -1, H, Pw, std::nullopt},
        {"heal from a hero to a pawn", A::Hp, S::Recover, 1, H, Pw, std::nullopt},
        {"crit from a hero to a pawn", A::Hp, S::CritDamage, -1, H, Pw, T::CritDmg},
        {"on a corps", A::Hp, S::CritDamage, -1, H, CardType::Corps, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArmyManager::Clear();
        // The queue is a singleton, so tips from the row before would otherwise be counted in this
        // one.
        TipsQueue::Instance()->ClearAll();
        // The caster is built even for the row without one; that row just passes a null pointer
        // further down.
        Unit caster = Make(10000101, CardFaction::Army1, row.caster.value_or(H));
        Unit defender = Make(30000101, CardFaction::Army2, row.defender == CardType::Corps ? H : row.defender);
        // A Corps defender is made as a Hero and gets its real type only here; for the other rows
        // this repeats the type already given.
        defender.model->CardType = row.defender;
        // The 7 is an arbitrary skill id, there to show that it arrives unchanged in the tip.
        defender.ctrl->CreateAttriTip(row.caster ? caster.army : nullptr, row.attri, row.src, row.value, 7);
        // Only the defender's list may hold a tip.
        ASSERT_EQ(TipsQueue::Instance()->PendingCount(), row.tip ? 1u : 0u);
        if (row.tip) {
            const auto* tips = TipsQueue::Instance()->PendingTips(*defender.go);
            ASSERT_NE(tips, nullptr);
            ASSERT_EQ(tips->size(), 1u);
            EXPECT_EQ((*tips)[0].tipType, *row.tip);
            EXPECT_EQ((*tips)[0].value, row.value);
            EXPECT_EQ((*tips)[0].faction, CardFaction::Army2);
            EXPECT_EQ((*tips)[0].cardType, row.defender);
            EXPECT_EQ((*tips)[0].skId, 7);
        }
    }
    TipsQueue::Instance()->ClearAll();
    Unit hero = Make(10000201, CardFaction::Army1);
    // The switch is global, so its old value is kept and put back before the check, and a failure
    // cannot leave tips off for later tests.
    const bool old = BattleTestDialog::EnableBloodBarAndTips;
    BattleTestDialog::EnableBloodBarAndTips = false;
    hero.ctrl->CreateAttriTip(nullptr, A::Hp, S::AttackDamage, -1, -1);
    BattleTestDialog::EnableBloodBarAndTips = old;
    EXPECT_EQ(TipsQueue::Instance()->PendingCount(), 0u) << "tips off";
    // This overload takes the tip type directly and skips the mapping above. It has no amount and
    // no skill, which the tip records as 0 and -1.
    hero.ctrl->CreateAttriTip(T::Dizziness);
    const auto* tips = TipsQueue::Instance()->PendingTips(*hero.go);
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->size(), 1u);
    EXPECT_EQ((*tips)[0].tipType, T::Dizziness);
    EXPECT_EQ((*tips)[0].value, 0);
    EXPECT_EQ((*tips)[0].skId, -1);
}

}  // namespace
