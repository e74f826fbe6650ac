#pragma once
// A configured battle in the middle of a flow: the mode choice when the battle
// offers several, then the pre-battle dialog; the step waits for the battle
// module's exit event. Won or lost both succeed (code 1 or 0, the flow's
// group "<battle id>_胜利" or "_失败"); declining fails the flow. The first
// battle exit while the step waits ends it, whichever battle it reports.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "flow/core/Flow.h"
#include "flow/steps/ChoiceNodes.h"

class BattleNode : public Node {
    ZR_CLASS(BattleNode, Node, "BattleNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "BattleNodeDialog";
    std::string battleId;  // a t_adv_battle_info id
    // Keeps a marker for a lost battle; true when read from a file.
    bool enableFail = false;
    std::shared_ptr<GroupNode> win;
    std::shared_ptr<GroupNode> fail;
    std::vector<std::shared_ptr<GroupNode>> group;
    IStepRunner* item = nullptr;

    ~BattleNode() override;
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "进行战斗:" + battleId; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void UpdateGroup(Flow& flow) override;

    // The handler on the battle module's exit event.
    void OnBattleExit(std::string _battleId, bool _win);

protected:
    // A battle without a definition fails the step, with an error log.
    void OnStart(IStepRunner* runner) override;
    EStatus OnUpdate() override { return status; }
    void OnEnd() override;

private:
    BattleModule::BattleExitEvent::Handler Handler();
    void OpenDialog(const std::string& mode);
    std::string TileOfUnit() const;
    void Unsubscribe();

    bool collected_ = false;
    StepRun run_;
    std::weak_ptr<BattleModule> subscribed_;
};
