/*
 * Models audio playback as state and a log: sources advance a clock in `update`, and every clip
 * start is appended to a list that `audio::played` returns. The log, configuration, reset count
 * and built-in mixer live in `reset_static` storage shared by all sources. A delayed source is
 * logged only when its delay runs out, so `update` has to be called each frame for it to start.
 */
#include "engine/audio.h"

#include <memory>

#include "engine/runtime.h"

namespace eng {

namespace {
std::vector<audio::Played>& record() { return reset_static<std::vector<audio::Played>>(); }

// Names are stored as strings, so an entry does not depend on the source or clip. An unattached
// source is logged with an empty owner name.
void note(const AudioSource& s, const AudioClip& c, float volume, bool one_shot) {
    record().push_back({c.name(), s.attached() ? s.owner().name() : std::string(), volume, Time::unscaled_time_double(),
                        one_shot});
}

struct AudioSystem {
    audio::Configuration config;
    int resets = 0;
    std::vector<std::shared_ptr<AudioMixer>> mixers;
};
AudioSystem& system() { return reset_static<AudioSystem>(); }

}  // namespace

// Matches whole path segments from the start: "Master" finds "Master" and "Master/BGM", but not
// "Master2". The size test keeps the index of the separator in range.
std::vector<AudioMixerGroup*> AudioMixer::find_matching_groups(std::string_view path) const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : groups_) {
        const std::string& p = g->path;
        if (p == path || (p.size() > path.size() && p.compare(0, path.size(), path) == 0 && p[path.size()] == '/'))
            out.push_back(g.get());
    }
    return out;
}

// An unknown name leaves `value` untouched.
bool AudioMixer::get_float(std::string_view name, float& value) const {
    for (auto& [n, v] : params_)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

bool AudioMixer::set_float(std::string_view name, float value) {
    for (auto& [n, v] : params_)
        if (n == name) {
            v = value;
            return true;
        }
    return false;
}

void AudioMixer::add_group(std::string path) {
    // Found before `path` is moved from. For "Master/BGM" the slash is at 6, so the name is "BGM".
    const size_t slash = path.rfind('/');
    auto g = std::make_shared<AudioMixerGroup>(std::move(path));
    g->set_name(slash == std::string::npos ? g->path : g->path.substr(slash + 1));
    groups_.push_back(std::move(g));
}

// Counts the request even without a clip. Clearing the delay cancels a pending delayed start.
void AudioSource::play() {
    ++play_count_;
    delay_ = 0;
    if (!clip) return;
    playing_ = true;
    time_ = 0;
    start_clip();
}

void AudioSource::play_delayed(float delay) {
    if (delay <= 0) return play();
    ++play_count_;
    if (!clip) return;
    playing_ = true;
    time_ = 0;
    delay_ = delay;
}

// A muted start is still logged, at volume 0.
void AudioSource::start_clip() { note(*this, *clip, mute ? 0 : volume, false); }

void AudioSource::update() {
    if (!playing_) return;
    AudioClip* c = clip.get();
    if (!c) {
        playing_ = false;
        return;
    }
    if (delay_ > 0) {
        delay_ -= Time::unscaled_delta_time();
        if (delay_ > 0) return;
        delay_ = 0;
        // Time beyond the delay is dropped, so the clip starts at 0.
        start_clip();
        return;
    }
    time_ += Time::unscaled_delta_time() * pitch;
    if (time_ < c->length) return;
    // Removes whole lengths: at time 5 with length 2, 4 is subtracted, leaving 1. A zero-length
    // clip stops even when looping. Looping adds no log entry.
    if (loop && c->length > 0) time_ -= c->length * static_cast<float>(static_cast<int>(time_ / c->length));
    else playing_ = false;
}

// Leaves the source's clock, playing state and play count alone.
void AudioSource::play_one_shot(AudioClip& c, float volume_scale) { note(*this, c, mute ? 0 : volume * volume_scale, true); }

const std::vector<audio::Played>& audio::played() { return record(); }

audio::Configuration audio::configuration() { return system().config; }

void audio::reset(const Configuration& config) {
    system().config = config;
    ++system().resets;
}

int audio::resets() { return system().resets; }

std::vector<AudioListener*> audio::listeners() {
    std::vector<AudioListener*> out;
    for (Scene* s : Scenes::loaded())
        for (auto& root : s->roots())
            if (root)
                for (AudioListener* l : root->get_all_in_children<AudioListener>()) out.push_back(l);
    return out;
}

// Built on first request and then shared, so parameter changes persist between calls.
Ref<AudioMixer> audio::builtin_mixer(std::string_view path) {
    if (path != "Tamblo/Main") return {};
    auto& mixers = system().mixers;
    if (mixers.empty()) {
        auto m = std::make_shared<AudioMixer>("Main");
        m->add_group("Master");
        m->expose("Master_vol", 0);
        m->expose("Master_pitch", 1);
        for (const char* g : {"Effect", "BGM", "UI", "Voice", "Ambient"}) {
            m->add_group(std::string("Master/") + g);
            m->expose(std::string(g) + "_vol", 0);
            m->expose(std::string(g) + "_pitch", 1);
        }
        m->expose("BGM_duckThreshold", -20);
        m->expose("Effect_sendDuckLevel", -80);
        m->expose("Voice_sendDuckLevel", -80);
        mixers.push_back(std::move(m));
    }
    return Ref<AudioMixer>(mixers.front().get());
}

}  // namespace eng
