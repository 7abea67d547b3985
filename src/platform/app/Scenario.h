#pragma once
// Scenario scripts: the language behaviour tests and play-throughs are written in (docs/SCENARIOS.md).
// Each script runs headless against a fresh app with an empty store in a temporary data directory.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Value.h"

namespace tf {

// A step of a script that cannot go on: the runner reports it with the script's line.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScenarioContext {
public:
    AppOptions options;
    std::unique_ptr<App> app;
    std::string start_scene;
    std::filesystem::path script_dir;

    // Error-level lines of the debug log met during the run, each with where the script was. A
    // holding `expect`/`until log contains "TEXT"` accounts for those seen so far that contain TEXT;
    // any left at the end fails the script unless it said `allow errors`.
    struct LoggedError {
        std::string line;
        int script_line = 0;  // 0: while the app shut down after the last line
        long long frame = -1;  // -1: no app was running
        bool accounted = false;
    };
    std::vector<LoggedError> errors;
    bool allow_errors = false;
    int current_line = 0;

    App& running_app();  // fails when no `start` ran yet
    Engine& engine() { return running_app().engine(); }
    void run_frames(long long n);
    // Resolves a REF (see docs/SCENARIOS.md) to a value: an object, a component or a field's value.
    Value resolve(const std::string& ref);
    // Splits REF.NAME into the REF's value and NAME (for `call` and `set`).
    std::pair<Value, std::string> resolve_owner(const std::string& ref);
    static std::string unquote(const std::string& token);
};

class ScenarioRunner {
public:
    // A command takes the raw tokens after its name.
    using Command = std::function<void(ScenarioContext&, const std::vector<std::string>& args)>;
    // A subject (left side of a condition) takes the tokens between its name and the operator.
    using Subject = std::function<Value(ScenarioContext&, const std::vector<std::string>& args)>;
    static void register_command(const std::string& name, Command c);
    static void register_subject(const std::string& name, Subject s);

    explicit ScenarioRunner(AppOptions base);
    // Runs every script; prints one line per script and "N passed, N failed". Returns the failures.
    int run_files(const std::vector<std::filesystem::path>& files, std::ostream& out);
    // Runs one script; on failure `message` says where and why.
    bool run_file(const std::filesystem::path& file, std::string& message);
    bool run_text(const std::string& text, const std::string& label, const std::filesystem::path& dir,
                  std::string& message);

private:
    AppOptions base_;
};

// Splits a script line into tokens: words, and double-quoted texts (which may be followed directly
// by more characters, as in "Canvas/HUD":Text.text). Quotes are kept; `#` outside quotes starts a comment.
std::vector<std::string> tokenize_scenario_line(const std::string& line);

}  // namespace tf
