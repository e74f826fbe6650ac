// Battle-field skills: the sorting and the casts at the start, the caster-less
// trigger engine seen from the world origin, and the skill registry's life
// (fresh after Clear, banners leaving with their hero, cooldown restarts).
// Casts are read from the statuses their Immediate delivery requests on the
// units (a recording status handler on each watched unit).
#include <memory>
#include <string>
#include <vector>

#include "cards/SkillAffect.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/skills/SkillControllerWithoutCaster.h"
#include "battle/skills/SkillHandlerWithoutCaster.h"
#include "battle/skills/SkillManager.h"
#include "engine/error.h"
#include "framework/ObjectPoolManager.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/battle/fake_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using testing_support::FakeStatusHandler;
using SkillRef = std::shared_ptr<SkillInfo>;
using Kind = SkillTrigger;

// Checks how skills that belong to the battle field and not to a unit are sorted, triggered and
// aimed, and how the skill registry is cleared and refilled. A test registers its skills in
// SkillManager and then builds a BattleFieldSkillManager, which sorts what it finds when
// constructed, so skills have to be added first. Triggers come as events sent by Dead and Damage,
// as time passing, or as direct calls to the manager and its controller. Watched puts a recording
// handler on a hero, and the entries it collects are the casts that reached that hero.
class BattleFieldSkillTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        // The templates are on disk before Fighting() is called.
        testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
        Fighting();
    }

    // A Strength Add of 5, always hitting.
    static std::shared_ptr<SkillAffect> Row() {
        auto row = std::make_shared<SkillAffect>(testing_support::MakeRow(skill_rows::Affect("5", "101", "1")));
        row->affectParam = "5";
        return row;
    }
    // A battle-field skill (a Passive instance of a BattleField definition),
    // Immediate, aimed at the enemies (RedCamp) within 1000 of the origin.
    static SkillRef FieldSkill(Kind kind, const std::string& param = "", float cd = 0) {
        // Static, so IDs run on from 9801 across the tests and no two skills made here share one.
        // Comparisons through Ids rest on that.
        static int next = 9800;
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Passive);
        base->skType = SkType::BattleField;
        base->ID = ++next;
        base->SkillTrigger = kind;
        base->TriggerParameter = param;
        base->CD = cd;
        // With no action to wait for and an Immediate issue, a cast is delivered within the call
        // that triggers it, so tests can count right after an event.
        base->IsNeedAction = false;
        base->IssueType = SkIssueType::Immediate;
        base->skillTargets = {SkillTargets::EnemiesSurroundMe};
        base->MaxRange = {1000};
        base->MinRange = {0};
        base->Radius = {0};
        base->MaxTargetsNumber = {0};
        base->sIssueEffect.clear();
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = SkType::Passive;
        // One group with one row gives one status request per unit reached, so the size of
        // Applies() is a number of casts.
        info->skAffects->push_back({Row()});
        return info;
    }
    // An enemy hero at `at` whose statuses are recorded.
    std::shared_ptr<FakeStatusHandler> Watched(eng::Vec3 at, int cell, ArmyRef* unit = nullptr) {
        // cell also serves as the deck position, so the heroes of one test need different numbers.
        // Casts made before the handler is installed are not recorded.
        auto hero = Corps(CardFaction::Army2, 0, cell, at, 1001, cell).hero;
        if (unit) *unit = hero;
        return FakeStatusHandler::Install(*hero->model());
    }
    // Sends the event alone. The unit is not killed, so the same one can be the victim in several
    // cases.
    static void Dead(int victim, int caster) {
        auto p = BEventParam::ArmyDeadParam();
        p->victimBID = victim;
        p->casterBID = caster;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
    }
    // Announces damage without taking Hp. The 10 is fixed, as the tests vary who hits whom and not
    // how hard.
    static void Damage(int victim, int caster, DamageSrcType src) {
        auto p = BEventParam::AfterArmyDmgParam();
        p->victimBID = victim;
        p->casterBID = caster;
        p->damage = 10;
        p->dmgSrcType = src;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
    }
    // Keeps the order, so comparing two results also compares the order of the skills.
    static std::vector<int> Ids(const std::vector<SkillRef>& skills) {
        std::vector<int> ids;
        for (const auto& s : skills) ids.push_back(s->ID);
        return ids;
    }
    static int Bid(const ArmyRef& unit) { return unit->model()->Bid; }
};

// Used where an event needs a unit's bid but the battle field itself is the killer, the victim or
// the source.
constexpr int kFieldBid = BFConst::BattleFieldSkillCasterBid;

TEST_F(BattleFieldSkillTest, OnStartTriggersGoToTheStartListTheRestInBattleAndNothingBeforeTheBattle) {
    auto start = FieldSkill(Kind::OnBattleStart), before = FieldSkill(Kind::BeforeBattleStart);
    auto perSecond = FieldSkill(Kind::PerSecond), kill = FieldSkill(Kind::FriendKillArmy);
    // Added with the two kinds interleaved, so each list has to pick out its own and still keep
    // the order of registration.
    for (const auto& s : {perSecond, start, kill, before}) SkillManager::Inst().AddBattleFieldSkill(s);
    ArmyRef red;
    auto watched = Watched({}, 1, &red);

    BattleFieldSkillManager manager;
    // BeforeBattleStart lands here beside OnBattleStart, which is what leaves the before-battle
    // list empty.
    EXPECT_EQ(Ids(manager.onBattleStartSkills()), Ids({start, before}));
    EXPECT_EQ(Ids(manager.inBattleSkills()), Ids({perSecond, kill}));
    EXPECT_TRUE(manager.beforeBattleSkills().empty());
    ASSERT_TRUE(manager.skillHandler());
    EXPECT_EQ(manager.skillHandler()->bid(), kFieldBid);
    EXPECT_EQ(Ids(manager.skillHandler()->Skills()), Ids({perSecond, kill}));
    EXPECT_TRUE(manager.skillHandler()->inUpdateList());
    ASSERT_TRUE(manager.gameObject);
    EXPECT_EQ(manager.gameObject->name(), "BattleFieldSkillManager");
    EXPECT_EQ(manager.transform->position(), (eng::Vec3{}));

    manager.CheckNeedIssueBattleFieldSkillBeforeBattleStart(red);
    EXPECT_TRUE(watched->Applies().empty()) << "the before-battle list is empty";
    // The unit is noted although there was no skill to cast on it.
    EXPECT_EQ(manager.beforeBattleUnits.size(), 1u);

    // The clear reaches further than the manager: the field skills leave SkillManager too. The
    // handler object stays reachable afterwards and is taken off the update list.
    manager.OnClear();
    EXPECT_TRUE(manager.onBattleStartSkills().empty());
    EXPECT_TRUE(manager.inBattleSkills().empty());
    EXPECT_TRUE(SkillManager::Inst().GetBattleFieldSkill().empty());
    EXPECT_FALSE(manager.skillHandler()->inUpdateList());
    EXPECT_FALSE(manager.skillController()->transform) << "the controller let the anchor go";
}

TEST_F(BattleFieldSkillTest, WithoutInBattleSkillsThereIsNoTriggerEngine) {
    SkillManager::Inst().AddBattleFieldSkill(FieldSkill(Kind::OnBattleStart));
    BattleFieldSkillManager manager;
    // The engine is made for in-battle skills, and a start skill is none. The controller is there
    // all the same, and OnClear has to work without an engine.
    EXPECT_FALSE(manager.skillHandler());
    ASSERT_TRUE(manager.skillController());
    manager.OnClear();
    EXPECT_TRUE(manager.onBattleStartSkills().empty());
}

TEST_F(BattleFieldSkillTest, EachStartCallCastsEveryStartSkillAgainOnTheUnitsMatchingThen) {
    auto start = FieldSkill(Kind::OnBattleStart), before = FieldSkill(Kind::BeforeBattleStart);
    for (auto* s : {&start, &before}) {
        // skBase is shared as const, so the cast is needed to change the definition in place. It
        // is done before the skill is registered.
        auto base = std::const_pointer_cast<SkillBase>((*s)->skBase);
        base->skillTargets = {SkillTargets::BattleField_AllHero};
    }
    SkillManager::Inst().AddBattleFieldSkill(start);
    SkillManager::Inst().AddBattleFieldSkill(before);
    auto first = Watched({}, 1);
    BattleFieldSkillManager manager;
    manager.CheckNeedIssueBattleFieldSkillOnBattleStart();
    EXPECT_EQ(first->Applies().size(), 2u) << "both start skills";

    // The second call brings the first hero to 2 + 2 = 4 and gives the newcomer 2. Targets are
    // looked up at each call, and a start skill is not used up by being cast.
    auto second = Watched({40, 0, 0}, 2);
    manager.CheckNeedIssueBattleFieldSkillOnBattleStart();
    EXPECT_EQ(first->Applies().size(), 4u);
    EXPECT_EQ(second->Applies().size(), 2u) << "the hero that came later";
}

TEST_F(BattleFieldSkillTest, KillsByArmy1AndByTheBattleFieldCountAsFriendKillsAndDeathsAreMeasuredFromTheOrigin) {
    auto friendKill = FieldSkill(Kind::FriendKillArmy);
    auto selfKill = FieldSkill(Kind::SelfKillArmy);
    auto inRange = FieldSkill(Kind::ArmyDeadInRange, "10");
    SkillManager::Inst().AddBattleFieldSkill(friendKill);
    SkillManager::Inst().AddBattleFieldSkill(selfKill);
    SkillManager::Inst().AddBattleFieldSkill(inRange);
    // The watched hero is far from every unit but 5 from the origin; the
    // other two stand together 300 away.
    ArmyRef near, blue, red;
    // At 5 from the origin the hero is well inside the 1000 that the field skills reach, so a cast
    // of whichever of the three skills shows up on it.
    auto watched = Watched({5, 0, 0}, 1, &near);
    blue = Corps(CardFaction::Army1, 0, 1, {300, 0, 0}, 1001, 1).hero;
    red = Corps(CardFaction::Army2, 0, 2, {300, 0, 5}, 1001, 2).hero;
    BattleFieldSkillManager manager;
    auto casts = [&] { return watched->Applies().size(); };

    struct Case {
        const char* name;
        int victim, killer;
        size_t casts;
    };
    // Deaths 300 away are outside the range of 10, so there the killer alone decides. In the
    // fourth case the distance of 5 fits, while an Army2 killer adds nothing. The last case has
    // the same victim, but a killer that can't be found stops even the range trigger.
    const Case cases[] = {
        {"an Army1 unit kills far away: FriendKillArmy", Bid(red), Bid(blue), 1},
        {"an Army2 unit kills: nothing", Bid(blue), Bid(red), 0},
        {"the battle field kills far away: FriendKillArmy and SelfKillArmy", Bid(red), kFieldBid, 2},
        {"a death 5 from the origin by Army2: ArmyDeadInRange", Bid(near), Bid(red), 1},
        {"a death by a unit that is gone: no pass at all", Bid(near), 12345, 0},
    };
    for (const auto& c : cases) {
        // Casts add up over the cases, so each is judged by its difference. With a CD of 0 a skill
        // can fire again in the next case.
        const size_t before = casts();
        Dead(c.victim, c.killer);
        EXPECT_EQ(casts() - before, c.casts) << c.name;
    }
}

TEST_F(BattleFieldSkillTest, SufferedDamageNeverFiresAndDamageByTheBattleFieldCountsAsIssued) {
    auto suffered = FieldSkill(Kind::OnSufferedDamage);
    auto issued = FieldSkill(Kind::OnIssuedAttacke);
    SkillManager::Inst().AddBattleFieldSkill(suffered);
    SkillManager::Inst().AddBattleFieldSkill(issued);
    ArmyRef red;
    auto watched = Watched({}, 1, &red);
    auto blue = Corps(CardFaction::Army1, 0, 1, {50, 0, 0}).hero;
    BattleFieldSkillManager manager;

    // Unlike a kill, damage dealt by an Army1 unit is not credited to the battle field. Its own
    // bid has to be the source, as in the last call of this test.
    Damage(Bid(red), Bid(blue), DamageSrcType::AttackDamage);
    Damage(kFieldBid, Bid(blue), DamageSrcType::AttackDamage);
    EXPECT_TRUE(watched->Applies().empty()) << "nobody damages the battle field, and a unit's attack is not its own";
    Damage(Bid(red), kFieldBid, DamageSrcType::AttackDamage);
    EXPECT_EQ(watched->Applies().size(), 1u) << "OnIssuedAttacke only";
}

TEST_F(BattleFieldSkillTest, PerSecondIgnoresTheCooldownAndThePauseStopsOnlyThePerSecondPass) {
    auto perSecond = FieldSkill(Kind::PerSecond, "", 100);
    // With a CD of 100 and 50 left, a pass that looked at the cooldown would cast nothing in the 3
    // s below.
    perSecond->CooldownTimer = 50;
    auto kill = FieldSkill(Kind::FriendKillArmy);
    SkillManager::Inst().AddBattleFieldSkill(perSecond);
    SkillManager::Inst().AddBattleFieldSkill(kill);
    ArmyRef red;
    auto watched = Watched({}, 1, &red);
    BattleFieldSkillManager manager;
    auto& handler = *manager.skillHandler();
    // The per-second timer is expected to run once the start of the battle is announced on the
    // bus.
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    ASSERT_TRUE(handler.hasTimer());

    // Three whole seconds and a margin of 0.05 s, so the third pass is inside and a fourth is not.
    FramesFor(3.05f);
    EXPECT_EQ(watched->Applies().size(), 3u) << "every second, whatever the CD";
    EXPECT_FLOAT_EQ(perSecond->CooldownTimer, 50.f) << "no cooldown counted or restarted";

    handler.SetIsPauseSkillCD(true);
    FramesFor(2.f);
    EXPECT_EQ(watched->Applies().size(), 3u) << "paused";
    // The field as killer fires FriendKillArmy once while the pause is on: 3 + 1 = 4.
    Dead(Bid(red), kFieldBid);
    EXPECT_EQ(watched->Applies().size(), 4u) << "the event passes go on";

    // Unpaused first, so the silence that follows comes from OnClear and not from the pause.
    handler.SetIsPauseSkillCD(false);
    manager.OnClear();
    EXPECT_FALSE(handler.hasTimer());
    FramesFor(2.f);
    Dead(Bid(red), kFieldBid);
    EXPECT_EQ(watched->Applies().size(), 4u) << "cleared: off the bus, no loop";
}

TEST_F(BattleFieldSkillTest, TheCasterLessEngineTakesNoUnit) {
    auto hero = Corps(CardFaction::Army1, 0).hero;
    auto anchor = eng::SceneObject::create("anchor");
    auto ctrl = std::make_shared<SkillControllerWithoutCaster>(eng::Ref<eng::Transform>(&anchor->transform()));
    // The hero in the third place is what Create refuses: this engine acts from a bid and an
    // anchor, and a unit handed to it is an error and not ignored.
    EXPECT_THROW(SkillHandlerWithoutCaster::Create(kFieldBid, ctrl, hero, ctrl->transform, {}), eng::NotSupportedError);
}

TEST_F(BattleFieldSkillTest, TheCasterLessControllerLooksTargetsUpAroundTheOriginAndDeliversActionSkillsAtOnce) {
    auto watched = Watched({30, 0, 0}, 1);
    auto far = Watched({3000, 0, 0}, 2);
    BattleFieldSkillManager manager;
    auto& ctrl = *manager.skillController();

    auto skill = FieldSkill(Kind::PerSecond);
    // There is no unit to play the action this asks for, so the skill has to go out in the same
    // call and curSkill has to be empty afterwards.
    std::const_pointer_cast<SkillBase>(skill->skBase)->IsNeedAction = true;
    // Null target lists make the controller look the targets up itself. 30 is within the 1000 of
    // the skill, 3000 is not.
    ctrl.OnNetIssueSkill(skill, nullptr);
    EXPECT_EQ(watched->Applies().size(), 1u) << "delivered, not left pending";
    EXPECT_TRUE(far->Applies().empty()) << "out of range of the origin";
    EXPECT_FALSE(ctrl.curSkill());

    // Emptied so that the messages found below come from the calls below. Null input is logged as
    // an error and the call returns.
    log->clear();
    ctrl.OnNetIssueSkill(nullptr, nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! 响应技能同步参数校验失败！技能或目标信息为空"));
    ctrl.CreateIssueMissileFX(nullptr, nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "CreateIssueMissileFX：流程校验失败！技能处理流程中断！"));
    // This controller has no delivery for Lock. It warns with the type's number, 5, and casts
    // nothing, so the count below stays at 1.
    std::const_pointer_cast<SkillBase>(skill->skBase)->IssueType = SkIssueType::Lock;
    ctrl.OnNetIssueSkill(skill, nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未定义此技能释放类型：5"));
    EXPECT_EQ(watched->Applies().size(), 1u);
}

TEST_F(BattleFieldSkillTest, ADirectiveFieldSkillAimsFromTheAnchorAlongItsForward) {
    Prefab("BuildOut/Art/Effect_q41/NullEffect", "NullEffect");
    // Taken once and given back, so that the cast below draws the same pooled object. Its position
    // then tells where the skill aimed.
    auto aim = BFUtils::FetchFXPrefab("BuildOut/Art/Effect_q41/NullEffect");
    ASSERT_TRUE(aim);
    ObjectPoolManager::DestroyPooled(aim);
    BattleFieldSkillManager manager;
    manager.transform->set_position({5, 0, 0});
    // A quarter turn about y makes forward point along x, so the aim is at 5 + 30 = 35 in x and 0
    // in z.
    manager.transform->set_rotation(eng::quat_from_euler({0, 90, 0}));
    auto skill = FieldSkill(Kind::PerSecond);
    auto base = std::const_pointer_cast<SkillBase>(skill->skBase);
    base->IssueType = SkIssueType::Directive;
    base->MaxRange = {30};
    // The lists are not null but hold one empty group, so no target can supply the aim and it has
    // to come from the anchor.
    manager.skillController()->OnNetIssueSkill(
        skill, std::make_shared<SkillControllerWithoutCaster::TargetLists>(SkillControllerWithoutCaster::TargetLists{{}}));
    const eng::Vec3 at = aim->transform().position();
    EXPECT_NEAR(at.x, 35.f, 1e-3f);
    EXPECT_NEAR(at.z, 0.f, 1e-3f);
}

TEST_F(BattleFieldSkillTest, ACustomFieldSkillReachesItsClassWithoutACaster) {
    BattleFieldSkillManager manager;
    auto skill = FieldSkill(Kind::PerSecond);
    auto base = std::const_pointer_cast<SkillBase>(skill->skBase);
    base->IssueType = SkIssueType::Custom;
    // The part of params before the semicolon names the class, as Nothing gives Custom_Nothing. A
    // name without a class ends in a logged error and not in an exception.
    struct Case {
        const char* params;
        eng::LogLevel level;
        std::string text;
    } cases[] = {
        // Every custom skill needs a caster unit: the battle field's end at once.
        {"Halo;", eng::LogLevel::Error, "custom skill without a caster unit, ended: "},
        {"Drain;1", eng::LogLevel::Error, "custom skill without a caster unit, ended: "},
        {"Nothing;", eng::LogLevel::Error, "Error:反射获取CustomSkill失败！脚本名：BattleLogic.Custom_Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        base->IssueTypeParams = c.params;
        log->clear();
        manager.skillController()->OnNetIssueSkill(
            skill, std::make_shared<SkillControllerWithoutCaster::TargetLists>(SkillControllerWithoutCaster::TargetLists{{}}));
        bool heard = false;
        // Matches the beginning of the text, since a message may go on with details after it.
        for (const auto& e : log->entries()) heard = heard || (e.level == c.level && e.text.rfind(c.text, 0) == 0);
        EXPECT_TRUE(heard);
    }
}

// ------------------------------------------------------------ the registry

TEST_F(BattleFieldSkillTest, AClearedRegistryIsFreshAndListensAgainAndABannerLeavesWithItsHero) {
    auto withSkills = Corps(CardFaction::Army1, 0).hero;
    auto without = Corps(CardFaction::Army1, 0, 2, {}, 1001, 2).hero;
    ASSERT_FALSE(withSkills->model()->Skills.empty());
    // Emptied after the factory has run, so this hero is in the battle but has no skill for an
    // active banner.
    without->model()->Skills.clear();
    ASSERT_FALSE(SkillManager::Inst().heroSkills().empty()) << "the factory registered the hero";

    // Drops what the factory registered. The instance is fetched again afterwards, so the test
    // holds no reference from before the clear.
    SkillManager::Inst().Clear();
    auto& registry = SkillManager::Inst();
    EXPECT_TRUE(registry.heroSkills().empty());
    registry.AddSkill(withSkills->modelRef(), withSkills->model()->Skills.front());
    log->clear();
    // Adding the same skill a second time logs an error and leaves one entry. The log was emptied
    // just before, so the count of 1 belongs to this call.
    registry.AddSkill(withSkills->modelRef(), withSkills->model()->Skills.front());
    EXPECT_EQ(registry.heroSkills().size(), 1u) << "one entry per hero";
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1);

    // This makes the banners of registered heroes. The hero without skills was not added again
    // after the clear, so its banner is asked for by itself on the next line.
    registry.InitSkillWC();
    registry.InitOneSkillWarCry(*without->modelRef());
    EXPECT_TRUE(registry.HasActiveWC(Bid(withSkills)));
    EXPECT_TRUE(registry.HasPassiveWC(Bid(withSkills)));
    EXPECT_FALSE(registry.HasActiveWC(Bid(without))) << "a hero without skills has only the passive banner";
    EXPECT_TRUE(registry.HasPassiveWC(Bid(without)));

    // The event alone takes the active banner away, which also shows that the cleared registry is
    // listening on the bus again.
    Dead(Bid(withSkills), Bid(without));
    EXPECT_FALSE(registry.HasActiveWC(Bid(withSkills)));
    EXPECT_TRUE(registry.HasPassiveWC(Bid(withSkills))) << "the passive banner stays";
    EXPECT_EQ(registry.heroSkills().size(), 1u) << "and so does the registered skill";
}

TEST_F(BattleFieldSkillTest, CooldownRestartsUseTheHerosIntelligence) {
    auto a = Corps(CardFaction::Army1, 0).hero;
    auto b = Corps(CardFaction::Army2, 0).hero;
    a->model()->Intell = 100;
    b->model()->Intell = 0;
    auto& registry = SkillManager::Inst();
    ASSERT_EQ(registry.heroSkills().size(), 2u);
    for (const auto& [hero, skill] : registry.heroSkills()) {
        // The CD is set to a round 20 for easy sums. The timer of 1 matches neither expected
        // result, so a reset that did nothing would show.
        std::const_pointer_cast<SkillBase>(skill->skBase)->CD = 20;
        skill->CooldownTimer = 1;
    }
    // The entries follow the order in which the heroes were made, a and then b. These are
    // references into the registry, so nothing may be added to it while they are in use.
    const auto& skillA = registry.heroSkills()[0].second;
    const auto& skillB = registry.heroSkills()[1].second;
    SkillManager::ResetOneSkillCD(*skillA, *a->model());
    // 20 x (1 - 0.3 x 100 / 200)
    EXPECT_FLOAT_EQ(skillA->CooldownTimer, 17.f);
    EXPECT_FLOAT_EQ(skillB->CooldownTimer, 1.f);
    // Set to 0 so that the next 17 has to come from the registry-wide reset. With an intelligence
    // of 0 the other skill gets the full CD, 20 x (1 - 0) = 20.
    skillA->CooldownTimer = 0;
    registry.ResetALLSkillCD();
    EXPECT_FLOAT_EQ(skillA->CooldownTimer, 17.f);
    EXPECT_FLOAT_EQ(skillB->CooldownTimer, 20.f);
}

}  // namespace
