/*
 * An event bus that stays consistent while its listeners change it. Outside a dispatch, changes
 * act on the listener lists at once. While disFlag is set, single additions and removals wait in
 * _changes, bulk removals only mark entries, and new events queue in _disList. When an event's
 * walk ends, marked entries are dropped, then the waiting changes are replayed, and only then does
 * the next queued event run.
 */
#include "framework/EventDispatcher.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRPersistentScript.h"

// A value without a name is shown as its number.
std::string EventIDName(EventID id) {
    for (const auto& [name, value] : eng::rt::EnumNames<EventID>::members())
        if (value == static_cast<int64_t>(id)) return name;
    return std::to_string(static_cast<int32_t>(id));
}

// ------------------------------------------------------------------ shared parameters

const std::shared_ptr<EventParam::ResUpdateEvtParam>& EventParam::ResUpdateParam() {
    return SharedEventParam<ResUpdateEvtParam>();
}

const std::shared_ptr<EventParam::PrestigeUpdateEvtParam>& EventParam::PrestigeUpdateParam() {
    return SharedEventParam<PrestigeUpdateEvtParam>();
}

// ------------------------------------------------------------------ the bus

std::shared_ptr<EventDispatcher> EventDispatcher::Inst() {
    static ZRPersistentScript<EventDispatcher> slot("EventDispatcher");
    return slot.Get();
}

void EventDispatcher::AddEventListener(EventID id, const Callback& call, const void* obj) {
    if (!call) {
        eng::log::error("null callback", gameObject.get());
        return;
    }
    // Creates the list even while dispatching. A removal later in the same dispatch then finds the
    // id and is buffered behind this addition instead of being ignored.
    auto& list = _evtMap[id];
    if (disFlag) {
        _changes.push_back({true, id, {obj, call}});
        return;
    }
    for (const EventInfo& e : list) {
        if (Same(e, call, obj)) {
            eng::log::warning("事件重复添加:" + EventIDName(id), gameObject.get());
            return;
        }
    }
    list.push_back({obj, call});
}

void EventDispatcher::RemoveEventListener(EventID id, const Callback& param, const void* obj) {
    auto it = _evtMap.find(id);
    if (it == _evtMap.end()) return;
    // The entry isn't marked, so a listener whose turn is still to come in the running walk is
    // called once more. RemoveEventListenerOfObj, by contrast, takes effect at once.
    if (disFlag) {
        _changes.push_back({false, id, {obj, param}});
        return;
    }
    auto& list = it->second;
    // The most recently added match only.
    for (size_t i = list.size(); i-- > 0;) {
        if (Same(list[i], param, obj)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void EventDispatcher::RemoveEventListenerOfObj(const void* callObj) {
    if (!callObj) {
        eng::log::warning("移除事件的对象为空", gameObject.get());
        return;
    }
    for (auto& [id, list] : _evtMap) {
        if (disFlag) {
            // The running dispatch walks these lists: mark, and drop them when it ends.
            for (EventInfo& e : list)
                if (e.EvtObj == callObj && !e.removed) {
                    e.removed = true;
                    _hasRemoved = true;
                }
        } else {
            std::erase_if(list, [callObj](const EventInfo& e) { return e.EvtObj == callObj; });
        }
    }
}

void EventDispatcher::Clear() {
    for (auto& [id, list] : _evtMap) {
        if (disFlag) {
            for (EventInfo& e : list) e.removed = true;
            _hasRemoved = _hasRemoved || !list.empty();
        } else {
            list.clear();
        }
    }
}

// Marked entries no longer count, and buffered additions don't count yet.
size_t EventDispatcher::ListenerCount(EventID id) const {
    auto it = _evtMap.find(id);
    if (it == _evtMap.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const EventInfo& e) { return !e.removed; }));
}

// Events raised by a listener wait until the current one is finished and run in the order raised.
// If a listener of event 5 raises 7 and adds a listener for 7, the addition is applied first, so
// the new listener receives that 7.
void EventDispatcher::DispatchEvent(EventID id, std::shared_ptr<IParam> param) {
    if (disFlag) {
        _disList.push_back({id, std::move(param)});
        return;
    }
    // Keeps the bus alive while listeners run, even if one destroys its object.
    auto self = std::static_pointer_cast<EventDispatcher>(shared_from_this());
    RunDispatch(id, param.get());
    // Events queued by these runs are drained by the same loop.
    while (!_disList.empty()) {
        EvtDisInfo next = std::move(_disList.front());
        _disList.pop_front();
        RunDispatch(next.EvtId, next.Param.get());
    }
}

void EventDispatcher::RunDispatch(EventID id, IParam* param) {
    disFlag = true;
    auto it = _evtMap.find(id);
    if (it != _evtMap.end()) {
        // During the walk the list neither grows (additions are buffered) nor
        // shrinks (removals only mark), so positions stay put.
        std::vector<EventInfo>& list = it->second;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            // An earlier listener of this walk may have marked it.
            if (list[i].removed) continue;
            // A throwing listener is logged and the others still run. The catch also guarantees
            // that disFlag is reset below; left set, it would make every later event queue without
            // running.
            try {
                list[i].EvtCallback(param);
            } catch (...) {
                eng::log::error(eng::current_exception_text(), gameObject.get());
            }
        }
    }
    // The order matters. With the flag still set, ApplyChanges would only buffer the changes
    // again. Pruning first means a listener removed and added again is compared with the remaining
    // entries alone.
    disFlag = false;
    Prune();
    ApplyChanges();
}

void EventDispatcher::Prune() {
    if (!_hasRemoved) return;
    _hasRemoved = false;
    // Goes through every list, since a bulk removal may mark entries under any id.
    for (auto& [id, list] : _evtMap) std::erase_if(list, [](const EventInfo& e) { return e.removed; });
}

void EventDispatcher::ApplyChanges() {
    std::vector<Change> changes;
    // Swapped out first, so the calls below never touch the vector being walked. They replay in
    // the order made: an addition followed by its removal leaves nothing, and duplicates are
    // refused here as usual.
    changes.swap(_changes);
    for (const Change& c : changes) {
        if (c.isAdd) AddEventListener(c.id, c.info.EvtCallback, c.info.EvtObj);
        else RemoveEventListener(c.id, c.info.EvtCallback, c.info.EvtObj);
    }
}
