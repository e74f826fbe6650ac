// The battle's sound component on the audio library: the limiter on the
// battle clock, loops by clip length, stops that beat a loading clip, and the
// listener under the camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/Actor.h"
#include "battle/core/BChronosComp.h"
#include "battle/view/BSoundComp.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/audio.h"
#include "engine/reflect.h"
#include "presentation/audio/Tamblo.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

// Runs BSoundComp against a throwaway resource tree and reads the results back from the audio
// library's record of played clips. SetUp writes the template and the clip files before it creates
// the component, so a test needs just Cache, when a play must finish inside the call, and then a
// time source. That source is either At, which sets the battle clock by hand, or StartClock with
// Frames, which lets a real clock run at 45 frames a second.
class BattleSoundTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        eng::rt::register_class<BSoundComp>();
        // The template refers to the component by a string, so the class is registered above and
        // this file is written before Create runs.
        file(BSoundComp::kPrefab, R"({"format":"zr.template/1","root":{"name":"BSoundComp","components":[)"
                                  R"({"type":"HotBehaviourRef","hotBehaviourName":"BattleLogic.BSoundComp"}]}})");
        sound("march", 1.25f);
        sound("hit", 0.4f);
        // Length zero is the edge case for loops, which take their period from the clip length.
        sound("silence", 0);
        field = eng::SceneObject::create("LogicComponentGO");
        camera = eng::SceneObject::create("Camera3D");
        camera->transform().set_position({112, 154, -126});
        a = eng::SceneObject::create("CorpsA");
        b = eng::SceneObject::create("CorpsB");
        comp = BSoundComp::Create(&field->transform(), &camera->transform());
        ASSERT_NE(comp, nullptr);
    }
    void TearDown() override {
        // Tests that never call StartClock leave battle null, so both the pointer and its state
        // are checked before the base fixture is torn down.
        if (battle && battle->inited()) battle->Dispose();
        BattleClockFixture::TearDown();
    }
    void file(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // The .wav holds JSON text with a length in seconds, not samples, and the .asset points at it.
    // For march the text carries 1.250000.
    void sound(const std::string& name, float length) {
        file("BuildOut/Clips/" + name + ".wav", "{\"length\": " + std::to_string(length) + "}");
        file("BuildOut/Sounds/" + name + ".asset",
             "{\"type\":\"TAudioClip\",\"clip\":\"BuildOut/Clips/" + name + ".wav\",\"groupTag\":\"Effect\"}");
    }
    static std::string Path(const std::string& name) { return "BuildOut/Sounds/" + name + ".asset"; }
    // Loads the clip so later plays of it come back inside the call.
    void Cache(const std::string& name) {
        bool got = false;
        AudioManager::LoadClipAsync(Path(name), [&](TAudioClip*) { got = true; });
        // Gives the load up to three frames. The assertion below ends just this helper on failure,
        // so the calling test would still go on.
        for (int i = 0; i < 3 && !got; ++i) Frames(1);
        ASSERT_TRUE(got);
    }
    // The battle's global clock at `ms` (the middle of that millisecond).
    static void At(int ms) { BChronosComp::clocks()._gTime = (static_cast<float>(ms) + 0.5f) / 1000; }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& p : eng::audio::played())
            if (p.clip == clip) ++n;
        return n;
    }
    // A running battle clock.
    void StartClock() {
        battle = std::make_shared<Actor>();
        battle->CreateHandler<BChronosComp>();
        battle->Instantiate();
    }

    eng::Ref<eng::SceneObject> field, camera, a, b;
    std::shared_ptr<BSoundComp> comp;
    std::shared_ptr<Actor> battle;
};

TEST_F(BattleSoundTest, TheListenerHangsUnderTheCameraAtItsOrigin) {
    eng::Transform& listener = Bar::audioListener().transform();
    EXPECT_EQ(listener.parent(), &camera->transform());
    EXPECT_EQ(listener.local_position(), (eng::Vec3{}));
    // With a zero local offset, the world position equals the one SetUp gave the camera.
    EXPECT_EQ(listener.position(), (eng::Vec3{112, 154, -126}));
    EXPECT_EQ(comp->gameObject->transform().parent(), &field->transform());
}

TEST_F(BattleSoundTest, AtMostTwoLimitedPlaysOfOneSoundBeginWithinHalfASecondFromAnySource) {
    Cache("hit");
    // Taken after Cache, so the closing total counts just what the limiter let through.
    const size_t before = eng::audio::played().size();
    struct Case {
        int ms;
        eng::SceneObject* source;
        bool sounds;
    };
    // The window is 500 ms and shared by both sources. At 200 the plays at 0 and 100 fill it; at
    // 550 the one at 0 has left. At 599 the play at 100 is 499 ms old and still counts, while at
    // 600 it is exactly 500 ms old and no longer does.
    const Case cases[] = {{0, a.get(), true},     {100, b.get(), true}, {200, a.get(), false},
                          {550, b.get(), true},   {599, a.get(), false}, {600, a.get(), true}};
    int expected = 0;
    std::vector<int> called;
    for (const Case& c : cases) {
        At(c.ms);
        comp->PlaySfxLimited(Path("hit"), c.source->transform(), 1, [&, ms = c.ms](TAudioSource*) { called.push_back(ms); });
        if (c.sounds) ++expected;
        EXPECT_EQ(Plays("hit"), expected) << c.ms << " ms";
    }
    EXPECT_EQ(called, (std::vector<int>{0, 100, 550, 600})) << "a dropped play calls nothing back";
    EXPECT_EQ(eng::audio::played().size(), before + 4);
}

TEST_F(BattleSoundTest, ALoopReplaysEachTimeItsClipHasRunOutOnTheBattleClock) {
    Cache("march");
    StartClock();
    Frames(2);
    comp->PlayLoopSfx(Path("march"), &a->transform(), 1, false);
    // The clip is cached, so the play happened inside the call and the clock still shows its start
    // time.
    std::vector<int> playedAt{BChronosComp::GTimeMS()};
    ASSERT_EQ(Plays("march"), 1);
    ASSERT_NE(comp->FindLoop(Path("march")), nullptr);
    EXPECT_EQ(comp->FindLoop(Path("march"))->NextPlayTimeMs, playedAt[0] + 1250);
    // 180 frames make 4 s. Replays fall due near 1250, 2500 and 3750 ms, each a little late
    // because the clock moves about 22 ms a frame; the next would come after 5000.
    for (int i = 0; i < 45 * 4; ++i) {
        const int n = Plays("march");
        Frames(1);
        if (Plays("march") > n) playedAt.push_back(BChronosComp::GTimeMS());
    }
    ASSERT_EQ(playedAt.size(), 4u) << "4 s of battle time: the start and three replays";
    for (size_t i = 1; i < playedAt.size(); ++i) {
        const int gap = playedAt[i] - playedAt[i - 1];
        EXPECT_GE(gap, 1250) << i;
        EXPECT_LT(gap, 1250 + 45) << "the first clock tick at or after the due time";
    }
}

TEST_F(BattleSoundTest, TwoCorpsShareOneLoopAtTheLaterSourceAndEitherStopEndsIt) {
    Cache("march");
    StartClock();
    comp->PlayLoopSfx(Path("march"), &a->transform(), 1, true);
    comp->PlayLoopSfx(Path("march"), &b->transform(), 1, true);
    const auto* loop = comp->FindLoop(Path("march"));
    ASSERT_NE(loop, nullptr);
    // The second call replaced the source of the existing loop instead of adding another entry.
    EXPECT_EQ(loop->SourceTs.get(), &b->transform());
    EXPECT_TRUE(loop->IsLimit);
    // Starts are not counted, so one stop is enough after two plays.
    comp->StopLoopSfx(Path("march"));
    EXPECT_EQ(comp->FindLoop(Path("march")), nullptr);
    const int n = Plays("march");
    // Three seconds is more than two lengths of the 1.25 s clip, so a surviving loop would have
    // replayed by now.
    Frames(45 * 3);
    EXPECT_EQ(Plays("march"), n) << "stopped for both";
}

TEST_F(BattleSoundTest, AStopBeforeTheFirstClipArrivesStartsNoLoop) {
    StartClock();
    comp->PlayLoopSfx(Path("march"), &a->transform(), 1, false);  // not cached: arrives later
    comp->StopLoopSfx(Path("march"));
    // Long enough for the load to finish and for any loop it started to come round again.
    Frames(45 * 3);
    EXPECT_EQ(comp->FindLoop(Path("march")), nullptr);
    EXPECT_EQ(Plays("march"), 0) << "the late clip neither plays nor loops";

    // A restart after the stop runs as usual.
    comp->PlayLoopSfx(Path("march"), &a->transform(), 1, false);
    Frames(3);
    EXPECT_NE(comp->FindLoop(Path("march")), nullptr);
    EXPECT_EQ(Plays("march"), 1);
    comp->Dispose();
    EXPECT_EQ(comp->FindLoop(Path("march")), nullptr);
}

TEST_F(BattleSoundTest, AClipWithoutLengthPlaysOnceAndKeepsNoLoop) {
    Cache("silence");
    StartClock();
    comp->PlayLoopSfx(Path("silence"), &a->transform(), 1, false);
    EXPECT_EQ(comp->FindLoop(Path("silence")), nullptr);
    // A zero length would make the next play due at once, so a kept loop would show up as extra
    // plays within these ten frames.
    Frames(10);
    EXPECT_EQ(Plays("silence"), 1);
}

}  // namespace
