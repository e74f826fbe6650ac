/*
 * Turns a hero card into a picture that a flat screen can show. Each static entry creates the
 * template object and runs one of the init methods, which store the card, the callback and the
 * key, build the model and then attach the render texture. LoadModel chooses between the 2D
 * illustration and the 3D army entity; both end up in HeroModelGO, which OnDestroy removes
 * together with the texture. The callback runs inside the entry call, before the caller holds the
 * returned capture. The registration function plugs the same path into the arena and the capture
 * tool.
 */
#include "cards/screens/CardModelPictureCaptureCtrl.h"

#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "cards/CardHeroModel.h"
#include "cards/UnitParts.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "framework/LogicUtils.h"
#include "modes/arena/ArenaModule.h"
#include "presentation/render/ModelEffects.h"
#include "tools/dev/CaptureCardModelCtrl.h"

void CardModelPictureCaptureCtrl::RegisterMembers(eng::rt::ClassBuilder<CardModelPictureCaptureCtrl>& c) {
    c.field("shadowType", &CardModelPictureCaptureCtrl::shadowType);
    c.field("CaptureCamera", &CardModelPictureCaptureCtrl::CaptureCamera);
    c.field("HeroModelArchorGO", &CardModelPictureCaptureCtrl::HeroModelArchorGO);
}

namespace {
// The pointer is borrowed from the card, so use it only while the card is held. Null covers a
// missing card as well as a card without a soldier.
const SoldierBaseModel* CaptureSoldier(const std::shared_ptr<CardHeroModel>& card) {
    return card && card->Soldier ? card->Soldier.get() : nullptr;
}
}  // namespace

// On a null result OnRenderFinish has not been called and will not be, so a caller that counts
// answers has to handle null itself.
std::shared_ptr<CardModelPictureCaptureCtrl> CardModelPictureCaptureCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> cardDetail, const std::string& OnlyId,
    RenderFinish OnRenderFinish, eng::Vec3 cameraPos, int renderTextureSize, bool forceLoadAllAnim) {
    auto capture = LogicUtils::AddHotChild<CardModelPictureCaptureCtrl>(parent, kPath);
    if (!capture) return nullptr;
    capture->Init(std::move(cardDetail), OnlyId, std::move(OnRenderFinish), cameraPos, renderTextureSize,
                  forceLoadAllAnim);
    return capture;
}

// heroModelPos reaches the 3D model alone: LoadModel drops it when the soldier has a 2D
// illustration.
std::shared_ptr<CardModelPictureCaptureCtrl> CardModelPictureCaptureCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> cardDetail, const std::string& OnlyId,
    RenderFinish OnRenderFinish, eng::Vec3 cameraPos, int renderTextureSize, eng::Vec3 heroModelPos,
    bool forceLoadAllAnim) {
    auto capture = LogicUtils::AddHotChild<CardModelPictureCaptureCtrl>(parent, kPath);
    if (!capture) return nullptr;
    capture->Init(std::move(cardDetail), OnlyId, std::move(OnRenderFinish), cameraPos, renderTextureSize,
                  heroModelPos, forceLoadAllAnim);
    return capture;
}

// This path leaves onlyId unset, which is what makes BeginRender use PlayerId as the picture's
// key.
std::shared_ptr<CardModelPictureCaptureCtrl> CardModelPictureCaptureCtrl::ShowSingle(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> cardDetail, RenderFinish OnRenderFinish,
    std::optional<std::string> PlayerId, int size) {
    auto capture = LogicUtils::AddHotChild<CardModelPictureCaptureCtrl>(parent, kPath);
    if (!capture) return nullptr;
    capture->InitSingle(std::move(cardDetail), std::move(OnRenderFinish), std::move(PlayerId), size);
    return capture;
}

void CardModelPictureCaptureCtrl::Init(std::shared_ptr<CardHeroModel> card, std::string OnlyId, RenderFinish onFinish,
                                       eng::Vec3 cameraPos, int renderTextureSize, bool forceLoadAllAnim) {
    // The camera is placed before the model is loaded because ShowHero2D moves it to a spot of its
    // own. In the other order a 2D picture would be framed from cameraPos.
    if (CaptureCamera) CaptureCamera->owner().transform().set_local_position(cameraPos);
    OnRenderFinish = std::move(onFinish);
    onlyId = std::move(OnlyId);
    cardDetail = std::move(card);
    LoadModel(std::nullopt, forceLoadAllAnim);
    // This has to stay the last step: the callback it runs may destroy the capture, so no member
    // may be touched afterwards.
    BeginRender(renderTextureSize);
}

void CardModelPictureCaptureCtrl::Init(std::shared_ptr<CardHeroModel> card, std::string OnlyId, RenderFinish onFinish,
                                       eng::Vec3 cameraPos, int renderTextureSize, eng::Vec3 heroModelPos,
                                       bool forceLoadAllAnim) {
    if (CaptureCamera) CaptureCamera->owner().transform().set_local_position(cameraPos);
    OnRenderFinish = std::move(onFinish);
    onlyId = std::move(OnlyId);
    cardDetail = std::move(card);
    LoadModel(heroModelPos, forceLoadAllAnim);
    BeginRender(renderTextureSize);
}

void CardModelPictureCaptureCtrl::InitSingle(std::shared_ptr<CardHeroModel> card, RenderFinish onFinish,
                                             std::optional<std::string> playerId, int size) {
    OnRenderFinish = std::move(onFinish);
    PlayerId = playerId.value_or("");
    cardDetail = std::move(card);
    LoadModel(std::nullopt, false);
    BeginRender(size);
}

// Goes straight to the 3D model, without the check for a 2D illustration that LoadModel makes.
void CardModelPictureCaptureCtrl::LoadHeroModel(bool forceLoadAllAnim) { Load3D(std::nullopt, forceLoadAllAnim); }

void CardModelPictureCaptureCtrl::LoadHeroModel(eng::Vec3 heroModelPos, bool forceLoadAllAnim) {
    Load3D(heroModelPos, forceLoadAllAnim);
}

void CardModelPictureCaptureCtrl::LoadModel(std::optional<eng::Vec3> heroModelPos, bool forceLoadAllAnim) {
    const SoldierBaseModel* soldier = CaptureSoldier(cardDetail);
    if (soldier && soldier->HasHero2D()) {
        ShowHero2D();
        return;
    }
    Load3D(heroModelPos, forceLoadAllAnim);
}

// A failure here leaves HeroModelGO as it was and returns normally. The init methods then still
// call BeginRender, so the callback gets a texture even when there is no model to draw.
void CardModelPictureCaptureCtrl::Load3D(std::optional<eng::Vec3> heroModelPos, bool forceLoadAllAnim) {
    if (forceLoadAllAnim) eng::log::warning(kForceLoadAllAnimWarning);
    const SoldierBaseModel* soldier = CaptureSoldier(cardDetail);
    if (!cardDetail || !soldier) {
        eng::log::error("model picture: no card or soldier to show");
        return;
    }
    BattleLogic::ArmyFactory::ArmyResult army;
    try {
        army = BattleLogic::ArmyFactory::CreateArmyEntity(*cardDetail, nullptr, forceLoadAllAnim);
    } catch (const std::exception& e) {
        eng::log::error(std::string("model picture: ") + e.what());
        return;
    }
    if (!army || !army->entity) return;
    // Stored before the model is placed, so that OnDestroy can remove it from this point on.
    HeroModelGO = army->entity;
    if (army->locator && army->locator->controller())
        army->locator->controller()->SetAction(BattleLogic::AnimAction::Idle, 1, false);
    eng::Transform& model = HeroModelGO->transform();
    // Parenting comes before the local position, rotation and scale, which are meant relative to
    // the anchor.
    if (HeroModelArchorGO) model.set_parent(&HeroModelArchorGO->transform(), false);
    // A given position replaces the default as a whole; the soldier's height is not added to it.
    // With a height of 1.5 and no position the model stands at (0, 1.5, 0).
    model.set_local_position(heroModelPos.value_or(eng::Vec3{0, soldier->ModelPositionYInCardGroup, 0}));
    model.set_local_rotation(eng::quat_from_euler({0, 180, 0}));
    model.set_local_scale(soldier->ModelScaleInCardGroup);
    if (shadowType == ShadowType::RealTime) ShadowCtrl::ShowPlanarShadow(*HeroModelGO);
}

void CardModelPictureCaptureCtrl::ShowHero2D() {
    const SoldierBaseModel* soldier = CaptureSoldier(cardDetail);
    if (!soldier) return;
    // Model2DPath is relative and has no extension: "a/b" loads "BuildOut/Hero_2D/a/b.prefab".
    HeroModelGO = LogicUtils::CreatePrefab(std::string(kHero2DRoot) + soldier->Model2DPath + ".prefab");
    if (CaptureCamera) {
        CaptureCamera->owner().transform().set_local_position(k2DCameraPos);
        // Templates carry no lens of their own yet: the capture's camera takes one.
        CaptureCamera->owner().require<eng::PerspectiveCamera>().field_of_view = k2DFieldOfView;
    }
    // The model is parented and scaled a frame later, so on return from here it is not yet under
    // the anchor.
    if (HeroModelGO) StartCoroutine(SetParent());
}

eng::Routine CardModelPictureCaptureCtrl::SetParent() {
    co_await eng::next_frame();
    const SoldierBaseModel* soldier = CaptureSoldier(cardDetail);
    // The model or the card's soldier may have gone during the awaited frame, so both are checked
    // again.
    if (!HeroModelGO || !soldier) co_return;
    eng::Transform& model = HeroModelGO->transform();
    if (HeroModelArchorGO) model.set_parent(&HeroModelArchorGO->transform(), false);
    model.set_local_position({0, soldier->ModelPositionYInCardGroup, 0});
    model.set_local_scale(soldier->ModelScaleInCardGroup);
    if (shadowType == ShadowType::RealTime) ShadowCtrl::ShowPlanarShadow(*HeroModelGO);
}

void CardModelPictureCaptureCtrl::BeginRender(int size) {
    renderTexture = eng::RenderTexture::get_temporary(size, size, kDepthBits, eng::RenderTextureFormat::ARGB32);
    // The camera gets only a reference; the renderTexture member holds the texture until OnDestroy
    // returns it.
    if (CaptureCamera) CaptureCamera->target_texture = eng::Ref<eng::RenderTexture>(renderTexture.get());
    if (!OnRenderFinish) return;
    // A copy: the callback may destroy this capture.
    const RenderFinish callback = OnRenderFinish;
    // An onlyId that is set but empty still wins over PlayerId, because value_or asks only whether
    // it is set.
    callback(Pictures{{onlyId.value_or(PlayerId), renderTexture}});
}

void CardModelPictureCaptureCtrl::OnDestroy() {
    if (renderTexture) {
        // The camera lets go of the texture before the pool gets it back. Otherwise it could go on
        // drawing into a texture already lent to someone else.
        if (CaptureCamera) CaptureCamera->target_texture = {};
        eng::RenderTexture::release_temporary(renderTexture.get());
        renderTexture.reset();
    }
    // The model needs its own removal, since it may not be a child of the capture: a 2D
    // illustration is parented a frame late, and without an anchor no model is parented at all.
    if (HeroModelGO) eng::destroy_now(*HeroModelGO);
    HeroModelGO = {};
}

// Fills static hooks, so it has to run before the arena or the tool starts a capture.
void RegisterCardModelPictureCapture() {
    ArenaModule::StartPictureCapture = [](eng::Transform* container, std::shared_ptr<CardHeroModel> hero,
                                          const std::string& id, eng::Vec3 cameraPos, int textureSize,
                                          bool forceLoadAllAnim, std::function<void(const ArenaModule::Pictures&)> report)
        -> eng::Ref<eng::SceneObject> {
        auto capture = CardModelPictureCaptureCtrl::Show(container, std::move(hero), id, report, cameraPos, textureSize,
                                                         forceLoadAllAnim);
        if (!capture) {
            // Nothing will report for it: the arena still counts it.
            if (report) report({});
            return {};
        }
        return capture->gameObject;
    };
    using ToolPictures = CaptureCardModelCtrl::Pictures;
    CaptureCardModelCtrl::StartCapture = [](eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                            const std::string& id, eng::Vec3 cameraPos, int textureSize,
                                            bool loadAllAnim, std::function<void(const ToolPictures&)> onRenderFinish) {
        auto capture = CardModelPictureCaptureCtrl::Show(parent, std::move(hero), id, std::move(onRenderFinish),
                                                         cameraPos, textureSize, loadAllAnim);
        // Unlike the arena hook, a failed start is shown only by the empty result; onRenderFinish
        // is not called.
        if (!capture) return CaptureCardModelCtrl::CaptureObject{};
        return CaptureCardModelCtrl::CaptureObject{capture->gameObject, capture->CaptureCamera,
                                                   capture->HeroModelArchorGO};
    };
}
