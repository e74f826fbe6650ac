#pragma once
// The game's sound calls by asset path: the clip asset loads asynchronously
// (".asset" appended to a path without an extension) and plays through Bar.
// A path whose file name is empty or "0" names no sound.
#include <functional>
#include <optional>
#include <string>

#include "presentation/audio/Tamblo.h"

class AudioManager {
public:
    AudioManager() = delete;
    using ClipCallback = std::function<void(TAudioClip*)>;
    using VoiceCallback = std::function<void(TAudioSource*)>;

    // Loads the clip and plays it in its own group; `callback` gets the voice,
    // or none when nothing plays. A failed load logs and never calls back.
    static void PlayClip(const std::string& clipPath, VoiceCallback callback = {}, const TAudioEffects& effects = {});
    // `callback` gets a clip that holds an engine clip; failures are logged.
    static void LoadClipAsync(const std::string& path, ClipCallback callback);
    static bool IsLoadingClip();
    // The clip asset a sound path names (".asset" appended without an
    // extension), or none for a path that names no sound.
    static std::optional<std::string> ClipAssetPath(const std::string& path);
};
