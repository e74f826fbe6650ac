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

void AudioManager::LoadClipAsync(const std::string& path, ClipCallback callback) {
    TAudioClip::RegisterAssetKind();
    std::string p = path;
    if (!eng::assets::extension_of(p).empty()) {
        std::string stem = eng::assets::stem_of(p);
        if (stem.empty() || stem == "0") {
            if (callback) callback(nullptr);
            return;
        }
    } else {
        if (p.empty()) {
            if (callback) callback(nullptr);
            return;
        }
        p += ".asset";
    }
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
