/*
 * Creates a small hero card face in the UI and reports clicks on it. Show builds the scene object,
 * attaches the component and passes the card and display flags to Init, which only stores them.
 * The click handler is supplied separately through AddBtnListeners.
 */
#include "cards/CardSmallCardCtrl.h"

#include "engine/layers.h"
#include "engine/ui/rect.h"
#include "cards/CardHeroModel.h"
#include "framework/HotGameObjectExt.h"

std::shared_ptr<CardSmallCardCtrl> CardSmallCardCtrl::Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                                           bool showLevel, bool showTroopType, bool showStar,
                                                           bool showCountry) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardSmallCard", parent);
    go->add<eng::LayoutRect>();
    go->set_layer(eng::layers::kUI);
    auto face = HotGameObjectExt::AddHotComponent<CardSmallCardCtrl>(*go);
    face->Init(std::move(card), showLevel, showTroopType, showStar, showCountry);
    return face;
}

void CardSmallCardCtrl::Init(std::shared_ptr<CardHeroModel> shown, bool level, bool troopType, bool star,
                             bool country) {
    card = std::move(shown);
    showLevel = level;
    showTroopType = troopType;
    showStar = star;
    showCountry = country;
}

// Holds a single handler, so a second call replaces the first.
void CardSmallCardCtrl::AddBtnListeners(std::function<void(const std::string&)> onClick) {
    _onClick = std::move(onClick);
}

// Without a handler a click does nothing; without a card the handler receives an empty string
// instead of an id.
void CardSmallCardCtrl::OnClick() {
    if (_onClick) _onClick(card ? std::to_string(card->card_id) : std::string());
}
