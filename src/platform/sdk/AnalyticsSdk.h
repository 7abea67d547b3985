#pragma once
// The analytics SDK stand-in: an asynchronous dependency check whose status (0: available) arrives
// on the main thread a few frames later, a collection switch, events by name with none, one or many
// parameters, and a reset of the collected data. Collected events are appended as JSON lines to
// analytics.jsonl in the data directory. Game code reaches it with tf::analytics().
//
// An event costs no heap in play: its record is formatted into a fixed buffer (the general JSON
// writer only for names that need escaping), and the events kept for queries live in stores
// reserved when the stand-in is made, which grow only after hundreds of events.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/JsonLines.h"

namespace tf {

struct AnalyticsParam {
    using Value = std::variant<long long, double, std::string>;
    std::string name;
    Value value;

    AnalyticsParam(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
    AnalyticsParam(std::string n, long long v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

// An event name of a fixed text around a number ("LevelStart_Shooting_mode3"), made on the stack so
// that a game event costs no heap; a name too long for it is cut short.
class EventName {
public:
    EventName(std::string_view head, long long number, std::string_view tail = {});
    std::string_view view() const { return {text_, size_}; }
    operator std::string_view() const { return view(); }

private:
    char text_[96];
    std::size_t size_ = 0;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    bool collected = true;  // false: collection was off, the event was dropped
};

class AnalyticsSdk {
public:
    // Standard event and parameter names.
    static constexpr const char* event_login = "login";
    static constexpr const char* event_post_score = "post_score";
    static constexpr const char* event_join_group = "join_group";
    static constexpr const char* event_level_up = "level_up";
    static constexpr const char* param_score = "score";
    static constexpr const char* param_group_id = "group_id";
    static constexpr const char* param_level = "level";
    static constexpr const char* param_character = "character";

    struct Settings {
        int status = 0;          // what the dependency check reports; 0 means available
        int check_frames = 3;    // frames until the continuation runs
        bool collection = true;  // collection at start-up
    };

    AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // The continuation runs on the main thread, check_frames frames later, with the status.
    void check_dependencies(std::function<void(int status)> continuation);
    bool check_pending() const { return !checks_.empty(); }

    void set_collection_enabled(bool on);
    bool collection_enabled() const { return collection_; }

    void log_event(std::string_view name);
    void log_event(std::string_view name, AnalyticsParam param);
    void log_event(std::string_view name, std::vector<AnalyticsParam> params);
    // Forgets the collected data: later events belong to a new app instance.
    void reset_analytics_data();
    int instance() const { return instance_; }

    // One main-thread frame: runs the dependency-check continuations that are due.
    void advance_frame();

    Settings& settings() { return settings_; }
    // Changes the status the dependency check reports, for checks already running too.
    void set_status(int status);
    // Applies the "analytics" object of the "sdk" configuration; problems go to the debug log.
    void configure(const nlohmann::json& section);

    // Every event received (the latest 100000), copied out for tests and scripts.
    std::vector<AnalyticsEvent> events() const;
    std::size_t count(std::string_view name) const;
    int resets() const { return resets_; }
    JsonLines& output() { return out_; }

    void reset();  // back to a fresh process

private:
    struct Check {
        int frames_left;
        int status;
        std::function<void(int)> continuation;
    };
    // An event as kept: its texts are ranges of `text_`, its parameters a range of `params_`.
    struct Span {
        std::uint32_t at = 0, size = 0;
    };
    struct Kept {
        Span name, params;
        bool collected = true;
    };
    struct KeptParam {
        Span name;
        int kind = 0;  // the index in AnalyticsParam::Value
        long long integer = 0;
        double number = 0.0;
        Span text;
    };
    void receive(std::string_view name, const AnalyticsParam* params, std::size_t count);
    void keep(std::string_view name, const AnalyticsParam* params, std::size_t count, bool collected);
    Span keep_text(std::string_view s);
    std::string_view text(Span s) const { return {text_.data() + s.at, s.size}; }
    void drop_oldest();
    void write_record(std::string_view name, const AnalyticsParam* params, std::size_t count);

    Settings settings_;
    bool collection_ = true;
    std::vector<Check> checks_, due_;
    std::vector<char> text_;
    std::vector<Kept> kept_;
    std::vector<KeptParam> params_;
    int instance_ = 1;
    int resets_ = 0;
    std::uint64_t sequence_ = 0;
    JsonLines out_{"analytics.jsonl"};
};

AnalyticsSdk& analytics();

}  // namespace tf
