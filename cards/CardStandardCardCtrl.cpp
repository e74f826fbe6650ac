/*
 * Assembles a card face in one static call: a new object under the parent, its two children, then
 * the component that keeps the card, the flags and both child references for later use.
 */
#include "cards/CardStandardCardCtrl.h"

#include "framework/HotGameObjectExt.h"

std::shared_ptr<CardStandardCardCtrl> CardStandardCardCtrl::ShowCardWithCardSimpleModel(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> hero, bool showName, bool showLevel, bool showStars,
    bool showPawn, bool showEffect) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardStandardCard", parent);
    eng::Ref<eng::SceneObject> mvp = eng::SceneObject::create("MVP", &go->transform());
    mvp->set_active(false);
    eng::Ref<eng::SceneObject> honor = eng::SceneObject::create("honor", &go->transform());
    auto face = HotGameObjectExt::AddHotComponent<CardStandardCardCtrl>(*go);
    // Without the component nothing could hold the card, so the caller gets null and has to check
    // for it.
    if (!face) return nullptr;
    face->card = std::move(hero);
    face->showName = showName;
    face->showLevel = showLevel;
    face->showStars = showStars;
    face->showPawn = showPawn;
    face->showEffect = showEffect;
    face->MVP = mvp;
    face->honor = honor;
    return face;
}
