// The quick JSON reader must build exactly the library's tree (kinds of number included) for
// whatever it accepts, and leave everything else, bad text above all, to the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/PlainJson.h"

namespace tf {
namespace {

using json = nlohmann::json;

// Equal values of equal kinds: the library's == takes 1 and 1u and 1.0 for the same.
::testing::AssertionResult same_tree(const json& a, const json& b, const std::string& at = "") {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << "kind differs at '" << at << "'";
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "keys differ at '" << at << "'";
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << "no '" << it.key() << "' at '" << at << "'";
            if (auto r = same_tree(*it, b.at(it.key()), at + "/" + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "lengths differ at '" << at << "'";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = same_tree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << a.dump() << " != " << b.dump() << " at '" << at << "'";
    return ::testing::AssertionSuccess();
}

TEST(PlainJson, AcceptsOnlyWhatTheLibraryReadsAndBuildsItsTree) {
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    const char* cases[] = {
        R"({"a":1,"b":-1,"c":1.5,"d":-0,"e":0.0,"f":1e3,"g":-2.5E-3,"h":[true,false,null],"i":{}})",
        R"({"k":1,"k":[2]})",  // a repeated key keeps the last
        R"( { "s" : "q\"\\\/\b\f\n\r\t" , "t" : "" } )",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "1e400", "1e-400", "0.1", "123456789.123456789e-5",
        "\"\\u00e9\"", "\"\xc3\xa9\"", "\xef\xbb\xbf{}",  // left to the library
        "", " ", "{", "[1,]", "{\"a\":}", "{\"a\" 1}", "{,}", "01", "1.", ".5", "-", "1e", "+1", "tru", "nul",
        "\"a", "\"\x01\"", "\"\\x\"", "{} {}", "[1] x", "{\"a\":1,}", "NaN", deep.c_str(),
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        json mine;
        const bool accepted = read_plain_json(text, 8, mine);
        json theirs;
        bool valid = true;
        try {
            theirs = json::parse(text);
        } catch (const json::exception&) {
            valid = false;
        }
        if (!valid) {
            EXPECT_FALSE(accepted);
        }
        if (accepted) {
            EXPECT_TRUE(same_tree(mine, theirs));
        }
    }
    json out;
    EXPECT_FALSE(read_plain_json(deep, 8, out));  // nine containers deep, eight allowed
    EXPECT_TRUE(read_plain_json(deep, 9, out));
}

// The level scene and the templates it copies: what a "Gameplay" load reads (the whole assets
// folder cost seconds under the sanitizers for no more kinds of content).
TEST(PlainJson, ReadsTheLevelSceneAndTemplatesAsTheLibraryDoes) {
    int files = 0;
    const std::filesystem::path root(TRAILFIRE_ASSETS_DIR);
    std::vector<std::filesystem::path> paths{root / "scenes" / "gameplay.json"};
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "templates")) paths.push_back(e.path());
    for (const auto& path : paths) {
        if (path.extension() != ".json") continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        SCOPED_TRACE(path.string());
        json mine;
        ASSERT_TRUE(read_plain_json(ss.str(), 256, mine));
        EXPECT_TRUE(same_tree(mine, json::parse(ss.str())));
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tf
