#pragma once
// The debug log: development lines from the engine and the game. Lines go to spdlog (stderr) and are
// kept in memory so scenario scripts can assert on them. The app-wide switch silences everything,
// which is what the consent screen uses when the player declines diagnostics.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace tf::log {

enum class Level { debug, info, warn, error, off };

void write(Level level, std::string_view line);

// A line is formatted on the stack: a line written during play (a crate hit, a coin) must not
// take anything from the heap. Only a line longer than the buffer spills over to it.
template <class... A> void write_formatted(Level level, fmt::format_string<A...> f, A&&... a) {
    fmt::basic_memory_buffer<char, 512> buf;
    fmt::format_to(std::back_inserter(buf), f, std::forward<A>(a)...);
    write(level, std::string_view(buf.data(), buf.size()));
}

template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { write_formatted(Level::debug, f, std::forward<A>(a)...); }
template <class... A> void info(fmt::format_string<A...> f, A&&... a) { write_formatted(Level::info, f, std::forward<A>(a)...); }
template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { write_formatted(Level::warn, f, std::forward<A>(a)...); }
template <class... A> void error(fmt::format_string<A...> f, A&&... a) { write_formatted(Level::error, f, std::forward<A>(a)...); }

// A message for the person running the game (a store that cannot be written, a scene that
// does not exist): kept like a warning and printed once as "trailfire: LINE" while the echo
// shows warnings, instead of the time-stamped echo.
void notice(std::string_view line);

// App-wide off switch. While off, lines are neither printed nor kept.
void set_enabled(bool on);
bool enabled();

// Echo to stderr (on by default; tests and the scenario runner turn it down to warnings).
void set_echo_level(Level level);

// Sees every error-level line as it is written, also while the log is switched off: a fault is a
// fault whatever the player chose about diagnostics. The scenario runner fails scripts on them; the
// game itself installs none. An empty function removes it.
void set_error_watch(std::function<void(std::string_view line)> watch);

// The lines kept since the last clear, oldest first. Their text lives in one buffer made when the
// log is first used, so keeping a line allocates nothing; past its size or line limit the oldest
// half is dropped. A view stays valid until the next line is written or the log is cleared.
class Lines {
public:
    struct Span {
        std::uint32_t offset = 0, size = 0;
    };
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;
        iterator(const Lines* lines, std::size_t i) : lines_(lines), i_(i) {}
        std::string_view operator*() const { return (*lines_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const Lines* lines_;
        std::size_t i_;
    };

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const { return {text_.get() + spans_[i].offset, spans_[i].size}; }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, spans_.size()}; }

    Lines(std::size_t text_bytes, std::size_t max_lines);
    void add(std::string_view line);
    void clear();

private:
    void drop_oldest(std::size_t room_needed);

    std::unique_ptr<char[]> text_;
    std::size_t text_bytes_ = 0, used_ = 0, max_lines_ = 0;
    std::vector<Span> spans_;
};

const Lines& lines();
void clear();

}  // namespace tf::log
