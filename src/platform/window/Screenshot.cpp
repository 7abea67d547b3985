/*
 * Reads the bound framebuffer into a top-down RGBA picture, writes it as PNG and makes up file
 * names from the time. The steps are separate, so a caller reads first, then picks a name and
 * writes.
 */
#include "platform/window/Screenshot.h"

#include <chrono>
#include <cstring>
#include <ctime>

#include <epoxy/gl.h>
#include <spdlog/fmt/fmt.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tf {

Picture read_framebuffer(glm::ivec2 size) {
    Picture p;
    // A negative size would turn into a huge byte count below. Clamped to 0 it gives an empty
    // picture, which write_png() refuses.
    p.size = glm::max(size, glm::ivec2(0));
    p.rgba.resize(static_cast<std::size_t>(p.size.x) * p.size.y * 4);
    if (p.rgba.empty()) return p;
    // Rows must be packed with no padding to fit the buffer; an alignment of 8 would pad odd
    // widths and write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.size.x, p.size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    flip_rows(p);
    // Blending can leave any alpha in the framebuffer, which would show as see-through patches in
    // the PNG.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

void flip_rows(Picture& p) {
    const std::size_t row = static_cast<std::size_t>(p.size.x) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps outer rows inwards. With 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int y = 0; y < p.size.y / 2; ++y) {
        std::uint8_t* a = p.rgba.data() + y * row;
        std::uint8_t* b = p.rgba.data() + (p.size.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool write_png(const std::filesystem::path& file, const Picture& p, std::string* error) {
    if (p.size.x <= 0 || p.size.y <= 0 || p.rgba.size() != static_cast<std::size_t>(p.size.x) * p.size.y * 4) {
        if (error) *error = "empty picture";
        return false;
    }
    std::error_code ec;
    // An error here is kept, not returned at once: the write then fails and its message adds the
    // folder's reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), p.size.x, p.size.y, 4, p.rgba.data(), p.size.x * 4)) {
        if (error) *error = "cannot write " + file.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

std::filesystem::path screenshot_name(const std::filesystem::path& folder) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the second, padded to three digits in the name, so 7 becomes 007.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = folder / fmt::format("trailfire-{}-{:03}.png", buf, ms);
    // Two shots in one millisecond must not overwrite each other.
    for (int n = 2; std::filesystem::exists(base); ++n) base = folder / fmt::format("trailfire-{}-{:03}-{}.png", buf, ms, n);
    return base;
}

}  // namespace tf
