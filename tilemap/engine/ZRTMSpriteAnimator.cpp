/*
 * Plays a clip on the sprite that shares its object and tells listeners how far it has come. A due
 * tick passes the summed time to UpdateAnimation, which advances _time, lets UpdateSprite choose
 * the picture, lets TriggerEvent call the listeners and then wraps or ends the clip. Play and a
 * turn of the sprite go straight to UpdateSprite, so they change the picture without raising
 * events.
 */
#include "tilemap/engine/ZRTMSpriteAnimator.h"

#include <cmath>
#include <exception>

#include "engine/log.h"
#include "tilemap/engine/ZRTMSprite.h"

void ZRTMSpriteAnimator::Notify(const AnimationEvent& event, const std::string& eventName, float time) {
    if (event.empty()) return;
    // Catching here keeps a listener's std::exception from unwinding out of UpdateAnimation before
    // it has wrapped or ended the clip.
    try {
        event.Invoke(eventName, time);
    } catch (const std::exception& e) {
        eng::log::error(e.what(), this);
    }
}

void ZRTMSpriteAnimatorImpl::awake() {
    _sprite = owner().get<ZRTMSpriteImpl>();
    if (ZRTMSpriteImpl* s = _sprite.get())
        s->onOrientationChanged += ENG_METHOD(this, ZRTMSpriteAnimatorImpl::OnSpriteOrientationChanged);
}

void ZRTMSpriteAnimatorImpl::on_destroy() {
    // The sprite may outlive its animator.
    if (ZRTMSpriteImpl* s = _sprite.get())
        s->onOrientationChanged -= ENG_METHOD(this, ZRTMSpriteAnimatorImpl::OnSpriteOrientationChanged);
}

void ZRTMSpriteAnimatorImpl::update() {
    if (_tick.Tick()) UpdateAnimation(_tick.PopDelta());
}

void ZRTMSpriteAnimatorImpl::OnSpriteOrientationChanged(ZRTM::Orientation) {
    // IsPlaying ignores the pause, so a paused clip still turns with its sprite.
    if (IsPlaying()) UpdateSprite(_time);
}

void ZRTMSpriteAnimatorImpl::AddClip(const std::string& clipName, eng::Object* clip, const std::string&) {
    auto* c = dynamic_cast<ZRTMAnimationClip*>(clip);
    if (!c) {
        eng::log::error("clip is not ZRTMAnimationClip2D", this);
        return;
    }
    if (IsAddedClip(clipName)) {
        eng::log::error("already contains clip:" + clipName, this);
        return;
    }
    if (c->frames.empty() || !(c->length > 0)) {
        eng::log::error("clip has no frames or no length, clip:" + clipName, this);
        return;
    }
    _clipDic[clipName] = c;
}

void ZRTMSpriteAnimatorImpl::Play(const std::string& clipName) {
    auto it = _clipDic.find(clipName);
    if (it == _clipDic.end()) {
        eng::log::error("clip not added, clip:" + clipName, this);
        return;
    }
    _time = 0;
    _playingClip = it->second;
    _playingClipName = clipName;
    _isPaused = false;
    // Shows the first picture without waiting for a tick. The first-frame event comes with the
    // next step that advances, as that one starts at 0.
    UpdateSprite(0);
}

void ZRTMSpriteAnimatorImpl::UpdateAnimation(float dt) {
    ZRTMAnimationClip* clip = _playingClip.get();
    if (!clip || _isPaused || _speed == 0) return;
    const float start = _time;
    const float end = start + _speed * dt;
    // Stored before the listeners run, because one of them may call Play, whose reset of _time to
    // 0 must survive.
    _time = end;
    UpdateSprite(end);
    TriggerEvent(start, end);
    // A listener that played another clip keeps it as Play left it.
    if (_playingClip.get() != clip || end < clip->length) return;
    if (_isLoop) {
        const float n = static_cast<float>(clip->frames.size());
        // One frame more than the length comes off, so the time drops below zero and the picture
        // holds until it is back at 0. With length 1 and 10 frames, an end of 1.02 gives -0.08.
        _time = end - clip->length / n - clip->length;
    } else {
        _time = 0;
        _playingClip = nullptr;
        _playingClipName.clear();
    }
}

void ZRTMSpriteAnimatorImpl::UpdateSprite(float time) {
    const ZRTMAnimationClip* clip = _playingClip.get();
    ZRTMSpriteImpl* sprite = _sprite.get();
    if (time < 0 || !clip || !sprite || clip->frames.empty() || !(clip->length > 0)) return;
    const double n = static_cast<double>(clip->frames.size());
    // In double and wrapped before the cast, so a tiny length cannot overflow the index.
    const double i = std::fmod(std::floor(static_cast<double>(time) / clip->length * n), n);
    // At 0.35 s of a 0.5 s clip with 5 frames, floor(3.5) picks frame 3; at 0.5 s the 5 wraps to
    // frame 0.
    const ZRTMAnimationClip::Frame& frame = clip->frames[static_cast<size_t>(i)];
    const ZRTM::Orientation orientation = sprite->orientation();
    bool flipX = false;
    const int index = static_cast<int>(clip->directionCount == 8
                                           ? orientation
                                           : ZRTMUtils::MapEightDirectionsToFive(orientation, flipX));
    // Without a picture for this facing the sprite keeps its former picture and flip, and
    // lastDirection stays as it was.
    if (index < 0 || static_cast<size_t>(index) >= frame.sprites.size()) return;
    sprite->SetAnimatorSprite(frame.sprites[static_cast<size_t>(index)].get());
    sprite->SetFlipX(flipX);
    lastDirection = static_cast<int32_t>(orientation);
}

void ZRTMSpriteAnimatorImpl::TriggerEvent(float start, float end) {
    const ZRTMAnimationClip* clip = _playingClip.get();
    if (!clip) return;
    // A step that ends exactly on 0 leaves this event to the next step, which starts there, so one
    // pass does not raise it twice.
    if (start <= 0 && 0 < end) NotifyFirstFrame();
    // A destroyed clip's object lives to the end of the frame; by index, as a
    // listener may change its events.
    for (size_t k = 0; k < clip->events.size(); ++k) {
        const ZRTMAnimationClip::Event e = clip->events[k];
        if (start <= e.time && e.time <= end) NotifyEvent(e.name, e.time);
    }
    if (start <= clip->length && clip->length <= end) NotifyLastFrame(clip->length);
}
