#pragma once
// The steps that move resources between the player and the server: a reward
// granted through the completion report and shown when it is answered (the
// award dialog or pickup icons flying to the top bar), and a hand-in the
// player confirms in the submission dialog, after which the icons fly from
// the bag button into the unit and the flow goes on in the answer's branch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "player/ResRecord.h"

class FlowBaseItem;
class TileUnitItem;

enum class RewardType : int32_t { Normal = 0, Pickup = 1 };

class RewardNode : public Node {
    ZR_CLASS(RewardNode, Node, "RewardNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "RewardNodeDialog";
    static constexpr const char* kPickupSound = "BuildOut/Sounds/UI/ui_pickup.asset";
    static constexpr int kTitleText = 912;
    std::string uuid;
    std::string rewards;
    RewardType type = RewardType::Normal;
    // The runner's unit, taken at start.
    TileUnitItem* unit() const;

    RewardNode();
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "获得奖励:" + rewards; }
    // A reward that is not shown in the award dialog is a discovery.
    int discovery_type() const override { return type != RewardType::Normal ? 3 : 0; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The answer's "reward" part: applies "gainRes", then shows it in the
    // manner of `type`; `cb` tells the runner it is handled. A type other
    // than Normal or Pickup shows nothing and calls `cb` at once (warned), so
    // the runner's close-down still comes.
    void CallBack(const eng::Json& rst, const std::function<void()>& cb);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
    void OnEnd() override {}

private:
    std::weak_ptr<FlowBaseItem> item_;
    StepRun life_;
};

class SubmitNode : public Node {
    ZR_CLASS(SubmitNode, Node, "SubmitNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "SubmitNodeDialog";
    std::string title;
    std::string resources;
    std::shared_ptr<GroupNode> success;  // "提交成功", check 1
    std::shared_ptr<GroupNode> fail;     // "提交失败", check 0
    // The loading mask of the hand-in effect.
    std::string uuid;

    SubmitNode();
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "提交资源:" + resources; }
    void UpdateGroup(Flow& flow) override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The hand-in effect from the bag button; opens the mask `uuid`.
    void PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
    void OnEnd() override {}

private:
    void Confirmed(bool ok, std::weak_ptr<char> token);
    std::weak_ptr<FlowBaseItem> item_;
    Flow* flow_ = nullptr;
    int current_ = 0;
    std::vector<ResRecord> records_;
    StepRun run_;
};

// Shows the submission dialog modally with (records, resources, callback).
// False, with an error, when the dialog is not made.
bool ShowSubmitResourceDialog(const std::vector<ResRecord>& records, const std::string& resources,
                              std::function<void(bool)> callback);

void RegisterRewardStepClasses();
