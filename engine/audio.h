#pragma once
// The audio stand-in. There is no sound device: a source that plays records
// what it played (clip, source object, time, volume), and tests read the
// record. Clips are assets of their own (".wav", ".ogg", ".mp3": any bytes; a
// JSON object may give "length" in seconds).
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"

namespace eng {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name = {}, float length = 0) : Asset(std::move(name)), length(length) {}
    float length;
};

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

    // Starts the clip (recorded); nothing without a clip, though the call is
    // still counted.
    void play();
    int play_count() const noexcept { return play_count_; }
    // Plays `c` once beside the current clip (recorded).
    void play_one_shot(AudioClip& c, float volume_scale = 1);
    void stop() { playing_ = false; }
    bool is_playing() const noexcept { return playing_; }
    // Seconds into the clip.
    float time() const noexcept { return time_; }

protected:
    void update() override;
    void on_disable() override { playing_ = false; }

private:
    bool playing_ = false;
    float time_ = 0;
    int play_count_ = 0;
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
}  // namespace audio

}  // namespace eng
