#pragma once
// A list of handlers an SDK object calls when something happens to it (an ad closed, a reward
// earned). Handlers are added and removed by id, as the game's services subscribe and unsubscribe.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace tf {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Handler h) {
        handlers_.push_back({++last_id_, std::move(h)});
        return last_id_;
    }
    bool remove(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                it = handlers_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Calls every handler added before the call. A handler may add or remove handlers or destroy
    // the ad it listens to; a handler that throws is reported and the others still run.
    void emit(const char* what, Args... args) const {
        auto snapshot = handlers_;
        for (const auto& [id, h] : snapshot) {
            if (!h) continue;
            try {
                h(args...);
            } catch (const std::exception& e) {
                log::error("{}: a handler failed: {}", what, e.what());
            }
        }
    }

private:
    std::vector<std::pair<Id, Handler>> handlers_;
    Id last_id_ = 0;
};

}  // namespace tf
