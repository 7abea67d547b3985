#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace tf::log {
namespace {
constexpr std::size_t max_kept = 20000;

struct State {
    bool on = true;
    Level echo = Level::info;
    std::vector<std::string> kept;
    std::function<void(std::string_view)> error_watch;
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("trailfire");
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum to_spd(Level l) {
    switch (l) {
        case Level::debug: return spdlog::level::debug;
        case Level::info: return spdlog::level::info;
        case Level::warn: return spdlog::level::warn;
        case Level::error: return spdlog::level::err;
        case Level::off: return spdlog::level::off;
    }
    return spdlog::level::info;
}
}  // namespace

void write(Level level, std::string_view line) {
    State& s = state();
    if (level == Level::error && s.error_watch) s.error_watch(line);
    if (!s.on) return;
    if (s.kept.size() >= max_kept) s.kept.erase(s.kept.begin(), s.kept.begin() + max_kept / 2);
    s.kept.emplace_back(line);
    if (level >= s.echo) s.logger->log(to_spd(level), "{}", line);
}

void set_enabled(bool on) { state().on = on; }
bool enabled() { return state().on; }
void set_echo_level(Level level) {
    state().echo = level;
    state().logger->set_level(spdlog::level::trace);
}
void set_error_watch(std::function<void(std::string_view)> watch) { state().error_watch = std::move(watch); }
const std::vector<std::string>& lines() { return state().kept; }
void clear() { state().kept.clear(); }

}  // namespace tf::log
