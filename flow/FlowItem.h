#pragma once
// The generic runner of map flows. While its flow is the unit's active flow it
// shows the flow's image and overlays; admitted, it tells the server the flow
// starts (and resumes after the steps the server recorded), runs one step
// action per frame, and at the end sends the completion batch and releases
// the flow once every answer part has been applied.
//
// Rules: the close-down runs on the first frame in which no flag of `flagDic`
// is false. `Complete` snapshots the batch (JSON and handlers), so the retries
// of a failed reward or variable part send and apply that snapshot even after
// the close-down emptied `reqDic`, or the runner went with its map. A part
// answered with "err" never reaches its handler; only a later answer without
// "err" does.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/routine.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"

class TeleportNode;

class FlowItem : public FlowBaseItem, public IStepRunner {
    ZR_CLASS(FlowItem, FlowBaseItem, "FlowItem")

public:
    // Overlay templates by `ui` bit.
    static constexpr const char* kNameUI = "BuildOut/Tilemap/Prefabs/NameUI.prefab";
    static constexpr const char* kBattleBossUI = "BuildOut/Tilemap/Prefabs/BattleBossUI.prefab";
    static constexpr const char* kMissionUI = "BuildOut/Tilemap/Prefabs/MissionUI.prefab";
    static constexpr const char* kFlagUI = "BuildOut/Tilemap/Prefabs/FlagUI.prefab";
    static constexpr const char* kCommonUI = "BuildOut/Tilemap/Prefabs/CommonUI.prefab";
    static constexpr float kRetrySeconds = 2.0f;

    // The map that was current when the runner was made.
    std::string map;
    bool show = false;
    // The steps are running: from the start answer until completion or failure.
    bool doing = false;
    // Set by feature code that builds flows for this runner; run at every show.
    std::function<void()> onShown;
    // Run at the end of OnInit and, once, at the next frame.
    std::function<void()> onMuseumStateChange;
    // The teleport step carried out at the close-down.
    std::shared_ptr<TeleportNode> teleportNode;
    // Completion flags; the close-down runs when none is false.
    std::map<std::string, bool> flagDic;

    TileUnitItem* unit() const override;
    Flow* flow() const override { return _flow.get(); }
    int index() const override { return _index; }
    std::string name() const override;
    FlowTrigger trigger() const override;
    int current() const override { return current_; }

    void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) override;
    void Begin() override;
    void UpdateFlow(float delta) override;
    bool CheckCondition() override;
    // Skips the branch after the step in progress: every following step deeper than `level`.
    void PopToNext(int level) override;
    void ShowUI();
    // Fog of war: the runner is active only where the unit's map position is
    // explored (and, with candela, visible). Terrain flows are always shown.
    void CheckUnitVisible();

protected:
    void OnCreate() override;
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

    void Success();
    void Fail();
    void Complete();

private:
    // The batch as it was sent, for the answer and the retries.
    struct Snapshot {
        eng::Json json;
        BatchHandlers handlers;
    };

    std::shared_ptr<FlowItem> Self();
    std::string UnitId() const;
    eng::Json UnitArgs() const;
    void OnStartAnswer(const eng::Json& answer);
    void ApplyCompletion(const eng::Json& answer, const std::shared_ptr<Snapshot>& batch);
    void ApplyCompletePart(const eng::Json& part, const eng::Json& answer);
    void ReleaseAllFlags();
    // A flag that the answer of `part` releases; the setter ignores a runner that is gone.
    std::function<void()> FlagSetter(const std::string& flag);
    static std::function<void()> FlagSetter(std::weak_ptr<FlowItem> self, const std::string& flag);
    void CloseDown();
    bool IsNavigation() const;
    // Retries run on the flow manager and outlive the runner; `self` only
    // releases the runner's flag while it lives.
    void StartRetry(const std::shared_ptr<Snapshot>& batch, const std::string& part, const std::string& flag);
    static void StartRetry(std::weak_ptr<FlowItem> self, const std::shared_ptr<Snapshot>& batch, const std::string& part,
                           const std::string& flag);
    static eng::Routine Retry(std::weak_ptr<FlowItem> self, std::shared_ptr<Snapshot> batch, std::string part,
                              std::string flag);
    static void SendRetry(const std::weak_ptr<FlowItem>& self, const std::shared_ptr<Snapshot>& batch,
                          const std::string& part, const std::string& flag);

    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;
    int current_ = 0;
};
