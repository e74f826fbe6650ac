/*
 * Work here comes in two halves. A Request method tests that this client may act, prepares the
 * data and hands BattleNet a command; an OnSync method applies what such a command carries. A
 * lasting status becomes one shared item held in both a list, walked in order of adding, and a
 * map, searched by global id, and AddItem and RemoveItem change the two together. Removals by
 * request, by condition or by battle event all end in the OnSyncRemoveStatus that takes entries,
 * where the handler's restore hooks run. Hooks may re-enter or release the manager, so the methods
 * hold a strong self and walk copies.
 */
#include "battle/skills/ArmyStatusManager.h"

#include <algorithm>
#include <exception>

#include "app/state/HotAppState.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleNet.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {
// Fetched through eng::reset_static, so no manager owns it. It holds the highest id made or
// received so far.
struct GlobalIds {
    int last = 0;
};

// False while there is no app state, so callers need no null test of their own.
bool BattleLogOn() {
    auto app = HotAppState::inst();
    return app && app->EnableBattleZRLog();
}
}  // namespace

ArmyStatusManager::ArmyStatusManager(ArmyStatusBaseModel* model, std::shared_ptr<ArmyStatusHandlerBase> handler)
    : type(model ? model->Type() : StatusModelType::Army),
      id(model ? model->ID() : std::string()),
      _model(model),
      _effectManager(std::make_unique<ArmyStatusEffectManager>(model)),
      _handler(std::move(handler)) {
    // Uses the member because the parameter has been moved from by now. The handler gets a raw
    // pointer to this manager, which the destructor takes back.
    if (_handler) _handler->Init(model, this);
}

ArmyStatusManager::~ArmyStatusManager() {
    // The handler is shared and may outlive this manager. Its back pointer is cleared only if it
    // still points here, so a handler that has moved on to another manager keeps that one.
    if (_handler && _handler->manager == this) _handler->manager = nullptr;
}

std::shared_ptr<ArmyStatusManager> ArmyStatusManager::Create(ArmyStatusBaseModel* model,
                                                             std::shared_ptr<ArmyStatusHandlerBase> handler) {
    // Listening has to be a second step: RegisterListener locks weak_from_this, which is empty
    // until make_shared has finished, so a call from the constructor would return without
    // registering.
    auto manager = std::make_shared<ArmyStatusManager>(model, std::move(handler));
    manager->RegisterListener();
    return manager;
}

// ------------------------------------------------------------ ids

int ArmyStatusManager::GenerateGID() { return ++eng::reset_static<GlobalIds>().last; }

// Raises the counter and never lowers it, so an id received from elsewhere is not handed out again
// here. With the counter at 7, receiving 12 makes the next generated id 13, while receiving 5
// leaves the next one at 8.
void ArmyStatusManager::OnSyncGID(int gid) {
    int& last = eng::reset_static<GlobalIds>().last;
    if (gid > last) last = gid;
}

// ------------------------------------------------------------ adding

void ArmyStatusManager::RequestAddStatus(const StatusPtr& status) {
    if (!status) return;
    RequestAddStatus(std::vector<StatusPtr>{status});
}

// The list is taken by value, so changes to it stay out of the caller's vector. The statuses
// themselves are shared, and their globalId is written in place.
void ArmyStatusManager::RequestAddStatus(std::vector<StatusPtr> statuses) { AddStatuses(statuses, true); }

void ArmyStatusManager::BattleFieldSkillAddStatus(std::vector<StatusPtr> statuses) { AddStatuses(statuses, false); }

// Common path of both ways to add: with send each status goes out as its own command, without it
// the status is applied here directly.
void ArmyStatusManager::AddStatuses(std::vector<StatusPtr>& statuses, bool send) {
    if (statuses.empty() || !BPlayerManager::MainPlayerIsLocal()) return;
    // Runs before the checks and the numbering, so whatever list the handler leaves is the one
    // that gets verified and given ids.
    if (_handler) _handler->PreProcessStatus(statuses);
    // Held: an apply may end this manager's owner.
    auto self = weak_from_this().lock();
    for (const StatusPtr& status : statuses) {
        // A null or invalid entry is skipped alone; the rest of the list still goes on.
        if (!status || !BFUtils::StatusConfigVerify(*status)) continue;
        // Numbered before the dontRequest test, so a status that is not requested still carries an
        // id of its own.
        status->globalId = GenerateGID();
        if (status->dontRequest) continue;
        if (BattleLogOn()) addLogStateChange("发起同步前，确认同步状态：" + std::to_string(status->globalId));
        if (!send) {
            OnSyncAddStatus(status);
            continue;
        }
        // Without a BattleNet instance the status is not applied locally either. The type and id
        // in the command say which manager it is meant for.
        if (auto net = BattleNet::Inst())
            net->SendToOtherAndRunLocal(SyncCommand::AddStatus, {static_cast<int>(type), id, status});
    }
}

// Applies one status: a lasting one is first stored as an item, then the handler's hooks run. That
// order matters, because a hook that leads back to a lookup by global id, as ProcessShieldChange
// does, must already find the item.
void ArmyStatusManager::OnSyncAddStatus(const StatusPtr& status) {
    if (!status) return;
    // A second item under the same id would replace the first in the map while the list kept both,
    // so it is refused.
    if (_dicStatusItems.count(status->globalId)) {
        eng::log::error("ERROR! 此状态ID已存在：" + std::to_string(status->globalId));
        return;
    }
    // Done before the chance test, so a status that fails its roll still uses up its id.
    OnSyncGID(status->globalId);
    // For Ratio the static parameter is the chance, and text that cannot be parsed counts as 0. A
    // failed roll leaves no item and calls no hook.
    if (status->attriChangeType == AttributeChangeType::Ratio &&
        !BFUtils::CheckRndRate(BFUtils::TryParseFloat(status->staticParam).value_or(0)))
        return;
    // A permanent status gets no item: it is applied once, and the ticks, queries and removals
    // below never meet it.
    if (status->durationType() != SkDurationType::Permanent) {
        auto item = std::make_shared<ArmyStatusItem>();
        item->status = status;
        // Both clocks start together, so the first per-second change falls due a full second after
        // the start.
        item->beginTick = item->lastSecondTick = BChronosComp::TimeMS();
        // Skill 5 with an event type of value 201 gives 2206, which is the skID + 2201 that the
        // mark queries look for.
        item->markID = status->skID + static_cast<int>(status->eventType) + 2000;
        if (_effectManager) item->goEffect = _effectManager->CreateEffect(*status);
        AddItem(item);
    }
    auto self = weak_from_this().lock();
    // A copy, because a hook may call Destroy, which resets the member; the hooks still to come
    // then keep a live handler.
    std::shared_ptr<ArmyStatusHandlerBase> handler = _handler;
    if (!handler) return;
    // These tests are not exclusive: a status with several parts runs each matching hook, in this
    // order.
    if (status->HasAttribute()) handler->OnSyncChangeAttribute(status);
    if (status->HasMove()) handler->OnSyncExecuteMove(status);
    if (status->HasEvent()) handler->OnSyncExecuteEvent(status);
    if (status->HasBehaviour()) handler->OnSyncExecuteBehaviour(status);
    if (status->HasBuff()) handler->OnSyncExecuteBuff(status);
}

// ------------------------------------------------------------ ticks

void ArmyStatusManager::OnUpdate() {
    if (_lstStatusItems.empty() || !BPlayerManager::MainPlayerIsLocal()) return;
    // Read once, so all items of this tick are judged by the same time.
    const int now = BChronosComp::TimeMS();
    auto self = weak_from_this().lock();
    std::vector<ArmyStatusItemForRemove> removal;
    // A per-second change may add or remove items: the walk is over the list as it began.
    const std::vector<ItemPtr> items = _lstStatusItems;
    for (const ItemPtr& item : items) {
        // An item in the copied list may have left since the walk began, hence Kept. A status with
        // a move is passed over whole, so neither its duration nor isMarkRemove ends it here.
        if (!Kept(item) || item->isRequestRemoving || item->status->HasMove()) continue;
        const ArmyStatus& status = *item->status;
        if (status.isEverySecond == AffectDurationType::EverySecond && now - item->lastSecondTick >= 1000) {
            // Whole seconds are counted: a gap of 2300 ms after a slow frame asks for one change
            // with count 2, and the next span is measured from now.
            const int elapsed = now - item->lastSecondTick;
            item->lastSecondTick = now;
            RequestChangeAttribute(item->status, elapsed / 1000);
        }
        // Only Normal durations run out by time; 2.5 seconds end at the first tick where the age
        // is at least 2500 ms. The test follows the per-second change, so a change due in the last
        // tick still goes out before the removal.
        if (status.durationType() == SkDurationType::Normal &&
            status.duration * 1000.0f <= static_cast<float>(now - item->beginTick))
            removal.emplace_back(status.globalId);
        // An item that is both expired and marked is listed twice; RequestRemoveStatus drops the
        // second entry.
        if (item->isMarkRemove) removal.emplace_back(status.globalId);
    }
    // Sent once after the walk, so everything that ends in this tick shares one command.
    RequestRemoveStatus(removal);
}

void ArmyStatusManager::RequestChangeAttribute(const StatusPtr& status, int count) {
    if (!status || !status->HasAttribute() || !BPlayerManager::MainPlayerIsLocal()) return;
    // In force only while the handler works out the parameter; it is back to None before the
    // command goes out.
    status->attriChangeDependWho = status->staticAttriChangeDependWho;
    // Without a handler the last dynamic parameter is sent unchanged.
    const std::string param =
        _handler ? _handler->PreProcessAttriStatusForPerSecond(*status) : status->dynamicParam;
    status->attriChangeDependWho = AttributeChangeDependWho::None;
    if (auto net = BattleNet::Inst())
        net->SendToOtherAndRunLocal(SyncCommand::ChangeAttributeByStatus,
                                    {static_cast<int>(type), id, status->globalId, count, param});
}

void ArmyStatusManager::OnSyncChangeAttributeById(int globalId, const std::string& newDynamicParam) {
    ItemPtr item = GetStatusItemById(globalId);
    // Also the result for a one-shot status, since it was never stored.
    if (!item) {
        eng::log::error("ERROR! OnSyncChangeAttributeById: 此状态ID不存在：" + std::to_string(globalId));
        return;
    }
    // The handler is given only the status, so the new text must be in it before the call.
    item->status->dynamicParam = newDynamicParam;
    auto self = weak_from_this().lock();
    if (std::shared_ptr<ArmyStatusHandlerBase> handler = _handler) handler->OnSyncChangeAttribute(item->status);
}

// ------------------------------------------------------------ removing

void ArmyStatusManager::RequestRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items) {
    // Builds the removal text: id 12 without a parameter and id 15 with parameter "3" become
    // "12,;15,3".
    if (items.empty() || !BPlayerManager::MainPlayerIsLocal()) return;
    std::string text;
    std::vector<ItemPtr> marked;
    for (const ArmyStatusItemForRemove& entry : items) {
        ItemPtr item = GetStatusItemById(entry.globalId);
        // The flag set below also filters repeats, so an id listed twice, or one already on its
        // way out, is sent once.
        if (!item || item->isRequestRemoving) continue;
        std::string params = entry.removeParams;
        // The removal text is split at these; such a parameter would corrupt it.
        if (params.find_first_of(";,") != std::string::npos) {
            // Only the parameter is lost; the removal itself still goes out.
            eng::log::error("移除参数含有分隔符，已丢弃：" + params);
            params.clear();
        }
        item->isRequestRemoving = true;
        marked.push_back(item);
        if (!text.empty()) text += ";";
        text += std::to_string(entry.globalId) + "," + params;
    }
    // Every entry was unknown or already being removed, so no command is sent.
    if (text.empty()) return;
    auto net = BattleNet::Inst();
    // The command may run the removal at once and end this manager. After it only the locals are
    // touched, and `marked` keeps the items alive.
    const bool ran = net && net->SendToOtherAndRunLocal(SyncCommand::RemoveStatus, {static_cast<int>(type), id, text});
    // A dropped command removed nothing: the items may be asked for again.
    if (!ran)
        for (const ItemPtr& item : marked) item->isRequestRemoving = false;
}

void ArmyStatusManager::OnSyncRemoveStatus(const std::string& requestStr) {
    std::vector<ArmyStatusItemForRemove> items;
    for (const std::string& entry : HotHelper::Split(requestStr, ';')) {
        const std::vector<std::string> parts = HotHelper::Split(entry, ',');
        // An empty entry or one without a number yields no id and is skipped with a warning, while
        // the others are still removed. A missing part after the comma reads as an empty
        // parameter.
        const std::optional<int> gid = BFUtils::TryParseInt(parts.empty() ? std::string() : parts[0]);
        if (!gid || !GetStatusItemById(*gid)) {
            eng::log::warning("ERROR! OnSyncRemoveStatus: 此ID状态不存在：" + (parts.empty() ? std::string() : parts[0]));
            continue;
        }
        items.emplace_back(*gid, parts.size() > 1 ? parts[1] : std::string());
    }
    OnSyncRemoveStatus(items, false);
}

void ArmyStatusManager::OnSyncRemoveStatus(const std::vector<ArmyStatusItemForRemove>& items, bool forbidRestore) {
    if (items.empty()) return;
    if (BattleLogOn()) addLogRemoveItems(items);
    auto self = weak_from_this().lock();
    // Phase one: every listed item leaves before any restore runs, so a
    // restore that removes more never meets them.
    std::vector<std::pair<ItemPtr, std::string>> removed;
    for (const ArmyStatusItemForRemove& entry : items) {
        ItemPtr item = GetStatusItemById(entry.globalId);
        if (!item) {
            eng::log::warning("ERROR! 没有找到此状态：" + std::to_string(entry.globalId));
            continue;
        }
        // An id listed twice fails the lookup the second time, so its restore runs once. `removed`
        // keeps the item alive now that the list and the map have let go of it.
        RemoveItem(item);
        removed.emplace_back(item, entry.removeParams);
    }
    std::shared_ptr<ArmyStatusHandlerBase> handler = _handler;
    for (auto& [item, params] : removed) {
        // One try for each item, so an exception costs only the remaining restores of that item.
        try {
            // Comes before the restore test, so the effect goes even when nothing is restored. The
            // manager is tested each time round because a restore may call Destroy, which resets
            // it.
            if (_effectManager) _effectManager->DestroyEffect(*item);
            const ArmyStatus& s = *item->status;
            // What a per-second status has changed stands; it is not taken back when the status
            // ends.
            if (forbidRestore || !handler || s.durationType() == SkDurationType::Permanent ||
                s.isEverySecond == AffectDurationType::EverySecond)
                continue;
            if (s.HasAttribute()) handler->OnSyncRestoreChangeAttribute(*item);
            if (s.HasMove()) handler->OnSyncRestoreMove(*item, params);
            if (s.HasEvent()) handler->OnSyncRestoreEvent(*item);
            if (s.HasBuff()) handler->OnSyncRestoreBuff(*item, params);
            if (s.HasBehaviour()) handler->OnSyncRestoreBehaviour(*item, params);
        } catch (const std::exception& e) {
            eng::log::error(std::string("状态移除逻辑处理失败，继续执行下一个。ERROR:") + e.what());
        }
    }
}

// Collects the ids first and removes afterwards, so `match` sees the full list and the walk is not
// disturbed by removals.
void ArmyStatusManager::RemoveStatusByCondition(const Predicate& match, bool forbidRestore) {
    _itemsToRemove.clear();
    for (const ItemPtr& item : _lstStatusItems)
        if (match(*item)) _itemsToRemove.emplace_back(item->status->globalId);
    // A copy: a restore may remove by condition again.
    const std::vector<ArmyStatusItemForRemove> items = _itemsToRemove;
    OnSyncRemoveStatus(items, forbidRestore);
}

// Takes at most `count` matches, the earliest added first: with three matches and a count of 2 the
// latest stays. A count of 0 or less removes nothing.
void ArmyStatusManager::RemoveStatusByCondition(const Predicate& match, int count) {
    _itemsToRemove.clear();
    for (const ItemPtr& item : _lstStatusItems) {
        if (static_cast<int>(_itemsToRemove.size()) >= count) break;
        if (match(*item)) _itemsToRemove.emplace_back(item->status->globalId);
    }
    const std::vector<ArmyStatusItemForRemove> items = _itemsToRemove;
    OnSyncRemoveStatus(items, false);
}

// Unlike Destroy, this goes through the restores, so the handler can undo what the statuses did.
void ArmyStatusManager::OnSyncForceRemoveAllStatus() {
    RemoveStatusByCondition([](const ArmyStatusItem&) { return true; }, false);
}

void ArmyStatusManager::OnSyncForceRemoveAttriStatus(AttributeType attri) {
    RemoveStatusByCondition([attri](const ArmyStatusItem& item) { return item.status->attriType == attri; }, false);
}

// ------------------------------------------------------------ queries

ArmyStatusManager::ItemPtr ArmyStatusManager::GetStatusItemById(int globalId) const {
    auto it = _dicStatusItems.find(globalId);
    return it == _dicStatusItems.end() ? nullptr : it->second;
}

// Statuses without a move sit in the same list, so Any has to rule out None explicitly.
bool ArmyStatusManager::IsInAffectMove(AffectMoveType kind) const {
    for (const ItemPtr& item : _lstStatusItems) {
        const AffectMoveType move = item->status->moveType;
        if (move == kind || (kind == AffectMoveType::Any && move != AffectMoveType::None)) return true;
    }
    return false;
}

// The largest single stack count, not the sum: items with 2 and 5 stacks give 5, and no matching
// mark gives 0.
int ArmyStatusManager::GetMarkStackCount(int skID) const {
    int most = 0;
    for (const ItemPtr& item : _lstStatusItems)
        if (item->status->eventType == AffectEventType::Mark && item->markID == skID + 2201)
            most = std::max(most, item->stackCount);
    return most;
}

// Asks whether such an item exists, not how many stacks it has: one with 0 stacks still counts as
// present.
bool ArmyStatusManager::CheckMarkClear(int skID) const {
    return std::none_of(_lstStatusItems.begin(), _lstStatusItems.end(),
                        [skID](const ItemPtr& item) { return item->markID == skID + 2201; });
}

// ------------------------------------------------------------ shields

void ArmyStatusManager::ProcessShieldChange(int globalItemID, float oldVal, float newVal) {
    // Positive for a loss, negative for a gain.
    float d = oldVal - newVal;
    // A gain by a one-shot status has no item to charge later.
    if (d < 0)
        if (ItemPtr item = GetStatusItemById(globalItemID)) _queShieldStatus.push_back(item);
    // Shields of 30 and 50 with a loss of 40: the first is used up and leaves 10, the second drops
    // to 40. A loss of exactly 30 uses up the first and leaves the second at 50.
    while (d >= 0 && !_queShieldStatus.empty()) {
        ItemPtr front = _queShieldStatus.front();
        const float a = BFUtils::TryParseFloat(front->restoreParam).value_or(0);
        if (d < a) {
            front->restoreParam = zr_numtext::Float(a - d);
            break;
        }
        // The item is not removed here; OnUpdate sees the mark and asks for the removal. Its
        // amount is set to "0" because the shield has already been lost and the restore must not
        // count it again.
        front->isMarkRemove = true;
        front->restoreParam = "0";
        _queShieldStatus.pop_front();
        d = d - a;
    }
}

// ------------------------------------------------------------ lifecycle

void ArmyStatusManager::Destroy() {
    _model = nullptr;
    if (_effectManager) _effectManager->Destroy();
    _effectManager.reset();
    _handler.reset();
    _lstStatusItems.clear();
    _dicStatusItems.clear();
    _queShieldStatus.clear();
    RemoveListener();
}

void ArmyStatusManager::RegisterListener() {
    auto self = weak_from_this().lock();
    if (!self || _listening) return;
    BEventSystem& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, ArmyStatusManager::OnSomeoneDead), self);
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, ArmyStatusManager::OnSomeoneDamaged), self);
    _listening = true;
}

// Needs a living shared owner, so it has to come through Destroy or a direct call: in the
// destructor the lock fails and nothing would be unregistered.
void ArmyStatusManager::RemoveListener() {
    auto self = weak_from_this().lock();
    if (!self || !_listening) return;
    BEventSystem& bus = BGame::EventSystem();
    // Must name the same event, method and owner as RegisterListener for the bus to find the
    // entry.
    bus.RemoveEventListener(BEventID::ArmyDead, ENG_METHOD(this, ArmyStatusManager::OnSomeoneDead), self);
    bus.RemoveEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, ArmyStatusManager::OnSomeoneDamaged), self);
    _listening = false;
}

// Removes the dead unit's statuses only where they last until the caster's death; its others run
// on. A status without caster data never matches.
void ArmyStatusManager::OnSomeoneDead(IParam* param) {
    auto* dead = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!dead) return;
    const int victim = dead->victimBID;
    RemoveStatusByCondition(
        [victim](const ArmyStatusItem& item) {
            const ArmyStatus& s = *item.status;
            return s.casterData && s.casterData->bid == victim && s.durationType() == SkDurationType::UntilCasterDead;
        },
        false);
}

// A unit's id is its bid as text, so victim 17 matches "17". The type test keeps out a store of
// another kind whose id reads the same.
void ArmyStatusManager::OnSomeoneDamaged(IParam* param) {
    auto* damaged = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (!damaged || type != StatusModelType::Army || std::to_string(damaged->victimBID) != id) return;
    RemoveStatusByCondition(
        [](const ArmyStatusItem& item) { return item.status->durationType() == SkDurationType::UntilBeDamaged; },
        false);
}

// ------------------------------------------------------------ upkeep

void ArmyStatusManager::AddItem(const ItemPtr& item) {
    // The size before the push is the position the item is about to take.
    item->index = static_cast<int>(_lstStatusItems.size());
    _dicStatusItems[item->status->globalId] = item;
    _lstStatusItems.push_back(item);
}

// Keeps each index equal to the list position: removing index 1 of four turns 2 and 3 into 1 and
// 2. The later items are renumbered before the erase, which invalidates the iterators.
void ArmyStatusManager::RemoveItem(const ItemPtr& item) {
    _dicStatusItems.erase(item->status->globalId);
    auto it = std::find(_lstStatusItems.begin(), _lstStatusItems.end(), item);
    if (it == _lstStatusItems.end()) return;
    for (auto later = it + 1; later != _lstStatusItems.end(); ++later) --(*later)->index;
    _lstStatusItems.erase(it);
}

// Compares the pointer as well as the id, so a different item stored under the same id does not
// pass for this one.
bool ArmyStatusManager::Kept(const ItemPtr& item) const {
    auto it = _dicStatusItems.find(item->status->globalId);
    return it != _dicStatusItems.end() && it->second == item;
}

// ------------------------------------------------------------ logs

void ArmyStatusManager::addLogStateChange(const std::string& text) const {
    // The caller has already built the text by this point, so the test here does not save that
    // cost.
    if (!BattleLogOn()) {
        eng::log::error("为了性能考虑，在EDITOR下才能调用！为了避免产生GC，请加上判断条件：if(HotApp.inst.EnableBattleZRLog){...}");
        return;
    }
    eng::log::info("[StatusManager] " + text);
}

void ArmyStatusManager::addLogRemoveItems(const std::vector<ArmyStatusItemForRemove>& items) const {
    std::string ids;
    for (const auto& entry : items) ids += (ids.empty() ? "" : ",") + std::to_string(entry.globalId);
    addLogStateChange("移除状态：" + ids);
}

}  // namespace BattleLogic
