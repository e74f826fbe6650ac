#pragma once
// Frame animation of a map sprite: named clips of pictures, one per facing for
// each frame, shown one after another in the sprite's image on a 30/s tick.
// The picture follows the sprite's orientation at once when it turns; clips
// drawn in five directions show the east-facing three mirrored. Listeners hear
// the first frame, the clip's named events and its end.
//
// Rule: a clip without frames or without a positive length is refused when it
// is added, and a frame lacking the picture a facing asks for is skipped, so
// picking a frame never divides by zero or reads past a frame's pictures.
#include <cstdint>
#include <map>
#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "net/NetEvent.h"
#include "presentation/ZRTMAnimationClip.h"
#include "tilemap/engine/ZRTMDefines.h"

class ZRTMSpriteImpl;

class ZRTMSpriteAnimator : public eng::Behaviour {
public:
    // The event's name (empty for the first and the last frame) and its time.
    using AnimationEvent = NetEvent<const std::string&, float>;

    AnimationEvent onFirstFrame;
    AnimationEvent onLastFrame;
    AnimationEvent onFrameEvent;

    virtual float playingSpeed() const = 0;
    // Values <= 0 become 0, which freezes the clip.
    virtual void set_playingSpeed(float value) = 0;
    virtual bool loop() const = 0;
    virtual void set_loop(bool value) = 0;
    // `atlasName` is not used by the map's animator.
    virtual void AddClip(const std::string& clipName, eng::Object* clip, const std::string& atlasName) = 0;
    // A clip being played goes on playing.
    virtual void RemoveClip(const std::string& clipName) = 0;
    virtual bool IsAddedClip(const std::string& clipName) const = 0;
    virtual void Play(const std::string& clipName) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlaying(const std::string& clipName) const = 0;

protected:
    explicit ZRTMSpriteAnimator(uint32_t hooks = 0) : eng::Behaviour(hooks) {}
    // A copy starts without listeners.
    ZRTMSpriteAnimator(const ZRTMSpriteAnimator& other) : eng::Behaviour(other) {}

    // A listener's failure is logged and the animation goes on.
    void NotifyFirstFrame() { Notify(onFirstFrame, {}, 0); }
    void NotifyLastFrame(float clipLength) { Notify(onLastFrame, {}, clipLength); }
    void NotifyEvent(const std::string& eventName, float time) { Notify(onFrameEvent, eventName, time); }

private:
    void Notify(const AnimationEvent& event, const std::string& eventName, float time);
};

class ZRTMSpriteAnimatorImpl : public ZRTMSpriteAnimator {
public:
    ZRTMSpriteAnimatorImpl() : ZRTMSpriteAnimator(kUpdate) {}
    // A clone (of a sprite template) starts idle, without clips.
    ZRTMSpriteAnimatorImpl(const ZRTMSpriteAnimatorImpl& other) : ZRTMSpriteAnimator(other) {}
    ENG_CLONEABLE(ZRTMSpriteAnimatorImpl)

    // The orientation of the last picture shown.
    int32_t lastDirection = 0;

    float playingSpeed() const override { return _speed; }
    void set_playingSpeed(float value) override { _speed = value > 0 ? value : 0; }
    bool loop() const override { return _isLoop; }
    void set_loop(bool value) override { _isLoop = value; }
    void AddClip(const std::string& clipName, eng::Object* clip, const std::string& atlasName) override;
    void RemoveClip(const std::string& clipName) override { _clipDic.erase(clipName); }
    bool IsAddedClip(const std::string& clipName) const override { return _clipDic.count(clipName) != 0; }
    void Play(const std::string& clipName) override;
    void Pause() override { _isPaused = true; }
    void Resume() override { _isPaused = false; }
    bool IsPlaying() const override { return static_cast<bool>(_playingClip); }
    bool IsPlaying(const std::string& clipName) const override { return IsPlaying() && _playingClipName == clipName; }

    // Seconds into the playing clip; slightly negative right after a loop.
    float time() const { return _time; }

    void UpdateAnimation(float dt);
    void UpdateSprite(float time);
    void TriggerEvent(float start, float end);

protected:
    void awake() override;
    void update() override;
    void on_destroy() override;

private:
    void OnSpriteOrientationChanged(ZRTM::Orientation orientation);

    ZRTick _tick{30, 0.001f};
    bool _isLoop = false;
    float _speed = 1;
    bool _isPaused = false;
    std::map<std::string, eng::Ref<ZRTMAnimationClip>> _clipDic;
    eng::Ref<ZRTMAnimationClip> _playingClip;
    std::string _playingClipName;
    float _time = 0;
    eng::Ref<ZRTMSpriteImpl> _sprite;
};
