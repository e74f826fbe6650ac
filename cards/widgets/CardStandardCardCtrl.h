#pragma once
// The standard portrait card face and its parts: the face itself (a button
// over the whole card) with its input record, the single star of a star row,
// the upgrade block that holds a face, and the camp badge that shows one camp
// skill the card satisfies. They only draw; a click hands back the pcid.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "cards/CardEnums.h"
#include "engine/ui/widgets.h"
#include "framework/Hook.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class CampSkill;
class CardHeroModel;
class CardPawnModel;

// What a standard face draws.
class CardStandardCardData {
public:
    CardStandardCardData() = default;
    CardStandardCardData(std::string name, int level, std::string faceImg, int rarity, int star,
                         std::shared_ptr<CardPawnModel> pawn, ::Country country, std::string pcid,
                         bool canBreakOrUpstar, std::shared_ptr<CardHeroModel> card);
    // The record of a hero: its name, level, face, rarity, star, pawn,
    // country and pcid, with the hero itself.
    static std::shared_ptr<CardStandardCardData> FromHero(const std::shared_ptr<CardHeroModel>& hero);

    std::string pcid;
    std::string cardName;
    std::string cardFaceImg;
    // Selects the camp badges instead of the country badge.
    std::shared_ptr<CardHeroModel> card;
    std::shared_ptr<CardPawnModel> pawn;
    int cardLeve = 0;
    int cardStar = 0;
    ::Country Country = ::Country::Feng;
    int cardRarity = -1;
    // Carried for callers; the face does not draw it.
    bool canBreakOrUpstar = false;
};

class CardStandardCardCtrl : public UIButton {
    ZR_CLASS(CardStandardCardCtrl, UIButton, "CardStandardCardCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/CardStandardCard";
    static constexpr const char* kEffectDir = "BuildOut/Art/EffectUI_q41/";
    using ClickAction = std::function<void(const std::string& pcid)>;
    // Announces a refreshed face (its object's name) to the tutorial, which
    // sits above the faces; the application sets it at start-up.
    static inline Hook<void(const std::string& point)> showGuidance{"CardStandardCardCtrl::showGuidance"};

    // Each adds the face as the last child of `parent` (none when the
    // template is missing, logged) and fills it.
    static std::shared_ptr<CardStandardCardCtrl> ShowCardWithNothing(eng::Transform* parent, bool showName,
                                                                     bool showLevel, bool showStars, bool showPawn,
                                                                     bool showEffect);
    static std::shared_ptr<CardStandardCardCtrl> ShowWithStandardCardData(eng::Transform* parent,
                                                                          std::shared_ptr<CardStandardCardData> data,
                                                                          bool showName, bool showLevel,
                                                                          bool showStars, bool showPawn,
                                                                          bool showEffect);
    static std::shared_ptr<CardStandardCardCtrl> ShowCardWithCardSimpleModel(eng::Transform* parent,
                                                                             std::shared_ptr<CardHeroModel> hero,
                                                                             bool showName, bool showLevel,
                                                                             bool showStars, bool showPawn,
                                                                             bool showEffect);
    static std::shared_ptr<CardStandardCardCtrl> ShowCardInHandBook(eng::Transform* parent,
                                                                    std::shared_ptr<CardHeroModel> hero,
                                                                    bool showName, bool showLevel, bool showStars,
                                                                    bool showPawn, bool showEffect);

    void Init(std::shared_ptr<CardStandardCardData> data, bool showName, bool showLevel, bool showStars,
              bool showPawn, bool showEffect);
    // Redraws the face from `data`; none leaves the empty face.
    void RefreshItem(std::shared_ptr<CardStandardCardData> data);
    // With a callback, the face's click calls only it, with the pcid.
    void AddBtnListeners(ClickAction OnClick);
    void SetGray(bool isGray);

    const std::string& Pcid() const { return currentData->pcid; }
    void set_Pcid(const std::string& v);
    const std::string& CardName() const { return currentData->cardName; }
    void set_CardName(const std::string& v);
    int CardLeve() const { return currentData->cardLeve; }
    void set_CardLeve(int v);
    int CardStar() const { return currentData->cardStar; }
    void set_CardStar(int v);
    int CardRarity() const { return currentData->cardRarity; }
    void set_CardRarity(int v);
    const std::string& CardFaceImg() const { return currentData->cardFaceImg; }
    void set_CardFaceImg(const std::string& v);
    void SetPawn(const std::shared_ptr<CardPawnModel>& pawn);

    // Set on the template.
    eng::Ref<eng::SceneObject> ContentGo;
    eng::Ref<eng::RawImage> RawImgCardFace;
    eng::Ref<eng::Image> ImgCardBg, HeroNameBG;
    eng::Ref<eng::Text> HeroName;
    eng::Ref<eng::SceneObject> LvContainer;
    eng::Ref<eng::Image> LvBg;
    eng::Ref<eng::Text> Lv;
    eng::Ref<eng::Image> CountryRarityColorImg, CountryBgImg, CountryImg;
    eng::Ref<eng::SceneObject> Grid, StarsContainer, PawnGo;
    eng::Ref<eng::Image> PawnBg, RawImagePawnType, ImgInTeam;
    eng::Ref<eng::SceneObject> MVP, honor;

    // Found when the face is created, under "Content/StarsContainer/Image1" to "Image5".
    std::array<eng::Ref<eng::Image>, 5> Stars{};
    bool _isShowName = false;
    bool _isShowLv = false;
    bool _isShowStart = false;
    bool _isShowPawnType = false;
    bool showEffect = false;
    std::shared_ptr<CardStandardCardData> currentData;

protected:
    void OnCreate() override;

private:
    void DrawStars(const CardStandardCardData* data);
    void AddEffect(const char* name, int siblingIndex);
    void DrawBadges(const CardStandardCardData& data);
};

class CardStarCtrl : public HotBehaviour {
    ZR_CLASS(CardStarCtrl, HotBehaviour, "CardStarCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardStar";
    // A star under `ts`; none when the template is missing or has no star script.
    static std::shared_ptr<CardStarCtrl> Create(eng::Transform& ts);

    eng::Ref<eng::RawImage> rawImgStar;
};

class CardUpgradeInfoCtrl : public HotBehaviour {
    ZR_CLASS(CardUpgradeInfoCtrl, HotBehaviour, "CardUpgradeInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/CardUpgradeInfo";
    // The block of `data` under `parent` with a standard face of it (name and
    // stars shown); none when the template is missing.
    static std::shared_ptr<CardUpgradeInfoCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> data);
    void Init(std::shared_ptr<CardHeroModel> data);

    eng::Ref<eng::SceneObject> CardIconContainer;
    eng::Ref<eng::Image> KillCountImg;
    std::shared_ptr<CardHeroModel> _cardSimpleData;
    std::shared_ptr<CardStandardCardCtrl> _cardInfoCtrl;
};

class CountryRarityColorImgCtrl : public UIBase {
    ZR_CLASS(CountryRarityColorImgCtrl, UIBase, "CountryRarityColorImgCtrl")

public:
    // The store resolves the separators and the case of this literal.
    static constexpr const char* kPath = "BuildOut\\ScenePrefabs\\cardEdit\\CountryRarityColorImg.Prefab";
    // A badge of `CSkill` under `parent`, its button off; `card` is not used.
    static std::shared_ptr<CountryRarityColorImgCtrl> Create(eng::Transform* parent,
                                                             std::shared_ptr<const CampSkill> CSkill,
                                                             const std::shared_ptr<CardHeroModel>& card);
    // Turns the button on and adds a click that calls `callBack`.
    void AddListener(std::function<void()> callBack);
    void RemoveAllListeners();

    eng::Ref<eng::Image> CountryRarityColorImg, CountryRarityColorFrameImg;
    eng::Ref<eng::RawImage> CountryImg;
    eng::Ref<eng::Button> CountryImgBtn;
    std::shared_ptr<const CampSkill> campSkill;
};
