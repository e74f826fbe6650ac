#pragma once
// Counts heap allocations made on the calling thread while a counter lives,
// for tests and benchmarks proving that a steady-state loop allocates nothing.
// Link tests/support/alloc_counter.cpp (it replaces the global operator new)
// into the binary that uses it.
#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    // Allocations since construction.
    size_t count() const;

private:
    size_t start_;
};

}  // namespace testing_support
