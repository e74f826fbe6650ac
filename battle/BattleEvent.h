#pragma once
// Event channels of the battle engine, also the UI's event bus. A channel runs
// its handlers in the order they were added; a handler added or removed while
// the channel runs takes effect from its next call.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/delegate.h"

namespace BattleLogic {

template <class... A>
class Event {
public:
    using Handler = eng::Delegate<void(A...)>;
    virtual ~Event() = default;

    Handler AddListener(Handler handler) {
        handlers_.push_back(handler);
        return handler;
    }
    // Removes the first equal handler.
    void RemoveListener(const Handler& handler) {
        auto it = std::find(handlers_.begin(), handlers_.end(), handler);
        if (it != handlers_.end()) handlers_.erase(it);
    }
    void Call(A... args) {
        auto run = handlers_;
        for (auto& h : run)
            if (h) h(args...);
    }
    void Clear() { handlers_.clear(); }
    int Count() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<Handler> handlers_;
};

// At most one channel object per channel class, made on first request.
class Events {
public:
    template <class T>
    T& GetEvent() {
        auto& slot = channels_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // Drops every channel with its listeners.
    void Clear() { channels_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> channels_;
};

}  // namespace BattleLogic
