#pragma once
// The battle screen. Stand-in (marked), until the battle set-up issue builds
// the view: on opening it listens on the running battle for the boss warning
// and the settlement (kept for the screens that follow); on closing it
// disposes the battle, goes back to the game scene and cleans up the
// battle's managers.
#include <memory>

#include "battle/core/BSettlementData.h"
#include "ui/core/UIView.h"

class MonsterInfo;

class BattleView : public UIView {
    ZR_CLASS(BattleView, UIView, "BattleView")

public:
    static constexpr const char* Command = "Battle";

    std::shared_ptr<BattleLogic::BSettlementData> settlement;
    std::shared_ptr<const MonsterInfo> bossWarning;

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;

private:
    void OnSettle(std::shared_ptr<BattleLogic::BSettlementData> data) { settlement = std::move(data); }
    void OnBossWarning(std::shared_ptr<const MonsterInfo> boss) { bossWarning = std::move(boss); }
};
