#pragma once
// The developer tools under a UI root: a build configuration of the test's
// choice, the developer options on the root, and clicks through the UI kit.
#include <memory>

#include "app/Startup.h"
#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "tests/ui/dialog_fixture.h"
#include "tools/dev/switches/Options.h"

namespace testing_support {

class DevToolsTest : public DialogTest {
protected:
    static void Build(ZRBuildType type) {
        ZRBuildConfig config;
        config.buildType = type;
        Startup::SetBuildConfig(config);
    }
    // The component as the scene stores it, before its first use.
    static std::shared_ptr<Options> AttachOptions(eng::SceneObject& go) {
        return HotGameObjectExt::RequireHotComponent<Options>(go);
    }
    // A press and a release at the object's centre through the input snapshot,
    // when the object is what a pointer there hits first; and the frames they take.
    bool Click(const eng::SceneObject& go) {
        if (!go.active_in_hierarchy()) return false;
        const eng::Vec2 point = eng::ui::screen_point_of(go);
        const eng::SceneObject* hit = eng::EventSystem::current().raycast_top(point);
        while (hit && hit != &go) hit = hit->parent();
        if (!hit) return false;
        eng::input::mouse_move(point);
        eng::input::mouse_press(0);
        eng::input::mouse_release(0);
        step(2);
        return true;
    }
};

}  // namespace testing_support
