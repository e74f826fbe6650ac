/*
 * Advances a named clip by scaled time and shows the matching sprite on the object's image. Each
 * tick that update lets through goes to UpdateAnimation, which moves _time, draws the frame, fires
 * the events passed on the way and then wraps or stops. A clip has to be added before it can be
 * played, and handlers may call back into the component in the middle of a tick.
 */
#include "presentation/ZRHotImageAnimator.h"

#include <cmath>
#include <exception>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"

void ZRHotImageAnimator::awake() {
    _hotImage = eng::Ref<eng::Image>(owner().get<eng::Image>());
    if (InitAnim) {
        AddClip("init", InitAnim.get(), "");
        Play("init");
        _isLoop = true;
    }
}

// ShowFrame reads this one atlas name for whichever clip plays, so adding a clip also redirects
// the sprite loads of the clip already playing.
void ZRHotImageAnimator::AddClip(const std::string& clipName, const eng::Object* clip, const std::string& atlasName) {
    _atlasName = atlasName;
    auto* c = dynamic_cast<const ZRTMAnimationClip*>(clip);
    if (!c) {
        eng::log::error("clip is not ZRTMAnimationClip2D");
        return;
    }
    if (IsAddedClip(clipName)) {
        eng::log::error("already contains clip:" + clipName);
        return;
    }
    _clipDic[clipName] = eng::Ref<ZRTMAnimationClip>(const_cast<ZRTMAnimationClip*>(c));
}

void ZRHotImageAnimator::Play(const std::string& clipName) {
    auto it = _clipDic.find(clipName);
    if (it == _clipDic.end()) {
        eng::log::error("clip not added, clip:" + clipName);
        return;
    }
    // Holding a reference of its own lets the clip play on after its dictionary entry is erased;
    // playing the same name again rewinds it to 0.
    _playingClip = it->second;
    _playingClipName = clipName;
    _time = 0;
    _isPaused = false;
}

void ZRHotImageAnimator::update() {
    if (_tick.Tick()) UpdateAnimation(_tick.PopDelta());
}

void ZRHotImageAnimator::Stop() {
    _time = 0;
    _playingClip = {};
    _playingClipName.clear();
}

void ZRHotImageAnimator::UpdateAnimation(float dt) {
    if (!_playingClip || _isPaused || _speed == 0) return;
    const ZRTMAnimationClip& clip = *_playingClip;
    float length = clip.length;
    float old = _time;
    _time += _speed * dt;
    ShowFrame(_time);
    Notify(old, _time);
    // A callback may have stopped or replaced the clip.
    if (!_playingClip || _playingClip.get() != &clip) return;
    if (_time < length) return;
    // With length 1 and 10 frames, a tick ending at 1.02 draws index 10 wrapped to 0, then sets
    // the time to about -0.08; ShowFrame skips negative times, so that picture stays.
    if (_isLoop) {
        int n = static_cast<int>(clip.frames.size());
        // The next cycle starts one frame before 0, so frame 0 shows one frame longer.
        _time -= length + (n > 0 ? length / static_cast<float>(n) : 0.f);
    } else {
        Stop();
    }
}

void ZRHotImageAnimator::ShowFrame(float t) {
    if (t < 0) return;
    const ZRTMAnimationClip& clip = *_playingClip;
    int n = static_cast<int>(clip.frames.size());
    // Without frames or length there is no frame to pick.
    if (n == 0 || !(clip.length > 0)) return;
    // In double, and wrapped before the cast, so a very short clip cannot overflow the index.
    double index = std::floor(static_cast<double>(t) / clip.length * n);
    const auto& frame = clip.frames[static_cast<size_t>(std::fmod(index, static_cast<double>(n)))];
    if (frame.sprites.empty() || !frame.sprites.front()) return;
    ZRResourcesHelper::LoadSpriteToImage(_hotImage.get(), _atlasName, frame.sprites.front()->name());
}

void ZRHotImageAnimator::Notify(float start, float end) {
    const ZRTMAnimationClip& clip = *_playingClip;
    // True on the first advancing tick after Play, which starts at 0, and again when a looped time
    // climbs from below 0.
    if (start <= 0 && 0 < end) Fire(onFirstFrame, "", 0);
    for (const auto& e : clip.events)
        if (start <= e.time && e.time <= end) Fire(onFrameEvent, e.name, e.time);
    if (start <= clip.length && clip.length <= end) Fire(onLastFrame, "", clip.length);
}

void ZRHotImageAnimator::Fire(const HotImageAnimationEvent& fn, const std::string& name, float time) {
    if (!fn) return;
    // Catching here lets UpdateAnimation still wrap or stop the clip after a handler throws.
    try {
        fn(name, time);
    } catch (const std::exception& e) {
        eng::log::error(e.what());
    }
}
