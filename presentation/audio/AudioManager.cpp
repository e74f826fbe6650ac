#include "presentation/audio/AudioManager.h"

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
struct LoadingFlag {
    bool loading = false;
};
}  // namespace

bool AudioManager::IsLoadingClip() { return eng::reset_static<LoadingFlag>().loading; }

std::optional<std::string> AudioManager::ClipAssetPath(const std::string& path) {
    if (!eng::assets::extension_of(path).empty()) {
        std::string stem = eng::assets::stem_of(path);
        if (stem.empty() || stem == "0") return std::nullopt;
        return path;
    }
    if (path.empty()) return std::nullopt;
    return path + ".asset";
}

void AudioManager::LoadClipAsync(const std::string& path, ClipCallback callback) {
    TAudioClip::RegisterAssetKind();
    std::optional<std::string> named = ClipAssetPath(path);
    if (!named) {
        if (callback) callback(nullptr);
        return;
    }
    const std::string p = *named;
    eng::reset_static<LoadingFlag>().loading = true;
    ZRResources::LoadAsync(
        p, &eng::rt::type_of<TAudioClip>(),
        [p, callback](eng::Ref<eng::Object> asset) {
            eng::reset_static<LoadingFlag>().loading = false;
            if (!asset) {
                eng::log::error("TAudioClip资源加载失败：Path: " + p);
                return;
            }
            auto* clip = dynamic_cast<TAudioClip*>(asset.get());
            if (!clip || !clip->clip()) {
                eng::log::error("TAudioClip资源加载失败：资源不存在 or Clip设置为空引用！ Path: " + p);
                return;
            }
            if (callback) callback(clip);
        },
        true);
}

void AudioManager::PlayClip(const std::string& clipPath, VoiceCallback callback, const TAudioEffects& effects) {
    LoadClipAsync(clipPath, [callback, effects](TAudioClip* clip) {
        TAudioSource* voice = clip ? Bar::PlayEffect(clip, effects) : nullptr;
        if (callback) callback(voice);
    });
}
