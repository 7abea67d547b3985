#include "platform/core/Sequence.h"

#include <array>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>

#include "platform/core/Engine.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_SEQUENCE_FRAMES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TF_SEQUENCE_FRAMES_FROM_HEAP 1  // the sanitizer sees a frame used after its end only on the heap
#endif

namespace tf {

#ifndef TF_SEQUENCE_FRAMES_FROM_HEAP
namespace {

// Frames up to 2 KiB in 64-byte classes. A freed frame goes back to its class's list and is used
// again by the next frame of that size; the lists are filled from a block in static storage (the
// game's sequences need a few kilobytes of it at once), and only after that from the heap.
constexpr std::size_t kFrameGrain = 64, kFrameClasses = 32, kFrameBlockBytes = 64 * 1024;

struct FramePool {
    struct Free {
        Free* next;
    };
    std::mutex mutex;  // sequences run on one engine's thread, but tests run engines on several
    std::array<Free*, kFrameClasses> free{};
    std::size_t carved = 0;
    alignas(kFrameGrain) unsigned char block[kFrameBlockBytes]{};
};
FramePool frame_pool;

}  // namespace
#endif

void* Sequence::promise_type::operator new(std::size_t size) {
#ifndef TF_SEQUENCE_FRAMES_FROM_HEAP
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls >= 1 && cls <= kFrameClasses) {
        std::lock_guard lock(frame_pool.mutex);
        if (FramePool::Free* f = frame_pool.free[cls - 1]) {
            frame_pool.free[cls - 1] = f->next;
            return f;
        }
        if (frame_pool.carved + cls * kFrameGrain <= kFrameBlockBytes) {
            void* frame = frame_pool.block + frame_pool.carved;
            frame_pool.carved += cls * kFrameGrain;
            return frame;
        }
        return ::operator new(cls * kFrameGrain);  // kept in the lists once freed
    }
#endif
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
#ifndef TF_SEQUENCE_FRAMES_FROM_HEAP
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls >= 1 && cls <= kFrameClasses) {
        std::lock_guard lock(frame_pool.mutex);
        auto* f = static_cast<FramePool::Free*>(frame);
        f->next = frame_pool.free[cls - 1];
        frame_pool.free[cls - 1] = f;
        return;
    }
#else
    (void)size;
#endif
    ::operator delete(frame);
}

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        // With no engine running, the exception is dropped silently.
        if (Engine* en = engine_if_running()) en->report_fault(owner, "timed sequence", e);
    } catch (...) {
        if (Engine* en = engine_if_running()) en->report_fault(owner, "timed sequence", std::runtime_error("unknown error"));
    }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    Time& t = engine().time;
    p.wait = kind;
    p.not_before = t.frame + 1;
    p.condition = std::move(condition);
    // At clock 10, wait(1.5) stores 11.5; the other kinds leave an earlier wait's value in until.
    if (kind == WaitKind::game_time) p.until = t.clock + seconds;
    else if (kind == WaitKind::real_time) p.until = t.real_clock + seconds;
}

}  // namespace tf
