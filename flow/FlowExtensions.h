#pragma once
// Step builders for flows made in code: each makes one step from its
// arguments and returns it; the caller appends it (`Flow::Append` gives it the
// flow's current level). Five of them make code steps whose action is the
// logic (`WinBattle`, `MissionNext`, `ShowDomainDialog`, `ShowDispatchDialog`,
// `Forward`); those cannot be stored.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "flow/OptionData.h"
#include "flow/steps/StorySteps.h"

class FlowExtensions {
public:
    using NodePtr = std::shared_ptr<Node>;

    static NodePtr Teleport(Flow& flow, const std::string& mapId, const std::string& tileId);
    static NodePtr ShowNPCEmotion(Flow& flow, const std::string& id, Emotion emotion, float duration);
    static NodePtr ShowDialog(Flow& flow, const std::string& id);
    static NodePtr SetValue(Flow& flow, const Variable& variable, int value);
    static NodePtr Switch(Flow& flow, ToggleValue toggle);
    static NodePtr Break(Flow& flow);
    static NodePtr EnterBattle(Flow& flow, const std::string& battleId);
    static NodePtr Battle(Flow& flow, const std::string& battleId);
    static NodePtr WinBattle(Flow& flow, const std::string& battleId);
    static NodePtr Reward(Flow& flow, const std::string& rewards);
    static NodePtr OnPickupItemTrigger(Flow& flow, const std::string& rewards);
    static NodePtr Random(Flow& flow, int count);
    static NodePtr Select(Flow& flow, const std::string& head, const std::string& name, const std::string& desc,
                          const std::vector<OptionData>& options);
    static NodePtr Submit(Flow& flow, const std::string& title, const std::string& resources);
    static NodePtr ShowOccupyAnim(Flow& flow, const std::string& mapId);
    static NodePtr ShowDynastyUnlock(Flow& flow);
    static NodePtr UnlockFunction(Flow& flow, const std::string& functionId);
    static NodePtr ShowAlert(Flow& flow, const std::string& text);
    static NodePtr Forward(Flow& flow, const std::string& command, const eng::rt::Any& param = {});
    static NodePtr OccupyDomain(Flow& flow, int type);
    static NodePtr NameGuidance(Flow& flow);
    static NodePtr ShowDomainInfo(Flow& flow);
    static NodePtr ShowDomainDialog(Flow& flow);
    static NodePtr ShowDispatchDialog(Flow& flow);
    static NodePtr MissionProgress(Flow& flow, const std::string& key, int progress);
    static NodePtr MissionNext(Flow& flow, const std::string& key);
    static NodePtr Bomb(Flow& flow);

    // Client texts the battle outcome writes into the flow's group.
    static constexpr int kWonText = 505;
    static constexpr int kLostText = 506;
};
