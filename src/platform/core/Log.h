#pragma once
// The debug log: development lines from the engine and the game. Lines go to spdlog (stderr) and are
// kept in memory so scenario scripts can assert on them. The app-wide switch silences everything,
// which is what the consent screen uses when the player declines diagnostics.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace tf::log {

enum class Level { debug, info, warn, error, off };

void write(Level level, std::string_view line);

template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { write(Level::debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void info(fmt::format_string<A...> f, A&&... a) { write(Level::info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { write(Level::warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void error(fmt::format_string<A...> f, A&&... a) { write(Level::error, fmt::format(f, std::forward<A>(a)...)); }

// App-wide off switch. While off, lines are neither printed nor kept.
void set_enabled(bool on);
bool enabled();

// Echo to stderr (on by default; tests and the scenario runner turn it down to warnings).
void set_echo_level(Level level);

// Sees every error-level line as it is written, also while the log is switched off: a fault is a
// fault whatever the player chose about diagnostics. The scenario runner fails scripts on them; the
// game itself installs none. An empty function removes it.
void set_error_watch(std::function<void(std::string_view line)> watch);

// Lines kept since the last clear, oldest first (bounded; the oldest are dropped past the limit).
const std::vector<std::string>& lines();
void clear();

}  // namespace tf::log
