#pragma once
// A UI root as the game builds it ("UIRoot" with the screen-space canvas, its
// panel and the UI camera), the alert templates, and a store of test
// templates written per test.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/graphics.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace testing_support {

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The application's alert templates beside the test's own.
        UiRootScene scene = StartUiRoot(device_root / "Resources");
        root = scene.root;
        screen_space = scene.screen_space;
        panel = scene.panel;
        camera = scene.camera;
        ASSERT_TRUE(UIRoot::Instance());
    }

    void write(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // The mask's template: a full-screen image with the blurred background below it.
    void write_mask_template() {
        write("BuildOut/ScenePrefabs/Common/UIMask.prefab",
              R"({"format":"zr.template/1","root":{"name":"UIMask","components":[)"
              R"({"type":"LayoutRect","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]},{"type":"Image"},)"
              R"({"type":"HotBehaviourRef","hotBehaviourName":"UIMask","_referencesObject":{"blur_background":{"ref":"bg"}}}],)"
              R"("children":[{"id":"bg","name":"blur_background","components":[{"type":"LayoutRect"},{"type":"RawImage"}]}]}})");
    }
    void write_blur_shader() { write("BuildOut/Shaders/ImageEffects/FastBlur.shader", R"({"name":"Hidden/FastBlur"})"); }

    // Loading-mask requests still open.
    static size_t open_loading() {
        AlertLoading* l = AlertLoading::Instance();
        return l ? l->OpenIds().size() : 0;
    }
    bool logged(const std::string& part) {
        for (auto& e : log->entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }

    eng::Ref<eng::SceneObject> root, screen_space, panel;
    eng::Camera* camera = nullptr;
};

}  // namespace testing_support
