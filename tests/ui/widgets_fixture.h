#pragma once
// Widget tests: the script domain, the built-in store of this test's device
// (with the click sound), an overlay canvas with a raycaster, widgets made as
// scripts on images, and a pointer driven through the event system with
// frames of a chosen length.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/audio.h"
#include "engine/ui/pointer_driver.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/ui_events_fixture.h"

namespace testing_support {

class WidgetsTest : public UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        builtin("BuildOut/Sounds/UI/click.wav", R"({"length": 0.3})");
        builtin("BuildOut/Sounds/UI/ui_click.asset",
                R"({"type":"TAudioClip","clip":"BuildOut/Sounds/UI/click.wav","groupTag":"UI"})");
        ZRResources::Init(ZRBundleType::Full);
        root = &canvas("Canvas");
        // A button's previous click time starts at 0, so clicks need start-up
        // to be more than the double-click window behind them.
        step(1, 1.0f);
        log->clear();
    }

    void builtin(const std::string& rel, const std::string& content) {
        std::filesystem::path p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    // A script of class T on a new image under `parent` (the canvas by default).
    template <class T>
    std::shared_ptr<T> widget(const char* name, eng::Vec2 pos = {}, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = image(name, parent ? *parent : *root, pos);
        return HotGameObjectExt::AddHotComponent<T>(o);
    }

    // Frames of `frame_dt` seconds.
    void frames(int n) { step(n, frame_dt); }
    eng::ui::PointerDriver pointer() {
        return eng::ui::PointerDriver([this] { step(1, frame_dt); });
    }
    // Times the click sound was played.
    static int clicks_heard() {
        int n = 0;
        for (auto& p : eng::audio::played()) n += p.clip == "click";
        return n;
    }

    float frame_dt = 0.125f;
    eng::SceneObject* root = nullptr;
};

}  // namespace testing_support
