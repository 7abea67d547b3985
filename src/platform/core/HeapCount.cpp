#include "platform/core/HeapCount.h"

// Weak: the counting allocator, where an executable links it, replaces these.
namespace tf {

__attribute__((weak)) bool heap_counting() { return false; }
__attribute__((weak)) HeapCount heap_count_this_thread() { return {}; }
__attribute__((weak)) HeapCount heap_count_all_threads() { return {}; }

}  // namespace tf
