#pragma once
// Sound as data: a clip is a named asset, a source on a scene object holds a
// clip and a volume and counts its plays. Nothing is heard.
#include <string>
#include <utility>

#include "engine/asset.h"
#include "engine/scene.h"

namespace eng {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name = {}, float length = 0) : Asset(std::move(name)), length(length) {}
    float length;
};

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = default;
    ENG_CLONEABLE(AudioSource)

    Ref<AudioClip> clip;
    float volume = 1;
    bool play_on_awake = true;

    // Starts the clip from its beginning (counted even without a clip, as the
    // call was made).
    void play() { ++play_count_; }
    int play_count() const { return play_count_; }

private:
    int play_count_ = 0;
};

}  // namespace eng
