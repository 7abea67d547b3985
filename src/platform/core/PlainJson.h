#pragma once
// A quick reader for the JSON our tools write: plain ASCII, no "\u" escapes, numbers that fit.
// It builds the same tree the library's parser would, several times faster (the library's lexer
// was the larger half of a level's load). Anything else it declines rather than judges, so the
// library's parser, and its messages about bad text, still decide every file that is unusual.
#include <string_view>

#include <nlohmann/json.hpp>

namespace tf {

// Fills `out` and returns true when `text` is a JSON document of the plain kind above, nested at
// most `max_depth` containers deep; returns false (with `out` unspecified) otherwise.
bool read_plain_json(std::string_view text, int max_depth, nlohmann::json& out);

}  // namespace tf
