#pragma once
// The profiler's memory figures: the script heap in use and all memory the
// engine has allocated, in bytes. A headless run measures neither; the host or
// a test sets them (0 until then, and after a reset).
#include <cstdint>

namespace eng::profiler {

int64_t managed_heap_bytes();
void set_managed_heap_bytes(int64_t bytes);
int64_t total_allocated_bytes();
void set_total_allocated_bytes(int64_t bytes);

}  // namespace eng::profiler
