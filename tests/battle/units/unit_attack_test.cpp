// Normal attacks: readiness, the skill in reach, the coordinate fallback, the
// critical roll and its clip, combos, the archers' ground point, the
// ballistic launch with its rail sounds, personality sounds, synced issues,
// and one attack from IssueAttack to the defender's death.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "cards/SkillAffect.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/KillSceneEffectManager.h"
#include "cards/SkillInfo.h"
#include "engine/audio.h"
#include "presentation/audio/AudioManager.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace unit_testing;
using AA = AnimAction;
using A = AttributeType;

// Runs a normal attack step by step on hand-built units. IssueAttack or IssueAttackCoord picks a
// skill, turns the unit and starts a clip; ProcessAttackStart then stands for the clip's hit
// frame, and ProcessComboEndOne and ProcessAttackEnd for what follows it. The hit frame needs the
// skill chosen by the issue, so the tests keep that order. Skill builds the attack, Pair sets up
// one attacker and one defender, and ArcherLine sets up a pawn archer with its hero. The effect
// pool, the scene effect manager and the audio log are shared objects, so tests clear them or
// count from a saved value where it matters.
class UnitAttackTest : public UnitControllerFixture {
protected:
    // An attack skill of the given first range, ballistic, clips ("," apart)
    // and rail sounds (";" apart, "0" none).
    static std::shared_ptr<SkillInfo> Skill(float maxRange, int ballistic = 0, const std::string& clips = "1,2",
                                            const std::string& sounds = "0", bool needTarget = true) {
        // pre_duration gets one entry for each clip: "1,2" has one comma, so count is 2 and pre
        // becomes "0.3;0.3".
        int count = 1;
        for (char ch : clips) count += ch == ',';
        std::string pre = "0.3";
        for (int i = 1; i < count; ++i) pre += ";0.3";
        char range[32];
        // %g drops trailing zeros, so 8 is written as "8" and 3.5 as "3.5", like a table cell.
        std::snprintf(range, sizeof range, "%g", maxRange);
        // Starts from a complete passive row and replaces only the cells an attack needs, so the
        // base is parsed from a row as usual.
        SkillBase base(testing_support::MakeRow(testing_support::WithCells(
                           skill_rows::Passive(), {{"max_range", range},
                                                   {"ballistic", std::to_string(ballistic)},
                                                   {"attack_action", clips},
                                                   {"pre_duration", pre},
                                                   {"rail_effect", "arrow"},
                                                   {"rail_sound", sounds},
                                                   {"need_target", needTarget ? "1" : "0"}})),
                       SkType::Attack);
        auto skill = std::make_shared<SkillInfo>();
        skill->skType = SkType::Attack;
        // Held as a pointer to const, so a test that wants a different base has to copy it and
        // swap the pointer.
        skill->skBase = std::make_shared<const SkillBase>(base);
        // The blow, physical: the attacker's whole current Strength off the target's Hp.
        auto blow = std::make_shared<BattleLogic::SkillAffect>(testing_support::MakeRow(testing_support::WithCells(
            skill_rows::Affect("541", "100", "2"),
            {{"attri_change_depend_who", "1"},
             {"attri_depend_type", "101"},
             {"attri_change_depend_type", "2"},
             {"damage_type", "2"}})));
        blow->affectParam = "100";
        blow->dmgSrcType = DamageSrcType::AttackDamage;
        // The same blow goes into the grouped list and the flat list, so both views of the skill
        // refer to one object.
        skill->skAffects->push_back({blow});
        skill->allSkAffects->push_back(blow);
        return skill;
    }
    // An attacker at the origin, ready, facing a defender `distance` away along z.
    struct Duel {
        Unit a, d;
    };
    Duel Pair(float distance, std::vector<std::shared_ptr<SkillInfo>> skills) {
        // Tests call Pair in loops with the same ids, so units registered by an earlier pass are
        // cleared first.
        ArmyManager::Clear();
        Duel duel{Make(10000101, CardFaction::Army1), Make(30000101, CardFaction::Army2, CardType::Hero, {0, 0, distance})};
        duel.a.model->AtkSkills = std::move(skills);
        // Set by hand instead of waiting for a cooldown, so the attack can be issued at once.
        duel.a.model->IsAttackReady = true;
        duel.a.model->AttackTarget = duel.d.army;
        return duel;
    }
    // A pawn archer of a living hero's corps, in the fight, its parabola
    // attack issued at a target 30 along z with the ground point (7, 4, 9).
    struct Archers {
        Unit hero, archer, target;
    };
    std::shared_ptr<CorpsServiceLocator> archerCorps;  // what the corps object would own
    Archers ArcherLine() {
        Fighting();
        ArmyManager::Clear();
        Archers line{Make(10000101, CardFaction::Army1), Make(10000102, CardFaction::Army1, CardType::Pawn),
                     Make(30000101, CardFaction::Army2, CardType::Hero, {0, 0, 30})};
        archerCorps = std::make_shared<CorpsServiceLocator>();
        // The cast is unchecked, so the first unit of the line has to be made as a hero.
        archerCorps->model->hero = std::static_pointer_cast<HeroServiceLocator>(line.hero.army);
        line.archer.model->OnCorpsLoadFinish(archerCorps);
        // The range of 50 covers the target at 30, so the issue below picks this skill.
        line.archer.model->AtkSkills = {Skill(50, static_cast<int>(AttackBallistic::Parabola))};
        line.archer.model->IsAttackReady = true;
        line.archer.model->AttackTarget = line.target.army;
        line.archer.model->TargetCoordinate = {7, 4, 9};
        // Issued here so that the tests can go straight to the hit frame with a current skill in
        // place.
        line.archer.ctrl->IssueAttack();
        return line;
    }
};

TEST_F(UnitAttackTest, ADisarmedOrStunnedUnitStaysReadyAndDoesNothing) {
    Fighting();
    for (A flag : {A::IsDisarm, A::IsDizziness}) {
        SCOPED_TRACE(static_cast<int>(flag));
        // The target stands at 2 with a range of 8, so the flag alone can stop the attack.
        Duel duel = Pair(2, {Skill(8)});
        duel.a.model->InitAttribute(flag, 1);
        EXPECT_FALSE(duel.a.ctrl->IsArmyCanAttack());
        duel.a.ctrl->IssueAttack();
        duel.a.ctrl->IssueAttackCoord();
        // Readiness is not used up, so the unit can attack as soon as the flag is gone.
        EXPECT_TRUE(duel.a.model->IsAttackReady);
        EXPECT_EQ(duel.a.model->CurAtkSkill, nullptr);
        EXPECT_TRUE(duel.a.animator->plays.empty());
    }
}

TEST_F(UnitAttackTest, IssueAttackUsesTheFirstSkillInReach) {
    Fighting();
    struct Row {
        float distance;
        int used;  // index of the skill, -1 none
    };
    // Ranges 3 and 8. At 3.5 the first skill still reaches, so reach goes somewhat beyond the
    // plain range; at 5 it does not, and the second is used. At 10 neither reaches, so no skill is
    // set and the unit stays ready.
    for (const Row& row : std::vector<Row>{{5, 1}, {10, -1}, {3.5f, 0}}) {
        SCOPED_TRACE(row.distance);
        auto near = Skill(3), far = Skill(8);
        Duel duel = Pair(row.distance, {near, far});
        duel.a.ctrl->IssueAttack();
        EXPECT_EQ(duel.a.model->CurAtkSkill, row.used < 0 ? nullptr : row.used == 0 ? near : far);
        EXPECT_EQ(duel.a.model->IsAttackReady, row.used < 0);
    }
}

TEST_F(UnitAttackTest, IssueAttackCoordFallsBackToTheLongestRangeFirstOfEquals) {
    Fighting();
    struct Row {
        const char* name;
        std::vector<float> ranges;
        float z;
        int used;
    };
    // Unlike IssueAttack, a point out of reach still gets an attack. With {3, 8, 5} and z 50
    // nothing reaches, so the 8 at index 1 wins. With {2, 8, 8} the later 8 does not replace the
    // earlier one, and with {0, 0} the choice stays at index 0.
    for (const Row& row : std::vector<Row>{{"the first in reach", {3, 8}, 2, 0},
                                           {"the second in reach", {3, 8}, 6, 1},
                                           {"none in reach: the longest", {3, 8, 5}, 50, 1},
                                           {"equal longest: the first", {2, 8, 8}, 50, 1},
                                           {"no range positive: the first", {0, 0}, 50, 0}}) {
        SCOPED_TRACE(row.name);
        std::vector<std::shared_ptr<SkillInfo>> skills;
        for (float r : row.ranges) skills.push_back(Skill(r));
        // The defender stands at 100, out of reach of these skills, so the choice can come only
        // from the coordinate.
        Duel duel = Pair(100, skills);
        duel.a.model->TargetCoordinate = {0, 0, row.z};
        duel.a.ctrl->IssueAttackCoord();
        EXPECT_EQ(duel.a.model->CurAtkSkill, skills[row.used]);
    }
    Duel none = Pair(1, {});
    none.a.ctrl->IssueAttackCoord();
    EXPECT_TRUE(none.a.model->IsAttackReady) << "no attack skills, no attack";
}

TEST_F(UnitAttackTest, AttackTurnsLocksTheAIAndRestartsTheCooldown) {
    Fighting();
    Duel duel = Pair(5, {Skill(8)});
    // The heights 3 and 9 differ on purpose. The offset (4, 6, 4) becomes (4, 0, 4) on the ground,
    // so x and z of the direction must match and y must be 0.
    duel.a.movement->position = {0, 3, 0};
    duel.d.movement->position = {4, 9, 4};
    // A value other than zero, so that the reset by the attack can be seen.
    duel.a.model->AttackTimer = 0.7f;
    duel.a.ctrl->IssueAttack();
    EXPECT_NEAR(duel.a.movement->direction.x, duel.a.movement->direction.z, 1e-5) << "toward the target on the ground";
    EXPECT_NEAR(duel.a.movement->direction.y, 0, 1e-5);
    EXPECT_EQ(duel.a.model->AttackTimer, 0);
    EXPECT_FALSE(duel.a.model->IsAttackReady);
    EXPECT_EQ(duel.a.ai->suspendCount, 1);
    EXPECT_TRUE(duel.a.movement->isFreeze);
    // A skill without a target aims at the target coordinate.
    Duel coord = Pair(5, {Skill(8, 0, "1,2", "0", false)});
    coord.a.model->TargetCoordinate = {-6, 0, 0};
    coord.a.ctrl->IssueAttack();
    EXPECT_LT(coord.a.movement->direction.x, 0);
    EXPECT_NEAR(coord.a.movement->direction.z, 0, 1e-5);
}

TEST_F(UnitAttackTest, ACriticalHitAlwaysPlaysClipOne) {
    Fighting();
    struct Row {
        const char* name;
        float crit, critToCavalry;
        bool cavalryTarget;
        bool isCrit;
    };
    // Chances of 0 and 100 make the critical roll certain either way. The cavalry bonus is tested
    // with and without a cavalry target, since it must count only against cavalry.
    for (const Row& row : std::vector<Row>{{"no crit", 0, 0, false, false},
                                           {"always crit", 100, 0, false, true},
                                           {"crit against cavalry", 0, 100, true, true},
                                           {"cavalry bonus on foot", 0, 100, false, false}}) {
        SCOPED_TRACE(row.name);
        // The skill's clips are 3 and 4, so clip 1 can come only from the critical rule.
        auto skill = Skill(8, 0, "3,4");
        Duel duel = Pair(5, {skill});
        duel.a.model->InitAttribute(A::CritRatio, row.crit);
        duel.a.model->InitAttribute(A::CritRatioIncToCavalry, row.critToCavalry);
        if (row.cavalryTarget) duel.d.model->ArmyType = ::ArmyType::Cavalry;
        duel.a.ctrl->IssueAttack();
        EXPECT_EQ(skill->IsCrit, row.isCrit);
        EXPECT_EQ(duel.a.skills->critCount, row.isCrit ? 1 : 0);
        ASSERT_EQ(duel.a.animator->plays.size(), 1u);
        const auto [action, clip] = duel.a.animator->plays[0];
        EXPECT_EQ(action, AA::Attack);
        if (row.isCrit) {
            EXPECT_EQ(clip, 1);
        } else {
            // Without a critical hit either of the skill's clips may be chosen, so both are
            // accepted.
            EXPECT_TRUE(clip == 3 || clip == 4) << clip;
        }
    }
}

TEST_F(UnitAttackTest, ASkillWithoutClipsPlaysThePlainAttack) {
    Fighting();
    auto skill = Skill(8);
    // The base is shared and const, so a copy is emptied and put in its place.
    auto bare = std::make_shared<SkillBase>(*skill->skBase);
    bare->AtkActionLst.clear();
    skill->skBase = bare;
    Duel duel = Pair(5, {skill});
    duel.a.ctrl->IssueAttack();
    // With no clip to choose from, the attack falls back to clip 2 instead of indexing an empty
    // list.
    EXPECT_EQ(duel.a.animator->plays.back(), (std::pair{AA::Attack, 2}));
}

TEST_F(UnitAttackTest, ComboHitsPushTheTimerBackAndAGoneTargetEndsTheAttack) {
    Fighting();
    auto skill = Skill(8, 0, "5");
    Duel duel = Pair(5, {skill});
    // The issue sets the timer to 0. With Agile 2 a combo hit then moves it to -0.5, so the next
    // attack waits longer to make up for the extra hit.
    duel.a.model->InitAttribute(A::Agile, 2);
    duel.a.ctrl->IssueAttack();
    duel.a.ctrl->ProcessComboEndOne();
    EXPECT_FLOAT_EQ(duel.a.model->AttackTimer, -0.5f);
    EXPECT_EQ(skill->ActionIndex, 1);
    EXPECT_EQ(duel.a.ai->resumeCount, 0);
    // The next combo step finds its target dead, so it ends the attack: the AI resumes and
    // ActionIndex stays at 1.
    duel.d.model->IsDead = true;
    duel.a.ctrl->ProcessComboEndOne();
    EXPECT_EQ(duel.a.ai->resumeCount, 1) << "the target died: the AI resumes at once";
    EXPECT_EQ(skill->ActionIndex, 1);
    // The end of the clip resumes the AI again, even though the broken combo has already done so.
    duel.a.ctrl->ProcessAttackEnd();
    EXPECT_EQ(duel.a.ai->resumeCount, 2);
}

TEST_F(UnitAttackTest, TheBallisticStartsAtTheAttackAnchorAndCarriesTheParameter) {
    // One Renderer in the template, which is why one recorded effect is expected further down.
    File("BuildOut/Art/Effect_q41/arrow.prefab",
         R"({"format":"zr.template/1","root":{"name":"arrow","components":[{"type":"Renderer"}]}})");
    Fighting();
    auto skill = Skill(8, 1, "1,2", "s1;s2");
    Duel duel = Pair(5, {skill});
    // The launch point is looked up by this exact name, spelled as here. The height of 12 appears
    // again in _originalPosition, which sets it apart from the unit's own origin.
    auto anchor = eng::SceneObject::create("attak_anchor", &duel.a.go->transform());
    anchor->transform().set_local_position({0, 12, 0});
    // The manager is shared, so effects recorded earlier would spoil the count below.
    KillSceneEffectManager::Inst().Clear();
    FieldSound();
    Sound("BuildOut/Sounds/Sfx_Skill/s1.asset", "s1");
    Sound("BuildOut/Sounds/Sfx_Skill/s2.asset", "s2");
    duel.a.ctrl->IssueAttack();
    // Three hits of a combo: two rail sounds. The straight shot without a
    // speed lands at its first tick (its start is already as far from the
    // attacker as the target), so one object serves the three hits.
    for (int hit = 0; hit < 3; ++hit) {
        duel.a.ctrl->ProcessAttackStart(duel.d.army, "0;1");
        // Moves ActionIndex to the next hit, and with it the rail sound. Hits 0 and 1 use s1 and
        // s2, and hit 2 has no sound left in the list.
        if (hit < 2) duel.a.ctrl->ProcessComboEndOne();
        // Lets the shot land and go back to the pool before the next hit, which can then reuse it.
        FramesFor(0.05f);
    }
    const auto* effects = BattleEffectWithCtrlPool::GetInstance().IdleEffects("BuildOut/Art/Effect_q41/arrow.prefab");
    ASSERT_TRUE(effects);
    // A single idle object after three hits shows the reuse; without it the pool would hold more.
    ASSERT_EQ(effects->size(), 1u);
    const AttackEffectBase& first = *effects->front();
    EXPECT_EQ(first.gameObject->name(), "AttackEffect_unit10000101");
    EXPECT_EQ(first._target, duel.d.army);
    EXPECT_EQ(first._casterBid, 10000101);
    EXPECT_EQ(first._animationParam, "0;1");
    EXPECT_EQ(first._skInfo, skill);
    EXPECT_EQ(first._originalPosition, (eng::Vec3{0, 12, 0})) << "launched at the anchor";
    EXPECT_TRUE(first._isReached && first._hasDestroy);
    EXPECT_EQ(first.gameObject->transform().position(), (eng::Vec3{-10000, -15000, 0})) << "parked once back";
    EXPECT_EQ(KillSceneEffectManager::Inst().attackEffectCount(), 1u) << "one renderer, recorded once";
    // Gives the requested sounds time to start before they are counted.
    Frames(5);
    EXPECT_EQ(Plays("s1"), 1) << "through the battle's sound";
    EXPECT_EQ(Plays("s2"), 1);
}

// The battle's limiter: at most two starts of one sound per 500 ms of battle time.
TEST_F(UnitAttackTest, RailSoundsOfManyShotsAtOnceAreLimitedByTheBattlesSound) {
    File("BuildOut/Art/Effect_q41/arrow.prefab",
         R"({"format":"zr.template/1","root":{"name":"arrow","components":[{"type":"Renderer"}]}})");
    Fighting();
    FieldSound();
    Sound("BuildOut/Sounds/Sfx_Skill/s1.asset", "s1");
    auto skill = Skill(8, 1, "1", "s1");
    Duel duel = Pair(5, {skill});
    duel.a.ctrl->IssueAttack();
    for (int shot = 0; shot < 3; ++shot) {
        // Back to the first hit, so that each of the three shots asks for s1. No frame runs
        // between them, so they fall at the same battle time.
        skill->ActionIndex = 0;
        duel.a.ctrl->ProcessAttackStart(duel.d.army, "0;1");
    }
    Frames(5);
    EXPECT_EQ(Plays("s1"), 2) << "the third start within 500 ms is dropped";
}

TEST_F(UnitAttackTest, PawnArchersShootAtTheGroundPointWhileTheirHeroLives) {
    // Only the null effect is provided. It stands in for the arrow, so the volley still has an
    // object to carry its data.
    Prefab("BuildOut/Art/Effect_q41/NullEffect", "NullEffect");
    auto [hero, archer, target] = ArcherLine();
    archer.ctrl->ProcessAttackStart(target.army, "0;1");
    // The arrow template is missing here: the pool's null effect carries the shot.
    const auto* effects = BattleEffectWithCtrlPool::GetInstance().IdleEffects(BattleEffectWithCtrlPool::kNullEffect);
    ASSERT_TRUE(effects);
    // No frame has run since the hit frame, so the null effect's flight is already over and back
    // in the pool when ProcessAttackStart returns.
    ASSERT_EQ(effects->size(), 1u);
    const auto shot = effects->front();
    EXPECT_EQ(shot->_target, nullptr) << "the ground point carries no unit";
    // The coordinate (7, 4, 9) is put on the ground, so its height of 4 becomes 0.
    EXPECT_EQ(shot->_targetPos, (eng::Vec3{7, 0, 9}));
    EXPECT_EQ(target.model->Hp.get(), 1000) << "the ground point is hit, not the unit";

    // The ground point is used only while the corps' hero lives. The same hit frame is run again
    // with nothing else changed.
    hero.model->IsDead = true;
    archer.ctrl->ProcessAttackStart(target.army, "0;1");
    // The missing template's null effect is reused: the waiting one went out and came back.
    ASSERT_EQ(effects->size(), 1u);
    EXPECT_EQ(effects->back(), shot);
    EXPECT_EQ(shot->_target, target.army) << "a hero gone: the archer aims at its target again";
}

TEST_F(UnitAttackTest, WithoutTheNullEffectAPawnArchersVolleyIsDroppedWithTheLoadersError) {
    // The battle's packs lack the null effect: nothing carries the ground point.
    auto [hero, archer, target] = ArcherLine();
    // Errors logged while the line was set up must not count toward the one expected below.
    log->clear();
    archer.ctrl->ProcessAttackStart(target.army, "0;1");
    // No flight was started: none under way, none back in the pool.
    EXPECT_TRUE(AttackEffectBase::LiveFlights().empty());
    // HasInstance is asked first, so the check also holds when no pool has been created.
    EXPECT_FALSE(BattleEffectWithCtrlPool::HasInstance() && BattleEffectWithCtrlPool::GetInstance().IdleCount() > 0);
    // Not silent: every dropped volley names the missing template at error level.
    EXPECT_GE(log->count(eng::LogLevel::Error, "资源加载失败: BuildOut/Art/Effect_q41/NullEffect"), 1);
    EXPECT_EQ(target.model->Hp.get(), 1000);
}

TEST_F(UnitAttackTest, PersonalitySoundsAndSyncedIssues) {
    Sound("BuildOut/Sounds/SFX_Personality/hey.asset", "hey");
    Sound("BuildOut/Sounds/SFX_Personality/ho.asset", "ho");
    Unit u = Make(10000101, CardFaction::Army1);
    u.model->PersonalitySfx = "hey;ho";
    // Loading splits the text at ";" into the list that PlayPersonalitySfx draws from.
    u.ctrl->OnArmyLoadFinish(u.army);
    EXPECT_EQ(u.ctrl->personalitySfxs(), (std::vector<std::string>{"hey", "ho"}));
    const size_t before = eng::audio::played().size();
    u.ctrl->PlayPersonalitySfx();
    Frames(2);
    // One call plays one sound. Which of the two it is may vary, so both names are accepted.
    ASSERT_EQ(eng::audio::played().size(), before + 1);
    const std::string& clip = eng::audio::played().back().clip;
    EXPECT_TRUE(clip == "hey" || clip == "ho") << clip;

    auto skill = Skill(3);
    auto targets = std::make_shared<TargetLists>(TargetLists{{u.army}});
    // The controller hands the issue on to the skill controller. The checks compare pointers, so
    // the skill and target lists must arrive as the same objects.
    u.ctrl->ExcuteSyncIssue(skill, targets, {1, 2, 3}, {4, 5, 6});
    ASSERT_EQ(u.skillCtrl->netIssues.size(), 1u);
    EXPECT_EQ(u.skillCtrl->netIssues[0].first, skill);
    EXPECT_EQ(u.skillCtrl->netIssues[0].second, targets);
}

TEST_F(UnitAttackTest, OneAttackFromIssueToTheDefendersDeath) {
    Fighting();
    Duel duel = Pair(5, {Skill(8, 0, "2")});
    // Strength 150 against 100 Hp leaves -50, so the blow kills and Hp is not stopped at 0.
    duel.a.model->InitAttribute(A::Strength, 150);
    duel.a.model->InitAttribute(A::AtkVampireRatio, 10);
    duel.d.model->SetDynamic(A::Hp, 100);
    // Below full health: a heal never goes past MaxHp.
    duel.a.model->SetDynamic(A::Hp, 900);
    auto deaths = std::make_shared<std::vector<std::pair<int, int>>>();
    BGame::EventSystem().AddEventListener(BEventID::ArmyDead, eng::Delegate<void(IParam*)>([deaths](IParam* p) {
                                              auto* r = static_cast<ArmyDeadEvtParam*>(p);
                                              deaths->push_back({r->victimBID, r->casterBID});
                                          }),
                                          deaths);
    duel.a.ctrl->IssueAttack();
    EXPECT_EQ(duel.a.animator->plays.back(), (std::pair{AA::Attack, 2}));
    // The animator's events: the hit frame, then the clip's end.
    duel.a.ctrl->ProcessAttackStart(duel.a.model->AttackTarget, "0;1");
    EXPECT_EQ(duel.d.model->GetDynamic(A::Hp), 100) << "the blow lands at the flight's first tick";
    FramesFor(0.05f);
    EXPECT_EQ(duel.d.model->GetDynamic(A::Hp), -50);
    EXPECT_TRUE(duel.d.model->IsDead);
    EXPECT_EQ(duel.d.animator->plays.back(), (std::pair{AA::Dead, 1}));
    EXPECT_EQ(*deaths, (std::vector<std::pair<int, int>>{{30000101, 10000101}}));
    // 10 percent of the full blow of 150 is 15. It is not cut to the 100 Hp the defender had left.
    EXPECT_EQ(duel.a.model->GetDynamic(A::Hp), 900 + 15) << "lifesteal of the hit";
    // The defender was the only unit on its side, so its death also decides the battle.
    EXPECT_EQ(field->BResult(), BattleResult::VICTORY);
    duel.a.ctrl->ProcessAttackEnd();
    EXPECT_EQ(duel.a.ai->resumeCount, 1);
    // Run after the attack has ended to show that a dead target still leads to a resume and not to
    // another hit.
    duel.a.ctrl->ProcessComboEndOne();
    EXPECT_EQ(duel.a.ai->resumeCount, 2) << "a dead target ends a combo";
}

}  // namespace
