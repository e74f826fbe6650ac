#pragma once
// The story panels of the battle view: a video cut-scene that pauses the
// battle clock while it plays, and a picture plate shown for a while.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/ui/widgets.h"
#include "engine/video.h"
#include "ui/core/UIBase.h"

namespace BattleLogic {

class PlayCGComp : public UIBase {
    ZR_CLASS(PlayCGComp, UIBase, "BattleLogic.PlayCGComp")

public:
    static constexpr const char* ResPath = "BuildOut/MP4/";
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/PlayCGComp.prefab";
    static constexpr const char* kPauseTag = "PlayCG";

    // None when the template is missing (warned).
    static std::shared_ptr<PlayCGComp> Create(eng::Transform* parent);

    // A missing clip is logged and ends at once: no pause, the callback called.
    void LoadAndAutoPlay(const std::string& resName, std::function<void()> finishCallBack = {});
    void OnPrepareComplete(eng::VideoPlayer& player);
    void OnVideoFinish(eng::VideoPlayer& player);
    void StopVideo();

    eng::Ref<eng::VideoPlayer> videoPlayer;
    eng::Ref<eng::RawImage> renderRI;
    eng::Ref<eng::AudioSource> audioSource;
    // The current video's target; released when the video stops and before the next load.
    std::shared_ptr<eng::RenderTexture> renderTexture() const { return _renderTexture; }

private:
    void OnEnable();
    void OnDisable();
    void OnDestroy() { ReleaseTexture(); }
    void ReleaseTexture();

    std::shared_ptr<eng::RenderTexture> _renderTexture;
    std::function<void()> _onCompleteCB;
};

class PlayPlateComp : public UIBase {
    ZR_CLASS(PlayPlateComp, UIBase, "BattleLogic.PlayPlateComp")

public:
    static constexpr const char* ResPath = "Plate/";
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/PlayPlateComp.prefab";

    static std::shared_ptr<PlayPlateComp> Create(eng::Transform* parent);

    // Shows the picture at `pos` and hides the plate `duration` seconds of game time later.
    void LoadAndPlay(const std::string& resName, eng::Vec3 pos, float duration);

    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::RawImage> rimgPlate;
};

}  // namespace BattleLogic
