// Any text as a scenario script against a small fixture game: the runner passes it or fails it
// with a line and a reason, never crashes. Inputs that would only spend time (long waits) are
// left out, so the fuzzer's time goes into parsing and commands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/core/Log.h"

namespace {

bool spends_time(const std::string& text) {
    // Commands that run no frames whatever their numbers.
    static const std::set<std::string> instant = {"assets", "dev", "seed", "timescale", "set", "call", "print",
                                                  "expect", "prefs.set", "prefs.delete", "prefs.save"};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> tokens;
        try {
            tokens = tf::tokenize_scenario_line(line);
        } catch (const tf::ScenarioFailure&) {
            continue;  // the runner stops at this line
        }
        if (tokens.empty() || instant.count(tokens[0])) continue;
        // A number, or -1 for a word that is none.
        auto number = [](const std::string& token) {
            char* end = nullptr;
            const double d = std::strtod(token.c_str(), &end);
            return end != token.c_str() && *end == '\0' ? d : -1.0;
        };
        auto large = [&](const std::string& token) { return !(number(token) <= 2.0); };
        // `until` runs 60 s unless its last word limits it; other commands spend their numbers.
        if (tokens[0] == "until") {
            const double limit = number(tokens.back());
            if (tokens.size() < 2 || !(limit >= 0.0 && limit <= 2.0)) return true;
            continue;
        }
        for (std::size_t i = 1; i < tokens.size(); ++i)
            if (large(tokens[i])) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (spends_time(text)) return -1;  // not added to the corpus
    static tf::ScenarioRunner* runner = [] {
        tf::log::set_echo_level(tf::log::Level::off);
        tf::AppOptions base;
        base.assets_dir = TRAILFIRE_FUZZ_FIXTURES "/core";
        return new tf::ScenarioRunner(base);
    }();
    std::string message;
    runner->run_text(text, "fuzz.scn", TRAILFIRE_FUZZ_FIXTURES, message);
    return 0;
}
