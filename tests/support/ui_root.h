#pragma once
// The UI root as the game builds it: the application's built-in store copied
// into a store folder of the test's device, the class registry, the script
// domain and the factory (the client's own classes), then "UIRoot" with the screen-space canvas, its
// panel "UIPanel" and the UI camera, and the root controller on it.
#include <filesystem>
#include <memory>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/client_factory.h"
#include "tests/support/tree_paths.h"
#include "ui/core/UIRoot.h"

namespace testing_support {

struct UiRootScene {
    eng::Ref<eng::SceneObject> root, screen_space, panel;
    eng::Camera* camera = nullptr;
};

inline UiRootScene StartUiRoot(const std::filesystem::path& store) {
    std::filesystem::copy(std::filesystem::path(ZR_BUILTIN_RESOURCES), store, std::filesystem::copy_options::recursive);
    eng::assets::BuiltIn::set_root(store);
    RegisterAllClasses();
    ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                         std::make_shared<HotInterfaceCLRBinding>(), "");
    HotUpdater::Begin();
    ReflectFactory::Clear();
    FillFactoryWithClientClasses();
    ZRResources::Init(ZRBundleType::Full);

    UiRootScene s;
    s.root = eng::SceneObject::create("UIRoot");
    s.screen_space = eng::SceneObject::create("ScreenSpace", &s.root->transform());
    s.screen_space->add<eng::LayoutRect>();
    s.screen_space->add<eng::Canvas>();
    s.screen_space->add<eng::CanvasScaler>().configure(eng::CanvasScaler::Mode::ScaleWithScreenSize, {1920, 1080}, 1);
    s.screen_space->add<eng::GraphicRaycaster>();
    s.panel = eng::SceneObject::create("UIPanel", &s.screen_space->transform());
    s.panel->add<eng::LayoutRect>().stretch_over_parent();
    auto cam = eng::SceneObject::create("UICamera3D", &s.root->transform());
    s.camera = &cam->add<eng::Camera>();
    UIRootCtrl::Init();
    return s;
}

}  // namespace testing_support
