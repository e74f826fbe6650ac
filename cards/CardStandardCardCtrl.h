#pragma once
// Least form of the standard card face: the card screens give it its template
// and look; until then it is an empty object named "CardStandardCard" that
// keeps its card and options and carries the two children other screens fill,
// `MVP` (hidden) and `honor`.
#include <memory>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class CardHeroModel;

class CardStandardCardCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(CardStandardCardCtrl, HotBehaviour, "CardStandardCardCtrl")

public:
    static std::shared_ptr<CardStandardCardCtrl> ShowCardWithCardSimpleModel(eng::Transform* parent,
                                                                             std::shared_ptr<CardHeroModel> hero,
                                                                             bool showName, bool showLevel,
                                                                             bool showStars, bool showPawn,
                                                                             bool showEffect);

    std::shared_ptr<CardHeroModel> card;
    bool showName = false, showLevel = false, showStars = false, showPawn = false, showEffect = false;
    eng::Ref<eng::SceneObject> MVP, honor;
};
