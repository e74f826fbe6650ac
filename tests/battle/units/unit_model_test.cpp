// The unit model: every attribute from its card row, the property conversions,
// identity and side, gates, cooldown, body size, anchors, the knock window and
// the unit's own skill copies.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/ArmyServiceLocator.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardBaseModel.h"
#include "cards/SkillInfo.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using eng::LogLevel;

// Holds one card and one attribute set as the common source of the models. Tests change the models
// made from them and leave the card alone, so two models can be compared with each other and with
// their source.
class UnitModelTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        // Distinct card values: each row's source shows in its number.
        float v = 1;
        // The 27 fields get 10, 20, 30 and so on up to 270, so Hp is 30 and AttackRange 270. No
        // two are equal, and an attribute filled from the wrong field shows a wrong number. A
        // field added here shifts those after it, so tests should compare with attri and not with
        // literals.
        for (float* f : {&attri.Force, &attri.Intell, &attri.Hp, &attri.Command, &attri.AtkSp,
                         &attri.MoveSpeedWithMount, &attri.Weight, &attri.DefenseCrit, &attri.BlockValue,
                         &attri.CriticalIncDamageRatio, &attri.ImmuneRatioForAny, &attri.IncHealedRatio,
                         &attri.AppendDamageHpRatio, &attri.ReboundAtkDamageRatio, &attri.ReboundSkillDamageRatio,
                         &attri.SkillVampireRatio, &attri.AtkVampireRatio, &attri.RatioIgnoreDamage,
                         &attri.ReduceHpToIncRecoverRatio, &attri.RecoverByDamageRatio, &attri.PhyDFS, &attri.MagDFS,
                         &attri.PhyPNT, &attri.MagPNT, &attri.CritRatio, &attri.ActSkillExtraCD, &attri.AttackRange})
            *f = 10 * v++;
        // Outside the run of tens on purpose. The unit's speed must come from the value with
        // mount, and its table has no sight range, so a 999 or 998 in a result points to the wrong
        // source.
        attri.MoveSpeedSelf = 999;
        attri.SightRange = 998;
        attri.PrId = "pc-7";
        attri.Name = "hero seven";
        attri.CardId = 1007;
        attri.Scale = 1.5f;
        card.CardType = CardType::Hero;
        auto skill = std::make_shared<SkillInfo>();
        skill->ID = 51;
        card.Skills = std::make_shared<const std::vector<std::shared_ptr<SkillInfo>>>(
            std::vector<std::shared_ptr<SkillInfo>>{skill});
        CardBaseModel::SkillMap atk;
        atk.Add(41, std::make_shared<SkillInfo>());
        card.AtkSkills = std::make_shared<const CardBaseModel::SkillMap>(atk);
        card.CounterAttackSkill = std::make_shared<SkillInfo>();
    }
    // Returns an initialised model without a scene object. Whatever reads a position, a name, a
    // collider or an anchor needs Unit to be called on it as well.
    std::shared_ptr<ArmyBaseModel> Model(CardFaction faction = CardFaction::Army1, int bid = 10000101) {
        auto m = std::make_shared<ArmyBaseModel>();
        m->Initialize(card, attri, "p1", faction, 3, bid);
        return m;
    }
    // A unit on its own scene object, loaded.
    std::shared_ptr<HeroServiceLocator> Unit(const std::shared_ptr<ArmyBaseModel>& m, const std::string& name = "u") {
        auto go = eng::SceneObject::create(name);
        auto unit = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*go);
        // Model and movement are in their slots before OnArmyLoadFinish, which links the model to
        // what the unit holds at that moment. LoadArmyFinish is not called, so these units are
        // linked but their per-frame drive does not run.
        unit->SetModel(m);
        unit->SetMovement(std::make_shared<ZRPathFindMoveCtrl>());
        m->OnArmyLoadFinish(unit);
        return unit;
    }

    CardArmyAttribute attri;
    CardBaseModel card;
};

// Checks origin and dynamic values of the whole table after Initialize. Hp and MaxHp share one
// source, as do BlockValue and MaxBlockValue, and the other rows have one field each.
TEST_F(UnitModelTest, EveryAttributeStartsAtItsCardValueOrZero) {
    auto m = Model();
    const std::pair<A, float> card_rows[] = {
        {A::Hp, attri.Hp},
        {A::Strength, attri.Force},
        {A::Intell, attri.Intell},
        {A::MaxHp, attri.Hp},
        {A::Weight, attri.Weight},
        {A::PhyDFS, attri.PhyDFS},
        {A::MagDFS, attri.MagDFS},
        {A::PhyPNT, attri.PhyPNT},
        {A::MagPNT, attri.MagPNT},
        {A::Command, attri.Command},
        {A::Agile, attri.AtkSp},
        {A::MoveSpeed, attri.MoveSpeedWithMount},
        {A::AttackRange, attri.AttackRange},
        {A::CritRatio, attri.CritRatio},
        {A::CriticalIncDamageRatio, attri.CriticalIncDamageRatio},
        {A::DefenseCrit, attri.DefenseCrit},
        {A::BlockValue, attri.BlockValue},
        {A::MaxBlockValue, attri.BlockValue},
        {A::AtkVampireRatio, attri.AtkVampireRatio},
        {A::AppendDamageHpRatio, attri.AppendDamageHpRatio},
        {A::ImmuneRatioForAny, attri.ImmuneRatioForAny},
        {A::IncHealedRatio, attri.IncHealedRatio},
        {A::ReboundAtkDamageRatio, attri.ReboundAtkDamageRatio},
        {A::ReduceHpToIncRecoverRatio, attri.ReduceHpToIncRecoverRatio},
        {A::ReboundSkillDamageRatio, attri.ReboundSkillDamageRatio},
        {A::SkillVampireRatio, attri.SkillVampireRatio},
        {A::IgnoreDamageRatio, attri.RatioIgnoreDamage},
        {A::RecoverByAtkDamageRatio, attri.RecoverByDamageRatio},
        {A::ActSkillExtraCD, attri.ActSkillExtraCD},
    };
    // Attributes without a card field. They must exist in the table with the value zero, which is
    // not the same as being absent; the log check further down tells the two apart.
    const A zero_rows[] = {
        A::IsKill, A::IsCriti, A::ImmuneCrit, A::DodgeAtkRatio, A::DodgeMeleeAtkRatio, A::DodgeRemoteAtkRatio,
        A::SufferMeleeAtkDmgRatio, A::SufferRemoteAtkDmgRatio, A::ReboundMeleeAtkDmgRatio,
        A::DecReboundMeleeDmgRatio, A::ShieldValue, A::IsMute, A::IsDisarm, A::IsCannotRecover,
        A::MaxDamageSuffered, A::IsIgnoreDamage, A::ImmuneRatioForAttack, A::ImmuneRatioForSkill,
        A::ImmuneValueForAny, A::ReduceHealedRatio, A::ImmuneRatioForBeatBack, A::AttackExtraDamage,
        A::InjuriesRatio, A::IsDizziness, A::AttackPlusFixed, A::AttackPlusRatio, A::AttackAppendRealDmgRatio,
        A::ReboundAtkDamage, A::AtkVampire, A::IsImmuneForDeath, A::BearDamageRatioByOther, A::IsInTangle,
        A::ActSkillCurrentCD, A::SneakAttack, A::DeathHarvest, A::HeavyCavalryDefense, A::HeavyCavalryAttack,
        A::CritRatioIncToCavalry, A::DecDmgRatioFromCavalry, A::DmgRatioIncToCavalry, A::TinyDmgReduce};
    // 29 card rows and 41 zero rows. An attribute added to the unit's table needs a row in one of
    // the lists and a new total here.
    EXPECT_EQ(std::size(card_rows) + std::size(zero_rows), 70u) << "the whole unit table";
    for (const auto& [id, value] : card_rows) {
        SCOPED_TRACE(static_cast<int>(id));
        EXPECT_EQ(m->GetOrigin(id), value);
        EXPECT_EQ(m->GetDynamic(id), value);
    }
    for (A id : zero_rows) {
        SCOPED_TRACE(static_cast<int>(id));
        EXPECT_EQ(m->GetOrigin(id), 0);
        EXPECT_EQ(m->GetDynamic(id), 0);
    }
    // An id that is not in the table reads as 0 too, so the zero rows alone prove little. No error
    // logged up to here means that every id read so far was found.
    EXPECT_EQ(log->count(LogLevel::Error, "Convert data failed"), 0);
    // Sight range and the corps ids are not the unit's.
    for (A id : {A::SightRange, A::Morale, A::HeroIsDead}) {
        EXPECT_EQ(m->GetDynamic(id), 0);
        EXPECT_TRUE(log->has(LogLevel::Error, "Convert data failed, index:" + std::to_string(static_cast<int>(id)) +
                                                  " target type:Single"));
    }
    EXPECT_EQ(m->GetDynamic<int>(A::Hp), static_cast<int>(attri.Hp));
    // The same missing id asked for as an integer: the result is 0 again, and the message names
    // the type that was asked for, Int32 here and Single for a float.
    EXPECT_EQ(m->GetOrigin<int>(A::Morale), 0);
    EXPECT_TRUE(log->has(LogLevel::Error, "Convert data failed, index:50 target type:Int32"));
    // Properties read under their own names.
    EXPECT_EQ(m->VampireRatio.get(), attri.AtkVampireRatio);
    EXPECT_EQ(m->RatioIgnoreDamage.get(), attri.RatioIgnoreDamage);
    EXPECT_EQ(m->RecoverByAtkDamageRatio.get(), attri.RecoverByDamageRatio);
    EXPECT_EQ(m->PreExtraCD, attri.ActSkillExtraCD);
    EXPECT_TRUE(m->HasDun());
}

// Conversion cuts towards zero, so 0.9 and -0.5 both become 0 and -1.5 becomes -1. A flag is set
// from 1 upwards, so 2.7 sets it, while 0.9 and -1.5 do not.
TEST_F(UnitModelTest, IntegerPropertiesTruncateAndFlagsNeedAWholeOne) {
    auto m = Model();
    struct Case {
        float value;
        int hp;
        bool flag;
    } cases[] = {{0.9f, 0, false}, {-0.5f, 0, false}, {0.5f, 0, false},
                 {1, 1, true},     {2.7f, 2, true},   {-1.5f, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m->SetDynamic(A::Hp, c.value);
        m->SetDynamic(A::IsMute, c.value);
        m->SetDynamic(A::IsIgnoreDamage, c.value);
        EXPECT_EQ(m->Hp.get(), c.hp);
        EXPECT_EQ(m->IsMute.get(), c.flag);
        EXPECT_EQ(m->IsIgnoreDamage.get(), c.flag);
    }
    // The origin keeps the card value.
    EXPECT_EQ(m->GetOrigin(A::Hp), attri.Hp);
    m->SetDynamic(A::Hp, 15.9f);
    m->SetDynamic(A::MaxHp, 60.2f);
    // The ratio is taken from the cut values: 15 / 60 = 0.25. The raw floats would give about
    // 0.264.
    EXPECT_FLOAT_EQ(m->HpRatio(), 0.25f);
}

// A gate position takes its x from the unit, sets y to 0 and puts z at 250 on one side or the
// other. The unit stands at 12, 3, 40, so a y or z taken over by mistake would show as 3 or 40.
TEST_F(UnitModelTest, IdentitySideAndGates) {
    struct Case {
        CardFaction faction;
        const char* tag;
        float local, opponent;
    } cases[] = {{CardFaction::Army1, "BlueCamp", -250, 250},
                 {CardFaction::Army2, "RedCamp", 250, -250},
                 {CardFaction::Teammate, "", 250, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.faction));
        auto m = Model(c.faction);
        // Needed because the gate positions read the unit's movement; the pointer also keeps the
        // unit alive during the checks.
        auto unit = Unit(m);
        unit->movement()->position = {12, 3, 40};
        EXPECT_EQ(m->QueryTag, c.tag);
        EXPECT_EQ(m->GetLocalGatePos(), (eng::Vec3{12, 0, c.local}));
        EXPECT_EQ(m->GetOpponentGatePos(), (eng::Vec3{12, 0, c.opponent}));
    }
    // A bid other than the default, so that the net caster is seen to take the model's own id.
    auto m = Model(CardFaction::Army2, 30000201);
    EXPECT_EQ(m->Bid, 30000201);
    EXPECT_EQ(m->Pcid, "pc-7");
    EXPECT_EQ(m->Pid, "p1");
    EXPECT_EQ(m->FormIndex, 3);
    EXPECT_EQ(m->Name, "hero seven");
    EXPECT_EQ(m->CardId, 1007);
    EXPECT_EQ(m->ScaleFactor, 1.5f);
    EXPECT_EQ(m->ToNetCaster().bid, 30000201);
}

// An agile of 0.5 gives 1 / 0.5 = 2 seconds. At zero the division is avoided and -1 returned, so
// callers must treat a negative cooldown as no valid one. The unit is named archer because the
// message ends with the scene object's name.
TEST_F(UnitModelTest, AttackCooldownIsOneOverAgileAndMinusOneWithALogBelow) {
    auto m = Model();
    Unit(m, "archer");
    m->SetDynamic(A::Agile, 0.5f);
    EXPECT_FLOAT_EQ(m->AttackCooldown(), 2);
    EXPECT_EQ(log->count(LogLevel::Error, "agile"), 0);
    m->SetDynamic(A::Agile, 0);
    EXPECT_EQ(m->AttackCooldown(), -1);
    // The second read must give the same -1 without a second log line.
    EXPECT_EQ(m->AttackCooldown(), -1);
    EXPECT_EQ(log->count(LogLevel::Error, "Error , agile <= 0, agile: 0, archer"), 1)
        << "once per unit: the cooldown timer reads it every other frame";
}

// The range is the collider's extent along z and the radius is half of it: a standing capsule of
// radius 1.5 has range 3 and radius 1.5.
TEST_F(UnitModelTest, TheBodyIsTheCollidersDepthAndWithoutOneTheZScale) {
    auto m = Model();
    auto unit = Unit(m, "body");
    auto& capsule = unit->gameObject->add<eng::CapsuleCollider>();
    capsule.radius = 1.5f;
    capsule.height = 4;
    unit->set_collider(&capsule);
    // Called a second time because the collider was added after Unit had already linked the model.
    m->OnArmyLoadFinish(unit);
    EXPECT_FLOAT_EQ(m->BodyRange(), 3);
    EXPECT_FLOAT_EQ(m->BodyRadius(), 1.5f);
    // Lying along z the capsule is as deep as it is long.
    capsule.direction = 2;
    EXPECT_FLOAT_EQ(m->BodyRange(), 4);

    auto bare = Model();
    auto bareUnit = Unit(bare, "bare");
    // Only z differs from 1, so the result shows which axis is read. In this fallback the radius
    // is the same 0.25 as the range and is not halved.
    bareUnit->transform->set_local_scale({1, 1, 0.25f});
    EXPECT_FLOAT_EQ(bare->BodyRange(), 0.25f);
    EXPECT_FLOAT_EQ(bare->BodyRadius(), 0.25f);
    // Two reads give two messages with slightly different wording, each logged once. Neither text
    // contains the other, so the two counts do not overlap.
    EXPECT_EQ(log->count(LogLevel::Error, "没有找到collider，单位名称：bare"), 1);
    EXPECT_EQ(log->count(LogLevel::Error, "没有找到collider，单位名：bare"), 1);
}

// The first half uses a unit without anchor children, the second a rigged one. Attack, foot, body
// and hit fall back to the unit's root, while a missing head anchor is created above it.
TEST_F(UnitModelTest, AnchorsAreFoundOnceOrFallBack) {
    auto m = Model();
    auto unit = Unit(m, "model");
    eng::Transform& root = *unit->transform;
    EXPECT_EQ(m->AttackAnchor(), &root);
    EXPECT_TRUE(log->has(LogLevel::Error, "美术模型攻击锚点获取失败：请排查错误：Name:model"));
    EXPECT_EQ(m->BuffFootAnchor(), &root);
    EXPECT_EQ(m->BuffBodyAnchor(), &root);
    // Even without an anchor the list is not empty but holds the root, so a caller that takes the
    // first entry gets a valid transform.
    ASSERT_EQ(m->HitAnchors().size(), 1u);
    EXPECT_EQ(m->HitAnchors()[0].get(), &root);

    eng::Transform* head = m->BuffHeadAnchor();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->owner().name(), "buff_head(ByProgram)");
    EXPECT_EQ(head->parent(), &root);
    // A created anchor sits 25 above the root in local space, so it moves with the unit.
    EXPECT_EQ(head->local_position(), (eng::Vec3{0, 25, 0}));
    EXPECT_EQ(m->BuffHeadAnchor(), head) << "made once";

    auto other = Model();
    auto rigged = Unit(other, "rigged");
    // The anchors hang one level below the root, under body, so a search among direct children
    // only would miss them.
    auto body = eng::SceneObject::create("body", rigged->transform.get());
    auto foot = eng::SceneObject::create("buff_foot", &body->transform());
    auto hit = eng::SceneObject::create("hit_anchor1", &body->transform());
    // The lookup uses this exact spelling. Corrected here alone, the anchor would not be found and
    // the root would be returned.
    auto attack = eng::SceneObject::create("attak_anchor", &body->transform());
    auto headAnchor = eng::SceneObject::create("buff_head", &body->transform());
    EXPECT_EQ(other->BuffFootAnchor(), &foot->transform());
    // One object serves two purposes: hit_anchor1 is the body anchor for buffs and the entry in
    // the hit list.
    EXPECT_EQ(other->BuffBodyAnchor(), &hit->transform());
    EXPECT_EQ(other->AttackAnchor(), &attack->transform());
    EXPECT_EQ(other->BuffHeadAnchor(), &headAnchor->transform());
    ASSERT_EQ(other->HitAnchors().size(), 1u);
    EXPECT_EQ(other->HitAnchors()[0].get(), &hit->transform());
    // A destroyed anchor is looked up again.
    eng::destroy_now(*foot);
    // The cached foot anchor is gone and no other is in the hierarchy, so the new search ends in
    // the fallback to the root.
    EXPECT_EQ(other->BuffFootAnchor(), rigged->transform.get());
}

// Frames last 1/45 s. Had the first knock's timer been left running, it would have ended the
// window after 45 frames, 18 frames into the second run of 27. Instead the flag stays down until a
// full second after the second knock.
TEST_F(UnitModelTest, ASecondKnockRestartsTheOneSecondWindow) {
    auto m = Model();
    Unit(m);
    m->SetKnockedState();
    EXPECT_FALSE(m->CanEffectByKnockForce);
    Frames(27);  // 0.6 s
    m->SetKnockedState();
    Frames(27);  // 1.2 s after the first knock
    EXPECT_FALSE(m->CanEffectByKnockForce);
    Frames(20);  // 1.04 s after the second
    EXPECT_TRUE(m->CanEffectByKnockForce);
}

// Models made from one card must not share skill objects, because the cooldown is stored in the
// skill. With a shared copy one unit's cast would put the other on cooldown too.
TEST_F(UnitModelTest, EachUnitOwnsItsSkillCopies) {
    auto a = Model(), b = Model();
    // Sizes are asserted and not just expected, because the first entries are read right after.
    ASSERT_EQ(a->Skills.size(), 1u);
    ASSERT_EQ(a->AtkSkills.size(), 1u);
    EXPECT_NE(a->Skills[0], b->Skills[0]);
    EXPECT_NE(a->Skills[0], (*card.Skills)[0]);
    EXPECT_NE(a->AtkSkills[0], b->AtkSkills[0]);
    EXPECT_NE(a->CounterAttackSkill, b->CounterAttackSkill);
    EXPECT_NE(a->CounterAttackSkill, card.CounterAttackSkill);
    // Starts a cooldown on one unit only; the other keeps its timer at 0 and the ID copied from
    // the card.
    a->Skills[0]->RefreshCooldown(9);
    EXPECT_EQ(b->Skills[0]->CooldownTimer, 0);
    EXPECT_EQ(b->Skills[0]->ID, 51);
    EXPECT_TRUE(a->CampSkills.empty());
    EXPECT_TRUE(a->Mount.empty());
}

// Covers what OnArmyLoadFinish connects: movement, scene object and a status manager that is known
// by the unit's bid as text. The ramp is not set by loading; it stays 0 until
// SetMaxSpeedReachingDuration is called.
TEST_F(UnitModelTest, LoadingLinksTheSceneAndTheSpeedRamp) {
    auto m = Model();
    auto unit = Unit(m);
    EXPECT_EQ(m->movement->maxSpeedReachingDuration, 0);
    ASSERT_NE(m->StatusManager(), nullptr);
    EXPECT_EQ(m->StatusManager()->id, "10000101");
    EXPECT_EQ(m->StatusManager()->type, StatusModelType::Army);
    EXPECT_EQ(m->gameObject.get(), unit->gameObject.get());
    m->SetMaxSpeedReachingDuration();
    EXPECT_FLOAT_EQ(m->movement->maxSpeedReachingDuration, 0.1f);
    EXPECT_FALSE(m->UnableMove());
    m->SetDynamic(A::IsDizziness, 1);
    EXPECT_TRUE(m->UnableMove());

    auto mounted = Model();
    // Reporting the mount as loaded is enough to count as mounted, even with a null mount. It must
    // come before the ramp is set, since HasMount decides between 0.1 and 3 seconds.
    mounted->OnMountLoadFinish(nullptr);
    Unit(mounted);
    mounted->SetMaxSpeedReachingDuration();
    EXPECT_FLOAT_EQ(mounted->movement->maxSpeedReachingDuration, 3);
    EXPECT_TRUE(mounted->HasMount());
    // A dead mount ends the mounted state although the load report still stands.
    mounted->isMountDead = true;
    EXPECT_FALSE(mounted->HasMount());

    // A mount-card unit takes no scene links.
    auto mount = std::make_shared<BattleMountModel>();
    mount->Initialize(card, attri, "p1", CardFaction::Army1, 0, 7);
    // The same linking steps as for a soldier, so the missing status manager and movement come
    // from the model's type and not from a step left out.
    Unit(mount);
    EXPECT_EQ(mount->StatusManager(), nullptr);
    EXPECT_EQ(mount->movement, nullptr);
    // A default field is -1 in all four members, so an unset one cannot be taken for cell 0.
    EXPECT_EQ(UnitField{}, (UnitField{-1, -1, -1, -1}));
}

}  // namespace
