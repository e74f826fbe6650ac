// The battle camera on its checked-in clip shapes: the controller read from
// the store plays each named state's clip, whose end event reaches the camera.
#include <memory>
#include <string>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/view/BCameraComp.h"
#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "tests/battle/view/camera_rig.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/camera_clips.h"

namespace {

using namespace BattleLogic;
using battle_view_testing::CameraRig;

// Fixture that writes the checked-in clip shapes under the device root, loads the controller back
// through the built-in store and hands the rig a copy. The tests then let time pass, so the end
// events come from clip playback and not from hand-sent calls. A frame is 0.1 s, so frame counts
// read as tenths of a second.
class CameraClipsTest : public testing_support::BattleClockFixture {
protected:
    Clock clock() const override { return {10, 0.1f, 20261228}; }
    void SetUp() override {
        BattleClockFixture::SetUp();
        // The root has to point at the test's own Resources folder before the load below, which
        // finds the controller by a path relative to it.
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        testing_support::WriteCameraClips(device_root / "Resources");
        r = CameraRig::Make();
        auto graph = eng::assets::BuiltIn::load("BuildOut/Art/Camera/BattleCamera", &eng::rt::type_of<eng::AnimGraphOverride>());
        auto* shared = dynamic_cast<eng::AnimGraphOverride*>(graph.get());
        ASSERT_NE(shared, nullptr);
        r.animator().set_controller(std::make_shared<eng::AnimGraphOverride>(*shared));
    }
    CameraRig r;
};

TEST_F(CameraClipsTest, TheControllerHasTheFiveStatesEachWithItsClip) {
    eng::AnimGraphOverride* graph = r.animator().controller();
    for (const auto& c : testing_support::CameraClips()) {
        SCOPED_TRACE(c.state);
        ASSERT_NE(graph->find_state(c.state), nullptr);
        eng::AnimationClip* clip = graph->slot(c.state);
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length, c.length);
        ASSERT_EQ(clip->events().size(), 1u);
        // The single event sits at the very end of the clip, so it can fire only once the whole
        // clip has played.
        EXPECT_FLOAT_EQ(clip->events()[0].time, c.length);
        EXPECT_EQ(clip->events()[0].string_parameter, c.reached);
    }
}

TEST_F(CameraClipsTest, TheEntranceClipMakesTheCameraReadyAtItsEnd) {
    auto enter = std::make_shared<EnterBattleEvtParam>();
    enter->battleMode = BattleMode::Adventure;
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, enter);
    EXPECT_EQ(r.animator().state(), "AccMode");
    // 19 frames are 1.9 s, one short of the 2 s clip; the next frame brings the end event.
    Frames(19);
    EXPECT_FALSE(r.camera->isReady());
    Frames(1);
    EXPECT_TRUE(r.camera->isReady()) << "the 2 s clip ended";
    EXPECT_FALSE(r.animator().enabled()) << "the camera hands over to its own control";
}

TEST_F(CameraClipsTest, DuelAndKillShotClipsCallBackOnceAtTheirEnd) {
    int duel = 0, kill = 0;
    r.camera->PlayPKStartAnimation([&] { ++duel; });
    // 14 frames are 1.4 s of the 1.5 s clip, so the callback must still be waiting.
    Frames(14);
    EXPECT_EQ(duel, 0);
    Frames(1);
    EXPECT_EQ(duel, 1) << "1.5 s";
    r.camera->PlayLastKillAnimation([&] { ++kill; });
    Frames(29);
    EXPECT_EQ(kill, 0);
    Frames(2);  // 30 steps of 0.1 sum to a hair under 3 in float32
    EXPECT_EQ(kill, 1) << "3 s";
    // 4 s more is longer than either clip, so a looping clip would push the sum above 2.
    Frames(40);
    EXPECT_EQ(duel + kill, 2) << "the clips play once";
}

}  // namespace
