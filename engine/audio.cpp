#include "engine/audio.h"

#include "engine/runtime.h"

namespace eng {

namespace {
std::vector<audio::Played>& record() { return reset_static<std::vector<audio::Played>>(); }

void note(const AudioSource& s, const AudioClip& c, float volume, bool one_shot) {
    record().push_back({c.name(), s.attached() ? s.owner().name() : std::string(), volume, Time::unscaled_time_double(),
                        one_shot});
}

}  // namespace

void AudioSource::play() {
    ++play_count_;
    AudioClip* c = clip.get();
    if (!c) return;
    playing_ = true;
    time_ = 0;
    note(*this, *c, mute ? 0 : volume, false);
}

void AudioSource::update() {
    if (!playing_) return;
    time_ += Time::unscaled_delta_time() * pitch;
    AudioClip* c = clip.get();
    if (!c) {
        playing_ = false;
        return;
    }
    if (time_ < c->length) return;
    if (loop && c->length > 0) time_ -= c->length * static_cast<float>(static_cast<int>(time_ / c->length));
    else playing_ = false;
}

void AudioSource::play_one_shot(AudioClip& c, float volume_scale) { note(*this, c, mute ? 0 : volume * volume_scale, true); }

const std::vector<audio::Played>& audio::played() { return record(); }

}  // namespace eng
