#pragma once
// Small views around a hero's equipment: the description popup of the set's
// attributes, the skill book popup that teaches a book to a universal passive
// slot (it disposes itself after its tap), one piece as rarity ground and
// icon with its stars on request, and the titled panel of a card's pieces
// (no screen opens it); and the dialog of one universal passive skill slot,
// with the skill learned there and the player's skill books, whose tap opens
// the book popup; the star-upgrade panel of one piece and the result panel of
// a rarity rise.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CardTypes.h"
#include "data/ConfigTables.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "player/ResRecord.h"
#include "player/ResourceInfo.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;
class EquipStaticModel;
class SkillInfo;
class ResCostItem;
class StarsContainerCtrl;
namespace UIWrapper {
struct UIWrapper_CardEquipmentInfoDialog;
struct UIWrapper_CardEquipmentCastPopup;
struct UIWrapper_UpgradeEquipmentRarityDialog;
}  // namespace UIWrapper

class CardEquipmentDescInfoDialogCtrl : public UIBase {
    ZR_CLASS(CardEquipmentDescInfoDialogCtrl, UIBase, "CardEquipmentDescInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardEquipmentInfoDialog.prefab";
    static constexpr int kTitleText = 340;
    // The attributes the popup may list, in its order.
    static const std::vector<CardAttribute> attributes;

    CardEquipmentDescInfoDialogCtrl();
    ~CardEquipmentDescInfoDialogCtrl() override;

    // The popup of `hero`'s set under the UI root, bound and not yet shown;
    // none without the template.
    static std::shared_ptr<CardEquipmentDescInfoDialogCtrl> Create(const std::shared_ptr<CardHeroModel>& hero);

    const std::shared_ptr<UIWrapper::UIWrapper_CardEquipmentInfoDialog>& wrapper() const { return _wrapper; }
    const std::vector<CardAttribute>& shown() const { return show; }

    std::shared_ptr<CardHeroModel> hero;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardEquipmentInfoDialog> _wrapper;
    std::vector<CardAttribute> show;
};

class CardEquipmentCastPopup : public UIBase {
    ZR_CLASS(CardEquipmentCastPopup, UIBase, "CardEquipmentCastPopup")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardEquipmentCastPopup.prefab";
    static constexpr int kLearnedText = 393;
    static constexpr float kToastTime = 1.7f;

    CardEquipmentCastPopup();
    ~CardEquipmentCastPopup() override;

    void OnClickCast();
    const std::shared_ptr<UIWrapper::UIWrapper_CardEquipmentCastPopup>& wrapper() const { return _wrapper; }
    bool learned() const { return learn; }

    std::shared_ptr<CardHeroModel> hero;
    int index = 0;
    std::shared_ptr<ResRecord> record;
    ZRCallBackVoid callback;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardEquipmentCastPopup> _wrapper;
    RewardInfo info;
    bool learn = false;
};

class CardEquipExibitionItemCtrl : public HotBehaviour {
    ZR_CLASS(CardEquipExibitionItemCtrl, HotBehaviour, "CardEquipExibitionItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardEquipExhibitionItem.prefab";

    // Under `parent`, not resized; none, logged, without the template.
    static std::shared_ptr<CardEquipExibitionItemCtrl> Show(eng::Transform* parent,
                                                           const std::shared_ptr<const EquipStaticModel>& equipStatic,
                                                           const std::shared_ptr<CardHeroModel>& cardHeroModel,
                                                           bool ShowStar);
    void Init(const std::shared_ptr<const EquipStaticModel>& equipStatic,
              const std::shared_ptr<CardHeroModel>& cardHeroModel, bool ShowStar);
    // The stars lit at the last Init with stars.
    int stars() const { return _stars; }

    // Set in the template.
    eng::Ref<eng::Image> RarityBgImg, EquipIconImg;
    std::vector<eng::Ref<eng::Image>> StarList;

private:
    int _stars = 0;
};

class CardEquipExhibitionCtrl : public HotBehaviour {
    ZR_CLASS(CardEquipExhibitionCtrl, HotBehaviour, "CardEquipExhibitionCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardEquipExhibition.prefab";
    static constexpr int kTitleText = 353;
    static constexpr float kHeight = 224;
    static constexpr eng::Vec2 kGroupAt{-38, -38};
    static constexpr float kItemScale = 0.75f;

    static std::shared_ptr<CardEquipExhibitionCtrl> Show(eng::Transform* parent,
                                                         const std::shared_ptr<CardHeroModel>& cardDetailModel);
    void Init(const std::shared_ptr<CardHeroModel>& cardDetailModel);
    void RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetailModel);

    // Set in the template.
    eng::Ref<eng::Text> TitleText;
    eng::Ref<eng::SceneObject> EquipItemGroup;
    std::shared_ptr<CardHeroModel> cardDetailModel;
};

class UpgradeEquipmentRarityDialog : public UIDialog {
    ZR_CLASS(UpgradeEquipmentRarityDialog, UIDialog, "UpgradeEquipmentRarityDialog")

public:
    static constexpr int kBookType = 7;

    UpgradeEquipmentRarityDialog();
    ~UpgradeEquipmentRarityDialog() override;

    void OnClickBook(int i, UIBase* item);
    void OnClickSkill();

    const std::shared_ptr<UIWrapper::UIWrapper_UpgradeEquipmentRarityDialog>& wrapper() const { return _wrapper; }
    const std::vector<std::shared_ptr<ResourceModel>>& books() const { return models; }
    const std::shared_ptr<SkillInfo>& skill() const { return skillInfo; }
    // Whether the card holds the id in any universal slot.
    bool Learned(int id) const;

    std::shared_ptr<CardHeroModel> hero;
    int index = 0;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    std::shared_ptr<UIWrapper::UIWrapper_UpgradeEquipmentRarityDialog> _wrapper;
    std::vector<std::shared_ptr<ResourceModel>> models;
    std::shared_ptr<SkillInfo> skillInfo;
};

namespace cardscreen {
// One property of an equipment piece as both panels list it.
struct EquipProperty {
    int text;
    float (EquipStaticModel::*value)(int) const;
    bool useFloat;
};
// Force, Intell, Hp, Command, AtkSp, MoveSp and the four defences and
// penetrations, in the panels' order.
const std::vector<EquipProperty>& EquipProperties();
// The first t_card_equip_upstart row of (position, rarity, starNum); none
// without it.
std::shared_ptr<const config_t_card_equip_upstart> EquipUpstartRow(int position, int rarity, int star);
}  // namespace cardscreen

class EquipmentRebirthCtrl : public UIBase {
    ZR_CLASS(EquipmentRebirthCtrl, UIBase, "EquipmentRebirthCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/EquipmentRebirthPanel.prefab";
    static constexpr const char* kSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr const char* kNameColour = "#9B5A41";
    static constexpr int kMaxStar = 5;
    static constexpr int kShortText = 127;
    static constexpr int kLevelText = 350;
    static constexpr int kLevelNotice = 351;
    static constexpr float kToastTime = 1.7f;

    // Under the default panel, not resized. `cb` takes the shared success
    // slot; while `owner` is given, a success after it has gone calls nothing.
    static std::shared_ptr<EquipmentRebirthCtrl> Show(int index, const std::shared_ptr<CardHeroModel>& cardSimple,
                                                      const std::shared_ptr<const EquipStaticModel>& equipStatic,
                                                      std::function<void()> cb,
                                                      std::weak_ptr<HotBehaviour> owner = {});
    // Empties the shared success slot (the detail view's exit).
    static void ClearRebirthCallback();

    void RefreshUI(const std::shared_ptr<CardHeroModel>& cardSimple,
                   const std::shared_ptr<const EquipStaticModel>& equipStatic);
    void RequestRebirth();

    int curStar() const { return _curStarNum; }
    int nextStar() const { return _nextStarNum; }
    const std::map<std::string, std::shared_ptr<ResCostItem>>& costItems() const { return _resCostItemDic; }

    // Set in the template.
    eng::Ref<eng::SceneObject> EquipParent, ItemParent, ResCostParent, MaxTipParent;
    eng::Ref<eng::Button> ComfirmBtn;
    eng::Ref<eng::Text> LevelLimit, EquipName;
    eng::Ref<eng::Image> ArrowImg;
    eng::Ref<eng::SceneObject> LeftStarContent, RightStarContent;

    std::shared_ptr<StarsContainerCtrl> LeftStarsCtrl, RightStarsCtrl;
    int index = 0;

protected:
    void OnCreate() override;

private:
    void SetTopContent();
    void SetPropertyItems();
    void SetMaxOrRebirth();
    void SetLevelLimit();
    void SetResCost();

    std::shared_ptr<CardHeroModel> _cardSimple;
    std::shared_ptr<const EquipStaticModel> _equipStatic;
    int _equipRarity = 0;
    int _curStarNum = 0;
    int _nextStarNum = 0;
    bool _isMax = false;
    std::shared_ptr<const config_t_card_equip_upstart> info;
    std::shared_ptr<const config_t_up_start_VS_herolevel> info_t_up_start_VS_herolevel;
    std::map<std::string, std::shared_ptr<ResCostItem>> _resCostItemDic;
};

class EquipmentRarityCtrl : public HotBehaviour {
    ZR_CLASS(EquipmentRarityCtrl, HotBehaviour, "EquipmentRarityCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/EquipmentRarityPanel.prefab";
    using Equips = std::vector<std::shared_ptr<const EquipStaticModel>>;

    static std::shared_ptr<EquipmentRarityCtrl> Show(const Equips& oldEquips, const Equips& newEquips, int rarity);
    void Init(const Equips& oldEquips, const Equips& newEquips, int rarity);
    void OnClickClose();

    // Set in the template.
    eng::Ref<eng::SceneObject> ItemParent;
    eng::Ref<eng::Image> preRarity, preRarityBg, nextRarity, nextRarityBg;
    eng::Ref<eng::RawImage> blurBG;
};
