#pragma once
// Allocation by class: every class allocated through PoolAllocator<T> gets its
// own slab pool, so objects a frame's pass walks one after the other sit next to
// each other in memory. make_pooled<T> gives a shared_ptr whose reference counts
// come from a pool of their own, so a pass over objects of one class reads only
// those objects; ownership stays with the shared_ptr.
//
// Main thread only, like every engine object. Pools are never given back to the
// system (a freed block is reused by the next object of its class). In address
// sanitizer builds a free block is poisoned, so a use after free still reports.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

namespace pool_detail {

class SlabPool {
public:
    SlabPool(size_t size, size_t align) : size_(round_up(size, align)), align_(align) {}
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* allocate();
    void deallocate(void* p) noexcept;
    size_t block_size() const noexcept { return size_; }

private:
    static size_t round_up(size_t n, size_t a) { return (n + a - 1) / a * a; }
    void grow();
    size_t size_;
    size_t align_;
    size_t next_count_ = 16;    // blocks in the next slab; doubles up to a cap
    size_t total_ = 0;          // blocks in all slabs
    std::vector<void*> free_;   // LIFO: the most recently freed block first
    std::vector<void*> slabs_;  // kept for the life of the process
};

// One pool per allocated type, made on first use and never destroyed (objects
// may still be freed during static destruction).
template <class T>
SlabPool& pool_for() {
    static SlabPool* p = new SlabPool(sizeof(T), alignof(T) < alignof(void*) ? alignof(void*) : alignof(T));
    return *p;
}

}  // namespace pool_detail

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        // Slabs are cache-line aligned, so up to a line's alignment pools too.
        if (n != 1 || alignof(T) > 64) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(pool_detail::pool_for<T>().allocate());
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1 || alignof(T) > 64) return ::operator delete(p);
        pool_detail::pool_for<T>().deallocate(p);
    }
    // Classes with private constructors befriend PoolAllocator.
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
    template <class U>
    void destroy(U* p) noexcept {
        p->~U();
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// Gives a pooled object back to its class's pool.
template <class T>
struct PoolDeleter {
    void operator()(T* p) const noexcept {
        PoolAllocator<T> a;
        a.destroy(p);
        a.deallocate(p, 1);
    }
};

// A shared_ptr to a new T from T's own pool; the counts come from the pool of
// the shared_ptr's control block type.
template <class T, class... A>
std::shared_ptr<T> make_pooled(A&&... args) {
    PoolAllocator<T> a;
    T* p = a.allocate(1);
    try {
        a.construct(p, std::forward<A>(args)...);
    } catch (...) {
        a.deallocate(p, 1);
        throw;
    }
    return std::shared_ptr<T>(p, PoolDeleter<T>{}, PoolAllocator<T>{});
}

}  // namespace eng
