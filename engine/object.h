#pragma once
// Engine objects and the handles everyone but their owner holds.
//
// An engine object lives in a slot of the object table. Destruction bumps the
// slot's generation, so every handle to it resolves to none from that moment on,
// even while the memory itself is kept until the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/delegate.h"
#include "engine/error.h"

namespace eng {

using InstanceId = uint64_t;

class Object {
public:
    virtual ~Object();

    // Unique for the life of the process: the slot and its generation.
    InstanceId instance_id() const noexcept { return (InstanceId{gen_} << 32) | slot_; }
    const std::string& name() const noexcept { return name_ ? *name_ : no_name(); }
    void set_name(std::string name);
    // True once destruction ran; handles are none from then on.
    bool destroyed() const noexcept { return killed_; }
    // Readable class name for logs.
    virtual std::string type_name() const;

    uint32_t slot() const noexcept { return slot_; }
    uint32_t generation() const noexcept { return gen_; }

protected:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: new slot, new id, same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend struct ObjectTable;
    friend void kill_object(Object&);
    static const std::string& no_name() noexcept;
    // Kept small: a frame's pass reads the fields of the classes below, which
    // follow these in the same cache line.
    uint32_t slot_ : 31;
    uint32_t killed_ : 1;
    uint32_t gen_;
    // Names are rarely read in a frame's pass: kept out of line, none when empty.
    std::unique_ptr<std::string> name_;
};

// Invalidates every handle to the object (the engine calls this at destruction).
void kill_object(Object& obj);

namespace table_detail {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
// The object table's storage as handles read it; the table keeps it current.
inline Slot* slots = nullptr;
inline uint32_t slot_count = 0;
// Objects taken out of the table so far.
inline uint64_t removals = 0;
}  // namespace table_detail

// Resolves a slot to its live object, or null. Inline: every handle access and
// every entry of a per-frame pass goes through it.
inline Object* resolve_slot(uint32_t slot, uint32_t gen) noexcept {
    if (slot >= table_detail::slot_count) return nullptr;
    const table_detail::Slot& s = table_detail::slots[slot];
    return s.gen == gen ? s.obj : nullptr;
}
// Number of live engine objects.
size_t live_object_count() noexcept;
// Grows whenever an object leaves the table. While it stays the same, every
// handle that resolved to an object still does, so a pass may skip its checks.
inline uint64_t removal_count() noexcept { return table_detail::removals; }

// A weak, generational handle. Destroyed or never set: it is none.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj && !obj->destroyed()) {
            slot_ = obj->slot();
            gen_ = obj->generation();
        }
    }
    Ref(T& obj) : Ref(&obj) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const noexcept { return gen_ ? static_cast<T*>(resolve_slot(slot_, gen_)) : nullptr; }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool is_none() const noexcept { return get() == nullptr; }

    // Access through a dead handle is the design's missing-reference failure.
    T* operator->() const {
        T* p = get();
        if (!p) throw_dead();
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Same target (both none counts as the same).
    bool same(const Ref& o) const noexcept { return get() == o.get(); }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

    uint32_t slot() const noexcept { return slot_; }
    uint32_t generation() const noexcept { return gen_; }

private:
    [[noreturn]] void throw_dead() const {
        if (gen_) throw MissingReferenceError("The object of type has been destroyed but you are still trying to access it.");
        throw NullReferenceError("Object reference not set to an instance of an object");
    }
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;  // 0: never set
};

template <class T>
bool is_none(const Ref<T>& r) noexcept { return r.is_none(); }
inline bool is_none(const Object* o) noexcept { return o == nullptr || o->destroyed(); }

// Binds a method to an engine object through a handle: once the object is
// destroyed the delegate does nothing (a late callback must not touch it).
template <class T, class... A>
Delegate<void(A...)> bind_ref(T* target, void (T::*method)(A...), std::string name = {}) {
    Ref<T> ref(target);
    auto fn = [ref, method](A... a) {
        if (T* p = ref.get()) (p->*method)(std::forward<A>(a)...);
    };
    return Delegate<void(A...)>::with_identity(target, Delegate<void(A...)>::method_key(method), std::move(fn),
                                               std::move(name));
}

}  // namespace eng
