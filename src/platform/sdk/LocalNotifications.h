#pragma once
// The local notification stand-in: scheduled notifications are kept for tests and appended as JSON
// lines to notifications.jsonl in the data directory. Game code reaches it with tf::notifications().
#include <string>
#include <vector>

#include "platform/sdk/JsonLines.h"
#include "platform/sdk/LocalTime.h"

namespace tf {

struct LocalNotification {
    int id = 0;
    std::string title, text, channel;
    LocalTime fire_time;
    LocalTime scheduled_at;
};

class LocalNotifications {
public:
    // Returns the notification's id. A fire time already past still schedules it (it shows at once).
    int schedule(std::string title, std::string text, LocalTime fire_time, std::string channel);
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    JsonLines& output() { return out_; }
    void reset();

private:
    std::vector<LocalNotification> scheduled_;
    int last_id_ = 0;
    JsonLines out_{"notifications.jsonl"};
};

LocalNotifications& notifications();

}  // namespace tf
