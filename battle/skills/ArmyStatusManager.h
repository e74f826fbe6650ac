#pragma once
// The status manager under every attribute store (a unit's or a corps'):
// turns requests into battle commands (AddStatus 21, RemoveStatus 22,
// ChangeAttributeByStatus 23) on the main player's client, applies what the
// commands carry through the status handler, keeps the lasting statuses,
// expires and ticks them on the battle clock, removes them in two phases and
// keeps the shield queue and the mark stacks. A command runs at once on the
// issuing client, so a request's effect has happened when it returns.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/BattleTypes.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/status/ArmyStatusHandlerBase.h"

class IParam;

namespace BattleLogic {

class ArmyStatusBaseModel;

// A kept status.
struct ArmyStatusItem {
    std::shared_ptr<ArmyStatus> status;
    eng::Ref<eng::SceneObject> goEffect;
    int beginTick = 0;       // battle ms when made
    int lastSecondTick = 0;  // battle ms of the last per-second change
    int stackCount = 0;      // mark stacks; 0 for other statuses
    int markID = 0;          // skID + eventType + 2000
    int index = 0;           // position in the manager's list
    bool isRequestRemoving = false;
    bool isMarkRemove = false;  // removed at the next tick
    std::string restoreParam;   // what the status added to its attribute
};

// One entry of a removal: the status' global id and the parameter its end is
// told (never ";" or ",", which separate the removal text).
struct ArmyStatusItemForRemove {
    ArmyStatusItemForRemove(int globalId, std::string removeParams = {})
        : globalId(globalId), removeParams(std::move(removeParams)) {}
    int globalId;
    std::string removeParams;
};

class ArmyStatusManager : public std::enable_shared_from_this<ArmyStatusManager> {
public:
    using StatusPtr = std::shared_ptr<ArmyStatus>;
    using ItemPtr = std::shared_ptr<ArmyStatusItem>;
    using Predicate = std::function<bool(const ArmyStatusItem&)>;

    // Owner's kind and id are read from the store (Army and no id without one).
    ArmyStatusManager(ArmyStatusBaseModel* model, std::shared_ptr<ArmyStatusHandlerBase> handler);
    virtual ~ArmyStatusManager();
    ArmyStatusManager(const ArmyStatusManager&) = delete;
    ArmyStatusManager& operator=(const ArmyStatusManager&) = delete;
    // A manager listening to the bus (listeners need a shared owner).
    static std::shared_ptr<ArmyStatusManager> Create(ArmyStatusBaseModel* model,
                                                     std::shared_ptr<ArmyStatusHandlerBase> handler);

    // Requests: nothing unless this client is the main player.
    void RequestAddStatus(const StatusPtr& status);
    void RequestAddStatus(std::vector<StatusPtr> statuses);
    // The same for battle-field skills before the fight, applied without a command.
    void BattleFieldSkillAddStatus(std::vector<StatusPtr> statuses);
    void RequestRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items);
    // The per-second change of `count` whole seconds.
    void RequestChangeAttribute(const StatusPtr& status, int count);

    // Receipt of the commands (local code calls them too).
    void OnSyncAddStatus(const StatusPtr& status);
    void OnSyncChangeAttributeById(int globalId, const std::string& newDynamicParam);
    void OnSyncRemoveStatus(const std::string& requestStr);
    void OnSyncRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items, bool forbidRestore);

    // Local removals, without a command.
    void OnSyncForceRemoveAllStatus();
    void OnSyncForceRemoveAttriStatus(AttributeType attri);
    void OnSyncRemoveStatusByCondition(const Predicate& match) { RemoveStatusByCondition(match, false); }
    void OnSyncRemoveStatusByCondition(const Predicate& match, int count) { RemoveStatusByCondition(match, count); }
    void RemoveStatusByCondition(const Predicate& match, bool forbidRestore);
    void RemoveStatusByCondition(const Predicate& match, int count);

    ItemPtr GetStatusItemById(int globalId) const;
    // Kind Any (1) matches every move.
    bool IsInAffectMove(AffectMoveType type) const;
    int GetMarkStackCount(int skID) const;
    bool CheckMarkClear(int skID) const;
    const std::vector<ItemPtr>& Items() const { return _lstStatusItems; }

    // A change of ShieldValue by the item `globalItemID`: a gain queues the
    // item, a loss is taken from the oldest shields first.
    void ProcessShieldChange(int globalItemID, float oldVal, float newVal);
    const std::deque<ItemPtr>& ShieldQueue() const { return _queShieldStatus; }

    // One battle-wide counter: the first id is 1.
    static int GenerateGID();
    static void OnSyncGID(int id);

    // The tick on the battle clock (main player only).
    virtual void OnUpdate();
    // Undoes nothing: drops the store, the effects, the handler and every item.
    virtual void Destroy();
    void RegisterListener();
    void RemoveListener();
    void OnSomeoneDead(IParam* param);
    void OnSomeoneDamaged(IParam* param);

    // Only behind a test of the battle log switch.
    void addLogStateChange(const std::string& text) const;
    void addLogRemoveItems(const std::vector<ArmyStatusItemForRemove>& items) const;

    const StatusModelType type;
    const std::string id;
    ArmyStatusBaseModel* model() const { return _model; }
    const std::shared_ptr<ArmyStatusHandlerBase>& handler() const { return _handler; }

private:
    void AddStatuses(std::vector<StatusPtr>& statuses, bool send);
    void AddItem(const ItemPtr& item);
    void RemoveItem(const ItemPtr& item);
    bool Kept(const ItemPtr& item) const;

    ArmyStatusBaseModel* _model;
    std::unique_ptr<ArmyStatusEffectManager> _effectManager;
    std::shared_ptr<ArmyStatusHandlerBase> _handler;
    std::vector<ItemPtr> _lstStatusItems;
    std::map<int, ItemPtr> _dicStatusItems;
    std::deque<ItemPtr> _queShieldStatus;
    std::vector<ArmyStatusItemForRemove> _itemsToRemove;
    bool _listening = false;
};

}  // namespace BattleLogic
