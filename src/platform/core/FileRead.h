#pragma once
// Reading a whole input file (a scene, a script) with a size limit, so a mistaken argument such
// as /dev/zero or a huge file ends with a message instead of exhausting memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tf {

// Reads `path` into `contents`. On failure returns false and `why` says which: the file does not
// exist, is a folder, cannot be read (with the system's reason) or holds more than `limit` bytes.
bool read_file_limited(const std::filesystem::path& path, std::size_t limit, std::string& contents, std::string& why);

}  // namespace tf
