// The game's sound calls by path, the settings switches, the music manager
// and the click sound of UI templates.
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/ui_events.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/BGMManager.h"
#include "presentation/ZRAudio.h"
#include "tests/presentation/audio/audio_fixture.h"

namespace {

using audio_testing::TambloTest;

// Plays sounds by path through the static managers and checks loading, failures, placement, mute
// switches, background music and a UI click. The fixtures write clip assets into the device's
// resource folder; tests start a sound and then step frames so that its load can finish. Results
// are read from the library's list of played clips, the voices handed to callbacks and the error
// log. The music tests also look at the one voice the music group is playing and at the manager's
// current view.
class AudioManagerTest : public TambloTest {
protected:
    void SetUp() override {
        TambloTest::SetUp();
        sound("UI/ok", "UI", 0.25f, 0.5f);
        sound("music", "BGM", 5);
        // An asset that loads but names no clip, which fails differently from a path with no asset
        // behind it.
        file("BuildOut/Sounds/silent.asset", R"({"type":"TAudioClip","groupTag":"Effect"})");
        file("BuildOut/Sounds/text.txt", "not a clip");
        // Tests compare the whole list of errors, so anything logged during the setup has to go.
        log->clear();
    }
};

TEST_F(AudioManagerTest, PlayClipLoadsAsynchronouslyAndACachedClipPlaysAtOnce) {
    std::vector<TAudioSource*> voices;
    AudioManager::PlayClip("BuildOut/Sounds/UI/ok", [&](TAudioSource* v) { voices.push_back(v); });
    EXPECT_TRUE(AudioManager::IsLoadingClip());
    EXPECT_TRUE(AudioManager::InPlaying()) << "a load in flight counts as playing";
    // An uncached clip never calls back inside the call; the voice arrives in a later frame.
    EXPECT_TRUE(voices.empty());
    step(2);
    ASSERT_EQ(voices.size(), 1u);
    ASSERT_NE(voices[0], nullptr);
    EXPECT_EQ(voices[0]->group(), Bar::GetGroup(AudioGroupTag::UI));
    ASSERT_EQ(eng::audio::played().size(), 1u);
    EXPECT_EQ(eng::audio::played()[0].clip, "ok");
    // The volume comes from the clip asset, which the setup wrote with 0.5.
    EXPECT_FLOAT_EQ(eng::audio::played()[0].volume, 0.5f);
    EXPECT_FALSE(AudioManager::IsLoadingClip());

    // With or without the extension the path names the same asset, so this finds the clip loaded
    // above.
    AudioManager::PlayClip("BuildOut/Sounds/UI/ok.asset", [&](TAudioSource* v) { voices.push_back(v); });
    ASSERT_EQ(voices.size(), 2u) << "the resource layer holds it: played inside the call";
    // Each play gets a voice of its own; the first sound, 0.25 s long, is not cut off or reused.
    EXPECT_NE(voices[1], voices[0]);
    EXPECT_FALSE(AudioManager::IsLoadingClip());
    EXPECT_TRUE(errors().empty());
}

TEST_F(AudioManagerTest, PathsThatNameNoSoundAndFailedLoads) {
    struct Case {
        const char* path;
        bool calledBack;  // with none
        const char* error;
    };
    // Two kinds of outcome: a path that names no sound calls back at once with null and logs
    // nothing, while a load that fails logs an error and does not call back at all.
    const std::vector<Case> cases = {
        {"", true, nullptr},
        {"BuildOut/Sounds/UI/0.asset", true, nullptr},
        {"BuildOut/Sounds/missing", false, "TAudioClip资源加载失败：Path: BuildOut/Sounds/missing.asset"},
        {"BuildOut/Sounds/silent", false,
         "TAudioClip资源加载失败：资源不存在 or Clip设置为空引用！ Path: BuildOut/Sounds/silent.asset"},
        {"BuildOut/Sounds/text.txt", false,
         "TAudioClip资源加载失败：Path: BuildOut/Sounds/text.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log->clear();
        int calls = 0;
        // A non-null marker that is never dereferenced. It tells a callback that delivered null
        // from one that did not run.
        TAudioSource* voice = reinterpret_cast<TAudioSource*>(1);
        AudioManager::PlayClip(c.path, [&](TAudioSource* v) {
            ++calls;
            voice = v;
        });
        if (c.calledBack) {
            EXPECT_EQ(calls, 1) << "at once";
        }
        step(2);
        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
        if (c.calledBack) {
            EXPECT_EQ(voice, nullptr);
        }
        std::vector<std::string> errs = errors();
        if (c.error) {
            ASSERT_FALSE(errs.empty());
            // Only the last message is compared, so other errors may come before it.
            EXPECT_EQ(errs.back(), c.error);
        } else {
            EXPECT_TRUE(errs.empty());
        }
        EXPECT_FALSE(AudioManager::IsLoadingClip()) << "a failure ends its load too";
    }
    EXPECT_TRUE(eng::audio::played().empty());

    const struct {
        const char* path;
        const char* asset;  // none: no sound
    } named[] = {{"BuildOut/Sounds/BGM/logon_bg", "BuildOut/Sounds/BGM/logon_bg.asset"},
                 {"0", "0.asset"},
                 {"BuildOut/Sounds/UI/ok.asset", "BuildOut/Sounds/UI/ok.asset"},
                 {"BuildOut/Sounds/UI/.asset", nullptr},
                 {"", nullptr}};
    for (const auto& n : named) {
        // The extension is added when missing, and an empty file name gives no path. "0" is an
        // ordinary name to this function, although playing "UI/0.asset" above counts as no sound.
        std::optional<std::string> got = AudioManager::ClipAssetPath(n.path);
        EXPECT_EQ(got.has_value(), n.asset != nullptr) << n.path;
        if (got && n.asset) {
            EXPECT_EQ(*got, n.asset);
        }
    }
}

TEST_F(AudioManagerTest, EveryLoadInFlightCountsUntilItEnds) {
    AudioManager::LoadClipAsync("BuildOut/Sounds/UI/ok", {});
    // The failing load sits among good ones: if a failure did not end its load, the manager would
    // report playing for ever.
    AudioManager::LoadClipAsync("BuildOut/Sounds/missing", {});
    AudioManager::LoadClipAsync("BuildOut/Sounds/music", {});
    EXPECT_TRUE(AudioManager::InPlaying());
    step(3);
    EXPECT_FALSE(AudioManager::IsLoadingClip());
    // Loading alone starts no voice, so nothing is playing once the loads have ended.
    EXPECT_FALSE(AudioManager::InPlaying());
}

TEST_F(AudioManagerTest, ThreeDAndUIPlaysPutThePlacementLast) {
    auto unit = eng::SceneObject::create("Unit");
    unit->transform().set_position({1, 2, 3});
    std::vector<TAudioSource*> voices;
    auto keep = [&](TAudioSource* v) { voices.push_back(v); };
    AudioManager::PlayClip3D("BuildOut/Sounds/UI/ok", unit->transform(), 0.8f, keep,
                             {Bar::EffectOverrideVolume(0.2f)});
    AudioManager::PlayClip3D("BuildOut/Sounds/UI/ok", eng::Vec3{9, 9, 9}, 1, keep);
    step(2);
    ASSERT_EQ(voices.size(), 2u);
    ASSERT_TRUE(voices[0] && voices[1]);
    // The caller's volume override plus the 3D placement, which is appended after it.
    ASSERT_EQ(voices[0]->effects().size(), 2u);
    EXPECT_NE(dynamic_cast<TAudioEffect3D*>(voices[0]->effects().back().get()), nullptr);
    // Given a transform, the voice is attached to it; given a position, as for the second voice,
    // it is placed at that point.
    EXPECT_EQ(voices[0]->parent(), &unit->transform());
    EXPECT_FLOAT_EQ(engine(*voices[0]).spatial_blend, 0.8f);
    EXPECT_FLOAT_EQ(engine(*voices[0]).doppler_level, 0);
    // The override of 0.2 replaces the asset's volume of 0.5 rather than scaling it, which would
    // give 0.1.
    EXPECT_FLOAT_EQ(engine(*voices[0]).volume, 0.2f);
    EXPECT_FLOAT_EQ(voices[1]->position().z, 9);

    AudioManager::PlayClip3D(static_cast<TAudioClip*>(nullptr), unit->transform(), 1, keep);
    // The callback runs even without a clip and receives null.
    EXPECT_EQ(voices.back(), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"null clip"});
    // An empty path here passes a null clip on and logs an error, unlike PlayClip, which stays
    // silent for it.
    AudioManager::PlayClipUI3D("", unit->transform(), 0.5f, 0.3f, keep);
    EXPECT_EQ(voices.back(), nullptr);
    EXPECT_EQ(errors().size(), 2u) << "a missing clip reaches the library";

    EXPECT_TRUE(AudioManager::Join({}, {}).empty());
    auto a = Bar::EffectOverrideVolume(1), b = Bar::EffectOverridePitch(1);
    // The first list stays in front of the second, the order on which the placement coming last
    // depends.
    EXPECT_EQ(AudioManager::Join({a}, {b}), (TAudioEffects{a, b}));
    EXPECT_EQ(AudioManager::Join({}, {b}), (TAudioEffects{b}));
}

TEST_F(AudioManagerTest, TheSwitchesMuteTheirGroupsAndAreStored) {
    AudioManager::PlayBGM("BuildOut/Sounds/music", false);
    step(2);
    ASSERT_TRUE(Bar::IsPlayingBGM());
    // One switch covers two groups, Effect and UI. The stored value is the mute flag, so switching
    // off stores 1.
    AudioManager::set_enableEffect(false);
    EXPECT_FALSE(AudioManager::enableEffect());
    EXPECT_TRUE(Bar::GetGroup(AudioGroupTag::UI)->mute());
    EXPECT_EQ(eng::Prefs::get_int("Tamblo.Effect.mute"), 1);
    EXPECT_EQ(eng::Prefs::get_int("Tamblo.UI.mute"), 1);
    EXPECT_TRUE(Bar::IsPlayingBGM()) << "the music keeps playing";
    EXPECT_TRUE(AudioManager::enableBGM());
    AudioManager::set_enableBGM(false);
    EXPECT_TRUE(Bar::GetGroup(AudioGroupTag::BGM)->mute());
    EXPECT_EQ(eng::Prefs::get_int("Tamblo.BGM.mute"), 1);
    AudioManager::set_enableBGM(true);
    // Switching on again writes 0 over the stored 1, so the saved setting follows each change.
    EXPECT_EQ(eng::Prefs::get_int("Tamblo.BGM.mute"), 0);
}

TEST_F(AudioManagerTest, MusicByPathAndItsNoneCases) {
    AudioManager::PlayBGM("", false);
    // Music hands an empty path on as a null clip and logs it, where PlayClip treats such a path
    // as no sound.
    EXPECT_EQ(errors(), std::vector<std::string>{"null clip"});
    AudioManager::PlayBGM("BuildOut/Sounds/music", false);
    step(2);
    EXPECT_TRUE(Bar::IsPlayingBGM());
}

// ---------------------------------------------------------------- BGMManager

class BGMManagerTest : public TambloTest {
protected:
    void SetUp() override {
        TambloTest::SetUp();
        for (const char* t : {"logon_bg", "normal_bg01", "normal_bg02", "normal_bg03", "normal_bg04", "normal_bg05",
                              "normal_bg06", "normal_bg07", "normal_bg08", "normal_bg09", "battle_bg01", "battle_bg02",
                              "battle_bg03", "battle_bg04"})
            sound(std::string("BGM/") + t, "BGM", 60);
        // Tracks are picked at random; a fixed seed makes each run pick the same ones.
        eng::Random::set_seed(7);
    }
    // The name of the music clip now playing, or an empty string when there is no voice or it has
    // no clip.
    static std::string Playing() {
        TAudioSource* v = TBGMGroup::instance()->playingSource();
        return v && v->clip() ? v->clip()->name() : "";
    }
    static std::shared_ptr<BGMManager> M() { return BGMManager::Instance(); }
};

TEST_F(BGMManagerTest, EachViewPlaysATrackOfItsSet) {
    EXPECT_EQ(BGMManager::TrackPath("logon_bg"), "BuildOut/Sounds/BGM/logon_bg.asset");
    const struct {
        void (*enter)();
        const char* view;
        const char* prefix;
    } cases[] = {{BGMManager::PlayLoginBGM, "LoginView", "logon_bg"},
                 {BGMManager::PlayNormalBGM, "NormalView", "normal_bg0"},
                 {BGMManager::PlayBattleBGM, "BattleView", "battle_bg0"},
                 {BGMManager::PlayNormalBGM, "NormalView", "normal_bg0"}};
    // The cases depend on their order: the last normal view follows a battle, so its track has to
    // be brought back.
    for (const auto& c : cases) {
        c.enter();
        step(2);
        EXPECT_EQ(M()->currentView(), c.view);
        // Finding the prefix at position 0 means the name starts with it; which track of the set
        // was drawn is left open.
        EXPECT_EQ(Playing().rfind(c.prefix, 0), 0u) << c.view << ": " << Playing();
    }
    EXPECT_EQ(Playing(), M()->currentNormalBGM()) << "the normal track came back";
    EXPECT_TRUE(errors().empty());
}

TEST_F(BGMManagerTest, ANormalViewAfterANormalViewKeepsTheTrack) {
    BGMManager::PlayNormalBGM();
    step(2);
    TAudioSource* v = TBGMGroup::instance()->playingSource();
    const std::string track = Playing();
    seconds(2);
    BGMManager::PlayNormalBGM();
    step(2);
    // The same voice, not just the same track, so the second call did not start the music anew.
    EXPECT_EQ(TBGMGroup::instance()->playingSource(), v);
    EXPECT_EQ(Playing(), track);
    // A restarted track would stand near 0; this one has gone on through the 2 s in between.
    EXPECT_GT(v->time(), 1.9f);
}

TEST_F(BGMManagerTest, TheNormalTrackResumesAfterABattle) {
    BGMManager::PlayNormalBGM();
    step(2);
    const std::string track = Playing();
    // 400 frames of 0.1 s bring the normal track to about 40 s before the battle starts.
    step(400, 0.1f);
    BGMManager::PlayBattleBGM();
    step(2);
    seconds(5);
    BGMManager::PlayNormalBGM();
    step(2);
    EXPECT_EQ(Playing(), track);
    // The track goes on from where it was left: a restart would be near 0, and counting the battle
    // would add another 5 s.
    EXPECT_NEAR(TBGMGroup::instance()->playingSource()->time(), 40.5f, 0.2f);
}

TEST_F(BGMManagerTest, MusicSwitchedOffStartsNothingAndOnRestartsTheLastSet) {
    // Replaces the 60 s track of the setup with one of 1 s, so it ends within the 2 s waited
    // below.
    sound("BGM/logon_bg", "BGM", 1);
    BGMManager::PlayLoginBGM();
    step(2);
    AudioManager::set_enableBGM(false);
    seconds(2);
    EXPECT_FALSE(Bar::IsPlayingBGM()) << "ended, and not restarted while off";
    BGMManager::PlayBattleBGM();
    step(2);
    // A view entered while music is off is not recorded, so the login view stays the current one.
    EXPECT_EQ(M()->currentView(), "LoginView");
    EXPECT_FALSE(Bar::IsPlayingBGM());
    AudioManager::set_enableBGM(true);
    step(1);
    // One frame after the switch the restart is under way; a load in flight counts as playing, so
    // this holds before the track is heard.
    EXPECT_TRUE(AudioManager::InPlaying());
    step(2);
    // The login set comes back and not the battle set, whose request was dropped while the music
    // was off.
    EXPECT_EQ(Playing(), "logon_bg");
}

TEST_F(BGMManagerTest, AnEndedTrackIsFollowedByAFreshOneAndStopEndsThat) {
    // Tracks of 1 s end soon enough to watch several changes in a row.
    for (int i = 1; i <= 9; ++i) sound("BGM/normal_bg0" + std::to_string(i), "BGM", 1);
    BGMManager::PlayNormalBGM();
    step(2);
    std::vector<std::string> tracks{Playing()};
    for (int i = 0; i < 6; ++i) {
        // A track lasts about 45 frames; the bound of 100 stops the loop if it never ends.
        for (int n = 0; n < 100 && Bar::IsPlayingBGM(); ++n) step();
        step(2);
        ASSERT_TRUE(Bar::IsPlayingBGM());
        tracks.push_back(Playing());
        EXPECT_NEAR(TBGMGroup::instance()->playingSource()->time(), 0, 0.1f) << "from the start";
    }
    // std::unique drops only neighbouring duplicates, so the names are sorted first. More than one
    // distinct name among the seven shows that the choice varies.
    std::sort(tracks.begin(), tracks.end());
    EXPECT_GT(std::unique(tracks.begin(), tracks.end()) - tracks.begin(), 1) << "random choices";
    BGMManager::Stop();
    // Longer than a whole track, so a follow-up would have started by now if stopping did not
    // prevent it.
    seconds(2);
    EXPECT_FALSE(AudioManager::InPlaying());
    EXPECT_TRUE(M()->stopped());
}

TEST_F(BGMManagerTest, AMissingTrackIsRetriedOnlyAfterABackOff) {
    // No asset was written under this name, so each attempt to play the set fails with one error.
    M()->BattleViewBGMs = {"missing"};
    BGMManager::PlayBattleBGM();
    step(2);
    const char* error = "TAudioClip资源加载失败：Path: BuildOut/Sounds/BGM/missing.asset";
    EXPECT_EQ(log->count(eng::LogLevel::Error, error), 1);
    seconds(1.5f);
    // After 1.5 s there is still a single attempt; without the pause each frame could bring
    // another.
    EXPECT_EQ(log->count(eng::LogLevel::Error, error), 1);
    seconds(1);
    // Another second brings exactly one more, so the retry falls between about 1.5 and 2.5 s after
    // the failure.
    EXPECT_EQ(log->count(eng::LogLevel::Error, error), 2);
}

TEST_F(AudioManagerTest, ZRAudioPlaysItsClickSound) {
    sound("UI/ui_button_comclick", "UI", 0.2f);
    auto go = eng::SceneObject::create("Btn");
    auto audio = HotGameObjectExt::AddHotComponent<ZRAudio>(*go);
    // A freshly added component already has this path; the asset written above has to match it.
    EXPECT_EQ(audio->ClipPath(), "BuildOut/Sounds/UI/ui_button_comclick.asset");
    eng::PointerEventData data;
    // Sends the click straight to the object, with no pointer or raycast involved; the sound then
    // loads over the next frames.
    eng::ui::execute(*go, eng::EventTriggerType::PointerClick, data);
    step(2);
    ASSERT_EQ(eng::audio::played().size(), 1u);
    EXPECT_EQ(eng::audio::played()[0].clip, "ui_button_comclick");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
