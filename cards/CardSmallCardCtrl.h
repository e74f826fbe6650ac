#pragma once
// The small card face widget. Its drawing comes with the card screens; until
// then Show makes the face's object under the parent and keeps the card and
// the options it was shown with.
#include <functional>
#include <memory>
#include <string>

#include "ui/core/UIBase.h"

class CardHeroModel;

class CardSmallCardCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(CardSmallCardCtrl, UIBase, "CardSmallCardCtrl")

public:
    // A face of `card` on a new object "CardSmallCard" under `parent`.
    static std::shared_ptr<CardSmallCardCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                                   bool showLevel, bool showTroopType, bool showStar, bool showCountry);

    // Fills a face already in a template with `card` and what it shows.
    void Init(std::shared_ptr<CardHeroModel> card, bool showLevel, bool showTroopType, bool showStar,
              bool showCountry);
    // The face's click action, given the card's id.
    void AddBtnListeners(std::function<void(const std::string&)> onClick);
    // Presses the face: its click action, when set.
    void OnClick();

    std::shared_ptr<CardHeroModel> card;
    bool showLevel = false;
    bool showTroopType = false;
    bool showStar = false;
    bool showCountry = false;

private:
    std::function<void(const std::string&)> _onClick;
};
