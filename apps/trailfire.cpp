// trailfire: play the game, run it headless, run scenario scripts, or run a benchmark.
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/app/Scenario.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Trailfire: an off-road motorbike game"};
    cli.set_help_all_flag("--help-all", "Show every command's options");
    tf::AppOptions opt;
    std::string data_dir, assets_dir;
    int seed = 12345;
    cli.add_flag("--headless", opt.headless, "Run with no window and no audio device, at a fixed frame time");
    cli.add_flag("--offscreen", opt.offscreen, "Draw offscreen even when a display is available");
    cli.add_option("--scene", opt.scene, "Start at this scene instead of the first scene of the build");
    cli.add_option("--frames", opt.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", data_dir, "Where the preference store and screenshots live");
    cli.add_option("--assets", assets_dir, "The assets folder (default: the project's assets/)");
    cli.add_option("--seed", seed, "Seed of the game's random numbers")->check(CLI::NonNegativeNumber);
    cli.add_flag("--dev", opt.dev, "Development environment");
    cli.add_option("--fps", opt.fps, "Headless frame rate (the fixed frame time is 1/fps)")->check(CLI::Range(1.0, 1000.0));
    tf::add_window_options(cli);

    auto* run = cli.add_subcommand("run", "Run scenario scripts headless");
    std::vector<std::string> scripts;
    run->add_option("files", scripts, "Scenario scripts")->required()->check(CLI::ExistingFile);

    auto* bench = cli.add_subcommand("bench", "Run a benchmark");
    std::string bench_name;
    bench->add_option("name", bench_name, "Which benchmark")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    opt.data_dir = data_dir;
    opt.assets_dir = assets_dir;
    opt.seed = static_cast<std::uint32_t>(seed);

    if (*run) {
        tf::log::set_echo_level(tf::log::Level::off);  // failures print the log lines that matter
        tf::ScenarioRunner runner(opt);
        std::vector<std::filesystem::path> files(scripts.begin(), scripts.end());
        return runner.run_files(files, std::cout) == 0 ? 0 : 1;
    }
    if (*bench) return tf::run_benchmark(bench_name, opt);
    return tf::run_game(opt);
}
