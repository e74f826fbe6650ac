#pragma once
// The match (versus) screen over the battle view while a battle loads: it
// tells the server the player entered a battle, starts the battle's players
// and roster as guarded steps, and shows both sides. The battle field closes
// it when the battle is entered; clearing the battle closes it too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BattleMode.h"
#include "battle/setup/FinishMatchData.h"
#include "battle/view/VsScreenLayout.h"

class MatchScene : public VsScreenLayout {
    ZR_CLASS_NO_MEMBERS(MatchScene, VsScreenLayout, "MatchScene")

public:
    static constexpr const char* kEnterBattle = "main.logic_multiplayerSync.on_UpdatePlayerEnterBattle";
    static constexpr int kPlayersStep = 1001;
    static constexpr int kRosterStep = 1002;

    // The open screen; none when closed.
    static std::shared_ptr<MatchScene>& Inst();

    // None when the template is missing (warned): nothing is started then.
    static std::shared_ptr<MatchScene> Create(const BattleLogic::FinishMatchData& matchData, eng::Transform* parent);

    // Stops at the first failed step: the failure has cleared the battle and closed the screen.
    void HandlerOnMatchSuccuss(const BattleLogic::FinishMatchData& matchData);
    // Runs one guarded step; false when it raised (logged, toasted, battle cleared, main city).
    static bool TryProcess(const std::function<void()>& method, int errCode);
    // Names both sides, makes one card per hero (per player in the co-operative
    // and activity modes) and slides bands and cards in; `onComplete` runs
    // once, when the right cards have arrived.
    void ShowVsUI(std::function<void()> onComplete = {});
    void Close();

private:
    void OnEnable();
    void OnDisable();

    std::string _battleID;
    std::optional<std::string> _PVEServiceId;
    BattleLogic::BattleMode _battleMode = BattleLogic::BattleMode::None;
    std::shared_ptr<BattleLogic::FinishMatchData> _finishMatchData;
};
