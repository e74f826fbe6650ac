/*
 * Runs a video player as a small state machine: a request to prepare is completed by the next
 * update, and later updates advance the time until the clip ends or wraps. Calling play on an
 * unprepared player only records the wish, which that update then fulfils. Handlers run inside
 * update and may change the player's state.
 */
#include "engine/video.h"

#include <algorithm>

#include "engine/runtime.h"

namespace eng {

void VideoPlayer::Event::remove(const Handler& h) {
    auto it = std::find(handlers_.begin(), handlers_.end(), h);
    if (it != handlers_.end()) handlers_.erase(it);
}

void VideoPlayer::Event::invoke(VideoPlayer& player) const {
    const std::vector<Handler> run = handlers_;
    for (const auto& h : run)
        if (h) h(player);
}

void VideoPlayer::prepare() {
    prepared_ = false;
    prepared_clip_ = nullptr;
    preparing_ = clip.get() != nullptr;
}

void VideoPlayer::play() {
    if (!is_prepared()) {
        play_when_prepared_ = true;
        if (!preparing_) prepare();
        return;
    }
    if (!playing_) {
        playing_ = true;
        ended_ = false;
    }
}

void VideoPlayer::stop() {
    playing_ = false;
    play_when_prepared_ = false;
    preparing_ = false;
    prepared_ = false;
    prepared_clip_ = nullptr;
    ended_ = false;
    time_ = 0;
}

AudioSource* VideoPlayer::get_target_audio_source(int track) const {
    auto it = audio_.find(track);
    return it == audio_.end() ? nullptr : it->second.get();
}

void VideoPlayer::update() {
    if (preparing_) {
        preparing_ = false;
        if (!clip.get()) return;
        prepared_ = true;
        prepared_clip_ = clip.get();
        time_ = 0;
        prepare_completed.invoke(*this);
        // Checked again after the handlers, which may have stopped the player or swapped the clip.
        if (play_when_prepared_ && is_prepared()) {
            play_when_prepared_ = false;
            playing_ = true;
        }
        return;
    }
    if (!playing_) return;
    const VideoClip* c = clip.get();
    // Swapping or losing the clip during playback ends it without reporting a loop point.
    if (!c || c != prepared_clip_) {
        playing_ = false;
        return;
    }
    time_ += Time::unscaled_delta_time();
    if (time_ < c->length) return;
    if (looping) {
        // Drops whole passes: length 10 and time 23.5 leave 3.5, with one report for both passes.
        // A zero length skips the division.
        time_ = c->length > 0 ? time_ - c->length * static_cast<int>(time_ / c->length) : 0;
        loop_point_reached.invoke(*this);
        return;
    }
    time_ = c->length;
    playing_ = false;
    if (!ended_) {
        ended_ = true;
        loop_point_reached.invoke(*this);
    }
}

}  // namespace eng
