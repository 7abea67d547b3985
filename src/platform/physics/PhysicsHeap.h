#pragma once
// The physics library's heap. The library allocates small blocks whenever two objects first meet
// (a compound shape's child list, a contact algorithm's arrays) and frees them when they part, so a
// fight, where bullets and shells meet new things every frame, went to the system heap a few times
// a frame. Its blocks now come from free lists by size, filled from large chunks that are kept, so
// once a level has played a while, meeting and parting takes nothing from the heap.
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace tf {

class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // `alignment` up to 16 comes from the free lists; larger blocks and stricter alignments go to
    // the system heap (the library's pair tables and solver arrays: grown once, kept).
    void* allocate(std::size_t size, std::size_t alignment = 16);
    void release(void* block);

    // Blocks handed out and not yet released; chunks taken from the system heap.
    std::size_t live_blocks() const { return live_; }
    std::size_t chunks() const { return chunks_.size(); }

    static constexpr std::size_t kLargest = 1024;  // bytes: larger requests bypass the lists

private:
    static constexpr std::size_t kClasses = kLargest / 16;
    struct FreeBlock {
        FreeBlock* next;
    };
    void refill(std::size_t cls);

    std::mutex mutex_;  // the library runs on one thread, but engines in tests may not
    std::array<FreeBlock*, kClasses> free_{};
    std::vector<void*> chunks_;
    std::size_t live_ = 0;
};

// The pool the physics library allocates from; installed before main, so that every block the
// library frees is one it took from here.
BlockPool& physics_heap();

}  // namespace tf
