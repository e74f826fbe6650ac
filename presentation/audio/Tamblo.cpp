/*
 * Plays clip assets through pooled voices that belong to mixer groups, with optional effects
 * hooked into each play. A request goes from Bar to the group named by the clip's tag, which takes
 * a voice from its cache, and the voice copies the clip's settings into an engine source and lets
 * the effects change them. The voice's update then notices the end of the clip, waits for the
 * effects to finish, lowers the group's track count and puts the voice back in the cache. Music
 * takes its own route, with one current voice, fades and remembered positions, while mixer levels
 * and stored settings set how loud each group is.
 */
#include "presentation/audio/Tamblo.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/data_asset.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/TransformHelper.h"

// The static initialiser runs the registration once, so repeated calls are harmless. The decoder
// throws on a bad group tag or a non-numeric setting, but accepts an asset without a usable engine
// clip; such a clip is refused later, when a voice tries to play it.
void TAudioClip::RegisterAssetKind() {
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_data_asset("TAudioClip", [](const std::string& name, std::string_view data,
                                                const a::DecodeContext& ctx) {
            eng::Json j = eng::json::parse(data);
            auto c = std::make_shared<TAudioClip>(name);
            if (j.contains("clip") && j["clip"].is_string()) {
                eng::Ref<eng::Object> o = ctx.resolve(j["clip"].get<std::string>(), &eng::rt::type_of<eng::AudioClip>());
                // The cast leaves the reference empty when the resolved object is not an engine
                // clip.
                c->_clip = eng::Ref<eng::AudioClip>(dynamic_cast<eng::AudioClip*>(o.get()));
            }
            // The tag may be written as an enum name or as its integer value. A missing key keeps
            // the default tag, while a key that matches no member fails the load.
            if (j.contains("groupTag")) {
                const eng::Json& g = j["groupTag"];
                bool found = false;
                for (auto& [n, v] : eng::rt::EnumNames<AudioGroupTag>::members())
                    if ((g.is_string() && g.get<std::string>() == n) || (g.is_number_integer() && g.get<int64_t>() == v)) {
                        c->_groupTag = static_cast<AudioGroupTag>(v);
                        found = true;
                    }
                if (!found) throw eng::FormatError("unknown groupTag of a TAudioClip");
            }
            // A missing key yields the fallback, but a key of another type throws, so a mistyped
            // setting is not silently replaced by the default.
            auto number = [&j](const char* key, float fallback) {
                if (!j.contains(key)) return fallback;
                if (!j[key].is_number()) throw eng::FormatError(std::string("\"") + key + "\" must be a number");
                return j[key].get<float>();
            };
            c->_volume = number("volume", 1);
            c->_pitch = number("pitch", 1);
            // Read as a float and then cut to an integer, so 64.9 becomes 64.
            c->set_priority(static_cast<int>(number("priority", 128)));
            return a::LoadedAsset{c, eng::Ref<eng::Object>(*c)};
        });
        return true;
    }();
    (void)done;
}

// ---------------------------------------------------------------- voices

void TAudioSource::awake() { owner().require<eng::AudioSource>(); }

// Called once by the cache for a new voice. It routes the voice to the group's mixer output, so
// the group must already know its mixer.
void TAudioSource::Initialize(TAudioGroup& audioGroup) {
    _audioGroup = eng::Ref<TAudioGroup>(audioGroup);
    if (eng::AudioSource* s = audioSource()) {
        s->output = eng::Ref<eng::AudioMixerGroup>(audioGroup.mixerGroup());
        s->play_on_awake = false;
        s->spatial_blend = 0;
    }
}

// Looks the engine source up on each call instead of storing it, and gives null once the voice is
// detached. Callers have to test the result.
eng::AudioSource* TAudioSource::audioSource() const { return attached() ? owner().get<eng::AudioSource>() : nullptr; }

eng::AudioClip* TAudioSource::clip() const {
    eng::AudioSource* s = audioSource();
    return s ? s->clip.get() : nullptr;
}

bool TAudioSource::isPlaying() const {
    eng::AudioSource* s = audioSource();
    return s && s->is_playing();
}

float TAudioSource::time() const {
    eng::AudioSource* s = audioSource();
    return s ? s->time() : 0;
}

void TAudioSource::set_parent(eng::Transform* parent) {
    transform().set_parent(parent, false);
    TransformHelper::NormalizeLocal(transform());
}

// Does nothing when the voice is already playing or the clip holds no engine clip. The method
// returns no result, so callers that took a fresh voice check wasPlaying() afterwards to learn
// whether it was accepted.
void TAudioSource::Play(TAudioClip& clip, float delay, const TAudioEffects& effects) {
    eng::AudioSource* s = audioSource();
    if (!s || s->is_playing()) return;
    if (!clip.clip()) {
        eng::log::error("音效加载失败，没有找到clip引用， TAudioClip:" + clip.name());
        return;
    }
    _clip = eng::Ref<TAudioClip>(clip);
    _effects = effects;
    s->clip = clip.clip();
    s->volume = clip.volume();
    s->pitch = clip.pitch();
    s->priority = clip.priority();
    // Runs after the clip's own volume, pitch and priority are copied, so an effect can override
    // them, and before the sound starts, so it is heard with them from the beginning.
    HandleBeforePlay();
    if (delay > 0) s->play_delayed(delay);
    else s->play();
    owner().set_name(clip.clip()->name());
    // Counted only past the refusals above. Each count is paired with one decrease, in
    // HandleOnStop or in on_destroy.
    if (TAudioGroup* g = _audioGroup.get()) g->IncreaseTrackCount();
    _wasPlaying = true;
}

// The three steps run in order and can all happen in one frame: when no effect asks to wait, a
// voice whose clip has ended is recycled in the same update that notices it. _wasPlaying makes the
// end of the clip be handled once.
void TAudioSource::update() {
    eng::AudioSource* s = audioSource();
    if (!s) return;
    if (s->is_playing()) HandleOnPlaying();
    if (_wasPlaying && !s->is_playing()) HandleOnClipStop();
    if (_waitEffectsDone && HandleWaitEffectsDone()) HandleOnStop(true);
}

void TAudioSource::HandleBeforePlay() {
    for (auto& e : _effects)
        if (e) e->OnBeforePlay(*_clip, *this);
}

void TAudioSource::HandleOnPlaying() {
    if (!_clip) return;
    for (auto& e : _effects)
        if (e) e->OnPlaying(*_clip, *this);
}

// Ends the sound but not the use of the voice: effects hear that the clip stopped, and the voice
// then waits until they are done. The flags change even when the clip asset has gone, or the voice
// would never be recycled.
void TAudioSource::HandleOnClipStop() {
    if (_clip)
        for (auto& e : _effects)
            if (e) e->OnClipStop(*_clip, *this);
    _wasPlaying = false;
    _waitEffectsDone = true;
}

// Without a clip there is nothing to ask the effects about, so the wait counts as over.
bool TAudioSource::HandleWaitEffectsDone() {
    if (!_clip) return true;
    for (auto& e : _effects)
        if (e && !e->IsDone(*_clip, *this)) return false;
    return true;
}

// Closes one play: effects undo their changes, then the track is counted out. Recycling comes last
// because Put resets the voice, which clears the clip and effects used above. Reset passes false,
// as it is itself part of putting the voice back.
void TAudioSource::HandleOnStop(bool recycle) {
    _waitEffectsDone = false;
    if (_clip)
        for (auto& e : _effects)
            if (e) e->OnStop(*_clip, *this);
    TAudioGroup* g = _audioGroup.get();
    if (g) g->DecreaseTrackCount();
    if (recycle && g) g->RecycleAudioSource(*this);
}

// With a fade time the voice goes on playing and the coroutine finishes the stop later. Without
// one it stops now and is recycled at once, without waiting for effects such as a decaying filter.
void TAudioSource::Stop(float fadeTime) {
    eng::AudioSource* s = audioSource();
    if (!s || !s->is_playing()) return;
    if (fadeTime > 0) {
        FadeOut(fadeTime, 0);
        return;
    }
    s->stop();
    HandleOnClipStop();
    HandleOnStop(true);
}

void TAudioSource::FadeIn(float time, float delay) { start_routine(FadeInCoroutine(time, delay)); }
void TAudioSource::FadeOut(float time, float delay) { start_routine(FadeOutCoroutine(time, delay)); }

// The engine source is looked up again after every wait: it may have gone.
eng::Routine TAudioSource::FadeInCoroutine(float time, float delay) {
    eng::AudioSource* s = audioSource();
    if (!s) co_return;
    // The target is whatever Play and its effects left in the source, so FadeIn has to come after
    // Play. Volume drops to 0 before the wait, which keeps the delay silent.
    const float target = s->volume;
    s->volume = 0;
    if (delay > 0) co_await eng::wait_seconds(delay);
    if (time <= 0) {
        if ((s = audioSource())) s->volume = target;
        co_return;
    }
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += eng::Time::delta_time();
        if (!(s = audioSource())) co_return;
        // The ratio is capped at 1, so a long last frame cannot overshoot. With a target of 0.8
        // and a time of 0.5 s, 0.25 s gives 0.5 * 0.8 = 0.4.
        s->volume = std::min(elapsed / time, 1.f) * target;
        co_await eng::next_frame();
    }
    if ((s = audioSource())) s->volume = target;
}

eng::Routine TAudioSource::FadeOutCoroutine(float time, float delay) {
    if (delay > 0) co_await eng::wait_seconds(delay);
    eng::AudioSource* s = audioSource();
    if (!s) co_return;
    // Read after the delay, so the fade starts from the volume the source has at that moment.
    const float initial = s->volume;
    if (time <= 0) {
        // Keeps its track until the clip ends; nothing fades out with no time.
        s->volume = 0;
        co_return;
    }
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += eng::Time::delta_time();
        if (!(s = audioSource())) co_return;
        // Falls in a straight line to 0: from 0.8 over 0.5 s, 0.25 s leaves 0.4. The lower bound
        // keeps a long last frame from giving a negative volume.
        s->volume = initial * std::max(0.f, 1 - elapsed / time);
        co_await eng::next_frame();
    }
    if (!(s = audioSource())) co_return;
    s->volume = 0;
    s->stop();
    // update may have handled the end of the clip during the fade, and then the effects must not
    // hear of it a second time.
    if (_wasPlaying) HandleOnClipStop();
    // A clip that ended during the fade may already be waiting: one count-down.
    if (_waitEffectsDone) HandleOnStop(true);
}

// Makes the voice ready for its next user. A voice that still plays is closed first, while its
// clip and effects are there to be told, and HandleOnStop(false) counts it out without calling Put
// again.
void TAudioSource::Reset() {
    if (eng::AudioSource* s = audioSource()) {
        if (s->is_playing()) {
            s->stop();
            HandleOnClipStop();
            HandleOnStop(false);
        }
        s->clip = {};
        s->set_time(0);
    }
    _clip = {};
    _effects.clear();
    // A fade left running would go on changing the volume of the voice's next sound.
    stop_all_routines();
}

void TAudioSource::on_destroy() {
    // Destroyed with an object it followed (a scene unload): count it out, or
    // its group would stay full for good.
    TAudioGroup* g = _audioGroup.get();
    // Either flag means that this play has not been counted out yet; after HandleOnStop both are
    // clear, so a voice idle in the pool is not counted twice.
    if (_wasPlaying || _waitEffectsDone) {
        if (_clip)
            for (auto& e : _effects)
                if (e) e->OnStop(*_clip, *this);
        if (g) g->DecreaseTrackCount();
        _wasPlaying = _waitEffectsDone = false;
    }
    // Drops the voice from the pool, so that an idle voice destroyed from elsewhere leaves no dead
    // entry behind.
    if (g)
        if (TAudioSourceCache* c = g->cache()) c->Remove(*this);
}

// ---------------------------------------------------------------- pool

void TAudioSourceCache::Initialize(TAudioGroup& audioGroup, eng::Transform& root) {
    _audioGroup = eng::Ref<TAudioGroup>(audioGroup);
    _root = eng::Ref<eng::Transform>(root);
}

// The new object bears the name of the group until Play renames it after the engine clip. Its
// output is set here, so pooled voices need no routing when they are taken again.
TAudioSource& TAudioSourceCache::NewAudioSource() {
    TAudioGroup* g = _audioGroup.get();
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create(g ? g->owner().name() : owner().name());
    TAudioSource& voice = go->add<TAudioSource>();
    if (g) voice.Initialize(*g);
    return voice;
}

// Hands out the voice put back last. Entries whose voice has been destroyed are popped and
// skipped, and a new voice is made when none is left, so the pool itself sets no limit; the
// group's track count does.
TAudioSource& TAudioSourceCache::Take() {
    while (!_cache.empty()) {
        eng::Ref<TAudioSource> v = _cache.back();
        _cache.pop_back();
        if (TAudioSource* voice = v.get()) {
            voice->owner().set_active(true);
            return *voice;
        }
    }
    return NewAudioSource();
}

void TAudioSourceCache::Put(TAudioSource& audioSource) {
    audioSource.Reset();
    audioSource.owner().set_active(false);
    // A voice that followed a game object is moved back under the cache's root, or it would be
    // destroyed together with that object while idle.
    audioSource.set_parent(_root.get());
    _cache.emplace_back(audioSource);
}

void TAudioSourceCache::Clear() {
    std::vector<eng::Ref<TAudioSource>> idle;
    // The list is emptied before the voices are destroyed, because on_destroy calls Remove, which
    // would otherwise erase from the vector being walked. Voices in use are not in the list and
    // play on.
    idle.swap(_cache);
    for (auto& v : idle)
        if (TAudioSource* voice = v.get()) eng::destroy(voice->owner());
}

void TAudioSourceCache::Remove(const TAudioSource& audioSource) {
    std::erase_if(_cache, [&](const eng::Ref<TAudioSource>& v) { return !v || v.get() == &audioSource; });
}

// ---------------------------------------------------------------- mixer

void TMixer::awake() { _mainMixer = eng::audio::builtin_mixer("Tamblo/Main"); }

// Maps a linear volume to decibels on a curve of 40 dB per factor of ten: 1 gives 40 * 2 - 80 = 0,
// 0.1 gives 40 * 1 - 80 = -40, and 0.01 gives -80. Zero is handled apart because its logarithm is
// not finite. The volume must not be negative.
float TMixer::TodB(float volume) {
    if (100 * volume == 0) return -80;
    return 20 * std::log10(100 * volume) * 2 - 80;
}

// The inverse of TodB for volumes above zero: -40 gives 10^1 / 100 = 0.1, and 0 gives 10^2 / 100 =
// 1.
float TMixer::ToVolume(float dB) { return std::pow(10.f, (dB + 80) / 40) / 100; }

// The exposed parameter's name is the group name directly followed by the parameter name, so both
// must match the mixer asset. A missing mixer or parameter is logged and reads as 0.
float TMixer::GetValue(const std::string& groupName, const std::string& paramName) const {
    float v = 0;
    eng::AudioMixer* m = _mainMixer.get();
    if (!m || !m->get_float(groupName + paramName, v)) {
        eng::log::error("parameter not exposed:" + groupName + paramName);
        return 0;
    }
    return v;
}

void TMixer::SetValue(const std::string& groupName, const std::string& paramName, float value) {
    if (eng::AudioMixer* m = _mainMixer.get()) m->set_float(groupName + paramName, value);
}

float TMixer::GetVolume(const std::string& groupName) const { return ToVolume(GetValue(groupName, _volumeParam)); }
void TMixer::SetVolume(const std::string& groupName, float volume) { SetValue(groupName, _volumeParam, TodB(volume)); }
float TMixer::GetPitch(const std::string& groupName) const { return GetValue(groupName, _pitchParam); }
void TMixer::SetPitch(const std::string& groupName, float pitch) { SetValue(groupName, _pitchParam, pitch); }
float TMixer::GetBGMDuckThreshold(const std::string& g) const { return GetValue(g, _duckThresholdParam); }
void TMixer::SetBGMDuckThreshold(const std::string& g, float dB) { SetValue(g, _duckThresholdParam, dB); }
float TMixer::GetSendDuckLevel(const std::string& g) const { return GetValue(g, _sendDuckLevelParam); }
void TMixer::SetSendDuckLevel(const std::string& g, float dB) { SetValue(g, _sendDuckLevelParam, dB); }

// Groups are looked up below "Master", so "X" is searched as "Master/X" and must match exactly one
// group; none or several is logged and gives null. For "Master" itself the first match is taken.
eng::AudioMixerGroup* TMixer::GetMixerGroup(const std::string& groupName) const {
    eng::AudioMixer* m = _mainMixer.get();
    std::vector<eng::AudioMixerGroup*> found;
    if (m) found = m->find_matching_groups(groupName == "Master" ? groupName : "Master/" + groupName);
    if (groupName == "Master" && !found.empty()) return found.front();
    if (found.size() == 1) return found.front();
    eng::log::error("can't find mixer group:" + groupName);
    return nullptr;
}

// ---------------------------------------------------------------- settings

namespace {
// A value without an enum name falls back to its number, so it still gets a key of its own.
std::string TagName(AudioGroupTag tag) {
    for (auto& [n, v] : eng::rt::EnumNames<AudioGroupTag>::members())
        if (v == static_cast<int64_t>(tag)) return n;
    return std::to_string(static_cast<int>(tag));
}
}  // namespace

// Builds keys such as "Tamblo.<tag name>.mute". Stored settings are found by these names, so
// renaming a tag or a property loses what players have saved.
std::string TSettings::GetKey(AudioGroupTag tag, const std::string& property) {
    return "Tamblo." + TagName(tag) + "." + property;
}
std::string TSettings::GetKey(const std::string& property) { return "Tamblo." + property; }

// Clamped when written, not when read: 1.5 is stored as 1. The value reaches storage through
// SaveSettings, and a playing group hears it only through set_volume or ApplySettings.
void TSettings::SetVolume(AudioGroupTag tag, float volume) {
    eng::Prefs::set_float(GetKey(tag, "volume"), std::clamp(volume, 0.f, 1.f));
}
float TSettings::GetVolume(AudioGroupTag tag, float defaultVolume) {
    return eng::Prefs::get_float(GetKey(tag, "volume"), defaultVolume);
}
void TSettings::SetMute(AudioGroupTag tag, bool mute) { eng::Prefs::set_int(GetKey(tag, "mute"), mute ? 1 : 0); }
// Only a stored 1 counts as muted; any other number reads as not muted.
bool TSettings::GetMute(AudioGroupTag tag, bool defaultMute) {
    return eng::Prefs::get_int(GetKey(tag, "mute"), defaultMute ? 1 : 0) == 1;
}
// Kept between 1 and 512, so 0 is stored as 1. The new limit takes effect when Bar::ApplySettings
// next configures the engine.
void TSettings::SetMaxRealTracks(int num) { eng::Prefs::set_int(GetKey("maxRealTracks"), std::clamp(num, 1, 512)); }
int TSettings::GetMaxRealTracks() { return eng::Prefs::get_int(GetKey("maxRealTracks"), defaultMaxRealTracks); }
void TSettings::SetMaxVirtualTracks(int num) {
    eng::Prefs::set_int(GetKey("maxVirtualTracks"), std::clamp(num, 1, 2048));
}
int TSettings::GetMaxVirtualTracks() { return eng::Prefs::get_int(GetKey("maxVirtualTracks"), defaultMaxVirtualTrack); }
void TSettings::SaveSettings() { eng::Prefs::save(); }

// ---------------------------------------------------------------- groups

void TAudioGroup::Initialize(TMixer& mixer) {
    _mixer = eng::Ref<TMixer>(mixer);
    TAudioSourceCache& cache = owner().add<TAudioSourceCache>();
    cache.Initialize(*this, transform());
    _audioSourceCache = eng::Ref<TAudioSourceCache>(cache);
}

eng::AudioMixerGroup* TAudioGroup::mixerGroup() const {
    TMixer* m = _mixer.get();
    return m ? m->GetMixerGroup(groupName()) : nullptr;
}

// While the group is muted the new volume is only remembered, so moving a volume slider does not
// make it audible; set_mute(false) sends it to the mixer.
void TAudioGroup::set_volume(float v) {
    _volume = std::clamp(v, 0.f, 1.f);
    if (!_mute)
        if (TMixer* m = _mixer.get()) m->SetValue(groupName(), TMixer::_volumeParam, TMixer::TodB(_volume));
}

// Muting sends volume 0, which is -80 dB, and leaves _volume alone, so unmuting brings the earlier
// level back.
void TAudioGroup::set_mute(bool on) {
    _mute = on;
    if (TMixer* m = _mixer.get()) m->SetValue(groupName(), TMixer::_volumeParam, TMixer::TodB(on ? 0 : _volume));
}

void TAudioGroup::set_pitch(float v) {
    _pitch = std::clamp(v, -3.f, 3.f);
    if (TMixer* m = _mixer.get()) m->SetValue(groupName(), TMixer::_pitchParam, _pitch);
}

// Gives null for a missing clip, a full group or a refused play. The limit is checked before a
// voice is taken, so a full group neither makes nor holds a voice.
TAudioSource* TAudioGroup::PlayClip(TAudioClip* clip, const TAudioEffects& effects) {
    if (eng::is_none(clip)) {
        eng::log::error("null clip");
        return nullptr;
    }
    if (CheckReachedMaxTrack()) return nullptr;
    TAudioSourceCache* cache = _audioSourceCache.get();
    if (!cache) return nullptr;
    TAudioSource& voice = cache->Take();
    voice.Play(*clip, 0, effects);
    if (!voice.wasPlaying()) {
        // Refused (no engine clip): back to the pool, or it would never return.
        cache->Put(voice);
        return nullptr;
    }
    return &voice;
}

void TAudioGroup::ClearCache() {
    if (TAudioSourceCache* c = _audioSourceCache.get()) c->Clear();
}

// Warns once when the group fills up and then stays quiet, since a full group may be asked many
// times. DecreaseTrackCount arms the warning again when a track comes free.
bool TAudioGroup::CheckReachedMaxTrack() {
    if (_playingTracksCount < _maxTrackCount) return false;
    if (_logWhenReachdeMaxTrack && !_maxTrackTriggered) {
        _maxTrackTriggered = true;
        eng::log::warning("reaching max track count! group:" + groupName() + " max track:" +
                          std::to_string(_maxTrackCount));
    }
    return true;
}

void TAudioGroup::DecreaseTrackCount() {
    // Never goes below 0, so the limit check cannot be loosened by an extra decrease.
    _playingTracksCount = std::max(0, _playingTracksCount - 1);
    if (_playingTracksCount < _maxTrackCount) _maxTrackTriggered = false;
}

void TAudioGroup::RecycleAudioSource(TAudioSource& audioSource) {
    if (TAudioSourceCache* c = _audioSourceCache.get()) c->Put(audioSource);
}

// The duck accessors of the three group types below work alike: reading without a mixer gives 0,
// writing without one does nothing, and written levels are held between -80 and 0 dB.
float TEffectGroup::sendDuckLevel() const {
    TMixer* m = mixer();
    return m ? m->GetSendDuckLevel(groupName()) : 0;
}
void TEffectGroup::set_sendDuckLevel(float dB) {
    if (TMixer* m = mixer()) m->SetSendDuckLevel(groupName(), std::clamp(dB, -80.f, 0.f));
}
float TVoiceGroup::sendDuckLevel() const {
    TMixer* m = mixer();
    return m ? m->GetSendDuckLevel(groupName()) : 0;
}
void TVoiceGroup::set_sendDuckLevel(float dB) {
    if (TMixer* m = mixer()) m->SetSendDuckLevel(groupName(), std::clamp(dB, -80.f, 0.f));
}
float TBGMGroup::duckThreshold() const {
    TMixer* m = mixer();
    return m ? m->GetBGMDuckThreshold(groupName()) : 0;
}
void TBGMGroup::set_duckThreshold(float dB) {
    if (TMixer* m = mixer()) m->SetBGMDuckThreshold(groupName(), std::clamp(dB, -80.f, 0.f));
}

// ---------------------------------------------------------------- music

void TBGMGroup::RecordTime(TAudioSource& voice, TAudioFade fadeOut) {
    const eng::AudioClip* c = voice.clip();
    const float at = voice.time() + fadeOut.time + fadeOut.delay;
    for (auto& [clip, t] : _BGMTimeRecords)
        if (clip == c) {
            t = at;
            return;
        }
    _BGMTimeRecords.emplace_back(c, at);
}

float TBGMGroup::RecordedTime(const eng::AudioClip* clip) const {
    for (auto& [c, t] : _BGMTimeRecords)
        if (c == clip) return t;
    // Negative means no record; 0 is a valid position, so callers test for at least 0.
    return -1;
}

// Replaces the current music. Music does not ask CheckReachedMaxTrack, though its voices are
// counted, so during a change the old and the new voice hold a track each.
void TBGMGroup::PlayBGM(TAudioClip* clip, bool fromLastPosition, TAudioFade fadeIn, TAudioFade fadeOut,
                        const TAudioEffects& effects) {
    if (eng::is_none(clip)) {
        eng::log::error("null clip");
        return;
    }
    if (TAudioSource* current = _playingSource.get(); current && current->isPlaying()) {
        // Asking for the music that already plays leaves it running without a restart. Engine
        // clips are compared, so two assets sharing one engine clip are the same music.
        if (current->clip() == clip->clip().get()) return;
        current->FadeOut(fadeOut.time, fadeOut.delay);
        RecordTime(*current, fadeOut);
    }
    // Cleared before the new voice is tried, so an early return below leaves no current music; the
    // old voice ends its fade on its own.
    _playingSource = {};
    TAudioSourceCache* cache = this->cache();
    if (!cache) return;
    TAudioSource& voice = cache->Take();
    voice.set_parent(&transform());
    if (eng::AudioSource* s = voice.audioSource()) {
        // Set before Play, so that effects passed by the caller can still change both.
        s->spatial_blend = 0;
        s->loop = false;
    }
    voice.Play(*clip, fadeIn.delay, effects);
    if (!voice.wasPlaying()) {
        // Refused (no engine clip): no current music, the voice goes back.
        cache->Put(voice);
        return;
    }
    _playingSource = eng::Ref<TAudioSource>(voice);
    // Has to follow Play, which sets the volume that the fade reads as its target. The same delay
    // went to Play, so the fade begins as the sound does.
    voice.FadeIn(fadeIn.time, fadeIn.delay);
    if (fromLastPosition) {
        // The voice has its engine clip only after Play, and the record is looked up by that clip.
        const float at = RecordedTime(voice.clip());
        if (at >= 0)
            if (eng::AudioSource* s = voice.audioSource()) s->set_time(at);
    }
}

void TBGMGroup::StopBGM(TAudioFade fadeOut) {
    if (TAudioSource* current = _playingSource.get(); current && current->isPlaying()) {
        current->FadeOut(fadeOut.time, fadeOut.delay);
        RecordTime(*current, fadeOut);
    }
    _playingSource = {};
}

// Compares the current voice's engine clip only and does not ask whether it still sounds; the
// overload without a clip does that.
bool TBGMGroup::IsPlayingBGM(const TAudioClip* clip) const {
    TAudioSource* current = _playingSource.get();
    return current && clip && current->clip() == clip->clip().get();
}

bool TBGMGroup::IsPlayingBGM() const {
    TAudioSource* current = _playingSource.get();
    return current && current->isPlaying();
}

// ---------------------------------------------------------------- facade

namespace {
struct BarState {
    eng::Ref<Bar> bar;
};
BarState& barState() { return eng::reset_static<BarState>(); }

// The object starts under a placeholder name because the real one comes from the component added
// to it. The tag's value is the index into the array, so each group type needs its own tag within
// the array's range.
template <class G>
void MakeGroup(eng::Transform& root, TMixer& mixer, eng::Ref<TAudioGroup>* groups) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("group", &root);
    G& g = go->add<G>();
    g.Initialize(mixer);
    go->set_name(g.groupName());
    groups[static_cast<int>(g.groupTag())] = eng::Ref<TAudioGroup>(g);
}
}  // namespace

// Creates the root object on first use and keeps it across scene loads. The new Bar enters itself
// in the shared state in awake, where later calls find it.
Bar& Bar::bar() {
    if (Bar* b = barState().bar.get()) return *b;
    eng::Ref<eng::SceneObject> root = eng::SceneObject::create("Tamblo");
    eng::keep_across_loads(*root);
    return root->add<Bar>();
}

void Bar::awake() {
    BarState& s = barState();
    // A second instance destroys its own object and returns before it builds groups, so the first
    // one keeps its place and its settings.
    if (s.bar && s.bar.get() != this) {
        eng::log::error("not allow multiply instance");
        eng::destroy(owner());
        return;
    }
    s.bar = eng::Ref<Bar>(*this);
    TMixer& mixer = owner().require<TMixer>();
    _mixer = eng::Ref<TMixer>(mixer);
    eng::Transform& root = transform();
    MakeGroup<TMasterGroup>(root, mixer, _groups);
    MakeGroup<TUIGroup>(root, mixer, _groups);
    MakeGroup<TEffectGroup>(root, mixer, _groups);
    MakeGroup<TBGMGroup>(root, mixer, _groups);
    MakeGroup<TAmbientGroup>(root, mixer, _groups);
    MakeGroup<TVoiceGroup>(root, mixer, _groups);
    ApplySettings();
}

void Bar::ApplySettings() {
    eng::audio::Configuration config = eng::audio::configuration();
    config.num_real_voices = TSettings::GetMaxRealTracks();
    config.num_virtual_voices = TSettings::GetMaxVirtualTracks();
    eng::audio::reset(config);
    for (auto& g : _groups)
        if (TAudioGroup* group = g.get()) {
            // Volume goes first so that the mute has the last word: for a muted group set_mute
            // sends -80 dB, and for the others it sends the volume just set.
            group->set_volume(TSettings::GetVolume(group->groupTag(), 1));
            group->set_mute(TSettings::GetMute(group->groupTag(), false));
        }
}

TAudioGroup* Bar::GetGroup(AudioGroupTag tag) {
    const int i = static_cast<int>(tag);
    // Checked before the array is indexed and before bar() might create the whole audio root.
    // Callers must handle null.
    if (i < 0 || i >= kAudioGroupCount) return nullptr;
    return bar()._groups[i].get();
}

TAudioSource* Bar::PlayEffect(TAudioClip* clip, const TAudioEffects& effects) {
    if (eng::is_none(clip)) {
        eng::log::error("null clip");
        return nullptr;
    }
    // A clip tagged as music goes to the music player and resumes from its last position. The
    // result is null even when the music starts, so null here does not mean failure.
    if (clip->groupTag() == AudioGroupTag::BGM) {
        PlayBGM(clip, true, {0, 0.5f}, {0.5f, 0.5f}, effects);
        return nullptr;
    }
    TAudioGroup* g = GetGroup(clip->groupTag());
    return g ? g->PlayClip(clip, effects) : nullptr;
}

void Bar::PlayBGM(TAudioClip* clip, bool fromLastPosition, TAudioFade fadeIn, TAudioFade fadeOut,
                  const TAudioEffects& effects) {
    if (TBGMGroup* g = TBGMGroup::instance()) g->PlayBGM(clip, fromLastPosition, fadeIn, fadeOut, effects);
}

void Bar::StopBGM(TAudioFade fadeOut) {
    if (TBGMGroup* g = TBGMGroup::instance()) g->StopBGM(fadeOut);
}

bool Bar::IsPlayingBGM(const TAudioClip* clip) {
    TBGMGroup* g = TBGMGroup::instance();
    return g && g->IsPlayingBGM(clip);
}

bool Bar::IsPlayingBGM() {
    TBGMGroup* g = TBGMGroup::instance();
    return g && g->IsPlayingBGM();
}

// Destroys the idle voices of all groups; those now playing stay and return to the pool later.
void Bar::ClearCache() {
    for (auto& g : bar()._groups)
        if (TAudioGroup* group = g.get()) group->ClearCache();
}

// ---------------------------------------------------------------- effects

namespace {
// F is deduced from the modifier's parameter, so callers name only the effect type E.
template <class E, class F>
std::shared_ptr<TAudioEffect> MakeFilter(std::function<void(F&)> modifier) {
    auto e = std::make_shared<E>();
    e->Initialize(std::move(modifier));
    return e;
}
}  // namespace

// Given a transform, the voice is parented to it and moves along; the overload taking a position
// passes null and leaves the voice at that point.
std::shared_ptr<TAudioEffect> Bar::Effect3D(eng::Transform& trans, float spatialBlend, float dopplerLevel,
                                            std::shared_ptr<eng::AnimationCurve> customRolloff) {
    return std::make_shared<TAudioEffect3D>(&trans, eng::Vec3{}, spatialBlend, dopplerLevel, std::move(customRolloff));
}
std::shared_ptr<TAudioEffect> Bar::Effect3D(eng::Vec3 position, float spatialBlend, float dopplerLevel,
                                            std::shared_ptr<eng::AnimationCurve> customRolloff) {
    return std::make_shared<TAudioEffect3D>(nullptr, position, spatialBlend, dopplerLevel, std::move(customRolloff));
}
// Takes the position now, so later movement of the transform has no influence on the sound, even
// if the effect is played much later.
std::shared_ptr<TAudioEffect> Bar::EffectUI3D(eng::Transform& transform, eng::Camera* camera, float spatialBlend,
                                              float minRolloff) {
    return std::make_shared<TAudioEffectUI3D>(transform.position(), spatialBlend, minRolloff, camera);
}
std::shared_ptr<TAudioEffect> Bar::EffectUI3D(eng::Vec3 position, eng::Camera* camera, float spatialBlend,
                                              float minRolloff) {
    return std::make_shared<TAudioEffectUI3D>(position, spatialBlend, minRolloff, camera);
}
std::shared_ptr<TAudioEffect> Bar::EffectRandomPitch(float offsetFrom, float offsetTo) {
    return std::make_shared<TAudioEffectRandomPitch>(offsetFrom, offsetTo);
}
std::shared_ptr<TAudioEffect> Bar::EffectOverrideVolume(float volume) {
    return std::make_shared<TAudioEffectOverrideVolume>(volume);
}
std::shared_ptr<TAudioEffect> Bar::EffectOverridePitch(float pitch) {
    return std::make_shared<TAudioEffectOverridePitch>(pitch);
}
std::shared_ptr<TAudioEffect> Bar::EffectOverridePriority(int priority) {
    return std::make_shared<TAudioEffectOverridePriority>(priority);
}
std::shared_ptr<TAudioEffect> Bar::EffectChorus(std::function<void(eng::AudioChorusFilter&)> m) {
    return MakeFilter<TAudioEffectChorus>(std::move(m));
}
std::shared_ptr<TAudioEffect> Bar::EffectEcho(std::function<void(eng::AudioEchoFilter&)> m) {
    return MakeFilter<TAudioEffectEcho>(std::move(m));
}
std::shared_ptr<TAudioEffect> Bar::EffectReverb(std::function<void(eng::AudioReverbFilter&)> m) {
    return MakeFilter<TAudioEffectReverb>(std::move(m));
}
std::shared_ptr<TAudioEffect> Bar::EffectLowPass(std::function<void(eng::AudioLowPassFilter&)> m) {
    return MakeFilter<TAudioEffectLowPass>(std::move(m));
}
std::shared_ptr<TAudioEffect> Bar::EffectHighPass(std::function<void(eng::AudioHighPassFilter&)> m) {
    return MakeFilter<TAudioEffectHighPass>(std::move(m));
}

void TAudioEffect3D::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    if (eng::Transform* t = _trans.get()) source.set_parent(t);
    else source.set_position(_position);
    eng::AudioSource* s = source.audioSource();
    if (!s) return;
    s->spatial_blend = _spatialBlend;
    s->doppler_level = _dopplerLevel;
    // The zone is searched by the voice's position, so this must come after the placement above. A
    // curve passed in by the caller takes precedence, and a found curve is kept in _rolloff, which
    // also tells OnStop to restore the rolloff mode.
    if (!_rolloff)
        if (TRolloffZone* zone = TRolloffZone::FindRolloffZone(source.position())) _rolloff = zone->rolloffCurve();
    if (_rolloff) {
        // The time of the last key is the curve's far end: a curve ending at 30 sets the maximum
        // distance to 30.
        if (!_rolloff->keys.empty()) s->max_distance = _rolloff->keys.back().time;
        s->rolloff_mode = eng::AudioRolloffMode::Custom;
        s->custom_rolloff = *_rolloff;
    }
}

// The engine source is pooled, so its spatial values are set back here, or the next flat sound on
// this voice would inherit them.
void TAudioEffect3D::OnStop(TAudioClip&, TAudioSource& source) {
    eng::AudioSource* s = source.audioSource();
    if (!s) return;
    s->spatial_blend = 0;
    s->doppler_level = 1;
    s->max_distance = 500;
    if (_rolloff) s->rolloff_mode = eng::AudioRolloffMode::Logarithmic;
}

TAudioEffectUI3D::TAudioEffectUI3D(eng::Vec3 position, float spatialBlend, float minRolloff, eng::Camera* camera)
    : _position(position), _spatialBlend(spatialBlend), _minRolloff(minRolloff), _camera(camera) {}

// Turns a screen position into a place in front of the listener, so that sounds towards the
// screen's edge are panned and quieter. Without a listener the voice keeps its flat settings.
void TAudioEffectUI3D::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    eng::AudioListener* listener = Bar::userAudioListener();
    eng::AudioSource* s = source.audioSource();
    if (!listener || !s) return;
    // Without a camera the position is taken as screen pixels already.
    eng::Vec3 screen = _position;
    if (eng::Camera* cam = _camera.get()) screen = cam->world_to_screen_point(_position);
    const float w = eng::Screen::width(), h = eng::Screen::height();
    // Half the screen diagonal: for 800 by 600 it is 1000 / 2 = 500.
    const float half = std::sqrt(w * w + h * h) / 2;
    const eng::Vec3 at = listener->transform().position();
    // The screen's centre lands straight ahead at distance half. On an 800 by 600 screen a corner
    // is off by 400 and 300, so by 500 sideways and 500 ahead, which is about 707 away. World axes
    // are used, so the listener's rotation is not taken into account.
    source.set_position({at.x + screen.x - w / 2, at.y + screen.y - h / 2, at.z + half});
    s->spatial_blend = _spatialBlend;
    s->max_distance = half * 1.41421f;
    s->rolloff_mode = eng::AudioRolloffMode::Custom;
    // Matches those distances: full volume at 500 for the centre, falling to _minRolloff at 707
    // for a corner.
    s->custom_rolloff = eng::AnimationCurve::linear(half, 1, half * 1.41421f, _minRolloff);
}

void TAudioEffectUI3D::OnStop(TAudioClip&, TAudioSource& source) {
    eng::AudioSource* s = source.audioSource();
    if (!s) return;
    s->spatial_blend = 0;
    s->max_distance = 500;
    s->rolloff_mode = eng::AudioRolloffMode::Logarithmic;
}

void TAudioEffectRandomPitch::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    // The drawn offset is kept so that OnStop can take the same amount off again. It is added to
    // the clip's own pitch: 1 with an offset of 0.1 plays at 1.1.
    _pitchOffset = eng::Random::range(_from, _to);
    if (eng::AudioSource* s = source.audioSource()) s->pitch += _pitchOffset;
}

void TAudioEffectRandomPitch::OnStop(TAudioClip&, TAudioSource& source) {
    if (eng::AudioSource* s = source.audioSource()) s->pitch -= _pitchOffset;
}

// The three overrides replace what Play copied from the clip, so with several in one list the last
// wins. They need no undoing for the next sound, as Play writes all three values anew.
void TAudioEffectOverrideVolume::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    if (eng::AudioSource* s = source.audioSource()) s->volume = _volume;
}
void TAudioEffectOverridePitch::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    if (eng::AudioSource* s = source.audioSource()) s->pitch = _pitch;
}
void TAudioEffectOverridePriority::OnBeforePlay(TAudioClip&, TAudioSource& source) {
    if (eng::AudioSource* s = source.audioSource()) s->priority = _priority;
}

template <class F>
void TAudioEffectFilterBase<F>::OnBeforePlay(TAudioClip& clip, TAudioSource& source) {
    if (!source.attached()) return;
    F& filter = source.owner().require<F>();
    _filter = eng::Ref<F>(filter);
    // A pooled voice may still carry this filter from an earlier sound, so it is switched on
    // explicitly.
    filter.set_enabled(true);
    if (_propModifier) {
        // The modifier is the caller's code; an exception is logged and the sound still plays,
        // with whatever the modifier had set up to then.
        try {
            _propModifier(filter);
        } catch (const std::exception& e) {
            eng::log::error(e.what());
        } catch (...) {
            eng::log::error("audio filter callback failed");
        }
    }
    // Worked out after the modifier has run, so the decay time can reflect the settings it made.
    _decayCountdown = OnCalcDecayTime(filter, clip, source);
}

// Holds the voice back while the filter's tail fades. A decay of 0 is done at once; otherwise the
// countdown starts only when _startWaitDecay is set and loses one frame's time per call, so a
// decay of 1 s at 0.25 s a frame ends on the fourth call.
template <class F>
bool TAudioEffectFilterBase<F>::IsDone(TAudioClip&, TAudioSource&) {
    if (_decayCountdown == 0) return true;
    if (!_startWaitDecay) return false;
    _decayCountdown -= eng::Time::delta_time();
    return _decayCountdown <= 0;
}

// The template's method bodies are in this source file, so each filter type used elsewhere has to
// be instantiated here; a new filter type needs its own line, or linking fails.
template class TAudioEffectFilterBase<eng::AudioChorusFilter>;
template class TAudioEffectFilterBase<eng::AudioEchoFilter>;
template class TAudioEffectFilterBase<eng::AudioReverbFilter>;
template class TAudioEffectFilterBase<eng::AudioLowPassFilter>;
template class TAudioEffectFilterBase<eng::AudioHighPassFilter>;
