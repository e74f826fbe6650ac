// The state-only video player: a clip read from its asset text, prepared on
// the next frame, played in unscaled time, its end told once per clip, its
// audio track routed to a source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/video.h"
#include "tests/support/engine_fixture.h"

namespace {

// Every test starts with a player that has no clip, and with handlers that write its two events
// into one list, so their order can be compared.
class VideoPlayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        auto p = device_root / "Resources" / "BuildOut/MP4/intro.mp4";
        std::filesystem::create_directories(p.parent_path());
        // The clip file holds JSON text with the length and size, which is what the loader reads
        // in place of film data.
        std::ofstream(p, std::ios::binary) << R"({"length": 0.5, "width": 640, "height": 360})";
        go = eng::SceneObject::create("Video");
        player = &go->add<eng::VideoPlayer>();
        player->prepare_completed.add(eng::VideoPlayer::Handler([this](eng::VideoPlayer&) { events.push_back("prepared"); }));
        player->loop_point_reached.add(eng::VideoPlayer::Handler([this](eng::VideoPlayer&) { events.push_back("end"); }));
    }
    // Loads by path without the extension; a failed load or another asset type gives an empty
    // reference.
    static eng::Ref<eng::VideoClip> Clip() {
        return eng::Ref<eng::VideoClip>(dynamic_cast<eng::VideoClip*>(
            eng::assets::BuiltIn::load("BuildOut/MP4/intro", &eng::rt::type_of<eng::VideoClip>()).get()));
    }
    eng::Ref<eng::SceneObject> go;
    eng::VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, APreparedClipPlaysInUnscaledTimeAndEndsOnce) {
    auto clip = Clip();
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(clip->width, 640);
    EXPECT_EQ(clip->height, 360);

    player->prepare();  // no clip: nothing to prepare
    step(1, 0.1f);
    EXPECT_TRUE(events.empty());

    player->clip = clip;
    player->prepare();
    EXPECT_FALSE(player->is_prepared()) << "ready on the next frame";
    step(1, 0.1f);
    EXPECT_TRUE(player->is_prepared());
    EXPECT_EQ(events, std::vector<std::string>{"prepared"});

    // With scaled time stopped, any progress below must come from unscaled time.
    eng::Time::set_time_scale(0);
    player->play();
    // Four steps of 0.1 s stay below the length of 0.5, and the fifth reaches it.
    step(4, 0.1f);
    EXPECT_TRUE(player->is_playing()) << "0.4 s of 0.5";
    step(1, 0.1f);
    EXPECT_FALSE(player->is_playing());
    // Further frames after the end must not report it again.
    step(5, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"})) << "one end per clip";
    // The time scale is global state, so it is put back.
    eng::Time::set_time_scale(1);
}

TEST_F(VideoPlayerTest, PlayPreparesFirstAndStopForgetsThePreparation) {
    player->clip = Clip();
    // Without a prepare() call, one frame is enough to prepare the clip and start it.
    player->play();
    step(1, 0.1f);
    EXPECT_TRUE(player->is_playing());
    player->stop();
    EXPECT_FALSE(player->is_prepared());
    EXPECT_DOUBLE_EQ(player->time(), 0);

    auto source = eng::SceneObject::create("Voice");
    auto& audio = source->add<eng::AudioSource>();
    player->set_target_audio_source(0, audio);
    EXPECT_EQ(player->get_target_audio_source(0), &audio);
    // A track without a source gives null.
    EXPECT_EQ(player->get_target_audio_source(1), nullptr);
}

}  // namespace
