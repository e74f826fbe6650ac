// Voices through a play: effects, fades, stops and filter tails; the music
// group's cross-fades and resume positions.
#include <stdexcept>

#include "engine/random.h"
#include "tests/presentation/audio/audio_fixture.h"

namespace {

using audio_testing::TambloTest;

// The tests below count on this clip's length of 2 seconds and its volume of 0.8.
class TambloVoiceTest : public TambloTest {
protected:
    void SetUp() override {
        TambloTest::SetUp();
        sound("hit", "Effect", 2, 0.8f);
        hit = clip("hit");
        ASSERT_NE(hit, nullptr);
    }
    TAudioClip* hit = nullptr;
};

TEST_F(TambloVoiceTest, OverrideVolumeWithAFadeInRisesToTheOverride) {
    TAudioSource* v = Bar::PlayEffect(hit, {Bar::EffectOverrideVolume(0.3f)});
    ASSERT_NE(v, nullptr);
    // The override replaces the clip's own 0.8 rather than scaling it, which would give 0.24.
    EXPECT_FLOAT_EQ(engine(*v).volume, 0.3f);
    EXPECT_EQ(v->owner().name(), "hit");
    v->Stop();
    v = Bar::PlayEffect(hit, {Bar::EffectOverrideVolume(0.3f), Bar::EffectOverridePitch(1.2f),
                              Bar::EffectOverridePriority(7)});
    // The fade starts after the play has applied its effects, so it must rise to the override.
    // Halfway through its 0.5 seconds the volume is 0.3 x 0.25 / 0.5 = 0.15.
    v->FadeIn(0.5f, 0);
    EXPECT_LT(engine(*v).volume, 0.05f);
    seconds(0.25f);
    EXPECT_NEAR(engine(*v).volume, 0.15f, 0.02f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(engine(*v).volume, 0.3f);
    EXPECT_FLOAT_EQ(engine(*v).pitch, 1.2f);
    EXPECT_EQ(engine(*v).priority, 7);
}

TEST_F(TambloVoiceTest, RandomPitchStaysInItsRangeAndIsUndoneAtTheStop) {
    eng::Random::set_seed(11);
    for (int i = 0; i < 20; ++i) {
        // The random amount is added to a pitch of 1, giving 0.9 to 1.1. Each stop returns the
        // voice to the pool and the next play takes it again, so an offset that was not undone
        // would pile up over the 20 rounds.
        TAudioSource* v = Bar::PlayEffect(hit, {Bar::EffectRandomPitch(-0.1f, 0.1f)});
        ASSERT_NE(v, nullptr);
        EXPECT_GE(engine(*v).pitch, 0.9f);
        EXPECT_LE(engine(*v).pitch, 1.1f);
        v->Stop();
        EXPECT_NEAR(engine(*v).pitch, 1, 1e-6);
    }
}

TEST_F(TambloVoiceTest, AFadedStopReturnsTheVoiceAndAnIdleStopDoesNothing) {
    TAudioGroup& g = group(AudioGroupTag::Effect);
    TAudioSource* v = Bar::PlayEffect(hit);
    ASSERT_NE(v, nullptr);
    // A fading voice still counts as playing. Halfway its volume is 0.8 x (1 - 0.25 / 0.5) = 0.4,
    // and only at the end does it leave the count and enter the pool.
    v->Stop(0.5f);
    seconds(0.25f);
    EXPECT_NEAR(engine(*v).volume, 0.4f, 0.03f) << "linear from 0.8";
    EXPECT_EQ(g.playingTracksCount(), 1);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(engine(*v).volume, 0);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(g.playingTracksCount(), 0);
    ASSERT_EQ(g.cache()->size(), 1u);
    EXPECT_EQ(g.cache()->idle()[0].get(), v);

    // The voice is already idle in the pool. A second return would count the group down twice or
    // put the voice in the pool twice, and the wait is long enough for a 0.5 second fade to have
    // done so.
    v->Stop(0.5f);
    v->Stop();
    seconds(1);
    EXPECT_EQ(g.playingTracksCount(), 0);
    EXPECT_EQ(g.cache()->size(), 1u);
}

TEST_F(TambloVoiceTest, ADelayedFadeInOfNoTimeIsSilentThenFull) {
    // Taken straight from the pool so that Play can be given a delay of one second.
    TAudioSource& v = group(AudioGroupTag::Effect).cache()->Take();
    v.Play(*hit, 1);
    // No fade time, but the same delay of one second: the volume must stay at 0 until then and
    // jump to 0.8, with no division by the zero duration. The voice counts as playing throughout
    // the wait.
    v.FadeIn(0, 1);
    EXPECT_TRUE(v.isPlaying());
    seconds(0.9f);
    EXPECT_FLOAT_EQ(engine(v).volume, 0);
    EXPECT_TRUE(eng::audio::played().empty()) << "the engine clip waits for its delay";
    seconds(0.2f);
    EXPECT_FLOAT_EQ(engine(v).volume, 0.8f);
    ASSERT_EQ(eng::audio::played().size(), 1u);
}

TEST_F(TambloVoiceTest, AnEchoKeepsTheVoiceForItsTail) {
    TAudioGroup& g = group(AudioGroupTag::Effect);
    TAudioSource* v = Bar::PlayEffect(hit, {Bar::EffectEcho([](eng::AudioEchoFilter& f) {
                                          f.delay = 500;
                                          f.decay_ratio = 0.5f;
                                      })});
    ASSERT_NE(v, nullptr);
    auto* echo = v->owner().get<eng::AudioEchoFilter>();
    ASSERT_NE(echo, nullptr);
    EXPECT_TRUE(echo->enabled());
    // The clip ends at 2 seconds and the echo's tail lasts another 1.5, so the voice is due back
    // at 3.5. The checks at 3.4 and 3.6 seconds lie on either side of that.
    seconds(2.05f);
    EXPECT_FALSE(v->isPlaying());
    // During the tail the voice no longer plays but is still out of the pool and still takes up
    // one of the group's tracks.
    EXPECT_TRUE(v->waitingEffects());
    seconds(1.35f);
    EXPECT_EQ(g.cache()->size(), 0u) << "0.5 + 2 x 0.5 s of tail";
    EXPECT_EQ(g.playingTracksCount(), 1);
    seconds(0.2f);
    EXPECT_EQ(g.cache()->size(), 1u);
    EXPECT_EQ(g.playingTracksCount(), 0);
    EXPECT_FALSE(echo->enabled());

    // The filter stays on the voice and serves its next play.
    v = Bar::PlayEffect(hit, {Bar::EffectLowPass({})});
    // The filter component is switched off after use, not removed, so the voice must not gather a
    // second one.
    EXPECT_EQ(v->owner().get_all<eng::AudioEchoFilter>().size(), 1u);
    seconds(2.1f);
    EXPECT_EQ(g.cache()->size(), 1u) << "a low pass has no tail";
}

TEST_F(TambloVoiceTest, DecayTimesOfTheFilters) {
    // The tail is the chorus's delay in seconds (250 ms is 0.25), or for the reverb its decay time
    // plus its delay, 0.5 + 0.25 = 0.75. A high pass adds none.
    const struct {
        const char* name;
        std::shared_ptr<TAudioEffect> effect;
        float tail;
    } cases[] = {
        {"chorus", Bar::EffectChorus([](eng::AudioChorusFilter& f) { f.delay = 250; }), 0.25f},
        {"reverb", Bar::EffectReverb([](eng::AudioReverbFilter& f) {
             f.decay_time = 0.5f;
             f.reverb_delay = 0.25f;
         }),
         0.75f},
        {"high pass", Bar::EffectHighPass({}), 0},
    };
    TAudioGroup& g = group(AudioGroupTag::Effect);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAudioSource* v = Bar::PlayEffect(hit, {c.effect});
        ASSERT_NE(v, nullptr);
        // Looks 0.1 seconds before and after the expected return; for the reverb that is at 2.65
        // and 2.85 seconds.
        seconds(2 + c.tail - 0.1f);
        EXPECT_EQ(g.playingTracksCount(), 1);
        seconds(0.2f);
        EXPECT_EQ(g.playingTracksCount(), 0);
    }
}

TEST_F(TambloVoiceTest, AThrowingFilterCallbackIsLoggedAndThePlayGoesOn) {
    TAudioSource* v = Bar::PlayEffect(hit, {Bar::EffectChorus([](eng::AudioChorusFilter& f) {
                                          // Set before the throw, so the value must survive: the
                                          // exception ends the callback but undoes nothing, and
                                          // the filter is still enabled.
                                          f.delay = 100;
                                          throw std::runtime_error("bad chorus");
                                      })});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(errors(), std::vector<std::string>{"bad chorus"});
    EXPECT_TRUE(v->owner().get<eng::AudioChorusFilter>()->enabled());
    EXPECT_FLOAT_EQ(v->owner().get<eng::AudioChorusFilter>()->delay, 100);
}

TEST_F(TambloVoiceTest, ThreeDEffectsPlaceAndResetTheVoice) {
    auto unit = eng::SceneObject::create("Unit");
    unit->transform().set_position({3, 0, 1});
    // Falls from full volume at distance 1 to silence at 30, so the last key also sets the
    // source's maximum distance of 30.
    auto curve = std::make_shared<eng::AnimationCurve>(eng::AnimationCurve::linear(1, 1, 30, 0));
    TAudioSource* v = Bar::PlayEffect(hit, {Bar::Effect3D(unit->transform(), 0.7f, 0.5f, curve)});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parent(), &unit->transform());
    EXPECT_FLOAT_EQ(v->position().x, 3);
    eng::AudioSource& s = engine(*v);
    EXPECT_FLOAT_EQ(s.spatial_blend, 0.7f);
    EXPECT_FLOAT_EQ(s.doppler_level, 0.5f);
    EXPECT_FLOAT_EQ(s.max_distance, 30);
    EXPECT_EQ(s.rolloff_mode, eng::AudioRolloffMode::Custom);
    // Everything the effect changed goes back to its default, and the voice moves from the unit to
    // its group, so an idle voice does not die with the unit.
    v->Stop();
    EXPECT_FLOAT_EQ(s.spatial_blend, 0);
    EXPECT_FLOAT_EQ(s.doppler_level, 1);
    EXPECT_FLOAT_EQ(s.max_distance, 500);
    EXPECT_EQ(s.rolloff_mode, eng::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(v->parent(), &group(AudioGroupTag::Effect).transform());

    v = Bar::PlayEffect(hit, {Bar::Effect3D(eng::Vec3{5, 6, 7})});
    EXPECT_FLOAT_EQ(v->position().y, 6);
    EXPECT_EQ(engine(*v).rolloff_mode, eng::AudioRolloffMode::Logarithmic) << "no curve and no zone";
}

// ---------------------------------------------------------------- music

class TambloMusicTest : public TambloTest {
protected:
    // Two tracks of 100 seconds, long enough that neither ends by itself within these tests.
    void SetUp() override {
        TambloTest::SetUp();
        sound("BGM/normal", "BGM", 100);
        sound("BGM/battle", "BGM", 100);
        normal = clip("BGM/normal");
        battle = clip("BGM/battle");
        ASSERT_TRUE(normal && battle);
    }
    TAudioClip* normal = nullptr;
    TAudioClip* battle = nullptr;
};

TEST_F(TambloMusicTest, AMusicEffectCrossFadesWithTheOldTrack) {
    // A music clip is handed to the music group, and the call returns null even though the track
    // starts. The voice has to be fetched from the group instead.
    EXPECT_EQ(Bar::PlayEffect(normal), nullptr);
    TAudioSource* first = music().playingSource();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &music().transform());
    seconds(1);
    EXPECT_FLOAT_EQ(engine(*first).volume, 1);

    EXPECT_EQ(Bar::PlayEffect(battle), nullptr);
    TAudioSource* second = music().playingSource();
    ASSERT_NE(second, first);
    // At 0.25 seconds the new track is halfway up while the old one still waits. At 0.75 the old
    // one is halfway through its own 0.5 second fade, and by 1.05 it has stopped.
    seconds(0.25f);
    EXPECT_NEAR(engine(*second).volume, 0.5f, 0.05f) << "fades in over 0.5 s";
    EXPECT_FLOAT_EQ(engine(*first).volume, 1) << "the old track waits 0.5 s";
    seconds(0.5f);
    EXPECT_NEAR(engine(*first).volume, 0.5f, 0.05f);
    seconds(0.3f);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(music().playingTracksCount(), 1);
    // The recorded position counts the second already played plus the 0.5 second wait and the 0.5
    // second fade, so 2 seconds.
    EXPECT_NEAR(music().RecordedTime(normal->clip().get()), 1 + 0.5f + 0.5f, 0.05f);
}

TEST_F(TambloMusicTest, TheSameTrackIsNotRestarted) {
    Bar::PlayBGM(normal, false, {0, 0.5f}, {0, 0.5f});
    TAudioSource* v = music().playingSource();
    seconds(3);
    // Asking for the current clip again keeps its voice and position, and the engine is not told
    // to play a second time.
    Bar::PlayBGM(normal, false, {0, 0.5f}, {0, 0.5f});
    EXPECT_EQ(music().playingSource(), v);
    EXPECT_GT(v->time(), 2.9f);
    EXPECT_EQ(eng::audio::played().size(), 1u);
    EXPECT_TRUE(Bar::IsPlayingBGM(normal));
    EXPECT_FALSE(Bar::IsPlayingBGM(battle));
}

TEST_F(TambloMusicTest, TheNormalTrackResumesWhereTheBattleTookOver) {
    // Nothing has been recorded for this track yet, so it starts from the beginning even with true
    // passed.
    AudioManager::PlayBGM(normal, true);
    step(400, 0.1f);
    AudioManager::PlayBGM(battle, false);
    TAudioSource* fight = music().playingSource();
    seconds(0.4f);
    EXPECT_FLOAT_EQ(engine(*fight).volume, 0) << "the new track waits 0.5 s";
    // Now 1.25 seconds after the switch, so the fade has run for 0.75 of its 1.5 seconds.
    seconds(0.85f);
    EXPECT_NEAR(engine(*fight).volume, 0.5f, 0.05f) << "then fades in over 1.5 s";
    seconds(10);
    AudioManager::PlayBGM(normal, true);
    TAudioSource* back = music().playingSource();
    ASSERT_NE(back, nullptr);
    // The track had played 40 seconds when the battle took over and ran on for its 0.5 second
    // fade, so it resumes at 40.5.
    EXPECT_NEAR(back->time(), 40.5f, 0.05f);
    // The battle track was asked for 11.25 seconds ago but began 0.5 late, so it stands at 10.75.
    // No time has passed since the switch, yet its 0.5 second fade is already included: the
    // position is recorded when the stop is ordered, not when the fade ends.
    EXPECT_NEAR(music().RecordedTime(battle->clip().get()), 10.75f + 0.5f, 0.1f);
}

TEST_F(TambloMusicTest, AMusicManagerStartWithoutMusicFadesInOverHalfASecond) {
    AudioManager::PlayBGM(normal, false);
    TAudioSource* v = music().playingSource();
    ASSERT_NE(v, nullptr);
    seconds(0.25f);
    EXPECT_NEAR(engine(*v).volume, 0.5f, 0.05f);
    AudioManager::StopBGM();
    // The group lets go of its current voice at once, while that voice is still fading out.
    EXPECT_EQ(music().playingSource(), nullptr);
    seconds(0.3f);
    // The fade starts from the volume reached so far, not from full: 0.5 x (1 - 0.3 / 0.5) = 0.2.
    EXPECT_NEAR(engine(*v).volume, 0.5f * (1 - 0.3f / 0.5f), 0.05f);
    seconds(0.3f);
    EXPECT_FALSE(v->isPlaying());
}

TEST_F(TambloMusicTest, AMusicClipWithoutEngineClipLeavesNoCurrentVoice) {
    Bar::PlayBGM(normal, false, {}, {});
    TAudioClip silent("silent");
    silent.set_groupTag(AudioGroupTag::BGM);
    // The new clip is refused only after the old track has been told to fade out, so the group
    // ends up with no current voice. The refused voice returns to the pool at once and the old one
    // joins it after its fade.
    Bar::PlayBGM(&silent, false, {}, {0, 0.5f});
    EXPECT_EQ(music().playingSource(), nullptr);
    EXPECT_EQ(music().cache()->size(), 1u) << "the refused voice went back";
    EXPECT_EQ(errors(), std::vector<std::string>{"音效加载失败，没有找到clip引用， TAudioClip:silent"});
    seconds(1);
    EXPECT_EQ(music().cache()->size(), 2u) << "the old track faded out";
}

TEST_F(TambloMusicTest, StopAfterANaturalEndRecordsNothing) {
    sound("BGM/short", "BGM", 1);
    TAudioClip* shortClip = clip("BGM/short");
    Bar::PlayBGM(shortClip, false, {}, {});
    // The one second clip has run out by itself, and its voice is already back in the pool.
    seconds(1.2f);
    EXPECT_FALSE(Bar::IsPlayingBGM());
    Bar::StopBGM({0, 0.5f});
    // A negative time means that no position is recorded, so a later resume would not start at the
    // end of the finished track.
    EXPECT_LT(music().RecordedTime(shortClip->clip().get()), 0);
    EXPECT_EQ(music().playingSource(), nullptr);
    // The late stop must not put the same voice into the pool a second time.
    EXPECT_EQ(music().cache()->size(), 1u);
}

}  // namespace
