/*
 * Turns command-line choices into a run of the game. The window options are parsed into one shared
 * WindowOptions, which run_game() passes to the registered windowed runner; without such a runner,
 * or when headless is asked for, it steps the App itself. Benchmarks register under a name and are
 * looked up by it.
 */
#include "platform/app/Runner.h"

#include <cstdlib>
#include <iostream>
#include <charconv>
#include <map>

#include <CLI/CLI.hpp>

#include "platform/app/Numbers.h"
#include "platform/core/Log.h"

namespace tf {
namespace {
// A static inside a function is built on first use, so other files can register runners and
// benchmarks from their own static initialisers, whatever order those run in.
WindowedRunner& windowed_runner() {
    static WindowedRunner r;
    return r;
}
std::map<std::string, Benchmark>& benchmarks() {
    static std::map<std::string, Benchmark> b;
    return b;
}
}  // namespace

WindowOptions& window_options() {
    static WindowOptions w;
    return w;
}

void add_window_options(CLI::App& cli) {
    // The callbacks below keep this reference and run later, during parsing; it stays valid
    // because the object is static.
    WindowOptions& w = window_options();
    cli.add_option_function<std::string>(
           "--window",
           [&w](const std::string& s) {
               // Two to five digits each side of an 'x', nothing else.
               const auto dimension = [&s](std::size_t from, std::size_t to, int& out) {
                   const std::size_t n = to - from;
                   if (n < 2 || n > 5) return false;
                   const auto r = std::from_chars(s.data() + from, s.data() + to, out);
                   return r.ec == std::errc() && r.ptr == s.data() + to;
               };
               // For "1280x720" the x is at 4, so the width is characters 0 to 3 and the height 5
               // to 7. In "1280x720x2" the second part is "720x2", where the number stops early,
               // so it is refused. The signs are checked separately because from_chars accepts a
               // minus: "-12x720" would otherwise pass as three characters.
               const std::size_t x = s.find('x');
               int width = 0, height = 0;
               if (x == std::string::npos || !dimension(0, x, width) || !dimension(x + 1, s.size(), height) ||
                   s[0] == '+' || s[0] == '-' || s[x + 1] == '+' || s[x + 1] == '-')
                   throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 1280x720");
               w.size = {width, height};
           },
           "Window size, WIDTHxHEIGHT (default 1280x720)");
    cli.add_flag("--fullscreen", w.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("--phone", w.phone, "A 19.5:9 landscape window, like a phone");
    // The leading "!" makes the flag store false, so giving --no-vsync turns vsync off.
    cli.add_flag("!--no-vsync", w.vsync, "Do not wait for the display's refresh");
    cli.add_option("--render-scale", w.render_scale,
                   "Draw the world at this fraction of the window's resolution (0.25 to 1; the UI stays sharp)")
        ->check(CLI::Range(0.25f, 1.0f));
    // --screenshot-after SECONDS [FILE]: the file may also come with --screenshot-file.
    auto* shot = cli.add_option_function<std::vector<std::string>>(
                        "--screenshot-after",
                        [&w](const std::vector<std::string>& v) {
                            // v[0] is there because the option expects one or two values.
                            const auto seconds = parse_number(v[0], 0, 86400, false);
                            if (!seconds)
                                throw CLI::ValidationError("--screenshot-after",
                                                           "expected " + number_range(0, 86400, false) + ", got '" + v[0] + "'");
                            w.screenshot_after = *seconds;
                            if (v.size() > 1) w.screenshot_file = v[1];
                        },
                        "Write a screenshot after SECONDS (to FILE) and exit")
                     ->expected(1, 2)
                     ->type_name("SECONDS [FILE]");
    // Refused on its own: the file name has a use only when a screenshot time is given.
    cli.add_option("--screenshot-file", w.screenshot_file, "Where --screenshot-after writes its PNG")->needs(shot);
}

void set_windowed_runner(WindowedRunner runner) { windowed_runner() = std::move(runner); }

int run_headless(App& app, long long frames) {
    // A negative count runs until quit, and zero runs no frame. The quit check follows the frame,
    // so a signal lets the current frame finish.
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        app.frame();
        if (app.engine().quit_requested || App::quit_signalled()) break;
    }
    return 0;
}

int run_game(const AppOptions& options) {
    // Installed before start(), so a signal during loading is remembered and ends a headless run
    // after its first frame, through the normal shutdown.
    App::install_signal_handlers();
    App app(options);
    std::string why;
    if (!app.start(&why)) return 1;  // start() has said why
    int code = 0;
    // An empty std::function tests false, which means no window backend has registered.
    if (!options.headless && windowed_runner()) {
        code = windowed_runner()(app, window_options());
    } else {
        if (!options.headless) log::warn("no window backend is built in; running headless");
        code = run_headless(app, options.frames);
    }
    app.shutdown();
    return code;
}

// Registering a name again replaces the earlier benchmark.
void register_benchmark(const std::string& name, Benchmark bench) { benchmarks()[name] = std::move(bench); }

int run_benchmark(const std::string& name, const AppOptions& options) {
    // find() rather than [], which would add an empty entry for an unknown name.
    auto it = benchmarks().find(name);
    if (it == benchmarks().end()) {
        std::cerr << "trailfire: no benchmark named '" << name << "'; known:";
        for (const auto& [n, b] : benchmarks()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }
    return it->second(options);
}

}  // namespace tf
