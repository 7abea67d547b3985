#pragma once
// Heap allocation counts for the benchmarks. The executables built without sanitizers link a
// counting allocator (apps/heap_counter.cpp); anything else (the sanitizer builds, the unit tests)
// gets the fallbacks here, which count nothing and say so.
#include <cstdint>

namespace tf {

struct HeapCount {
    std::uint64_t calls = 0;  // malloc, calloc, realloc and the aligned forms (operator new goes through them)
    std::uint64_t bytes = 0;  // bytes asked for

    HeapCount operator-(const HeapCount& o) const { return {calls - o.calls, bytes - o.bytes}; }
};

// True when the counting allocator is linked in.
bool heap_counting();
// Allocations made by the calling thread so far, and by every thread of the process.
HeapCount heap_count_this_thread();
HeapCount heap_count_all_threads();

}  // namespace tf
