#pragma once
// The card detail dialog. Least form until the card screens build it: Show
// notes the card and the deck it was opened with.
#include <memory>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "framework/CallRecord.h"

class CardDetailInfoDialogCtrl {
public:
    static void Show(const std::shared_ptr<CardHeroModel>& card, const std::shared_ptr<CardGroupModel>& deck) {
        zr_calls::Note("CardDetailInfoDialogCtrl.Show", {{"card", card ? eng::Json(card->card_id) : eng::Json(nullptr)},
                                                          {"deck", deck ? eng::Json(deck->Num) : eng::Json(nullptr)}});
    }
};
