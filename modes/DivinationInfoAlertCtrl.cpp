/*
 * Opens a popup on the default panel and runs the caller's callback once when it is closed by a
 * tap. Show creates it and passes everything to Init, which hides the tap area and brings it back
 * after a delay; the tap then leads to Destroy.
 */
#include "modes/DivinationInfoAlertCtrl.h"

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"

void DivinationInfoAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationInfoAlertCtrl>& c) {
    c.field("CloseMaskBtn", &DivinationInfoAlertCtrl::CloseMaskBtn);
    c.method("Destroy", &DivinationInfoAlertCtrl::Destroy);
}

std::shared_ptr<DivinationInfoAlertCtrl> DivinationInfoAlertCtrl::Show(std::shared_ptr<CardHeroModel> card,
                                                                       CardOwnedState ownState, Callback cb,
                                                                       bool showDivinationStyle,
                                                                       Callback onClickSkip) {
    auto popup = LogicUtils::AddHotChild<DivinationInfoAlertCtrl>(UIRootCtrl::DefaultPanel(), PATH);
    if (!popup) return nullptr;
    popup->Init(std::move(card), ownState, std::move(cb), showDivinationStyle, std::move(onClickSkip));
    return popup;
}

void DivinationInfoAlertCtrl::Init(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, Callback cb,
                                   bool showDivinationStyle, Callback onClickSkip) {
    this->card = std::move(card);
    this->ownState = ownState;
    this->showDivinationStyle = showDivinationStyle;
    this->onClickSkip = std::move(onClickSkip);
    cbMoveNext = std::move(cb);
    // Without a tap area the popup keeps its data, but only a direct call of Destroy closes it.
    if (!CloseMaskBtn) return;
    CloseMaskBtn->owner().set_active(false);
    std::weak_ptr<DivinationInfoAlertCtrl> weak = std::static_pointer_cast<DivinationInfoAlertCtrl>(shared_from_this());
    CloseMaskBtn->on_click.add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Destroy();
    });
    // On the tween clock, as the popup's other delayed steps; a caller that hid
    // the tap area gets it back too.
    eng::Ref<eng::SceneObject> mask(&CloseMaskBtn->owner());
    // The delayed step holds the tap area rather than the popup, and tests it because the popup
    // may be gone by then.
    eng::tween::sequence()->append_interval(kTapDelay).append_callback([mask] {
        if (mask) mask->set_active(true);
    });
}

void DivinationInfoAlertCtrl::Destroy() {
    if (closed) return;
    // Set before the callback runs, so that a callback which itself calls Destroy returns at once
    // instead of running twice.
    closed = true;
    Callback next = std::move(cbMoveNext);
    if (next) next();
    HideDialog();
}
