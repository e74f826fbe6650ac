#pragma once
// The small square card face: background and level plate by rarity, the
// face picture, up to five stars, the pawn type and the country badge. It
// only draws; a click hands the caller the card's pcid.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class CardHeroModel;

// What a small face drew last; the setters compare with it.
class CardSmallCardCtrlData {
public:
    std::string playerId;
    std::string pcid;
    std::string pawnId;
    std::string cardName;
    int cardId = 0;
    int cardLeve = 0;
    int cardStar = 0;
    int cardRarity = -1;
    std::string cardFaceImg;
};

class CardSmallCardCtrl : public UIBase {
    ZR_CLASS(CardSmallCardCtrl, UIBase, "CardSmallCardCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/CardSmallCard";
    using ClickAction = std::function<void(const std::string& pcid)>;

    // A face of `hero` as the last child of `parent`; none when the template
    // is missing (logged).
    static std::shared_ptr<CardSmallCardCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                                   bool isShowLv, bool isShowPawnType, bool isShowStart,
                                                   bool isShowCountry);

    // Fills the face (also one inside another template). Without a hero it
    // logs an error and leaves the face as it is.
    void Init(std::shared_ptr<CardHeroModel> hero, bool isShowLv, bool isShowPawnType, bool isShowStart,
              bool isShowCountry);
    // With a callback, the face's button calls only it, with the pcid; without
    // one nothing changes.
    void AddBtnListeners(ClickAction OnClick);
    // Presses the face's own button.
    void OnClick();

    const std::string& Pcid() const { return currentData->pcid; }
    void set_Pcid(const std::string& v);
    const std::string& CardName() const { return currentData->cardName; }
    void set_CardName(const std::string& v);
    int CardId() const { return currentData->cardId; }
    void set_CardId(int v);
    int CardLeve() const { return currentData->cardLeve; }
    void set_CardLeve(int v);
    int CardStar() const { return currentData->cardStar; }
    void set_CardStar(int v);
    int CardRarity() const { return currentData->cardRarity; }
    void set_CardRarity(int v);
    const std::string& CardFaceImg() const { return currentData->cardFaceImg; }
    void set_CardFaceImg(const std::string& v);

    // Set on the template.
    eng::Ref<eng::Image> CardBg;
    eng::Ref<eng::RawImage> CardFace;
    eng::Ref<eng::SceneObject> PawnType;
    eng::Ref<eng::Image> PawnBg;
    eng::Ref<eng::RawImage> PawnImg;
    eng::Ref<eng::Image> CountryRarityColorImg, CountryBgImg, CountryImg;
    eng::Ref<eng::SceneObject> Level;
    eng::Ref<eng::Image> LvBg;
    eng::Ref<eng::Text> LVText;

    // Found at fill time under "Content/Star/Image1" to "Image5".
    std::array<eng::Ref<eng::SceneObject>, 5> Starts{};
    bool _isShowLv = false;
    bool _isShowPawnType = false;
    bool _isShowStart = false;
    bool _isShowCountry = false;
    // Made at the first fill.
    std::shared_ptr<CardSmallCardCtrlData> currentData;
    // The hero of the last fill.
    std::shared_ptr<CardHeroModel> hero;

private:
    void SetPawnType(int pawnType);
    void SetCountry(int country);
};
