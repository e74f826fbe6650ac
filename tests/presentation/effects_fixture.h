#pragma once
// The presentation effects' tests: the class registry, the resource layer on
// the device's built-in folder, and files written into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "tests/framework/script_domain_fixture.h"

namespace testing_support {

class PresentationEffectsTest : public ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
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
