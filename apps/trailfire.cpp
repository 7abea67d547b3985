// trailfire: play the game, run it headless, run scenario scripts, or run a benchmark.
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/app/Numbers.h"
#include "platform/app/Runner.h"
#include "platform/app/Scenario.h"
#include "platform/core/Log.h"

namespace {
// Every numeric option follows the one rule of parse_number, whatever its C++ type.
template <class T>
CLI::Option* add_number(CLI::App& cli, const std::string& name, T& target, double lo, double hi, const std::string& help) {
    // The target's C++ type settles this at compile time: an integral target such as the seed is
    // parsed as a whole number, a floating-point one may have a fraction.
    constexpr bool whole = std::is_integral_v<T>;
    // The callback runs later, inside cli.parse, so `target` must outlive the parse. The name and
    // bounds are captured by copy because this function's parameters are gone by then.
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, lo, hi](const std::string& text) {
                const auto number = tf::parse_number(text, lo, hi, whole);
                if (!number) throw CLI::ValidationError(name, "expected " + tf::number_range(lo, hi, whole) + ", got '" + text + "'");
                // The range check above is what makes this cast valid, so `hi` must fit in T:
                // 4294967295 is exactly the largest value of the 32-bit seed.
                target = static_cast<T>(*number);
            },
            help)
        ->type_name(whole ? "INT" : "NUMBER");
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Trailfire: an off-road motorbike game"};
    cli.set_help_all_flag("--help-all", "Show every command's options");
    tf::AppOptions opt;
    std::string data_dir, assets_dir;
    // Copied into the options whether or not --seed is given, so a plain start uses 12345.
    std::uint32_t seed = 12345;
    cli.add_flag("--headless", opt.headless, "Run with no window and no audio device, at a fixed frame time");
    cli.add_flag("--offscreen", opt.offscreen, "Draw offscreen even when a display is available");
    cli.add_option("--scene", opt.scene, "Start at this scene instead of the first scene of the build");
    add_number(cli, "--frames", opt.frames, 0, 1e9, "Run this many frames, then exit");
    cli.add_option("--data-dir", data_dir, "Where the preference store and screenshots live");
    cli.add_option("--assets", assets_dir, "The assets folder (default: the project's assets/)");
    add_number(cli, "--seed", seed, 0, 4294967295.0, "Seed of the game's random numbers");
    cli.add_flag("--dev", opt.dev, "Development environment");
    cli.add_flag("--pilot", opt.pilot, "The autoplay pilot rides the rider's bike along the level's route");
    add_number(cli, "--fps", opt.fps, 1, 1000, "Headless frame rate (the fixed frame time is 1/fps)");
    tf::add_window_options(cli);

    auto* run = cli.add_subcommand("run", "Run scenario scripts headless");
    std::vector<std::string> scripts;
    // Not checked here: the runner tells a missing file from an unreadable or oversized one.
    run->add_option("files", scripts, "Scenario scripts")->required();

    auto* bench = cli.add_subcommand("bench", "Run a benchmark");
    std::string bench_name;
    bench->add_option("name", bench_name, "Which benchmark")->required();
    // Registered on the subcommand, so it is accepted after `bench` but not before it.
    add_number(*bench, "--level", opt.bench_level, 0, 1e6, "Level benchmarks: play only this level (from 0); render: draw this level");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests arrive here as exceptions too: exit() prints the help and returns 0, or
        // prints the error and returns a nonzero code.
        return cli.exit(e);
    }
    opt.data_dir = data_dir;
    opt.assets_dir = assets_dir;
    opt.seed = seed;

    // A subcommand tests true once it was named on the command line; with neither named, control
    // falls through to the game.
    if (*run) {
        tf::log::set_echo_level(tf::log::Level::off);  // failures print the log lines that matter
        tf::ScenarioRunner runner(opt);
        std::vector<std::filesystem::path> files(scripts.begin(), scripts.end());
        // Any nonzero result becomes 1, because a POSIX exit status keeps only eight bits and 256
        // would read as success.
        return runner.run_files(files, std::cout) == 0 ? 0 : 1;
    }
    if (*bench) return tf::run_benchmark(bench_name, opt);
    return tf::run_game(opt);
}
