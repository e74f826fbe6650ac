#pragma once
// Typed events of the battle engine, also the UI's event bus. An event is an
// object of its own class, whose base fixes the arguments; a table (`Events`)
// holds at most one object per class and makes it on first request, so a raiser
// and a listener meet by asking the same table for the same class.
// `Call` walks the list as it stood when the call began and catches nothing: a
// throwing listener stops the rest and the exception reaches the raiser.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/delegate.h"

namespace BattleLogic {

// Lets one table hold events of any argument list.
class EventBase {
public:
    virtual ~EventBase() = default;
};

template <class... A>
class Event : public EventBase {
public:
    using Handler = eng::Delegate<void(A...)>;
    using EventHandler = Handler;

    // The same listener may stand in the list more than once.
    Handler AddListener(Handler handler) {
        handlers_.push_back(handler);
        return handler;
    }
    // Removes the last equal listener; nothing when there is none.
    void RemoveListener(const Handler& handler) {
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i] == handler) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Listeners added or removed by a listener count from the next call. Only
    // the local copy is touched after a listener ran, so a listener may even
    // clear the table that owns this event.
    void Call(A... args) {
        if (handlers_.empty()) return;
        const std::vector<Handler> run = handlers_;
        for (const auto& h : run)
            if (h) h(args...);
    }
    void Clear() { handlers_.clear(); }
    int Count() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<Handler> handlers_;
};

// The event objects of one owner, in order of creation.
class Events {
public:
    Events() = default;
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    Events(Events&&) = default;
    Events& operator=(Events&&) = default;
    virtual ~Events() = default;

    // The first object that is a T or of a class derived from T; made and
    // appended when there is none. Tables are small: a scan, no hashing.
    template <class T>
    T& GetEvent() {
        static_assert(std::is_base_of_v<EventBase, T>, "an event class derives from an Event kind");
        for (const auto& e : events_)
            if (auto* found = dynamic_cast<T*>(e.get())) return *found;
        events_.push_back(std::make_unique<T>());
        return static_cast<T&>(*events_.back());
    }
    // Drops every event object with its listeners.
    void Clear() { events_.clear(); }

private:
    std::vector<std::unique_ptr<EventBase>> events_;
};

}  // namespace BattleLogic
