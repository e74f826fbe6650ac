#pragma once
// Callbacks that can be compared: two delegates are the same when they bind the
// same method to the same target, so lists can de-duplicate and remove by value.
// A delegate made from a lambda gets an identity of its own; copies share it.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

namespace detail {
inline uint64_t next_delegate_id() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    using Key = std::array<unsigned char, 16>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Any callable; identity is new for each construction from a callable.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F f, std::string name = {}) : fn_(std::move(f)), name_(std::move(name)) {
        uint64_t id = detail::next_delegate_id();
        std::memcpy(key_.data(), &id, sizeof id);
    }

    // Method of a plain pointer target; the caller keeps the target alive.
    template <class T>
    static Delegate bind(T* target, R (T::*method)(A...), std::string name = {}) {
        Delegate d;
        d.fn_ = [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); };
        d.target_ = target;
        d.set_method_key(method);
        d.name_ = std::move(name);
        return d;
    }

    // Method of a shared target; the delegate keeps the target alive, as the
    // design's garbage-collected delegates do.
    template <class T>
    static Delegate bind(std::shared_ptr<T> target, R (T::*method)(A...), std::string name = {}) {
        Delegate d;
        T* raw = target.get();
        d.fn_ = [target = std::move(target), method](A... a) -> R { return (target.get()->*method)(std::forward<A>(a)...); };
        d.target_ = raw;
        d.set_method_key(method);
        d.name_ = std::move(name);
        return d;
    }

    // Free function: the function pointer is the identity.
    static Delegate bind(R (*fn)(A...), std::string name = {}) {
        Delegate d;
        d.fn_ = fn;
        d.target_ = nullptr;
        std::memcpy(d.key_.data(), &fn, sizeof fn);
        d.free_ = true;
        d.name_ = std::move(name);
        return d;
    }

    // A delegate with an explicit identity; used by adapters (e.g. weak handles).
    static Delegate with_identity(const void* target, const Key& key, std::function<R(A...)> fn, std::string name) {
        Delegate d;
        d.fn_ = std::move(fn);
        d.target_ = target;
        d.key_ = key;
        d.name_ = std::move(name);
        return d;
    }

    template <class M>
    static Key method_key(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof method);
        return k;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(A... a) const { return fn_(std::forward<A>(a)...); }

    bool operator==(const Delegate& o) const {
        if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
        return target_ == o.target_ && key_ == o.key_ && free_ == o.free_;
    }
    bool operator==(std::nullptr_t) const { return !fn_; }

    const void* target() const { return target_; }
    // Text form used in logs: the registered name when one was given.
    std::string text() const { return name_.empty() ? std::string("<callback>") : name_; }

private:
    template <class M>
    void set_method_key(M method) { key_ = method_key(method); }

    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    Key key_{};
    bool free_ = false;
    std::string name_;
};

// ENG_METHOD(obj, Class::method) binds with the method's own name as its text.
#define ENG_METHOD(target, ...) ::eng::bind_method(target, &__VA_ARGS__, #__VA_ARGS__)

template <class T, class R, class... A>
Delegate<R(A...)> bind_method(T* target, R (T::*method)(A...), std::string name = {}) {
    return Delegate<R(A...)>::bind(target, method, std::move(name));
}
template <class T, class R, class... A>
Delegate<R(A...)> bind_method(std::shared_ptr<T> target, R (T::*method)(A...), std::string name = {}) {
    return Delegate<R(A...)>::bind(std::move(target), method, std::move(name));
}

}  // namespace eng
