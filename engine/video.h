#pragma once
// Video playback into a texture, as state: nothing is decoded. A clip knows
// its length and frame size; a player prepares it (ready on the next frame),
// plays it in unscaled time and reports the end of a clip that does not loop
// once. Its audio tracks can be routed to audio sources.
#include <map>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/audio.h"
#include "engine/delegate.h"
#include "engine/render_texture.h"
#include "engine/scene.h"

namespace eng {

// Asset text: {"length": seconds, "width": pixels, "height": pixels}.
class VideoClip : public Asset {
public:
    explicit VideoClip(std::string name = {}, float length = 0, int width = 0, int height = 0)
        : Asset(std::move(name)), length(length), width(width), height(height) {}
    float length;
    int width;
    int height;
};

class VideoPlayer : public Behaviour {
public:
    using Handler = Delegate<void(VideoPlayer&)>;
    // Subscribers by identity; invoked over a snapshot.
    class Event {
    public:
        void add(Handler h) { handlers_.push_back(std::move(h)); }
        void remove(const Handler& h);
        void invoke(VideoPlayer& player) const;
        size_t count() const { return handlers_.size(); }

    private:
        std::vector<Handler> handlers_;
    };

    VideoPlayer() : Behaviour(kUpdate) {}
    VideoPlayer(const VideoPlayer& o) : Behaviour(o), clip(o.clip), target_texture(o.target_texture), looping(o.looping) {}
    ENG_CLONEABLE(VideoPlayer)

    Ref<VideoClip> clip;
    Ref<RenderTexture> target_texture;
    bool looping = false;

    Event prepare_completed;
    Event loop_point_reached;

    // The clip is prepared on the next frame; a new clip must be prepared again.
    void prepare();
    bool is_prepared() const noexcept { return prepared_ && prepared_clip_ == clip.get(); }
    // Prepares first when needed; playback starts once prepared.
    void play();
    void stop();
    bool is_playing() const noexcept { return playing_; }
    double time() const noexcept { return time_; }

    void set_target_audio_source(int track, AudioSource& source) { audio_[track] = Ref<AudioSource>(&source); }
    AudioSource* get_target_audio_source(int track) const;

protected:
    void update() override;
    void on_disable() override { stop(); }

private:
    bool preparing_ = false;
    bool prepared_ = false;
    bool play_when_prepared_ = false;
    bool playing_ = false;
    bool ended_ = false;
    const VideoClip* prepared_clip_ = nullptr;
    double time_ = 0;
    std::map<int, Ref<AudioSource>> audio_;
};

}  // namespace eng
