#pragma once
// The arena's rank awards: the preview of what taking an opponent's place
// earns (the climb and the best-rank thresholds newly passed), the dialog of
// a new best rank with the awards the server granted, and one band row of
// the daily rank award.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/bindings/generated/Arena.h"
#include "ui/core/UIDialog.h"

class ArenaBoxAwardPreviewDialogCtrl : public UIDialog {
    ZR_CLASS(ArenaBoxAwardPreviewDialogCtrl, UIDialog, "ArenaBoxAwardPreviewDialogCtrl")

public:
    static std::shared_ptr<ArenaBoxAwardPreviewDialogCtrl> Show(const std::shared_ptr<ArenaPlayerData>& arenaPlayerData);

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaBoxAwardPreviewDiolag>& Wrapper() const { return wrapper; }
    // The in-range threshold with the smallest rank number; none when none was in range.
    const std::shared_ptr<ArenaHighestRankAwardConfig>& HighestRankAwardConfig() const { return highestRankAwardConfig; }

protected:
    void OnInit() override;
    // Refused (toast 216, hidden) without a local record or a climb.
    void OnShown() override;
    void OnHide() override;

private:
    std::shared_ptr<ArenaPlayerData> arenaPlayerData;
    std::shared_ptr<ArenaHighestRankAwardConfig> highestRankAwardConfig;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaBoxAwardPreviewDiolag> wrapper;
};

class ArenaHighestRankUpgradeDialogCtrl : public UIDialog {
    ZR_CLASS(ArenaHighestRankUpgradeDialogCtrl, UIDialog, "ArenaHighestRankUpgradeDialogCtrl")

public:
    static std::shared_ptr<ArenaHighestRankUpgradeDialogCtrl> Show();

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaHighestRankUpgradeDialog>& Wrapper() const { return wrapper; }

protected:
    void OnInit() override;
    // The module forgets the granted awards: they show once.
    void OnHide() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_ArenaHighestRankUpgradeDialog> wrapper;
};

class ArenaRankAwardItemCtrl : public HotBehaviour {
    ZR_CLASS(ArenaRankAwardItemCtrl, HotBehaviour, "ArenaRankAwardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Arena/ArenaRankAwardItem";
    static constexpr const char* kMedalAtlas = "DrillGround";

    eng::Ref<eng::Text> RankNumText;
    eng::Ref<eng::SceneObject> RankAwardContainer;
    eng::Ref<eng::Image> RankImage;

    static std::shared_ptr<ArenaRankAwardItemCtrl> Show(eng::Transform* parent,
                                                       const std::shared_ptr<ArenaDailyRankAwardData>& data);
    // The rank or the range "a~b"; a medal instead for the single ranks 1 to 3.
    void Init(const std::shared_ptr<ArenaDailyRankAwardData>& data);

    const std::shared_ptr<ArenaDailyRankAwardData>& curData() const { return curData_; }

private:
    std::shared_ptr<ArenaDailyRankAwardData> curData_;
};
