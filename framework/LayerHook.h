#pragma once
// A call a lower layer makes into a higher one: the lower layer owns the hook,
// the higher one sets it at start-up (app/hooks/). Calling a hook nobody set
// logs an error naming it and does nothing (a value-returning hook answers a
// default value), so a missing registration shows in the log, never as a crash.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/log.h"

template <class Signature>
class LayerHook;

template <class R, class... Args>
class LayerHook<R(Args...)> {
public:
    explicit LayerHook(const char* name) : name_(name) {}

    void Set(std::function<R(Args...)> fn) { fn_ = std::move(fn); }
    bool IsSet() const { return static_cast<bool>(fn_); }

    R operator()(Args... args) const {
        if (!fn_) {
            eng::log::error(std::string("hook not set: ") + name_);
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return fn_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    std::function<R(Args...)> fn_;
};
