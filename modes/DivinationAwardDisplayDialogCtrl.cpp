/*
 * Creates a bare scene object under the caller's parent, attaches this component and records the
 * cards handed to it. ShowCommon comes first, then ShowOneCard once per card; the cards pile up in
 * call order and are not removed.
 */
#include "modes/DivinationAwardDisplayDialogCtrl.h"

#include "cards/CardHeroModel.h"
#include "engine/log.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"

void DivinationAwardDisplayDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationAwardDisplayDialogCtrl>&) {}

std::shared_ptr<DivinationAwardDisplayDialogCtrl> DivinationAwardDisplayDialogCtrl::ShowCommon(eng::Transform* parent) {
    if (!parent) {
        eng::log::error("DivinationAwardDisplayDialogCtrl.ShowCommon without a parent");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("DivinationAwardDisplayDialog", parent);
    if (!go) return nullptr;
    zr_calls::Note("DivinationAwardDisplayDialogCtrl.ShowCommon");
    return HotGameObjectExt::AddHotComponent<DivinationAwardDisplayDialogCtrl>(*go);
}

void DivinationAwardDisplayDialogCtrl::ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState state,
                                                   bool single) {
    // The note reads the card's id, so it must come before the card is moved into the list. A null
    // card is noted as id 0 and still stored.
    zr_calls::Note("DivinationAwardDisplayDialogCtrl.ShowOneCard",
                   eng::Json{{"card_id", card ? card->card_id : 0},
                             {"state", static_cast<int>(state)},
                             {"single", single}});
    shown.push_back({std::move(card), state, single});
}
