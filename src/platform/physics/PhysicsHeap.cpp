/*
 * Serves Bullet's allocations from per-size free lists and sends large or strictly aligned
 * requests to malloc. Static initialisation installs the two hooks, which forward to one shared
 * pool. allocate writes a header in front of the block, and release reads it to find the way back.
 * Free list blocks return to their list and their chunks stay until the pool is destroyed. One
 * mutex guards the lists, the chunk list and the live count.
 */
#include "platform/physics/PhysicsHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TF_ASAN 1
#endif
#ifdef TF_ASAN
#include <sanitizer/asan_interface.h>
// Pooled memory does not go back to malloc on release, so the sanitizer would miss a use after
// release unless told by hand.
#define TF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TF_POISON(p, n) ((void)(p), (void)(n))
#define TF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tf {

namespace {

// Sixteen bytes in front of every block: which list it goes back to, or for a large block the
// system heap's own pointer. The mark catches a block that never came from here.
struct BlockHeader {
    void* raw;
    std::uint32_t cls;  // 1.. for the lists, 0 for a large block
    std::uint32_t mark;
};
// Blocks start right after the header, so its 16 bytes keep them aligned to 16.
static_assert(sizeof(BlockHeader) == 16);
constexpr std::uint32_t kBlockMark = 0x7f3a91c5u;
constexpr std::size_t kPoolChunkBytes = 64 * 1024;

BlockHeader* block_header(void* block) { return static_cast<BlockHeader*>(block) - 1; }

[[noreturn]] void foreign_block(void* block) {
    std::fprintf(stderr, "physics heap: %p was not allocated here\n", block);
    std::abort();
}

}  // namespace

// Frees chunks only: large blocks are freed in release, and a list block still in use would be
// left dangling.
BlockPool::~BlockPool() {
    for (void* c : chunks_) std::free(c);
}

// The caller holds the mutex, and cls runs from 1 to kClasses. Class 1 has a stride of 32 and gets
// 2048 blocks a chunk; class 64 has 1040 and gets 63.
void BlockPool::refill(std::size_t cls) {
    const std::size_t stride = sizeof(BlockHeader) + cls * 16;
    const std::size_t count = std::max<std::size_t>(16, kPoolChunkBytes / stride);
    auto* chunk = static_cast<unsigned char*>(std::malloc(stride * count));
    if (!chunk) throw std::bad_alloc();
    chunks_.push_back(chunk);
    // Linking from the back puts the lowest address at the head, so a fresh chunk is handed out in
    // ascending order.
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeBlock*>(chunk + i * stride);
        f->next = free_[cls - 1];
        free_[cls - 1] = f;
        // The header stays readable, because the free list's link lives in it.
        TF_POISON(chunk + i * stride + sizeof(BlockHeader), cls * 16);
    }
}

// The alignment must be a power of two, as the rounding below uses it as a mask.
void* BlockPool::allocate(std::size_t size, std::size_t alignment) {
    // Size 0 would give class 0 and index the lists at -1.
    if (size == 0) size = 1;
    if (size > kLargest || alignment > 16) {
        const std::size_t align = std::max<std::size_t>(alignment, 16);
        void* raw = std::malloc(size + align + sizeof(BlockHeader));
        if (!raw) throw std::bad_alloc();
        auto at = reinterpret_cast<std::uintptr_t>(raw) + sizeof(BlockHeader);
        // The header fits in front of the rounded address: raw 0x1010 with alignment 64 becomes
        // 0x1020, then 0x1040, with the header at 0x1030.
        at = (at + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
        auto* block = reinterpret_cast<void*>(at);
        *block_header(block) = BlockHeader{raw, 0, kBlockMark};
        std::lock_guard lock(mutex_);
        ++live_;
        return block;
    }
    // Sizes 1 to 16 give class 1, 17 gives 2 and 1024 gives 64.
    const std::size_t cls = (size + 15) / 16;
    std::lock_guard lock(mutex_);
    if (!free_[cls - 1]) refill(cls);
    FreeBlock* f = free_[cls - 1];
    // The link must be read before the header is written, since both occupy the same bytes.
    free_[cls - 1] = f->next;
    auto* h = reinterpret_cast<BlockHeader*>(f);
    *h = BlockHeader{nullptr, static_cast<std::uint32_t>(cls), kBlockMark};
    void* block = h + 1;
    TF_UNPOISON(block, cls * 16);
    ++live_;
    return block;
}

void BlockPool::release(void* block) {
    if (!block) return;
    BlockHeader* h = block_header(block);
    if (h->mark != kBlockMark) foreign_block(block);
    std::lock_guard lock(mutex_);
    --live_;
    h->mark = 0;  // a second release of the same block is caught, not linked twice
    if (h->cls == 0) {
        std::free(h->raw);
        return;
    }
    const std::size_t cls = h->cls;
    TF_POISON(block, cls * 16);
    auto* f = reinterpret_cast<FreeBlock*>(h);
    // The link overwrites only the header's raw pointer, so the cleared mark survives while the
    // block is free.
    f->next = free_[cls - 1];
    free_[cls - 1] = f;
}

BlockPool& physics_heap() {
    // Never destroyed: the library may free blocks from static destructors at exit.
    static BlockPool* pool = new BlockPool();
    return *pool;
}

namespace {

// A zero or negative alignment falls back to 16; cast directly, a negative one would become
// enormous.
void* physics_library_alloc(std::size_t size, int alignment) {
    return physics_heap().allocate(size, alignment > 0 ? static_cast<std::size_t>(alignment) : 16);
}

void physics_library_free(void* block) { physics_heap().release(block); }

// This must run before Bullet's first allocation, since release aborts on a block without the
// mark.
[[maybe_unused]] const bool physics_heap_installed = [] {
    btAlignedAllocSetCustomAligned(physics_library_alloc, physics_library_free);
    return true;
}();

}  // namespace

}  // namespace tf
