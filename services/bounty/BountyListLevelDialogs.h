#pragma once
// The two small dialogs of the board's level: the detail dialog (the current
// and the next level, their mission rarities, the level-up conditions and
// progress) and the level-up dialog (the new level beside the previous one).
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class BountyListData;
enum class BountyListMissionRarity;

namespace bounty_list {
// The configuration row of a level, by a plain query built from the number; none without a row.
ZRSqliteRowPtr LevelRow(int level);
// Shows child v/2 of `parent` for every v of the row's "missionQualityPool".
void ShowMissionRarity(eng::SceneObject* parent, const ZRSqliteRowPtr& config);
// part / whole as a fill; 0 for a whole of 0.
inline float FillOf(int part, int whole) {
    return whole == 0 ? 0.f : static_cast<float>(part) / static_cast<float>(whole);
}
// The coloured name of a rarity in the condition text; any other value reads as any rarity.
std::string RarityName(BountyListMissionRarity rarity);
}  // namespace bounty_list

class BountyListLevelDetailDialogCtrl : public HotBaseDialog {
    ZR_CLASS(BountyListLevelDetailDialogCtrl, HotBaseDialog, "BountyListLevelDetailDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListLevelDetailDialog";

    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Text> CurLvMainTitleText;
    eng::Ref<eng::Image> ChangeArrowImg;
    eng::Ref<eng::Text> CurLvTitleText;
    eng::Ref<eng::Text> NextLvTitleText;
    eng::Ref<eng::Text> CanTakeMissionRarityTitle1;
    eng::Ref<eng::Text> CanTakeMissionRarityTitle2;
    eng::Ref<eng::SceneObject> CurLvCanTakeMissionRarityContainer;
    eng::Ref<eng::SceneObject> NextLvCanTakeMissionRarityContainer;
    eng::Ref<eng::SceneObject> NextLvDetailContainer;
    eng::Ref<eng::Text> UpgradeConditionTitleText;
    eng::Ref<eng::Text> UpgradeConditionText;
    eng::Ref<eng::Image> UpgradeFillImg;
    eng::Ref<eng::Text> CompletedMissionNumText;
    eng::Ref<eng::Image> CurLvImg;
    eng::Ref<eng::Image> NextLvImg;
    eng::Ref<eng::Text> ClickTipsText;

    // A new dialog under the default panel, filled; none (logged) without its template.
    static std::shared_ptr<BountyListLevelDetailDialogCtrl> Show(const std::shared_ptr<BountyListData>& curLvBountyListData);
    void Init(const std::shared_ptr<BountyListData>& curLvBountyListData);
    void ShowMissionRarity(eng::SceneObject* parent, const ZRSqliteRowPtr& config) {
        bounty_list::ShowMissionRarity(parent, config);
    }
};

class BountyListUpgradeDialogCtrl : public HotBaseDialog {
    ZR_CLASS(BountyListUpgradeDialogCtrl, HotBaseDialog, "BountyListUpgradeDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListUpgradeDialog";

    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Text> CurLvMainTitleText;
    eng::Ref<eng::Text> CurLvTitleText;
    eng::Ref<eng::Text> PreLvTitleText;
    eng::Ref<eng::Text> CanTakeMissionRarityTitle1;
    eng::Ref<eng::Text> CanTakeMissionRarityTitle2;
    eng::Ref<eng::SceneObject> CurLvCanTakeMissionRarityContainer;
    eng::Ref<eng::SceneObject> PreLvCanTakeMissionRarityContainer;
    eng::Ref<eng::Image> CurLvImg;
    eng::Ref<eng::Image> PreLvImg;
    eng::Ref<eng::Text> ClickTipsText;

    static std::shared_ptr<BountyListUpgradeDialogCtrl> Show(const std::shared_ptr<BountyListData>& curLvBountyListData);
    void Init(const std::shared_ptr<BountyListData>& curLvBountyListData);
    void ShowMissionRarity(eng::SceneObject* parent, const ZRSqliteRowPtr& config) {
        bounty_list::ShowMissionRarity(parent, config);
    }
};
