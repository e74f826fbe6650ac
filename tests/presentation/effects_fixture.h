#pragma once
// The presentation effects' tests: the class registry, the resource layer on
// the device's built-in folder, and files written into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

class PresentationEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
    }
    // A file of the built-in store, by asset path.
    void write_asset(const std::string& path, const std::string& text) {
        auto p = device_root / "Resources" / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // An atlas under the atlas folder that answers every sprite name.
    void write_any_atlas(const std::string& atlasName) {
        write_asset("BuildOut/SpriteAtlas/" + atlasName + ".spriteatlas", R"({"any_name": true})");
    }
};

}  // namespace testing_support
