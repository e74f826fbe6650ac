// The charge at 30 updates per second (float32): its speed, animations and
// effect by update, its aim (the nearest enemy, from the hero for soldiers,
// straight ahead without one), where it stops without a touch, what a touch
// does (knock, statuses, the pike's answer, the explosion), and its ends (the
// battle's end, a missing asset, the charging state cleared elsewhere).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/ChongFengCtrl.h"
#include "battle/skills/SkillController.h"
#include "battle/skills/SkillHandler.h"
#include "engine/log.h"
#include "tests/battle/units/recording_view.h"
#include "tests/support/battle/recording_corps_controller.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/recording_ai.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using testing_support::Rec;
using AA = AnimAction;

// The path has no extension, while the loader's error text shows folder, row name and ".prefab".
// The last part must therefore stay equal to the default rail name in Skill(), or StartCharge
// finds no asset and returns null.
constexpr const char* kRail = "BuildOut/Art/Effect_q41/charge_rail";
constexpr const char* kBoom = "BuildOut/Art/Effect_q41/ef_hit_qibzj";

// Records the pike's answer, then answers as the engine does.
struct ChargedHandler : SkillHandler {
    // Notes the caster first, then lets the base class answer. Without the base call the pike test
    // would count one AI resume instead of two when the pike faces the charger.
    void OnBeCharged(const ArmyRef& caster) override {
        chargedBy.push_back(caster);
        SkillHandler::OnBeCharged(caster);
    }
    std::vector<ArmyRef> chargedBy;
};

class ChargeTest : public BattleTestbed {
protected:
    // The update numbers in these tests follow from this rate: 90 updates are 3 s, and one update
    // is 1/30 s. Another rate would shift them all.
    Clock clock() const override { return {30, 1.0f / 30, 20261228, false}; }

    // Both effects are registered before a charge can start, because a delivery asset that can't
    // be loaded ends the charge inside StartCharge.
    void SetUp() override {
        BattleTestbed::SetUp();
        Prefab(kRail, "rail");
        Prefab(kBoom, "boom");
        Fighting();
    }

    // An active skill whose one group charges (ballistic 12) with the target
    // rule `rule` and touch radius 1, adding 5 Strength to the unit it hits.
    static std::shared_ptr<SkillInfo> Skill(const std::string& rule = "24", const std::string& rail = "charge_rail") {
        // The counter lives as long as the process and is shared by all tests here, so each skill
        // gets its own id, starting at 9701. Read skill->ID rather than expecting a fixed number.
        static int next = 9700;
        // Takes the passive row and overrides only the three cells the charge depends on. The
        // skill still counts as active, since the type is passed beside the row.
        auto base = std::make_shared<SkillBase>(
            testing_support::MakeRow(testing_support::WithCells(
                skill_rows::Passive(), {{"skill_targets", rule}, {"ballistic", "12"}, {"rail_effect", rail}})),
            SkType::Active);
        base->ID = ++next;
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = SkType::Active;
        auto row = std::make_shared<SkillAffect>(testing_support::MakeRow(skill_rows::Affect("5", "101", "1")));
        row->affectParam = "5";
        // The inner list is one group holding one affect, so a single hit shows up as exactly one
        // applied status.
        info->skAffects->push_back({row});
        return info;
    }

    // What the charging unit shows; the controller's own view hook was set
    // at load (none here), so only the charge reaches this one.
    struct Caster {
        ArmyRef unit;
        std::shared_ptr<unit_testing::RecordingView> view;
        std::shared_ptr<testing_support::RecordingAI> ai;
        std::shared_ptr<testing_support::RecordingCorpsController> corpsCtrl;
    };
    // Swaps in the recorders and sets the speed. Call it before StartCharge: the AI is suspended
    // during that call, and the top speed can be read as soon as it returns.
    static Caster Watch(const ArmyRef& unit, float moveSpeed) {
        Caster c{unit, std::make_shared<unit_testing::RecordingView>(), std::make_shared<testing_support::RecordingAI>(),
                 testing_support::RecordingCorpsController::Install(unit->corps)};
        unit->set_view(c.view);
        unit->set_AI(c.ai);
        // The charge's top speed is 1.5 times this value; 10 gives the 15 checked in the first
        // test.
        unit->model()->InitAttribute(AttributeType::MoveSpeed, moveSpeed);
        return c;
    }

    // Runs frames until the charge has made its first update (its speed
    // moved off 0); false when it never did.
    bool FirstUpdate(const ChongFengCtrl& charge) {
        // Stops on the very frame in which the speed leaves 0, so the caller stands exactly at
        // update 1. After five frames without a change it gives up and the result is false.
        for (int i = 0; i < 5 && charge.speed() == 0; ++i) Frames(1);
        return charge.speed() > 0;
    }
    // Frames until the charge ended; the number of updates it took, or 0.
    int UntilEnd(const ChongFengCtrl& charge, int limit = 900) {
        // The check comes before the frame, so a charge that ends during the third frame is seen
        // at i = 4 and gives 3. The result 0 is ambiguous: the charge was already over at the
        // call, or it had not been seen to end within `limit` frames (900 are 30 s).
        for (int i = 1; i <= limit; ++i) {
            if (charge.isReachTarget()) return i - 1;
            Frames(1);
        }
        return 0;
    }
    // Install this before the charge touches the unit, as it records only from then on.
    static std::shared_ptr<testing_support::RecordingArmyHandler> Statuses(const ArmyRef& unit) {
        return testing_support::RecordingArmyHandler::Install(*unit->model());
    }
    // Counts requests for exactly this action and index since the play list was last cleared.
    static int Plays(const ArmyRef& unit, std::pair<AA, int> play) {
        const auto& plays = Rec(*unit->animator()).plays;
        return static_cast<int>(std::count(plays.begin(), plays.end(), play));
    }
};

TEST_F(ChargeTest, SpeedAnimationAndEffectByUpdateAtMoveSpeed10) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Caster c = Watch(mine.hero, 10);
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->maxSpeed(), 15.0f);
    EXPECT_EQ(charge->forward(), (eng::Vec3{0, 0, 1})) << "nobody within 400: straight ahead";
    EXPECT_TRUE(mine.hero->model()->IsCharge);
    EXPECT_EQ(c.ai->suspendCount, 1);
    // A reference to the live list, so plays.back() in the loop below is the newest request at
    // that moment.
    auto& plays = Rec(*mine.hero->animator()).plays;
    // Drops what was played while the charge started; otherwise the counts at the end of the test
    // would include it.
    plays.clear();
    Rec(*mine.hero->animator()).moveSpeedSyncs.clear();
    ASSERT_TRUE(FirstUpdate(*charge));
    struct Seen {
        float speed, z;
        std::pair<AA, int> play;
        bool fx;
    };
    std::vector<Seen> seen;
    for (int update = 1; update <= 100; ++update) {
        // FirstUpdate has already run update 1, so that pass only records. Running a frame there
        // would shift every later entry by one.
        if (update > 1) Frames(1);
        seen.push_back({charge->speed(), mine.hero->position().z, plays.back(), c.view->chongfengShown});
    }
    // Updates are counted from 1, the vector from 0.
    auto at = [&](int update) { return seen[static_cast<size_t>(update - 1)]; };
    for (int u = 1; u <= 5; ++u) EXPECT_EQ(at(u).play, (std::pair{AA::Idle, 3})) << "update " << u;
    EXPECT_LT(at(5).speed, 1.0f);
    EXPECT_EQ(at(6).speed, 1.0f);
    EXPECT_EQ(at(6).play, (std::pair{AA::Move, 5})) << "Chongfeng1 from speed 1";
    EXPECT_EQ(at(89).play, (std::pair{AA::Move, 5}));
    EXPECT_LT(at(89).speed, 15.0f);
    EXPECT_EQ(at(90).speed, 15.0f) << "top speed after 3 s";
    EXPECT_EQ(at(90).play, (std::pair{AA::Move, 6})) << "Chongfeng2 at top speed";
    EXPECT_EQ(at(100).speed, 15.0f);
    EXPECT_EQ(Plays(mine.hero, {AA::Move, 5}), 1) << "the same animation again plays nothing";
    EXPECT_EQ(Plays(mine.hero, {AA::Move, 6}), 1);
    // Unlike the two Move clips, the idle clip is asked for again on each of the five slow
    // updates.
    EXPECT_EQ(Plays(mine.hero, {AA::Idle, 3}), 5);
    EXPECT_EQ(Rec(*mine.hero->animator()).moveSpeedSyncs, (std::vector<int>{5, 6}));
    // The threshold is strict and rounding leaves update 45 just under 7.5, so the effect appears
    // one update later, at about 7.67.
    EXPECT_FALSE(at(45).fx) << "speed 7.4999971 is not above half the top speed";
    EXPECT_TRUE(at(46).fx);
    // Each update raises the speed first and then moves by it: the sum of k/6 * 1/30 for k = 1 to
    // 90 is 4095 / 180 = 22.75. Moving before speeding up would give a smaller sum.
    EXPECT_FLOAT_EQ(at(90).z, 22.7500038f);
    EXPECT_EQ(mine.hero->position().x, 0.0f);
    EXPECT_TRUE(mine.hero->model()->IsCharge);
}

TEST_F(ChargeTest, WithoutAnEnemyInReachItStopsOncePastTheFieldsDepth) {
    struct Case {
        BattleMode mode;
        CardFaction side;
        // The z beyond which the charge ends, signed for the side: 200 + 15 in Adventure, 100 + 15
        // in the other two modes, negative for Army2.
        float limit;
    };
    int cases = 0;
    for (const Case& k : {Case{BattleMode::Adventure, CardFaction::Army1, 215}, Case{BattleMode::PK, CardFaction::Army1, 115},
                          Case{BattleMode::BO5, CardFaction::Army1, 115},
                          Case{BattleMode::Adventure, CardFaction::Army2, -215}}) {
        // The units of earlier cases stay on the field: new bids each case.
        const int pos = ++cases;
        SCOPED_TRACE(static_cast<int>(k.mode));
        SCOPED_TRACE(static_cast<int>(k.side));
        field->SetBattleMode(k.mode);
        // Multiplying by the sign lets the same comparisons serve both directions of travel.
        const float sign = k.side == CardFaction::Army1 ? 1.f : -1.f;
        // An enemy just beyond the reach is not aimed at.
        MiniCorps far = Corps(k.side == CardFaction::Army1 ? CardFaction::Army2 : CardFaction::Army1, 0, 2,
                              {50, 0, k.limit - sign * 60 + 400}, 1001, pos);
        // Starts 60 short of the limit. The far enemy is 47 aside and 400 ahead, about 402.8 away,
        // so it lies just outside the aiming reach of 400.
        MiniCorps mine = Corps(k.side, 0, 1, {3, 0, k.limit - sign * 60}, 1001, pos);
        Caster c = Watch(mine.hero, 100);
        auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->forward(), (eng::Vec3{0, 0, sign}));
        std::vector<float> zs;
        // One position is stored per frame, and the loop is capped at 300 frames so that a charge
        // that never stops fails the assertion below instead of hanging.
        for (int i = 0; i < 300 && !charge->isReachTarget(); ++i) {
            Frames(1);
            zs.push_back(mine.hero->position().z);
        }
        ASSERT_TRUE(charge->isReachTarget());
        // The checks below look three entries back from the end.
        ASSERT_GE(zs.size(), 3u);
        // The last frame only ends the charge, so the step over the limit is the entry before it
        // and the last position within the limit is the third from the end.
        const float last = zs.back(), before = zs[zs.size() - 3];
        EXPECT_GT(sign * last, sign * k.limit) << "past the aim's depth plus 15";
        EXPECT_LE(sign * before, sign * k.limit) << "and not a step earlier";
        EXPECT_EQ(zs[zs.size() - 2], last) << "the ending update does not move";
        // The x it started with is kept, so the path does not bend towards the far enemy at x 50.
        EXPECT_EQ(mine.hero->position().x, 3.0f);
        EXPECT_FALSE(mine.hero->model()->IsCharge);
        // The shared pointer still holds the controller; the reference to its scene object turns
        // false once that object is destroyed.
        EXPECT_FALSE(charge->gameObject) << "the charge object is gone";
        EXPECT_EQ(c.ai->resumeCount, 1);
        EXPECT_EQ(c.view->chongfengHideCount, 1);
        EXPECT_EQ(c.corpsCtrl->Count("ResetPhalanx"), 1);
        // Empties the unit registry so that the next case can't aim at this case's units.
        ArmyManager::Clear();
    }
}

TEST_F(ChargeTest, TheNearestEnemyIsAimedAtFromTheHeroForSoldiers) {
    MiniCorps mine = Corps(CardFaction::Army1, 1, 1, {0, 0, 0});
    // From the hero, a is 45 away and b is 50 (30 and 40 aside and ahead). From the soldier at x
    // 10, a is about 46.1 away and b about 44.7, so the two casters pick different enemies.
    MiniCorps a = Corps(CardFaction::Army2, 0, 1, {0, 0, 45});
    MiniCorps b = Corps(CardFaction::Army2, 0, 2, {30, 0, 40}, 1001, 2);
    auto hero = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->forward(), (eng::Vec3{0, 0, 1})) << "a at 45 is nearer to the hero than b at 50";
    EXPECT_EQ(hero->transform->position(), mine.hero->position()) << "the object starts at its caster";
    const ArmyRef soldier = mine.pawns.front();
    // The distances worked out for the soldier hold only if the formation puts it here, so the
    // test stops otherwise.
    ASSERT_EQ(soldier->position(), (eng::Vec3{10, 0, 0}));
    auto pawn = ChongFengCtrl::StartCharge(soldier, Skill(), 0);
    ASSERT_TRUE(pawn);
    // The hero's line to b is (30, 40) / 50 = (0.6, 0.8). A line drawn from the soldier itself
    // would be (20, 40) / 44.7, about (0.45, 0.89).
    EXPECT_NEAR(pawn->forward().x, 0.6f, 1e-6f) << "b is nearer to the soldier; the line starts at the hero";
    EXPECT_NEAR(pawn->forward().z, 0.8f, 1e-6f);
    EXPECT_EQ(pawn->transform->position(), soldier->position());
    const eng::Vec3 facing = soldier->transform->rotation().rotate({0, 0, 1});
    EXPECT_NEAR(facing.x, 0.6f, 1e-5f) << "the soldier turns along the charge";
    // Equally near: the first in the registry's list stays the target.
    b.hero->movement()->position = {0, 0, -45};
    // Both enemies are now 45 from the hero, one ahead and one behind. No frame has run since the
    // first charge started, so the hero still stands at the origin.
    auto tie = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    EXPECT_EQ(tie->forward(), (eng::Vec3{0, 0, 1}));
}

TEST_F(ChargeTest, AnEnemyOnTheVerySpotGivesTheChargeTheSidesDirection) {
    // The line to the enemy has length zero and gives no direction. Army2 is used because its
    // fallback is -z, which can't be confused with a plain +z default.
    MiniCorps mine = Corps(CardFaction::Army2, 0, 1, {5, 0, 5});
    Corps(CardFaction::Army1, 0, 1, {5, 0, 5});
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->forward(), (eng::Vec3{0, 0, -1}));
}

TEST_F(ChargeTest, TheFirstKnockableUnitTouchedIsKnockedAndHitTheOthersAreNot) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    MiniCorps wall = Corps(CardFaction::Army2, 0, 1, {0, 0, 12});
    // This corps and the next stand on one spot, so both come into reach in the same frame and
    // only their order decides which is hit.
    MiniCorps first = Corps(CardFaction::Army2, 0, 2, {0, 0, 30}, 1001, 2);
    MiniCorps second = Corps(CardFaction::Army2, 0, 3, {0, 0, 30}, 1001, 3);
    wall.hero->model()->CanEffectByKnockForce = false;
    auto wallSeen = Statuses(wall.hero), firstSeen = Statuses(first.hero), secondSeen = Statuses(second.hero);
    Caster c = Watch(mine.hero, 100);
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(charge);
    ASSERT_GT(UntilEnd(*charge), 0);
    // Taken before further frames run, so it is the spot where the touch happened.
    const eng::Vec3 at = mine.hero->position();
    EXPECT_GT(at.z, 12.0f) << "the unknockable unit was passed through";
    // Touched at the rim: body radius 1 plus the group's radius 1 plus the target's 1.
    EXPECT_LE(30 - at.z, 3.0f);
    EXPECT_EQ(Plays(wall.hero, {AA::Repel, 1}), 0);
    EXPECT_TRUE(wallSeen->applied.empty());
    EXPECT_EQ(Plays(first.hero, {AA::Repel, 1}), 1) << "knocked";
    ASSERT_EQ(firstSeen->applied.size(), 1u) << "and hit with the group's statuses";
    EXPECT_EQ(firstSeen->applied.front()->attriType, AttributeType::Strength);
    EXPECT_EQ(firstSeen->applied.front()->casterData->bid, mine.hero->model()->Bid);
    EXPECT_EQ(Plays(second.hero, {AA::Repel, 1}), 0) << "touched in the same frame, but not the first";
    EXPECT_TRUE(secondSeen->applied.empty());
    EXPECT_FALSE(mine.hero->model()->IsCharge);
    EXPECT_EQ(c.ai->resumeCount, 1);
    // An instance carries the registered prefab name plus "(Clone)".
    eng::SceneObject* boom = eng::Scenes::find("boom(Clone)");
    ASSERT_TRUE(boom) << "the explosion";
    // The blast sits halfway between the two units at a fixed height of 10. With the charger at z
    // 27 and the target at 30, for example, its z is 28.5.
    const eng::Vec3 mid = (at + first.hero->position()) * 0.5f;
    EXPECT_EQ(boom->transform().position(), (eng::Vec3{mid.x, 10, mid.z}));
    EXPECT_EQ(boom->transform().local_scale(), (eng::Vec3{5, 5, 5}));
    FramesFor(2.1f);
    // The object is switched off, not destroyed, so the pointer found above can still be used.
    EXPECT_FALSE(boom->active_self()) << "handed back to its pool after 2 s";
}

TEST_F(ChargeTest, TheHeroRuleTouchesOnlyHeroesAndOtherRulesNobody) {
    struct Case {
        const char* rule;
        bool heroKnocked;
    };
    int pos = 0;
    for (const Case& k : {Case{"25", true}, Case{"3", false}}) {
        SCOPED_TRACE(k.rule);
        ++pos;
        MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0}, 1001, pos);
        // The soldier is the nearest: the aim, passed once z is beyond 35.
        MiniCorps theirs = Corps(CardFaction::Army2, 1, 1, {-10, 0, 30}, 1001, pos);
        const ArmyRef pawn = theirs.pawns.front();
        // The soldier is put on the charge line in front of its hero. It is aimed at under both
        // rules, and only the touch rule decides whether it is knocked.
        pawn->movement()->position = {0, 0, 20};
        theirs.hero->movement()->position = {0, 0, 30};
        Watch(mine.hero, 100);
        auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(k.rule), 0);
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->forward(), (eng::Vec3{0, 0, 1}));
        // The result isn't used: a knock and running past the aim both end the charge, and the
        // checks below tell them apart.
        UntilEnd(*charge);
        EXPECT_EQ(Plays(pawn, {AA::Repel, 1}), 0) << "a soldier is passed through";
        EXPECT_EQ(Plays(theirs.hero, {AA::Repel, 1}), k.heroKnocked ? 1 : 0);
        if (!k.heroKnocked) {
            EXPECT_GT(mine.hero->position().z, 35.0f) << "runs on past its aim";
        }
        // The next case stands on the same spots, so this case's units must leave the registry
        // first.
        ArmyManager::Clear();
    }
}

TEST_F(ChargeTest, APikeIsKnockedWithoutStatusesAndAnswersOnlyWhenFacingTheCharge) {
    struct Case {
        const char* name;
        // The charge runs towards +z, so -z looks at the charger, +z looks away and +x is at a
        // right angle. Only the first gets an answer.
        eng::Vec3 facing;
        int answers;
    };
    int pos = 0;
    for (const Case& k : {Case{"facing the charger", {0, 0, -1}, 1}, Case{"from behind", {0, 0, 1}, 0},
                          Case{"across", {1, 0, 0}, 0}}) {
        SCOPED_TRACE(k.name);
        ++pos;
        MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0}, 1001, pos);
        MiniCorps theirs = Corps(CardFaction::Army2, 0, 1, {0, 0, 30}, 1001, pos);
        const ArmyRef pike = theirs.hero;
        pike->model()->ArmyType = ::ArmyType::Pike;
        pike->movement()->ManualRotateToDirectionImmediately(k.facing);
        auto handler = std::make_shared<ChargedHandler>();
        pike->set_skillHandler(handler);
        // The handler is installed after the unit was loaded, so the load step is called by hand
        // to bind it to the pike.
        handler->OnArmyLoadFinish(pike);
        auto seen = Statuses(pike);
        Caster c = Watch(mine.hero, 100);
        auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
        ASSERT_TRUE(charge);
        ASSERT_GT(UntilEnd(*charge), 0);
        EXPECT_EQ(Plays(pike, {AA::Repel, 1}), 1) << "knocked";
        EXPECT_TRUE(seen->applied.empty()) << "no statuses from the charge";
        // An assertion that stops the test, because front() on an empty list would be undefined.
        ASSERT_EQ(static_cast<int>(handler->chargedBy.size()), k.answers);
        if (k.answers) {
            EXPECT_EQ(handler->chargedBy.front(), mine.hero);
        }
        EXPECT_FALSE(mine.hero->model()->IsCharge);
        EXPECT_EQ(c.ai->resumeCount, 1 + k.answers) << "the answer ends the charge once more";
        EXPECT_FALSE(charge->gameObject);
        ArmyManager::Clear();
    }
}

// Switching the AI back on is the controller's call, which does nothing once
// the battle is completed: the end leaves the AI as the result flow has it.
TEST_F(ChargeTest, ABattleCompletedMidChargeEndsItOnTheNextFrame) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Caster c = Watch(mine.hero, 10);
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(FirstUpdate(*charge));
    // Ten more updates give the charge some speed, so a step on the ending frame would show in the
    // position.
    Frames(10);
    field->IsBattleCompleted = true;
    const eng::Vec3 at = mine.hero->position();
    // Setting the flag changes nothing by itself; the charge notices it in its next update.
    EXPECT_TRUE(mine.hero->model()->IsCharge);
    Frames(1);
    EXPECT_TRUE(charge->isReachTarget());
    EXPECT_FALSE(mine.hero->model()->IsCharge);
    EXPECT_FALSE(charge->gameObject);
    EXPECT_EQ(mine.hero->position(), at) << "no step on the ending frame";
    EXPECT_EQ(c.view->chongfengHideCount, 1);
    EXPECT_EQ(c.corpsCtrl->Count("ResetPhalanx"), 1);
    EXPECT_EQ(c.ai->resumeCount, 0);
}

TEST_F(ChargeTest, AMissingDeliveryAssetEndsTheChargeAtOnce) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Caster c = Watch(mine.hero, 10);
    // Set beforehand so that the failed start can be seen to clear it.
    mine.hero->model()->IsCharge = true;
    auto skill = Skill("24", "nowhere");
    log->clear();
    EXPECT_FALSE(ChongFengCtrl::StartCharge(mine.hero, skill, 0));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Error:冲锋特效加载失败！路径：BuildOut/Art/Effect_q41/nowhere.prefab,技能id:" +
                                                   std::to_string(skill->ID)));
    EXPECT_FALSE(mine.hero->model()->IsCharge);
    // The AI is resumed although this charge never suspended it, so a failed start still frees the
    // caster.
    EXPECT_EQ(c.ai->resumeCount, 1);
    EXPECT_EQ(c.ai->suspendCount, 0);
}

TEST_F(ChargeTest, ChargingClearedElsewhereEndsTheChargeAndFreesTheCaster) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Caster c = Watch(mine.hero, 10);
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(FirstUpdate(*charge));
    mine.hero->model()->IsCharge = false;
    // Taken after the flag is cleared and before any frame, so equality later means that not even
    // one more step was made.
    const eng::Vec3 at = mine.hero->position();
    Frames(3);
    EXPECT_FALSE(charge->gameObject);
    EXPECT_EQ(mine.hero->position(), at);
    EXPECT_EQ(c.ai->resumeCount, 1);
    EXPECT_EQ(c.view->chongfengHideCount, 0) << "whoever cleared it hid its look";
}

TEST_F(ChargeTest, ACasterLeavingTheFieldTakesItsChargeObjectAlong) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Watch(mine.hero, 10);
    auto charge = ChongFengCtrl::StartCharge(mine.hero, Skill(), 0);
    ASSERT_TRUE(FirstUpdate(*charge));
    // Destroys the caster at once, outside the charge's own flow; the charge finds out on the
    // following frame.
    eng::destroy_now(*mine.hero->gameObject);
    Frames(1);
    EXPECT_FALSE(charge->gameObject);
    EXPECT_TRUE(charge->isReachTarget());
}

TEST_F(ChargeTest, TheSkillControllerChargesForAnAttachOnCasterGroup) {
    MiniCorps mine = Corps(CardFaction::Army1, 0, 1, {0, 0, 0});
    Caster c = Watch(mine.hero, 10);
    auto skill = Skill();
    // One group whose only target is the caster itself.
    auto targets = std::make_shared<SkillController::TargetLists>(SkillController::TargetLists{{mine.hero}});
    mine.hero->skillController()->CreateIssueMissileFX(skill, targets, false);
    EXPECT_TRUE(mine.hero->model()->IsCharge);
    EXPECT_EQ(c.ai->suspendCount, 1);
    FramesFor(1);
    // By the first test's speed-up, 30 updates cover about 2.6, so 0.5 leaves room for frames that
    // pass before the first update.
    EXPECT_GT(mine.hero->position().z, 0.5f);
}

}  // namespace
