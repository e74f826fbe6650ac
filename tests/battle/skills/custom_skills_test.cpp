// The custom skills on their own update list at 30 a second: the sweep's
// lanes, crossing time and one strike per enemy, the charge's timing, end and
// stops, the missile volleys and their stop, the drain's returns, the
// bombardment's points and blasts, and the summon's card record and death.
// Strikes are read from the statuses that reach each unit (group i carries
// the affect 900 + i).
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventKinds.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleCardManager.h"
#include "battle/skills/AffectMoves.h"
#include "battle/skills/CustomSkills.h"
#include "battle/skills/SkillController.h"
#include "battle/skills/SkillHandler.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/guid_form.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using SkillRef = std::shared_ptr<SkillInfo>;

// The same step the clock uses, so a test that adds it up gets the same float rounding as the
// running component.
constexpr float kCustomStep = 1.0f / 30;
// Added to the group index to form an affect id. Skill() writes it and Struck() reads it back, so
// the two must stay in step.
constexpr int kCustomAffectBase = 900;

// The pike's trigger engine, noting who charged it and whether the charge had
// ended by then.
class CustomChargedHandler : public SkillHandler {
public:
    // Only records and does not call the base class, so no answer reaches the charger and its
    // state stays as the charge itself left it.
    void OnBeCharged(const ArmyRef& caster) override {
        chargers.push_back(caster);
        // Overwritten by each call, so it describes the latest one. A null caster or model counts
        // as not over.
        chargeOverWhenTold = caster && caster->model() && !caster->model()->IsCharge;
    }
    std::vector<ArmyRef> chargers;
    bool chargeOverWhenTold = false;
};

class CustomSkillsTest : public BattleTestbed {
protected:
    Clock clock() const override { return {30, kCustomStep}; }

    void Configure(hero_db::Config& config) override {
        BattleTestbed::Configure(config);
        // The row behind "Summon;M7". The gap in "201,,203" checks that empty entries are dropped,
        // and "2,1" checks that the first number becomes the pawn's id.
        config.extra.push_back(testing_support::ConfigTable{
            "t_adv_battle_monster",
            {"id", "card_id", "fighting", "name_remark", "passiveskill_record", "pawn_record", "pawn_level",
             "pawn_star", "pawn_class"},
            {{"M7", "1002", "345", "伏兵", "201,,203", "2,1", "4", "2", "3"}}});
    }

    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
        RegisterAffectKinds();
        // Fills the table in which Create finds the classes by name, so it must run before any
        // Start.
        RegisterCustomSkills();
        // A new list only arms in the pass that first sees it.
        ZRUpdateCallback none([](float) {});
        // Adding and removing an empty callback brings the list into being, and the frame after it
        // uses up the arming pass. Without this the first update of a component would come a frame
        // late and the exact update counts in the tests would be off by one.
        ZRHotUpdateManager<CustomSkillComponent>::RegisterUpdate(none);
        ZRHotUpdateManager<CustomSkillComponent>::UnregisterUpdate(none);
        Frames(1);
    }
    void TearDown() override {
        // The hook is static and the summon tests store a lambda that captures the fixture. It
        // must be cleared before the fixture is destroyed.
        SummonBEvent::createCorpEntity = nullptr;
        BattleTestbed::TearDown();
    }

    // A custom skill of `groups` target groups; group i's one affect (900 + i)
    // adds to Strength.
    static SkillRef Skill(const std::string& params, int groups) {
        // Shared by all tests in the process, so ids start at 9701 and don't repeat.
        static int next = 9700;
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
        base->ID = ++next;
        base->Name = "custom";
        base->IssueType = SkIssueType::Custom;
        // The text before the first semicolon picks the class; the rest are that class's own
        // parameters.
        base->IssueTypeParams = params;
        // One entry per group, so a test can later set the effect of a single group by its index.
        base->sRailEffect.assign(static_cast<size_t>(groups), "");
        base->sRailSound.assign(static_cast<size_t>(groups), "");
        base->Radius = {5};
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = SkType::Active;
        for (int i = 0; i < groups; ++i) {
            auto affect = std::make_shared<SkillAffect>(
                testing_support::MakeRow(skill_rows::Affect(std::to_string(kCustomAffectBase + i), "101", "1")));
            affect->affectParam = "1";
            // Each affect gets a list of its own, which makes it a separate group. The affect id
            // therefore tells which group struck.
            info->skAffects->push_back({affect});
        }
        return info;
    }
    // The skill holds its definition as const. Casting that away is allowed because Skill()
    // created the object as non-const; use it before Start so that the component sees the change.
    static SkillBase& Def(const SkillRef& skill) { return const_cast<SkillBase&>(*skill->skBase); }

    // A corps at its own cell and deck position on its side (so its own bid).
    MiniCorps Make(CardFaction faction, int soldiers, eng::Vec3 at = {}) {
        // A reference to the side's counter, raised before use. The number serves as cell and as
        // deck position, so corps of one side never share a bid within a test.
        int& n = faction == CardFaction::Army1 ? army1Made : army2Made;
        ++n;
        return Corps(faction, soldiers, n, at, 1001, n);
    }

    // Records the statuses that reach a unit.
    void Watch(const ArmyRef& unit) { handlers[unit.get()] = testing_support::RecordingArmyHandler::Install(*unit->model()); }
    // Strikes of group i on a watched unit so far.
    int Struck(const ArmyRef& unit, int group) {
        // The unit must have been watched first; otherwise at() throws.
        int n = 0;
        // The comparison binds tighter than +=, so each matching status adds 1 and every other
        // adds 0.
        for (const auto& s : handlers.at(unit.get())->applied) n += s->affectId == kCustomAffectBase + group;
        return n;
    }
    // The knock's Repel clip was asked for.
    static bool Knocked(const ArmyRef& unit) {
        // The cast is unchecked and relies on the test bed giving its units a RecordingAnimator.
        const auto& plays = static_cast<testing_support::RecordingAnimator*>(unit->animator())->plays;
        return std::find(plays.begin(), plays.end(), std::make_pair(AnimAction::Repel, 1)) != plays.end();
    }
    // Gives the live list in order of arrival, so its size and entries change as frames run. An
    // unwatched unit throws here too.
    const std::vector<std::shared_ptr<ArmyStatus>>& Applied(const ArmyRef& unit) {
        return handlers.at(unit.get())->applied;
    }

    // Does what a cast does, without the skill controller: makes the class named in the parameters
    // and then runs its Init. The component may already be completed on return, as with Drain or a
    // failed start.
    std::shared_ptr<CustomSkillComponent> Start(const ArmyRef& caster, const SkillRef& skill,
                                                const CustomSkillComponent::TargetLists& targets = {}) {
        auto component = CustomSkillHelper::Create(skill->skBase->IssueTypeParams);
        // Doesn't stop the test, as a fatal assertion can't be used in a function that returns a
        // value. Null is passed on to the caller.
        EXPECT_TRUE(component) << skill->skBase->IssueTypeParams;
        if (component) component->Init(caster, targets, skill);
        return component;
    }
    // Frames (one update each) until the component completes; its update count, 0 past `limit`.
    int RunToEnd(const CustomSkillComponent& c, int limit = 400) {
        // Always runs a frame before it checks, so a component that is already completed gives 1,
        // not 0.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (c.IsCompleted()) return i;
        }
        return 0;
    }

    // The rail-effect objects alive now (roots of the active scene).
    static std::vector<eng::Ref<eng::SceneObject>> Rails() {
        // The references don't keep the objects alive: each turns false once its object is
        // destroyed, which the tests use to prove the clean-up.
        std::vector<eng::Ref<eng::SceneObject>> out;
        for (const auto& root : eng::Scenes::active().roots())
            if (root && root->name().rfind("RailEffect:", 0) == 0) out.push_back(root);
        return out;
    }

    // Keyed by the unit's address. Watching a unit again replaces its recorder, so the earlier
    // counts are lost.
    std::map<const void*, std::shared_ptr<testing_support::RecordingArmyHandler>> handlers;
    int army1Made = 0, army2Made = 0;
};

// ------------------------------------------------------------------ the list and the look-up

TEST_F(CustomSkillsTest, EveryMemberIsMadeByItsNameAndAnUnknownNameIsLogged) {
    // The surplus parameters do no harm: Create looks at the name alone, and the values are read
    // later, by Init.
    for (const char* name : {"Assault", "Chongfeng", "Unstoppable", "Drain", "Missiles", "Summon", "RodevoArea",
                             "Halo"}) {
        auto c = CustomSkillHelper::Create(std::string(name) + ";1;2");
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(std::string(c->GetClass().full_name), std::string("BattleLogic.Custom_") + name);
    }
    log->clear();
    EXPECT_FALSE(CustomSkillHelper::Create("Nope;1"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Error:反射获取CustomSkill失败！脚本名：BattleLogic.Custom_Nope"));
    EXPECT_FALSE(CustomSkillHelper::Create("SkillCharge")) << "the shared charge base is not a member";
}

TEST_F(CustomSkillsTest, TheSkillIssueStartsTheComponentOnTheListWhichDropsItAtTheEnd) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto enemy = Make(CardFaction::Army2, 0, {0, 0, 5}).hero;
    Watch(caster);
    Watch(enemy);
    // With radius 0 all four blasts fall on the caster's own spot, and the enemy 5 away is in
    // reach of each.
    auto skill = Skill("RodevoArea;0;10", 2);
    caster->skillController()->CreateIssueMissileFX(
        skill, std::make_shared<SkillController::TargetLists>(SkillController::TargetLists{{enemy}}), false);
    EXPECT_EQ(Struck(caster, 0), 1) << "started at once";
    // Asks for the dispatcher without creating one, so null would mean that nothing was ever
    // registered.
    auto dispatcher = ZRHotUpdateManager<CustomSkillComponent>::existingDispatcher();
    ASSERT_TRUE(dispatcher);
    EXPECT_EQ(dispatcher->UpdateCount(), 1u) << "held by the list";
    // Blasts come every six updates, at 6, 12, 18 and 24, so this covers all four.
    Frames(24);
    EXPECT_EQ(Struck(enemy, 1), 4) << "four blasts on the caster's spot";
    // The component completes on update 24; one more frame passes before the list is checked.
    Frames(1);
    EXPECT_EQ(dispatcher->UpdateCount(), 0u) << "left the list at its end";
}

TEST_F(CustomSkillsTest, ACastWithoutACasterUnitIsLoggedAndEndsAtOnce) {
    auto enemy = Make(CardFaction::Army2, 0).hero;
    Watch(enemy);
    // Every entry has valid parameters, so the missing caster is the only reason left for the cast
    // to end.
    for (const char* params : {"Assault;3;10;100;0", "Chongfeng", "Unstoppable", "Drain", "Missiles;3", "Summon;M7",
                               "RodevoArea;50;10", "Halo"}) {
        log->clear();
        auto skill = Skill(params, 3);
        // Three filled groups give any member that went on regardless something to strike.
        auto c = Start(nullptr, skill, {{enemy}, {enemy}, {enemy}});
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsCompleted()) << params;
        EXPECT_FALSE(c->IsRegistered()) << params;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "custom skill without a caster unit")) << params;
    }
    // Two seconds, longer than the 24 updates of the blasts and the 48 that three missile volleys
    // need to land, so late strikes would show.
    Frames(60);
    EXPECT_TRUE(Applied(enemy).empty());
}

TEST_F(CustomSkillsTest, MalformedParametersAreLoggedAndEndTheCastAtOnce) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    // In turn: text where a number belongs, an empty field in the middle, a missing last value and
    // no values at all.
    for (const char* params : {"Missiles;x", "Assault;3;;100;0", "RodevoArea;50", "Assault"}) {
        log->clear();
        auto c = Start(caster, Skill(params, 2));
        EXPECT_TRUE(c->IsCompleted()) << params;
        EXPECT_FALSE(c->IsRegistered()) << params;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "custom skill failed to start, ended")) << params;
    }
    // Two of the entries are sweeps, so this shows that no rider was made before the parameters
    // failed.
    EXPECT_TRUE(Rails().empty()) << "nothing left behind";
}

// ------------------------------------------------------------------ Assault

TEST_F(CustomSkillsTest, AssaultRidersTakeThreeLanesCrossInFiveSecondsAndStrikeEachEnemyOncePerGroup) {
    auto own = Make(CardFaction::Army1, 0, {0, 0, -100}).hero;
    // The hero is 20 from lanes 0 and -40, so two riders with reach 25 pass it. The pawn is 10
    // from lane 0 and 30 from lane -40, so one does. Equal counts for both prove that a second
    // rider adds no strike.
    auto a = Make(CardFaction::Army2, 1, {-20, 0, 0});   // hero between lanes 0 and -40, pawn at -10
    auto far = Make(CardFaction::Army2, 0, {40, 0, 100}).hero;  // 40 from lanes 0 and 80
    auto mate = Make(CardFaction::Army1, 0, {0, 0, 50}).hero;   // on lane 0, same side
    for (const auto& u : std::vector<ArmyRef>{own, a.hero, a.pawns[0], far, mate}) Watch(u);
    // Three riders, reach 25, speed 100 and no effect of their own, which is why their names end
    // in NullEffect.
    auto skill = Skill("Assault;3;25;100;0", 2);
    // Lanes drawn from [0,5), [0,4), [0,3): lanes 2, 0 and 3.
    eng::Random::script_ints({2, 0, 1});
    // The script must be set before this call, because the lanes are drawn while the component
    // starts. Drawing 2 from 0 to 4 leaves 0, 1, 3, 4; drawing index 0 takes 0 and leaves 1, 3, 4;
    // index 1 then takes 3. Lanes aren't numbered from left to right: lane 0 is the middle one at
    // x 0.
    auto c = Start(own, skill);
    auto riders = Rails();
    ASSERT_EQ(riders.size(), 3u);
    // A multiset ignores the order of the riders but would still show two of them in one lane.
    std::multiset<float> xs;
    for (const auto& r : riders) {
        xs.insert(r->transform().position().x);
        EXPECT_EQ(r->transform().position().z, -250.f);
        EXPECT_EQ(r->name(), "RailEffect:custom BuildOut/Art/Effect_q41/NullEffect");
    }
    EXPECT_EQ(xs, (std::multiset<float>{-40.f, 0.f, 80.f}));

    // The sweep ends once the summed time reaches 500 / 100 s.
    int expected = 0;
    // Adds up the steps as the sweep does instead of computing 5 * 30. Rounding decides whether
    // the sum reaches 5 on step 150 or only on step 151, and the test must fall on the same side.
    for (float t = 0; t < 5.f; t += kCustomStep) ++expected;
    EXPECT_EQ(RunToEnd(*c), expected);
    EXPECT_GE(expected, 150);
    EXPECT_LE(expected, 151);
    for (const auto& u : std::vector<ArmyRef>{a.hero, a.pawns[0]}) {
        EXPECT_EQ(Struck(u, 0), 1) << u->model()->Bid << ": once, whichever rider reached it";
        EXPECT_EQ(Struck(u, 1), 1) << u->model()->Bid;
    }
    EXPECT_TRUE(Applied(far).empty()) << "out of every rider's reach";
    EXPECT_TRUE(Applied(mate).empty()) << "the caster's own side";
    EXPECT_TRUE(Applied(own).empty());
    // The riders' destruction takes effect by the next frame, not within the completing update.
    Frames(1);
    EXPECT_TRUE(Rails().empty()) << "the riders are destroyed at the end";
    for (const auto& r : riders) EXPECT_FALSE(r);
}

TEST_F(CustomSkillsTest, AssaultOfArmy2RidesTheOtherWayAndAnEffectNameMakesItsPath) {
    Prefab("BuildOut/Art/Effect_q41/rider", "rider");
    auto own = Make(CardFaction::Army2, 0).hero;
    // Draws lane 0, so the rider starts at x 0.
    eng::Random::script_ints({0});
    auto c = Start(own, Skill("Assault;1;10;250;rider", 1));
    auto riders = Rails();
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders[0]->name(), "RailEffect:custom BuildOut/Art/Effect_q41/rider.prefab");
    EXPECT_EQ(riders[0]->transform().position(), (eng::Vec3{0, 0, 250}));
    // Turned by half a circle, so the rider faces the way it travels.
    EXPECT_NEAR(eng::euler_of(riders[0]->transform().rotation()).y, 180.f, 1e-3f);
    Frames(1);
    // One step is 250 / 30, about 8.33, which brings it to about z 241.67.
    EXPECT_NEAR(riders[0]->transform().position().z, 250.f - 250.f * kCustomStep, 1e-4f) << "towards -z";
    EXPECT_GT(RunToEnd(*c), 0);
}

TEST_F(CustomSkillsTest, AssaultWithMoreThanFiveRidersIsClampedToFiveLanesWithAnError) {
    auto own = Make(CardFaction::Army1, 0).hero;
    log->clear();
    auto c = Start(own, Skill("Assault;7;10;100;0", 1));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Custom_Assault: rider count 7"));
    // A set, so two riders in one lane would leave fewer than five values.
    std::set<float> xs;
    for (const auto& r : Rails()) xs.insert(r->transform().position().x);
    EXPECT_EQ(xs, (std::set<float>{-80.f, -40.f, 0.f, 40.f, 80.f})) << "every lane once";
    EXPECT_FALSE(c->IsCompleted());

    log->clear();
    // The crossing time is the length divided by the speed, so with speed 0 the sweep could never
    // finish. The riders of the first cast are still in the scene, so only this component's state
    // is checked.
    auto still = Start(own, Skill("Assault;1;10;0;0", 1));
    EXPECT_TRUE(still->IsCompleted()) << "a sweep that never moves ends at once";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "speed must be above 0"));
}

// ------------------------------------------------------------------ the charge

TEST_F(CustomSkillsTest, ChongfengReachesFiftyOnUpdate15ExactlyAndKnocksAndStrikesWhatItPasses) {
    // The run is 50 long and takes 15 updates, half a second, so a step is 50 / 15, about 3.33.
    // The target 100 away gives the direction only, and the charge stops halfway to it.
    auto me = Make(CardFaction::Army1, 0);
    auto target = Make(CardFaction::Army2, 0, {0, 0, 100}).hero;
    auto passed = Make(CardFaction::Army2, 1, {3, 0, 30});  // hero 3 off the line, pawn 13 off
    auto caster = me.hero;
    // Must be set before Start, since the direction is taken from it there. Without a target the
    // caster charges where it faces.
    caster->model()->AttackTarget = target;
    for (const auto& u : std::vector<ArmyRef>{caster, target, passed.hero, passed.pawns[0]}) Watch(u);
    auto c = Start(caster, Skill("Chongfeng", 2));
    EXPECT_TRUE(caster->model()->IsCharge);
    EXPECT_TRUE(caster->movement()->isFreeze) << "the AI is suspended";
    // While the lock holds, the charge's own clip stays in place; the end of the charge must
    // release it, as checked below.
    EXPECT_TRUE(caster->controller()->hasLockAction());
    EXPECT_EQ(caster->controller()->GetAction(), AnimAction::Move);
    EXPECT_EQ(caster->controller()->GetAnimIndex(), MoveAnimIndex::Chongfeng3);
    EXPECT_EQ(RunToEnd(*c), 15);
    EXPECT_EQ(caster->position(), (eng::Vec3{0, 0, 50})) << "placed exactly on the destination";
    // Group 1 goes to the caster on arrival, and group 0 to the enemies it passes.
    EXPECT_EQ(Struck(caster, 1), 1);
    EXPECT_EQ(Struck(caster, 0), 0);
    // Collider 5 + 1: the hero at x 3 (rim 1) is in reach from z 26.7 to 33.3,
    // but a knocked unit is immune to knocks for a second.
    EXPECT_EQ(Struck(passed.hero, 0), 1);
    // Updates 8, 9 and 10 (z 26.7, 30 and 33.3) are all in reach. The first knocks and strikes,
    // and the immunity it causes keeps the other two from striking again.
    EXPECT_TRUE(Knocked(passed.hero));
    EXPECT_FALSE(passed.hero->model()->CanEffectByKnockForce);
    EXPECT_FALSE(Knocked(passed.pawns[0]));
    EXPECT_TRUE(Applied(passed.pawns[0]).empty());
    EXPECT_TRUE(Applied(target).empty()) << "50 short of it";
    EXPECT_FALSE(caster->model()->IsCharge);
    EXPECT_FALSE(caster->movement()->isFreeze) << "the AI is back";
    EXPECT_FALSE(caster->controller()->hasLockAction());
    EXPECT_EQ(caster->controller()->GetAction(), AnimAction::Idle);
}

TEST_F(CustomSkillsTest, AChargeWhoseStepPassesTheDestinationEndsOnIt) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    caster->movement()->ManualRotateToDirectionImmediately({1, 0, 0});
    Watch(caster);
    auto c = Start(caster, Skill("Chongfeng", 2));  // no attack target: straight ahead
    // Called directly with a whole second, which at this speed would carry the caster 100 ahead.
    // The step is cut at 50, and the arrival strike still follows.
    c->OnUpdate(1.0f);
    EXPECT_TRUE(c->IsCompleted());
    EXPECT_NEAR(caster->position().x, 50.f, 1e-4f);
    EXPECT_NEAR(caster->position().z, 0.f, 1e-4f);
    EXPECT_EQ(Struck(caster, 1), 1);
}

TEST_F(CustomSkillsTest, APikeFacingTheChargerStopsItThenHearsOfTheChargeAndOneFacingAwayOnlyIsKnocked) {
    struct Case {
        const char* name;
        eng::Vec3 pikeFacing;
        bool stops;
    };
    const Case cases[] = {{"facing", {0, 0, -1}, true}, {"facing away", {0, 0, 1}, false}};
    // Both cases run on one field that isn't cleared, so each makes its own units and the end of
    // the loop moves the old pike away.
    for (const auto& k : cases) {
        auto caster = Make(CardFaction::Army1, 0).hero;
        auto pike = Make(CardFaction::Army2, 0, {0, 0, 20}).hero;
        // Type, facing and handler are all set before the charge starts, because contact comes
        // after only a few updates.
        pike->model()->ArmyType = ::ArmyType::Pike;
        pike->movement()->ManualRotateToDirectionImmediately(k.pikeFacing);
        auto handler = std::make_shared<CustomChargedHandler>();
        pike->set_skillHandler(handler);
        caster->model()->AttackTarget = pike;
        Watch(caster);
        Watch(pike);
        auto c = Start(caster, Skill("Chongfeng", 2));
        const int updates = RunToEnd(*c);
        EXPECT_TRUE(Knocked(pike)) << k.name;
        EXPECT_TRUE(Applied(pike).empty()) << k.name << ": a pike takes no strike";
        if (k.stops) {
            // In reach (rim 6) from z 13.3, the 4th step.
            EXPECT_EQ(updates, 4) << k.name;
            ASSERT_EQ(handler->chargers.size(), 1u) << k.name;
            EXPECT_EQ(handler->chargers[0], caster);
            // The order matters to a handler that answers: it must find the charger already free,
            // not still in the middle of its charge.
            EXPECT_TRUE(handler->chargeOverWhenTold) << "told after the charge completed";
            EXPECT_EQ(Struck(caster, 1), 0) << "stopped short of its destination";
        } else {
            // A knock alone doesn't stop the charge; it takes all 15 updates and gets its arrival
            // strike.
            EXPECT_EQ(updates, 15) << k.name;
            EXPECT_TRUE(handler->chargers.empty()) << k.name;
            EXPECT_EQ(Struck(caster, 1), 1);
        }
        EXPECT_FALSE(caster->movement()->isFreeze) << k.name << ": the charger's AI is back";
        EXPECT_FALSE(caster->model()->IsCharge);
        // Drops the old caster's hold on the pike before the pike is moved.
        caster->model()->AttackTarget = nullptr;
        pike->movement()->position = {200, 0, 0};  // out of the next case's way
    }
}

TEST_F(CustomSkillsTest, UnstoppableGoesStraightAheadAndAForcedMoveStopsItWithoutAStrike) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    caster->movement()->ManualRotateToDirectionImmediately({1, 0, 0});
    Watch(caster);
    auto c = Start(caster, Skill("Unstoppable", 2));
    Frames(3);
    // Three steps of about 3.33.
    EXPECT_NEAR(caster->position().x, 10.f, 1e-4f);
    auto move = std::make_shared<ArmyStatus>();
    move->casterData = std::make_shared<NetCasterData>(caster->model()->Bid);
    // Dizziness belongs to the kinds that AffectMoveType::Any covers, so it counts as a forced
    // move. Its duration outlasts the single frame run below.
    move->moveType = AffectMoveType::Dizziness;
    move->duration = 5;
    caster->model()->StatusManager()->RequestAddStatus(move);
    // If the request had been refused, the charge would simply go on and the rest would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(caster->model()->StatusManager()->IsInAffectMove(AffectMoveType::Any));
    const eng::Vec3 at = caster->position();
    Frames(1);
    EXPECT_TRUE(c->IsCompleted());
    EXPECT_EQ(caster->position(), at) << "no further step";
    EXPECT_EQ(Struck(caster, 1), 0);
    EXPECT_FALSE(caster->model()->IsCharge);
}

TEST_F(CustomSkillsTest, UnstoppableWithoutAForcedMoveEndsOnItsDestination) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    caster->movement()->ManualRotateToDirectionImmediately({0, 0, -1});
    Watch(caster);
    auto c = Start(caster, Skill("Unstoppable", 2));
    // The same length and timing as the other charge: 15 updates for 50.
    EXPECT_EQ(RunToEnd(*c), 15);
    EXPECT_NEAR(caster->position().z, -50.f, 1e-4f);
    EXPECT_EQ(Struck(caster, 1), 1);
}

// ------------------------------------------------------------------ Missiles

TEST_F(CustomSkillsTest, MissilesFlyOnUpdates10And20And30AndStrikeAfterTheirFlight) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto foe = Make(CardFaction::Army2, 1, {0, 0, 40});
    Watch(foe.hero);
    Watch(foe.pawns[0]);
    auto skill = Skill("Missiles;3", 1);
    // One target group with two units, so every volley is two missiles.
    auto c = Start(caster, skill, {{foe.hero, foe.pawns[0]}});
    // Missiles of one volley are still in the air when the next one starts (18 updates of flight
    // against 10 between volleys). Collecting instance ids separates new missiles from old ones,
    // which a plain count could not.
    std::set<eng::InstanceId> seen;
    std::vector<int> volleys;
    for (int u = 1; u <= 30; ++u) {
        Frames(1);
        // The growth of the set during this frame is the number of missiles fired in it.
        size_t before = seen.size();
        for (const auto& r : Rails()) seen.insert(r->instance_id());
        if (seen.size() > before) {
            volleys.push_back(u);
            EXPECT_EQ(seen.size() - before, 2u) << "one missile per target, update " << u;
        }
        if (u == 29) {
            EXPECT_FALSE(c->IsCompleted());
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(c->IsCompleted()) << "after the last volley";
    // 0.6 s of flight (18 updates) after the volley of update 10.
    EXPECT_EQ(Struck(foe.hero, 0), 1);
    // The volleys of updates 10, 20 and 30 land on 28, 38 and 48. At update 30 one has struck, and
    // 18 frames later all three have.
    Frames(18);
    EXPECT_EQ(Struck(foe.hero, 0), 3) << "the last volley strikes after the component ended";
    EXPECT_EQ(Struck(foe.pawns[0], 0), 3);
    EXPECT_TRUE(Rails().empty()) << "arrived missiles are destroyed";
}

TEST_F(CustomSkillsTest, AnActiveSkillOfTheCasterStopsTheVolleysButMissilesInFlightStillStrike) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto foe = Make(CardFaction::Army2, 0, {0, 0, 40}).hero;
    Watch(foe);
    auto c = Start(caster, Skill("Missiles;3", 1), {{foe}});
    // Watches the component without keeping it alive, so the test can tell who else still holds
    // it.
    std::weak_ptr<CustomSkillComponent> held = c;
    // One update after the first volley and well before the second at 20.
    Frames(11);
    ASSERT_EQ(Rails().size(), 1u);
    // Sends the event that the component listens for, without running a real skill.
    auto issue = [](int bid, SkType type) {
        auto p = BEventParam::IssueSkillParam();
        p->casterBID = bid;
        p->skType = type;
        BGame::EventSystem().DispatchEvent(BEventID::IssueSkill, p);
    };
    // A passive skill of the caster and an active one of somebody else: each fails one half of the
    // condition.
    issue(caster->model()->Bid, SkType::Passive);
    issue(foe->model()->Bid, SkType::Active);
    EXPECT_FALSE(c->IsCompleted()) << "another kind or another caster";
    issue(caster->model()->Bid, SkType::Active);
    EXPECT_TRUE(c->IsCompleted());
    // Gives up the test's own hold, so the check below depends on the other holders alone.
    c.reset();
    EXPECT_FALSE(held.expired()) << "the missile in flight holds it";
    // Reaches update 41, past the landing at 28 and past the updates 20 and 30 on which further
    // volleys would have flown.
    Frames(30);
    EXPECT_EQ(Struck(foe, 0), 1) << "the missile in flight still struck; no second volley";
    EXPECT_TRUE(held.expired()) << "neither the list nor the bus holds it any more";
}

TEST_F(CustomSkillsTest, EachMissilesCastRollsItsCriticalFlagAnew) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto foe = Make(CardFaction::Army2, 0, {0, 0, 40}).hero;
    // The percentage the scripted rolls are measured against: 10 is a critical hit, 90 is not.
    caster->model()->CritRatio = 50;
    Watch(foe);
    auto skill = Skill("Missiles;1", 1);
    eng::Random::script_ints({10});
    auto first = Start(caster, skill, {{foe}});
    // The flag sits on the skill, which both casts share, and it is decided by the time Start
    // returns.
    EXPECT_TRUE(skill->IsCrit);
    RunToEnd(*first);
    // The missile flies at update 10, where the component ends, and needs 18 more to land.
    Frames(18);
    ASSERT_EQ(Applied(foe).size(), 1u);
    EXPECT_TRUE(Applied(foe)[0]->IsCrit) << "the hits share the cast's roll";
    eng::Random::script_ints({90});
    auto second = Start(caster, skill, {{foe}});
    // The second cast must write false as well as true. If it only ever set the flag, the first
    // cast's critical hit would carry over.
    EXPECT_FALSE(skill->IsCrit) << "a failed roll clears the flag of an earlier cast";
    RunToEnd(*second);
    Frames(18);
    ASSERT_EQ(Applied(foe).size(), 2u);
    EXPECT_FALSE(Applied(foe)[1]->IsCrit);
}

// ------------------------------------------------------------------ Drain

TEST_F(CustomSkillsTest, DrainWithoutAReturnEffectStrikesEveryoneWithinItsStart) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto foes = Make(CardFaction::Army2, 2, {0, 0, 30});
    // Groups 0 and 1 strike these units, and group 2 strikes the caster once for each of them.
    std::vector<ArmyRef> drained{foes.hero, foes.pawns[0], foes.pawns[1]};
    Watch(caster);
    for (const auto& u : drained) Watch(u);
    auto c = Start(caster, Skill("Drain", 3), {drained});
    EXPECT_TRUE(c->IsCompleted()) << "ends at once";
    EXPECT_FALSE(c->IsRegistered());
    for (const auto& u : drained) {
        // Stops the test if a status is missing, since both entries are read by index next.
        ASSERT_EQ(Applied(u).size(), 2u);
        EXPECT_EQ(Applied(u)[0]->affectId, kCustomAffectBase + 0) << "group 0, then group 1";
        EXPECT_EQ(Applied(u)[1]->affectId, kCustomAffectBase + 1);
    }
    EXPECT_EQ(Struck(caster, 2), 3) << "once per drained unit";
    EXPECT_TRUE(Rails().empty());
}

TEST_F(CustomSkillsTest, DrainReturnsFlyToTheCasterFor06SecondsThenStrikeItAndAreDestroyed) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    auto foes = Make(CardFaction::Army2, 1, {0, 0, 30});
    Watch(caster);
    auto skill = Skill("Drain", 3);
    // Giving group 2 an effect is what turns the instant strike on the caster into a flight.
    Def(skill).sRailEffect[2] = "BuildOut/Art/Effect_q41/back.prefab";
    auto c = Start(caster, skill, {{foes.hero, foes.pawns[0]}});
    EXPECT_TRUE(c->IsCompleted()) << "the returns run on by themselves";
    // The references are kept so that the end of the test can show that these very objects are
    // gone.
    auto returns = Rails();
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_EQ(returns[0]->transform().position(), foes.hero->position()) << "from the drained unit";
    EXPECT_EQ(Struck(caster, 2), 0);
    // The flight of 0.6 s is 18 updates, so this stops one short of the arrival.
    Frames(17);
    EXPECT_EQ(Struck(caster, 2), 0) << "still flying";
    Frames(1);
    EXPECT_EQ(Struck(caster, 2), 2);
    // The strike comes in the arriving update; the object's destruction is checked one frame
    // later.
    Frames(1);
    EXPECT_TRUE(Rails().empty()) << "destroyed on arrival";
    for (const auto& r : returns) EXPECT_FALSE(r);
}

// ------------------------------------------------------------------ RodevoArea

TEST_F(CustomSkillsTest, RodevoAreaQueuesFourPointsApartAtHeightZeroAndBlastsOnUpdates6And12And18And24) {
    auto caster = Make(CardFaction::Army1, 0, {0, 0, -10}).hero;
    Watch(caster);
    // (u, r) pairs around (0, 0, -10); two candidates are too near a queued point.
    eng::Random::script_floats({0.f, 0.f, 0.f, 5.f, 0.5f, 20.f, 0.25f, 30.f, 0.25f, 25.f, 0.75f, 40.f});
    // The accepted points in the order drawn. Angle 0.5 with distance 20 gives x -20, 0.25 with 30
    // gives z -10 + 30 = 20, and 0.75 with 40 gives z -50. The pair (0, 5) lies 5 from the first
    // point and (0.25, 25) lies 5 from the third; both are under the spacing of 10 and are drawn
    // again.
    const std::vector<eng::Vec3> at{{0, 0, -10}, {-20, 0, -10}, {0, 0, 20}, {0, 0, -50}};
    std::vector<ArmyRef> foes;
    for (int k = 0; k < 4; ++k) {
        foes.push_back(Make(CardFaction::Army2, 0, at[static_cast<size_t>(k)]).hero);
        Watch(foes.back());
    }
    auto skill = Skill("RodevoArea;50;10", 2);
    auto c = Start(caster, skill);
    // All twelve numbers were used, so exactly six candidates were drawn, two of them refused.
    EXPECT_EQ(eng::Random::scripted_left(), 0);
    // The cast is unchecked; it holds because the parameters name this class.
    auto& area = static_cast<Custom_RodevoArea&>(*c);
    ASSERT_EQ(area.points().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(area.points()[i].y, 0.f);
        EXPECT_NEAR(area.points()[i].x, at[i].x, 1e-3f);
        EXPECT_NEAR(area.points()[i].z, at[i].z, 1e-3f);
        for (size_t j = 0; j < i; ++j)
            EXPECT_TRUE(BFUtils::CheckDistanceCond(area.points()[i], area.points()[j], 10)) << i << " " << j;
    }
    EXPECT_EQ(Struck(caster, 0), 1) << "the caster at the start";
    // Holds the first update in which each enemy was struck, with 0 for not yet. As foes follow
    // the order of the points, the result also proves that the blasts follow the queue.
    std::vector<int> blasts(4, 0);
    for (int u = 1; u <= 24; ++u) {
        Frames(1);
        for (size_t k = 0; k < 4; ++k)
            if (!blasts[k] && Struck(foes[k], 1)) blasts[k] = u;
    }
    EXPECT_EQ(blasts, (std::vector<int>{6, 12, 18, 24}));
    EXPECT_TRUE(c->IsCompleted()) << "after the fourth blast";
    for (const auto& f : foes) EXPECT_EQ(Struck(f, 1), 1) << "each blast reaches only its own point";
}

TEST_F(CustomSkillsTest, RodevoAreaTooSmallForFourPointsApartStopsDrawingAndWarns) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    log->clear();
    auto c = Start(caster, Skill("RodevoArea;0;10", 2));
    auto& area = static_cast<Custom_RodevoArea&>(*c);
    EXPECT_EQ(area.points().size(), 4u) << "the drawing ends";
    // With radius 0 every candidate is the same spot, so the spacing can't be kept. The first
    // point has nothing to keep away from; the other three are taken anyway after a limited
    // search, with a warning each.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "Custom_RodevoArea: no point farther than"), 3u);
    // Giving up on the spacing does not change the timing.
    EXPECT_EQ(RunToEnd(*c), 24);
}

TEST_F(CustomSkillsTest, GenRandomPointInCircleUsesTheAngleThenTheDistanceOnTheGround) {
    // Half a turn with distance 3 leads from x 10 to x 7. A full turn with distance 7 is cut to
    // the radius 4 and ends at x 4.
    eng::Random::script_floats({0.5f, 3.f, 1.f, 7.f});
    const eng::Vec3 p = CustomSkillHelper::GenRandomPointInCircle({10, 5, 20}, 4);
    EXPECT_NEAR(p.x, 7.f, 1e-5f);
    EXPECT_NEAR(p.z, 20.f, 1e-5f);
    EXPECT_EQ(p.y, 0.f);
    const eng::Vec3 q = CustomSkillHelper::GenRandomPointInCircle({0, 0, 0}, 4);
    EXPECT_NEAR(q.x, 4.f, 1e-5f) << "r is kept within the radius";
    // These draws are not scripted. The small surplus over 36 allows for float rounding, and the
    // comparison uses height 0 because the result drops the centre's height.
    for (int i = 0; i < 200; ++i) {
        const eng::Vec3 r = CustomSkillHelper::GenRandomPointInCircle({1, 1, 1}, 6);
        EXPECT_LE(BFUtils::DistanceSq(r, {1, 0, 1}), 36.0001f);
        EXPECT_EQ(r.y, 0.f);
    }
}

// ------------------------------------------------------------------ Summon

class CustomSummonTest : public CustomSkillsTest {
protected:
    void SetUp() override {
        CustomSkillsTest::SetUp();
        testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
        summoner = Make(CardFaction::Army1, 0, {0, 0, -20});
        // The summon reads level, star and breaks from the summoner's card. The card must be known
        // to the manager, and the model must carry the same pcid for the two to be matched.
        BattleCardManager::Inst().FormAddCard(summoner.data);
        // Facing +z from z -20 puts the spot 30 ahead at z 10.
        summoner.hero->movement()->ManualRotateToDirectionImmediately({0, 0, 1});
        summoner.hero->model()->Pcid = summoner.data->heroModel->pcid;
        // The factory's place is taken by a corps of the bed.
        SummonBEvent::createCorpEntity = [this](const std::shared_ptr<BattleCorpsData>& data, bool useModelMax,
                                                bool isSummonUnit) {
            // Keeps what the summon passed in, so a test can inspect the record and can tell
            // whether a corps was asked for at all.
            made.push_back(data);
            EXPECT_FALSE(useModelMax);
            EXPECT_TRUE(isSummonUnit);
            // Built far from the expected place, so a summon that never moved its corps would be
            // noticed.
            summoned = Make(data->Faction, 2, {90, 0, 90});
            // Formation points under the corps object, 10 behind it.
            for (size_t k = 0; k < summoned.pawns.size(); ++k) {
                // The soldier keeps the address of this point. A deque doesn't move its elements
                // when it grows at the end; a vector could, and the earlier pointers would dangle.
                auto& point = points.emplace_back();
                auto go = eng::SceneObject::create("point", &summoned.corps->gameObject->transform());
                // The offset is local, so the point moves with the corps: once the corps stands at
                // z 10, these points lie at z 0.
                go->transform().set_local_position({10.f * static_cast<float>(k), 0, -10});
                point.Transform = &go->transform();
                summoned.pawns[k]->controller()->SetPhalanx(nullptr, &point);
            }
            return summoned.corps;
        };
    }
    // The hook replaces `summoned` on every summon, so it always means the latest corps.
    MiniCorps summoner, summoned;
    std::vector<std::shared_ptr<BattleCorpsData>> made;
    std::deque<PhalanxPoint> points;
};

TEST_F(CustomSummonTest, TheCardRecordCarriesTheRowAndTheSummonersLevelsAndTheCorpsStands30Ahead) {
    // A reference to the summoner's own card. Its values are changed before Start, because the
    // record is built there.
    auto& card = *summoner.data->heroModel;
    card.card_level = 7;
    card.card_star = 3;
    card.breakNum = 2;
    auto c = Start(summoner.hero, Skill("Summon;M7", 1));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(c->IsCompleted()) << "waits for its summoner's end";
    const auto& data = *made[0];
    EXPECT_EQ(data.Faction, CardFaction::Army1);
    EXPECT_EQ(data.PlayerId, "p1") << "the local player's";
    ASSERT_TRUE(data.heroModel && data.heroModel->dirtyData);
    const eng::Json& r = *data.heroModel->dirtyData;
    std::set<std::string> keys;
    for (const auto& [k, v] : r.items()) keys.insert(k);
    // The full set of keys is compared, so an extra field fails the test just like a missing one.
    EXPECT_EQ(keys, (std::set<std::string>{"pcid", "card_id", "card_level", "card_exp", "card_star", "breakNum",
                                           "passiveskillIdArr", "passiveskillLVDic", "fightingWithoutGroup",
                                           "pawnData"}));
    EXPECT_TRUE(testing_support::is_guid_text(r["pcid"].get<std::string>()));
    // The config cells are text, while the record carries numbers.
    EXPECT_EQ(r["card_id"], 1002);
    EXPECT_EQ(r["card_level"], 7);
    EXPECT_EQ(r["card_exp"], 0);
    EXPECT_EQ(r["card_star"], 3);
    EXPECT_EQ(r["breakNum"], 2);
    EXPECT_EQ(r["passiveskillIdArr"], (eng::Json{"201", "203"}));
    // Every listed passive starts at level 1, whatever level the summoner has.
    EXPECT_EQ(r["passiveskillLVDic"], (eng::Json{{"201", 1}, {"203", 1}}));
    EXPECT_EQ(r["fightingWithoutGroup"], 345);
    const eng::Json& pawn = r["pawnData"];
    std::set<std::string> pawnKeys;
    for (const auto& [k, v] : pawn.items()) pawnKeys.insert(k);
    EXPECT_EQ(pawnKeys, (std::set<std::string>{"ppid", "card_pcid", "pawn_id", "pawn_level", "pawn_exp", "star_num",
                                               "class_num"}));
    EXPECT_TRUE(testing_support::is_guid_text(pawn["ppid"].get<std::string>()));
    EXPECT_NE(pawn["ppid"], r["pcid"]);
    // The pawn record points back to the card through this id, while its own ppid has to differ.
    EXPECT_EQ(pawn["card_pcid"], r["pcid"]);
    EXPECT_EQ(pawn["pawn_id"], 2);
    EXPECT_EQ(pawn["pawn_level"], 4);
    EXPECT_EQ(pawn["pawn_exp"], 0);
    EXPECT_EQ(pawn["star_num"], 2);
    EXPECT_EQ(pawn["class_num"], 3);
    EXPECT_EQ(data.heroModel->name(), "伏兵") << "the row's forced name";

    EXPECT_EQ(summoned.model().summoner, summoner.hero);
    EXPECT_EQ(summoned.hero->position(), (eng::Vec3{0, 0, 10})) << "30 ahead of the summoner";
    // The corps centre must move along with the hero, or the corps and its units would disagree
    // about where they stand.
    EXPECT_EQ(summoned.model().CorpsCenter(), summoned.hero->position());
    ASSERT_EQ(summoned.pawns.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const auto& pawn = summoned.pawns[k];
        // The corps moved to z 10 and the points lie 10 behind it, which gives z 0, with x 0 and
        // 10 for the two soldiers.
        EXPECT_EQ(pawn->position(), (eng::Vec3{10.f * static_cast<float>(k), 0, 0}))
            << "on its point of the moved corps";
        EXPECT_TRUE(eng::Scenes::find("PawnBloodBar_" + std::to_string(pawn->model()->Bid)));
    }
}

TEST_F(CustomSummonTest, TheSummonDiesWithItsSummonerByDeathOrBySuicide) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*end)(const ArmyRef& summoner, const ArmyRef& other);
    };
    const Case cases[] = {
        {"death", [](const ArmyRef& s, const ArmyRef& other) { s->controller()->DoDeathAct(NetCasterData(other->model()->Bid)); }},
        {"suicide", [](const ArmyRef& s, const ArmyRef&) { s->controller()->DoSuicideAct(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The first case kills the summoner made in SetUp, so the second needs a new one with its
        // card registered in the same way. The facing is left out, as the position isn't checked
        // here.
        if (k.name != std::string("death")) {
            summoner = Make(CardFaction::Army1, 0, {0, 0, -20});
            BattleCardManager::Inst().FormAddCard(summoner.data);
            summoner.hero->model()->Pcid = summoner.data->heroModel->pcid;
        }
        auto bystander = Make(CardFaction::Army2, 0).hero;
        auto c = Start(summoner.hero, Skill("Summon;M7", 1));
        // Shows at the end of the case whether the event system or the update list still holds the
        // component.
        std::weak_ptr<CustomSkillComponent> held = c;
        ASSERT_TRUE(summoned.hero);
        // Another unit's end changes nothing.
        bystander->controller()->DoSuicideAct();
        // Gives the bystander's end time to reach the component, which must compare the unit and
        // not react to just any death.
        Frames(5);
        EXPECT_FALSE(c->IsCompleted());
        EXPECT_FALSE(summoned.hero->model()->IsDead);
        k.end(summoner.hero, bystander);
        // The summon's death is checked after a frame has run, not directly after the call.
        Frames(1);
        EXPECT_TRUE(c->IsCompleted());
        EXPECT_TRUE(summoned.hero->model()->IsDead) << "the summon dies outright";
        c.reset();
        EXPECT_TRUE(held.expired()) << "no longer listening nor on the list";
    }
}

TEST_F(CustomSummonTest, AMonsterIdWithoutARowIsLoggedAndEndsAtOnce) {
    log->clear();
    auto c = Start(summoner.hero, Skill("Summon;NOPE", 1));
    EXPECT_TRUE(c->IsCompleted());
    // The row is looked up before any corps is requested, so a failed look-up leaves nothing to
    // clean up.
    EXPECT_TRUE(made.empty()) << "no corps built";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Custom_Summon: t_adv_battle_monster has no row id:NOPE"));
}

TEST_F(CustomSummonTest, ASummonWhoseSummonerIsGoneWithoutDyingLeavesTheList) {
    auto c = Start(summoner.hero, Skill("Summon;M7", 1));
    Frames(3);
    ASSERT_FALSE(c->IsCompleted());
    // Removes the unit without a death event. The component must notice by itself in its next
    // update, or it would wait on the list for ever.
    eng::destroy_now(*summoner.hero->gameObject);
    Frames(1);
    EXPECT_TRUE(c->IsCompleted()) << "no death can come any more";
    // Only its summoner's death takes the summon along; losing the summoner in this way ends the
    // watch and nothing else.
    EXPECT_FALSE(summoned.hero->model()->IsDead);
}

// ------------------------------------------------------------------ Halo

TEST_F(CustomSkillsTest, HaloEndsAtItsStartWithAWarning) {
    auto caster = Make(CardFaction::Army1, 0).hero;
    log->clear();
    auto c = Start(caster, Skill("Halo", 1));
    EXPECT_TRUE(c->IsCompleted());
    // It must not stay on the update list, where it would be called every frame without effect.
    EXPECT_FALSE(c->IsRegistered());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "Custom_Halo does nothing yet"));
}

}  // namespace
