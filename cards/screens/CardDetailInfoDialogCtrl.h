#pragma once
// The read-only sheet of one hero card of any owner (another player's, a
// monster's, an expedition's): its face, rarity, country, profession, combat
// power, level, two main attributes and its skills, with the skill,
// equipment and property popups. Filled once its blurred background is
// ready; it sends nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIBase.h"

class CardHeroModel;
class CardGroupModel;
class CardInfo;
class SkillInfo;
class UIGrid;
class UIButton;

class CardDetailInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(CardDetailInfoDialogCtrl, HotBaseDialog, "CardDetailInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/CardDetailInfoDialog.prefab";
    static constexpr int kTitleText = 352;
    static constexpr int kRarityLabel = 334;
    static constexpr int kCountryLabel = 335;
    static constexpr int kProfessionLabel = 336;
    static constexpr eng::Vec2 kPopupAt{-647, -141};
    static constexpr eng::Vec2 kDetailAt{-450, 0};

    CardDetailInfoDialogCtrl();
    ~CardDetailInfoDialogCtrl() override;

    // A new dialog under the default panel; none, logged, without its template.
    static std::shared_ptr<CardDetailInfoDialogCtrl> Show(const std::shared_ptr<CardHeroModel>& hero,
                                                          const std::shared_ptr<CardGroupModel>& inGroup);
    void Init(const std::shared_ptr<CardHeroModel>& hero, const std::shared_ptr<CardGroupModel>& inGroup);
    void RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetailModel);
    void OnClickClose();

    const std::vector<std::shared_ptr<SkillInfo>>& skills() const { return skillsInfo; }
    const std::vector<std::shared_ptr<SkillInfo>>& heroPassives() const { return HeroPassiveSkills; }
    bool filled() const { return _filled; }
    const std::shared_ptr<CardHeroModel>& card() const { return hero; }
    const std::shared_ptr<CardGroupModel>& deck() const { return inGroup; }
    UIGrid* attributesGrid() const { return attributes.get(); }
    UIGrid* skillsGrid() const { return skillsGridHot.get(); }
    UIGrid* passiveSkillsGrid() const { return passiveSkills.get(); }
    UIButton* button(const std::string& name) const;

    // Set in the template.
    eng::Ref<eng::RawImage> BlurMaskRawImg;
    eng::Ref<eng::SceneObject> CardContainerGo, ProfessionTipsContainerGo;
    eng::Ref<eng::Text> TitleText, CountryLableText, RarityLableText, ProfessionLableText, FightingValueText, level;
    eng::Ref<eng::Image> CountryRarityColorImg, CountryBgImg, CountyIconImg, CardRarityIconImg, ProfessionIconImg;

private:
    std::weak_ptr<CardDetailInfoDialogCtrl> Weak();
    void Wire();

    Hot<UIGrid> attributes, skillsGridHot, passiveSkills;
    eng::Ref<eng::Text> cardName;
    std::vector<std::shared_ptr<SkillInfo>> skillsInfo;
    std::vector<std::shared_ptr<SkillInfo>> HeroPassiveSkills;
    std::shared_ptr<CardHeroModel> hero;
    std::shared_ptr<CardGroupModel> inGroup;
    std::shared_ptr<const CardInfo> info;
    bool _filled = false;
};
