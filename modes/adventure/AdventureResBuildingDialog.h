#pragma once
// The dialog of one resource building (a domain): its level, stars, hero
// slots, description lines with live numbers, the bonus sum, the level-up
// conditions and the upgrade, the prompt to dispatch heroes, and the bonus
// breakdown. All domain data and requests are the domain module's.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "player/AwardData.h"
#include "flow/DomainWidgets.h"
#include "modes/modules/DomainModule.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;
namespace UIWrapper {
struct UIWrapper_AdventureResBuildingDialog;
struct UIWrapper_DomainHeroSelectedItem;
class UIWrapper_DomainHeroItem;
struct UIWrapper_DomainUpgradeUI;
struct UIWrapper_AdvResDetailPopup;
}  // namespace UIWrapper

class AdventureResBuildingDialog : public UIDialog {
    ZR_CLASS(AdventureResBuildingDialog, UIDialog, "AdventureResBuildingDialog")

public:
    static constexpr const char* kUpgradeClip = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr int kStars = 10;
    static constexpr const char* kYieldPath = "BuildOut/Tilemap/Prefabs/DomainUpgradeUI.prefab";
    static constexpr const char* kLinePath = "BuildOut/ScenePrefabs/Adventure/ResAdditionItem.prefab";

    // Shown with (domain type).
    int type = 0;
    bool levelup = false;
    std::shared_ptr<DomainData> domain;
    std::shared_ptr<DomainInfo> info;
    std::array<std::string, 2> selects;
    bool flag = false;
    float yieldNum = 0;
    // The floating text of the last production change; empty without one.
    std::string lastYieldText;
    std::shared_ptr<UIWrapper::UIWrapper_AdventureResBuildingDialog> wrapper;
    std::array<std::shared_ptr<UIWrapper::UIWrapper_DomainHeroSelectedItem>, 2> selectedItems;
    // The loading mask of the show animation; closed 0.4 s into a refresh,
    // or at once by a hide, a disposal or a show without the domain module.
    std::string maskid;

    // Star item k (0 to 9) is lit when 9 - k is below the stars.
    static bool StarLit(int k, int star) { return kStars - 1 - k < star; }
    // The second slot opens at 5 stars.
    static bool SlotLocked(int index, int star) { return domain_widgets::SlotLocked(index, star); }
    // "+" and the whole change, or the negative whole change, then LANG(124);
    // empty for no change.
    static std::string YieldText(float change);

    void refresh(int changedType);
    // Level against the maximum, the battle condition and the cost entries.
    void ShowLevelInfo();
    // The description lines of the level.
    void CreateItems();
    void ShowSelectedHeroItem(int index);
    void ShowHeroItem(UIWrapper::UIWrapper_DomainHeroItem& item, const std::shared_ptr<CardHeroModel>& model, bool selected);
    // Rarity bonus, star bonus and 0.
    std::array<float, 3> GetHeroAdditions(const CardHeroModel& model) const;
    // Opens the bonus breakdown at the info button.
    void OnClickInfo();
    // Each "#...#" keyword: certainAwardRes -> the production, interval -> the interval.
    std::string ProcessDesc(const std::string& origin) const;
    // The bonus fraction in the current production; the sum of the additions
    // when there is none to divide by.
    float sumAdd() const;
    // The bonus text, a whole percentage.
    std::string AdditionText() const;
    bool CheckLevelupConditions(bool showMini);
    void OnClikLevelupBtn();
    // The breakdown popup's title and text (LANG 122 and 123).
    std::pair<std::string, std::string> Breakdown() const;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    // The show's mask closes once, on whichever exit comes first.
    void ReleaseShowMask();
    void InitSelectedHeroItem(int index);
    void ShowYield(const std::string& text);
    eng::Routine CloseShowMask();
    eng::Routine NextStep();
    BattleLogic::Event<int>::Handler refreshHandler;
};

namespace UIWrapper {
struct UIWrapper_ResPointLevelupCostItem;
}

// One cost entry of the next level: the resource's icon and the count in the
// colour of whether the player holds enough.
class ResPointLevelupCostItem {
public:
    // Pass: (4, 138, 53)/255; fail: red.
    static eng::Color PassColor() { return {4 / 255.0f, 138 / 255.0f, 53 / 255.0f, 1}; }
    static eng::Color FailColor() { return {1, 0, 0, 1}; }

    ResPointLevelupCostItem(eng::Transform* parent, const AwardData& data, eng::Color color);
    std::shared_ptr<UIWrapper::UIWrapper_ResPointLevelupCostItem> wrapper;
    eng::Ref<eng::SceneObject> gameObject;
};

// The bonus breakdown: one line per ";" part, label before the first ":" and
// value up to the second.
class AdvResDetailPopup : public UIBase {
    ZR_CLASS(AdvResDetailPopup, UIBase, "AdvResDetailPopup")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Adventure/AdvResDetailPopup.prefab";
    static constexpr const char* kLinePath = "BuildOut/ScenePrefabs/Adventure/ResPointInfoItem.prefab";
    // Shown with (title, desc).
    std::string _title;
    std::string desc;
    std::shared_ptr<UIWrapper::UIWrapper_AdvResDetailPopup> wrapper;

    static std::vector<std::pair<std::string, std::string>> Lines(const std::string& desc);

protected:
    void OnCreate() override;
    void OnBind() override;
};
