#pragma once
// The real corps controller, noting what the corps' AI, units and the
// registry told it, in order, before it acts.
#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"

namespace testing_support {

class RecordingCorpsController : public BattleLogic::CorpsController {
public:
    // Replaces the corps' controller with a recorder bound to the corps.
    static std::shared_ptr<RecordingCorpsController> Install(const std::shared_ptr<BattleLogic::CorpsServiceLocator>& corps) {
        auto recorder = std::make_shared<RecordingCorpsController>();
        corps->controller = recorder;
        recorder->OnCorpsLoadFinish(corps);
        return recorder;
    }

    void StartPushForward() override {
        calls.emplace_back("StartPushForward");
        CorpsController::StartPushForward();
    }
    void EndPushForward() override {
        calls.emplace_back("EndPushForward");
        CorpsController::EndPushForward();
    }
    void PlayMoveSfx() override {
        calls.emplace_back("PlayMoveSfx");
        CorpsController::PlayMoveSfx();
    }
    void StopMoveSfx() override {
        calls.emplace_back("StopMoveSfx");
        CorpsController::StopMoveSfx();
    }
    void ResetPhalanx() override {
        calls.emplace_back("ResetPhalanx");
        CorpsController::ResetPhalanx();
    }
    void InitSummonUnit() override {
        calls.emplace_back("InitSummonUnit");
        CorpsController::InitSummonUnit();
    }
    void OnUpdate() override {
        calls.emplace_back("OnUpdate");
        CorpsController::OnUpdate();
    }
    void ProcessHeroDead() override {
        calls.emplace_back("ProcessHeroDead");
        CorpsController::ProcessHeroDead();
    }
    void ProcessPawnDead(const std::shared_ptr<BattleLogic::PawnServiceLocator>& pawn) override {
        // The plain accessor: a test's soldier may carry a plain unit model.
        const BattleLogic::ArmyBaseModel* model = pawn ? pawn->ArmyServiceLocator::model() : nullptr;
        deadPawns.push_back(model ? model->Bid : -1);
        CorpsController::ProcessPawnDead(pawn);
    }

    // Takes the calls noted so far.
    std::vector<std::string> Take() {
        auto taken = std::move(calls);
        calls.clear();
        return taken;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<int> deadPawns;
};

}  // namespace testing_support
