#pragma once
// The map editor driven headless: editor mode on, a temporary project folder
// whose Assets/ResourcesHot is the built-in asset store (so what the editor
// saves is what the map layer reads), a UI root, and the editor's templates
// written into the project. Editor mode and the project folder are set here
// and nowhere in the client. The helpers enter the main view, click its menu
// bar and menus, wait on the view's clock and read the saved files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/assets/store.h"
#include "engine/paths.h"
#include "engine/runtime.h"
#include "tests/support/editor_templates.h"
#include "tests/support/tree_paths.h"
#include "tests/ui/dialog_fixture.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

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

    // The main view's templates: the view, its menus, the variable editor and the markers.
    void WriteMainViewTemplates() {
        editor_templates::WriteMainView(store);
        editor_templates::WriteMenu(store);
        editor_templates::WriteVariableDialogs(store);
        editor_templates::WriteGizmos(store);
    }
    // The map layer's configuration folder in the project, and its files.
    std::filesystem::path Config(const std::string& rel) const { return store / TilemapModule::ROOT_PATH / rel; }
    void WriteConfig(const std::string& rel, const std::string& text) { award_templates::WriteFile(Config(rel), text); }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::shared_ptr<EditTileMapUIView> Enter() {
        UIRoot::Forward(EditTileMapUIView::Command);
        step(3);
        auto view = std::dynamic_pointer_cast<EditTileMapUIView>(UIRoot::current());
        EXPECT_TRUE(view);
        return view;
    }
    EditMap::TopMenu& Bar(EditTileMapUIView& view) { return *view.wrapper->top.get(); }
    static std::string Title(UIBase* item) {
        eng::Transform* t = item && item->transform ? item->transform->find("title") : nullptr;
        auto* text = t ? t->owner().get<eng::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // The bar entry titled `title`, clicked as the pointer does.
    void ClickBar(EditTileMapUIView& view, const std::string& title) {
        EditMap::TopMenu& bar = Bar(view);
        for (int i = 0; i < bar.Count(); ++i)
            if (Title(bar.GetItemByIndex(i)) == title) {
                eng::PointerEventData data;
                dynamic_cast<UIButton*>(bar.GetItemByIndex(i))->OnPointerClick(data);
                return;
            }
        ADD_FAILURE() << "no bar entry " << title;
    }
    static std::shared_ptr<EditMap::Menu> Popup() { return std::dynamic_pointer_cast<EditMap::Menu>(UIRoot::popup()); }
    // The open menu's entry `title`: whether enabled, and clicked when `choose`.
    static bool Entry(const std::string& title, bool choose = false) {
        auto menu = Popup();
        if (!menu) {
            ADD_FAILURE() << "no menu open";
            return false;
        }
        for (int i = 0; i < menu->Count(); ++i)
            if (Title(menu->GetItemByIndex(i)) == title) {
                auto* item = dynamic_cast<UIButton*>(menu->GetItemByIndex(i));
                if (choose) {
                    eng::PointerEventData data;
                    item->OnPointerClick(data);
                }
                return item->enable();
            }
        ADD_FAILURE() << "no menu entry " << title;
        return false;
    }
    // Frames of at most a quarter second (the engine caps a frame's time),
    // until the clock as the view reads it has moved by `seconds` at least.
    void Wait(float seconds) {
        const float before = eng::Time::time();
        while (eng::Time::time() - before + 0.25f <= seconds) step(1, 0.25f);
        while (eng::Time::time() - before < seconds) step(1, std::max(seconds - (eng::Time::time() - before), 1e-6f));
    }

    std::filesystem::path project, store;
};

}  // namespace testing_support
