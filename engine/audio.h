#pragma once
// The audio stand-in. There is no sound device: a source that plays records
// what it played (clip, source object, time, volume), and tests read the
// record. Clips are assets of their own (".wav", ".ogg", ".mp3": any bytes; a
// JSON object may give "length" in seconds). Spatial settings, filters,
// mixers and the voice configuration are stored as set and read back; nothing
// is mixed.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"
#include "engine/tween/curve.h"

namespace eng {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name = {}, float length = 0) : Asset(std::move(name)), length(length) {}
    float length;
};

// A group of a mixer, named by its path from the mixer's top ("Master/UI").
class AudioMixerGroup : public Object {
public:
    explicit AudioMixerGroup(std::string path) : path(std::move(path)) {}
    const std::string path;
};

// Groups and exposed float parameters (volumes in dB, pitches ...).
class AudioMixer : public Asset {
public:
    explicit AudioMixer(std::string name) : Asset(std::move(name)) {}
    // Groups whose path is `path` or lies below it, in the mixer's order.
    std::vector<AudioMixerGroup*> find_matching_groups(std::string_view path) const;
    // False when the mixer exposes no parameter of that name.
    bool get_float(std::string_view name, float& value) const;
    bool set_float(std::string_view name, float value);

    void add_group(std::string path);
    void expose(std::string name, float value) { params_.emplace_back(std::move(name), value); }

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<std::pair<std::string, float>> params_;
};

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Plays one clip at a time; a clip that does not loop ends once its length in
// unscaled time (times the pitch) has passed.
class AudioSource : public Behaviour {
public:
    AudioSource() : Behaviour(kUpdate) {}
    AudioSource(const AudioSource&) = default;
    ENG_CLONEABLE(AudioSource)

    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // The template's setting; a source here starts only when asked.
    bool play_on_awake = true;
    int priority = 128;
    Ref<AudioMixerGroup> output;
    float spatial_blend = 0;
    float doppler_level = 1;
    float max_distance = 500;
    AudioRolloffMode rolloff_mode = AudioRolloffMode::Logarithmic;
    AnimationCurve custom_rolloff;

    // Starts the clip (recorded); nothing without a clip, though the call is
    // still counted.
    void play();
    // Playing from now on; the clip starts (and is recorded) `delay` seconds
    // of unscaled time later.
    void play_delayed(float delay);
    int play_count() const noexcept { return play_count_; }
    // Plays `c` once beside the current clip (recorded).
    void play_one_shot(AudioClip& c, float volume_scale = 1);
    void stop() {
        playing_ = false;
        delay_ = 0;
    }
    bool is_playing() const noexcept { return playing_; }
    // Seconds into the clip.
    float time() const noexcept { return time_; }
    void set_time(float seconds) { time_ = seconds < 0 ? 0 : seconds; }

protected:
    void update() override;
    void on_disable() override { stop(); }

private:
    void start_clip();
    bool playing_ = false;
    float time_ = 0;
    float delay_ = 0;
    int play_count_ = 0;
};

// Filters on a source's object; enabled as behaviours are.
class AudioChorusFilter : public Behaviour {
public:
    AudioChorusFilter() = default;
    AudioChorusFilter(const AudioChorusFilter&) = default;
    ENG_CLONEABLE(AudioChorusFilter)
    float delay = 40;  // ms
};
class AudioEchoFilter : public Behaviour {
public:
    AudioEchoFilter() = default;
    AudioEchoFilter(const AudioEchoFilter&) = default;
    ENG_CLONEABLE(AudioEchoFilter)
    float delay = 500;  // ms
    float decay_ratio = 0.5f;
};
class AudioReverbFilter : public Behaviour {
public:
    AudioReverbFilter() = default;
    AudioReverbFilter(const AudioReverbFilter&) = default;
    ENG_CLONEABLE(AudioReverbFilter)
    float decay_time = 1;     // s
    float reverb_delay = 0.04f;  // s
};
class AudioLowPassFilter : public Behaviour {
public:
    AudioLowPassFilter() = default;
    AudioLowPassFilter(const AudioLowPassFilter&) = default;
    ENG_CLONEABLE(AudioLowPassFilter)
    float cutoff_frequency = 5000;
};
class AudioHighPassFilter : public Behaviour {
public:
    AudioHighPassFilter() = default;
    AudioHighPassFilter(const AudioHighPassFilter&) = default;
    ENG_CLONEABLE(AudioHighPassFilter)
    float cutoff_frequency = 5000;
};

class AudioListener : public Behaviour {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;
    ENG_CLONEABLE(AudioListener)
};

namespace audio {
struct Played {
    std::string clip;    // the clip's name
    std::string source;  // the source's object name
    float volume = 1;
    double time = 0;     // unscaled seconds since start-up
    bool one_shot = false;
};
// Every play since the last engine reset, in order.
const std::vector<Played>& played();

struct Configuration {
    int num_real_voices = 32;
    int num_virtual_voices = 512;
};
Configuration configuration();
// Restarts the audio system with `config` (counted: resets()).
void reset(const Configuration& config);
int resets();

// Listeners on active objects of the loaded scenes, enabled or not.
std::vector<AudioListener*> listeners();

// The application's built-in mixers by resource path ("Tamblo/Main": a
// "Master" group with one child per game group and exposed "<group>_vol",
// "<group>_pitch", "BGM_duckThreshold", "Effect_sendDuckLevel" and
// "Voice_sendDuckLevel"); none for another path. One object per engine reset.
Ref<AudioMixer> builtin_mixer(std::string_view path);
}  // namespace audio

}  // namespace eng
