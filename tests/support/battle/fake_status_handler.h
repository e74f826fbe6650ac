#pragma once
// A status handler that applies nothing and writes down what the status
// manager asks of it, in order, so tests check the manager's road without
// the handlers' arithmetic. Hooks let a test insert companions, throw from a
// restore or act during one.
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusBaseModel.h"

namespace testing_support {

class FakeStatusHandler : public BattleLogic::ArmyStatusHandlerBase {
public:
    using Status = BattleLogic::ArmyStatus;
    using StatusPtr = std::shared_ptr<Status>;
    using Item = BattleLogic::ArmyStatusItem;

    FakeStatusHandler() : ArmyStatusHandlerBase(nullptr) {}
    BattleLogic::StatusModelType Kind() const override { return BattleLogic::StatusModelType::Army; }

    // A manager over `store` (its kind and id as set) with a fresh fake.
    static std::shared_ptr<FakeStatusHandler> Install(BattleLogic::ArmyStatusBaseModel& store) {
        auto fake = std::make_shared<FakeStatusHandler>();
        store.SetStatusManager(BattleLogic::ArmyStatusManager::Create(&store, fake));
        return fake;
    }

    void PreProcessStatus(std::vector<StatusPtr>& list) override {
        if (preProcess) preProcess(list);
    }
    std::string PreProcessAttributeStatusForPerSecond(Status& status) override {
        return "tick" + std::to_string(++perSecondCount) + ":" + std::to_string(static_cast<int>(status.attriChangeDependWho));
    }

    void OnSyncChangeAttribute(const StatusPtr& s) override { Note("attribute", *s); }
    void OnSyncExecuteMove(const StatusPtr& s) override { Note("move", *s); }
    void OnSyncExecuteEvent(const StatusPtr& s) override { Note("event", *s); }
    void OnSyncExecuteBehaviour(const StatusPtr& s) override { Note("behaviour", *s); }
    void OnSyncExecuteBuff(const StatusPtr& s) override { Note("buff", *s); }

    void OnSyncRestoreChangeAttribute(Item& item) override { Restore("restore attribute", item, ""); }
    void OnSyncRestoreMove(Item& item, const std::string& p) override { Restore("restore move", item, p); }
    void OnSyncRestoreEvent(Item& item) override { Restore("restore event", item, ""); }
    void OnSyncRestoreBuff(Item& item, const std::string& p) override { Restore("restore buff", item, p); }
    void OnSyncRestoreBehaviour(Item& item, const std::string& p) override { Restore("restore behaviour", item, p); }

    // "<call> <gid>" per call; applies add "(kept)" when the item existed, and
    // the dynamic parameter when it is not empty.
    std::vector<std::string> trace;
    std::function<void(std::vector<StatusPtr>&)> preProcess;
    std::function<void(Item&)> onRestore;
    std::set<int> throwOnRestore;
    int perSecondCount = 0;

    std::vector<std::string> Applies() const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.rfind("restore", 0) != 0) out.push_back(t);
        return out;
    }
    std::vector<std::string> Restores() const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.rfind("restore", 0) == 0) out.push_back(t);
        return out;
    }

private:
    void Note(const char* what, const Status& s) {
        std::string line = std::string(what) + " " + std::to_string(s.globalId);
        if (manager && manager->GetStatusItemById(s.globalId)) line += " (kept)";
        if (!s.dynamicParam.empty()) line += " " + s.dynamicParam;
        trace.push_back(line);
    }
    void Restore(const char* what, Item& item, const std::string& params) {
        trace.push_back(std::string(what) + " " + std::to_string(item.status->globalId) +
                        (params.empty() ? "" : " " + params));
        if (throwOnRestore.count(item.status->globalId)) throw std::runtime_error("boom");
        if (onRestore) onRestore(item);
    }
};

}  // namespace testing_support
