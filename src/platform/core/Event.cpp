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
    try {
        call();
    } catch (const std::exception& ex) {
        log::error("{}: a handler failed: {}", label, ex.what());
    }
}

}  // namespace tf::detail
