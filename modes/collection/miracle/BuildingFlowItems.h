#pragma once
// The construction's map runners: the building unit, whose look follows the
// construction phase (with the progress label while it builds), and the NPC
// that hands out each phase's mission, takes the phase's resources and talks
// while the construction runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/collection/miracle/MiracleFlowRunner.h"
#include "net/NetEvent.h"
#include "player/ResRecord.h"

class BuildingUI;
class DialogNode;
class SelectNode;
class SubmitNode;

class BuildingFlowItem : public MiracleFlowRunner {
    ZR_CLASS(BuildingFlowItem, MiracleFlowRunner, "BuildingFlowItem")

public:
    static constexpr const char* kCompleteEffect = "ef_ui_qijjz";
    static constexpr float kCompleteEffectScale = 3;
    static constexpr float kCompleteEffectSeconds = 2;
    static constexpr const char* kGuardView = "MiracleBuildingGuard";

    std::string name() const override;
    bool CheckCondition() override { return true; }
    // Below state 4 the info dialog, in state 4 the guard view; always ends.
    void Begin() override;

    // The progress label; none before the first show.
    std::shared_ptr<BuildingUI> ui;
    std::string buildingId;
    bool building = false;
    int state = 0;

    void OnValueChanged(const BuildingData& record) override;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;
};

class BuildingNPCFlowItem : public MiracleFlowRunner {
    ZR_CLASS(BuildingNPCFlowItem, MiracleFlowRunner, "BuildingNPCFlowItem")

public:
    static constexpr const char* kContent = "Monster/Map_Laoren";
    static constexpr const char* kFlagUI = "BuildOut/Tilemap/Prefabs/FlagUI.prefab";
    static constexpr const char* kMarkAtlas = "UIBattleAtlas";
    static constexpr const char* kMissionKey = "miracle";
    // The construction NPC shows once this function is unlocked.
    static constexpr const char* kFunctionId = "49";
    // The resource hand-in of this phase also reports the mission.
    static constexpr int kReportingSubmitState = 3;

    std::string name() const override;
    bool CheckCondition() override;
    void Begin() override;
    // One step of the running sequence per frame while begun.
    void UpdateFlow(float delta) override;

    std::shared_ptr<const BuildingInfo> info;
    int state = 0;
    bool building = false;
    bool received = false;
    bool began = false;
    std::shared_ptr<DialogNode> start_dialog, end_dialog, up_dialog, doing_dialog, over_dialog;
    std::shared_ptr<SelectNode> mission_select;
    std::shared_ptr<SubmitNode> res_submit;
    // The step in progress and the position in the running sequence.
    Node* current = nullptr;
    int step = 0;
    std::shared_ptr<UIBase> yellowEmark, yellowQmark;

    void OnValueChanged(const BuildingData& record) override;

protected:
    void OnCreate() override;
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    // The node steps ask their runner for the flow only.
    class StepHost : public IStepRunner {
    public:
        explicit StepHost(BuildingNPCFlowItem& owner) : owner_(owner) {}
        Flow* flow() const override { return owner_.flow(); }
        int current() const override { return owner_.step; }
        void PopToNext(int level) override { (void)level; }

    private:
        BuildingNPCFlowItem& owner_;
    };

    void Complete();
    void ConstructionTalk();
    void MissionHandOut();
    void ResourceSubmission();
    // Starts or updates `current`: a success moves `step` on, a failure completes.
    void RunCurrent();
    void SetDialog(const std::shared_ptr<DialogNode>& node, const std::string& id);
    // Reports the mission progress; the reply moves the sequence to `next`.
    void ReportProgress(int progress, int next);
    // Asks the module to advance the record; its answer completes the item.
    void UpdateRecord();
    void Submitted(bool ok);

    StepHost host_{*this};
    // Answers of an earlier run of the sequences are dropped.
    StepRun run_;
    std::vector<ResRecord> records_;
};
