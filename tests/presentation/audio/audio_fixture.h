#pragma once
// Clip assets on a device's built-in store and helpers to reach the library's
// voices and groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/audio.h"
#include "presentation/audio/AudioManager.h"
#include "tests/framework/script_domain_fixture.h"

namespace audio_testing {

class TambloTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
    }
    void file(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // A clip asset "BuildOut/Sounds/<name>.asset" of `group` over a clip of
    // `length` seconds (kept apart: the built-in store finds files by path
    // without extension).
    void sound(const std::string& name, const char* group, float length, float volume = 1) {
        file("BuildOut/Clips/" + name + ".wav", "{\"length\": " + std::to_string(length) + "}");
        file("BuildOut/Sounds/" + name + ".asset", "{\"type\":\"TAudioClip\",\"clip\":\"BuildOut/Clips/" + name +
                                                       ".wav\",\"groupTag\":\"" + group +
                                                       "\",\"volume\":" + std::to_string(volume) + "}");
    }
    // The loaded clip asset (the resource layer keeps it).
    TAudioClip* clip(const std::string& name) {
        TAudioClip* got = nullptr;
        AudioManager::LoadClipAsync("BuildOut/Sounds/" + name, [&](TAudioClip* c) { got = c; });
        for (int i = 0; i < 3 && !got; ++i) step();
        return got;
    }
    static eng::AudioSource& engine(TAudioSource& v) { return *v.audioSource(); }
    static TAudioGroup& group(AudioGroupTag tag) { return *Bar::GetGroup(tag); }
    static TBGMGroup& music() { return *TBGMGroup::instance(); }
    // Seconds of 1/45 s frames.
    void seconds(float s) { step(static_cast<int>(s * 45 + 0.5f)); }
    std::vector<std::string> errors() const { return log->texts(eng::LogLevel::Error); }
};

}  // namespace audio_testing
