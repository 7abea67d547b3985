#pragma once
// Screenshots: the current framebuffer read back and written as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tf {

struct Picture {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // top row first
};

// Reads the bound framebuffer (GL's rows are bottom-up; the picture is top-down, alpha opaque).
Picture read_framebuffer(glm::ivec2 size);
// Flips rows in place: GL's bottom-up order to image order.
void flip_rows(Picture& p);
// Writes a PNG, making the parent folder. False with the reason on failure.
bool write_png(const std::filesystem::path& file, const Picture& p, std::string* error);
// A fresh file name in `folder` from the local time ("trailfire-20250101-120000-123.png").
std::filesystem::path screenshot_name(const std::filesystem::path& folder);

}  // namespace tf
