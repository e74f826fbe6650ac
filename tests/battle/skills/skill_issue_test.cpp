// The skill controller's issue request: its gates and cooldown kinds, the
// cooldown start with the shared cooldown, the issue event, the delivery's
// per-battle Immediate rule and the custom class look-up.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/SkillController.h"
#include "battle/skills/SkillHandler.h"
#include "battle/skills/SkillManager.h"
#include "engine/delegate.h"
#include "engine/log.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using SkillRef = std::shared_ptr<SkillInfo>;

// Sends issue requests through a hero's skill controller and reads the answer from the return
// value, the cooldown timers, the log and the issue event. Skill() makes a new definition and
// instance per call, and Issue() puts the skill on the unit before asking the controller. A
// request that passes the state and cooldown gates starts the cooldown before its delivery.
// Delivery is also driven directly, with OnNetIssueSkill followed by CreateIssueMissileFX.
class SkillIssueTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
    }
    static SkillRef Skill(float cd, SkType type = SkType::Active, bool needAction = false) {
        // Counts on through the whole process, so the ids differ from test to test.
        static int next = 9500;
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), type);
        base->ID = ++next;
        base->CD = cd;
        // With no target and by default no action needed, an issue can't be refused for a missing
        // target and isn't left waiting for an animation.
        base->IsNeedTarget = false;
        base->IsNeedAction = needAction;
        base->sIssueEffect.clear();
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = type;
        return info;
    }
    // The command's receiver finds the skill on the unit's trigger engine.
    static bool Issue(const ArmyRef& unit, const SkillRef& skill) {
        auto& skills = unit->model()->Skills;
        // Added once; a second issue of the same skill must meet the same instance and its running
        // timer.
        if (std::find(skills.begin(), skills.end(), skill) == skills.end()) {
            skills.push_back(skill);
            unit->skillHandler()->OnArmyLoadFinish(unit);
        }
        // An empty list object, not a null pointer: a request without targets.
        auto none = std::make_shared<SkillController::TargetLists>();
        return unit->skillController()->IssueSkill(skill, unit->position(), none);
    }
};

TEST_F(SkillIssueTest, UnitStateGatesRefuseSilently) {
    struct Case {
        const char* name;
        void (*apply)(ArmyBaseModel&);
        bool selfDead;
        bool accepted;
    };
    const Case cases[] = {
        {"alive", [](ArmyBaseModel&) {}, false, true},
        {"dead", [](ArmyBaseModel& m) { m.IsDead = true; }, false, false},
        {"dead, SelfDead skill", [](ArmyBaseModel& m) { m.IsDead = true; }, true, true},
        {"mute", [](ArmyBaseModel& m) { m.IsMute = true; }, false, false},
        {"dizzy", [](ArmyBaseModel& m) { m.IsDizziness = true; }, false, false},
    };
    for (const auto& c : cases) {
        // Each case gets a hero of its own, so a flag set for one doesn't reach the next.
        auto hero = Corps(CardFaction::Army2, 0).hero;
        c.apply(*hero->model());
        auto skill = Skill(10);
        // The definition is const through the instance, but Skill() made it as a plain object and
        // for this one skill, so the cast may change it without touching others.
        if (c.selfDead) std::const_pointer_cast<SkillBase>(skill->skBase)->SkillTrigger = SkillTrigger::SelfDead;
        // Cleared after the setup, so an entry found below was written by the request.
        log->clear();
        EXPECT_EQ(Issue(hero, skill), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(log->entries().empty()) << c.name << ": refused silently";
        }
    }
}

TEST_F(SkillIssueTest, CooldownKinds) {
    auto hero = Corps(CardFaction::Army2, 0).hero;
    auto zero = Skill(10);
    zero->CooldownTimer = 0;
    EXPECT_TRUE(Issue(hero, zero)) << "a timer of exactly 0 may issue";
    EXPECT_FALSE(Issue(hero, zero)) << "cooling down";

    auto once = Skill(0);
    // With a cooldown of 0 the timer can't be what refuses the second request; the Once rule is.
    once->CDType = SkCDType::Once;
    EXPECT_TRUE(Issue(hero, once));
    log->clear();
    EXPECT_FALSE(Issue(hero, once));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "不能再施放技能: contains: skid" + std::to_string(once->ID)));

    auto odd = Skill(0);
    // 7 is no known kind: the request is refused and the number ends up in the error.
    odd->CDType = static_cast<SkCDType>(7);
    EXPECT_FALSE(Issue(hero, odd));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "未定义此技能CD类型：7"));
}

TEST_F(SkillIssueTest, TheCooldownIsReducedByIntelligencePlusTheExtraAndTheOthersWaitTheSharedCooldown) {
    auto a = Corps(CardFaction::Army1, 0);
    auto b = Corps(CardFaction::Army1, 0, 2);
    auto enemy = Corps(CardFaction::Army2, 0);
    ArmyBaseModel& m = *a.hero->model();
    m.Intell = 100;
    m.ActSkillExtraCD = 0.5f;
    auto issued = Skill(20), mate = Skill(20), foe = Skill(20);
    // One registered skill per hero: these take the place of the factory's.
    auto& registry = SkillManager::Inst();
    // The mate's and the enemy's skills are known to the battle through this registry alone, so
    // the shared cooldown can reach them nowhere else.
    auto registerSkill = [&](const MiniCorps& corps, const SkillRef& skill) {
        registry.RemoveSkill(corps.hero->modelRef());
        registry.AddSkill(corps.hero->modelRef(), skill);
    };
    registerSkill(a, issued);
    registerSkill(b, mate);
    registerSkill(enemy, foe);
    enemy.hero->model()->Pid = "other";

    std::vector<int> events;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(BEventID::IssueSkill, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                              auto* e = static_cast<IssueSkillEvtParam*>(p);
                                              events.push_back(e->skID);
                                              EXPECT_EQ(e->casterBID, m.Bid);
                                              EXPECT_EQ(e->skType, SkType::Active);
                                          }),
                                          owner);
    ASSERT_TRUE(Issue(a.hero, issued));
    // 20 x (1 - 0.3 x 100 / 200) = 17, plus the extra.
    EXPECT_FLOAT_EQ(issued->CooldownTimer, 17.5f);
    EXPECT_FLOAT_EQ(mate->CooldownTimer, 0.5f);
    EXPECT_FLOAT_EQ(foe->CooldownTimer, 0.f) << "another player's hero";
    // Cleared by hand so the same skill may be issued again; the mate's timer then grows from 0.5
    // to 1.0, which shows that the wait is added and not set.
    issued->CooldownTimer = 0;
    ASSERT_TRUE(Issue(a.hero, issued));
    EXPECT_FLOAT_EQ(mate->CooldownTimer, 1.0f);
    EXPECT_EQ(events, (std::vector<int>{issued->ID, issued->ID}));
}

TEST_F(SkillIssueTest, AMismatchedTriggerKeepsADirectivePendingAndTurnsOthersImmediateForTheBattleOnly) {
    auto hero = Corps(CardFaction::Army2, 0).hero;
    auto* ctrl = hero->skillController();
    // needAction holds the delivery back until CreateIssueMissileFX is called, so the skill can be
    // seen waiting in curSkill.
    auto directive = Skill(0, SkType::Active, true);
    std::const_pointer_cast<SkillBase>(directive->skBase)->IssueType = SkIssueType::Directive;
    ctrl->OnNetIssueSkill(directive, std::make_shared<SkillController::TargetLists>());
    ASSERT_EQ(ctrl->curSkill(), directive);
    ctrl->CreateIssueMissileFX(nullptr, nullptr, true);
    EXPECT_EQ(ctrl->curSkill(), directive) << "still pending";
    ctrl->CreateIssueMissileFX(nullptr, nullptr, false);
    EXPECT_EQ(ctrl->curSkill(), nullptr) << "the matching trigger delivers it";

    auto plain = Skill(0, SkType::Active, true);
    ctrl->OnNetIssueSkill(plain, std::make_shared<SkillController::TargetLists>());
    ctrl->CreateIssueMissileFX(nullptr, nullptr, true);
    // The change is kept in the manager and not in the definition, which other instances may
    // share; Clear therefore brings the defined type back.
    EXPECT_EQ(SkillManager::Inst().IssueTypeOf(*plain), SkIssueType::Immediate);
    EXPECT_EQ(plain->skBase->IssueType, SkIssueType::NoneDirective) << "the shared definition is untouched";
    SkillManager::Inst().Clear();
    EXPECT_EQ(SkillManager::Inst().IssueTypeOf(*plain), SkIssueType::NoneDirective) << "the next battle";
}

TEST_F(SkillIssueTest, AMissingCustomClassIsLoggedAfterTheCooldownStarted) {
    auto hero = Corps(CardFaction::Army2, 0).hero;
    auto skill = Skill(10);
    auto base = std::const_pointer_cast<SkillBase>(skill->skBase);
    base->IssueType = SkIssueType::Custom;
    // The part before the semicolon names the class: X becomes Custom_X in the message.
    base->IssueTypeParams = "X;1";
    log->clear();
    // The request still counts as accepted, and the cooldown is already spent, when the class
    // can't be found.
    ASSERT_TRUE(Issue(hero, skill));
    EXPECT_GT(skill->CooldownTimer, 0.f);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Error:反射获取CustomSkill失败！脚本名：BattleLogic.Custom_X"));
}

}  // namespace
