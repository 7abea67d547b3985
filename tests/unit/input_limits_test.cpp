// Input from files and people (scene files, scripts, numbers) is bounded, and refused with a
// message saying where and what: never read without end, never converted with undefined behaviour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "EngineFixture.h"
#include "platform/app/Scenario.h"
#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"

namespace fs = std::filesystem;

namespace tf {
namespace {

// Feeds too deeply nested, oversized, unreadable and out-of-range input to the scene loader, the
// JSON parser, the bounded file reader and the scenario runner, and checks the wording of the
// refusals. Several tests are tables of an input and the text it must yield, and some also try a
// value at the limit that must still pass. This builder serves the nesting tests: it puts each
// object in the children list of the one before, so one level of objects opens two JSON
// containers. The file and script tests share a fixture that makes a temporary folder and removes
// it afterwards.
std::string nested_scene(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "o", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

class SceneNesting : public EngineFixture {
protected:
    SceneNesting() : EngineFixture("core") {}
    // Returns the refusal's message, or an empty string if the scene loads. Parsing and loading
    // are both inside the try, so either may refuse. An exception of another type is not caught
    // and fails the test.
    std::string load(const std::string& text) {
        try {
            SceneLoader(engine).load_scene_json(Assets::parse_json(text, "scenes/deep.json"), "scenes/deep.json");
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, "scenes/deep.json");
            return e.what();
        }
        return "";
    }
};

// 20,000 levels overflowed the stack; every level also kept its own pointer text alive.
TEST_F(SceneNesting, DeepFilesAreRefusedWithTheFileAndTheDepth) {
    EXPECT_EQ(load(nested_scene(kMaxSceneDepth)), "");
    // 65 levels of objects open 2 + 2 * 65 = 132 containers, well under the parser's 256, so it is
    // the loader's own limit that answers here.
    EXPECT_NE(load(nested_scene(kMaxSceneDepth + 1)).find("objects are nested more than 64 levels deep"),
              std::string::npos);
    // 20,000 levels open about 40,000 containers, so the parser refuses the text before the loader
    // counts any objects.
    EXPECT_NE(load(nested_scene(20000)).find("values are nested more than 256 levels deep"), std::string::npos);
    // These brackets are never closed. The depth message must still come, so the limit has to act
    // while the text is being read, not once it proves complete.
    EXPECT_NE(load("[" + std::string(100000, '[')).find("nested more than 256"), std::string::npos);
}

// At most the limit of containers are open at once; brackets inside strings are text.
TEST(JsonNesting, TheBoundCountsOpenContainers) {
    auto nest = [](int n, const std::string& inner) { return std::string(n, '[') + inner + std::string(n, ']'); };
    const int max = Assets::kMaxJsonDepth;
    // Objects and arrays count alike: 255 arrays around {"k": 1} make 256 containers and pass,
    // while 256 around an empty object make 257 and are refused.
    struct Case {
        std::string text;
        bool refused;
    } cases[] = {
        {nest(max, "1"), false},
        {nest(max - 1, "{\"k\": 1}"), false},
        {nest(max, "{}"), true},
        {nest(max + 1, ""), true},
        {nest(2, "\"" + std::string(1000, '[') + "\\\"[\""), false},  // brackets and an escaped quote in a string
    };
    for (const Case& c : cases) {
        bool refused = false;
        try {
            EXPECT_FALSE(Assets::parse_json(c.text, "scenes/deep.json").is_null());
        } catch (const SceneError& e) {
            refused = std::string(e.what()).find("nested more than 256 levels deep") != std::string::npos;
        }
        EXPECT_EQ(refused, c.refused) << c.text.substr(0, 40) << "... (" << c.text.size() << " bytes)";
    }
}

// A number past a double's range is not a parse error to the JSON library: it escaped as another
// exception and ended the game (found by the scene reader's fuzz target).
TEST_F(SceneNesting, NumbersPastADoubleAreRefused) {
    // 1e400 is well-formed JSON but lies past the largest double, about 1.8e308.
    EXPECT_NE(load(R"({"objects": [{"name": "o", "position": [1e400, 0, 0]}]})").find("invalid JSON: number overflow"),
              std::string::npos);
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "limits-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and the
        // path can be taken only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before a caller opens the path.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path dir;
};

using InputFiles = TempDir;

TEST_F(InputFiles, ReadingSaysWhichWayAFileFails) {
    // /dev/zero never ends, so the read itself must stop at the limit. The 1001-byte file is over
    // by a single byte.
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {dir / "missing", "does not exist"},
        {dir, "is a folder, not a file"},
        {"/dev/zero", "is larger than the limit of 1000 bytes"},
        {write("big", std::string(1001, 'x')), "is larger than the limit of 1000 bytes"},
    };
    for (const auto& c : cases) {
        std::string contents, why;
        EXPECT_FALSE(read_file_limited(c.path, 1000, contents, why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    std::string contents, why;
    // The limit is inclusive: exactly 1000 bytes are accepted.
    EXPECT_TRUE(read_file_limited(write("fits", std::string(1000, 'x')), 1000, contents, why)) << why;
    EXPECT_EQ(contents.size(), 1000u);
}

TEST_F(InputFiles, AnUnreadableFileIsNotCalledMissing) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which permission bits do not stop";
    const fs::path locked = write("locked", "x");
    // Removing the file later depends on the folder's permissions, not the file's, so the cleanup
    // still works.
    fs::permissions(locked, fs::perms::none);
    std::string contents, why;
    EXPECT_FALSE(read_file_limited(locked, 1000, contents, why));
    EXPECT_EQ(why, "cannot be read (Permission denied)");
}

using ScenarioInput = TempDir;

TEST_F(ScenarioInput, ScriptFilesThatAreNoScriptsAreRefused) {
    ScenarioRunner runner{AppOptions{}};
    // In the binary script, "start" and its newline fill offsets 0 to 5, so the first refused byte
    // is the 27 at offset 6. The newline itself is accepted.
    const struct {
        fs::path path;
        const char* expected;
    } cases[] = {
        {dir / "missing.scn", "missing.scn: the script does not exist"},
        {"/dev/zero", "/dev/zero: the script is larger than the limit of 4194304 bytes"},
        {write("binary.scn", std::string("start\n\x1b[2J\x07", 11) + std::string(1, '\0')),
         "binary.scn: not a scenario script (control byte 27 at offset 6)"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(runner.run_file(c.path, message)) << c.path;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // A message may not echo control bytes from the script, as they would act on a terminal.
        // The cast matters where char is signed: bytes from 0x80 up would be negative and look
        // like control bytes.
        for (char ch : message) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n') << message;
    }
}

// Each number used to be cast without a check: 1e19 frames or a seed of 1e20 is undefined, and a
// wait of 1e300 seconds wrapped around, ran nothing and passed.
TEST_F(ScenarioInput, NumbersOutOfRangeFailWithTheLineAndTheRange) {
    // The last rows are bounded by the type of the member they reach: 1e10 does not fit an int,
    // and 1e39 is a valid double but past the largest float, about 3.4e38.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"frames 1e19", "the frame count must be a whole number from 0 to 10000000, got '1e19'"},
        {"frames 2.5", "the frame count must be a whole number from 0 to 10000000, got '2.5'"},
        {"frames nan", "the frame count must be a whole number from 0 to 10000000, got 'nan'"},
        {"seed 1e20", "the seed must be a whole number from 0 to 4294967295, got '1e20'"},
        {"wait 1e300", "the wait must be a number from 0 to 166666, got '1e300'"},
        {"until frame > 5 1e300", "the time limit must be a number from 0 to 166666, got '1e300'"},
        {"timescale 1e39", "the time scale must be a number from 0 to 100, got '1e39'"},
        {R"(set "Keeper".layer 1e10)", "the layer must be a whole number from 0 to 31, got 10000000000"},
        {R"(set "Parent":Probe.frames 1e10)", "Probe.frames is int from -2147483648 to 2147483647, cannot take"},
        {R"(call "Parent":Probe.ping_later 1e39)", "Probe.ping_later takes float, got"},
    };
    // One runner serves all the rows and the passing script at the end, so a failed script must
    // not spoil the next.
    ScenarioRunner runner{AppOptions{}};
    for (const auto& c : cases) {
        // The assets and start lines come first, which makes the tested line the third, as the
        // message must report.
        const std::string script =
            std::string("assets \"") + TRAILFIRE_TEST_FIXTURES + "/core\"\nstart Lifecycle\n" + c.line + "\n";
        std::string message;
        EXPECT_FALSE(runner.run_text(script, "t.scn", dir, message)) << c.line;
        EXPECT_NE(message.find(std::string("t.scn:3: ") + c.line + "\n"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    std::string message;
    // The largest seed, layer and time scale are accepted. 1e1 passes as a whole number because
    // its value counts, not its spelling. The closing frame check fails unless the script really
    // advanced the run.
    EXPECT_TRUE(runner.run_text(std::string("assets \"") + TRAILFIRE_TEST_FIXTURES +
                                    "/core\"\nseed 4294967295\nstart Lifecycle\nframes 1e1\nwait 0.5\ntimescale 100\n"
                                    "set \"Keeper\".layer 31\nexpect frame == 41\n",
                                "t.scn", dir, message))
        << message;
}

}  // namespace
}  // namespace tf
