#pragma once
// The small card face widget. Its drawing comes with the card screens; until
// then Show makes the face's object under the parent and keeps the card and
// the options it was shown with.
#include <memory>

#include "ui/core/UIBase.h"

class CardHeroModel;

class CardSmallCardCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(CardSmallCardCtrl, UIBase, "CardSmallCardCtrl")

public:
    // A face of `card` on a new object "CardSmallCard" under `parent`.
    static std::shared_ptr<CardSmallCardCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                                   bool showLevel, bool showTroopType, bool showStar, bool showCountry);

    std::shared_ptr<CardHeroModel> card;
    bool showLevel = false;
    bool showTroopType = false;
    bool showStar = false;
    bool showCountry = false;
};
