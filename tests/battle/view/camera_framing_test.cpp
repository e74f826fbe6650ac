// The battle camera's framing arithmetic, gestures, readiness and per-frame
// control on a rig (float32, fixed frames).
#include <cmath>
#include <memory>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BGame.h"
#include "battle/view/BFGestureListener.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "tests/battle/view/camera_rig.h"
#include "tests/support/battle_clock_fixture.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace BattleLogic;
using battle_view_testing::CameraRig;

// Fixture that puts the camera on a bare rig without a running battle and records what it reports:
// the scroll changes in order and the number of prepare-end events. The helpers raise the same
// gesture and clip events that input and the entrance clip would, so the tests go through the
// camera's own listeners. Frames last 0.1 s.
class BattleCameraFramingTest : public testing_support::BattleClockFixture {
protected:
    Clock clock() const override { return {10, 0.1f, 20261228}; }
    void SetUp() override {
        BattleClockFixture::SetUp();
        // The switch is static and outlives a test; one test here turns it off, so it is set on
        // the way in and again in TearDown.
        BattleTestDialog::EnableCamera = true;
        owner = std::make_shared<int>(0);
        for (int id : {BEventID::CamScrollChanged, BEventID::CamPrepareAnimEnd})
            BGame::EventSystem().AddEventListener(id, [this, id](IParam* p) {
                if (id == BEventID::CamPrepareAnimEnd) ++prepared;
                else if (auto* b = dynamic_cast<BoolParam*>(p)) scrolls.push_back(b->value);
            }, owner);
        r = CameraRig::Make();
        ASSERT_EQ(BCameraComp::Inst(), r.camera.get());
    }
    void TearDown() override {
        BattleTestDialog::EnableCamera = true;
        BattleClockFixture::TearDown();
    }
    // The position must be set before the event, because readiness takes the distance and the
    // destination from where the camera stands: a height of 154 gives a distance of 154.
    void Ready(eng::Vec3 at = {112, 154, -126}) {
        r.cameraObj->transform().set_position(at);
        r.ClipEvent("RaiseOnCameraReached");
    }
    static void Pinch(float delta) { BFGestureListener::OnFingerPinchMove().raise(delta, eng::Vec3{}, eng::Vec3{}); }
    static void Wheel(float y) {
        eng::PointerEventData e;
        e.scroll_delta = {0, y};
        BFGestureListener::OnFingerIScroll().raise(&e);
    }

    CameraRig r;
    std::shared_ptr<int> owner;
    int prepared = 0;
    std::vector<bool> scrolls;
};

TEST_F(BattleCameraFramingTest, ReadinessSetsTheBoundsAndTheDistanceAndReportsOnce) {
    EXPECT_FALSE(r.camera->isReady());
    EXPECT_EQ(r.camera->Camera(), nullptr);
    // Switched on first, so that the check further down proves readiness itself turned the
    // animator off.
    r.animator().set_enabled(true);
    Ready();
    EXPECT_TRUE(r.camera->isReady());
    EXPECT_EQ(r.camera->Camera(), &r.lens());
    EXPECT_EQ(r.camera->minBoundPoint(), (eng::Vec2{-125, -220}));
    EXPECT_EQ(r.camera->maxBoundPoint(), (eng::Vec2{125, 220}));
    EXPECT_EQ(r.camera->distance(), 154);
    EXPECT_EQ(r.camera->destCameraPos(), (eng::Vec3{112, 154, -126}));
    EXPECT_FALSE(r.animator().enabled());
    EXPECT_EQ(prepared, 1);
}

TEST_F(BattleCameraFramingTest, TheFocusStaysInTheFieldAndTheCameraInItsSphere) {
    Ready();
    // A point outside the field is pulled along its line to the origin, not clamped axis by axis.
    // With x 250 against a limit of 125 both coordinates are halved, so (250, 100) becomes (125,
    // 50); z 440 against 220 turns (50, 440) into (25, 220). The third point is inside and comes
    // back unchanged.
    struct Case {
        eng::Vec3 in, out;
    } cases[] = {{{250, 7, 100}, {125, 0, 50}}, {{50, 7, 440}, {25, 0, 220}}, {{10, 7, -30}, {10, 7, -30}}};
    for (const Case& c : cases) {
        const eng::Vec3 got = r.camera->ClampPositionByBound(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-4f);
        EXPECT_EQ(got.y, c.out.y) << "the height is kept only inside";
        EXPECT_NEAR(got.z, c.out.z, 1e-4f);
    }
    const eng::Vec3 centre = r.camera->CameraCenterPosition;
    // (3, 4, 12) has length 13, which gives a clean oblique direction. An offset of 200 is cut to
    // the radius of 130 with its direction kept, while one of 100 is returned exactly as it was.
    const eng::Vec3 dir = eng::Vec3{3, 4, 12}.normalized();
    const eng::Vec3 pulled = r.camera->ClampCameraPosition(centre + dir * 200);
    EXPECT_NEAR((pulled - centre).magnitude(), 130, 1e-3f);
    EXPECT_NEAR((pulled - centre).normalized().z, dir.z, 1e-5f);
    EXPECT_EQ(r.camera->ClampCameraPosition(centre + dir * 100), centre + dir * 100);
}

TEST_F(BattleCameraFramingTest, PinchAndWheelStepTheViewAndReportOnlyChanges) {
    Pinch(100);
    EXPECT_EQ(r.camera->destCameraFov(), 45) << "before readiness only the reset";
    Ready();
    r.lens().field_of_view = 30;
    Pinch(100);
    // A pinch adds 0.045 degrees per unit to the view: 30 + 100 * 0.045 = 34.5.
    EXPECT_FLOAT_EQ(r.camera->destCameraFov(), 34.5f);
    EXPECT_FALSE(r.camera->InScroll());
    // The pinch counts from the lens's current view, still 30 as no frame has run, and not from
    // the pending 34.5: 30 - 9 = 21, which is raised to the lower limit of 25. From 34.5 it would
    // have been 25.5.
    Pinch(-200);
    EXPECT_EQ(r.camera->destCameraFov(), 25);
    EXPECT_TRUE(r.camera->InScroll());
    Wheel(1);
    EXPECT_EQ(scrolls, (std::vector<bool>{true})) << "wheel up in the close view changes nothing";
    // Two steps down end at the wide view of 45, yet add only a single false to the reports.
    Wheel(-1);
    Wheel(-1);
    EXPECT_EQ(r.camera->destCameraFov(), 45);
    EXPECT_EQ(scrolls, (std::vector<bool>{true, false}));
    r.camera->SetLockCamera(true);
    Wheel(1);
    EXPECT_EQ(scrolls.size(), 2u) << "locked: nothing";
}

TEST_F(BattleCameraFramingTest, TheViewStepsTowardsItsTargetAndStopsShortOfIt) {
    Ready();
    r.camera->SetLockCamera(false);
    r.lens().field_of_view = 25;
    // 25 + 1000 * 0.045 would be 70, so the target is held at the upper limit of 45.
    Pinch(1000);  // target 45 at 2 degrees a second
    ASSERT_EQ(r.camera->destCameraFov(), 45);
    r.camera->SetNormalCameraPos();
    Frames(29);
    EXPECT_EQ(r.lens().field_of_view, 25) << "nothing before the fight's camera starts (3 s)";
    Frames(1);
    ASSERT_TRUE(r.camera->isBattleStart());
    int steps = 0;
    // 150 frames are more than the approach needs, so the count also shows that the view stops
    // moving by itself.
    for (int i = 0; i < 150; ++i) {
        const float before = r.lens().field_of_view;
        Frames(1);
        if (r.lens().field_of_view != before) ++steps;
    }
    // Each frame adds 2 * 0.1 = 0.2 degrees. After 97 steps the view is 44.4, still 0.6 from the
    // target, so it steps once more; at 44.6 the gap is 0.4, under the 0.5 limit, and it stays
    // there. The exact value below carries the float32 rounding of 98 additions.
    EXPECT_EQ(steps, 98);
    EXPECT_EQ(r.lens().field_of_view, 44.600075f);
    EXPECT_EQ(r.cameraObj->transform().position(), (eng::Vec3{112, 154, -126})) << "held where it was put";

    // Less than 0.5 away: never approached.
    Pinch(-0.4f / 0.045f);
    // The pinch is sized to ask for 0.4 degrees less than the current view, 44.6 - 0.4 = 44.2,
    // which is inside the 0.5 gap.
    EXPECT_NEAR(r.camera->destCameraFov(), 44.2f, 1e-4f);
    Frames(20);
    EXPECT_EQ(r.lens().field_of_view, 44.600075f);

    // Locked or switched off: the view holds.
    Pinch(-1000);
    // The pinch before this asks for 25, far beyond the 0.5 gap, so the view would move in these
    // frames if the lock did not hold it.
    r.camera->SetLockCamera(true);
    Frames(5);
    EXPECT_EQ(r.lens().field_of_view, 44.600075f);
    // The lock is released first, so that the switch alone is what holds the view in the next
    // frames.
    r.camera->SetLockCamera(false);
    BattleTestDialog::EnableCamera = false;
    Frames(5);
    EXPECT_EQ(r.lens().field_of_view, 44.600075f);
}

TEST_F(BattleCameraFramingTest, HeroFollowingResumesTwoSecondsAfterTheLastCameraInput) {
    Ready();
    r.camera->SetLockCamera(false);
    r.camera->SetNormalCameraPos();
    Frames(30);
    ASSERT_TRUE(r.camera->isBattleStart());
    EXPECT_FALSE(r.camera->isAutoMove());
    Pinch(50);
    Frames(19);
    EXPECT_FALSE(r.camera->isAutoMove()) << "1.9 s after the pinch";
    // Two frames, not one, take the wait from 1.9 s to 2.1 s, clear of rounding at exactly 2 s.
    Frames(2);
    EXPECT_TRUE(r.camera->isAutoMove());
    EXPECT_EQ(r.camera->camMoveSpeed(), 5) << "no living hero: the rate stays";
}

// The same rig at three frames a second, where one step is long enough to carry the camera past
// its destination if the move were not limited.
class BattleCameraLongFrameTest : public BattleCameraFramingTest {
protected:
    Clock clock() const override { return {3, 1.0f / 3, 20261228}; }
};

TEST_F(BattleCameraLongFrameTest, ALongFrameAtDoubleSpeedLandsOnTheDestinationWithoutOvershoot) {
    Ready();
    r.camera->SetLockCamera(false);
    r.camera->SetNormalCameraPos();
    // Ten frames of 1/3 s are 3.3 s, past the 3 s after which the fight's camera starts.
    Frames(10);
    ASSERT_TRUE(r.camera->isBattleStart());
    eng::Time::set_time_scale(2);
    r.camera->DoSkillAnim({0, 0, -100}, 25);
    const eng::Vec3 dest = r.camera->destCameraPos();
    ASSERT_NE(dest, r.cameraObj->transform().position());
    // Rate 5 times 2/3 s is about 3.3, more than the whole way, so the step has to be cut to end
    // on the destination.
    Frames(1);  // 2/3 s at rate 5
    const eng::Vec3 at = r.cameraObj->transform().position();
    EXPECT_NEAR(at.x, dest.x, 1e-3f);
    EXPECT_NEAR(at.y, dest.y, 1e-3f);
    EXPECT_NEAR(at.z, dest.z, 1e-3f);
    eng::Time::set_time_scale(1);
}

TEST_F(BattleCameraFramingTest, TheGroundUnderAScreenPointIsFoundOnTheBattleFieldLayerOnly) {
    eng::Screen::set_size(1920, 1080);
    auto ground = eng::SceneObject::create("Ground");
    ground->set_layer(eng::layers::name_to_layer("BattleField"));
    auto& box = ground->add<eng::BoxCollider>();
    // Centred at -1 and 2 high, the box has its top face at height 0, which is why the hit's y can
    // be compared exactly.
    box.center = {0, -1, 0};
    box.size = {400, 2, 600};
    auto roof = eng::SceneObject::create("Roof");  // nearer, on another layer
    auto& roofBox = roof->add<eng::BoxCollider>();
    // Placed on the ray on purpose: from height 100 down to 50 at 60 degrees the ray moves 50 /
    // tan 60 = 28.87 forward, and 20 + 28.87 = 48.87. A cast that ignored layers would stop here.
    roofBox.center = {10, 50, 48.87f};
    roofBox.size = {50, 2, 50};
    r.cameraObj->transform().set_position({10, 100, 20});
    r.cameraObj->transform().set_rotation(eng::quat_from_euler({60, 0, 0}));  // 60 degrees down, along +z
    // (960, 540) is the middle of the 1920 by 1080 screen, so the ray runs straight along the
    // camera's forward axis.
    const eng::Vec3 hit = r.camera->RaycastUIPosToGround({960, 540});
    EXPECT_NEAR(hit.x, 10, 1e-3f);
    EXPECT_EQ(hit.y, 0);
    EXPECT_NEAR(hit.z, 20 + 100 / std::tan(60 * 3.14159265f / 180), 1e-2f) << "through the roof to the ground";
    r.cameraObj->transform().set_rotation(eng::quat_from_euler({-90, 0, 0}));  // looking up
    EXPECT_EQ(r.camera->RaycastUIPosToGround({960, 540}), (eng::Vec3{0, 0, 0})) << "no ground: the origin";
    // A name without a layer must add no bit to the mask, so the result holds just the two known
    // layers.
    EXPECT_EQ(eng::layers::layer_mask({"BattleField", "UI", "no such layer"}),
              (1 << eng::layers::name_to_layer("BattleField")) | (1 << eng::layers::name_to_layer("UI")));
}

}  // namespace
