// The battle camera as a scene or template carries it: the animator names
// its controller asset and the forwarder passes the clips' end events on, so
// the entrance clip makes the camera ready on its own.
#include <memory>
#include <string>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/view/BCameraComp.h"
#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "framework/HotBehaviourRef.h"
#include "tests/support/award_templates.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/camera_clips.h"
#include "tests/support/client_factory.h"

namespace {

using namespace BattleLogic;

class CameraTemplateTest : public testing_support::BattleClockFixture {
protected:
    Clock clock() const override { return {10, 0.1f, 20261228}; }
    void SetUp() override {
        BattleClockFixture::SetUp();
        // The template names the camera script only by a string, so its class is registered before
        // any test loads the template.
        eng::rt::register_class<BCameraComp>();
        testing_support::FillFactoryWithClientClasses();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        testing_support::WriteCameraClips(device_root / "Resources");
    }
    // Writes the template, loads it by its path below Resources without the extension, and returns
    // an instance, not the loaded asset itself. When the load yields no scene object the reference
    // is empty, so callers assert on it before use.
    eng::Ref<eng::SceneObject> Camera(const eng::Json& components) {
        testing_support::award_templates::WriteFile(
            device_root / "Resources/BuildOut/Test/Camera3D.prefab",
            eng::Json{{"format", "zr.template/1"}, {"root", {{"name", "Camera3D"}, {"components", components},
                                                             {"children", {{{"name", "ef_camera03"}}}}}}}
                .dump());
        auto proto = eng::assets::BuiltIn::load("BuildOut/Test/Camera3D", &eng::rt::type_of<eng::SceneObject>());
        auto* go = dynamic_cast<eng::SceneObject*>(proto.get());
        return go ? eng::instantiate(*go) : eng::Ref<eng::SceneObject>();
    }
    static eng::Json Animator() {
        return {{"type", "Animator"}, {"controller", {{"asset", testing_support::kCameraController}}}};
    }
    // Goes through the event system and not through the camera, so both tests create the camera
    // first.
    static void Enter() {
        auto enter = std::make_shared<EnterBattleEvtParam>();
        enter->battleMode = BattleMode::Adventure;
        BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, enter);
    }
    // The script is no component of its own but is held by a HotBehaviourRef, so the search looks
    // inside each of those. Null means that no reference holds a camera script.
    static std::shared_ptr<BCameraComp> CameraOf(eng::SceneObject& go) {
        for (auto& c : go.components())
            if (auto* ref = dynamic_cast<HotBehaviourRef*>(c.get()))
                if (auto cam = std::dynamic_pointer_cast<BCameraComp>(ref->hotBehaviourHotObj())) return cam;
        return nullptr;
    }
};

TEST_F(CameraTemplateTest, TheEntranceClipOfTheNamedControllerMakesTheCameraReadyAtItsEnd) {
    auto go = Camera({Animator(), {{"type", "HotBehaviourAnimEvent"}}, {{"type", "Camera"}},
                      {{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BCameraComp"}}});
    ASSERT_TRUE(go);
    auto camera = CameraOf(*go);
    ASSERT_TRUE(camera);
    Enter();
    eng::Animator* animator = go->get<eng::Animator>();
    ASSERT_TRUE(animator && animator->controller());
    EXPECT_EQ(animator->state(), "AccMode");
    // 19 frames are 1.9 s, just short of the clip's end; the next frame reaches 2.0 s.
    Frames(19);
    EXPECT_FALSE(camera->isReady());
    Frames(1);
    EXPECT_TRUE(camera->isReady()) << "the 2 s clip ended";
}

// Without the forwarder the clip plays to its end and nothing hears it.
TEST_F(CameraTemplateTest, WithoutTheForwarderTheEndEventReachesNobody) {
    auto go = Camera({Animator(), {{"type", "Camera"}},
                      {{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BCameraComp"}}});
    ASSERT_TRUE(go);
    auto camera = CameraOf(*go);
    ASSERT_TRUE(camera);
    Enter();
    // 2.5 s is well past the 2 s clip, so a camera that is not ready cannot be explained by a clip
    // still playing.
    Frames(25);
    EXPECT_FALSE(camera->isReady());
    EXPECT_EQ(go->get<HotBehaviourAnimEvent>(), nullptr);
}

}  // namespace
