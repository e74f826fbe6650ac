#pragma once
// The model picture of a hero card for flat UI: the capture template builds
// the card's model (or its 2D illustration) in front of a camera of its own,
// which draws into a square temporary render texture for as long as the
// capture lives. The texture is handed back at once, before anything was
// drawn; it fills from the next drawn frame. Destroying the capture's object
// gives the texture back to the pool and destroys the model. Every screen
// that shows a live model picture uses this one class.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/render_texture.h"
#include "engine/routine.h"
#include "engine/ui/camera.h"
#include "framework/HotBehaviour.h"

class CardHeroModel;

// Whether the captured model gets the planar shadow.
enum class ShadowType : int32_t { RealTime = 0, BlobShadow = 1 };

template <>
struct eng::rt::EnumNames<ShadowType> {
    static std::string full_name() { return "ShadowType"; }
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"RealTime", 0}, {"BlobShadow", 1}}; }
};

class CardModelPictureCaptureCtrl : public HotBehaviour {
    ZR_CLASS(CardModelPictureCaptureCtrl, HotBehaviour, "CardModelPictureCaptureCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardModelPictureCapture";
    static constexpr const char* kHero2DRoot = "BuildOut/Hero_2D/";
    static constexpr const char* kForceLoadAllAnimWarning = "注意,只有在石化界面截图工具场景中才会使用到ForceLoadAllAnim!";
    static constexpr eng::Vec3 k2DCameraPos{-4, 264.8f, -238};
    static constexpr float k2DFieldOfView = 37;
    static constexpr int kDepthBits = 24;

    // The picture by its key: exactly one entry.
    using Pictures = std::map<std::string, std::shared_ptr<eng::RenderTexture>>;
    using RenderFinish = std::function<void(const Pictures&)>;

    // A capture under `parent`, its camera at `cameraPos`, the model at
    // (0, the soldier's card-group height, 0) or at `heroModelPos`; the
    // picture is handed back under `OnlyId`. None when the template is
    // missing (reported by the loader).
    static std::shared_ptr<CardModelPictureCaptureCtrl> Show(eng::Transform* parent,
                                                             std::shared_ptr<CardHeroModel> cardDetail,
                                                             const std::string& OnlyId, RenderFinish OnRenderFinish,
                                                             eng::Vec3 cameraPos, int renderTextureSize,
                                                             bool forceLoadAllAnim);
    static std::shared_ptr<CardModelPictureCaptureCtrl> Show(eng::Transform* parent,
                                                             std::shared_ptr<CardHeroModel> cardDetail,
                                                             const std::string& OnlyId, RenderFinish OnRenderFinish,
                                                             eng::Vec3 cameraPos, int renderTextureSize,
                                                             eng::Vec3 heroModelPos, bool forceLoadAllAnim);
    // The camera where the template puts it; the picture under `PlayerId`
    // (the empty text when none is given).
    static std::shared_ptr<CardModelPictureCaptureCtrl> ShowSingle(eng::Transform* parent,
                                                                   std::shared_ptr<CardHeroModel> cardDetail,
                                                                   RenderFinish OnRenderFinish,
                                                                   std::optional<std::string> PlayerId, int size);

    void Init(std::shared_ptr<CardHeroModel> card, std::string OnlyId, RenderFinish onFinish, eng::Vec3 cameraPos,
              int renderTextureSize, bool forceLoadAllAnim);
    void Init(std::shared_ptr<CardHeroModel> card, std::string OnlyId, RenderFinish onFinish, eng::Vec3 cameraPos,
              int renderTextureSize, eng::Vec3 heroModelPos, bool forceLoadAllAnim);
    void InitSingle(std::shared_ptr<CardHeroModel> card, RenderFinish onFinish, std::optional<std::string> playerId,
                    int size);
    void LoadHeroModel(bool forceLoadAllAnim);
    void LoadHeroModel(eng::Vec3 heroModelPos, bool forceLoadAllAnim);
    void ShowHero2D();
    void BeginRender(int size);

    // ---- set on the template
    ShadowType shadowType = ShadowType::RealTime;
    eng::Ref<eng::Camera> CaptureCamera;
    eng::Ref<eng::SceneObject> HeroModelArchorGO;

    // ---- state
    eng::Ref<eng::SceneObject> HeroModelGO;
    std::shared_ptr<eng::RenderTexture> renderTexture;
    std::shared_ptr<CardHeroModel> cardDetail;
    RenderFinish OnRenderFinish;
    std::optional<std::string> onlyId;
    std::string PlayerId;

protected:
    void OnDestroy();

private:
    void LoadModel(std::optional<eng::Vec3> heroModelPos, bool forceLoadAllAnim);
    void Load3D(std::optional<eng::Vec3> heroModelPos, bool forceLoadAllAnim);
    // Parents the 2D illustration one frame after it was made.
    eng::Routine SetParent();
};

// Hands the capture to the screens below that start it (the arena's pictures).
void RegisterCardModelPictureCapture();
