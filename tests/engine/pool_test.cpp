// Allocation by class: neighbours in memory, reuse, and freed blocks that the
// address sanitizer still guards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Checks eng::make_pooled through the addresses of the objects it returns: each test makes a few
// objects of one class and compares where they lie. The tests on reuse and on throwing
// constructors declare their class inside the test, so no other test has made objects of it and
// the expected addresses hold.
struct Small {
    int64_t value = 0;
};
struct Other {
    int64_t a = 0, b = 0, c = 0;
};

uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(PoolTest, ObjectsOfOneClassAreNeighboursWhateverIsMadeBetweenThem) {
    std::vector<std::shared_ptr<Small>> smalls;
    std::vector<std::shared_ptr<Other>> others;
    for (int i = 0; i < 8; ++i) {
        smalls.push_back(eng::make_pooled<Small>());
        others.push_back(eng::make_pooled<Other>());
    }
    // With one int64_t member the stride is 8 bytes, so the eight objects span 64 bytes although
    // an Other is made after each.
    const uintptr_t stride = addr(smalls[1].get()) - addr(smalls[0].get());
    EXPECT_EQ(stride, sizeof(Small));  // the object alone: its counts live elsewhere
    for (size_t i = 1; i < smalls.size(); ++i) EXPECT_EQ(addr(smalls[i].get()) - addr(smalls[i - 1].get()), stride);
    for (auto& o : others) EXPECT_TRUE(addr(o.get()) < addr(smalls[0].get()) || addr(o.get()) > addr(smalls[7].get()));
}

TEST(PoolTest, AFreedBlockIsReusedByTheNextObjectOfItsClass) {
    struct Reused {
        int64_t v = 7;
    };
    auto a = eng::make_pooled<Reused>();
    auto b = eng::make_pooled<Reused>();
    // Taken before the reset, since a.get() is null afterwards; the address is compared but not
    // dereferenced.
    const void* freed = a.get();
    a.reset();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(freed));
    EXPECT_FALSE(__asan_address_is_poisoned(b.get()));
#endif
    auto c = eng::make_pooled<Reused>();
    EXPECT_EQ(static_cast<const void*>(c.get()), freed);
    // The reused block is constructed anew, so the default member value is set again.
    EXPECT_EQ(c->v, 7);
}

TEST(PoolTest, AThrowingConstructorGivesItsBlockBack) {
    struct Throws {
        explicit Throws(bool fail) {
            if (fail) throw std::runtime_error("no");
        }
        int64_t v = 0;
    };
    auto a = eng::make_pooled<Throws>(false);
    auto b = eng::make_pooled<Throws>(false);
    const uintptr_t stride = addr(b.get()) - addr(a.get());
    EXPECT_THROW(eng::make_pooled<Throws>(true), std::runtime_error);
    auto next = eng::make_pooled<Throws>(false);
    // The failed call had taken a block too; had it been kept, next would lie two strides past b
    // instead of one.
    EXPECT_EQ(addr(next.get()), addr(b.get()) + stride);
}

}  // namespace
