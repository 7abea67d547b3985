// The first scene load fills tens of megabytes of fresh heap, and every 4 KB page of it is a page
// fault on first touch: about 3,500 of them for "Gameplay", a fifth of the load's time on a
// virtual machine. Before anything else runs, this grows the heap by one large step and asks the
// kernel to back it with 2 MB pages (transparent huge pages, where the system allows them on
// request), so the load touches a few dozen pages instead. Nothing else about the allocator
// changes: the same glibc heap, the same thresholds for large blocks.
// Sanitizer builds bring their own allocator and do not link this file.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr int kStep = 32 << 20;  // how far the heap grows at a time, and what it keeps when trimmed

void heap_in_large_pages() {
    if (mallopt(M_TOP_PAD, kStep) != 1) return;
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Small blocks come from the heap's top; the first that does not fit grows it by the step.
    std::array<void*, 64> blocks{};
    std::size_t used = 0;
    while (used < blocks.size() && reinterpret_cast<std::uintptr_t>(sbrk(0)) == start)
        blocks[used++] = std::malloc(64 * 1024);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    for (std::size_t i = 0; i < used; ++i) std::free(blocks[i]);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = end & ~(kLargePage - 1);
    // Only a hint: where the system refuses it, the heap stays in small pages.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

struct LargePages {
    LargePages() { heap_in_large_pages(); }
};
// Before the other static objects of the game, which already allocate.
const LargePages large_pages __attribute__((init_priority(101)));

}  // namespace
