#pragma once
// The level-up confirmation: raising a hero one level that also upgrades one
// of its skills shows the skill, the level's cost and the combat power before
// and after; the confirm sends the level-up.
#include <memory>
#include <vector>

#include "cards/SkillInfo.h"
#include "player/ResRecord.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;

namespace UIWrapper {
struct UIWrapper_UpgradeCardLevelDialog;
}  // namespace UIWrapper

class UpgradeCardLevelDialog : public UIDialog {
    ZR_CLASS(UpgradeCardLevelDialog, UIDialog, "UpgradeCardLevelDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/UpgradeCardLevelDialog.prefab";
    static constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";

    UpgradeCardLevelDialog();
    ~UpgradeCardLevelDialog() override;

    const std::shared_ptr<UIWrapper::UIWrapper_UpgradeCardLevelDialog>& wrapper() const { return _wrapper; }

    // The confirm button: sends the level-up; the dialog hides once the card
    // module is done with it, whichever way it ended.
    void UpGradeCardLevel();
    // A tap on the skill: its description above the dialog; nothing without one.
    void ShowSkillDetail();

    // Shown-with values: the card, the skill the level upgrades, the target level.
    std::shared_ptr<CardHeroModel> card;
    std::shared_ptr<SkillInfo> skillInfo;
    int level = 0;
    std::vector<ResRecord> records;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    std::shared_ptr<UIWrapper::UIWrapper_UpgradeCardLevelDialog> _wrapper;
};
