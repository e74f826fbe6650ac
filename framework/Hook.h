#pragma once
// A call a lower layer makes into a higher one: the lower layer owns the hook,
// the higher one sets it at start-up. Unset, a call logs an error naming the
// hook (or the text it was made with) and does nothing (a value-returning hook
// answers R{}), so a missing registration shows in the log instead of
// crashing. Hooks copy, so a struct of them can be saved and put back whole.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/log.h"

template <class Sig>
class Hook;

template <class R, class... A>
class Hook<R(A...)> {
public:
    // `unset`: the error an unset call logs instead of the one naming the hook.
    explicit Hook(const char* name, const char* unset = nullptr) : _name(name), _unset(unset) {}

    void Set(std::function<R(A...)> fn) { _fn = std::move(fn); }
    bool IsSet() const { return static_cast<bool>(_fn); }
    explicit operator bool() const { return IsSet(); }
    const char* Name() const { return _name; }

    R operator()(A... args) const {
        if (_fn) return _fn(std::forward<A>(args)...);
        eng::log::error(_unset ? std::string(_unset)
                               : std::string("hook ") + _name + " is not set; the call does nothing");
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    const char* _name;
    const char* _unset;
    std::function<R(A...)> _fn;
};
