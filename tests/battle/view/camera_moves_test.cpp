// The battle camera's scripted moves in a running battle: the entrance, the
// formation offset and back under an offset rig, skill close-ups, the
// last-kill close-up with its slow motion and kill shot, shake, duel clips.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/EventDef.h"
#include "battle/view/BCameraComp.h"
#include "cards/CardGroupModel.h"
#include "framework/CallRecord.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "tests/support/announced_points.h"

namespace {

using namespace battle_testing;

// Fixture that loads a full adventure battle and takes the camera from its scene, so scripted
// moves run against real heroes, loading masks and the battle's time scale. Clip events are sent
// by hand where a test needs them at a chosen moment. The requested time scales are recorded in
// order, and 45 frames make a second.
class BattleCameraMovesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        BattleTestDialog::EnableCamera = true;
        FinishMatchData data = Match(BattleMode::Adventure, "9001");
        data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
        battle = Battle::CreateBattle<AdventureBattle>(data);
        // The load state has to be over before the camera is fetched, because it comes with the
        // battle's scene.
        ASSERT_TRUE(RunWhile(Battle::LOAD));
        testing_support::use_alert_canvas();  // after the battle scene replaced the scenes
        camera = BCameraComp::Inst();
        ASSERT_NE(camera, nullptr);
        // ClipEvent sends its messages to this component, so the camera's object must carry it.
        camera->gameObject->require<HotBehaviourAnimEvent>();
        battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().AddListener([this](float s) { scales.push_back(s); });
    }
    void ClipEvent(const std::string& op) {
        // Built like an event in a clip: one fixed function name, with the operation to run in the
        // string parameter.
        eng::AnimationEvent ev;
        ev.function_name = HotBehaviourAnimEvent::EVENT_FUNC;
        ev.string_parameter = op;
        eng::anim::send_event(*camera->gameObject, ev);
    }
    void Ready() {
        camera->transform->set_position({112, 154, -126});
        ClipEvent("RaiseOnCameraReached");
        // The lock is lifted last, after readiness, so that the skill and last-kill moves can take
        // the camera.
        camera->SetLockCamera(false);
    }
    static ArmyRef Placed(int bid, CardFaction side, eng::Vec3 at) {
        ArmyRef u = Unit(bid, side);
        u->movement()->position = at;
        return u;
    }
    std::vector<std::string> States() const { return camera->gameObject->get<eng::Animator>()->played_states(); }
    static std::vector<std::string> OpenMasks() {
        // Without a loading widget there can be no open mask, so null reads as an empty list.
        AlertLoading* l = AlertLoading::Instance();
        return l ? l->OpenIds() : std::vector<std::string>{};
    }

    std::shared_ptr<Battle> battle;
    BCameraComp* camera = nullptr;
    std::vector<float> scales;
};

TEST_F(BattleCameraMovesTest, TheEntranceFliesAndTheFormationOffsetAndBackCloseEveryMaskUnderAnOffsetRig) {
    EXPECT_EQ(States(), std::vector<std::string>{"AccMode"}) << "the entrance of a non-duel battle";
    // The parent is moved by 40 so that local and world z differ. A move written in world space
    // would fail below, where local -130 must appear as world -130 + 40 = -90.
    camera->transform->parent()->set_position({0, 0, 40});
    Ready();
    EXPECT_TRUE(camera->isReady());

    // A change dialog opens: the camera pulls back; its own mask closes with the tween.
    ASSERT_TRUE(OpenMasks().empty());
    camera->DoFormOffsetAnim();
    EXPECT_EQ(OpenMasks().size(), 1u);
    // 46 frames are just over one second, enough for the tween and the closing of its mask.
    Frames(46);
    EXPECT_NEAR(camera->transform->local_position().z, -130, 1e-4f);
    EXPECT_NEAR(camera->transform->position().z, -90, 1e-3f) << "the rig moves the world z";
    EXPECT_TRUE(OpenMasks().empty());
    // The HUD's reveal, which asks for its own tutorial step at the same point, ends meanwhile.
    Frames(5);

    // The dialog closes with the module's mask open; the back move closes it.
    auto module = Modules::BattleModule();
    // This mask belongs to the module and not to a camera tween, so the back move has to find it
    // through maskId.
    module->maskId = AlertManager::ShowLoading();
    // Created before the back move so that it hears the one point announced when the move ends.
    auto points = std::make_unique<testing_support::AnnouncedPoints>();
    camera->DoFormBackAnim();
    Frames(46);
    EXPECT_NEAR(camera->transform->local_position().z, 0, 1e-4f);
    EXPECT_TRUE(OpenMasks().empty()) << "no loading mask left open";
    EXPECT_EQ(points->size(), 1);
    points.reset();

    // Not pulled back: the back move does nothing.
    module->maskId = AlertManager::ShowLoading();
    // The camera is already back at 0, so this call must return early and leave the new mask open;
    // the test then closes that mask itself.
    camera->DoFormBackAnim();
    Frames(46);
    EXPECT_EQ(OpenMasks().size(), 1u);
    AlertManager::HideLoading(module->maskId);
}

TEST_F(BattleCameraMovesTest, ASecondSkillWithinTwoSecondsTakesTheCloseUpAndRestartsTheReturn) {
    Ready();
    // The two heroes' centre is the return point checked later: (10 + 30) / 2 = 20 and (-60 + 20)
    // / 2 = -20.
    Placed(10000101, CardFaction::Army1, {10, 0, -60});
    Placed(30000101, CardFaction::Army2, {30, 0, 20});
    camera->DoSkillAnim({0, 0, -100}, 25);
    EXPECT_TRUE(camera->InScroll());
    EXPECT_EQ(camera->fovChangeSpeed(), 8);
    ASSERT_NE(camera->skillFx(), nullptr);
    EXPECT_TRUE(camera->skillFx()->active_self());
    // The second skill comes one second in, which moves the return from 2 s to 3 s after the
    // first.
    Frames(45);
    camera->DoSkillAnim({-40, 0, -80}, 37);
    EXPECT_EQ(camera->focusPoint(), (eng::Vec3{-40, 0, -80}));
    EXPECT_EQ(camera->destCameraFov(), 37);
    Frames(85);  // 2.9 s after the first
    EXPECT_TRUE(camera->InScroll()) << "the first return was cancelled";
    // 45 + 85 + 8 = 138 frames are 3.07 s, just past the restarted return at 3 s.
    Frames(8);
    EXPECT_FALSE(camera->InScroll());
    EXPECT_EQ(camera->destCameraFov(), 45);
    EXPECT_EQ(camera->focusPoint(), (eng::Vec3{20, 0, -20})) << "back to the heroes' centre";
    EXPECT_EQ(camera->camMoveSpeed(), 5);

    BattleTestDialog::EnableCamera = false;
    camera->DoSkillAnim({0, 0, 0}, 25);
    EXPECT_FALSE(camera->InScroll()) << "switched off: no close-up";
}

TEST_F(BattleCameraMovesTest, AtDoubleSpeedTheSkillReturnComesAfterOneSecondOfFrames) {
    Ready();
    Placed(10000101, CardFaction::Army1, {10, 0, -60});
    // The scale goes through the battle's own event, which must reach the engine clock; the
    // return's 2 s then take only 45 frames, between the 44 and 46 checked below.
    battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(2);
    ASSERT_EQ(eng::Time::time_scale(), 2);
    camera->DoSkillAnim({0, 0, -100}, 25);
    Frames(44);
    EXPECT_TRUE(camera->InScroll());
    Frames(2);
    EXPECT_FALSE(camera->InScroll()) << "2 s of scaled time";
}

TEST_F(BattleCameraMovesTest, ThePlayersLastHeroFallingSlowsTheBattleBrieflyWithoutAKillShot) {
    Ready();
    ArmyRef killer = Placed(30000101, CardFaction::Army2, {5, 0, 20});
    ArmyRef dead = Placed(10000101, CardFaction::Army1, {0, 0, -10});
    // The killer has to be set on the dead hero before the call, since the move reads it there and
    // is dropped without one.
    dead->model()->Killer = killer;
    camera->DoLastKillAnim(dead);
    EXPECT_TRUE(camera->IsCameraPlayingLastKill());
    EXPECT_FALSE(camera->InScroll()) << "the close view is left at once";
    EXPECT_EQ(scales, std::vector<float>{0.5f});
    // The slow motion lasts 0.5 / 0.5 = 1 s, or 45 frames; 40 fall short of it and 48 pass it.
    Frames(40);
    EXPECT_EQ(scales, std::vector<float>{0.5f}) << "0.5 s of half-speed time is 1 s of frames";
    Frames(8);
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 1}));
    EXPECT_FALSE(camera->IsCameraPlayingLastKill());
    EXPECT_TRUE(camera->isLocked());
    EXPECT_EQ(eng::Scenes::find("LastKillCamera"), nullptr);
    // The empty check must come first, because back() on an empty vector is undefined.
    EXPECT_TRUE(States().empty() || States().back() != "Cam_Kill");
}

TEST_F(BattleCameraMovesTest, TheOpponentsLastHeroFallingEndsInTheKillShotAroundTheKiller) {
    Ready();
    ArmyRef killer = Placed(10000101, CardFaction::Army1, {5, 0, 20});
    ArmyRef dead = Placed(30000101, CardFaction::Army2, {0, 0, 30});
    dead->model()->Killer = killer;
    camera->DoLastKillAnim(dead);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "killer: 10000101, "));
    // 2 s at half speed take 4 s, or 180 frames; 175 are still inside the slow motion and 185 are
    // past it.
    Frames(175);
    EXPECT_EQ(scales, std::vector<float>{0.5f}) << "2 s of half-speed time";
    EXPECT_TRUE(camera->IsCameraPlayingLastKill());
    Frames(10);
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 1}));
    EXPECT_FALSE(camera->IsCameraPlayingLastKill());
    eng::SceneObject* shot = eng::Scenes::find("LastKillCamera");
    ASSERT_NE(shot, nullptr);
    // The shot is placed relative to the killer at (5, 0, 20), 15 lower in z, and not relative to
    // the fallen hero.
    EXPECT_EQ(shot->transform().position(), (eng::Vec3{5, 0, 5}));
    const eng::Vec3 rot = eng::euler_of(shot->transform().local_rotation());
    // A turn of -5 degrees, read back in the range from 0 to 360.
    EXPECT_NEAR(rot.y, 355, 1e-3f);
    // The camera becomes a child of the shot object, so from here on the clip moves it around the
    // killer.
    EXPECT_EQ(camera->transform->parent(), &shot->transform());
    EXPECT_EQ(States().back(), "Cam_Kill");
    ClipEvent("RaiseOnLastKillCameraReached");

    // At most once per battle.
    camera->DoLastKillAnim(dead);
    // 200 frames are 4.4 s, longer than a whole slow motion, so a second run would have added to
    // the scales by now.
    Frames(200);
    EXPECT_EQ(scales.size(), 2u);
}

TEST_F(BattleCameraMovesTest, ALastKillWithoutAKillerIsLoggedAndNoLaterDeathStartsIt) {
    Ready();
    ArmyRef dead = Placed(30000101, CardFaction::Army2, {0, 0, 30});
    // Even this refused call uses up the battle's one last-kill move, so the call below starts
    // nothing although a killer is now set.
    camera->DoLastKillAnim(dead);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no killer, ignore camera anim"));
    EXPECT_FALSE(camera->IsCameraPlayingLastKill());
    dead->model()->Killer = Placed(10000101, CardFaction::Army1, {});
    camera->DoLastKillAnim(dead);
    EXPECT_TRUE(scales.empty());
}

TEST_F(BattleCameraMovesTest, ShakeKeepsTheHeightAndDuelClipsCallBackOnce) {
    Ready();
    const eng::Vec3 start = camera->transform->local_position();
    camera->ShakeCamera(1);
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const eng::Vec3 p = camera->transform->local_position();
        EXPECT_EQ(p.y, start.y);
        // Collected over the frames, because a single frame of the shake may happen to pass
        // through the starting point.
        moved = moved || p.x != start.x || p.z != start.z;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(camera->transform->local_position().x, start.x, 1e-4f);

    // The duel moves' clips, whose events reach the mark.
    auto graph = std::make_shared<eng::AnimGraphOverride>("BattleCamera");
    // The graph's slots take raw pointers, so this vector keeps the clips alive while the animator
    // uses them.
    std::vector<std::shared_ptr<eng::AnimationClip>> clips;
    for (const char* state : {"cam_dantiao", "cam_dantiao_texieA"}) {
        graph->add_state({state, state, false, ""});
        // These clips carry no event of their own, so the mark is reached only when the test sends
        // it.
        clips.push_back(std::make_shared<eng::AnimationClip>(state, 1.5f));
        graph->set_slot(state, clips.back().get());
    }
    camera->gameObject->get<eng::Animator>()->set_controller(graph);
    int reached = 0;
    camera->PlayPKStartAnimation([&] { ++reached; });
    EXPECT_EQ(States().back(), "cam_dantiao");
    EXPECT_EQ(reached, 0) << "the clip's event reaches the mark";
    ClipEvent("DanTiaoOnCameraReached");
    // The first event uses up the callback, so a repeat finds nothing to call and the count stays
    // at 1.
    ClipEvent("DanTiaoOnCameraReached");
    EXPECT_EQ(reached, 1);
    // Adding 10 keeps the two callbacks apart: 11 means each ran once, while 12 would mean the old
    // one ran again.
    camera->PlayPKLocalCloseUpAnimation([&] { reached += 10; });
    EXPECT_EQ(States().back(), "cam_dantiao_texieA");
    ClipEvent("DanTiaoOnCameraReached");
    EXPECT_EQ(reached, 11);
    camera->SetPKCameraPos();
    EXPECT_EQ(camera->transform->local_position(), (eng::Vec3{103.38f, 42.8f, -6.1f}));
    EXPECT_EQ(camera->gameObject->get<eng::PerspectiveCamera>()->field_of_view, 50);
}

// A duel move whose state plays no clip would never reach its mark: it reaches at once.
TEST_F(BattleCameraMovesTest, ADuelMoveWithoutItsClipReachesAtOnce) {
    Ready();
    auto* animator = camera->gameObject->get<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    // Without a controller no clip plays and no end event can come, so the callback has to run
    // inside the call itself or the duel would wait forever.
    animator->set_controller(nullptr);
    int reached = 0;
    camera->PlayPKStartAnimation([&] { ++reached; });
    EXPECT_EQ(reached, 1);
    camera->PlayPKLocalCloseUpAnimation([&] { reached += 10; });
    EXPECT_EQ(reached, 11);
    // A late event must not run a callback that has already been served.
    ClipEvent("DanTiaoOnCameraReached");
    EXPECT_EQ(reached, 11) << "once";
}

}  // namespace
