/*
 * Shows one card's model as a live picture and swaps it for another on request. Init lists the
 * cards and shows the first; ShowHeroModel then replaces the model at once or after a burn. Either
 * way CreateHeroModel tears down the old capture object and starts ShowModel, which builds the
 * next one a frame later through StartCapture. The finished picture comes back through
 * OnRenderFinish into heroImage, and SaveTexture reads it from there. The capture object, locater
 * and render control belong to the current model, so they are null between two models and users
 * check them first.
 */
#include "tools/dev/CaptureCardModelCtrl.h"

#include <utility>

#include "app/state/ClientSettings.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/CardDropHighlight.h"
#include "cards/CardEnums.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/UnitParts.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "engine/png.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilFile.h"
#include "tools/dev/switches/Options.h"
#include "ui/alerts/AlertManager.h"
#include "ui/events/InputForwarders.h"

void CaptureCardModelCtrl::RegisterMembers(eng::rt::ClassBuilder<CaptureCardModelCtrl>& c) {
    c.field("heroModelAnchor", &CaptureCardModelCtrl::heroModelAnchor);
    c.field("GoExtInfo", &CaptureCardModelCtrl::GoExtInfo);
    c.field("HeroModelGO", &CaptureCardModelCtrl::HeroModelGO);
    c.field("heroImage", &CaptureCardModelCtrl::heroImage);
    c.field("DragArea", &CaptureCardModelCtrl::DragArea);
}

namespace {

// A missing options object counts as on; only an existing one with the switch off turns the
// dissolve off.
bool CaptureDissolveOn() {
    const std::shared_ptr<Options> options = Options::inst();
    return !options || options->UseModelDissolveEffect;
}

}  // namespace

// `callback` runs inside this call, before the caller holds the returned view, so it must not rely
// on that pointer. Without a view it is not run.
std::shared_ptr<CaptureCardModelCtrl> CaptureCardModelCtrl::ShowCaptureCardModel(eng::Transform* parent,
                                                                                  ListReady callback) {
    auto view = LogicUtils::AddHotChild<CaptureCardModelCtrl>(parent, kPath);
    if (view) view->Init(std::move(callback));
    return view;
}

// The drag handler and the later callbacks hold the view weakly, so a handler that outlives the
// view finds nothing to act on.
void CaptureCardModelCtrl::Init(ListReady callback) {
    std::weak_ptr<CaptureCardModelCtrl> weak = std::static_pointer_cast<CaptureCardModelCtrl>(shared_from_this());
    if (DragArea)
        ForwardDragsLettingHitsThrough(*DragArea, [weak](eng::PointerEventData& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnDragModel(data);
        });

    cardHeroModelList.clear();
    _cardModelDic.clear();
    if (auto cards = Modules::CardModule())
        for (const auto& [pcid, card] : cards->dicAllCards())
            if (card) cardHeroModelList.push_back(card);
    std::string list;
    // Three cards to a line: the break comes before index 3, 6 and so on, so 7 cards give lines of
    // 3, 3 and 1. The map is keyed by the config id as text; of two cards with the same id both
    // are listed, but the later one is found by LoadNewModel.
    for (size_t i = 0; i < cardHeroModelList.size(); ++i) {
        const auto& card = cardHeroModelList[i];
        if (i > 0 && i % 3 == 0) list += "\n";
        list += card->name() + ":" + std::to_string(card->card_id) + "    ";
        _cardModelDic[std::to_string(card->card_id)] = card;
    }
    if (callback) callback(list);
    if (!cardHeroModelList.empty()) ShowHeroModel(cardHeroModelList.front());
}

std::string CaptureCardModelCtrl::HeroCardId() const { return _hero ? std::to_string(_hero->card_id) : std::string(); }

// The comparison is by object, not by config id. _hero changes before any burn because
// CreateHeroModel and ShowModel take the card from the member, not from an argument.
void CaptureCardModelCtrl::ShowHeroModel(std::shared_ptr<CardHeroModel> hero) {
    if (!hero || hero == _hero) return;
    _hero = std::move(hero);
    // The burn needs a model to act on. The first show has no capture object and a 2D hero leaves
    // _locater null, so both go straight to the new model.
    if (!_cardModelPictureCaptureCtrl.root || !CaptureDissolveOn() || !_locater || !_locater->gameObject) {
        CreateHeroModel();
        return;
    }
    // Takes off a look that ModelOnPointerEnter may have set, before the burn begins.
    ChangeRenderMode(RenderType::DEFAULT);
    eng::SceneObject& model = *_locater->gameObject;
    auto melt = HotGameObjectExt::GetHotComponent<ModelMeltCtrl>(model);
    if (!melt || IsNone(melt)) melt = HotGameObjectExt::AddHotComponent<ModelMeltCtrl>(model);
    if (!melt) {
        CreateHeroModel();
        return;
    }
    // The melt lives inside the capture object: a view gone before the burn
    // ends takes both along, so a late completion makes nothing.
    std::weak_ptr<CaptureCardModelCtrl> weak = std::static_pointer_cast<CaptureCardModelCtrl>(shared_from_this());
    melt->SetEdgeColor({1, 0, 0, 1});
    melt->StartBurn([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->CreateHeroModel();
    });
    melt->speed = kBurnSpeed;
}

// The id must match the decimal text of a listed card exactly: "012" does not find card 12.
// `loadOk` is stored before the show because ShowModel reads it from the member when it ends.
void CaptureCardModelCtrl::LoadNewModel(const std::string& id, std::function<void()> loadOk) {
    const auto found = _cardModelDic.find(id);
    if (found == _cardModelDic.end()) return;
    _loadOk = std::move(loadOk);
    ShowHeroModel(found->second);
}

// Destroys the old objects first and clears every reference to them after, so nothing reaches a
// destroyed model during the frame before ShowModel builds the next.
void CaptureCardModelCtrl::CreateHeroModel() {
    if (_modelRenderCtrl && !IsNone(_modelRenderCtrl) && _modelRenderCtrl->gameObject)
        eng::destroy_now(*_modelRenderCtrl->gameObject);
    if (_cardModelPictureCaptureCtrl.root) eng::destroy_now(*_cardModelPictureCaptureCtrl.root);
    _cardModelPictureCaptureCtrl = {};
    _modelRenderCtrl.reset();
    _locater.reset();
    // Cleared so that the next drag picks up the new capture object's anchor.
    _heroModelObj = {};
    // A routine still waiting for its frame is stopped. Two calls within one frame therefore build
    // one capture object, for the later card, instead of two.
    StopCoroutine(_modelRoutine);
    _modelRoutine = StartCoroutine(ShowModel());
}

// Every step after the wait reads the members afresh, so the card shown is the one held when the
// frame comes. On an early return the fields stay as CreateHeroModel emptied them.
eng::Routine CaptureCardModelCtrl::ShowModel() {
    co_await eng::next_frame();
    if (HeroModelGO) HeroModelGO->set_active(true);
    // Calling an empty std::function throws, so an unregistered StartCapture has to be caught
    // here.
    if (!_hero || !StartCapture) co_return;
    std::weak_ptr<CaptureCardModelCtrl> weak = std::static_pointer_cast<CaptureCardModelCtrl>(shared_from_this());
    _cardModelPictureCaptureCtrl = StartCapture(
        heroModelAnchor ? &heroModelAnchor->transform() : transform.get(), _hero, std::to_string(_hero->card_id),
        kCameraPos, kTextureSize, true, [weak](const Pictures& pictures) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRenderFinish(pictures);
        });
    // A reference to the member, not a copy: it turns empty if the member is cleared.
    const CaptureObject& capture = _cardModelPictureCaptureCtrl;
    if (!capture.root) co_return;
    // A 2D hero has no model to pose, scale or turn to stone. It is only positioned, and _locater
    // stays null, which other code reads as nothing to animate or burn.
    if (_hero->Soldier && _hero->Soldier->HasHero2D()) {
        capture.root->transform().set_local_position(_heroModelPos);
        co_return;
    }
    _locater = HotGameObjectExt::GetHotComponentInChildren<BattleLogic::HeroServiceLocator>(*capture.root);
    if (_locater && _locater->controller())
        _locater->controller()->SetAction(BattleLogic::AnimAction::Idle, 1, false);
    // The render control is looked up only with the dissolve on; without it ChangeRenderMode and
    // the pointer highlights do nothing.
    if (_locater && _locater->gameObject && CaptureDissolveOn())
        _modelRenderCtrl = HotGameObjectExt::GetHotComponentInChildren<ModelRenderCtrl>(*_locater->gameObject);
    capture.root->transform().set_local_position(_heroModelPos);
    if (_locater && _locater->gameObject) {
        eng::Transform& model = _locater->gameObject->transform();
        model.set_local_rotation(eng::quat_from_euler(_heroModelRotation));
        model.set_local_scale({kModelScale, kModelScale, kModelScale});
    }
    // Comes after the locater's own rotation, so if the anchor's first child is that same object,
    // the half turn about y is what stays. The scale is kept, as RefreshPos sets only position and
    // rotation.
    RefreshPos({0, 0, 0}, {0, 180, 0});
    // Anything nearer to the camera than 10 units is cut from the picture.
    if (capture.camera) capture.camera->owner().require<eng::PerspectiveCamera>().near_clip_plane = kNearClip;
    if (capture.modelAnchor && capture.modelAnchor->transform().child_count() > 0)
        HotGameObjectExt::AddHotComponent<StatueRenderer>(capture.modelAnchor->transform().child(0).owner());
    // Has to stay the last step: the callback can lead to CreateHeroModel, which empties the
    // member `capture` refers to.
    if (_loadOk) {
        // A copy: the callback may ask for the next card.
        const std::function<void()> loadOk = _loadOk;
        loadOk();
    }
}

// All pictures go to the one image, so with several entries the last in key order stays. The image
// is activated only once a picture has arrived.
void CaptureCardModelCtrl::OnRenderFinish(const Pictures& pictures) {
    for (const auto& [id, texture] : pictures) {
        if (!heroImage) continue;
        heroImage->texture = eng::Ref<eng::Texture>(texture.get());
        heroImage->owner().set_active(true);
    }
}

void CaptureCardModelCtrl::RefreshPos(eng::Vec3 heroModelPos, eng::Vec3 heroModelRotation) {
    const eng::Ref<eng::SceneObject>& anchor = _cardModelPictureCaptureCtrl.modelAnchor;
    if (!anchor || anchor->transform().child_count() == 0) return;
    eng::Transform& model = anchor->transform().child(0);
    model.set_local_position(heroModelPos);
    model.set_local_rotation(eng::quat_from_euler(heroModelRotation));
}

// `shadow` affects the file name alone: card 12 gives model_12.png or model_12_shadow.png. The
// shadow itself must already be in the picture.
bool CaptureCardModelCtrl::SaveTexture(int cardId, bool shadow) {
    // Only a render texture can be read back; a null or ordinary texture makes the cast null and
    // ends in the warning.
    auto* source = heroImage ? dynamic_cast<eng::RenderTexture*>(heroImage->texture.get()) : nullptr;
    if (!source) {
        eng::log::warning("capture: no picture to save");
        return false;
    }
    eng::Texture2D picture("capture", source->width(), source->height());
    // read_pixels is given no source and works on the active render texture, so the picture is
    // made active for the read and the previous one put back for whoever was using it.
    eng::RenderTexture* previous = eng::RenderTexture::active();
    eng::RenderTexture::set_active(source);
    picture.read_pixels(0, 0, source->width(), source->height(), 0, 0);
    eng::RenderTexture::set_active(previous);
    picture.apply();
    const eng::Bytes png = eng::encode_to_png(picture);
    // The name holds the integer id only: nothing typed reaches the path.
    const std::string file = ClientSettings::current().dev.captureDir + "/model_" + std::to_string(cardId) +
                             (shadow ? "_shadow" : "") + ".png";
    // An empty encoding is refused before the write, so it cannot replace an earlier file with an
    // empty one.
    if (png.empty() || !ZRUtilFile::IOWriteBytes(file, png)) return false;
    AlertManager::ShowMini(LANG(kSavedText), kToastSeconds);
    return true;
}

// `pos` is a step added to the present position, not a target. The steps end with the capture
// object, since the next one starts at kCameraPos again.
void CaptureCardModelCtrl::MoveCaera(eng::Vec3 pos) {
    const eng::Ref<eng::Camera>& camera = _cardModelPictureCaptureCtrl.camera;
    if (!camera) return;
    eng::Transform& t = camera->owner().transform();
    t.set_local_position(t.local_position() + pos);
}

// Turns the anchor rather than the model, so the half turn from RefreshPos is kept underneath.
// Only sideways movement counts: 100 pixels to the right turn it by -30 degrees about y.
void CaptureCardModelCtrl::OnDragModel(const eng::PointerEventData& data) {
    if (!_heroModelObj) _heroModelObj = _cardModelPictureCaptureCtrl.modelAnchor;
    if (!_heroModelObj) return;
    eng::Transform& t = _heroModelObj->transform();
    t.set_local_rotation(t.local_rotation() * eng::quat_from_euler({0, data.delta.x * kDegreesPerPixel, 0}));
}

void CaptureCardModelCtrl::ChangeRenderMode(RenderType type) {
    if (_modelRenderCtrl && !IsNone(_modelRenderCtrl)) _modelRenderCtrl->ChangeRenderMode(type);
}

// Changes the held card without building a model; ShowHeroModel compares its next card with this
// one.
void CaptureCardModelCtrl::RefreshData(std::shared_ptr<CardHeroModel> hero) {
    _hero = std::move(hero);
    if (!GoExtInfo) return;
    GoExtInfo->set_active(true);
    GoExtInfo->transform().set_local_scale(eng::Vec3::one());
}

void CaptureCardModelCtrl::RevertModelAnchorPos(eng::Vec3 pos) {
    if (_cardModelPictureCaptureCtrl.root) _cardModelPictureCaptureCtrl.root->transform().set_local_position(pos);
}

// An object with a look of its own for the drop changes the model's look; one that came from a
// drag source without a look is only logged, and others are ignored.
void CaptureCardModelCtrl::ModelOnPointerEnter(eng::SceneObject* dragGO) {
    if (!_modelRenderCtrl || IsNone(_modelRenderCtrl)) return;
    const CardDropHighlight drop = CardDropHighlight::Of(dragGO);
    if (drop.look) ChangeRenderMode(*drop.look);
    else if (drop.fromDragSource) eng::log::warning("? " + CardGroupAreaFlagName(drop.flag));
}

void CaptureCardModelCtrl::ModelOnPointerExit(eng::SceneObject*) { ChangeRenderMode(RenderType::DEFAULT); }

// Only lets go of the references. Nothing is destroyed here, unlike in CreateHeroModel, because
// the capture object was made under heroModelAnchor or the view's own transform.
void CaptureCardModelCtrl::OnDestroy() {
    _cardModelPictureCaptureCtrl = {};
    _modelRenderCtrl.reset();
    _locater.reset();
}
