#include "cards/CardSmallCardCtrl.h"

#include "engine/layers.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"

std::shared_ptr<CardSmallCardCtrl> CardSmallCardCtrl::Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                                           bool showLevel, bool showTroopType, bool showStar,
                                                           bool showCountry) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardSmallCard", parent);
    go->add<eng::LayoutRect>();
    go->set_layer(eng::layers::kUI);
    auto face = HotGameObjectExt::AddHotComponent<CardSmallCardCtrl>(*go);
    face->card = std::move(card);
    face->showLevel = showLevel;
    face->showTroopType = showTroopType;
    face->showStar = showStar;
    face->showCountry = showCountry;
    return face;
}
