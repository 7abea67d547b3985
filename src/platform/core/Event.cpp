/*
 * Catches and reports standard exceptions from event handlers, and lends each nested raise on a
 * thread its own reusable snapshot list, picked by depth.
 */
#include "platform/core/Event.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf::detail {

void run_event_handler(const char* label, Component* owner, const std::function<void()>& call) {
    if (owner) {
        if (Engine* e = engine_if_running()) {
            e->guarded(owner, label, call);
            return;
        }
    }
    // Owned handlers also land here when no engine is running.
    try {
        call();
    } catch (const std::exception& ex) {
        log::error("{}: a handler failed: {}", label, ex.what());
    }
}

namespace {
// Inner lists sit behind pointers so that growing the outer vector leaves the references held by
// outer raises valid.
thread_local std::vector<std::unique_ptr<std::vector<std::shared_ptr<void>>>> t_snapshots;
thread_local std::size_t t_raise_depth = 0;

std::vector<std::shared_ptr<void>>& snapshot_at(std::size_t depth) {
    while (t_snapshots.size() <= depth) t_snapshots.push_back(std::make_unique<std::vector<std::shared_ptr<void>>>());
    return *t_snapshots[depth];
}
}  // namespace

void make_room_for_raises() {
    constexpr std::size_t kDepths = 4, kSubscribers = 16;
    for (std::size_t d = 0; d < kDepths; ++d) snapshot_at(d).reserve(kSubscribers);
}

RaiseSnapshot::RaiseSnapshot() : list(snapshot_at(t_raise_depth)) { ++t_raise_depth; }

RaiseSnapshot::~RaiseSnapshot() {
    // Cleared before the depth drops: freeing a removed handler may run destructors that raise
    // again, and that raise needs a different list.
    list.clear();
    --t_raise_depth;
}

}  // namespace tf::detail
