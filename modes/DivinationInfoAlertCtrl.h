#pragma once
// The card reveal popup of the card draw, as the screens that hand out a card
// use it: it opens on the default panel for one hero card, its tap area comes
// 0.8 s later, and a tap runs the caller's callback and closes it. The card
// draw screens draw the card itself; until then the popup keeps what it was
// given.
#include <functional>
#include <memory>

#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class CardHeroModel;

// Whether a shown card was already owned.
enum class CardOwnedState { CARD_OWN_STATE_YES = 0, CARD_OWN_STATE_NO = 1 };

class DivinationInfoAlertCtrl : public HotBaseDialog {
    ZR_CLASS(DivinationInfoAlertCtrl, HotBaseDialog, "DivinationInfoAlertCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationInfoAlert";
    static constexpr float kTapDelay = 0.8f;
    using Callback = std::function<void()>;

    // None when the template or its script is missing (logged).
    static std::shared_ptr<DivinationInfoAlertCtrl> Show(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState,
                                                         Callback cb, bool showDivinationStyle, Callback onClickSkip);
    // Runs the callback, then closes the popup.
    void Destroy();

    // Set on the template: the tap-to-close area.
    eng::Ref<eng::Button> CloseMaskBtn;

    std::shared_ptr<CardHeroModel> card;
    CardOwnedState ownState = CardOwnedState::CARD_OWN_STATE_YES;
    bool showDivinationStyle = false;

private:
    void Init(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, Callback cb, bool showDivinationStyle,
              Callback onClickSkip);

    Callback cbMoveNext;
    Callback onClickSkip;
    bool closed = false;
};
