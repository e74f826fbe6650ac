#pragma once
// The dialog of one resource building (a domain): its level, stars, hero
// slots, description lines with live numbers, the bonus sum, the level-up
// conditions and the upgrade, the prompt to dispatch heroes, and the bonus
// breakdown. All domain data and requests are the domain module's.
// Least form: the state, texts and rules below; the template's widgets come
// with the domain screens.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "player/AwardData.h"
#include "modes/DomainModule.h"
#include "ui/core/UIDialog.h"

class AdventureResBuildingDialog : public UIDialog {
    ZR_CLASS(AdventureResBuildingDialog, UIDialog, "AdventureResBuildingDialog")

public:
    static constexpr const char* kUpgradeClip = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr int kStars = 10;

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

    // Star item k (0 to 9) is lit when 9 - k is below the stars.
    static bool StarLit(int k, int star) { return kStars - 1 - k < star; }
    // The second slot opens at 5 stars.
    static bool SlotLocked(int index, int star) { return index == 1 && star < 5; }
    // "+" and the whole change, or the negative whole change, then LANG(124);
    // empty for no change.
    static std::string YieldText(float change);

    void refresh(int changedType);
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
    void OnShown() override;
    void OnHide() override;

private:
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
class AdvResDetailPopup {
public:
    static std::vector<std::pair<std::string, std::string>> Lines(const std::string& desc);
};
