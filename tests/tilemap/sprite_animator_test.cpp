// Frame animation of map sprites: frames by time on the 30/s tick, the end of a
// one-shot clip, the loop's restart one frame before zero, pictures per facing
// with five-direction mirroring, speed, pause, notifications and their bounds,
// the refused clips and calls, and the sprite's animator made on first request.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "presentation/ZRTMAnimationClip.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMSpriteAnimator.h"

namespace {

using ZRTM::Orientation;

// Gives each test one sprite with its animator, a journal of the notifications heard, and a maker
// of clips whose picture names tell which frame and direction is on show.
class SpriteAnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One frame now lasts 1/45 s, shorter than the animator's tick of 1/30 s, so plain step()
        // calls do not tick every time.
        eng::App::set_target_frame_rate(45);
        sprite = &testing_support::MakeTestSprite("walker");
        // The first request makes the animator. The cast reaches members of the implementation
        // that the tests drive directly, such as UpdateAnimation. If it fails, the fatal assertion
        // below keeps the test body from running.
        animator = dynamic_cast<ZRTMSpriteAnimatorImpl*>(&sprite->animator());
        ASSERT_NE(animator, nullptr);
        // The three events share one signature, so a single listener serves them all and tells
        // them apart by the captured address.
        for (auto* event : {&animator->onFirstFrame, &animator->onLastFrame, &animator->onFrameEvent})
            *event += [this, event](const std::string& name, float time) {
                const char* kind = event == &animator->onFirstFrame ? "first" : event == &animator->onLastFrame ? "last" : "event";
                // std::to_string writes six decimals, and the first and last frame notices carry
                // an empty name, hence entries such as "first @0.000000".
                journal.push_back(std::string(kind) + " " + name + "@" + std::to_string(time));
            };
    }
    // Pictures "f<frame>d<direction>".
    std::shared_ptr<ZRTMAnimationClip> Clip(const std::string& name, int frames, int directions, float length = 1,
                                            int pictures = -1) {
        auto c = std::make_shared<ZRTMAnimationClip>(name);
        c->length = length;
        c->directionCount = directions;
        for (int f = 0; f < frames; ++f) {
            ZRTMAnimationClip::Frame frame;
            // Without an explicit count, a clip gets 8 pictures per frame for eight directions and
            // 5 otherwise. Passing a smaller count makes frames that lack pictures for some
            // facings.
            const int n = pictures >= 0 ? pictures : (directions == 8 ? 8 : 5);
            for (int d = 0; d < n; ++d)
                frame.sprites.emplace_back(&atlas.add_sprite("f" + std::to_string(f) + "d" + std::to_string(d)));
            c->frames.push_back(frame);
        }
        // AddClip is handed a raw pointer, so the fixture keeps the shared one and the clip lives
        // as long as the test.
        clips.push_back(c);
        return c;
    }
    // Reads the image component on the sprite's object, so it reports what is really displayed and
    // not what the animator believes it shows.
    std::string Shown() const {
        const eng::Image* image = sprite->owner().get<eng::Image>();
        return image->sprite ? image->sprite->name() : std::string("none");
    }
    // Mirroring is done by a negative horizontal scale on the sprite's transform; the picture
    // itself stays the same.
    bool Mirrored() const { return sprite->transform().local_scale().x < 0; }
    // Steps of 0.034 s: the 30/s tick fires on each.
    void Steps(int n) { step(n, 0.034f); }

    // Declared before the clips and so destroyed after them, as their frames refer to its sprites.
    eng::SpriteAtlas atlas{"frames"};
    std::vector<std::shared_ptr<ZRTMAnimationClip>> clips;
    ZRTMSpriteImpl* sprite = nullptr;
    ZRTMSpriteAnimatorImpl* animator = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SpriteAnimatorTest, TheSpritesAnimatorIsMadeOnceOnItsObject) {
    EXPECT_EQ(&sprite->animator(), animator);
    EXPECT_EQ(sprite->owner().get<ZRTMSpriteAnimatorImpl>(), animator);
    // One already on the object is the one answered.
    auto& other = testing_support::MakeTestSprite("other");
    auto& existing = other.owner().add<ZRTMSpriteAnimatorImpl>();
    EXPECT_EQ(&other.animator(), &existing);
    // One animator was added by hand and the other made on request; equal component counts show
    // that the request did not add a second one.
    EXPECT_EQ(other.owner().components().size(), sprite->owner().components().size());
}

TEST_F(SpriteAnimatorTest, AOneShotClipShowsFramesByTimeAndStopsOnItsFirstFrame) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "unused");
    animator->Play("walk");
    EXPECT_EQ(Shown(), "f0d0") << "frame 0 at once";
    EXPECT_TRUE(animator->IsPlaying("walk"));
    Steps(9);  // 0.306 s
    // Four frames over a length of 1 s last 0.25 s each, so 0.306 s falls into frame 1 and 0.986
    // s, further down, into frame 3.
    EXPECT_EQ(Shown(), "f1d0");
    EXPECT_EQ(journal, (std::vector<std::string>{"first @0.000000"}));
    Steps(20);  // 0.986 s
    EXPECT_EQ(Shown(), "f3d0");
    EXPECT_TRUE(animator->IsPlaying());
    Steps(1);  // 1.02 s
    EXPECT_EQ(Shown(), "f0d0");
    // The end is reported at the clip's length, although the update that passed it had reached
    // 1.02 s.
    EXPECT_EQ(journal.back(), "last @1.000000");
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FALSE(animator->IsPlaying("walk"));
    // Stopping also winds the time back, in keeping with frame 0 being shown again.
    EXPECT_EQ(animator->time(), 0.0f);
    Steps(10);
    EXPECT_EQ(journal.size(), 2u) << "an idle animator notifies nothing";
}

TEST_F(SpriteAnimatorTest, AtTheClientsFrameRateTheTickFiresEverySecondFrame) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->Play("walk");
    step();
    EXPECT_EQ(animator->time(), 0.0f);
    step();
    // The tick passes on all the time gathered since the last one, here two frames of 1/45 s, and
    // not a fixed 1/30 s. No time is lost, so 14 frames make 14/45 = 0.311 s.
    EXPECT_FLOAT_EQ(animator->time(), 2.0f / 45);
    step(12);  // 14 frames: 0.311 s
    EXPECT_EQ(Shown(), "f1d0");
}

TEST_F(SpriteAnimatorTest, ALoopRestartsOneFrameBeforeZero) {
    animator->set_loop(true);
    EXPECT_TRUE(animator->loop());
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->Play("walk");
    Steps(30);  // 1.02 s
    // Passing the end takes off the clip's length and one frame more: 1.02 - 1 - 0.25 = -0.23. The
    // last picture of the round therefore gives way to frame 0 at once, and the count then runs up
    // to zero before frames advance again.
    EXPECT_NEAR(animator->time(), 1.02f - 0.25f - 1, 1e-4);
    EXPECT_EQ(Shown(), "f0d0");
    EXPECT_TRUE(animator->IsPlaying("walk"));
    EXPECT_EQ(journal, (std::vector<std::string>{"first @0.000000", "last @1.000000"}));
    // Blanks the image, so that a picture set during the negative stretch would be noticed.
    sprite->SetAnimatorSprite(nullptr);
    // Six steps add 0.204 s to -0.23, which is still below zero; the seventh brings the time to
    // about 0.008 and shows frame 0.
    Steps(6);  // -0.026
    EXPECT_EQ(Shown(), "none") << "nothing is shown while the time is negative";
    EXPECT_EQ(journal.size(), 2u);
    Steps(1);
    EXPECT_EQ(Shown(), "f0d0");
    EXPECT_EQ(journal.back(), "first @0.000000") << "the first frame is notified again";
}

TEST_F(SpriteAnimatorTest, PicturesFollowTheFacingAndFiveDirectionClipsMirrorTheEast) {
    struct Case {
        Orientation facing;
        int five;
        bool mirrored;
    };
    animator->AddClip("five", Clip("five", 1, 5).get(), "");
    animator->AddClip("eight", Clip("eight", 1, 8).get(), "");
    // In a five-direction clip the eastern facings borrow the pictures of their western
    // counterparts: SouthEast takes 3, East 2 and NorthEast 1, all mirrored. An eight-direction
    // clip has a picture for every facing and uses the facing's own number.
    for (const Case& c : {Case{Orientation::North, 0, false}, Case{Orientation::NorthWest, 1, false},
                          Case{Orientation::West, 2, false}, Case{Orientation::SouthWest, 3, false},
                          Case{Orientation::South, 4, false}, Case{Orientation::SouthEast, 3, true},
                          Case{Orientation::East, 2, true}, Case{Orientation::NorthEast, 1, true}}) {
        SCOPED_TRACE(static_cast<int>(c.facing));
        sprite->set_orientation(c.facing);
        animator->Play("five");
        EXPECT_EQ(Shown(), "f0d" + std::to_string(c.five));
        EXPECT_EQ(Mirrored(), c.mirrored);
        // Records the facing, not the picture's index, so East and West stay distinct although
        // both show picture 2.
        EXPECT_EQ(animator->lastDirection, static_cast<int>(c.facing));
        animator->Play("eight");
        EXPECT_EQ(Shown(), "f0d" + std::to_string(static_cast<int>(c.facing)));
        // After an eastern facing the sprite is still mirrored from the five-direction clip, so
        // playing this one has to undo it.
        EXPECT_FALSE(Mirrored());
    }
}

TEST_F(SpriteAnimatorTest, TurningWhilePlayingSwitchesThePictureAtOnce) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->Play("walk");
    Steps(9);
    sprite->set_orientation(Orientation::East);
    // No step is taken between the turn and the check: the change of facing redraws the current
    // frame by itself. Frame 1 stays, since turning does not touch the time.
    EXPECT_EQ(Shown(), "f1d2");
    EXPECT_TRUE(Mirrored());
    sprite->set_orientation(Orientation::West);
    EXPECT_EQ(Shown(), "f1d2");
    EXPECT_FALSE(Mirrored());
    // Idle, a turn changes nothing.
    animator->set_loop(false);
    // With the 0.306 s already played this comes to 1.326 s, past the end of the 1 s clip, so the
    // animator is idle for the turn below.
    Steps(30);
    ASSERT_FALSE(animator->IsPlaying());
    sprite->SetAnimatorSprite(nullptr);
    sprite->set_orientation(Orientation::South);
    EXPECT_EQ(Shown(), "none");
}

TEST_F(SpriteAnimatorTest, SpeedPauseAndResume) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->Play("walk");
    Steps(9);
    journal.clear();
    // Negative speeds are raised to zero, which freezes the clip but leaves it playing.
    for (float speed : {-3.0f, 0.0f}) {
        animator->set_playingSpeed(speed);
        EXPECT_EQ(animator->playingSpeed(), 0.0f);
        // 40 steps are 1.36 s, enough to pass the end of the clip if any time were still counted.
        Steps(40);
        EXPECT_EQ(Shown(), "f1d0") << "frozen";
        EXPECT_TRUE(animator->IsPlaying());
        EXPECT_TRUE(journal.empty());
    }
    animator->set_playingSpeed(2);
    const float before = animator->time();
    Steps(1);
    // At double speed a step of 0.034 s counts as 0.068 s.
    EXPECT_NEAR(animator->time(), before + 0.068f, 1e-5);
    animator->Pause();
    Steps(5);
    EXPECT_NEAR(animator->time(), before + 0.068f, 1e-5);
    animator->Resume();
    Steps(1);
    // Just one more step has been added since the pause: the five steps made meanwhile are
    // dropped, not caught up on.
    EXPECT_NEAR(animator->time(), before + 0.136f, 1e-5);
    // Play starts over and ends a pause.
    animator->Pause();
    animator->Play("walk");
    EXPECT_EQ(animator->time(), 0.0f);
    Steps(1);
    // Would still be zero if the pause had survived the call to Play.
    EXPECT_GT(animator->time(), 0.0f);
}

TEST_F(SpriteAnimatorTest, NotificationBoundsAreInclusive) {
    auto clip = Clip("walk", 4, 5);
    clip->events = {{"start", 0}, {"half", 0.5f}, {"end", 1}};
    animator->AddClip("walk", clip.get(), "");
    animator->Play("walk");
    struct Case {
        float dt;
        std::vector<std::string> heard;
    };
    // An update notifies events from its old time to its new one, both ends included. "half" at
    // 0.5 ends the span 0.25 to 0.5 and begins 0.5 to 0.75, so it is heard twice. The first
    // frame's notice comes before the events and the last one's after them.
    for (const Case& c : {Case{0.25f, {"first @0.000000", "event start@0.000000"}}, Case{0.25f, {"event half@0.500000"}},
                          Case{0.25f, {"event half@0.500000"}}, Case{0.25f, {"event end@1.000000", "last @1.000000"}}}) {
        journal.clear();
        // Called directly to bypass the tick. Quarters are exact in binary, so the bounds are met
        // precisely and not by rounding.
        animator->UpdateAnimation(c.dt);
        EXPECT_EQ(journal, c.heard);
    }
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(SpriteAnimatorTest, AFailingListenerIsLoggedAndTheAnimationGoesOn) {
    auto clip = Clip("walk", 4, 5);
    clip->events = {{"hit", 0.1f}};
    animator->AddClip("walk", clip.get(), "");
    animator->onFrameEvent += [](const std::string&, float) { throw std::runtime_error("listener broke"); };
    animator->Play("walk");
    // The span from 0 to 0.2 contains the event at 0.1. Its listener throws, yet the time still
    // advances, so the next 0.9 s passes the end.
    animator->UpdateAnimation(0.2f);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "listener broke"), 1);
    animator->UpdateAnimation(0.9f);
    EXPECT_EQ(journal.back(), "last @1.000000");
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(SpriteAnimatorTest, RefusedClipsAndCallsChangeNothing) {
    auto walk = Clip("walk", 4, 5);
    animator->AddClip("walk", walk.get(), "");
    animator->Play("walk");
    Steps(9);
    struct Case {
        // Held as the general object type because the table also passes a texture and a null, both
        // of which get the same error.
        std::shared_ptr<eng::Object> clip;
        std::string name;
        std::string error;
    };
    for (const Case& c : {Case{std::make_shared<eng::Texture2D>("tex"), "tex", "clip is not ZRTMAnimationClip2D"},
                          Case{nullptr, "null", "clip is not ZRTMAnimationClip2D"},
                          Case{Clip("other", 2, 5), "walk", "already contains clip:walk"},
                          Case{Clip("empty", 0, 5), "empty", "clip has no frames or no length, clip:empty"},
                          Case{Clip("still", 2, 5, 0), "still", "clip has no frames or no length, clip:still"}}) {
        SCOPED_TRACE(c.name);
        // The count below must concern this case alone, as the last two errors share most of their
        // wording.
        log->clear();
        animator->AddClip(c.name, c.clip.get(), "");
        EXPECT_EQ(log->count(eng::LogLevel::Error, c.error), 1);
        // "walk" is left out since its refused case is a duplicate: the name stays taken by the
        // clip added first.
        if (c.name != "walk") {
            EXPECT_FALSE(animator->IsAddedClip(c.name));
        }
    }
    log->clear();
    animator->Play("run");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "clip not added, clip:run"));
    EXPECT_TRUE(animator->IsPlaying("walk"));
    Steps(9);
    // 18 steps make 0.612 s, which is frame 2 of four. The refused clip of the same name has just
    // two frames and could not show it.
    EXPECT_EQ(Shown(), "f2d0") << "the old clip kept, still playing";

    // A removed clip being played goes on playing, and cannot be played again.
    animator->RemoveClip("walk");
    EXPECT_FALSE(animator->IsAddedClip("walk"));
    EXPECT_TRUE(animator->IsPlaying("walk"));
    animator->Play("walk");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "clip not added, clip:walk"));
}

TEST_F(SpriteAnimatorTest, AFrameLackingThePictureOfAFacingIsSkipped) {
    // Three pictures per frame cover directions 0 to 2, so West, needing picture 2, is the last
    // facing that can be shown.
    animator->AddClip("short", Clip("short", 2, 5, 1, 3).get(), "");
    sprite->set_orientation(Orientation::West);
    animator->Play("short");
    EXPECT_EQ(Shown(), "f0d2");
    sprite->set_orientation(Orientation::South);
    EXPECT_EQ(Shown(), "f0d2") << "no picture 4: nothing changes";
    EXPECT_FALSE(Mirrored());
    Steps(20);
    // At 0.68 s the clip is in its second frame, which also lacks picture 4, so the old picture
    // remains while the time runs on.
    EXPECT_EQ(Shown(), "f0d2");
    // The direction is recorded when a picture is really shown, so the failed turn to South leaves
    // West in place.
    EXPECT_EQ(animator->lastDirection, static_cast<int>(Orientation::West));
}

TEST_F(SpriteAnimatorTest, AListenerThatPlaysAnotherClipAtTheEndKeepsIt) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->AddClip("idle", Clip("idle", 2, 5).get(), "");
    // This listener starts a new clip from inside the update that is ending the old one. What that
    // update does after the notice must not stop or rewind the clip just started.
    animator->onLastFrame += [this](const std::string&, float) { animator->Play("idle"); };
    animator->Play("walk");
    animator->UpdateAnimation(1.1f);
    EXPECT_TRUE(animator->IsPlaying("idle"));
    EXPECT_EQ(animator->time(), 0.0f);
}

TEST_F(SpriteAnimatorTest, ADestroyedAnimatorNoLongerHearsTheSprite) {
    animator->AddClip("walk", Clip("walk", 4, 5).get(), "");
    animator->Play("walk");
    eng::destroy_now(*animator);
    sprite->set_orientation(Orientation::East);
    EXPECT_FALSE(Mirrored());
    // The animator has to take its own listener off the sprite when destroyed; one left behind
    // would be called at the next turn.
    EXPECT_TRUE(sprite->onOrientationChanged.empty());
    // The sprite makes a new one on request.
    EXPECT_NE(&sprite->animator(), nullptr);
    // Exactly one listener: the new animator subscribed and nothing of the old one remains.
    EXPECT_EQ(sprite->onOrientationChanged.size(), 1u);
}

}  // namespace
