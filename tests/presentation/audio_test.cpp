// The audio library's least form: clip assets by path, group voices, music,
// and the failures of loading and playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/audio.h"
#include "presentation/audio/AudioManager.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;

// Plays sounds by path through AudioManager against small asset files written to the device's
// built-in folder. SetUp registers the classes, points the built-in store at that folder and
// writes the files before it starts the resource layer. A test then calls PlayClip and steps the
// engine until the load has finished. The outcome shows in three places: the voice given to the
// callback, the engine's list of played sounds, and the captured error log.
class AudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        file("BuildOut/Sounds/a.wav", R"({"length": 0.25})");
        // The group may be a name, as here, or a number, as the 2 in music.asset, which the last
        // test sees played as music.
        file("BuildOut/Sounds/UI/ok.asset", R"({"type":"TAudioClip","clip":"BuildOut/Sounds/a.wav","groupTag":"UI","volume":0.5})");
        file("BuildOut/Sounds/music.asset", R"({"type":"TAudioClip","clip":"BuildOut/Sounds/a.wav","groupTag":2})");
        // This asset exists but names no clip, so its load fails with a different message from
        // that of a missing file.
        file("BuildOut/Sounds/silent.asset", R"({"type":"TAudioClip","groupTag":"Effect"})");
        file("BuildOut/Sounds/text.txt", "not a clip");
        ZRResources::Init(ZRBundleType::Full);
        // Cleared last, so that nothing logged during the setup counts in errors().
        log->clear();
    }
    void file(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before anything loads it.
        std::ofstream(p, std::ios::binary) << content;
    }
    std::vector<std::string> errors() const { return log->texts(LogLevel::Error); }
};

TEST_F(AudioTest, PlayClipLoadsAsynchronouslyAndPlaysInTheClipsGroup) {
    std::vector<TAudioSource*> voices;
    AudioManager::PlayClip("BuildOut/Sounds/UI/ok", [&](TAudioSource* v) { voices.push_back(v); });
    EXPECT_TRUE(AudioManager::IsLoadingClip());
    EXPECT_TRUE(voices.empty());
    step(2);
    ASSERT_EQ(voices.size(), 1u);
    ASSERT_NE(voices[0], nullptr);
    EXPECT_EQ(voices[0]->owner().name(), "UI");
    EXPECT_EQ(voices[0]->owner().transform().parent()->owner().name(), "Tamblo");
    ASSERT_EQ(eng::audio::played().size(), 1u);
    EXPECT_EQ(eng::audio::played()[0].clip, "a");
    EXPECT_FLOAT_EQ(eng::audio::played()[0].volume, 0.5f);
    EXPECT_FALSE(AudioManager::IsLoadingClip());

    // While the first still plays a second voice is taken; once it ended it is reused.
    AudioManager::PlayClip("BuildOut/Sounds/UI/ok.asset", [&](TAudioSource* v) { voices.push_back(v); });
    step(1);  // cached: played inside the call's completion
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_NE(voices[1], voices[0]);
    // These steps let the 0.25-second sound run out, so the next call gets the first voice back
    // instead of a third one.
    step(20);
    AudioManager::PlayClip("BuildOut/Sounds/UI/ok", [&](TAudioSource* v) { voices.push_back(v); });
    step(2);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[2], voices[0]);
    EXPECT_TRUE(errors().empty());
}

TEST_F(AudioTest, PathsThatNameNoSoundAndFailedLoads) {
    struct Case {
        const char* path;
        // False means that the callback is not called at all, not that it gets a null voice.
        bool calledBack;  // with none
        const char* error;
    };
    const std::vector<Case> cases = {
        {"", true, nullptr},
        {"BuildOut/Sounds/0.asset", true, nullptr},
        {"BuildOut/Sounds/missing", false, "TAudioClip资源加载失败：Path: BuildOut/Sounds/missing.asset"},
        {"BuildOut/Sounds/silent", false,
         "TAudioClip资源加载失败：资源不存在 or Clip设置为空引用！ Path: BuildOut/Sounds/silent.asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log->clear();
        int calls = 0;
        // A non-null marker, never dereferenced: it tells a callback that passed null from a voice
        // that was never assigned.
        TAudioSource* voice = reinterpret_cast<TAudioSource*>(1);
        AudioManager::PlayClip(c.path, [&](TAudioSource* v) {
            ++calls;
            voice = v;
        });
        step(2);
        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
        if (c.calledBack) {
            EXPECT_EQ(voice, nullptr);
        }
        std::vector<std::string> errs = errors();
        if (c.error) {
            ASSERT_FALSE(errs.empty());
            // Just the last error is compared, because a failed load may log others before it.
            EXPECT_EQ(errs.back(), c.error);
        } else {
            EXPECT_TRUE(errs.empty());
        }
    }
    EXPECT_TRUE(eng::audio::played().empty());
}

TEST_F(AudioTest, MusicClipsPlayAsMusicAndNoClipIsAnError) {
    TAudioSource* voice = reinterpret_cast<TAudioSource*>(1);
    AudioManager::PlayClip("BuildOut/Sounds/music", [&](TAudioSource* v) { voice = v; });
    step(2);
    EXPECT_EQ(voice, nullptr);  // played as music
    EXPECT_TRUE(Bar::IsPlayingBGM());
    ASSERT_EQ(eng::audio::played().size(), 1u);
    EXPECT_EQ(eng::audio::played()[0].source, "BGM");
    step(30);
    EXPECT_TRUE(Bar::IsPlayingBGM());  // music loops

    EXPECT_EQ(Bar::PlayEffect(nullptr), nullptr);
    // Comparing the whole list also shows that playing the music logged no error.
    EXPECT_EQ(errors(), std::vector<std::string>{"null clip"});
}

}  // namespace
