#pragma once
// The map editor driven headless: editor mode on, a temporary project folder
// whose Assets/ResourcesHot is the built-in asset store (so what the editor
// saves is what the map layer reads), a UI root, and the editor's templates
// written into the project. Editor mode and the project folder are set here
// and nowhere in the client.
#include <filesystem>

#include "engine/assets/store.h"
#include "engine/paths.h"
#include "engine/runtime.h"
#include "tests/support/editor_templates.h"
#include "tests/support/tree_paths.h"
#include "tests/ui/dialog_fixture.h"

namespace testing_support {

class EditorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        project = device_root / "Project";
        store = project / "Assets" / "ResourcesHot";
        std::filesystem::create_directories(store);
        eng::App::set_editor(true);
        eng::paths::set_project(project);
        eng::assets::BuiltIn::set_root(store);
        // The application's alerts, which the editor's questions use.
        std::filesystem::copy(std::filesystem::path(ZR_BUILTIN_RESOURCES) / "ZRAlertsPrefabs", store / "ZRAlertsPrefabs",
                              std::filesystem::copy_options::recursive);
        award_templates::WriteFile(store / "BuildOut/ScenePrefabs/Common/UIMask.prefab",
                                   R"({"format":"zr.template/1","root":{"name":"UIMask","components":[)"
                                   R"({"type":"LayoutRect","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]},{"type":"Image"},)"
                                   R"({"type":"HotBehaviourRef","hotBehaviourName":"UIMask","_referencesObject":{"blur_background":{"ref":"bg"}}}],)"
                                   R"("children":[{"id":"bg","name":"blur_background","components":[{"type":"LayoutRect"},{"type":"RawImage"}]}]}})");
    }
    void TearDown() override {
        eng::App::set_editor(false);
        eng::paths::set_project({});
        DialogTest::TearDown();
    }

    std::filesystem::path project, store;
};

}  // namespace testing_support
