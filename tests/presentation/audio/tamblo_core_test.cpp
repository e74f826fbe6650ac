// The library's settings, mixer, track limits and voice pool.
#include <cmath>

#include "engine/prefs.h"
#include "tests/presentation/audio/audio_fixture.h"

namespace {

using audio_testing::TambloTest;

// Reads an exposed parameter straight from the main mixer, past whatever the groups store
// themselves. The result of get_float is dropped, so a parameter it does not fill in shows up as
// 12345, a value no expectation uses.
float MixerValue(const std::string& name) {
    float v = 12345;
    Bar::bar().mixer()->mainMixer()->get_float(name, v);
    return v;
}

// With nothing stored by the test, every group must sit under the bar, carry its tag's name and
// play at full volume. Looping over the enum's members means a newly added tag is checked too, and
// needs a mixer group and an exposed "_vol" parameter of its own.
TEST_F(TambloTest, SettingsStartUnmutedAtFullVolumeAndConfigureTheVoices) {
    Bar::bar();
    for (auto& [name, tag] : eng::rt::EnumNames<AudioGroupTag>::members()) {
        SCOPED_TRACE(name);
        TAudioGroup& g = group(static_cast<AudioGroupTag>(tag));
        EXPECT_EQ(g.groupName(), name);
        EXPECT_EQ(g.owner().name(), name);
        EXPECT_EQ(g.owner().transform().parent(), &Bar::bar().transform());
        EXPECT_FLOAT_EQ(g.volume(), 1);
        EXPECT_FALSE(g.mute());
        // The mixer works in decibels, so volume 1 reads as 0 here.
        EXPECT_FLOAT_EQ(MixerValue(name + "_vol"), 0);
        ASSERT_NE(g.mixerGroup(), nullptr);
        // Master is the root of the mixer's tree, and the other groups are its direct children, as
        // in "Master/Effect".
        EXPECT_EQ(g.mixerGroup()->path, name == "Master" ? "Master" : "Master/" + name);
    }
    EXPECT_EQ(eng::audio::configuration().num_real_voices, 64);
    EXPECT_EQ(eng::audio::configuration().num_virtual_voices, 256);
    // Both voice counts must go in with one reset of the audio configuration, not one reset each.
    EXPECT_EQ(eng::audio::resets(), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TambloTest, StoredSettingsAreReadBackAndClamped) {
    EXPECT_EQ(TSettings::GetKey(AudioGroupTag::Effect, "mute"), "Tamblo.Effect.mute");
    EXPECT_EQ(TSettings::GetKey("maxRealTracks"), "Tamblo.maxRealTracks");
    // The values are stored before the test first asks for a group, so the groups are seen picking
    // them up from the preferences rather than through a setter.
    eng::Prefs::set_int("Tamblo.Effect.mute", 2);
    eng::Prefs::set_int("Tamblo.UI.mute", 1);
    eng::Prefs::set_float("Tamblo.Voice.volume", 0.5f);
    eng::Prefs::set_int("Tamblo.maxRealTracks", 100);
    EXPECT_FALSE(group(AudioGroupTag::Effect).mute()) << "only a stored 1 mutes";
    EXPECT_TRUE(group(AudioGroupTag::UI).mute());
    EXPECT_FLOAT_EQ(group(AudioGroupTag::Voice).volume(), 0.5f);
    // Half volume is 40 x log10(0.5) = -12.0412 dB; UI, being muted, sits at the floor of -80
    // whatever its volume.
    EXPECT_NEAR(MixerValue("Voice_vol"), -12.0412f, 1e-3);
    EXPECT_FLOAT_EQ(MixerValue("UI_vol"), -80);
    EXPECT_EQ(eng::audio::configuration().num_real_voices, 100);

    // Each row sends a value through a setter and reads it back through the matching getter. Real
    // tracks are held to 1..512 and virtual ones to 1..2048, so 0 becomes 1, 1000 becomes 512 and
    // -3 becomes 1, while 200 passes unchanged.
    const struct {
        void (*set)(int);
        int (*get)();
        int value, stored;
    } counts[] = {{TSettings::SetMaxRealTracks, TSettings::GetMaxRealTracks, 0, 1},
                  {TSettings::SetMaxRealTracks, TSettings::GetMaxRealTracks, 1000, 512},
                  {TSettings::SetMaxRealTracks, TSettings::GetMaxRealTracks, 200, 200},
                  {TSettings::SetMaxVirtualTracks, TSettings::GetMaxVirtualTracks, 5000, 2048},
                  {TSettings::SetMaxVirtualTracks, TSettings::GetMaxVirtualTracks, -3, 1}};
    for (const auto& c : counts) {
        c.set(c.value);
        EXPECT_EQ(c.get(), c.stored) << c.value;
    }
    // 1.5 is clamped to 1 on storing. The getter is handed 0 as its second argument, so the
    // expected 1 cannot have come from there.
    TSettings::SetVolume(AudioGroupTag::BGM, 1.5f);
    EXPECT_FLOAT_EQ(TSettings::GetVolume(AudioGroupTag::BGM, 0), 1);
    TSettings::SetMute(AudioGroupTag::BGM, true);
    // Mute is stored as the integer 1, the one value that the check on Effect above lets count as
    // muted.
    EXPECT_EQ(eng::Prefs::get_int("Tamblo.BGM.mute"), 1);
}

TEST_F(TambloTest, VolumeMuteAndPitchReachTheMixer) {
    TAudioGroup& g = group(AudioGroupTag::Effect);
    g.set_volume(1.5f);
    EXPECT_FLOAT_EQ(g.volume(), 1);
    g.set_mute(true);
    EXPECT_FLOAT_EQ(MixerValue("Effect_vol"), -80);
    // While muted, the new volume is kept in the group and the mixer stays at -80. Unmuting then
    // has to push the stored 0.5, not the 1 that was in force when the mute began.
    g.set_volume(0.5f);
    EXPECT_FLOAT_EQ(g.volume(), 0.5f);
    EXPECT_FLOAT_EQ(MixerValue("Effect_vol"), -80) << "muted: only the stored volume changes";
    g.set_mute(false);
    EXPECT_NEAR(MixerValue("Effect_vol"), TMixer::TodB(0.5f), 1e-4);
    EXPECT_NEAR(Bar::bar().mixer()->GetVolume("Effect"), 0.5f, 1e-5);
    // The setters clamp rather than refuse: pitch 5 ends at 3, a track limit of -4 at 0, a send
    // level of 10 at 0 dB and a duck threshold of -100 at -80 dB.
    g.set_pitch(5);
    EXPECT_FLOAT_EQ(MixerValue("Effect_pitch"), 3);
    g.set_maxTracksCount(-4);
    EXPECT_EQ(g.maxTracksCount(), 0);
    TEffectGroup::instance()->set_sendDuckLevel(10);
    EXPECT_FLOAT_EQ(MixerValue("Effect_sendDuckLevel"), 0);
    TBGMGroup::instance()->set_duckThreshold(-100);
    EXPECT_FLOAT_EQ(TBGMGroup::instance()->duckThreshold(), -80);
    EXPECT_EQ(TUIGroup::instance(), Bar::GetGroup(AudioGroupTag::UI));
    EXPECT_EQ(TVoiceGroup::instance()->groupTag(), AudioGroupTag::Voice);

    // Asking for a parameter the mixer does not expose yields 0 and an error naming group and
    // parameter joined. The whole error list is compared, so this must come before the unknown
    // group below, which logs an error of its own.
    EXPECT_FLOAT_EQ(Bar::bar().mixer()->GetValue("UI", "_duckThreshold"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"parameter not exposed:UI_duckThreshold"});
    EXPECT_EQ(Bar::bar().mixer()->GetMixerGroup("Nope"), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "can't find mixer group:Nope"));
}

TEST_F(TambloTest, DecibelConversions) {
    // The scale is 40 x log10(volume), so 0.1 gives -40 and 0.01 gives -80. Zero has no logarithm
    // and is given -80, yet -80 is no lower limit for the rest: 0.001 still gives -120.
    const struct {
        float volume, dB;
    } cases[] = {{0, -80}, {1, 0}, {0.1f, -40}, {0.01f, -80}, {0.001f, -120}, {0.5f, -12.0412f}};
    for (const auto& c : cases) EXPECT_NEAR(TMixer::TodB(c.volume), c.dB, 1e-3) << c.volume;
    EXPECT_NEAR(TMixer::ToVolume(TMixer::TodB(0.3f)), 0.3f, 1e-6);
}

TEST_F(TambloTest, ASecondBarDestroysItself) {
    Bar& first = Bar::bar();
    auto other = eng::SceneObject::create("Other");
    other->add<Bar>();
    // The step lets the destruction take effect before the check. `other` refers to the scene
    // object, so the whole object has to go, not just its extra Bar.
    step();
    EXPECT_FALSE(other) << "destroyed";
    EXPECT_EQ(&Bar::bar(), &first);
    EXPECT_EQ(errors(), std::vector<std::string>{"not allow multiply instance"});
}

TEST_F(TambloTest, AFullGroupRefusesWithOneWarningPerSaturationAndMusicBypasses) {
    sound("hit", "Effect", 10);
    TAudioClip* hit = clip("hit");
    ASSERT_NE(hit, nullptr);
    std::vector<TAudioSource*> voices;
    // No time passes in this test, so the 10 second clip keeps all 128 voices busy until one is
    // stopped by hand.
    for (int i = 0; i < 128; ++i) voices.push_back(Bar::PlayEffect(hit));
    EXPECT_EQ(std::count(voices.begin(), voices.end(), nullptr), 0);
    EXPECT_EQ(group(AudioGroupTag::Effect).playingTracksCount(), 128);
    const char* warning = "reaching max track count! group:Effect max track:128";
    EXPECT_EQ(Bar::PlayEffect(hit), nullptr);
    EXPECT_EQ(Bar::PlayEffect(hit), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, warning), 1);

    // Stopping one voice makes room for exactly one more play. It is also the only idle voice in
    // the pool, which is why the next play must return the same pointer.
    voices[5]->Stop();
    EXPECT_EQ(group(AudioGroupTag::Effect).playingTracksCount(), 127);
    EXPECT_EQ(Bar::PlayEffect(hit), voices[5]) << "the stopped voice came back to the pool";
    EXPECT_EQ(Bar::PlayEffect(hit), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, warning), 2) << "a new saturation warns again";

    sound("song", "BGM", 10);
    // With a limit of 0 an ordinary group would refuse every play; music has to start all the
    // same.
    music().set_maxTracksCount(0);
    Bar::PlayBGM(clip("song"), false, {}, {});
    EXPECT_TRUE(Bar::IsPlayingBGM());
}

TEST_F(TambloTest, VoicesDestroyedWithTheirParentsAreCountedOut) {
    sound("hit", "Effect", 10);
    TAudioClip* hit = clip("hit");
    ASSERT_NE(hit, nullptr);
    std::vector<eng::Ref<eng::SceneObject>> units;
    for (int i = 0; i < 128; ++i) {
        units.push_back(eng::SceneObject::create("Unit"));
        // Each voice becomes a child of its unit, so it dies with the unit without Stop ever being
        // called on it. The group must still lower its count, or these 128 would fill it for good.
        ASSERT_NE(Bar::PlayEffect(hit, {Bar::Effect3D(units.back()->transform())}), nullptr);
    }
    for (auto& u : units) eng::destroy(*u);
    step();
    EXPECT_EQ(group(AudioGroupTag::Effect).playingTracksCount(), 0);
    EXPECT_NE(Bar::PlayEffect(hit), nullptr) << "the group is not muted for good";
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "reaching max track count!"), 0);
}

TEST_F(TambloTest, AClipWithoutEngineClipGivesNoVoiceAndKeepsThePool) {
    file("BuildOut/Sounds/silent.asset", R"({"type":"TAudioClip","groupTag":"Effect"})");
    TAudioClip silent("silent");
    silent.set_groupTag(AudioGroupTag::Effect);
    EXPECT_EQ(Bar::PlayEffect(&silent), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"音效加载失败，没有找到clip引用， TAudioClip:silent"});
    // The pool was empty, so a size of 1 shows that a voice was taken, found nothing to play and
    // was put back without being counted as playing.
    EXPECT_EQ(group(AudioGroupTag::Effect).cache()->size(), 1u) << "the voice went back";
    EXPECT_EQ(group(AudioGroupTag::Effect).playingTracksCount(), 0);
    EXPECT_EQ(Bar::PlayEffect(nullptr), nullptr);
    EXPECT_EQ(errors().back(), "null clip");
}

TEST_F(TambloTest, ThePoolIsLastInFirstOutAndClearCacheDestroysOnlyIdleVoices) {
    sound("hit", "UI", 10);
    TAudioClip* hit = clip("hit");
    TAudioSourceCache& pool = *group(AudioGroupTag::UI).cache();
    // The pool starts empty, so both calls create a voice. Put then deactivates the voice and
    // moves it under its group, and Take activates it again.
    TAudioSource& a = pool.Take();
    TAudioSource& b = pool.Take();
    EXPECT_EQ(a.owner().name(), "UI");
    EXPECT_EQ(a.parent(), nullptr) << "a new voice starts at the top level";
    pool.Put(a);
    pool.Put(b);
    EXPECT_FALSE(a.owner().active_self());
    EXPECT_EQ(a.parent(), &group(AudioGroupTag::UI).transform());
    // b was put back last and so comes out first, then a.
    EXPECT_EQ(&pool.Take(), &b);
    EXPECT_EQ(&pool.Take(), &a);
    EXPECT_TRUE(b.owner().active_self());

    a.Play(*hit);
    pool.Put(b);
    // The references tell whether each voice still exists once the cache is cleared. Only b is
    // idle in the pool; a is out and playing, so clearing must not touch it.
    const eng::Ref<TAudioSource> idle(b), playing(a);
    Bar::ClearCache();
    step();
    EXPECT_FALSE(idle) << "destroyed";
    ASSERT_TRUE(playing);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
