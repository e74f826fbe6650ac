#pragma once
// The game's audio library, in the least form the UI needs: clip assets that
// name their group, voices that play them on an engine source, and the facade
// Bar on the library's persistent root object "Tamblo". Background-music clips
// go to the one music voice instead of a group voice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/audio.h"
#include "engine/reflect.h"
#include "engine/scene.h"

enum class AudioGroupTag : int32_t { Master = 0, Effect = 1, BGM = 2, UI = 3, Voice = 4, Ambient = 5 };

template <>
struct eng::rt::EnumNames<AudioGroupTag> {
    static std::string full_name() { return "Tamblo.AudioGroupTag"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"Master", 0}, {"Effect", 1}, {"BGM", 2}, {"UI", 3}, {"Voice", 4}, {"Ambient", 5}};
    }
};

// What a caller attaches to one play (placement, pitch, filters ...).
class TAudioEffect {
public:
    virtual ~TAudioEffect() = default;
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

// One voice: a scene object of the library with an engine source.
class TAudioSource : public eng::Behaviour {
public:
    TAudioSource() = default;
    TAudioSource(const TAudioSource&) = default;
    ENG_CLONEABLE(TAudioSource)

    eng::AudioSource* audioSource() const;
    // The clip of the current (or last) play.
    TAudioClip* clip() const { return _clip.get(); }
    bool isPlaying() const;
    const TAudioEffects& effects() const { return _effects; }

    // Plays `clip` with the clip's volume and pitch.
    void Play(TAudioClip& clip, const TAudioEffects& effects);

private:
    eng::Ref<TAudioClip> _clip;
    TAudioEffects _effects;
};

class Bar : public eng::Behaviour {
public:
    Bar() = default;
    Bar(const Bar&) = default;
    ENG_CLONEABLE(Bar)

    // The library's root component, made with its object on first use.
    static Bar& Instance();

    // Plays the clip in its group and answers the voice. A music clip becomes
    // the music instead (none is answered); no clip logs "null clip" and
    // answers none.
    static TAudioSource* PlayEffect(TAudioClip* clip, const TAudioEffects& effects = {});
    // The music voice plays `clip` (none: "null clip").
    static void PlayBGM(TAudioClip* clip, bool fromLastPosition, const TAudioEffects& effects = {});
    static bool IsPlayingBGM();

private:
    // A voice of the group that is not playing, else a new one.
    TAudioSource& TakeVoice(AudioGroupTag tag);
    std::vector<eng::Ref<TAudioSource>> _voices;
    eng::Ref<TAudioSource> _music;
};
