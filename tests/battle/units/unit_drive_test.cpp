// The unit locator's per-frame drive: nothing before the unit is loaded, the
// five-frame cadence of skills and statuses with the summed time, the battle
// test switches, the paused unit, and the order its parts hear of destruction.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/ArmyServiceLocator.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/units/recording_view.h"
#include "tests/support/battle/recording_skill_handler.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/recording_ai.h"
#include "tests/support/recording_animator.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace BattleLogic;

// Who heard of the destruction, in order.
using Heard = std::shared_ptr<std::vector<std::string>>;
// Wraps a real part so that its destruction leaves a trace. The base teardown runs first and the
// name is pushed after it returns, so the list shows the order in which the OnDestroy calls
// finish.
template <class Base>
struct Told : Base {
    Heard heard;
    std::string name;
    void OnDestroy() override {
        Base::OnDestroy();
        heard->push_back(name);
    }
};
// The parts of one test must be given the same heard list, since the order between them shows only
// in a shared vector. The list is set after construction, so it must be in place before OnDestroy
// can run; a null one would be dereferenced there.
template <class Base>
std::shared_ptr<Told<Base>> MakeTold(const Heard& heard, std::string name) {
    auto p = std::make_shared<Told<Base>>();
    p->heard = heard;
    p->name = std::move(name);
    return p;
}

// A controller that counts what the drive calls.
struct CountingController : ArmyBaseController {
    // Neither override calls the base, so only the calls are measured and no movement logic runs.
    // Both write lastDt, which therefore holds the time of whichever call came last.
    void UpdateAffectMove(float dt) override {
        ++affectMoveCount;
        lastDt = dt;
    }
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }
    int affectMoveCount = 0, updateCount = 0;
    float lastDt = 0;
};

// Sets a switch for one test and puts it back.
class Switch {
public:
    // The old value is taken in the initialiser list, before the body overwrites the flag. The
    // battle test flags are static, so without the destructor's restore a switched-off flag would
    // leak into later tests.
    Switch(bool& flag, bool value) : _flag(flag), _old(flag) { flag = value; }
    ~Switch() { _flag = _old; }

private:
    bool& _flag;
    bool _old;
};

class UnitDriveTest : public testing_support::BattleClockFixture {
protected:
    // The unit and the parts behind it, kept by the test so that their counters can be read after
    // the frames. The movement, ai and skills pointers stay null when Make is called without the
    // optional parts.
    struct Parts {
        std::shared_ptr<ArmyServiceLocator> unit;
        std::shared_ptr<ArmyBaseModel> model;
        std::shared_ptr<CountingController> controller;
        std::shared_ptr<unit_testing::RecordingView> view;
        std::shared_ptr<ZRPathFindMoveCtrl> movement;
        std::shared_ptr<testing_support::RecordingAI> ai;
        std::shared_ptr<testing_support::RecordingSkillHandler> skills;
        eng::Ref<eng::SceneObject> go;
        std::shared_ptr<testing_support::CountingStatusManager> statuses;
        int statusTicks() const { return statuses->updateCount; }
    };
    // Builds a unit with recording parts in its slots. With load set to false the drive stays shut
    // and the caller must call LoadArmyFinish, which lets a test choose the frame on which driving
    // begins.
    Parts Make(CardType type, bool withOptional = true, bool load = true) {
        Parts p;
        p.go = eng::SceneObject::create(type == CardType::Pawn ? "pawn" : "hero");
        // The first branch is converted to the base pointer by hand because the two service
        // locator pointers are unrelated types, and the conditional operator needs a common one.
        p.unit = type == CardType::Pawn
                     ? std::shared_ptr<ArmyServiceLocator>(HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*p.go))
                     : HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*p.go);
        p.model = type == CardType::Pawn ? std::make_shared<BattlePawnModel>() : std::make_shared<ArmyBaseModel>();
        p.model->CardType = type;
        p.controller = std::make_shared<CountingController>();
        p.view = std::make_shared<unit_testing::RecordingView>();
        p.unit->SetModel(p.model);
        p.unit->set_controller(p.controller);
        p.unit->set_view(p.view);
        if (withOptional) {
            p.movement = std::make_shared<ZRPathFindMoveCtrl>();
            p.ai = std::make_shared<testing_support::RecordingAI>();
            p.skills = std::make_shared<testing_support::RecordingSkillHandler>();
            p.unit->SetMovement(p.movement);
            p.unit->set_AI(p.ai);
            p.unit->set_skillHandler(p.skills);
        }
        p.model->OnArmyLoadFinish(p.unit);
        // Installed once OnArmyLoadFinish has run and before any frame does, so the ticks that
        // statusTicks reads are counted from the first driven frame.
        p.statuses = testing_support::CountingStatusManager::Install(*p.model);
        // A new script joins the frame's scripts in the pass that first sees it.
        Frames(1);
        // Loading comes after the joining frame, so a loaded unit leaves Make with its counters at
        // zero and its first driven frame is the next one the test runs.
        if (load) p.unit->LoadArmyFinish();
        return p;
    }
    // Runs frames until the next one has frameCount % 5 == r.
    void AlignNextTo(int r) {
        while ((HotBehaviour::frameCount + 1) % 5 != r) Frames(1);
    }
};

TEST_F(UnitDriveTest, NothingRunsBeforeTheUnitIsLoaded) {
    auto p = Make(CardType::Hero, true, false);
    Frames(10);
    // The counters only grow from zero, so a sum of zero means that no part ran at all in the ten
    // frames. Ten frames also hold two fifth frames, so skills and statuses had their chance to
    // run.
    EXPECT_EQ(p.controller->updateCount + p.controller->affectMoveCount + p.view->updateCount +
                  p.movement->updateMoveCount + p.ai->updateCount + p.skills->updateCount + p.statusTicks(),
              0);
    p.unit->LoadArmyFinish();
    Frames(1);
    EXPECT_EQ(p.controller->updateCount, 1);
    EXPECT_EQ(p.view->updateCount, 1);
    EXPECT_EQ(p.movement->updateMoveCount, 1);
    EXPECT_EQ(p.ai->updateCount, 1);
    EXPECT_FLOAT_EQ(p.controller->lastDt, dt());
}

// Follows two units across three fifth frames. The sum of time starts at loading and not at the
// previous fifth frame: the first one after frames 7, 8, 9 and 10 hands over 4 dt, where a full
// round gives 5 dt.
TEST_F(UnitDriveTest, SkillsAndStatusesRunOnEveryFifthFrameWithTheSummedTime) {
    auto hero = Make(CardType::Hero, true, false);
    auto pawn = Make(CardType::Pawn, true, false);
    // Loaded so that its first drive frame is a frame 7.
    AlignNextTo(2);
    hero.unit->LoadArmyFinish();
    pawn.unit->LoadArmyFinish();
    Frames(3);  // frames 7, 8, 9
    EXPECT_EQ(hero.skills->updateCount, 0);
    EXPECT_EQ(hero.statusTicks(), 0);
    Frames(1);  // frame 10
    ASSERT_EQ(HotBehaviour::frameCount % 5, 0);
    EXPECT_EQ(hero.skills->updateCount, 1);
    EXPECT_FLOAT_EQ(hero.skills->lastDt, 4 * dt());
    EXPECT_EQ(hero.statusTicks(), 1);
    // The statuses read the battle clock, not the summed time.
    // The AI runs every frame with that frame's time.
    EXPECT_EQ(hero.ai->updateCount, 4);
    EXPECT_FLOAT_EQ(hero.ai->lastDt, dt());
    // Frames 11 to 15. A sum of 5 dt and not 9 dt shows that the time is cleared once the skills
    // have been given it.
    Frames(5);
    EXPECT_EQ(hero.skills->updateCount, 2);
    EXPECT_FLOAT_EQ(hero.skills->lastDt, 5 * dt());
    // A pawn's skills are never advanced here; its statuses are.
    EXPECT_EQ(pawn.skills->updateCount, 0);
    EXPECT_EQ(pawn.statusTicks(), 2);
    // Disabled, the status model keeps its clock but does not tick.
    hero.model->enabled = false;
    // Frames 16 to 20 contain one fifth frame, so an enabled model would have reached 3 ticks.
    Frames(5);
    EXPECT_EQ(hero.statusTicks(), 2);
}

// Turns off one switch at a time and compares which of five parts ran on a hero and on a pawn.
// Each row needs both lists, because a switch for one kind must leave the other untouched.
TEST_F(UnitDriveTest, TheBattleTestSwitches) {
    struct Case {
        const char* name;
        bool* flag;
        // Expected to run, for a hero and for a pawn: movement, AI, controller, statuses, view.
        std::vector<bool> hero, pawn;
    } cases[] = {
        {"all on", nullptr, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {"EnablePawnMove", &BattleTestDialog::EnablePawnMove, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
        {"EnablePawnUpdate", &BattleTestDialog::EnablePawnUpdate, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
        {"EnableHeroMove", &BattleTestDialog::EnableHeroMove, {0, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {"EnableHeroAI", &BattleTestDialog::EnableHeroAI, {1, 0, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {"EnablePawnAI", &BattleTestDialog::EnablePawnAI, {1, 1, 1, 1, 1}, {1, 0, 1, 1, 1}},
        {"EnablePawnCtrlUpdate", &BattleTestDialog::EnablePawnCtrlUpdate, {1, 1, 1, 1, 1}, {1, 1, 0, 1, 1}},
        {"EnablePawnModelUpdate", &BattleTestDialog::EnablePawnModelUpdate, {1, 1, 1, 1, 1}, {1, 1, 1, 0, 1}},
        {"EnablePawnViewUpdate", &BattleTestDialog::EnablePawnViewUpdate, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 0}},
        // Not read by the drive.
        {"EnablePawnSkillUpdate", &BattleTestDialog::EnablePawnSkillUpdate, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool dummy = false;
        // The row without a flag switches the dummy instead, so that one loop body serves every
        // row. The dummy is declared before the guard and so is still alive when the guard
        // restores it.
        Switch off(c.flag ? *c.flag : dummy, false);
        auto hero = Make(CardType::Hero);
        auto pawn = Make(CardType::Pawn);
        // Any five frames in a row hold exactly one fifth frame. Fewer could miss it, and the
        // statuses would then seem switched off.
        Frames(5);
        for (auto* p : {&hero, &pawn}) {
            const auto& want = p == &hero ? c.hero : c.pawn;
            const std::vector<bool> ran{p->movement->updateMoveCount > 0, p->ai->updateCount > 0,
                                        p->controller->updateCount > 0, p->statusTicks() > 0,
                                        p->view->updateCount > 0};
            EXPECT_EQ(ran, want) << (p == &hero ? "hero" : "pawn");
        }
        // Destroyed inside the loop so that the units of one row are not driven in the frames of
        // the next.
        eng::destroy_now(*hero.go);
        eng::destroy_now(*pawn.go);
    }
}

// Only the controller, the view and the model are set here. Movement, AI and skill handler are
// empty, and five frames pass both the per-frame calls and one fifth frame over the empty slots.
TEST_F(UnitDriveTest, EmptySlotsAreSkipped) {
    auto hero = Make(CardType::Hero, false, false);
    auto pawn = Make(CardType::Pawn, false, false);
    hero.unit->LoadArmyFinish();
    pawn.unit->LoadArmyFinish();
    Frames(5);
    EXPECT_EQ(hero.controller->updateCount, 5);
    EXPECT_EQ(hero.statusTicks(), 1);
    EXPECT_EQ(hero.view->updateCount, 5);
    EXPECT_EQ(pawn.controller->updateCount, 5);
    // The guard lives to the end of the test. In the one frame that follows, the pawn's controller
    // stays at 5 while the hero's goes on to 6.
    Switch off(BattleTestDialog::EnablePawnCtrlUpdate, false);
    Frames(1);
    EXPECT_EQ(pawn.controller->updateCount, 5);
    EXPECT_EQ(hero.controller->updateCount, 6);
}

// The two frames before the pause have remainders 1 and 2, so no fifth frame has come yet and 2 dt
// is waiting. The ten paused frames include two fifth frames, yet skills and statuses must stay at
// zero.
TEST_F(UnitDriveTest, APausedUnitOnlyAdvancesItsForcedMove) {
    auto hero = Make(CardType::Hero, true, false);
    AlignNextTo(1);
    hero.unit->LoadArmyFinish();
    auto animator = std::make_shared<testing_support::RecordingAnimator>();
    hero.unit->set_animator(animator);
    Frames(2);  // one frame short of the fifth, with 2 frames of skill time summed
    hero.unit->SetPauseLogic(true);
    Frames(10);
    EXPECT_EQ(hero.controller->affectMoveCount, 10);
    EXPECT_EQ(hero.controller->updateCount, 2);
    EXPECT_EQ(hero.movement->updateMoveCount, 2);
    EXPECT_EQ(hero.ai->updateCount, 2);
    EXPECT_EQ(hero.view->updateCount, 2);
    EXPECT_EQ(hero.skills->updateCount, 0);
    EXPECT_EQ(hero.statusTicks(), 0);
    EXPECT_FALSE(animator->isPause()) << "the animator is paused on its own";
    hero.unit->SetPauseAnim(true);
    EXPECT_TRUE(animator->isPause());

    hero.unit->SetPauseLogic(false);
    // The pause ended on remainder 2, so this runs remainders 3 and 4 and the next frame is the
    // fifth one. With that frame three have been driven since the pause, and the skills receive 2
    // + 3 = 5 dt.
    AlignNextTo(0);
    Frames(1);
    EXPECT_EQ(hero.controller->affectMoveCount, 10);
    EXPECT_EQ(hero.skills->updateCount, 1);
    // The summed time goes on from where the pause found it.
    const int driven = hero.controller->updateCount - 2;
    EXPECT_FLOAT_EQ(hero.skills->lastDt, (2 + driven) * dt());
}

// Uses the real part classes, each wrapped to report itself. The view and the ai are wrapped too,
// so their absence from the expected list is part of the check: the unit does not pass its
// destruction on to them.
TEST_F(UnitDriveTest, DestructionTellsThePartsInOrder) {
    auto heard = std::make_shared<std::vector<std::string>>();
    auto go = eng::SceneObject::create("unit");
    auto unit = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*go);
    auto model = MakeTold<ArmyBaseModel>(heard, "status model");
    unit->SetModel(model);
    unit->set_controller(MakeTold<HeroController>(heard, "controller"));
    unit->set_view(MakeTold<HeroView>(heard, "view"));
    unit->SetMovement(MakeTold<ZRPathFindMoveCtrl>(heard, "movement"));
    unit->set_AI(MakeTold<ArmyBaseAI>(heard, "ai"));
    unit->set_skillHandler(MakeTold<SkillHandler>(heard, "skill handler"));
    unit->set_skillController(MakeTold<SkillController>(heard, "skill controller"));
    model->OnArmyLoadFinish(unit);
    // The test holds its own pointer to the status manager, so the destroyed flag can still be
    // read once the unit is gone.
    auto statuses = testing_support::CountingStatusManager::Install(*model);
    unit->LoadArmyFinish();
    Frames(1);
    eng::destroy(*go);
    // The parts are told by the time this frame has run; the list is read only after it.
    Frames(1);
    EXPECT_EQ(*heard, (std::vector<std::string>{"movement", "status model", "skill handler", "skill controller",
                                                "controller"}));
    EXPECT_TRUE(statuses->destroyed);
}

}  // namespace
