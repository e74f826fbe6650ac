#pragma once
// The hero tab of the card detail view: level, main attributes, job,
// equipment rarity, skills and universal passive slots, and the level-up by
// click or hold (a new skill level asks the confirmation dialog first, the
// level cap sends the player to the star break tab); and the nine-attribute
// popup that the pawn page and the info dialog open too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardBaseModel.h"
#include "cards/screens/PropertyItems.h"
#include "data/LogicCache.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"
#include "ui/lists/UIGrid.h"

class CardHeroModel;
class CardGroupModel;
class CardInfo;
class SkillInfo;
class config_t_card_star;
class config_t_card_rarity;
namespace UIWrapper {
struct UIWrapper_CardPropBtnHeroDetailPage;
struct UIWrapper_CardPropDetailGroupPage;
}  // namespace UIWrapper

class CommonButton;
class ResCostItem;

namespace cardscreen {
// Hands `callback` the item of every rendering of `grid` that is a T.
template <class T, class F>
void RenderItems(const Hot<UIGrid>& grid, F callback) {
    if (auto g = grid.lock())
        g->itemRenderer.AddListener([callback](int index, UIBase* item) {
            if (auto* typed = dynamic_cast<T*>(item)) callback(index, *typed);
        });
}
// The script while its object lives, else none.
template <class T>
std::function<std::shared_ptr<T>()> AliveOf(std::weak_ptr<T> weak) {
    return [weak]() -> std::shared_ptr<T> {
        auto self = weak.lock();
        return self && !IsNone(self) ? self : nullptr;
    };
}
// The common button's title, on its normal and its grey label.
void SetButtonTitle(CommonButton& button, const std::string& title);
void SetGridCount(const Hot<UIGrid>& grid, int count);
// Plays the one-shot light effects a light object carries.
void PlayLight(const eng::Ref<eng::SceneObject>& go);
// The skill learned in universal slot `slot`; `locked` when the set's rarity
// has not opened it yet (then, and when the card holds none there, none).
std::shared_ptr<SkillInfo> UniversalSlotSkill(const CardHeroModel& hero, int slot, bool& locked);
// The tip of a closed universal slot at its item: 346 to 348 for the first
// three, 349 after.
void ShowLockedSlotTip(int slot, UIBase* item);
// A page's cost item: the record with the owned count, the count and the
// dark colour shown.
void BindCostItem(ResCostItem& item, const ResRecord& record);
}  // namespace cardscreen

// What the hero and pawn pages share: the held level-up in flight (`wait`),
// the click count and the press tip it shows after the third click.
class CardUpgradePageBase : public UIBase {
    ZR_CLASS(CardUpgradePageBase, UIBase, "CardUpgradePageBase")

public:
    static constexpr int kPressTipText = 1189;
    static constexpr int kPressTipClicks = 3;
    static constexpr int64_t kPressTipInterval = 30;
    // Where a page's skill and attribute popups open.
    static constexpr eng::Vec2 kSkillPopupAt{-194, 0};
    static constexpr eng::Vec2 kDetailPopupAt{-450, 0};

    // Shows the tip unless one was shown less than 30 s ago (device clock).
    void ShowPressTip(const std::string& title);

    bool waiting() const { return wait; }
    int clicks() const { return counter; }
    const std::vector<ResRecord>& cost() const { return records; }

    // Set in the template.
    eng::Ref<eng::Image> tipBG;
    eng::Ref<eng::Text> tipMessage;
    eng::Ref<eng::CanvasGroup> tipFadeCanvasGroup;

    int minFrameWidth = 300;
    int maxFrameWidth = 1200;

protected:
    // Counts a click; the third and every later one until the tip closes
    // show the tip.
    void CountClick();
    // Wires the upgrade button's click and hold and the cost grid's items
    // (one per record).
    void WireUpgrade(const Hot<CommonButton>& button, const Hot<UIGrid>& costs);
    virtual void UpgradeClicked() {}
    virtual void UpgradeHeld(float) {}

    bool wait = false;
    int counter = 0;
    // The cost shown.
    std::vector<ResRecord> records;

private:
    eng::Routine AdjustSizeAndDelayDestroy();

    int64_t tipTime = 0;
    // The first tip needs no earlier one.
    bool tipShown = false;
    float offsetDistance = 0;
    eng::RoutineHandle _tipRoutine;
};

template <>
struct eng::rt::BoxedName<CardBaseModel> {
    static std::string full_name() { return "CardBaseModel"; }
};

class CardPropBtnHeroDetailPageCtrl : public CardUpgradePageBase {
    ZR_CLASS(CardPropBtnHeroDetailPageCtrl, CardUpgradePageBase, "CardPropBtnHeroDetailPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnHeroDetailPage.prefab";
    static constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr const char* kGuidance = "CardPropBtnHeroDetailPage";
    static constexpr int kShortText = 127;
    static constexpr int kBreakTitle = 354;
    static constexpr int kUpgradeTitle = 355;
    static constexpr float kToastTime = 1.7f;
    static constexpr int kBreakTab = 3;

    CardPropBtnHeroDetailPageCtrl();
    ~CardPropBtnHeroDetailPageCtrl() override;

    void RefreshUI();
    void OnUpGradeClick();
    void OnUpGradePress(float deltaTime);

    const std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnHeroDetailPage>& wrapper() const { return _wrapper; }
    int maxStar() const { return maxStarNum; }
    const std::string& jobDesc() const { return desc; }
    // The property lines and detail rows of the card in its deck, built after
    // each refresh of the upgrade section; no screen shows them yet.
    const std::vector<PropSimpleItemData>& propSimpleItems() const { return propSimpleItemDatas; }
    const std::vector<std::shared_ptr<const CardPropDetailItemData>>& propDetailItems() const {
        return propDetailItemDatas;
    }

protected:
    void OnCreate() override;
    void OnBind() override;
    void UpgradeClicked() override { OnUpGradeClick(); }
    void UpgradeHeld(float dt) override { OnUpGradePress(dt); }

private:
    std::weak_ptr<CardPropBtnHeroDetailPageCtrl> Weak();
    void ShowCardPropertyLevelInfo();
    void RefreshUpgrade();
    void BuildPropertyRecords();
    bool AtLimit() const;
    // The skill a level brings (the active list, then the three passive
    // lists); none when the level brings none.
    std::shared_ptr<SkillInfo> SkillAtLevel(int level) const;
    void ShowLevelDialog(const std::shared_ptr<SkillInfo>& skill, int level, bool holding);
    void PlayLights();
    bool Enough() const;

    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::shared_ptr<const CardInfo> info;
    std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnHeroDetailPage> _wrapper;
    LogicCache::HeroGrowMap dicConfig;
    std::vector<std::shared_ptr<SkillInfo>> skills;
    std::shared_ptr<const config_t_card_star> info_t_card_star;
    std::string desc;
    int maxStarNum = 5;
    std::vector<PropSimpleItemData> propSimpleItemDatas;
    std::vector<std::shared_ptr<const CardPropDetailItemData>> propDetailItemDatas;
};

class CardPropDetailGroupPageCtrl : public UIBase {
    ZR_CLASS(CardPropDetailGroupPageCtrl, UIBase, "CardPropDetailGroupPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropDetailGroupPage.prefab";
    static const std::vector<int> attributes;

    CardPropDetailGroupPageCtrl();
    ~CardPropDetailGroupPageCtrl() override;

    // The popup for `model` under the UI root, shown as its popup at `at`;
    // none when the template is missing (logged).
    static std::shared_ptr<CardPropDetailGroupPageCtrl> Open(const std::shared_ptr<CardBaseModel>& model, eng::Vec2 at);
    // The attribute ids shown: Strength or Intell, whichever is greater
    // (Intell on a tie), then the rest.
    static std::vector<int> Shown(const CardBaseModel& model);

    const std::vector<int>& show() const { return _show; }
    const std::shared_ptr<UIWrapper::UIWrapper_CardPropDetailGroupPage>& wrapper() const { return _wrapper; }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<CardBaseModel> model;
    std::vector<int> _show;
    std::shared_ptr<UIWrapper::UIWrapper_CardPropDetailGroupPage> _wrapper;
};
