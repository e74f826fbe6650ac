#pragma once
// A multicast event: subscribers are called in subscription order; a subscriber
// added or removed during a call takes effect from the next call. A failing
// subscriber stops the call and the failure goes to the caller.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/delegate.h"
#include "engine/error.h"

template <class... A>
class NetEvent {
public:
    using Handler = eng::Delegate<void(A...)>;

    NetEvent& operator+=(Handler h) {
        if (h) handlers_.push_back(std::move(h));
        return *this;
    }
    // Removes the last subscription equal to h.
    NetEvent& operator-=(const Handler& h) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
        return *this;
    }
    void Invoke(A... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }
    // Each subscriber under its own guard: a throw is logged after `prefix`
    // and the rest are still called.
    void InvokeGuarded(std::string_view prefix, A... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const auto& h : snapshot) eng::guarded(prefix, [&] { h(args...); });
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};
