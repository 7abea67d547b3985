// Checks a screenshot is a picture of the fixture scene rather than a blank or broken frame:
//   png_check FILE MIN_COLOURS [X Y R G B TOLERANCE]...
// X and Y are fractions of the width and height; each probe must see about that colour there.
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 3) % 6 != 0) {
        std::fprintf(stderr, "usage: png_check FILE MIN_COLOURS [X Y R G B TOLERANCE]...\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // Colours are counted coarsely (4 bits a channel) so noise and gradients do not inflate it.
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) colours.insert((px[i * 4] >> 4) << 8 | (px[i * 4 + 1] >> 4) << 4 | px[i * 4 + 2] >> 4);
    int failures = 0;
    const int need = std::atoi(argv[2]);
    std::printf("%s: %dx%d, %zu distinct colours (need %d)\n", argv[1], w, h, colours.size(), need);
    if (static_cast<int>(colours.size()) < need) ++failures;
    for (int a = 3; a + 5 < argc; a += 6) {
        int x = static_cast<int>(std::atof(argv[a]) * (w - 1)), y = static_cast<int>(std::atof(argv[a + 1]) * (h - 1));
        int want[3] = {std::atoi(argv[a + 2]), std::atoi(argv[a + 3]), std::atoi(argv[a + 4])};
        int tol = std::atoi(argv[a + 5]);
        const unsigned char* p = px + (y * w + x) * 4;
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok &= std::abs(p[c] - want[c]) <= tol;
        std::printf("  at %s,%s (%d,%d): %d %d %d, want %d %d %d +-%d: %s\n", argv[a], argv[a + 1], x, y, p[0], p[1], p[2],
                    want[0], want[1], want[2], tol, ok ? "ok" : "WRONG");
        failures += !ok;
    }
    stbi_image_free(px);
    return failures ? 1 : 0;
}
