#include "platform/core/HeapCount.h"

// Weak: the counting allocator, where an executable links it, replaces these.
namespace tf {

__attribute__((weak)) bool heap_counting() { return false; }
__attribute__((weak)) HeapCount heap_count_this_thread() { return {}; }
__attribute__((weak)) HeapCount heap_count_all_threads() { return {}; }
__attribute__((weak)) HeapCount heap_count_copy_work_this_thread() { return {}; }
__attribute__((weak)) void heap_trace_this_thread(bool) {}

namespace heap_detail {
__attribute__((weak)) void enter_copy_work() noexcept {}
__attribute__((weak)) void leave_copy_work() noexcept {}
}  // namespace heap_detail

}  // namespace tf
