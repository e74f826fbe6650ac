#pragma once
// The status manager under every attribute store.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/status/ArmyStatusHandler.h"

namespace BattleLogic {

class ArmyStatusBaseModel;

// One entry of a removal request: the status' global id and the parameter
// its end is told.
struct ArmyStatusItemForRemove {
    ArmyStatusItemForRemove(int globalId, std::string removeParams)
        : globalId(globalId), removeParams(std::move(removeParams)) {}
    int globalId;
    std::string removeParams;
};

// Stand-in of the status manager (marked; the status issue replaces it): it
// keeps only the statuses of a forced move, behaviour or buff, and the synced
// changes it receives are recorded as they came. A unit's requested status is
// applied at once on the main player's client: a forced move, behaviour or
// buff is kept and handed to the unit's controller (its removal hands the
// end); any other status by the status handler's rules for health: damage and
// heals pass the unit's pipeline, the changes it adds are applied with it,
// AfterArmyDmg (203) and ArmyRecovered (204) are raised and a non-boss unit
// brought to 0 gets the death check. Other attributes are set, added to or
// taken from as the status says; MoveSpeed also sets the movement's top speed.
class ArmyStatusManager {
public:
    ArmyStatusManager(StatusModelType type, std::string id) : type(type), id(std::move(id)) {}
    ArmyStatusManager(ArmyStatusBaseModel* model, std::shared_ptr<ArmyStatusHandler> handler, StatusModelType type,
                      std::string id)
        : type(type), id(std::move(id)), model(model), handler(std::move(handler)) {}

    // Main player only: a global id, recorded, then applied.
    void RequestAddStatus(const std::shared_ptr<ArmyStatus>& status);
    // Main player only: recorded, and each kept status named leaves and its end is handed over.
    void RequestRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items);
    void OnSyncForceRemoveAllStatus() { ++forceRemoveAllCount; }

    std::vector<std::shared_ptr<ArmyStatus>> requestedStatuses;
    std::vector<ArmyStatusItemForRemove> removeRequestItems;
    int forceRemoveAllCount = 0;

    void OnSyncAddStatus(const std::shared_ptr<ArmyStatus>& status) { addedStatuses.push_back(status); }
    void OnSyncRemoveStatus(const std::string& request) { removeRequests.push_back(request); }
    void OnSyncChangeAttributeById(int globalId, const std::string& newDynamicParam) {
        attributeChanges.emplace_back(globalId, newDynamicParam);
    }
    void addLogStateChange(const std::string& line) { stateLog.push_back(line); }

    std::vector<std::shared_ptr<ArmyStatus>> addedStatuses;
    std::vector<std::string> removeRequests;
    std::vector<std::pair<int, std::string>> attributeChanges;
    std::vector<std::string> stateLog;

    // A kept status of that forced-move kind; kind Any (1) matches every kind.
    bool IsInAffectMove(int type) const;
    // The kept statuses of forced moves, behaviours and buffs.
    const std::vector<std::shared_ptr<ArmyStatus>>& affectStatuses() const { return _affectStatuses; }
    void OnUpdate(float dt) {
        ++updateCount;
        lastDt = dt;
    }
    void OnDestroy() { destroyed = true; }

    const StatusModelType type;
    const std::string id;
    // The store it works on and the handler its type picked (none for an unknown type).
    ArmyStatusBaseModel* const model = nullptr;
    const std::shared_ptr<ArmyStatusHandler> handler;
    int updateCount = 0;
    float lastDt = 0;
    bool destroyed = false;

private:
    std::vector<std::shared_ptr<ArmyStatus>> _affectStatuses;
};

}  // namespace BattleLogic
