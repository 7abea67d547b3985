/*
 * Numbers each scheduled notification, stamps it with local_now(), appends it to the JSON lines
 * output and keeps it in memory; nothing here displays it.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {

LocalNotifications& notifications() {
    static LocalNotifications n;
    static const bool registered = [] {
        register_static_reset([] { n.reset(); });
        return true;
    }();
    (void)registered;
    return n;
}

void LocalNotifications::reset() {
    scheduled_.clear();
    last_id_ = 0;
    // A fresh writer also drops a path set through output(), and ids start again from 1.
    out_ = JsonLines("notifications.jsonl");
}

int LocalNotifications::schedule(std::string title, std::string text, LocalTime fire_time, std::string channel) {
    LocalNotification n{++last_id_, std::move(title), std::move(text), std::move(channel), fire_time, local_now()};
    if (n.channel.empty()) log::warn("notifications: '{}' was scheduled without a channel", n.title);
    out_.append({{"id", n.id},
                 {"title", n.title},
                 {"text", n.text},
                 {"channel", n.channel},
                 {"fire_time", to_iso8601(n.fire_time)},
                 {"scheduled_at", to_iso8601(n.scheduled_at)}});
    log::debug("notifications: '{}' on channel {} at {}", n.title, n.channel, to_iso8601(n.fire_time));
    // Moved last, because the record and the log line above still read n's strings.
    scheduled_.push_back(std::move(n));
    return last_id_;
}

}  // namespace tf
