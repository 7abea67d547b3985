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

// While a thread's trace is on, each of its allocations outside copy work calls
// `tf_heap_traced_allocation(bytes)`, an empty function a debugger can break on to see who
// allocates (tools/heap_trace.py). The level benchmarks turn it on for the frames they count.
void heap_trace_this_thread(bool on);

// Making an object copy (a spent shell, an effect) allocates by nature: its objects, components
// and physics body are new. While one of these scopes is open on a thread, that thread's
// allocations are also booked as copy work, so a benchmark can report the rest apart.
class CopyWorkScope {
public:
    CopyWorkScope() noexcept;
    ~CopyWorkScope();
    CopyWorkScope(const CopyWorkScope&) = delete;
    CopyWorkScope& operator=(const CopyWorkScope&) = delete;
};
// The calling thread's allocations made inside copy-work scopes (included in the counts above).
HeapCount heap_count_copy_work_this_thread();

namespace heap_detail {
void enter_copy_work() noexcept;
void leave_copy_work() noexcept;
}  // namespace heap_detail

inline CopyWorkScope::CopyWorkScope() noexcept { heap_detail::enter_copy_work(); }
inline CopyWorkScope::~CopyWorkScope() { heap_detail::leave_copy_work(); }

}  // namespace tf
