// Process-wide statics: declared in one line, back at their initial values in every script and
// after a restart, read and set by scripts under "Class.name".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/Main_Menu_Manager.h"
#include "platform/app/Scenario.h"
#include "platform/core/Static.h"
#include "platform/testkit/Probe.h"

namespace tf {
namespace {

struct Outcome {
    bool passed;
    std::string message;
};

Outcome run_script(const std::string& text) {
    ScenarioRunner runner{AppOptions{}};
    Outcome o;
    o.passed = runner.run_text("assets \"" TRAILFIRE_TEST_FIXTURES "/core\"\n" + text, "statics.scn",
                               std::filesystem::current_path(), o.message);
    return o;
}

TEST(Statics, EachScriptAndEachRestartStartsFromTheInitialValues) {
    Outcome first = run_script(R"(
start Lifecycle
expect Main_Menu_Manager.val == 0
set Main_Menu_Manager.val 2
expect Main_Menu_Manager.val == 2
call "Keeper":Probe.become_instance
expect Probe.instance == "Keeper":Probe
expect Probe.instance.label == "K"
restart
expect Main_Menu_Manager.val == 0
expect Probe.instance == none
set Main_Menu_Manager.val 1
call "Keeper":Probe.become_instance
)");
    ASSERT_TRUE(first.passed) << first.message;
    // Left at 1 and set by the first script; the runner's reset is what brings them back.
    Outcome second = run_script(R"(
expect Main_Menu_Manager.val == 0
start Lifecycle
expect Main_Menu_Manager.val == 0
expect Probe.instance == none
expect KeyBinding.chosen_frame == 0
)");
    EXPECT_TRUE(second.passed) << second.message;
    EXPECT_EQ(Main_Menu_Manager::val, 0);
}

TEST(Statics, ScriptsGetAClearMessageForWhatAStaticCannotTake) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"set Main_Menu_Manager.val \"two\"", "the static Main_Menu_Manager.val cannot take \"two\""},
        {"set Probe.instance \"Keeper\"", "the static Probe.instance cannot take"},
        {"expect local_time.fixed_now == none", "'local_time.fixed_now' is a static that scripts cannot read"},
        // A registered class without a static of that name: read as a component, of which none is loaded.
        {"expect Main_Menu_Manager.nothing == 0", "no living Main_Menu_Manager in the loaded scenes"},
    };
    for (const Case& c : cases) {
        Outcome o = run_script(std::string("start Lifecycle\n") + c.line + "\n");
        EXPECT_FALSE(o.passed) << c.line;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << c.line << "\n" << o.message;
    }
}

}  // namespace
}  // namespace tf
