/*
 * Plays sound effects and background music given by asset path or by loaded clip, and keeps the
 * mute switches of the audio groups. Path requests go through Load, which turns the path into an
 * asset name, loads it asynchronously and hands the clip to a callback that starts playback
 * through Bar. A voice is therefore reported by callback, not returned. The loads share one record
 * that counts those still running and keeps the time of the last failed music load.
 */
#include "presentation/audio/AudioManager.h"

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "presentation/PresentationHooks.h"

namespace {
// inFlight rises before a load is requested and falls when its result arrives or the request
// throws. failedBGM stays -1 until a music load fails, and a later success does not clear it.
struct LoadState {
    int inFlight = 0;
    double failedBGM = -1;
};
LoadState& loads() { return eng::reset_static<LoadState>(); }
}  // namespace

bool AudioManager::IsLoadingClip() { return loads().inFlight > 0; }

// True from the moment a load is requested, so there is no silent gap between asking for music and
// hearing it. The count covers effect clips too, so a loading effect also makes this true.
bool AudioManager::InPlaying() { return Bar::IsPlayingBGM() || IsLoadingClip(); }

double AudioManager::LastFailedBGMLoad() { return loads().failedBGM; }

bool AudioManager::enableBGM() {
    TAudioGroup* g = Bar::GetGroup(AudioGroupTag::BGM);
    // A group that does not exist reads as disabled.
    return g && !g->mute();
}

void AudioManager::set_enableBGM(bool on) {
    if (TAudioGroup* g = Bar::GetGroup(AudioGroupTag::BGM)) g->set_mute(!on);
    // The setting is stored even when the group does not exist.
    TSettings::SetMute(AudioGroupTag::BGM, !on);
    TSettings::SaveSettings();
}

bool AudioManager::enableEffect() {
    TAudioGroup* g = Bar::GetGroup(AudioGroupTag::Effect);
    return g && !g->mute();
}

void AudioManager::set_enableEffect(bool on) {
    // Effect and UI sounds share this one switch, while enableEffect reads the Effect group alone.
    for (AudioGroupTag tag : {AudioGroupTag::Effect, AudioGroupTag::UI}) {
        if (TAudioGroup* g = Bar::GetGroup(tag)) g->set_mute(!on);
        TSettings::SetMute(tag, !on);
    }
    TSettings::SaveSettings();
}

// A path with an extension is kept as it is, unless its stem is empty or "0", which means no clip:
// "0.asset" gives none. A path without one gets ".asset" added, so "hit" becomes "hit.asset".
std::optional<std::string> AudioManager::ClipAssetPath(const std::string& path) {
    if (!eng::assets::extension_of(path).empty()) {
        std::string stem = eng::assets::stem_of(path);
        if (stem.empty() || stem == "0") return std::nullopt;
        return path;
    }
    if (path.empty()) return std::nullopt;
    return path + ".asset";
}

// A path that names no clip calls the callback at once with null and does not count as a failure.
// A load that fails logs an error and calls only `failed`, so the callback does not run then.
void AudioManager::Load(const std::string& path, ClipCallback callback, std::function<void()> failed) {
    TAudioClip::RegisterAssetKind();
    std::optional<std::string> named = ClipAssetPath(path);
    if (!named) {
        if (callback) callback(nullptr);
        return;
    }
    const std::string p = *named;
    ++loads().inFlight;
    try {
        ZRResources::LoadAsync(
            p, &eng::rt::type_of<TAudioClip>(),
            [p, callback, failed](eng::Ref<eng::Object> asset) {
                // Lowered before either callback runs, so code called from here no longer sees
                // this load as running.
                --loads().inFlight;
                if (!asset) {
                    eng::log::error("TAudioClip资源加载失败：Path: " + p);
                    if (failed) failed();
                    return;
                }
                auto* clip = dynamic_cast<TAudioClip*>(asset.get());
                // The asset may be of another type, or a TAudioClip with no clip set; both count
                // as failed loads.
                if (!clip || !clip->clip()) {
                    eng::log::error("TAudioClip资源加载失败：资源不存在 or Clip设置为空引用！ Path: " + p);
                    if (failed) failed();
                    return;
                }
                if (callback) callback(clip);
            },
            true);
    } catch (...) {
        // A load that never started has nothing in flight.
        --loads().inFlight;
        throw;
    }
}

void AudioManager::LoadClipAsync(const std::string& path, ClipCallback callback) { Load(path, std::move(callback), {}); }

void AudioManager::PlayClip(const std::string& clipPath, VoiceCallback callback, const TAudioEffects& effects) {
    LoadClipAsync(clipPath, [callback, effects](TAudioClip* clip) {
        TAudioSource* voice = clip ? Bar::PlayEffect(clip, effects) : nullptr;
        if (callback) callback(voice);
    });
}

void AudioManager::PlayClip3D(const std::string& clipPath, eng::Transform& trans, float spatialBlend,
                              VoiceCallback callback, const TAudioEffects& effects) {
    // Held as a Ref because the load may finish much later. If it yields no transform by then,
    // nothing plays and the callback gets null.
    eng::Ref<eng::Transform> follow(trans);
    LoadClipAsync(clipPath, [follow, spatialBlend, callback, effects](TAudioClip* clip) {
        TAudioSource* voice = nullptr;
        if (clip)
            if (eng::Transform* t = follow.get())
                voice = Bar::PlayEffect(clip, Join(effects, {Bar::Effect3D(*t, spatialBlend, 0)}));
        if (callback) callback(voice);
    });
}

void AudioManager::PlayClip3D(TAudioClip* clip, eng::Transform& trans, float spatialBlend, VoiceCallback callback,
                              const TAudioEffects& effects) {
    TAudioSource* voice = Bar::PlayEffect(clip, Join(effects, {Bar::Effect3D(trans, spatialBlend, 0)}));
    if (callback) callback(voice);
}

void AudioManager::PlayClip3D(const std::string& clipPath, eng::Vec3 position, float spatialBlend,
                              VoiceCallback callback, const TAudioEffects& effects) {
    LoadClipAsync(clipPath, [position, spatialBlend, callback, effects](TAudioClip* clip) {
        TAudioSource* voice = clip ? Bar::PlayEffect(clip, Join(effects, {Bar::Effect3D(position, spatialBlend, 0)}))
                                   : nullptr;
        if (callback) callback(voice);
    });
}

void AudioManager::PlayClipUI3D(const std::string& clipPath, eng::Transform& trans, float spatialBlend,
                                float minRolloff, VoiceCallback callback, const TAudioEffects& effects) {
    eng::Ref<eng::Transform> at(trans);
    LoadClipAsync(clipPath, [at, spatialBlend, minRolloff, callback, effects](TAudioClip* clip) {
        // The camera is looked up when the clip arrives, not when the sound was requested.
        eng::Camera* camera = PresentationHooks::inst().uiCamera();
        TAudioEffects placed = effects;
        // Without the transform the sound still plays, with only the caller's effects, unlike
        // PlayClip3D.
        if (eng::Transform* t = at.get()) placed = Join(effects, {Bar::EffectUI3D(*t, camera, spatialBlend, minRolloff)});
        TAudioSource* voice = Bar::PlayEffect(clip, placed);
        if (callback) callback(voice);
    });
}

void AudioManager::PlayBGM(const std::string& clipPath, bool fromLastPosition) {
    // Only a real load failure stamps the time; unscaled time keeps it independent of the game's
    // time scale.
    Load(clipPath, [fromLastPosition](TAudioClip* clip) { PlayBGM(clip, fromLastPosition); },
         [] { loads().failedBGM = eng::Time::unscaled_time_double(); });
}

void AudioManager::PlayBGM(TAudioClip* clip, bool fromLastPosition) {
    // Music already playing changes both ranges: the last one becomes the same {0, 0.5} that
    // StopBGM passes, and the new clip's range starts at 0.5 instead of 0. With nothing playing,
    // the last range is empty.
    if (Bar::IsPlayingBGM()) Bar::PlayBGM(clip, fromLastPosition, {0.5f, 1.5f}, {0, 0.5f});
    else Bar::PlayBGM(clip, fromLastPosition, {0, 0.5f}, {0, 0});
}

void AudioManager::StopBGM() { Bar::StopBGM({0, 0.5f}); }

// The caller's effects come first and the added ones after them: two joined with one gives three,
// the added one last. The result is a new list, so the caller's own stays unchanged.
TAudioEffects AudioManager::Join(const TAudioEffects& origin, const TAudioEffects& effects) {
    if (origin.empty()) return effects;
    if (effects.empty()) return origin;
    TAudioEffects out = origin;
    out.insert(out.end(), effects.begin(), effects.end());
    return out;
}
