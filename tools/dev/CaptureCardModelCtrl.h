#pragma once
// The capture tool's model view: the owned cards as a list text, the chosen
// card's model rendered by a capture object of its own into a 512 x 512
// texture with the stone-statue look, turned by drags, its camera moved in
// steps, and the picture saved as a PNG named after the card's config id.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/routine.h"
#include "engine/ui/camera.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"
#include "presentation/render/ModelEffects.h"

class CardHeroModel;
namespace BattleLogic {
class HeroServiceLocator;
}

class CaptureCardModelCtrl : public HotBehaviour {
    ZR_CLASS(CaptureCardModelCtrl, HotBehaviour, "CaptureCardModelCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/CaptureCardModel";
    static constexpr eng::Vec3 kCameraPos{0, 120, -280};
    static constexpr int kTextureSize = 512;
    static constexpr float kModelScale = 100;
    static constexpr float kNearClip = 10;
    static constexpr float kBurnSpeed = 4;
    static constexpr float kDegreesPerPixel = -0.3f;
    static constexpr float kToastSeconds = 1.7f;
    static constexpr int kSavedText = 891;

    using Pictures = std::map<std::string, std::shared_ptr<eng::RenderTexture>>;
    // The parts of a capture object the view drives. Destroying `root` gives
    // its texture back and takes the model along.
    struct CaptureObject {
        eng::Ref<eng::SceneObject> root;
        eng::Ref<eng::Camera> camera;
        eng::Ref<eng::SceneObject> modelAnchor;
    };
    // Makes a capture object of `hero` under `parent`, its picture handed to
    // `onRenderFinish` under `id`; the card screens register it at start-up.
    using CaptureStart = std::function<CaptureObject(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                                     const std::string& id, eng::Vec3 cameraPos, int textureSize,
                                                     bool loadAllAnim, std::function<void(const Pictures&)> onRenderFinish)>;
    static inline CaptureStart StartCapture;

    using ListReady = std::function<void(const std::string& listText)>;

    // A view under `parent`, set up; none when the template is missing.
    static std::shared_ptr<CaptureCardModelCtrl> ShowCaptureCardModel(eng::Transform* parent, ListReady callback);
    void Init(ListReady callback);

    // The shown card's config id as text (empty without a card).
    std::string HeroCardId() const;
    const std::shared_ptr<BattleLogic::HeroServiceLocator>& locater() const { return _locater; }
    const std::shared_ptr<CardHeroModel>& hero() const { return _hero; }
    const CaptureObject& captureObject() const { return _cardModelPictureCaptureCtrl; }

    // Nothing for the card already shown; else the old model dissolves first
    // when the option is on, then the new one is made a frame later.
    void ShowHeroModel(std::shared_ptr<CardHeroModel> hero);
    // The listed card of that id, `loadOk` run once its model is ready; an id
    // not listed changes nothing.
    void LoadNewModel(const std::string& id, std::function<void()> loadOk);
    // The shown picture as "<folder>/model_<cardId>[_shadow].png"; false (and
    // no toast) when there is no picture or the file cannot be written.
    bool SaveTexture(int cardId, bool shadow);
    void MoveCaera(eng::Vec3 pos);
    // The first model under the capture object's anchor, placed and turned.
    void RefreshPos(eng::Vec3 heroModelPos, eng::Vec3 heroModelRotation);
    void ChangeRenderMode(RenderType type);
    void RefreshData(std::shared_ptr<CardHeroModel> hero);
    void RevertModelAnchorPos(eng::Vec3 pos);
    void ModelOnPointerEnter(eng::SceneObject* dragGO);
    void ModelOnPointerExit(eng::SceneObject* dragGO);
    void OnDragModel(const eng::PointerEventData& data);

    // ---- set on the template
    eng::Ref<eng::SceneObject> heroModelAnchor, GoExtInfo, HeroModelGO, DragArea;
    eng::Ref<eng::RawImage> heroImage;

    // ---- state
    std::vector<std::shared_ptr<CardHeroModel>> cardHeroModelList;
    std::map<std::string, std::shared_ptr<CardHeroModel>> _cardModelDic;

protected:
    void OnDestroy();

private:
    void CreateHeroModel();
    eng::Routine ShowModel();
    void OnRenderFinish(const Pictures& pictures);

    std::shared_ptr<CardHeroModel> _hero;
    eng::Ref<eng::SceneObject> _heroModelObj;
    eng::Vec3 _heroModelPos{};
    eng::Vec3 _heroModelRotation{};
    std::function<void()> _loadOk;
    CaptureObject _cardModelPictureCaptureCtrl;
    std::shared_ptr<ModelRenderCtrl> _modelRenderCtrl;
    std::shared_ptr<BattleLogic::HeroServiceLocator> _locater;
    eng::RoutineHandle _modelRoutine;
};
