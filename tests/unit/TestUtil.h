/*
 * Compares vectors within a tolerance and reads files whole.
 */
#pragma once
// Small helpers several test files share.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/epsilon.hpp>

namespace tf::test {

inline bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// A file that cannot be opened reads as an empty string, with no error raised.
inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tf::test
