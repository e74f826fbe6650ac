#pragma once
// The real status handler of a unit or corps, writing down every status the
// manager applies through it (after the command road) and every restore, so
// tests read what reached an owner.
#include <memory>
#include <vector>

#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/ArmyStatusHandlerForArmy.h"
#include "battle/status/ArmyStatusHandlerForCorps.h"

namespace testing_support {

template <class Base>
class RecordingStatusHandler : public Base {
public:
    using StatusPtr = std::shared_ptr<BattleLogic::ArmyStatus>;
    using Item = BattleLogic::ArmyStatusItem;

    RecordingStatusHandler() : Base(nullptr) {}

    // A new manager over `store` (its kind and id as set) with a recorder.
    static std::shared_ptr<RecordingStatusHandler> Install(BattleLogic::ArmyStatusBaseModel& store) {
        auto recorder = std::make_shared<RecordingStatusHandler>();
        store.SetStatusManager(BattleLogic::ArmyStatusManager::Create(&store, recorder));
        return recorder;
    }

    void OnSyncChangeAttribute(const StatusPtr& s) override {
        applied.push_back(s);
        Base::OnSyncChangeAttribute(s);
    }
    void OnSyncExecuteMove(const StatusPtr& s) override {
        applied.push_back(s);
        Base::OnSyncExecuteMove(s);
    }
    void OnSyncExecuteBehaviour(const StatusPtr& s) override {
        applied.push_back(s);
        Base::OnSyncExecuteBehaviour(s);
    }
    void OnSyncExecuteBuff(const StatusPtr& s) override {
        applied.push_back(s);
        Base::OnSyncExecuteBuff(s);
    }
    void OnSyncRestoreChangeAttribute(Item& item) override {
        restored.push_back(item.status);
        Base::OnSyncRestoreChangeAttribute(item);
    }
    void OnSyncRestoreMove(Item& item, const std::string& params) override {
        restored.push_back(item.status);
        restoreParams.push_back(params);
        Base::OnSyncRestoreMove(item, params);
    }
    void OnSyncRestoreBehaviour(Item& item, const std::string& params) override {
        restored.push_back(item.status);
        restoreParams.push_back(params);
        Base::OnSyncRestoreBehaviour(item, params);
    }
    void OnSyncRestoreBuff(Item& item, const std::string& params) override {
        restored.push_back(item.status);
        restoreParams.push_back(params);
        Base::OnSyncRestoreBuff(item, params);
    }

    std::vector<StatusPtr> applied;
    std::vector<StatusPtr> restored;
    std::vector<std::string> restoreParams;  // of moves, behaviours and buffs
};

// A manager that counts the store's ticks and notes its destruction.
class CountingStatusManager : public BattleLogic::ArmyStatusManager {
public:
    using ArmyStatusManager::ArmyStatusManager;
    // Over `store` with the handler its kind picks, as InitStatusManager makes one.
    static std::shared_ptr<CountingStatusManager> Install(BattleLogic::ArmyStatusBaseModel& store) {
        std::shared_ptr<BattleLogic::ArmyStatusHandlerBase> handler;
        if (store.Type() == BattleLogic::StatusModelType::Corps)
            handler = std::make_shared<BattleLogic::ArmyStatusHandlerForCorps>(&store);
        else
            handler = std::make_shared<BattleLogic::ArmyStatusHandlerForArmy>(&store);
        auto manager = std::make_shared<CountingStatusManager>(&store, std::move(handler));
        manager->RegisterListener();
        store.SetStatusManager(manager);
        return manager;
    }
    void OnUpdate() override {
        ++updateCount;
        ArmyStatusManager::OnUpdate();
    }
    void Destroy() override {
        destroyed = true;
        ArmyStatusManager::Destroy();
    }
    int updateCount = 0;
    bool destroyed = false;
};

using RecordingArmyHandler = RecordingStatusHandler<BattleLogic::ArmyStatusHandlerForArmy>;
using RecordingCorpsHandler = RecordingStatusHandler<BattleLogic::ArmyStatusHandlerForCorps>;

}  // namespace testing_support
