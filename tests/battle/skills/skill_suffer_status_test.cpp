// The skill controller's suffer statuses (dodge rolls of attacks, the hit
// roll of each row, the attack-row filter, IsChangeSuffer), the non-directive
// delivery's group rule, the directive aim and the toast of a refused issue. Statuses are read
// from a recording status handler on each unit; random draws are scripted.
#include <memory>
#include <string>
#include <vector>

#include "cards/SkillAffect.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattlePlayer.h"
#include "battle/skills/SkillController.h"
#include "battle/status/NetCasterData.h"
#include "battle/view/BattleFieldUIController.h"
#include "engine/random.h"
#include "framework/HotBehaviour.h"
#include "framework/ObjectPoolManager.h"
#include "tests/support/battle/fake_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using testing_support::FakeStatusHandler;
using SkillRef = std::shared_ptr<SkillInfo>;
using Cells = testing_support::Cells;

// Lets a caster hit a target and counts the statuses that arrive at the recording handler of each
// side. Hit() goes straight to the suffer request, which rolls an attack's dodge and then the hit
// ratio of its rows; the later tests enter one step earlier with OnNetIssueSkill, or at IssueSkill
// for the refusals. The dodge result is state on the caster's controller and lasts from one hit to
// the next. Scripted draws are used up in order, so the number left also shows which rolls took
// place.
class SkillSufferStatusTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
        caster = Corps(CardFaction::Army1, 0).hero;
        target = Corps(CardFaction::Army2, 0).hero;
        // Installed on both sides because a row can turn its status back on the caster.
        casterFake = FakeStatusHandler::Install(*caster->model());
        targetFake = FakeStatusHandler::Install(*target->model());
    }

    // A Strength Add of 5 with these cells changed.
    static std::shared_ptr<SkillAffect> Row(const Cells& cells = {}) {
        auto row = std::make_shared<SkillAffect>(
            testing_support::MakeRow(testing_support::WithCells(skill_rows::Affect("5", "101", "1"), cells)));
        // A skill made by InitSkill has its parameters filled in on creation; here the value is
        // set by hand.
        row->affectParam = "5";
        return row;
    }
    static SkillRef Skill(SkType type, std::vector<SkillInfo::AffectList> groups) {
        static int next = 9900;
        // Constructed as Passive to suit the passive row, then given the wanted kind.
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Passive);
        base->skType = type;
        base->ID = ++next;
        base->IsNeedAction = false;
        base->IsNeedTarget = false;
        base->sIssueEffect.clear();
        base->Ballistic = {AttackBallistic::Melee};
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = type;
        for (auto& g : groups) info->skAffects->push_back(std::move(g));
        return info;
    }
    // One hit of the caster's attack; `hit` is the hit's animation parameter.
    void Hit(const SkillRef& skill, const std::string& hit) const {
        NetCasterData record = caster->model()->ToNetCaster();
        // Slot 0 holds the animation parameter: a text starting with 0 is an attack's first hit,
        // the other numbers used here are later hits.
        record.SetCustomData(0, hit);
        SkillController::RequestSufferSkillStatus(record, target, skill, 0);
    }
    size_t OnTarget() const { return targetFake->Applies().size(); }
    // A reference, so a test can set the flag as an earlier hit would have left it.
    bool& Dodged() const { return caster->skillController()->IsDodge; }

    ArmyRef caster, target;
    std::shared_ptr<FakeStatusHandler> casterFake, targetFake;
};

TEST_F(SkillSufferStatusTest, TheFirstHitResetsTheDodgeAndLaterHitsOfADodgedAttackShowTheDodgeWithoutRolling) {
    auto attack = Skill(SkType::Attack, {{Row()}});
    Dodged() = true;
    Hit(attack, "0;1");
    EXPECT_FALSE(Dodged()) << "a first hit";
    EXPECT_EQ(OnTarget(), 1u);

    Dodged() = true;
    // Meant to stay in the script: a roll on a later hit would take this draw.
    eng::Random::script_ints({0});
    Hit(attack, "1");
    Hit(attack, "2");
    EXPECT_EQ(OnTarget(), 1u) << "dodged: no status";
    EXPECT_TRUE(Dodged());
    EXPECT_EQ(eng::Random::scripted_left(), 1) << "no roll";
}

TEST_F(SkillSufferStatusTest, DodgeRatiosArePercentagesAndTinyOnesAreSkippedWithoutADraw) {
    auto attack = Skill(SkType::Attack, {{Row({{"hit_ratio", "50"}})}});
    // Half a percent, not one half: of the whole draws 0 to 99 just 0 lies below it.
    target->model()->DodgeAtkRatio = 0.5f;
    eng::Random::script_ints({0});
    Hit(attack, "0");
    EXPECT_TRUE(Dodged()) << "draw 0 is below 0.5";
    EXPECT_EQ(OnTarget(), 0u);

    // The dodge takes the 1 and the row takes the 0, which is below its 50.
    eng::Random::script_ints({1, 0});
    Hit(attack, "0");
    EXPECT_FALSE(Dodged()) << "draw 1 is not";
    EXPECT_EQ(OnTarget(), 1u) << "and the row's draw 0 hits";

    // Rolled, the draw 0 would dodge; skipped, it is the row's hit roll.
    target->model()->DodgeAtkRatio = 0.00005f;
    eng::Random::script_ints({0});
    Hit(attack, "0");
    EXPECT_FALSE(Dodged());
    EXPECT_EQ(OnTarget(), 2u);
    EXPECT_EQ(eng::Random::scripted_left(), 0);
}

TEST_F(SkillSufferStatusTest, HitRatioZeroNeverAppliesAndHundredAlways) {
    auto skill = Skill(SkType::Active, {{Row({{"hit_ratio", "0"}}), Row({{"hit_ratio", "100"}})}});
    // The two ends of the draw range: 0 isn't below a ratio of 0, and 99 is below 100.
    for (int draw : {0, 99}) {
        eng::Random::script_ints({draw, draw});
        SkillController::RequestSufferSkillStatus(caster->model()->ToNetCaster(), target, skill, 0);
    }
    EXPECT_EQ(OnTarget(), 2u) << "the second row each time";
}

TEST_F(SkillSufferStatusTest, AnAttacksStrengthAndIntellRowsNeedTheOtherAttributeBelow) {
    auto attack = Skill(SkType::Attack, {{Row({{"attri_depend_type", "102"}}), Row({{"attri_depend_type", "101"}}),
                                          Row()}});
    struct Case {
        float strength, intell;
        size_t applied;
    };
    // The plain row applies in each case. The Strength row needs Intell to be lower and the Intell
    // row needs Strength to be lower, so at 50 and 50 neither joins it, and at 60 and 50 the
    // Strength row does.
    const Case cases[] = {{50, 50, 1}, {60, 50, 2}, {50, 60, 2}};
    size_t total = 0;
    for (const auto& c : cases) {
        caster->model()->Strength = c.strength;
        caster->model()->Intell = c.intell;
        Hit(attack, "0");
        total += c.applied;
        EXPECT_EQ(OnTarget(), total) << c.strength << " / " << c.intell;
    }
    // The same tie of 50 and 50, where an attack would apply neither row.
    auto active = Skill(SkType::Active, {{Row({{"attri_depend_type", "102"}}), Row({{"attri_depend_type", "101"}})}});
    caster->model()->Strength = 50;
    caster->model()->Intell = 50;
    SkillController::RequestSufferSkillStatus(caster->model()->ToNetCaster(), target, active, 0);
    EXPECT_EQ(OnTarget(), total + 2) << "other kinds apply every row";
}

TEST_F(SkillSufferStatusTest, IsChangeSufferSticksForTheRemainingRows) {
    // The mark is on the middle row: the first goes to the target, the second and third go to the
    // caster though the third has no mark.
    auto skill = Skill(SkType::Active, {{Row(), Row({{"is_change_suffer", "1"}}), Row()}});
    SkillController::RequestSufferSkillStatus(caster->model()->ToNetCaster(), target, skill, 0);
    EXPECT_EQ(OnTarget(), 1u);
    EXPECT_EQ(casterFake->Applies().size(), 2u);
}

TEST_F(SkillSufferStatusTest, NonDirectiveWithoutARailEntryForAGroupGivesOnlyItsFirstUnitTheStatuses) {
    auto second = Corps(CardFaction::Army2, 0, 2, {20, 0, 0}, 1001, 2).hero;
    auto third = Corps(CardFaction::Army2, 0, 3, {40, 0, 0}, 1001, 3).hero;
    auto secondFake = FakeStatusHandler::Install(*second->model());
    auto thirdFake = FakeStatusHandler::Install(*third->model());
    auto skill = Skill(SkType::Active, {{Row()}, {Row()}, {Row()}});
    // One entry for three groups, so group 1 is the first without a rail effect of its own.
    std::const_pointer_cast<SkillBase>(skill->skBase)->sRailEffect = {"BuildOut/Art/Effect_q41/rail"};
    // The unit named third stands in group 1 and in group 2, so a single status on it would show
    // that the delivery went on too far.
    auto targets = std::make_shared<SkillController::TargetLists>(
        SkillController::TargetLists{{target}, {second, third}, {third}});
    caster->skillController()->OnNetIssueSkill(skill, targets);
    EXPECT_EQ(secondFake->Applies().size(), 1u) << "the first unit of group 1";
    EXPECT_TRUE(thirdFake->Applies().empty()) << "the delivery ended there: the rest of group 1 and group 2";
}

TEST_F(SkillSufferStatusTest, ADirectiveSkillAimsEachGroupAtItsMaxRangeAlongTheCastersForward) {
    // One idle null effect, so every group's aim object is this one.
    Prefab("BuildOut/Art/Effect_q41/NullEffect", "NullEffect");
    // Fetched and handed back to learn which object the pool will give out; the pointer then
    // follows it through the delivery.
    auto aim = BFUtils::FetchFXPrefab("BuildOut/Art/Effect_q41/NullEffect");
    ASSERT_TRUE(aim);
    ObjectPoolManager::DestroyPooled(aim);
    auto hero = Corps(CardFaction::Army2, 0, 2, {100, 0, 50}, 1001, 2).hero;
    // A quarter turn about y points the forward from +z to +x, so the range is added to x: 100 +
    // 30 = 130.
    hero->gameObject->transform().set_rotation(eng::quat_from_euler({0, 90, 0}));
    auto skill = Skill(SkType::Active, {{Row()}, {Row()}});
    auto base = std::const_pointer_cast<SkillBase>(skill->skBase);
    base->IssueType = SkIssueType::Directive;
    base->MaxRange = {10, 30};
    base->sRailEffect = {"BuildOut/Art/Effect_q41/rail", "BuildOut/Art/Effect_q41/rail"};
    // Two groups without units: the aim comes from the range and the direction, not from a target.
    hero->skillController()->OnNetIssueSkill(
        skill, std::make_shared<SkillController::TargetLists>(SkillController::TargetLists{{}, {}}));
    // Both groups move the same object, and the 30 of the second replaces the 10 of the first.
    const eng::Vec3 at = aim->transform().position();
    EXPECT_NEAR(at.x, 130.f, 1e-3f) << "the last group's MaxRange ahead";
    EXPECT_NEAR(at.y, 0.f, 1e-3f);
    EXPECT_NEAR(at.z, 50.f, 1e-3f);
    EXPECT_FALSE(aim->active_self()) << "back in its pool";
}

TEST_F(SkillSufferStatusTest, TheToastOfATargetlessIssueIsForTheMainPlayersOwnActiveSkillWithAutoCastingOff) {
    // Brings up the battle UI that carries the auto-cast switch.
    field->DoStart("B1", BattleMode::Adventure, "0", eng::Json::object(), "", false);
    ASSERT_NE(field->BUIController(), nullptr);
    BPlayerManager::Inst()->Startup("p1", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                           std::make_shared<BattlePlayer>("p3", "c", 1, "f", BattleTeam::One, false),
                                           std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
    Fighting();
    // With a dead unit as the sole target the list holds nobody to aim at, so a skill that needs a
    // target is refused.
    target->model()->IsDead = true;
    struct Case {
        CardFaction faction;
        std::string pid;
        SkType type;
        bool autoSkill;
        bool toast;
    };
    // The first case meets all conditions for the toast; each of the others breaks at least one of
    // them.
    const Case cases[] = {
        {CardFaction::Army1, "p1", SkType::Active, false, true},  {CardFaction::Army1, "p1", SkType::Active, true, false},
        {CardFaction::Army1, "p3", SkType::Active, false, false}, {CardFaction::Army2, "p2", SkType::Active, false, false},
        {CardFaction::Army1, "p1", SkType::Passive, false, false},
    };
    // Read through the text lookup, so the check doesn't hang on the wording.
    const std::string toast = HotBehaviour::LANG(1134);
    for (const auto& c : cases) {
        auto skill = Skill(c.type, {{Row()}});
        std::const_pointer_cast<SkillBase>(skill->skBase)->IsNeedTarget = true;
        caster->model()->Faction = c.faction;
        caster->model()->Pid = c.pid;
        field->BUIController()->IsAutoSkill = c.autoSkill;
        log->clear();
        auto onlyDead = std::make_shared<SkillController::TargetLists>(SkillController::TargetLists{{target}});
        EXPECT_FALSE(caster->skillController()->IssueSkill(skill, caster->position(), onlyDead));
        EXPECT_EQ(log->count(eng::LogLevel::Info, toast), c.toast ? 1 : 0)
            << c.pid << " auto " << c.autoSkill << " kind " << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(skill->CooldownTimer, 0.f) << "refused before the cooldown";
    }
}

}  // namespace
