#pragma once
// The experience-medicine level-up dialog, which no screen opens yet: one
// hero card takes medicines, up to the player's level (or the growth table's
// last level when the player is at most one below it). And its numbers: the
// growth table with the card's bonus, the experience the card can still
// take, the button step and the useful medicine count, kept apart from the
// widgets so they can be checked without a dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/widgets/UIButton.h"

namespace heroexp {

// need[level] = experience to rise from that level, in the table's order.
struct GrowTable {
    std::vector<std::pair<int32_t, int32_t>> need;
    int32_t maxHeroLevel = 0;

    std::optional<int32_t> Need(int32_t level) const;
};

// (grade bonus + rarity bonus) / 100 + 1, the bonuses being the "add_ratio"
// percentages of "addGradeConfig"/"addRarityConfig" under the decimal key.
float CalcAddRatio(const eng::Json& growConfig, int32_t grade, int32_t rarity);

// need = ratio x next_exp in single precision, halves to even. A row without
// "next_exp" or with a non-number is skipped with a log; a row without
// "hero_level" counts as level 0.
GrowTable BuildGrowTable(const eng::Json& growConfig, float ratio);

struct UpgradeCap {
    int32_t maxLevelCanUpgrade = 0;
    int64_t canAddExpMaxNum = 0;
};

// The card may rise to the player's level, or to the table's last level when
// the player is at most one below it.
UpgradeCap CalcUpgradeCap(const GrowTable& table, int32_t cardLevel, int64_t cardExp, int32_t playerLevel);

// The plus/minus step for a button held `pressTime` seconds (a tap is 0).
int64_t StepForPressTime(float pressTime);

// The smaller of owned and ceil(canAdd / a). A medicine worth a <= 0 is
// unusable (0): the division would give an infinity or NaN. A negative canAdd
// counts as 0.
int64_t UsefulMedicCount(int64_t owned, int64_t canAddExpMaxNum, int64_t a);

}  // namespace heroexp

class AwardResItemCtrl;
class CardHeroModel;
class ResourceData;

class CardPropHeroUpdataeAlert : public HotBaseDialog {
    ZR_CLASS(CardPropHeroUpdataeAlert, HotBaseDialog, "CardPropHeroUpdataeAlert")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropHeroUpdataeAlert";
    static constexpr const char* kGuidance = "CardPropHeroUpdataeAlert";
    static constexpr const char* kUseCmd = "main.logic_upGrade.on_heroUpgradeInUpdateDiolag";
    static constexpr int kMedicType = 5;
    static constexpr int kNoMore = 242;
    static constexpr int kMaxLevelText = 362;
    static constexpr int kPlayerLevelText = 363;
    static constexpr float kToastTime = 1.7f;
    static constexpr float kHoldDelay = 0.5f;
    static constexpr float kFaceScale = 0.8f;

    // The dialog under the default panel, sized to it; none without its
    // template (logged).
    static std::shared_ptr<CardPropHeroUpdataeAlert> Show();
    void Init();
    // Adds the button listeners each time it runs: run it once per dialog.
    void RefreshUI(const std::shared_ptr<CardHeroModel>& card);

    void OnClickUseBtn();
    void OnClickClose();
    void OnExpMedicClick(AwardResItemCtrl& awardItemCtrl);
    void OnClickExpMedicAwardItem(AwardResItemCtrl& expMedicAwardObejct);
    void OnExpMedicUseNumSliderValueChanged(float changeValue);
    void OnClickExpNumAdd(float pressTime);
    void OnClickExpNumSub(float pressTime);
    void ChangeExpMedicUseNum(int64_t useNum, bool updateUseSliderValue, bool isLongPress);
    void ShowMaxUseExp();
    void PreviewAddExp(int64_t addExpNum);

    // The selected medicine's owned record; none before a selection.
    std::shared_ptr<ResourceData> curSelectExpMedicResData() const;
    const heroexp::GrowTable& growTable() const { return _table; }
    int64_t canAddExp() const { return canAddExpMaxNum; }
    int maxLevel() const { return maxLevelCanUpgrade; }
    int64_t useNum() const { return curExpMedicUseNum; }
    int target() const { return targetLevel; }
    int surplus() const { return surplusExp; }
    int64_t addTotal() const { return addTotalExp; }
    const std::vector<std::shared_ptr<AwardResItemCtrl>>& items() const { return expMedicAwardItemCtrlLsit; }
    AwardResItemCtrl* selected() const { return curSelectedExpMedicAwardItem.get(); }

    // Set in the template.
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Text> CurLevelText, TargetLevelText, CurExpText, TargetExpText, IncresedExpNumText, HeroName,
        ExpMedicUseNumberText;
    eng::Ref<eng::Image> CurExpSliderFillImg, IncresedExperFillImg;
    eng::Ref<eng::Slider> ExpMedicUseNumSlider;
    eng::Ref<eng::SceneObject> HeroHeadAnchors, ExpMedicContainer;
    eng::Ref<UIButtonLongPress> ExpNumAddBtn, ExpNumSubBtn;
    eng::Ref<eng::ToggleGroup> group;

    std::shared_ptr<CardHeroModel> cardDetail;
    // The opener's refresh, run at the close and after a use.
    std::function<void()> _RefreshCardPropBtnHeroDetailPageCtrl;

private:
    std::weak_ptr<CardPropHeroUpdataeAlert> Weak();
    void InitHeroInfo();
    void ShowAllExpMedic();
    void GetHeroUpgradeConfig(std::function<void()> loadFinished);
    void SelectFirstUseful();
    // The owned record of a medicine item, by its id; none when the answer had none.
    std::shared_ptr<ResourceData> RecordOf(const AwardResItemCtrl& item) const;
    // The selected medicine's experience; 0 for a value that is no positive
    // integer (logged once per medicine).
    int64_t MedicExp();
    int64_t Owned() const;
    std::string LevelText(int level) const;
    static void Fill(const eng::Ref<eng::Image>& image, float ratio);
    static void ShowImage(const eng::Ref<eng::Image>& image, bool shown);

    std::vector<std::shared_ptr<ResourceData>> expMedicResDatas;
    std::vector<std::shared_ptr<AwardResItemCtrl>> expMedicAwardItemCtrlLsit;
    std::shared_ptr<AwardResItemCtrl> curSelectedExpMedicAwardItem;
    heroexp::GrowTable _table;
    int64_t canAddExpMaxNum = 0;
    int maxHeroLevel = 0;
    int maxLevelCanUpgrade = 0;
    int64_t curExpMedicUseNum = 0;
    int targetLevel = 0;
    int surplusExp = 0;
    int64_t addTotalExp = 0;
    bool isPressChangeExpMedicBtn = false;
    std::vector<int> _badMedicsLogged;
};
