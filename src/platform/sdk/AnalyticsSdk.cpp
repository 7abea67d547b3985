/*
 * Receives analytics events, keeps them in memory and writes the collected ones as JSON lines.
 * Each log_event() overload builds an event for receive(), which stamps the collection state,
 * writes the line and stores the event. sequence_ numbers event and reset lines in one series,
 * while instance_ separates those before a reset from those after. Dependency checks wait in
 * checks_ and make progress only through advance_frame().
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {
namespace {
constexpr std::size_t max_events = 100000;  // kept in memory for tests; the file keeps everything
}

AnalyticsSdk& analytics() {
    static AnalyticsSdk sdk;
    static const bool registered = [] {
        register_static_reset([] { sdk.reset(); });
        return true;
    }();
    (void)registered;
    return sdk;
}

void AnalyticsSdk::reset() {
    settings_ = Settings{};
    collection_ = settings_.collection;
    // Checks still waiting are dropped, and their continuations never run.
    checks_.clear();
    events_.clear();
    instance_ = 1;
    resets_ = 0;
    sequence_ = 0;
    out_ = JsonLines("analytics.jsonl");
}

void AnalyticsSdk::configure(const nlohmann::json& j) {
    auto problem = [](const std::string& key, const std::string& what) {
        log::error("config.json: sdk/analytics{}: {}", key.empty() ? "" : "/" + key, what);
    };
    if (!j.is_object()) return problem("", "expected an object, got " + json_kind(j));
    // Each key is handled separately: an unknown name or a wrong type is logged, the old value
    // stays and the other keys still apply.
    for (const auto& [key, v] : j.items()) {
        if (key == "status" || key == "check_frames") {
            if (!v.is_number_integer()) {
                problem(key, "expected an integer, got " + json_kind(v));
                continue;
            }
            // This reaches only checks started later; set_status() also changes the waiting ones.
            if (key == "status") settings_.status = v.get<int>();
            else settings_.check_frames = std::max(0, v.get<int>());
        } else if (key == "collection") {
            if (!v.is_boolean()) problem(key, "expected true or false, got " + json_kind(v));
            else collection_ = settings_.collection = v.get<bool>();
        } else {
            problem(key, "unknown setting");
        }
    }
}

void AnalyticsSdk::check_dependencies(std::function<void(int)> continuation) {
    // The status is fixed when the check starts, as a real check would see the device as it was.
    checks_.push_back({settings_.check_frames, settings_.status, std::move(continuation)});
}

void AnalyticsSdk::advance_frame() {
    std::vector<Check> due;
    std::erase_if(checks_, [&](Check& c) {
        // The count is tested before it is lowered: with 3 frames, three calls only count down and
        // the fourth runs the continuation. With 0, the next call runs it.
        if (c.frames_left-- > 0) return false;
        // Due checks are moved out before they run, because a continuation may start another check
        // and change checks_.
        due.push_back(std::move(c));
        return true;
    });
    for (auto& c : due) {
        if (!c.continuation) continue;
        try {
            c.continuation(c.status);
        } catch (const std::exception& e) {
            log::error("analytics: the dependency-check continuation failed: {}", e.what());
        }
    }
}

void AnalyticsSdk::set_status(int status) {
    settings_.status = status;
    for (auto& c : checks_) c.status = status;
}

void AnalyticsSdk::set_collection_enabled(bool on) { collection_ = on; }

void AnalyticsSdk::log_event(std::string_view name) { receive({std::string(name), {}, true}); }

void AnalyticsSdk::log_event(std::string_view name, AnalyticsParam param) {
    receive({std::string(name), {std::move(param)}, true});
}

void AnalyticsSdk::log_event(std::string_view name, std::vector<AnalyticsParam> params) {
    receive({std::string(name), std::move(params), true});
}

void AnalyticsSdk::receive(AnalyticsEvent e) {
    // Replaces the flag set by log_event(). With collection off, the event still enters events_
    // and count(), but it gets no line and uses up no sequence number.
    e.collected = collection_;
    if (e.name.empty()) log::warn("analytics: an event without a name");
    if (e.collected) {
        nlohmann::json line = {{"seq", ++sequence_}, {"instance", instance_}, {"event", e.name}};
        nlohmann::json params = nlohmann::json::object();
        // The visit keeps each value's own type, so numbers are written as numbers. If two
        // parameters share a name, the later one wins.
        for (const auto& p : e.params) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        if (!e.params.empty()) line["params"] = std::move(params);
        out_.append(line);
    }
    if (events_.size() >= max_events) events_.erase(events_.begin());
    events_.push_back(std::move(e));
}

void AnalyticsSdk::reset_analytics_data() {
    ++resets_;
    // The reset line still carries the old instance: after a reset in instance 1 it says 1, and
    // the next event says 2. It is written even with collection off, and events_ is left as it
    // was.
    out_.append({{"seq", ++sequence_}, {"instance", instance_}, {"reset", true}});
    ++instance_;
}

std::size_t AnalyticsSdk::count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
}

}  // namespace tf
