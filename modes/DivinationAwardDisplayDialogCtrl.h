#pragma once
// The card-award display of the card draw, as the screens that hand out
// cards outside a draw use it: a plain display under a parent to which one
// card box per card is added. The card draw screens build its boxes; until
// then it keeps the cards it was given and notes each call.
#include <memory>
#include <vector>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"

class CardHeroModel;

class DivinationAwardDisplayDialogCtrl : public HotBehaviour {
    ZR_CLASS(DivinationAwardDisplayDialogCtrl, HotBehaviour, "DivinationAwardDisplayDialogCtrl")

public:
    struct ShownCard {
        std::shared_ptr<CardHeroModel> card;
        CardOwnedState state = CardOwnedState::CARD_OWN_STATE_YES;
        bool single = false;
    };

    // A new display object under `parent`; none without a parent (logged).
    static std::shared_ptr<DivinationAwardDisplayDialogCtrl> ShowCommon(eng::Transform* parent);
    void ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState state, bool single);

    const std::vector<ShownCard>& Shown() const { return shown; }

private:
    std::vector<ShownCard> shown;
};
