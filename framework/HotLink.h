#pragma once
// A link from one script (or its parts) to another script it does not own:
// a back-link, a target, a caster. It reads like the owning pointer, but once
// the script's host frees it the link is empty, so two scripts linking each
// other never keep each other alive. Reading it costs one load (is the script
// still alive?), not the reference-count updates of a lock: links are read
// on the main thread, where nothing frees the script during the read.
#include <memory>
#include <type_traits>

#include "engine/error.h"
#include "framework/HotBehaviour.h"

template <class T>
class HotLink {
public:
    HotLink() = default;
    HotLink(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    HotLink(const std::shared_ptr<U>& p) : p_(p), raw_(p.get()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    HotLink(const HotLink<U>& o) : p_(o.weak()), raw_(o.get()) {}

    std::shared_ptr<T> lock() const { return p_.lock(); }
    const std::weak_ptr<T>& weak() const { return p_; }
    template <class U>
        requires std::is_convertible_v<T*, U*>
    operator std::shared_ptr<U>() const {
        return p_.lock();
    }
    T* get() const { return p_.expired() ? nullptr : raw_; }
    T* operator->() const {
        T* p = get();
        if (!p) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }

    friend bool operator==(const HotLink& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const HotLink& a, const HotLink<U>& b) {
        return a.get() == b.get();
    }
    template <class U>
    friend bool operator==(const HotLink& a, const std::shared_ptr<U>& b) {
        return a.get() == b.get();
    }
    template <class U>
    friend bool operator==(const HotLink& a, const U* b) {
        return a.get() == b;
    }

private:
    std::weak_ptr<T> p_;
    T* raw_ = nullptr;
};

// A linked script compares equal to none as the owning pointer does.
template <class T>
bool IsNone(const HotLink<T>& h) {
    return HotBehaviour::Equals(h.get(), nullptr);
}
