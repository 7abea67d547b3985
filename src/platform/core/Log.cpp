#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace tf::log {
namespace {
constexpr std::size_t max_kept = 20000;
constexpr std::size_t kept_text_bytes = std::size_t{1} << 20;

struct State {
    bool on = true;
    Level echo = Level::info;
    Lines kept{kept_text_bytes, max_kept};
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

// The text buffer is not cleared, so the pages a short run never writes to are never touched.
Lines::Lines(std::size_t text_bytes, std::size_t max_lines)
    : text_(std::make_unique_for_overwrite<char[]>(text_bytes)), text_bytes_(text_bytes), max_lines_(std::max<std::size_t>(2, max_lines)) {
    spans_.reserve(max_lines_);
}

void Lines::drop_oldest(std::size_t room_needed) {
    // Half the lines at a time, so the shift of what is left happens rarely.
    std::size_t drop = std::max<std::size_t>(1, spans_.size() / 2);
    while (drop < spans_.size() && used_ - spans_[drop].offset + room_needed > text_bytes_) ++drop;
    const std::size_t shift = drop < spans_.size() ? spans_[drop].offset : used_;
    std::memmove(text_.get(), text_.get() + shift, used_ - shift);
    used_ -= shift;
    spans_.erase(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(drop));
    for (Span& sp : spans_) sp.offset -= static_cast<std::uint32_t>(shift);
}

void Lines::add(std::string_view line) {
    // A line longer than the whole buffer keeps its start.
    line = line.substr(0, std::min(line.size(), text_bytes_));
    if (!spans_.empty() && (spans_.size() >= max_lines_ || used_ + line.size() > text_bytes_)) drop_oldest(line.size());
    if (!line.empty()) std::memcpy(text_.get() + used_, line.data(), line.size());
    spans_.push_back({static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(line.size())});
    used_ += line.size();
}

void Lines::clear() {
    spans_.clear();
    used_ = 0;
}

namespace {
bool keep(std::string_view line) {
    State& s = state();
    if (!s.on) return false;
    s.kept.add(line);
    return true;
}
}  // namespace

void write(Level level, std::string_view line) {
    State& s = state();
    if (level == Level::error && s.error_watch) s.error_watch(line);
    if (keep(line) && level >= s.echo) s.logger->log(to_spd(level), "{}", line);
}

void notice(std::string_view line) {
    // Printed even while the log is switched off: declining diagnostics must not hide that
    // progress is not being saved.
    keep(line);
    if (Level::warn < state().echo) return;
    state().logger->flush();
    std::fprintf(stderr, "trailfire: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void set_enabled(bool on) { state().on = on; }
bool enabled() { return state().on; }
void set_echo_level(Level level) {
    state().echo = level;
    state().logger->set_level(spdlog::level::trace);
}
void set_error_watch(std::function<void(std::string_view)> watch) { state().error_watch = std::move(watch); }
const Lines& lines() { return state().kept; }
void clear() { state().kept.clear(); }

}  // namespace tf::log
