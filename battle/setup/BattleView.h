#pragma once
// The full-screen view under which a battle runs, entered with the battle's
// request record: it creates the battle's dialogs and panels, opens the match
// screen and connects the battle's events to them. Leaving it disposes the
// battle and goes back to the game scene.
#include <memory>

#include "battle/BattleDialogs.h"
#include "battle/core/BSettlementData.h"
#include "battle/setup/BMonitorComp.h"
#include "battle/setup/MatchScene.h"
#include "battle/view/StoryPanels.h"
#include "cards/CardFaction.h"
#include "ui/core/UIView.h"

class MonsterInfo;
namespace BattleLogic {
class ArmyServiceLocator;
}

class BattleView : public UIView {
    ZR_CLASS(BattleView, UIView, "BattleView")

public:
    static constexpr const char* Command = "Battle";

    std::shared_ptr<::BattleSettlementDialog> BattleSettlementDialog;
    std::shared_ptr<::BattleSummonDialog> BattleSummonDialog;
    std::shared_ptr<::BossWarningDialog> BossWarningDialog;
    std::shared_ptr<BMonitorComp> MonitorComp;
    std::shared_ptr<BattleLogic::PlayCGComp> PlayCGComp;
    std::shared_ptr<BattleLogic::PlayPlateComp> PlayPlateComp;
    std::shared_ptr<MatchScene> scene;

    // The summon banner, for a boss summoned on the local side only.
    void showSummon(std::shared_ptr<const MonsterInfo> info, CardFaction card);

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;

private:
    void OnSettle(std::shared_ptr<BattleLogic::BSettlementData> data);
    void OnBossWarning(std::shared_ptr<const MonsterInfo> boss);
    void OnMonitorNet(const std::string& info);
    void OnMonitorBatchNet(const std::string& info);
    void OnPlayCG(const std::string& name);
    void OnPlayPlate(const std::string& name, eng::Vec3 pos, float duration);
    void OnArmyLoaded(std::shared_ptr<BattleLogic::ArmyServiceLocator> army, bool isBoss);
};
