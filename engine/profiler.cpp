/*
 * Keeps two byte counts that callers set and read back; nothing here measures memory. Both sit in
 * one reset_static record, so an engine reset returns them to 0 together.
 */
#include "engine/profiler.h"

#include "engine/runtime.h"

namespace eng::profiler {
namespace {
struct ProfilerFigures {
    int64_t managed_heap = 0;
    int64_t total_allocated = 0;
};
ProfilerFigures& profiler_figures() { return reset_static<ProfilerFigures>(); }
}  // namespace

int64_t managed_heap_bytes() { return profiler_figures().managed_heap; }
void set_managed_heap_bytes(int64_t bytes) { profiler_figures().managed_heap = bytes; }
int64_t total_allocated_bytes() { return profiler_figures().total_allocated; }
void set_total_allocated_bytes(int64_t bytes) { profiler_figures().total_allocated = bytes; }

}  // namespace eng::profiler
