#pragma once
// The game's audio library "Tamblo". One persistent root object "Tamblo"
// carries the facade Bar, the mixer wrapper TMixer and six groups (one child
// object each). A sound is a clip asset that names its group; playing it
// takes a pooled voice of that group, routed to the group's mixer group. The
// music group keeps one current voice, cross-fades and remembers where each
// track was left. Group volumes and mutes live in the preference store under
// "Tamblo." keys (TSettings).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween/curve.h"
#include "engine/ui_events.h"

namespace eng {
class Camera;
}

enum class AudioGroupTag : int32_t { Master = 0, Effect = 1, BGM = 2, UI = 3, Voice = 4, Ambient = 5 };
inline constexpr int kAudioGroupCount = 6;

template <>
struct eng::rt::EnumNames<AudioGroupTag> {
    static std::string full_name() { return "Tamblo.AudioGroupTag"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Master", 0}, {"Effect", 1}, {"BGM", 2}, {"UI", 3}, {"Voice", 4}, {"Ambient", 5}};
    }
};

struct TAudioFade {
    float delay = 0;  // seconds before the fade starts
    float time = 0;   // seconds the fade lasts
};

class TAudioClip;
class TAudioSource;
class TAudioGroup;
class TMixer;

// What a caller attaches to one play. Hooks run in array order; the library
// keeps an effect only for the play it was given to.
class TAudioEffect {
public:
    virtual ~TAudioEffect() = default;
    virtual void OnBeforePlay(TAudioClip&, TAudioSource&) {}
    virtual void OnPlaying(TAudioClip&, TAudioSource&) {}
    virtual void OnStop(TAudioClip&, TAudioSource&) {}
    virtual void OnClipStop(TAudioClip&, TAudioSource&) {}
    // Whether the effect's tail is over (the voice waits until all are).
    virtual bool IsDone(TAudioClip&, TAudioSource&) { return true; }
};
using TAudioEffects = std::vector<std::shared_ptr<TAudioEffect>>;

// A sound: a data asset (".asset", kind "TAudioClip") with its engine clip and
// group: {"type": "TAudioClip", "clip": "<asset path>", "groupTag": "UI",
// "volume": 1, "pitch": 1, "priority": 128}.
class TAudioClip : public eng::Asset {
public:
    explicit TAudioClip(std::string name = {}) : eng::Asset(std::move(name)) {}

    eng::Ref<eng::AudioClip> clip() const { return _clip; }
    void set_clip(eng::Ref<eng::AudioClip> c) { _clip = c; }
    AudioGroupTag groupTag() const { return _groupTag; }
    void set_groupTag(AudioGroupTag t) { _groupTag = t; }
    float volume() const { return _volume; }
    void set_volume(float v) { _volume = v; }
    float pitch() const { return _pitch; }
    void set_pitch(float v) { _pitch = v; }
    int priority() const { return _priority; }
    void set_priority(int v) { _priority = v < 0 ? 0 : (v > 256 ? 256 : v); }
    // The engine clip's length; 0 without one.
    float length() const { return _clip ? _clip->length : 0; }

    // Teaches the asset stores the ".asset" kind; once per process.
    static void RegisterAssetKind();

private:
    eng::Ref<eng::AudioClip> _clip;
    AudioGroupTag _groupTag = AudioGroupTag::Master;
    int _priority = 128;
    float _volume = 1;
    float _pitch = 1;
};

// Setters for tools that write clip assets.
struct TAudioClipInternal {
    static void InternalSetClip(TAudioClip& c, eng::Ref<eng::AudioClip> clip) { c.set_clip(clip); }
    static void InternalSetGroup(TAudioClip& c, AudioGroupTag tag) { c.set_groupTag(tag); }
    static void InternalSetVolume(TAudioClip& c, float v) { c.set_volume(v); }
    static void InternalSetPitch(TAudioClip& c, float v) { c.set_pitch(v); }
    static void InternalSetPriority(TAudioClip& c, int v) { c.set_priority(v); }
};

// One voice: a scene object with an engine source. Each frame: effects see
// the play, a stopped clip starts the wait for effect tails, and once every
// effect is done the voice counts itself out and returns to its pool.
class TAudioSource : public eng::Behaviour {
public:
    TAudioSource() : eng::Behaviour(kUpdate) {}
    TAudioSource(const TAudioSource& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TAudioSource)

    void Initialize(TAudioGroup& audioGroup);
    eng::AudioSource* audioSource() const;
    // The engine source's current clip.
    eng::AudioClip* clip() const;
    // The clip asset of the current (or last) play.
    TAudioClip* clipAsset() const { return _clip.get(); }
    TAudioGroup* group() const { return _audioGroup.get(); }
    const TAudioEffects& effects() const { return _effects; }
    bool isPlaying() const;
    float time() const;
    eng::Vec3 position() const { return transform().position(); }
    void set_position(eng::Vec3 p) { transform().set_position(p); }
    eng::Transform* parent() const { return transform().parent(); }
    // Re-parents with local placement reset.
    void set_parent(eng::Transform* parent);
    bool wasPlaying() const { return _wasPlaying; }
    bool waitingEffects() const { return _waitEffectsDone; }

    // Nothing when already playing or when the asset holds no engine clip
    // (logged).
    void Play(TAudioClip& clip, float delay = 0, const TAudioEffects& effects = {});
    // Fades out over `fadeTime` then stops; at once for 0. Idle: nothing.
    void Stop(float fadeTime = 0);
    void FadeIn(float time, float delay);
    void FadeOut(float time, float delay);
    eng::Routine FadeInCoroutine(float time, float delay);
    eng::Routine FadeOutCoroutine(float time, float delay);
    // Back to idle: a playing clip is stopped (handlers run, no recycling).
    void Reset();

    void HandleBeforePlay();
    void HandleOnPlaying();
    void HandleOnClipStop();
    void HandleOnStop(bool recycle);
    bool HandleWaitEffectsDone();

protected:
    void awake() override;
    void update() override;
    void on_destroy() override;

private:
    eng::Ref<TAudioGroup> _audioGroup;
    eng::Ref<TAudioClip> _clip;
    TAudioEffects _effects;
    bool _wasPlaying = false;
    bool _waitEffectsDone = false;
};

// A group's idle voices, last in first out, lying under the group's object.
class TAudioSourceCache : public eng::Behaviour {
public:
    TAudioSourceCache() = default;
    TAudioSourceCache(const TAudioSourceCache& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TAudioSourceCache)

    void Initialize(TAudioGroup& audioGroup, eng::Transform& root);
    TAudioSource& Take();
    void Put(TAudioSource& audioSource);
    // Destroys every idle voice.
    void Clear();
    TAudioSource& NewAudioSource();
    // A voice that is going away leaves the pool.
    void Remove(const TAudioSource& audioSource);
    size_t size() const { return _cache.size(); }
    const std::vector<eng::Ref<TAudioSource>>& idle() const { return _cache; }

private:
    eng::Ref<TAudioGroup> _audioGroup;
    eng::Ref<eng::Transform> _root;
    std::vector<eng::Ref<TAudioSource>> _cache;
};

// The mixer asset "Tamblo/Main": an exposed parameter is named by the group
// name followed by the suffix ("Master_vol").
class TMixer : public eng::Behaviour {
public:
    TMixer() = default;
    TMixer(const TMixer& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TMixer)

    static constexpr const char* _volumeParam = "_vol";
    static constexpr const char* _pitchParam = "_pitch";
    static constexpr const char* _duckThresholdParam = "_duckThreshold";
    static constexpr const char* _sendDuckLevelParam = "_sendDuckLevel";

    eng::AudioMixer* mainMixer() const { return _mainMixer.get(); }
    float GetVolume(const std::string& groupName) const;
    void SetVolume(const std::string& groupName, float volume);
    float GetPitch(const std::string& groupName) const;
    void SetPitch(const std::string& groupName, float pitch);
    float GetBGMDuckThreshold(const std::string& bgmGroupName) const;
    void SetBGMDuckThreshold(const std::string& bgmGroupName, float dB);
    float GetSendDuckLevel(const std::string& groupName) const;
    void SetSendDuckLevel(const std::string& groupName, float dB);
    eng::AudioMixerGroup* GetMixerGroup(const std::string& groupName) const;
    // Unexposed: logged, 0.
    float GetValue(const std::string& groupName, const std::string& paramName) const;
    // Unexposed: ignored.
    void SetValue(const std::string& groupName, const std::string& paramName, float value);

    // 40·log10(v); 0 gives -80, below 0.01 is not clamped.
    static float TodB(float volume);
    static float ToVolume(float dB);

protected:
    void awake() override;

private:
    eng::Ref<eng::AudioMixer> _mainMixer;
};

// Preference entries "Tamblo.<group>.volume|mute", "Tamblo.maxRealTracks",
// "Tamblo.maxVirtualTracks".
struct TSettings {
    static constexpr int defaultMaxRealTracks = 64;
    static constexpr int defaultMaxVirtualTrack = 256;
    static void SetVolume(AudioGroupTag tag, float volume);
    static float GetVolume(AudioGroupTag tag, float defaultVolume);
    static void SetMute(AudioGroupTag tag, bool mute);
    // Muted only when the stored number is exactly 1.
    static bool GetMute(AudioGroupTag tag, bool defaultMute);
    static void SetMaxRealTracks(int num);
    static int GetMaxRealTracks();
    static void SetMaxVirtualTracks(int num);
    static int GetMaxVirtualTracks();
    static void SaveSettings();
    static std::string GetKey(AudioGroupTag tag, const std::string& property);
    static std::string GetKey(const std::string& property);
};

// One group of voices with its volume, pitch, mute and track limit. A full
// group refuses new clips (one warning per saturation) until its own voices
// stop.
class TAudioGroup : public eng::Behaviour {
public:
    virtual std::string groupName() const = 0;
    virtual AudioGroupTag groupTag() const = 0;
    virtual void Initialize(TMixer& mixer);
    // None for no clip, a full group, or a clip the voice could not start.
    virtual TAudioSource* PlayClip(TAudioClip* clip, const TAudioEffects& effects);

    float volume() const { return _volume; }
    void set_volume(float v);
    float pitch() const { return _pitch; }
    void set_pitch(float v);
    bool mute() const { return _mute; }
    void set_mute(bool m);
    int maxTracksCount() const { return _maxTrackCount; }
    void set_maxTracksCount(int n) { _maxTrackCount = n < 0 ? 0 : n; }
    int playingTracksCount() const { return _playingTracksCount; }
    bool logWhenReachedMaxTracks() const { return _logWhenReachdeMaxTrack; }
    void set_logWhenReachedMaxTracks(bool on) { _logWhenReachdeMaxTrack = on; }
    eng::AudioMixerGroup* mixerGroup() const;
    TAudioSourceCache* cache() const { return _audioSourceCache.get(); }

    void ClearCache();
    bool CheckReachedMaxTrack();
    void IncreaseTrackCount() { ++_playingTracksCount; }
    void DecreaseTrackCount();
    void RecycleAudioSource(TAudioSource& audioSource);

protected:
    TAudioGroup() = default;
    TAudioGroup(const TAudioGroup& o) : eng::Behaviour(o) {}
    TMixer* mixer() const { return _mixer.get(); }
    template <class G>
    static G* InstanceOf(AudioGroupTag tag);

private:
    float _volume = 0;
    float _pitch = 0;
    int _playingTracksCount = 0;
    bool _mute = false;
    int _maxTrackCount = 128;
    bool _logWhenReachdeMaxTrack = true;
    bool _maxTrackTriggered = false;
    eng::Ref<TMixer> _mixer;
    eng::Ref<TAudioSourceCache> _audioSourceCache;
};

#define TAMBLO_GROUP(Class, Name, Tag)                                      \
    Class() = default;                                                      \
    Class(const Class& o) : TAudioGroup(o) {}                               \
    ENG_CLONEABLE(Class)                                                    \
    std::string groupName() const override { return Name; }                 \
    AudioGroupTag groupTag() const override { return AudioGroupTag::Tag; }  \
    static Class* instance() { return InstanceOf<Class>(AudioGroupTag::Tag); }

class TMasterGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TMasterGroup, "Master", Master)
};
class TUIGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TUIGroup, "UI", UI)
};
class TAmbientGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TAmbientGroup, "Ambient", Ambient)
};
// Effect and voice sounds duck the music through "_sendDuckLevel" (dB).
class TEffectGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TEffectGroup, "Effect", Effect)
    float sendDuckLevel() const;
    void set_sendDuckLevel(float dB);
};
class TVoiceGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TVoiceGroup, "Voice", Voice)
    float sendDuckLevel() const;
    void set_sendDuckLevel(float dB);
};

// One current music voice. Tracks do not loop; a track faded away leaves its
// position (plus the fade-out's delay and time) to resume from.
class TBGMGroup : public TAudioGroup {
public:
    TAMBLO_GROUP(TBGMGroup, "BGM", BGM)
    void PlayBGM(TAudioClip* clip, bool fromLastPosition, TAudioFade fadeIn, TAudioFade fadeOut,
                 const TAudioEffects& effects = {});
    void StopBGM(TAudioFade fadeOut);
    bool IsPlayingBGM(const TAudioClip* clip) const;
    bool IsPlayingBGM() const;
    TAudioSource* playingSource() const { return _playingSource.get(); }
    // The remembered position of an engine clip, or < 0.
    float RecordedTime(const eng::AudioClip* clip) const;
    float duckThreshold() const;
    void set_duckThreshold(float dB);

private:
    void RecordTime(TAudioSource& voice, TAudioFade fadeOut);
    eng::Ref<TAudioSource> _playingSource;
    std::vector<std::pair<const eng::AudioClip*, float>> _BGMTimeRecords;
};
#undef TAMBLO_GROUP

class TAudioListener;

// The facade on the library's root object.
class Bar : public eng::Behaviour {
public:
    Bar() = default;
    Bar(const Bar& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(Bar)

    // The instance; the first access creates the root object.
    static Bar& bar();
    static TAudioGroup* GetGroup(AudioGroupTag tag);
    TMixer* mixer() const { return _mixer.get(); }

    // A music clip becomes the music (fading in over 0.5 s, the old track
    // waiting 0.5 s and fading over 0.5 s) and answers none; no clip logs
    // "null clip" and answers none.
    static TAudioSource* PlayEffect(TAudioClip* clip, const TAudioEffects& effects = {});
    static void PlayBGM(TAudioClip* clip, bool fromLastPosition, TAudioFade fadeIn, TAudioFade fadeOut,
                        const TAudioEffects& effects = {});
    static void StopBGM(TAudioFade fadeOut);
    static bool IsPlayingBGM(const TAudioClip* clip);
    static bool IsPlayingBGM();
    // Destroys every group's idle voices; playing ones stay.
    static void ClearCache();

    // The first engine listener that is not the library's own; none without.
    static eng::AudioListener* userAudioListener();
    // The library's own listener, made under the root on first use.
    static TAudioListener& audioListener();

    static std::shared_ptr<TAudioEffect> Effect3D(eng::Transform& trans, float spatialBlend = 1, float dopplerLevel = 1,
                                                  std::shared_ptr<eng::AnimationCurve> customRolloff = {});
    static std::shared_ptr<TAudioEffect> Effect3D(eng::Vec3 position, float spatialBlend = 1, float dopplerLevel = 1,
                                                  std::shared_ptr<eng::AnimationCurve> customRolloff = {});
    static std::shared_ptr<TAudioEffect> EffectUI3D(eng::Transform& transform, eng::Camera* camera = nullptr,
                                                    float spatialBlend = 0.5f, float minRolloff = 0.2f);
    static std::shared_ptr<TAudioEffect> EffectUI3D(eng::Vec3 position, eng::Camera* camera = nullptr,
                                                    float spatialBlend = 0.5f, float minRolloff = 0.2f);
    static std::shared_ptr<TAudioEffect> EffectRandomPitch(float offsetFrom, float offsetTo);
    static std::shared_ptr<TAudioEffect> EffectOverrideVolume(float volume);
    static std::shared_ptr<TAudioEffect> EffectOverridePitch(float pitch);
    static std::shared_ptr<TAudioEffect> EffectOverridePriority(int priority);
    static std::shared_ptr<TAudioEffect> EffectChorus(std::function<void(eng::AudioChorusFilter&)> modifier);
    static std::shared_ptr<TAudioEffect> EffectEcho(std::function<void(eng::AudioEchoFilter&)> modifier);
    static std::shared_ptr<TAudioEffect> EffectReverb(std::function<void(eng::AudioReverbFilter&)> modifier);
    static std::shared_ptr<TAudioEffect> EffectLowPass(std::function<void(eng::AudioLowPassFilter&)> modifier);
    static std::shared_ptr<TAudioEffect> EffectHighPass(std::function<void(eng::AudioHighPassFilter&)> modifier);

protected:
    void awake() override;

private:
    void ApplySettings();
    eng::Ref<TMixer> _mixer;
    eng::Ref<TAudioGroup> _groups[kAudioGroupCount];
    eng::Ref<eng::AudioListener> _userAudioListener;
    eng::Ref<TAudioListener> _audioListener;
};

template <class G>
G* TAudioGroup::InstanceOf(AudioGroupTag tag) {
    return dynamic_cast<G*>(Bar::GetGroup(tag));
}

// ---------------------------------------------------------------- effects

// Places the voice: following a transform or at a point, with a roll-off
// curve of its own or of the roll-off zone it starts in.
class TAudioEffect3D : public TAudioEffect {
public:
    TAudioEffect3D(eng::Transform* trans, eng::Vec3 position, float spatialBlend, float dopplerLevel,
                   std::shared_ptr<eng::AnimationCurve> rolloff)
        : _trans(trans), _position(position), _spatialBlend(spatialBlend), _dopplerLevel(dopplerLevel),
          _rolloff(std::move(rolloff)) {}
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;
    void OnStop(TAudioClip& clip, TAudioSource& source) override;
    const std::shared_ptr<eng::AnimationCurve>& rolloff() const { return _rolloff; }

private:
    eng::Ref<eng::Transform> _trans;
    eng::Vec3 _position;
    float _spatialBlend;
    float _dopplerLevel;
    std::shared_ptr<eng::AnimationCurve> _rolloff;
};

// Places a UI sound around the user's listener by its screen point.
class TAudioEffectUI3D : public TAudioEffect {
public:
    TAudioEffectUI3D(eng::Vec3 position, float spatialBlend, float minRolloff, eng::Camera* camera);
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;
    void OnStop(TAudioClip& clip, TAudioSource& source) override;

private:
    eng::Vec3 _position;
    float _spatialBlend;
    float _minRolloff;
    eng::Ref<eng::Camera> _camera;
};

class TAudioEffectRandomPitch : public TAudioEffect {
public:
    TAudioEffectRandomPitch(float from, float to) : _from(from), _to(to) {}
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;
    void OnStop(TAudioClip& clip, TAudioSource& source) override;
    float pitchOffset() const { return _pitchOffset; }

private:
    float _from, _to, _pitchOffset = 0;
};

class TAudioEffectOverrideVolume : public TAudioEffect {
public:
    explicit TAudioEffectOverrideVolume(float volume) : _volume(volume) {}
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;

private:
    float _volume;
};

class TAudioEffectOverridePitch : public TAudioEffect {
public:
    explicit TAudioEffectOverridePitch(float pitch) : _pitch(pitch) {}
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;

private:
    float _pitch;
};

class TAudioEffectOverridePriority : public TAudioEffect {
public:
    explicit TAudioEffectOverridePriority(int priority) : _priority(priority) {}
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;

private:
    int _priority;
};

// An engine filter on the voice's object, set up by the caller's callback;
// the voice keeps sounding for the filter's decay time after its clip ends.
template <class F>
class TAudioEffectFilterBase : public TAudioEffect {
public:
    void OnBeforePlay(TAudioClip& clip, TAudioSource& source) override;
    void OnClipStop(TAudioClip&, TAudioSource&) override {
        if (_decayCountdown > 0) _startWaitDecay = true;
    }
    bool IsDone(TAudioClip&, TAudioSource&) override;
    void OnStop(TAudioClip&, TAudioSource&) override {
        if (F* f = _filter.get()) f->set_enabled(false);
    }
    virtual void Initialize(std::function<void(F&)> propertyModifier) { _propModifier = std::move(propertyModifier); }
    virtual float OnCalcDecayTime(F&, TAudioClip&, TAudioSource&) { return 0; }
    float decayCountdown() const { return _decayCountdown; }

private:
    std::function<void(F&)> _propModifier;
    eng::Ref<F> _filter;
    bool _startWaitDecay = false;
    float _decayCountdown = 0;
};

class TAudioEffectChorus : public TAudioEffectFilterBase<eng::AudioChorusFilter> {
public:
    float OnCalcDecayTime(eng::AudioChorusFilter& f, TAudioClip&, TAudioSource&) override { return f.delay / 1000; }
};
class TAudioEffectEcho : public TAudioEffectFilterBase<eng::AudioEchoFilter> {
public:
    float OnCalcDecayTime(eng::AudioEchoFilter& f, TAudioClip& clip, TAudioSource&) override {
        return f.delay / 1000 + clip.length() * f.decay_ratio;
    }
};
class TAudioEffectReverb : public TAudioEffectFilterBase<eng::AudioReverbFilter> {
public:
    float OnCalcDecayTime(eng::AudioReverbFilter& f, TAudioClip&, TAudioSource&) override {
        return f.decay_time + f.reverb_delay;
    }
};
class TAudioEffectLowPass : public TAudioEffectFilterBase<eng::AudioLowPassFilter> {};
class TAudioEffectHighPass : public TAudioEffectFilterBase<eng::AudioHighPassFilter> {};

// ---------------------------------------------------------------- listener, zones, triggers

// The library's listener: while enabled every other listener is off; when it
// is disabled the one it switched off last (or the first other) comes back.
class TAudioListener : public eng::Behaviour {
public:
    TAudioListener() = default;
    TAudioListener(const TAudioListener& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TAudioListener)

    eng::Vec3 position() const { return transform().position(); }
    void set_position(eng::Vec3 p) { transform().set_position(p); }
    eng::Transform* parent() const { return transform().parent(); }
    void set_parent(eng::Transform* parent);
    // Writing activates or deactivates the whole object.
    void set_enabled(bool on) { owner().set_active(on); }
    eng::AudioListener* engineListener() const { return _audioListener.get(); }
    void DisableOtherListener();
    void EnableOtherListener();

protected:
    void awake() override;
    void on_enable() override { DisableOtherListener(); }
    void on_disable() override { EnableOtherListener(); }

private:
    eng::Ref<eng::AudioListener> _audioListener;
    eng::Ref<eng::AudioListener> _disabledListener;
};

enum class RolloffStyle : int32_t { Logarithmic = 0, Linear = 1 };

// A region (its box collider's world bounds) whose roll-off curve 3D sounds
// starting inside it use when they bring none.
class TRolloffZone : public eng::Behaviour {
public:
    TRolloffZone() = default;
    TRolloffZone(const TRolloffZone& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TRolloffZone)

    // The first enabled zone (in enabling order) that contains the point.
    static TRolloffZone* FindRolloffZone(eng::Vec3 position);

    eng::BoxCollider* rolloffZone() const { return _zone.get(); }
    void set_rolloffZone(eng::BoxCollider* zone);
    RolloffStyle rolloffStyle() const { return _rolloffStyle; }
    void set_rolloffStyle(RolloffStyle s);
    float minRolloff() const { return _minRolloff; }
    void set_minRolloff(float v);
    float rolloffFactor() const { return _rolloffFactor; }
    void set_rolloffFactor(float v);
    const std::shared_ptr<eng::AnimationCurve>& rolloffCurve() const { return _rolloffCurve; }
    bool ContainsPoint(eng::Vec3 p) const;
    void UpdateRolloffCurve();
    void UpdateLinearRolloff();
    void UpdateLogarithmicRolloff();
    float LogarithmicRolloff(float distance, float maxDistance) const;
    float LogarithmicSampleDistance(int sampleIndex, int sampleCount, float maxDistance) const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    float HalfDiagonal() const;
    eng::Ref<eng::BoxCollider> _zone;
    RolloffStyle _rolloffStyle = RolloffStyle::Linear;
    float _minRolloff = 0;
    float _rolloffFactor = 1;
    std::shared_ptr<eng::AnimationCurve> _rolloffCurve;
};

// Plays its clip on demand.
class TAudioTrigger : public eng::Behaviour {
public:
    TAudioTrigger() = default;
    TAudioTrigger(const TAudioTrigger& o) : eng::Behaviour(o), _clip(o._clip) {}
    ENG_CLONEABLE(TAudioTrigger)
    TAudioClip* clip() const { return _clip.get(); }
    void set_clip(TAudioClip* c) { _clip = eng::Ref<TAudioClip>(c); }
    virtual void Trigger(const TAudioEffects& effects = {});

private:
    eng::Ref<TAudioClip> _clip;
};

enum class SoundField : int32_t { Auto = 0, WorldSpace = 1, ScreenSpace = 2 };

// Plays its clip when its object is clicked, placed by `soundField`: by the
// UI rule under a canvas (its camera), else at the object in the world.
class TAudioTriggerClick : public TAudioTrigger, public eng::PointerEventHandler {
public:
    TAudioTriggerClick() = default;
    TAudioTriggerClick(const TAudioTriggerClick&) = default;
    ENG_CLONEABLE(TAudioTriggerClick)

    bool is3D() const { return _is3D; }
    void set_is3D(bool on) { _is3D = on; }
    SoundField soundField() const { return _soundField; }
    void set_soundField(SoundField f) { _soundField = f; }
    float spatialBlend() const { return _spatialBlend; }
    void set_spatialBlend(float v);
    float uiMinRolloff() const { return _uiMinRolloff; }
    void set_uiMinRolloff(float v);

    bool handles(eng::EventTriggerType kind) const override { return kind == eng::EventTriggerType::PointerClick; }
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;
    void OnPointerClick();

private:
    SoundField _soundField = SoundField::Auto;
    bool _is3D = false;
    float _spatialBlend = 1;
    float _uiMinRolloff = 0.2f;
};

// Markers scenes may carry; no behaviour.
class TAudioLOD : public eng::Behaviour {
public:
    TAudioLOD() = default;
    TAudioLOD(const TAudioLOD& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TAudioLOD)
};
class TEditorPlayer : public eng::Behaviour {
public:
    TEditorPlayer() = default;
    TEditorPlayer(const TEditorPlayer& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(TEditorPlayer)
};
