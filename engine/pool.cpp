#include "engine/pool.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENG_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENG_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ENG_POISON(p, n) ((void)(p), (void)(n))
#define ENG_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng::pool_detail {

namespace {
constexpr size_t kMaxSlabBytes = 256 * 1024;
}

void SlabPool::grow() {
    size_t count = next_count_;
    if (count * size_ > kMaxSlabBytes) count = std::max<size_t>(1, kMaxSlabBytes / size_);
    else next_count_ *= 2;
    // Cache-line aligned: a block of 64 bytes is exactly one line.
    auto* slab = static_cast<char*>(::operator new(count * size_, std::align_val_t(std::max<size_t>(align_, 64))));
    slabs_.push_back(slab);
    ENG_POISON(slab, count * size_);
    // Handed out in address order: the newest objects of a class are neighbours.
    total_ += count;
    free_.reserve(total_);
    for (size_t i = count; i-- > 0;) free_.push_back(slab + i * size_);
}

void* SlabPool::allocate() {
    if (free_.empty()) grow();
    void* p = free_.back();
    free_.pop_back();
    ENG_UNPOISON(p, size_);
    return p;
}

void SlabPool::deallocate(void* p) noexcept {
    ENG_POISON(p, size_);
    // Never reallocates: grow() reserved room for every block of the slabs.
    free_.push_back(p);
}

}  // namespace eng::pool_detail
