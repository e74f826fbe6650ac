#pragma once
// A call a lower layer makes into a higher one: the lower layer owns the hook,
// the higher one sets it at start-up. Unset, a call logs an error naming the
// hook and does nothing (a value-returning hook answers R{}), so a missing
// registration shows in the log instead of crashing.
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
    explicit Hook(const char* name) : _name(name) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    void Set(std::function<R(A...)> fn) { _fn = std::move(fn); }
    bool IsSet() const { return static_cast<bool>(_fn); }
    const char* Name() const { return _name; }

    R operator()(A... args) const {
        if (_fn) return _fn(std::forward<A>(args)...);
        eng::log::error(std::string("hook ") + _name + " is not set; the call does nothing");
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    const char* _name;
    std::function<R(A...)> _fn;
};
