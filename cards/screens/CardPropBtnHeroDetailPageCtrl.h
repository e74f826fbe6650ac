#pragma once
// The hero tab of the card detail view: level, main attributes, job,
// equipment rarity, skills and universal passive slots, and the level-up by
// click or hold (a new skill level asks the confirmation dialog first, the
// level cap sends the player to the star break tab); and the nine-attribute
// popup that the pawn page and the info dialog open too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardBaseModel.h"
#include "data/LogicCache.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"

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

namespace cardscreen {
// The common button's title, on its normal and its grey label.
void SetButtonTitle(CommonButton& button, const std::string& title);
}  // namespace cardscreen

template <>
struct eng::rt::BoxedName<CardBaseModel> {
    static std::string full_name() { return "CardBaseModel"; }
};

class CardPropBtnHeroDetailPageCtrl : public UIBase {
    ZR_CLASS(CardPropBtnHeroDetailPageCtrl, UIBase, "CardPropBtnHeroDetailPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnHeroDetailPage.prefab";
    static constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr const char* kGuidance = "CardPropBtnHeroDetailPage";
    static constexpr int kShortText = 127;
    static constexpr int kBreakTitle = 354;
    static constexpr int kUpgradeTitle = 355;
    static constexpr int kPressTipText = 1189;
    static constexpr int kPressTipClicks = 3;
    static constexpr int64_t kPressTipInterval = 30;
    static constexpr float kToastTime = 1.7f;
    static constexpr int kBreakTab = 3;

    CardPropBtnHeroDetailPageCtrl();
    ~CardPropBtnHeroDetailPageCtrl() override;

    void RefreshUI();
    void OnUpGradeClick();
    void OnUpGradePress(float deltaTime);
    void ShowPressTip(const std::string& title);

    const std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnHeroDetailPage>& wrapper() const { return _wrapper; }
    bool waiting() const { return wait; }
    int clicks() const { return counter; }
    const std::vector<ResRecord>& cost() const { return records; }
    int maxStar() const { return maxStarNum; }
    const std::string& jobDesc() const { return desc; }

    // Set in the template.
    eng::Ref<eng::Image> tipBG;
    eng::Ref<eng::Text> tipMessage;
    eng::Ref<eng::CanvasGroup> tipFadeCanvasGroup;

    int minFrameWidth = 300;
    int maxFrameWidth = 1200;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::weak_ptr<CardPropBtnHeroDetailPageCtrl> Weak();
    void ShowCardPropertyLevelInfo();
    void RefreshUpgrade();
    bool AtLimit() const;
    // The skill a level brings (the active list, then the three passive
    // lists); none when the level brings none.
    std::shared_ptr<SkillInfo> SkillAtLevel(int level) const;
    void ShowLevelDialog(const std::shared_ptr<SkillInfo>& skill, int level, bool holding);
    void PlayLights();
    bool Enough() const;
    eng::Routine AdjustSizeAndDelayDestroy();

    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::shared_ptr<const CardInfo> info;
    std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnHeroDetailPage> _wrapper;
    LogicCache::HeroGrowMap dicConfig;
    std::vector<std::shared_ptr<SkillInfo>> skills;
    std::vector<ResRecord> records;
    std::shared_ptr<const config_t_card_star> info_t_card_star;
    std::string desc;
    bool wait = false;
    int counter = 0;
    int64_t tipTime = 0;
    // The first tip needs no earlier one.
    bool tipShown = false;
    int maxStarNum = 5;
    float offsetDistance = 0;
    eng::RoutineHandle _tipRoutine;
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
