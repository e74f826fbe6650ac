#pragma once
// Plays tile-map frame animations on the UI image of its object: the
// direction-0 sprite of the frame due now, loaded by name from the one atlas
// of the component, switched at most 30 times a second. A clip set on the
// template plays, looped, from creation; code adds, plays, pauses and removes
// further clips by name.
#include <functional>
#include <map>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/ZRTick.h"
#include "presentation/ZRTMAnimationClip.h"

class ZRHotImageAnimator : public eng::Behaviour {
public:
    // The event's name (empty for the first and last frame) and its time.
    using HotImageAnimationEvent = std::function<void(const std::string& eventName, float time)>;

    ZRHotImageAnimator() : eng::Behaviour(kUpdate) {}
    ZRHotImageAnimator(const ZRHotImageAnimator& other)
        : eng::Behaviour(other), InitAnim(other.InitAnim), _isLoop(other._isLoop), _speed(other._speed) {}
    ENG_CLONEABLE(ZRHotImageAnimator)

    // Set on the template; played in a loop from creation.
    eng::Ref<ZRTMAnimationClip> InitAnim;

    bool loop() const { return _isLoop; }
    void set_loop(bool on) { _isLoop = on; }
    float playingSpeed() const { return _speed; }
    void set_playingSpeed(float speed) { _speed = speed > 0 ? speed : 0; }

    // Sets the atlas name first, whatever the clip.
    void AddClip(const std::string& clipName, const eng::Object* clip, const std::string& atlasName);
    bool IsAddedClip(const std::string& clipName) const { return _clipDic.count(clipName) != 0; }
    bool IsPlaying() const { return static_cast<bool>(_playingClip); }
    bool IsPlaying(const std::string& clipName) const { return IsPlaying() && _playingClipName == clipName; }
    void Play(const std::string& clipName);
    void Pause() { _isPaused = true; }
    void Resume() { _isPaused = false; }
    // A clip that is playing keeps playing.
    void RemoveClip(const std::string& clipName) { _clipDic.erase(clipName); }

    // Position in the playing clip (slightly negative right after a loop).
    float time() const { return _time; }
    const std::string& atlasName() const { return _atlasName; }

    HotImageAnimationEvent onFirstFrame, onLastFrame, onFrameEvent;

protected:
    void awake() override;
    void update() override;

private:
    void UpdateAnimation(float dt);
    void ShowFrame(float t);
    void Notify(float start, float end);
    void Fire(const HotImageAnimationEvent& fn, const std::string& name, float time);
    void Stop();

    ZRTick _tick{30.f, 0.001f};
    bool _isLoop = false;
    float _speed = 1;
    bool _isPaused = false;
    std::map<std::string, eng::Ref<ZRTMAnimationClip>> _clipDic;
    eng::Ref<ZRTMAnimationClip> _playingClip;
    std::string _playingClipName;
    float _time = 0;
    eng::Ref<eng::Image> _hotImage;
    std::string _atlasName;
};
