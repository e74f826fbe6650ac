#pragma once
// Run-time listener lists with arguments (value changes of toggles, dropdowns
// and input fields). Invoked over a snapshot, in add order; a listener added or
// removed during an invocation counts from the next one.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... A>
class UiEventOf {
public:
    using Listener = std::function<void(A...)>;
    // Answers an id that remove_listener takes.
    int add_listener(Listener listener) {
        listeners_.push_back({++last_id_, std::make_shared<Listener>(std::move(listener))});
        return last_id_;
    }
    void remove_listener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }
    void invoke(A... args) const {
        // The usual few listeners are held on the stack, so an invocation
        // (a scroll event each frame) allocates nothing.
        const size_t n = listeners_.size();
        if (n <= kInline) {
            std::array<std::shared_ptr<Listener>, kInline> snapshot;
            for (size_t i = 0; i < n; ++i) snapshot[i] = listeners_[i].second;
            for (size_t i = 0; i < n; ++i)
                if (*snapshot[i]) (*snapshot[i])(args...);
            return;
        }
        auto snapshot = listeners_;
        for (auto& [id, l] : snapshot)
            if (*l) (*l)(args...);
    }

private:
    static constexpr size_t kInline = 8;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
    int last_id_ = 0;
};

}  // namespace eng
