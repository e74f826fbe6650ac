#pragma once
// The per-battle event bus: integer ids (BEventID), one ordered listener list
// per id. While a dispatch runs, additions and removals wait until it ends
// (removals first, so a listener removed and added again stays), and a dispatch
// asked for waits in a queue, first in first out, carrying a copy of its record.
// Listeners hold their owner weakly: an owner that is gone is never called, and
// RemoveEventListenerOfObj takes effect at once, also inside a dispatch.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/delegate.h"
#include "framework/EventDispatcher.h"

namespace BattleLogic {

class BEventSystem {
public:
    using Callback = eng::Delegate<void(IParam*)>;
    // Any shared object, held weakly; none for a listener without an owner.
    using Owner = std::shared_ptr<const void>;

    // One listener: equal to another when the owners are the same object and
    // the callbacks are equal.
    struct EventData {
        std::weak_ptr<const void> EvtObj;
        bool hasOwner = false;
        Callback EvtCallback;
        bool removed = false;  // taken out at once during the running dispatch

        bool Is(const Callback& cb, const std::weak_ptr<const void>& obj, bool owned) const;
        bool Gone() const { return removed || (hasOwner && EvtObj.expired()); }
    };

    void AddEventListener(int id, const Callback& callback, const Owner& obj);
    void RemoveEventListener(int id, const Callback& callback, const Owner& obj);
    // Every entry of that owner under every id, at once; none only warns.
    void RemoveEventListenerOfObj(const Owner& callObj);
    // Calls the listeners of `id` with `param`; a throwing listener is logged
    // and the others still run. A direct dispatch hands the record itself.
    void DispatchEvent(int id, const std::shared_ptr<IParam>& param = nullptr);
    // Empties every listener list; the ids stay.
    void Dispose();

    // Listeners of `id` that would be called now.
    size_t ListenerCount(int id) const;
    bool dispatching() const { return disFlag; }

private:
    struct Pending {
        Callback callback;
        std::weak_ptr<const void> weak;
        bool hasOwner = false;
    };
    struct QueuedDispatch {
        int id;
        std::shared_ptr<IParam> param;
    };

    void RunDispatch(int id, IParam* param);
    void Add(int id, const Callback& callback, const std::weak_ptr<const void>& obj, bool owned);
    void Remove(int id, const Callback& callback, const std::weak_ptr<const void>& obj, bool owned);
    // Erases entries marked or of owners that are gone.
    void Sweep(int dispatchedId);

    std::map<int, std::vector<EventData>> _evtMap;
    bool disFlag = false;
    std::map<int, std::vector<Pending>> _addMap;
    std::map<int, std::vector<Pending>> _removeMap;
    std::deque<QueuedDispatch> _disList;
    bool _hasRemoved = false;
};

}  // namespace BattleLogic
