/*
 * Keeps a slot's stored card, _hero, beside the view that draws it, CardInfoCtrl, which can be
 * gone while the card stays. ResetByHero stores a card and drops the view, ShowHeroModel builds
 * the view or reuses it, and ReplaceCardCtrl takes over a view made elsewhere together with its
 * card. The pointer and drop events are shared by many objects, so the handlers compare the
 * reported object with the slot's own before they touch the highlight.
 */
#include "cards/collection/CorpsInfoCtrl.h"

#include "cards/CardGroupManager.h"
#include "cards/CardHeroModel.h"
#include "cards/collection/CardInfoCtrl.h"
#include "framework/LogicUtils.h"
#include "ui/events/ZRDragCtrl.h"

// ---------------------------------------------------------------- lock tip

void CorpsLockTipsCtrl::RegisterMembers(eng::rt::ClassBuilder<CorpsLockTipsCtrl>& c) {
    c.field("tips", &CorpsLockTipsCtrl::tips);
}

std::shared_ptr<CorpsLockTipsCtrl> CorpsLockTipsCtrl::Show(eng::Transform* parent, const std::string& unlockTips) {
    auto tip = LogicUtils::AddHotChild<CorpsLockTipsCtrl>(parent, kPath);
    if (tip) tip->SetTips(unlockTips);
    return tip;
}

void CorpsLockTipsCtrl::SetTips(const std::string& unlockTips) {
    if (tips) tips->set_text(unlockTips);
}

// ---------------------------------------------------------------- slot

void CorpsInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<CorpsInfoCtrl>& c) {
    c.field("HeroModelAnchor", &CorpsInfoCtrl::HeroModelAnchor);
    c.field("CardInfo", &CorpsInfoCtrl::CardInfo);
    c.field("HoverFX", &CorpsInfoCtrl::HoverFX);
}

std::shared_ptr<CorpsInfoCtrl> CorpsInfoCtrl::CreateCorpsInfo(eng::Transform* ts, int index) {
    auto slot = LogicUtils::AddHotChild<CorpsInfoCtrl>(ts, kPath);
    if (!slot) return nullptr;
    slot->transform->set_local_position({});
    slot->transform->set_local_scale(eng::Vec3::one());
    slot->SetIndex(index);
    // The slot takes drops in the same CorpsCard area that ShowHeroModel gives its view, so an
    // empty and a filled slot answer to one flag.
    ZRDropCtrl::Init(*slot->gameObject, static_cast<int>(CardGroupAreaFlag::CorpsCard));
    return slot;
}

void CorpsInfoCtrl::ResetByHero(std::shared_ptr<CardHeroModel> hero, bool) {
    _hero = std::move(hero);
    EmptyCorps();
}

void CorpsInfoCtrl::EmptyCorps() {
    if (auto view = CardInfoCtrl.lock(); view && !IsNone(view)) view->DestroySelf();
    CardInfoCtrl = nullptr;
}

// A null card destroys the view. The stored card is not written here, so a caller that wants
// Hero() to agree sets it through ResetByHero or RefreshHero.
void CorpsInfoCtrl::ShowHeroModel(std::shared_ptr<CardHeroModel> hero) {
    if (!hero) {
        EmptyCorps();
        return;
    }
    auto view = CardInfoCtrl.lock();
    // Drag and drop are set up only when a view is made; later calls reuse it and just refresh its
    // content.
    if (!view || IsNone(view)) {
        auto self = std::static_pointer_cast<CorpsInfoCtrl>(shared_from_this());
        // The leading :: is needed because the member CardInfoCtrl hides the class of the same
        // name.
        view = ::CardInfoCtrl::CreateCardInfo(CardInfo ? &CardInfo->transform() : transform.get(),
                                              CardBelongType::CardgroupSceneInCorps, self);
        if (!view) return;
        view->InitDragCtrl(ZRDragDirection::AllDirection, static_cast<int>(CardGroupAreaFlag::CorpsCard));
        view->InitDropCtrl(static_cast<int>(CardGroupAreaFlag::CorpsCard));
        CardInfoCtrl = view;
    }
    auto group = CardGroupManager::inst().GetCurrentPreset();
    if (auto panel = view->cardInfoModelCtrl()) panel->ShowHeroModel(hero, group);
    view->RefreshUI(hero, false, true, group);
}

// The view held before is let go, not destroyed, so it can move on to another slot; null clears
// both the view and the stored card.
void CorpsInfoCtrl::ReplaceCardCtrl(std::shared_ptr<::CardInfoCtrl> cardCtrl) {
    if (!cardCtrl || IsNone(cardCtrl)) {
        CardInfoCtrl = nullptr;
        _hero.reset();
        return;
    }
    if (cardCtrl->transform) cardCtrl->transform->set_parent(CardInfo ? &CardInfo->transform() : transform.get(), true);
    CardInfoCtrl = cardCtrl;
    _hero = cardCtrl->GetHero();
    // The back link must follow the move, or the view would still point to its former slot.
    cardCtrl->CorpsInfoCtrl = std::static_pointer_cast<CorpsInfoCtrl>(shared_from_this());
}

void CorpsInfoCtrl::SetDropRenderDefault() {
    auto view = CardInfoCtrl.lock();
    if (!view || IsNone(view)) {
        SetHover(false);
        return;
    }
    if (auto panel = view->cardInfoModelCtrl()) panel->ChangeRenderMode(RenderType::DEFAULT);
}

void CorpsInfoCtrl::ShowLockTips(const std::string& unlockTips) {
    // Every deck switch asks again: one tip per slot, its text set anew.
    if (auto tip = _lockTips.lock(); tip && !IsNone(tip)) {
        tip->SetTips(unlockTips);
        return;
    }
    _lockTips = CorpsLockTipsCtrl::Show(CardInfo ? &CardInfo->transform() : transform.get(), unlockTips);
}

// Slot 0 stands at x -30000, slot 1 at -26000 and slot 4 at -14000.
eng::Vec3 CorpsInfoCtrl::GetHeroModelPos() const {
    return {static_cast<float>(_index) * kModelSpacing + kModelStartX, kModelY, 0};
}

void CorpsInfoCtrl::OnEnable() {
    // Without the flag a second enable would add the listeners again and each event would be
    // handled twice.
    if (_listening) return;
    _listening = true;
    ZRPointerEnterAndExitCtrl::onPointerEnter().AddListener(ENG_METHOD(this, CorpsInfoCtrl::OnPointerEnter));
    ZRPointerEnterAndExitCtrl::onPointerExit().AddListener(ENG_METHOD(this, CorpsInfoCtrl::OnPointerExit));
    ZRDragCtrl::OnDroped().AddListener(ENG_METHOD(this, CorpsInfoCtrl::OnDroped));
}

void CorpsInfoCtrl::OnDisable() {
    if (!_listening) return;
    _listening = false;
    ZRPointerEnterAndExitCtrl::onPointerEnter().RemoveListener(ENG_METHOD(this, CorpsInfoCtrl::OnPointerEnter));
    ZRPointerEnterAndExitCtrl::onPointerExit().RemoveListener(ENG_METHOD(this, CorpsInfoCtrl::OnPointerExit));
    ZRDragCtrl::OnDroped().RemoveListener(ENG_METHOD(this, CorpsInfoCtrl::OnDroped));
}

void CorpsInfoCtrl::OnPointerEnter(eng::SceneObject* dragGO, eng::SceneObject* enterGO) {
    if (!gameObject || enterGO != gameObject.get() || !dragGO) return;
    auto view = CardInfoCtrl.lock();
    // An occupied slot lights up only for its own card; another card dragged over it leaves the
    // highlight as it is.
    if (view && !IsNone(view) && view->gameObject.get() != dragGO) return;
    if (HotGameObjectExt::GetHotComponent<::CardInfoCtrl>(*dragGO)) SetHover(true);
}

void CorpsInfoCtrl::OnPointerExit(eng::SceneObject*, eng::SceneObject* exitGO) {
    if (gameObject && exitGO == gameObject.get()) SetHover(false);
}

void CorpsInfoCtrl::OnDroped(eng::SceneObject*, eng::SceneObject* dropGO) {
    if (gameObject && dropGO == gameObject.get()) SetHover(false);
}

void CorpsInfoCtrl::SetHover(bool shown) {
    if (HoverFX) HoverFX->set_active(shown);
}
