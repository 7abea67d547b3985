#include "platform/app/Runner.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>

#include <CLI/CLI.hpp>

#include "platform/core/Log.h"

namespace tf {
namespace {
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
    WindowOptions& w = window_options();
    cli.add_option_function<std::string>(
           "--window",
           [&w](const std::string& s) {
               std::smatch m;
               static const std::regex re("([0-9]{2,5})x([0-9]{2,5})");
               if (!std::regex_match(s, m, re)) throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 1280x720");
               w.size = {std::stoi(m[1]), std::stoi(m[2])};
           },
           "Window size, WIDTHxHEIGHT (default 1280x720)");
    cli.add_flag("--fullscreen", w.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("--phone", w.phone, "A 19.5:9 landscape window, like a phone");
    cli.add_flag("!--no-vsync", w.vsync, "Do not wait for the display's refresh");
    cli.add_option("--render-scale", w.render_scale,
                   "Draw the world at this fraction of the window's resolution (0.25 to 1; the UI stays sharp)")
        ->check(CLI::Range(0.25f, 1.0f));
    // --screenshot-after SECONDS [FILE]: the file may also come with --screenshot-file.
    auto* shot = cli.add_option_function<std::vector<std::string>>(
                        "--screenshot-after",
                        [&w](const std::vector<std::string>& v) {
                            char* end = nullptr;
                            double seconds = std::strtod(v[0].c_str(), &end);
                            if (v[0].empty() || *end != '\0' || !(seconds >= 0.0))
                                throw CLI::ValidationError("--screenshot-after", "expected SECONDS >= 0, got '" + v[0] + "'");
                            w.screenshot_after = seconds;
                            if (v.size() > 1) w.screenshot_file = v[1];
                        },
                        "Write a screenshot after SECONDS (to FILE) and exit")
                     ->expected(1, 2)
                     ->type_name("SECONDS [FILE]");
    cli.add_option("--screenshot-file", w.screenshot_file, "Where --screenshot-after writes its PNG")->needs(shot);
}

void set_windowed_runner(WindowedRunner runner) { windowed_runner() = std::move(runner); }

int run_headless(App& app, long long frames) {
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        app.frame();
        if (app.engine().quit_requested || App::quit_signalled()) break;
    }
    return 0;
}

int run_game(const AppOptions& options) {
    App::install_signal_handlers();
    App app(options);
    std::string why;
    if (!app.start(&why)) {
        std::cerr << "trailfire: " << why << "\n";
        return 1;
    }
    int code = 0;
    if (!options.headless && windowed_runner()) {
        code = windowed_runner()(app, window_options());
    } else {
        if (!options.headless) log::warn("no window backend is built in; running headless");
        code = run_headless(app, options.frames);
    }
    app.shutdown();
    return code;
}

void register_benchmark(const std::string& name, Benchmark bench) { benchmarks()[name] = std::move(bench); }

int run_benchmark(const std::string& name, const AppOptions& options) {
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
