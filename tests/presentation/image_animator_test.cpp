// The image-sequence animator: frames by time, the loop's early restart, the
// end of a one-shot clip, speed, removal and the errors of its calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/ui/widgets.h"
#include "data/ZRResources.h"
#include "presentation/ZRHotImageAnimator.h"
#include "tests/presentation/effects_fixture.h"

namespace {

// Steps an image-sequence animator by fixed amounts of time and checks which sprite the image
// shows, how often sprites are requested and where the clip's time stands. The fixture gives it a
// one-second clip of ten frames, so a frame lasts 0.1 s, and two atlases that answer any sprite
// name. A test adds the clip under a name together with an atlas, plays it by that name and steps.
// The count of sprite requests shows whether the animator has displayed a frame, even when the
// same sprite comes up again.
class HotImageAnimatorTest : public testing_support::PresentationEffectsTest {
protected:
    void SetUp() override {
        PresentationEffectsTest::SetUp();
        write_any_atlas("Anim");
        write_any_atlas("Other");
        clip = clip_of("walk", 1.f, 10);
        auto go = eng::SceneObject::create("anim");
        image = &go->add<eng::Image>();
        animator = &go->add<ZRHotImageAnimator>();
    }
    // The frames get the sprites f0, f1 and so on, so the name on the image tells the index of the
    // frame shown.
    std::shared_ptr<ZRTMAnimationClip> clip_of(const std::string& name, float length, int frames) {
        auto c = std::make_shared<ZRTMAnimationClip>(name);
        c->length = length;
        for (int i = 0; i < frames; ++i) {
            ZRTMAnimationClip::Frame f;
            // The animator uses this sprite for its name and asks its own atlas for one so named.
            // The atlas that holds it here is not the one drawn from.
            f.sprites.emplace_back(&sprites.add_sprite("f" + std::to_string(i)));
            c->frames.push_back(f);
        }
        return c;
    }
    std::string shown() const { return image->sprite ? image->sprite->name() : std::string(); }
    // Counts the sprite requests recorded so far; tests compare it before and after some steps.
    size_t requests() const { return eng::asset_requests().sprites.size(); }
    // Steps of 0.034 s: the 30-per-second throttle fires on each.
    void steps(int n) { step(n, 0.034f); }

    // Declared before clip, and so destroyed after it, because the clip's frames refer to the
    // sprites in this atlas.
    eng::SpriteAtlas sprites{"clip sprites"};
    std::shared_ptr<ZRTMAnimationClip> clip;
    eng::Image* image = nullptr;
    ZRHotImageAnimator* animator = nullptr;
};

TEST_F(HotImageAnimatorTest, ALoopRestartsOneFrameBeforeZero) {
    animator->AddClip("walk", clip.get(), "Anim");
    animator->Play("walk");
    animator->set_loop(true);
    // 29 * 0.034 = 0.986 s, which falls in the last frame: 0.986 / 0.1 gives index 9.
    steps(29);
    EXPECT_EQ(shown(), "f9");
    steps(1);  // 1.02 s
    EXPECT_EQ(shown(), "f0") << "the step crossing the end shows frame 0";
    // The restart subtracts the length and one more frame: 1.02 - 1 - 0.1 = -0.08. The first frame
    // of a repeated run is therefore held longer than the others.
    EXPECT_NEAR(animator->time(), 1.02f - 1.f - 0.1f, 1e-4);
    EXPECT_TRUE(animator->IsPlaying("walk"));
    size_t before = requests();
    steps(2);  // -0.012: still before 0
    EXPECT_EQ(requests(), before) << "no frame is shown while the time is negative";
    // The third step brings the time from -0.012 to 0.022, so frame 0 is requested once more
    // although it is already on the image.
    steps(1);
    EXPECT_EQ(requests(), before + 1);
    EXPECT_EQ(shown(), "f0");
}

TEST_F(HotImageAnimatorTest, AOneShotClipStopsInTheStepThatReachesItsEnd) {
    animator->AddClip("walk", clip.get(), "Anim");
    animator->Play("walk");
    steps(29);
    EXPECT_TRUE(animator->IsPlaying());
    // The 30th step reaches 1.02 s, past the one-second end.
    steps(1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FALSE(animator->IsPlaying("walk"));
    // Compared exactly, because the stop sets the time back to 0 and keeps no remainder.
    EXPECT_EQ(animator->time(), 0.f);
    std::string last = shown();
    size_t before = requests();
    steps(10);
    EXPECT_EQ(requests(), before) << "a stopped animator shows nothing new";
    EXPECT_EQ(shown(), last);
}

TEST_F(HotImageAnimatorTest, SpeedPauseAndRemoval) {
    animator->AddClip("walk", clip.get(), "Anim");
    animator->Play("walk");
    animator->set_playingSpeed(-2);
    // A negative speed becomes 0, so a clip cannot run backwards.
    EXPECT_EQ(animator->playingSpeed(), 0.f);
    steps(5);
    EXPECT_EQ(animator->time(), 0.f) << "speed 0 stands still";
    animator->set_playingSpeed(1);
    animator->Pause();
    steps(5);
    // The speed is 1 again here, so it is the pause alone that holds the time at 0.
    EXPECT_EQ(animator->time(), 0.f);
    animator->Resume();
    animator->RemoveClip("walk");
    EXPECT_FALSE(animator->IsAddedClip("walk"));
    steps(5);
    EXPECT_TRUE(animator->IsPlaying("walk")) << "a removed clip that plays goes on";
    EXPECT_GT(animator->time(), 0.f);
    // Removal affects later calls: the running clip kept going, but starting it again by name
    // fails.
    animator->Play("walk");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "clip not added, clip:walk"));
}

TEST_F(HotImageAnimatorTest, AddClipErrorsAndTheAtlasItSets) {
    animator->AddClip("walk", clip.get(), "Anim");
    // A second clip under a name already in use is refused with an error.
    animator->AddClip("walk", clip.get(), "Anim");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "already contains clip:walk"));
    eng::TextAsset notAClip("x", "");
    animator->AddClip("bad", &notAClip, "Other");
    animator->AddClip("none", nullptr, "Other");
    // A wrong asset type and a null clip give the same message, hence two.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "clip is not ZRTMAnimationClip2D"), 2);
    EXPECT_FALSE(animator->IsAddedClip("bad"));
    EXPECT_EQ(animator->atlasName(), "Other") << "the atlas changes even for a refused clip";
    animator->Play("walk");
    steps(1);
    ASSERT_FALSE(eng::asset_requests().sprites.empty());
    // The clip was added with "Anim" but draws from "Other": the animator has one atlas for its
    // clips, and the last AddClip call decides which.
    EXPECT_EQ(eng::asset_requests().sprites.back(), (eng::SpriteRequest{"Other", "f0"}));
}

TEST_F(HotImageAnimatorTest, NotificationsOfTheFirstFrameEventsAndTheLastFrame) {
    // The second event lies beyond the one-second clip, so it must not be reported.
    clip->events = {{"hit", 0.5f}, {"late", 2.f}};
    std::vector<std::pair<std::string, float>> got;
    animator->onFirstFrame = [&](const std::string& n, float t) { got.emplace_back("first" + n, t); };
    animator->onFrameEvent = [&](const std::string& n, float t) { got.emplace_back(n, t); };
    animator->onLastFrame = [&](const std::string& n, float t) {
        got.emplace_back("last" + n, t);
        // Thrown after the entry is recorded, so the list can still be checked while the animator
        // has to catch and log the exception.
        throw std::runtime_error("listener failed");
    };
    animator->AddClip("walk", clip.get(), "Anim");
    animator->Play("walk");
    steps(30);
    using P = std::pair<std::string, float>;
    // The first frame is reported with an empty name. The event carries its own time, 0.5, though
    // the step that passes it lands on 15 * 0.034 = 0.51, and the last frame carries the length 1,
    // not 1.02.
    EXPECT_EQ(got, (std::vector<P>{{"first", 0.f}, {"hit", 0.5f}, {"last", 1.f}}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "listener failed")) << "a failing callback is logged";
}

TEST_F(HotImageAnimatorTest, TheTemplateClipLoopsFromCreationWithoutAnAtlas) {
    auto go = eng::SceneObject::create("init");
    // The object stays inactive while InitAnim is set, so that the component finds the clip when
    // it is activated.
    go->set_active(false);
    auto& img = go->add<eng::Image>();
    // Switched off beforehand, so that the animator switching it on can be seen.
    img.set_enabled(false);
    auto& a = go->add<ZRHotImageAnimator>();
    a.InitAnim = eng::Ref<ZRTMAnimationClip>(clip.get());
    go->set_active(true);
    EXPECT_TRUE(a.IsPlaying("init"));
    EXPECT_TRUE(a.loop());
    steps(1);
    EXPECT_TRUE(img.enabled()) << "with no atlas the frame change only shows the image";
    EXPECT_FALSE(img.sprite);
}

TEST_F(HotImageAnimatorTest, TheClipAssetReadsItsFramesSpritesAndEvents) {
    write_asset("BuildOut/Anim/run.asset", R"({"type": "ZRTMAnimationClip", "length": 0.5, "directionCount": 2,
        "frames": [{"sprites": [{"asset": "BuildOut/SpriteAtlas/Anim.spriteatlas", "sprite": "run0"}, null]},
                   {"sprites": []}],
        "events": [{"name": "step", "time": 0.25}]})");
    eng::Ref<ZRTMAnimationClip> c = ZRResources::Load<ZRTMAnimationClip>("BuildOut/Anim/run.asset");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->length, 0.5f);
    EXPECT_EQ(c->directionCount, 2);
    ASSERT_EQ(c->frames.size(), 2u);
    ASSERT_EQ(c->frames[0].sprites.size(), 2u);
    ASSERT_TRUE(c->frames[0].sprites[0]);
    EXPECT_EQ(c->frames[0].sprites[0]->name(), "run0");
    // The null entry stays as an empty slot, so the positions in the list are kept.
    EXPECT_FALSE(c->frames[0].sprites[1]);
    ASSERT_EQ(c->events.size(), 1u);
    EXPECT_EQ(c->events[0].name, "step");
    EXPECT_FLOAT_EQ(c->events[0].time, 0.25f);

    // Numbers that fit no float or no direction count fail the file.
    for (const char* bad : {R"({"type": "ZRTMAnimationClip", "length": 1e300})",
                            R"({"type": "ZRTMAnimationClip", "directionCount": -1})",
                            R"({"type": "ZRTMAnimationClip", "events": [{"time": -1e300}]})"}) {
        write_asset("BuildOut/Anim/bad.asset", bad);
        // 1e300 is far beyond the float range of about 3.4e38, and the whole file is refused
        // instead of the value being clamped.
        EXPECT_FALSE(ZRResources::Load<ZRTMAnimationClip>("BuildOut/Anim/bad.asset")) << bad;
        // The same path is rewritten for the next text, so the store is emptied to make the next
        // load read the file again.
        eng::assets::BuiltIn::unload_all();
    }
}

}  // namespace
