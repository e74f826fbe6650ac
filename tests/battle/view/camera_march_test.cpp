// The armies' march-in started by the camera's entrance clip: each corps of a
// side in turn, 0.1 s apart, first to the side's entrance point, 1 s later to
// its formation cell, with its march loop running until the hero arrives.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BSoundComp.h"
#include "engine/reflect.h"
#include "tests/battle/units/formation_fixture.h"
#include "tests/battle/view/camera_rig.h"

namespace {

using namespace formation_testing;

// The points both sides pass on their way in. The tests compare move targets with them exactly, so
// they must match the camera's values to the last digit.
constexpr eng::Vec3 kLocalEntrance{-3, 0, -190};
constexpr eng::Vec3 kOppositeEntrance{-13, 0, 180};

std::string Sfx(const std::string& name) { return "BuildOut/Sounds/SFX_Battle/" + name + ".asset"; }

// Fixture that joins the formation field, the sound component and a camera rig, so that one clip
// event can be followed through the march orders to the hero's movement and the looping sound.
// March builds a corps ready to be ordered; Move, CellGoal and Loop read back its target, its
// expected cell and its sound.
class CameraMarchTest : public FormationFixture {
protected:
    void SetUp() override {
        FormationFixture::SetUp();
        // The prefab below refers to the component by name, so the class has to be registered
        // before the field loads it.
        eng::rt::register_class<BSoundComp>();
        auto assets = testing_support::FormationAssets();
        assets.emplace_back(BSoundComp::kPrefab,
                            eng::Json{{"format", "zr.template/1"},
                                      {"root",
                                       {{"name", "BSoundComp"},
                                        {"components",
                                         {{{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BSoundComp"}}}}}}}
                                .dump());
        // Each sound needs two assets: the wav itself, 5 s long, and the clip asset that points to
        // it and is the one looked up by name.
        for (const char* name : {"march1", "march2", "march3"}) {
            assets.emplace_back("BuildOut/Sounds/SFX_Battle/" + std::string(name) + ".wav", R"({"length": 5})");
            assets.emplace_back("BuildOut/Sounds/SFX_Battle/" + std::string(name) + ".asset",
                                eng::Json{{"type", "TAudioClip"},
                                          {"clip", "Assets/ResourcesHot/BuildOut/Sounds/SFX_Battle/" + std::string(name) + ".wav"},
                                          {"groupTag", "Effect"}}
                                    .dump());
        }
        // The packs must be shipped before Enter, since the field gets its sound component from
        // them, as the next check confirms.
        testing_support::ShipSplitPacks(assets);
        Enter();
        ASSERT_NE(field->SoundComp(), nullptr);
        rig = battle_view_testing::CameraRig::Make();
    }

    // A registered corps on its own object whose hero stands at `heroAt`, one
    // pawn beside it, marching to the sound `sfx`.
    std::shared_ptr<CorpsServiceLocator> March(int bid, CardFaction side, int formIndex, eng::Vec3 heroAt,
                                               const std::string& sfx) {
        // The helper's model is moved to a locator on a real scene object, so the corps has a
        // transform that its loop can be tied to.
        auto made = Corps(bid, side, formIndex, heroAt, {heroAt + eng::Vec3{4, 0, 2}});
        auto object = eng::SceneObject::create("corps" + std::to_string(bid));
        auto corps = HotGameObjectExt::AddHotComponent<CorpsServiceLocator>(*object);
        corps->model = made->model;
        // Set before the load-finish call, so the corps has its sound by the time it is set up.
        corps->model->PushMoveSfx = sfx;
        corps->controller->OnCorpsLoadFinish(corps);
        // The hero has to point to the new locator, not the one the helper made, before its army
        // is reported as loaded.
        corps->model->hero->model()->corps = corps;
        corps->model->hero->LoadArmyFinish();
        EXPECT_TRUE(ArmyManager::Inst().AddCorp(corps));
        keep.push_back(corps);
        return corps;
    }
    static ZRPathFindMoveCtrl& Move(const std::shared_ptr<CorpsServiceLocator>& corps) {
        return *corps->model->hero->movement();
    }
    eng::Vec3 CellGoal(CardFaction side, int index) const {
        const eng::Vec3 lp = Cell(index, side).transform->local_position();
        // The cell lies in a flat layout, so its local y is the field's z.
        return {lp.x, 0, lp.y};
    }
    const BSoundComp::LoopSfxData* Loop(const std::string& name) const {
        return field->SoundComp()->FindLoop(Sfx(name));
    }

    battle_view_testing::CameraRig rig;
};

TEST_F(CameraMarchTest, EachCorpsMarchesToTheEntranceThenItsCellWithItsLoopUntilItArrives) {
    auto first = March(100, CardFaction::Army1, 1, {20, 0, -150}, "march1");
    auto second = March(200, CardFaction::Army1, 2, {-30, 0, -160}, "march2");
    auto opponent = March(300, CardFaction::Army2, 1, {0, 0, 150}, "march3");
    // With a pawn at hero + (4, 0, 2), the middle of the two is hero + (2, 0, 1). Sending the hero
    // to the cell plus (-2, 0, -1) therefore puts the middle of the corps on the cell.
    const eng::Vec3 firstGoal = CellGoal(CardFaction::Army1, 1) + eng::Vec3{-2, 0, -1};
    const eng::Vec3 secondGoal = CellGoal(CardFaction::Army1, 2) + eng::Vec3{-2, 0, -1};
    ASSERT_NE(firstGoal, secondGoal);

    rig.ClipEvent("LocalAdmission");
    EXPECT_EQ(Move(first).moveTargetPos, kLocalEntrance) << "the first corps goes at once";
    EXPECT_EQ(first->model->CorpsCenter(), kLocalEntrance);
    EXPECT_FALSE(first->model->IsMoveByHero);
    EXPECT_EQ(Move(second).moveTargetPos, ZRPathFindMoveCtrl::kNoTarget);
    EXPECT_EQ(Move(opponent).moveTargetPos, ZRPathFindMoveCtrl::kNoTarget) << "only the local side";

    // Frame by frame: when each order came, and whether its loop ran until the arrival frame.
    struct Seen {
        // Frame numbers of the first sighting; -1 means not seen yet.
        int entrance = -1, goal = -1, arrived = -1, loopOn = -1;
        bool loopAfterArrival = false;
    };
    Seen seen[2];
    // The first corps got its order inside the clip event, before frame 1, so the loop below must
    // not record it as a later one.
    seen[0].entrance = 0;
    const std::shared_ptr<CorpsServiceLocator> corps[2] = {first, second};
    const eng::Vec3 goals[2] = {firstGoal, secondGoal};
    const char* sounds[2] = {"march1", "march2"};
    // 200 frames of 1/45 s are about 4.4 s, which has to cover the stagger, the second before the
    // cell order and the walk.
    for (int f = 1; f <= 200; ++f) {
        Frames(1);
        for (int i = 0; i < 2; ++i) {
            ZRPathFindMoveCtrl& m = Move(corps[i]);
            if (seen[i].entrance < 0 && m.moveTargetPos == kLocalEntrance) seen[i].entrance = f;
            if (seen[i].goal < 0 && m.moveTargetPos == goals[i]) seen[i].goal = f;
            if (seen[i].loopOn < 0 && Loop(sounds[i])) seen[i].loopOn = f;
            // The flag does not say which target was reached, so it counts only after the order to
            // the cell has been seen.
            if (seen[i].goal >= 0 && seen[i].arrived < 0 && m.isReachTarget) {
                seen[i].arrived = f;
                EXPECT_EQ(Loop(sounds[i]), nullptr) << "corps " << i << ": the loop stops in the arrival frame";
            } else if (seen[i].arrived >= 0 && Loop(sounds[i])) {
                // Looks at the frames after the arrival too, so a loop that stops and then starts
                // again is caught.
                seen[i].loopAfterArrival = true;
            }
        }
    }
    const float dt = this->dt();
    // 0.1 s of frames of 1/45 s: the fifth frame.
    EXPECT_EQ(seen[1].entrance, 5);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(seen[i].loopOn, 0) << "the march loop started";
        EXPECT_LT(seen[i].loopOn, seen[i].goal);
        ASSERT_GE(seen[i].goal, 0) << "ordered to its cell";
        // One frame of tolerance accepts 44 to 46 frames between the two orders.
        EXPECT_NEAR((seen[i].goal - seen[i].entrance) * dt, 1.0f, dt) << "1 s after the entrance order";
        ASSERT_GT(seen[i].arrived, seen[i].goal);
        EXPECT_FALSE(seen[i].loopAfterArrival);
        EXPECT_LT((Move(corps[i]).position - goals[i]).magnitude(), 2.0f) << "within the movement's arrival slack";
        EXPECT_EQ(corps[i]->model->CorpsCenter(), goals[i]);
    }
    EXPECT_EQ(Move(opponent).moveTargetPos, ZRPathFindMoveCtrl::kNoTarget);
}

TEST_F(CameraMarchTest, TheOppositeSideMarchesInFromTheFarEntrance) {
    auto local = March(100, CardFaction::Army1, 1, {20, 0, -150}, "march1");
    // Formation index 3 causes no delay: the corps is the only one on its side, so it is first in
    // turn and goes at once.
    auto opponent = March(300, CardFaction::Army2, 3, {0, 0, 150}, "march3");
    const eng::Vec3 goal = CellGoal(CardFaction::Army2, 3) + eng::Vec3{-2, 0, -1};
    rig.ClipEvent("OppositeAdmission");
    EXPECT_EQ(Move(opponent).moveTargetPos, kOppositeEntrance);
    EXPECT_EQ(Move(local).moveTargetPos, ZRPathFindMoveCtrl::kNoTarget);
    // 46 frames are 1.02 s, just past the second that separates the entrance order from the cell
    // order.
    Frames(46);
    EXPECT_EQ(Move(opponent).moveTargetPos, goal);
    EXPECT_NE(Loop("march3"), nullptr);
    EXPECT_EQ(Loop("march1"), nullptr);
}

TEST_F(CameraMarchTest, AHeroWhoseObjectGoesEndsItsMarchAndItsLoop) {
    auto corps = March(100, CardFaction::Army1, 1, {20, 0, -150}, "march1");
    rig.ClipEvent("LocalAdmission");
    // 50 frames are 1.11 s, so the corps has its cell order and is on the second leg.
    Frames(50);
    ASSERT_NE(Loop("march1"), nullptr);
    ASSERT_FALSE(Move(corps).isReachTarget) << "on its way to the cell";
    // Destroys the hero's object without any arrival or stop call, so the march has to notice by
    // itself that its hero is gone and end the loop.
    eng::destroy(*corps->model->hero->gameObject);
    Frames(2);
    EXPECT_EQ(Loop("march1"), nullptr) << "no march sound for the rest of the battle";
}

}  // namespace

namespace {

// The push plays the corps' march loop and the war cry once; its end and the
// move's stop end the loop, and the move's start plays only the loop.
TEST_F(CameraMarchTest, ThePushAndTheMoveRunTheCorpsMarchLoop) {
    auto corps = March(100, CardFaction::Army1, 1, {20, 0, -150}, "march1");
    CorpsController& controller = *corps->controller;
    // The model held the bare name march1; the controller holds the full asset path, which is also
    // the key the loop is found by.
    EXPECT_EQ(controller.pushMoveSfx, Sfx("march1"));
    controller.StartPushForward();
    // The loop is looked up two frames after the start, while each stop below is checked with no
    // frame between, so ending must take effect at once.
    Frames(2);
    ASSERT_NE(Loop("march1"), nullptr);
    EXPECT_TRUE(Loop("march1")->IsLimit);
    // The loop is tied to the corps' own object, not to its hero.
    EXPECT_EQ(Loop("march1")->SourceTs.get(), &corps->gameObject->transform());
    controller.EndPushForward();
    EXPECT_EQ(Loop("march1"), nullptr);
    controller.PlayMoveSfx();
    Frames(2);
    EXPECT_NE(Loop("march1"), nullptr);
    controller.StopMoveSfx();
    EXPECT_EQ(Loop("march1"), nullptr);
}

}  // namespace
