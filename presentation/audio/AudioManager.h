#pragma once
// The game's sound calls: clip assets load asynchronously by path (".asset"
// appended to a path without an extension; a file name that is empty or "0"
// names no sound) and play through Bar as 2D, 3D or UI-placed sounds or as
// music; the settings screen's two switches (music, effects) mute groups and
// are stored.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presentation/audio/Tamblo.h"

class AudioManager {
public:
    AudioManager() = delete;
    using ClipCallback = std::function<void(TAudioClip*)>;
    using VoiceCallback = std::function<void(TAudioSource*)>;

    // Music: the BGM group is not muted. Writing mutes or unmutes it and saves.
    static bool enableBGM();
    static void set_enableBGM(bool on);
    // Effects: the Effect group is not muted. Writing sets the Effect and UI
    // groups together and saves both.
    static bool enableEffect();
    static void set_enableEffect(bool on);
    // Music plays or a clip load is in flight.
    static bool InPlaying();
    // Some clip load is in flight (every load counts, so a finished one does
    // not hide another).
    static bool IsLoadingClip();

    // `callback` gets a clip that holds an engine clip (none at once for a path
    // that names no sound); a failed load is logged and never calls back.
    static void LoadClipAsync(const std::string& path, ClipCallback callback);
    // The callbacks below get the voice, or none when nothing plays; a failed
    // load never calls back. Caller's effects come first, the placement last.
    static void PlayClip(const std::string& clipPath, VoiceCallback callback = {}, const TAudioEffects& effects = {});
    static void PlayClip3D(const std::string& clipPath, eng::Transform& trans, float spatialBlend = 1,
                           VoiceCallback callback = {}, const TAudioEffects& effects = {});
    static void PlayClip3D(TAudioClip* clip, eng::Transform& trans, float spatialBlend = 1, VoiceCallback callback = {},
                           const TAudioEffects& effects = {});
    static void PlayClip3D(const std::string& clipPath, eng::Vec3 position, float spatialBlend = 1,
                           VoiceCallback callback = {}, const TAudioEffects& effects = {});
    // Placed by the UI rule around the user's listener, seen through the UI
    // root's default camera.
    static void PlayClipUI3D(const std::string& clipPath, eng::Transform& trans, float spatialBlend = 0.5f,
                             float minRolloff = 0.3f, VoiceCallback callback = {}, const TAudioEffects& effects = {});
    // While music plays the old track fades out over 0.5 s and the new one
    // fades in over 1.5 s after 0.5 s; else the new one fades in over 0.5 s.
    static void PlayBGM(const std::string& clipPath, bool fromLastPosition);
    static void PlayBGM(TAudioClip* clip, bool fromLastPosition);
    static void StopBGM();
    // The unscaled time of the last failed music load (negative: none).
    static double LastFailedBGMLoad();
    // `origin` followed by `effects`.
    static TAudioEffects Join(const TAudioEffects& origin, const TAudioEffects& effects);

    // The clip asset a sound path names (".asset" appended without an
    // extension), or none for a path that names no sound.
    static std::optional<std::string> ClipAssetPath(const std::string& path);

private:
    static void Load(const std::string& path, ClipCallback callback, std::function<void()> failed);
};
