// Counts every heap allocation of the process for the benchmarks' "allocations per frame" figures.
// It wraps glibc's allocator rather than replacing operator new so that C libraries (the GL driver,
// ImGui's buffers, SDL) are counted too; freeing stays glibc's own, so nothing else changes.
// Sanitizer builds intercept malloc themselves and do not link this file.
#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "platform/core/HeapCount.h"

extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
}

namespace {

thread_local std::uint64_t t_calls = 0, t_bytes = 0;
thread_local std::uint64_t t_copy_calls = 0, t_copy_bytes = 0;
thread_local int t_copy_depth = 0;  // open copy-work scopes
thread_local bool t_trace = false;
std::atomic<std::uint64_t> g_calls{0}, g_bytes{0};

}  // namespace

// Kept out of line and visible so a debugger can break on it.
extern "C" __attribute__((noinline, used, visibility("default"))) void tf_heap_traced_allocation(std::size_t n) {
    asm volatile("" : : "r"(n) : "memory");
}

namespace {

inline void count(std::size_t n) {
    ++t_calls;
    t_bytes += n;
    if (t_copy_depth > 0) {
        ++t_copy_calls;
        t_copy_bytes += n;
    } else if (t_trace) {
        tf_heap_traced_allocation(n);
    }
    g_calls.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) noexcept {
    count(n);
    return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t size) noexcept {
    count(n * size);
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t n) noexcept {
    count(n);
    return __libc_realloc(p, n);
}

void* memalign(std::size_t alignment, std::size_t n) noexcept {
    count(n);
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    count(n);
    return __libc_memalign(alignment, n);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    count(n);
    void* p = __libc_memalign(alignment, n);
    if (!p && n) return 12;  // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"

namespace tf {

bool heap_counting() { return true; }
HeapCount heap_count_this_thread() { return {t_calls, t_bytes}; }
HeapCount heap_count_all_threads() {
    return {g_calls.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}
HeapCount heap_count_copy_work_this_thread() { return {t_copy_calls, t_copy_bytes}; }
void heap_trace_this_thread(bool on) { t_trace = on; }

namespace heap_detail {
void enter_copy_work() noexcept { ++t_copy_depth; }
void leave_copy_work() noexcept { --t_copy_depth; }
}  // namespace heap_detail

}  // namespace tf
