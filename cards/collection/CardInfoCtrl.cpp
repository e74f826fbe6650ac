/*
 * Builds a card view in one of two forms and keeps it in step with its hero. Init creates one
 * child, a standard face or a model panel; the other pointer stays null, so later methods test
 * before use. RefreshUI hands hero and deck to that child. In the panel, ShowHeroModel burns the
 * old model away when it can, then CreateHeroModel clears the capture and starts LoadModel, whose
 * picture returns through OnRenderFinish. An upgrade reply enters at RefreshHeroInfoAfterUpAll,
 * which updates the hero, redraws and queues the gain lines. The burn, capture and click callbacks
 * hold their view weakly.
 */
#include "cards/collection/CardInfoCtrl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "cards/CardDropHighlight.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModelTool.h"
#include "cards/CardModule.h"
#include "cards/CardPawnModel.h"
#include "cards/UnitParts.h"
#include "cards/collection/CardGroupEditScene.h"
#include "cards/collection/CorpScheme.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/PropertyItems.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tools/dev/switches/Options.h"
#include "ui/alerts/AlertManager.h"

// ---------------------------------------------------------------- model panel

void CardInfoModelCtrl::RegisterMembers(eng::rt::ClassBuilder<CardInfoModelCtrl>& c) {
    c.method("OnClickSchemeBtn", &CardInfoModelCtrl::OnClickSchemeBtn);
// The macro turns the member's own name into the registered string, so renaming a member also
// changes the name it is registered under.
#define ZR_FIELD(name) c.field(#name, &CardInfoModelCtrl::name)
    ZR_FIELD(starAnchor);
    ZR_FIELD(heroModelAnchor);
    ZR_FIELD(txtHeroName);
    ZR_FIELD(txtHeroLevel);
    ZR_FIELD(imgRarityFrame);
    ZR_FIELD(imgScheme);
    ZR_FIELD(riPawnType);
    ZR_FIELD(campGrid);
    ZR_FIELD(imgArrow);
    ZR_FIELD(GoExtInfo);
    ZR_FIELD(HeroModelGO);
    ZR_FIELD(SchemeGO);
    ZR_FIELD(heroImage);
#undef ZR_FIELD
}

std::shared_ptr<CardInfoModelCtrl> CardInfoModelCtrl::ShowCardInoModel(eng::Transform* parent) {
    return LogicUtils::AddHotChild<CardInfoModelCtrl>(parent, kPath);
}

// Fills the texts, the frame and the stars; the 3D picture is left to ShowHeroModel. Hero and
// group are stored before the null test, so a null hero clears _hero while the widgets keep what
// they last showed.
void CardInfoModelCtrl::RefreshData(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group) {
    _hero = std::move(hero);
    _group = std::move(group);
    if (!_hero) return;
    // The rarity's number is the sprite suffix: rarity 3 loads "public_card_iconbg3".
    if (imgRarityFrame)
        ZRResourcesHelper::LoadSpriteToImage(imgRarityFrame.get(), kCardAtlas,
                                             "public_card_iconbg" + std::to_string(static_cast<int>(_hero->rarity())));
    LoadSchemeIcon();
    if (txtHeroName) txtHeroName->set_text(_hero->name());
    if (txtHeroLevel) txtHeroLevel->set_text(std::to_string(_hero->card_level));
    if (GoExtInfo) {
        GoExtInfo->set_active(true);
        GoExtInfo->transform().set_local_scale(eng::Vec3::one());
    }
    if (!starAnchor) return;
    // The stars are rebuilt from nothing on each refresh. The loop ends only when child_count
    // reaches zero, so it needs destroy_now to take the child out at once; a deferred destroy
    // would keep it spinning.
    eng::Transform& stars = starAnchor->transform();
    while (stars.child_count() > 0) eng::destroy_now(stars.child(stars.child_count() - 1).owner());
    for (int i = 0; i < _hero->card_star; ++i) CardStarCtrl::Create(stars);
}

void CardInfoModelCtrl::LoadSchemeIcon() {
    // The scheme belongs to the pair of deck and card, so it is looked up afresh here and not kept
    // in a field. Without a hero the lookup runs with an empty card id.
    const int scheme = CorpSchemeData::InDeck(_group.get(), _hero ? _hero->pcid : std::string());
    const auto row = CorpSchemeData::Find(scheme);
    if (!row) {
        // No row (a card the deck holds no scheme for): the icon stays as it is.
        eng::log::warning("no scheme row " + std::to_string(scheme) + " for the card's icon");
        return;
    }
    if (imgScheme) ZRResourcesHelper::LoadSpriteToImage(imgScheme.get(), CorpSchemeData::kAtlas, row->imgPath);
}

// Only stores the placement. LoadModel reads it after waiting a frame, so values set in the same
// frame as CreateHeroModel still reach the new model, while a model already on screen does not
// move.
void CardInfoModelCtrl::RefreshPos(eng::Vec3 heroModelPos, eng::Vec3 heroModelRotation) {
    _heroModelPos = heroModelPos;
    _heroModelRotation = heroModelRotation;
}

void CardInfoModelCtrl::ShowImgArrow(bool canBreakOrUpstar) {
    if (imgArrow) imgArrow->set_active(canBreakOrUpstar);
}

void CardInfoModelCtrl::ShowHeroModel(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group) {
    // Compares the objects and not their contents: a second object describing the same card counts
    // as a new hero.
    if (hero == _hero) return;
    _hero = std::move(hero);
    _group = std::move(group);
    const bool capture = _cardModelPictureCaptureCtrl && !IsNone(_cardModelPictureCaptureCtrl);
    const std::shared_ptr<Options> options = Options::inst();
    // A missing Options instance counts as the dissolve being switched on. _locater is set by
    // LoadModel only for heroes without a 2D picture, so a 2D hero is replaced with no burn.
    if (capture && (!options || options->UseModelDissolveEffect) && _locater && _locater->gameObject) {
        // Drops any tint left by a card dragged over the model before the burn starts.
        ChangeRenderMode(RenderType::DEFAULT);
        eng::SceneObject& locator = *_locater->gameObject;
        auto melt = HotGameObjectExt::GetHotComponent<ModelMeltCtrl>(locator);
        // A melt component already on the locator is reused, so repeated changes don't stack
        // several of them on one object.
        if (!melt || IsNone(melt)) melt = HotGameObjectExt::AddHotComponent<ModelMeltCtrl>(locator);
        if (melt) {
            // The melt lives inside the capture: a panel gone before the burn
            // ends takes both, so a late completion makes nothing.
            std::weak_ptr<CardInfoModelCtrl> weak = std::static_pointer_cast<CardInfoModelCtrl>(shared_from_this());
            melt->SetEdgeColor({1, 0, 0, 1});
            // The completion carries no hero. CreateHeroModel leads to LoadModel, which reads
            // _hero when it runs, so a hero stored during the burn is the one that gets loaded.
            melt->StartBurn([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->CreateHeroModel();
            });
            melt->speed = kBurnSpeed;
            return;
        }
    }
    // Reached when there is nothing to dissolve, when the effect is switched off, or when no melt
    // component could be had.
    CreateHeroModel();
}

// Clears everything that belongs to the old model, then starts the load of the new one. Until
// LoadModel fills the fields again, ChangeRenderMode and RevertModelAnchorPos find null pointers
// and do nothing.
void CardInfoModelCtrl::CreateHeroModel() {
    // The picture is hidden here and shown again by OnRenderFinish, so the old hero's image
    // doesn't stand beside the new hero's name while the model loads.
    if (heroImage) heroImage->owner().set_active(false);
    if (_cardModelPictureCaptureCtrl && !IsNone(_cardModelPictureCaptureCtrl))
        eng::destroy_now(*_cardModelPictureCaptureCtrl->gameObject);
    _cardModelPictureCaptureCtrl.reset();
    _modelRenderCtrl.reset();
    _locater.reset();
    // A load still waiting for its frame is stopped first, so two calls within one frame make one
    // capture and not two.
    StopCoroutine(_modelCoroutine);
    _modelCoroutine = StartCoroutine(LoadModel());
}

// Makes the capture for _hero one frame later, then looks up the parts inside it that tinting,
// dissolving and rotating need.
eng::Routine CardInfoModelCtrl::LoadModel() {
    co_await eng::next_frame();
    if (HeroModelGO) HeroModelGO->set_active(true);
    if (!_hero) co_return;
    std::weak_ptr<CardInfoModelCtrl> weak = std::static_pointer_cast<CardInfoModelCtrl>(shared_from_this());
    // The capture hangs under heroModelAnchor, or under the panel itself when the template has no
    // anchor. It may report its pictures after the panel is gone, hence the weak pointer.
    auto capture = CardModelPictureCaptureCtrl::Show(
        heroModelAnchor ? &heroModelAnchor->transform() : transform.get(), _hero, std::to_string(_hero->card_id),
        [weak](const CardModelPictureCaptureCtrl::Pictures& pictures) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnRenderFinish(pictures);
        },
        kCaptureCameraPos, kCaptureSize, false);
    _cardModelPictureCaptureCtrl = capture;
    if (!capture) co_return;
    // A 2D hero needs only its position. Leaving here keeps _locater and _modelRenderCtrl empty,
    // which turns drag tinting and dissolving off for it.
    if (_hero->Soldier && _hero->Soldier->HasHero2D()) {
        capture->transform->set_local_position(_heroModelPos);
        co_return;
    }
    _locater = HotGameObjectExt::GetHotComponentInChildren<BattleLogic::HeroServiceLocator>(*capture->gameObject);
    if (_locater && _locater->controller())
        _locater->controller()->SetAction(BattleLogic::AnimAction::Idle, 1, false);
    const std::shared_ptr<Options> options = Options::inst();
    // With the dissolve option off, _modelRenderCtrl stays null, and since ChangeRenderMode works
    // through it, the drag tint is off as well.
    if (_locater && (!options || options->UseModelDissolveEffect) && _locater->gameObject)
        _modelRenderCtrl = HotGameObjectExt::GetHotComponentInChildren<ModelRenderCtrl>(*_locater->gameObject);
    // Position and rotation go to different objects: the whole capture is moved, but only the
    // model inside it is turned.
    capture->transform->set_local_position(_heroModelPos);
    if (_locater && _locater->transform)
        _locater->transform->set_local_rotation(eng::quat_from_euler(_heroModelRotation));
}

// All pictures go to the one heroImage, so with several the last in the map's key order stays
// visible. An empty map leaves the image hidden, as CreateHeroModel set it.
void CardInfoModelCtrl::OnRenderFinish(const CardModelPictureCaptureCtrl::Pictures& pictures) {
    for (const auto& [name, texture] : pictures) {
        if (!heroImage) continue;
        heroImage->texture = eng::Ref<eng::Texture>(texture.get());
        heroImage->owner().set_active(true);
    }
}

// Moves the present capture only. _heroModelPos keeps its value, and the next loaded model is
// placed by that.
void CardInfoModelCtrl::RevertModelAnchorPos(eng::Vec3 pos) {
    if (_cardModelPictureCaptureCtrl && !IsNone(_cardModelPictureCaptureCtrl))
        _cardModelPictureCaptureCtrl->transform->set_local_position(pos);
}

void CardInfoModelCtrl::ChangeRenderMode(RenderType type) {
    if (_modelRenderCtrl && !IsNone(_modelRenderCtrl)) _modelRenderCtrl->ChangeRenderMode(type);
}

// Lets the dragged object choose the model's look through CardDropHighlight. A drag source whose
// flag yields no look is logged; an object that is not a drag source is passed over silently.
void CardInfoModelCtrl::ModelOnPointerEnter(eng::SceneObject* dragGO) {
    if (!_modelRenderCtrl || IsNone(_modelRenderCtrl)) return;
    const CardDropHighlight drop = CardDropHighlight::Of(dragGO);
    if (drop.look) ChangeRenderMode(*drop.look);
    else if (drop.fromDragSource) eng::log::warning("? " + std::to_string(drop.flag));
}

// Whatever was dragged, leaving the model returns it to the default look, so enter and exit need
// not be matched by object.
void CardInfoModelCtrl::ModelOnPointerExit(eng::SceneObject*) { ChangeRenderMode(RenderType::DEFAULT); }

// Plays the level-up effect for a gain of at least one level. The effect object is created on the
// first play and then kept, switched on here and off by DisableEffect.
void CardInfoModelCtrl::ShowCardUpgradeEffect(int nUpdateLevel) {
    if (nUpdateLevel < 1) return;
    if (!_heroUpdateLevelEffect && heroModelAnchor) {
        _heroUpdateLevelEffect = LogicUtils::CreateUIEffect(heroModelAnchor->transform(), kUpgradeEffect);
        if (_heroUpdateLevelEffect) {
            _heroUpdateLevelEffect->transform().set_local_position(kEffectPos);
            _heroUpdateLevelEffect->transform().set_local_scale({kEffectScale, kEffectScale, kEffectScale});
        }
    }
    if (!_heroUpdateLevelEffect) return;
    // A timer left from the last play would hide the new one too early: with a second upgrade
    // after 0.6 s, the effect would vanish 0.4 s into its replay. Switching the object off first
    // makes the set_active(true) below a real change of state.
    if (!_disableEffectCoroutine.done()) {
        StopCoroutine(_disableEffectCoroutine);
        _heroUpdateLevelEffect->set_active(false);
    }
    _heroUpdateLevelEffect->set_active(true);
    _disableEffectCoroutine = StartCoroutine(DisableEffect());
}

// Checks the clock once a frame, so the effect goes off on the first frame at or after
// kEffectSeconds. The effect is tested again because it may have gone during the wait.
eng::Routine CardInfoModelCtrl::DisableEffect() {
    const float until = eng::Time::realtime_since_startup() + kEffectSeconds;
    while (eng::Time::realtime_since_startup() < until) co_await eng::next_frame();
    if (_heroUpdateLevelEffect) _heroUpdateLevelEffect->set_active(false);
}

void CardInfoModelCtrl::OnClickSchemeBtn() {
    std::weak_ptr<CardInfoModelCtrl> weak = std::static_pointer_cast<CardInfoModelCtrl>(shared_from_this());
    // The callback takes no scheme from the panel: LoadSchemeIcon looks it up again for the hero
    // and deck held at that moment.
    CorpSchemeSelectPanel::Create(_hero, _group, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->LoadSchemeIcon();
    });
}

// Only lets go of the references; a capture is destroyed explicitly in CreateHeroModel alone.
void CardInfoModelCtrl::OnDestroy() {
    _cardModelPictureCaptureCtrl.reset();
    _modelRenderCtrl.reset();
    _locater.reset();
}

// ---------------------------------------------------------------- card view

void CardInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<CardInfoCtrl>& c) {
    c.method("OnClickCard", &CardInfoCtrl::OnClickCard);
    c.field("GoClick", &CardInfoCtrl::GoClick);
    c.field("GoClickRT", &CardInfoCtrl::GoClickRT);
    c.field("CardSimpleContainer", &CardInfoCtrl::CardSimpleContainer);
    c.field("CardModelContainer", &CardInfoCtrl::CardModelContainer);
    c.field("PropertyChangeGO", &CardInfoCtrl::PropertyChangeGO);
}

// Returns null when the child could not be added. The new view has its form but no card yet;
// RefreshUI supplies that.
std::shared_ptr<CardInfoCtrl> CardInfoCtrl::CreateCardInfo(eng::Transform* ts, CardBelongType type,
                                                           std::shared_ptr<::CorpsInfoCtrl> corpsCtrl) {
    auto view = LogicUtils::AddHotChild<CardInfoCtrl>(ts, kPath);
    if (view) view->Init(type, std::move(corpsCtrl));
    return view;
}

void CardInfoCtrl::Init(CardBelongType type, std::shared_ptr<::CorpsInfoCtrl> corpsCtrl) {
    // The slot is held weakly and locked at each use, so a view that outlives its slot merely
    // skips the positioning.
    CorpsInfoCtrl = corpsCtrl;
    switch (type) {
        case CardBelongType::CardgroupSceneInHeap: {
            _standardCard = CardStandardCardCtrl::ShowCardWithNothing(
                CardSimpleContainer ? &CardSimpleContainer->transform() : transform.get(), true, true, true, true,
                false);
            if (_standardCard) {
                std::weak_ptr<CardInfoCtrl> weak = std::static_pointer_cast<CardInfoCtrl>(shared_from_this());
                // The text the face passes along is ignored; its clicks end in the same
                // OnClickCard as those of the GoClick button.
                _standardCard->AddBtnListeners([weak](const std::string&) {
                    if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickCard();
                });
            }
            break;
        }
        case CardBelongType::CardgroupSceneInCorps:
            _infoModelCtrl = CardInfoModelCtrl::ShowCardInoModel(
                CardModelContainer ? &CardModelContainer->transform() : transform.get());
            break;
        // Any other type, None included, leaves both child pointers null, so RefreshUI would have
        // no child to fill.
        default: eng::log::warning(kBadTypeWarning + std::to_string(static_cast<int>(type))); break;
    }
}

void CardInfoCtrl::InitDragCtrl(ZRDragDirection dragDirection, int flag) {
    if (gameObject) ZRDragCtrl::Init(*gameObject, dragDirection, flag);
}

void CardInfoCtrl::InitDropCtrl(int flag) {
    if (gameObject) ZRDropCtrl::Init(*gameObject, flag);
}

// Shows a card in the form chosen by isHeapCard, which has to match the type given to Init, as the
// child of the other form is null. isInCorps matters only in the heap form. A null hero is logged
// and leaves the former card in place.
void CardInfoCtrl::RefreshUI(std::shared_ptr<CardHeroModel> hero, bool isHeapCard, bool isInCorps,
                             std::shared_ptr<CardGroupModel> inGroup) {
    if (!hero) {
        eng::log::warning(kNullHeroWarning);
        return;
    }
    _hero = std::move(hero);
    _group = std::move(inGroup);
    _isHeapCardInfo = isHeapCard;
    if (gameObject) gameObject->set_name(_hero->name());
    const bool arrow = CardModelTool::CheckCardNeedShowGreenArrow(*_hero);
    if (_isHeapCardInfo) {
        if (_standardCard) {
            // One record per face, refilled: the heap hands faces on while it
            // scrolls, and the face copies what it draws.
            if (!_faceRecord) _faceRecord = std::make_shared<CardStandardCardData>();
            CardStandardCardData& r = *_faceRecord;
            r.cardName = _hero->name();
            r.cardLeve = _hero->card_level;
            r.cardFaceImg = _hero->face_id();
            r.cardRarity = static_cast<int>(_hero->rarity());
            r.cardStar = _hero->card_star;
            r.pawn = _hero->cardPawn;
            r.Country = _hero->country();
            r.pcid = _hero->pcid;
            r.canBreakOrUpstar = arrow;
            r.card = _hero;
            _standardCard->RefreshItem(_faceRecord);
        }
        ChangeUIForGroupState(CardBelongType::CardgroupSceneInHeap);
        ShowInCorpFlag(isInCorps);
        return;
    }
    if (_infoModelCtrl && arrow) _infoModelCtrl->ShowImgArrow(true);
    ChangeUIForGroupState(CardBelongType::CardgroupSceneInCorps);
    if (_infoModelCtrl) _infoModelCtrl->RefreshData(_hero, _group);
    if (auto slot = CorpsInfoCtrl.lock(); slot && _infoModelCtrl)
        _infoModelCtrl->RefreshPos(slot->GetHeroModelPos(), slot->HeroModelRotation);
}

// Fits the click area to the form: a slot gets a fixed offset and size, and the heap form sets
// both back to zero.
void CardInfoCtrl::ChangeUIForGroupState(CardBelongType type) {
    if (!GoClick) return;
    // The rect bound on the template comes first; without it the one on GoClick itself is used,
    // and with neither only the position changes.
    eng::LayoutRect* rect = GoClickRT ? GoClickRT.get() : GoClick->get<eng::LayoutRect>();
    if (type == CardBelongType::CardgroupSceneInCorps) {
        GoClick->transform().set_local_position({kCorpsClickPos.x, kCorpsClickPos.y, 0});
        if (rect) rect->set_size_delta(kCorpsClickSize);
    } else if (type == CardBelongType::CardgroupSceneInHeap) {
        GoClick->transform().set_local_position({});
        if (rect) rect->set_size_delta({});
    }
}

// Only the standard face has this mark, so the call does nothing on a slot view.
void CardInfoCtrl::ShowInCorpFlag(bool isShow) {
    if (_standardCard && _standardCard->ImgInTeam) _standardCard->ImgInTeam->owner().set_active(isShow);
}

// Puts the model back at the position its slot gives now, which is asked for afresh and not taken
// from the panel's stored copy.
void CardInfoCtrl::RevertModelAnchorPos() {
    if (auto slot = CorpsInfoCtrl.lock(); slot && _infoModelCtrl) _infoModelCtrl->RevertModelAnchorPos(slot->GetHeroModelPos());
}

// The object goes at once and not at the end of the frame, so callers must not use the view's
// scene object after this.
void CardInfoCtrl::DestroySelf() {
    if (gameObject) eng::destroy_now(*gameObject);
}

void CardInfoCtrl::OnClickCard() {
    // A click that arrives while this card is being dragged is dropped, so letting go of a drag
    // doesn't open the detail view too.
    if (gameObject)
        if (const ZRDragCtrl* source = gameObject->get<ZRDragCtrl>(); source && source->isDragging) return;
    if (GuidanceSystemManager::Instance().IsShowingSpecialGuidance()) return;
    CardGroupEditScene::DoClickCardInGroupEditScene(*this);
}

// Registers for the pointer events and wires the button once. _listening guards against a second
// registration, which would make one event arrive twice.
void CardInfoCtrl::OnEnable() {
    if (_listening) return;
    _listening = true;
    // These events are shared by all views, so each handler has to check whether its own object is
    // meant. OnDisable removes the same two bindings; they hold a plain this and must not outlast
    // the view.
    ZRPointerEnterAndExitCtrl::onPointerEnter().AddListener(ENG_METHOD(this, CardInfoCtrl::OnPointerEnter));
    ZRPointerEnterAndExitCtrl::onPointerExit().AddListener(ENG_METHOD(this, CardInfoCtrl::OnPointerExit));
    // The button keeps one listener for the view's life; it acts only while enabled.
    auto* button = GoClick ? GoClick->get<eng::Button>() : nullptr;
    // Without a button _clickWired stays false, so the next enable tries again.
    if (_clickWired || !button) return;
    _clickWired = true;
    std::weak_ptr<CardInfoCtrl> weak = std::static_pointer_cast<CardInfoCtrl>(shared_from_this());
    button->on_click.add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self) && self->_listening) self->OnClickCard();
    });
}

void CardInfoCtrl::OnDisable() {
    if (!_listening) return;
    _listening = false;
    ZRPointerEnterAndExitCtrl::onPointerEnter().RemoveListener(ENG_METHOD(this, CardInfoCtrl::OnPointerEnter));
    ZRPointerEnterAndExitCtrl::onPointerExit().RemoveListener(ENG_METHOD(this, CardInfoCtrl::OnPointerExit));
}

// Passes the event on only if the pointer entered this very view. Heap views have no model panel
// and so never tint.
void CardInfoCtrl::OnPointerEnter(eng::SceneObject* dragGO, eng::SceneObject* enterGO) {
    if (gameObject && enterGO == gameObject.get() && _infoModelCtrl) _infoModelCtrl->ModelOnPointerEnter(dragGO);
}

void CardInfoCtrl::OnPointerExit(eng::SceneObject* dragGO, eng::SceneObject* exitGO) {
    if (gameObject && exitGO == gameObject.get() && _infoModelCtrl) _infoModelCtrl->ModelOnPointerExit(dragGO);
}

namespace {
// Plain copies of the numbers an upgrade can raise. The card object is updated in place, so
// keeping a pointer to it would lose the old values.
struct CardSnapshot {
    int level = 0;
    int fighting = 0;
    int pawnLevel = 0;
    int pawnStar = 0;
};
CardSnapshot SnapshotOf(const CardHeroModel& card) {
    CardSnapshot s;
    s.level = card.card_level;
    s.fighting = card.fightingWithoutGroup;
    // A card without a pawn counts as pawn level 0 and star 0.
    if (card.cardPawn) {
        s.pawnLevel = card.cardPawn->pawn_level;
        s.pawnStar = card.cardPawn->star_num;
    }
    return s;
}
}  // namespace

// Applies an upgrade reply and returns true only if card data was taken over. The old numbers must
// be read before RefreshByNetData overwrites them, and the screen is redrawn after it.
bool CardInfoCtrl::RefreshHeroInfoAfterUpAll(const eng::Json& reply) {
    if (!_hero) return false;
    const int shownLevel = _hero->card_level;
    std::shared_ptr<CardHeroModel> owned;
    // A failing lookup is logged and the reply is still applied. Both snapshots are then all
    // zeros, so their differences are 0 and give no gain lines.
    try {
        if (auto cards = Modules::Get<CardModule>()) owned = cards->GetCardByPcid(_hero->pcid);
    } catch (const std::exception& e) {
        eng::log::error(std::string("upgrade reply: ") + e.what());
    }
    const CardSnapshot before = owned ? SnapshotOf(*owned) : CardSnapshot{};
    // The two known state texts show a toast and change nothing. Any other text falls through to
    // the object test below and is logged as an error.
    if (reply.is_string()) {
        const std::string state = reply.get<std::string>();
        if (state == "NEXP") {
            AlertManager::ShowMini(LANG(318), kToastSeconds);
            return false;
        }
        if (state == "CLLPL") {
            AlertManager::ShowMini(LANG(319), kToastSeconds);
            return false;
        }
    }
    if (!reply.is_object() || !reply.contains("cardDynamic") || !reply.at("cardDynamic").is_object()) {
        eng::log::error("upgrade reply without \"cardDynamic\"");
        return false;
    }
    // The shared Json is a copy of the "cardDynamic" part, so it doesn't depend on the lifetime of
    // the reply.
    _hero->RefreshByNetData(std::make_shared<const eng::Json>(reply.at("cardDynamic")), true);
    RefreshUI(_hero, false, true, _group);
    if (_infoModelCtrl) {
        _infoModelCtrl->ShowHeroModel(_hero, _group);
        // Passes the levels gained: from 12 to 15 gives 3 and plays the effect, while 0 plays
        // nothing.
        _infoModelCtrl->ShowCardUpgradeEffect(_hero->card_level - shownLevel);
    }
    const CardSnapshot after = owned ? SnapshotOf(*owned) : CardSnapshot{};
    ShowPropertyChangeAfterUpgrade(_hero, _group, after.level - before.level, after.pawnLevel - before.pawnLevel,
                                   after.pawnStar - before.pawnStar, static_cast<float>(after.fighting - before.fighting));
    return true;
}

// Shows one rising line for each positive gain. The order of the list is the order on screen, and
// the group argument is not used.
void CardInfoCtrl::ShowPropertyChangeAfterUpgrade(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel>,
                                                  int upLevel, int upPawnLevel, int upPawnStarNum, float upFighting) {
    if (PropertyChangeGO) PropertyChangeGO->set_active(true);
    if (!hero) return;
    auto gain = [&hero](CardAttribute a) {
        return hero->GetAttributeValue(static_cast<int>(a)) - hero->GetTemplate(a);
    };
    const std::vector<std::pair<std::string, float>> lines{
        {LANG(10001), gain(CardAttribute::Strength)}, {LANG(320), upFighting},
        {LANG(321), static_cast<float>(upPawnLevel)}, {LANG(322), static_cast<float>(upPawnStarNum)},
        {LANG(323), static_cast<float>(upLevel)},     {LANG(10002), gain(CardAttribute::Intell)},
        {LANG(10003), gain(CardAttribute::Hp)},       {LANG(10004), gain(CardAttribute::Command)}};
    int shown = 0;
    for (const auto& [text, amount] : lines) {
        if (!(amount > 0)) continue;
        // The delay counts shown lines and not list places, so skipped ones leave no gap: if the
        // first, third and fifth entries are positive, they start at 0, 0.5 and 1 s.
        StartCoroutine(ShowGainLine(static_cast<float>(shown) * kGainInterval, text + "+" + zr_numtext::Float(amount)));
        ++shown;
    }
}

// The text is taken by value because the coroutine outlives the loop that built it; a reference
// would dangle after the first wait.
eng::Routine CardInfoCtrl::ShowGainLine(float delay, std::string line) {
    if (delay > 0)
        co_await eng::wait_seconds(delay);
    else
        co_await eng::next_frame();
    // The container may have gone during the wait, so it is tested here and not by the caller.
    if (!PropertyChangeGO) co_return;
    auto popup = PropertyDiolagCtrl::Show(&PropertyChangeGO->transform(), line);
    if (!popup || !popup->gameObject) co_return;
    eng::SceneObject& go = *popup->gameObject;
    if (auto* rect = go.get<eng::LayoutRect>()) rect->set_size_delta(kGainSize);
    // The line climbs 100 units in 2 s and is destroyed after 2.1 s. The lifetime has to stay the
    // longer of the two, or the line would vanish before its move ends.
    eng::tween::move_local_y(go.transform(), go.transform().local_position().y + kGainRise, kGainRiseSeconds);
    eng::destroy(go, kGainLifeSeconds);
}
