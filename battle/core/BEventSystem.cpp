#include "battle/core/BEventSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/core/BEventParam.h"
#include "engine/error.h"
#include "engine/log.h"

namespace BattleLogic {

namespace {

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// What a queued dispatch carries: a copy of a battle record or of a plain
// framework value, so a later overwrite of the shared record cannot reach it.
// Other payloads have no copy and go by reference.
std::shared_ptr<IParam> Snapshot(const std::shared_ptr<IParam>& param) {
    if (!param) return nullptr;
    if (auto* record = dynamic_cast<const BEventRecord*>(param.get())) return record->Clone();
    if (auto* i = dynamic_cast<const IntParam*>(param.get())) return std::make_shared<IntParam>(*i);
    if (auto* b = dynamic_cast<const BoolParam*>(param.get())) return std::make_shared<BoolParam>(*b);
    if (auto* s = dynamic_cast<const StringParam*>(param.get())) return std::make_shared<StringParam>(*s);
    return param;
}

}  // namespace

bool BEventSystem::EventData::Is(const Callback& cb, const std::weak_ptr<const void>& obj, bool owned) const {
    return hasOwner == owned && SameOwner(EvtObj, obj) && EvtCallback == cb;
}

void BEventSystem::AddEventListener(int id, const Callback& callback, const Owner& obj) {
    Add(id, callback, obj, obj != nullptr);
}

void BEventSystem::RemoveEventListener(int id, const Callback& callback, const Owner& obj) {
    Remove(id, callback, obj, obj != nullptr);
}

void BEventSystem::Add(int id, const Callback& callback, const std::weak_ptr<const void>& obj, bool owned) {
    auto& list = _evtMap[id];
    if (disFlag) {
        _addMap[id].push_back({callback, obj, owned});
        return;
    }
    if (owned && obj.expired()) return;  // its owner went while the addition waited
    for (const EventData& e : list) {
        if (!e.Gone() && e.Is(callback, obj, owned)) {
            eng::log::warning("事件重复添加:" + std::to_string(id));
            return;
        }
    }
    list.push_back({obj, owned, callback});
}

void BEventSystem::Remove(int id, const Callback& callback, const std::weak_ptr<const void>& obj, bool owned) {
    auto it = _evtMap.find(id);
    if (it == _evtMap.end()) return;
    if (disFlag) {
        _removeMap[id].push_back({callback, obj, owned});
        return;
    }
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i].Gone() && list[i].Is(callback, obj, owned)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void BEventSystem::RemoveEventListenerOfObj(const Owner& callObj) {
    if (!callObj) {
        eng::log::warning("移除事件的对象为空");
        return;
    }
    std::weak_ptr<const void> weak = callObj;
    for (auto& [id, list] : _evtMap) {
        if (disFlag) {
            // The list is being walked: mark now, erase when the dispatch ends.
            for (auto& e : list) {
                if (e.hasOwner && SameOwner(e.EvtObj, weak)) {
                    e.removed = true;
                    _hasRemoved = true;
                }
            }
        } else {
            std::erase_if(list, [&](const EventData& e) { return e.hasOwner && SameOwner(e.EvtObj, weak); });
        }
    }
}

void BEventSystem::DispatchEvent(int id, const std::shared_ptr<IParam>& param) {
    if (disFlag) {
        _disList.push_back({id, Snapshot(param)});
        return;
    }
    RunDispatch(id, param.get());
    // Queued dispatches run in the order asked for, each one's deferred changes
    // applied before the next; a loop rather than a chain of nested calls.
    while (!_disList.empty()) {
        QueuedDispatch next = std::move(_disList.front());
        _disList.pop_front();
        RunDispatch(next.id, next.param.get());
    }
}

void BEventSystem::RunDispatch(int id, IParam* param) {
    disFlag = true;
    auto it = _evtMap.find(id);
    if (it != _evtMap.end()) {
        // Nothing changes the list's length while disFlag is set, so indexes hold.
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].removed) continue;
            std::shared_ptr<const void> keep;
            if (list[i].hasOwner) {
                keep = list[i].EvtObj.lock();
                if (!keep) continue;
            }
            // Entries are only marked while disFlag is set (removals, Dispose,
            // additions and nested dispatches wait), so the entry outlives the
            // call; calling it in place keeps a dispatch free of allocations.
            const Callback& cb = list[i].EvtCallback;
            try {
                cb(param);
            } catch (...) {
                eng::log::error(eng::current_exception_text());
            }
        }
    }
    disFlag = false;
    Sweep(id);
    auto removals = std::exchange(_removeMap, {});
    for (auto& [rid, entries] : removals)
        for (auto& p : entries) Remove(rid, p.callback, p.weak, p.hasOwner);
    auto additions = std::exchange(_addMap, {});
    for (auto& [aid, entries] : additions)
        for (auto& p : entries) Add(aid, p.callback, p.weak, p.hasOwner);
}

void BEventSystem::Sweep(int dispatchedId) {
    auto gone = [](const EventData& e) { return e.Gone(); };
    if (_hasRemoved) {
        for (auto& [id, list] : _evtMap) std::erase_if(list, gone);
        _hasRemoved = false;
        return;
    }
    // Owners that went since: only the list just walked is looked at.
    auto it = _evtMap.find(dispatchedId);
    if (it != _evtMap.end()) std::erase_if(it->second, gone);
}

void BEventSystem::Dispose() {
    for (auto& [id, list] : _evtMap) {
        if (disFlag) {
            for (auto& e : list) e.removed = true;
            _hasRemoved = true;
        } else {
            list.clear();
        }
    }
}

size_t BEventSystem::ListenerCount(int id) const {
    auto it = _evtMap.find(id);
    if (it == _evtMap.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const EventData& e) { return !e.Gone(); }));
}

}  // namespace BattleLogic
