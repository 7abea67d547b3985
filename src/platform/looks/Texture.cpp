/*
 * Builds small RGBA8 pictures from a JSON recipe or from the words of a bare name. A name is first
 * turned into a recipe, so both routes end in generate_texture, which asks the generated-file
 * cache and runs make_texture only when that gives nothing usable, then stores the result.
 * make_texture computes each pixel from its position as a fraction of the picture. Colours travel
 * as floats from 0 to 1 and become bytes on being stored. Code that writes pixels one by one must
 * call touch() afterwards, since only resize raises the version by itself.
 */
#include "platform/looks/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/core/GeneratedCache.h"
#include "platform/looks/Colour.h"

namespace tf {

namespace {
// Clamped first because a byte cannot hold an out-of-range value, then rounded to the nearest
// step: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Hash-based value noise: the same seed gives the same texture on every machine.
float lattice(int x, int y, std::uint32_t seed) {
    // The sums and products are unsigned so that overflow wraps by definition; in signed
    // arithmetic it would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds every 24-bit integer exactly, so keeping 24 bits gives an even spread from 0
    // to 1, both ends included.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Tileable: lattice coordinates wrap at `period`.
float value_noise(float x, float y, int period, std::uint32_t seed) {
    // floor, not a plain cast, which would round negative coordinates towards zero and pick the
    // wrong cell.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The % operator keeps the sign of its left side, hence the second step: with period 8, -1
    // gives -1, then 7. The period must be above zero.
    auto w = [&](int v) { return ((v % period) + period) % period; };
    // Eases the blend so its slope is zero at both ends, which hides creases along the cell
    // borders. A quarter of the way across gives 0.156 instead of 0.25.
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    float a = lattice(w(x0), w(y0), seed), b = lattice(w(x0 + 1), w(y0), seed);
    float c = lattice(w(x0), w(y0 + 1), seed), d = lattice(w(x0 + 1), w(y0 + 1), seed);
    float u = s(fx), v = s(fy);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Spreads the palette evenly over 0 to 1 and blends the two nearest entries. With three colours,
// 0.75 becomes 1.5, halfway between the second and the third. The palette must not be empty.
glm::vec4 mix_palette(const std::vector<glm::vec4>& pal, float t) {
    if (pal.size() == 1) return pal[0];
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(pal.size() - 1);
    // At t = 1 the plain index would be the last entry and i + 1 would lie past the end; holding
    // it at the last pair gives a full blend to the final colour instead.
    std::size_t i = std::min(static_cast<std::size_t>(t), pal.size() - 2);
    return glm::mix(pal[i], pal[i + 1], t - static_cast<float>(i));
}
}  // namespace

Texture::Texture(int w, int h, const glm::vec4& fill) { resize(w, h, fill); }

// Overwrites the whole picture with the fill, keeping nothing of the old content. Sides below 1
// become 1, so a resized texture has at least one pixel.
void Texture::resize(int w, int h, const glm::vec4& fill) {
    width = std::max(1, w);
    height = std::max(1, h);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = to_byte(fill.r);
        rgba[i + 1] = to_byte(fill.g);
        rgba[i + 2] = to_byte(fill.b);
        rgba[i + 3] = to_byte(fill.a);
    }
    ++version;
}

glm::vec4 Texture::pixel(int x, int y) const {
    // Must come before the clamps: a default-made texture has width 0, and std::clamp is undefined
    // when its upper bound is below its lower one.
    if (rgba.empty()) return glm::vec4(0.0f);
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Leaves the version alone so that a loop over many pixels can end with a single touch().
void Texture::set_pixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
}

// The plain mean of the stored bytes, with alpha averaged like a colour and not used as a weight.
// Summed in doubles because a large picture's total passes 16.7 million, where floats stop holding
// every integer.
glm::vec4 Texture::average() const {
    glm::dvec4 sum(0.0);
    std::size_t n = rgba.size() / 4;
    if (n == 0) return glm::vec4(0.0f);
    for (std::size_t i = 0; i < rgba.size(); i += 4) sum += glm::dvec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    return glm::vec4(sum / (255.0 * static_cast<double>(n)));
}

namespace {

std::shared_ptr<Texture> make_texture(const nlohmann::json& d, const std::string& name) {
    // Always throws, so the code after a failed check can count on a valid value.
    auto bad = [](const std::string& key, const std::string& what) {
        throw std::invalid_argument("/" + key + ": " + what);
    };
    if (!d.is_object()) throw std::invalid_argument("/: expected a texture description object");
    static const std::vector<std::string> known = {"pattern", "size", "colours", "colors", "scale", "seed",
                                                   "vertical", "repeat", "smooth", "contrast"};
    // Unknown keys are refused so that a misspelt one is reported and not silently ignored.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) bad(it.key(), "unknown key");

    std::string pattern = "noise";
    if (d.contains("pattern")) {
        if (!d["pattern"].is_string()) bad("pattern", "expected a text");
        pattern = d["pattern"].get<std::string>();
    }
    static const std::vector<std::string> patterns = {"noise", "stripes", "checks", "gradient", "solid", "vignette"};
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
        bad("pattern", "unknown pattern '" + pattern + "' (noise, stripes, checks, gradient, solid, vignette)");

    int w = 64, h = 64;
    if (d.contains("size")) {
        const auto& s = d["size"];
        if (s.is_number_integer()) w = h = s.get<int>();
        else if (s.is_array() && s.size() == 2 && s[0].is_number_integer() && s[1].is_number_integer()) {
            w = s[0].get<int>();
            h = s[1].get<int>();
        } else bad("size", "expected an integer or [width, height]");
        // Generated textures are small; a huge size is a typo, not a wish.
        if (w < 1 || h < 1 || w > 2048 || h > 2048) bad("size", "each side must be 1 to 2048");
    }

    std::vector<glm::vec4> pal;
    // Either spelling works; with both present, "colours" is used and the other is ignored.
    const char* ckey = d.contains("colours") ? "colours" : d.contains("colors") ? "colors" : nullptr;
    if (ckey) {
        const auto& c = d[ckey];
        if (!c.is_array() || c.empty()) bad(ckey, "expected a list of colours");
        for (std::size_t i = 0; i < c.size(); ++i) {
            auto col = parse_colour(c[i]);
            if (!col) bad(std::string(ckey) + "/" + std::to_string(i), "expected a colour (\"#rrggbb\", [r,g,b] or a name)");
            pal.push_back(*col);
        }
    } else {
        pal = {glm::vec4(0.35f, 0.35f, 0.35f, 1), glm::vec4(0.75f, 0.75f, 0.75f, 1)};
    }

    float scale = pattern == "noise" ? 8.0f : 8.0f;
    if (d.contains("scale")) {
        if (!d["scale"].is_number() || d["scale"].get<float>() <= 0.0f || d["scale"].get<float>() > 1024.0f)
            bad("scale", "expected a number above 0 (cells across)");
        scale = d["scale"].get<float>();
    }
    // The default seed comes from the name, so one recipe under two names usually gives two
    // pictures. std::hash may differ between standard libraries; a picture that must match
    // everywhere needs its own "seed".
    std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(name) & 0xffffffu);
    if (d.contains("seed")) {
        if (!d["seed"].is_number_integer()) bad("seed", "expected an integer");
        // Negative seeds are accepted and wrap round: -1 becomes 4294967295.
        seed = static_cast<std::uint32_t>(d["seed"].get<long long>());
    }
    bool vertical = false;
    if (d.contains("vertical")) {
        if (!d["vertical"].is_boolean()) bad("vertical", "expected true or false");
        vertical = d["vertical"].get<bool>();
    }

    auto t = std::make_shared<Texture>(w, h);
    t->path = name;
    // bad() throws before the comma's right side is reached; that value only gives both branches
    // of the choice the type bool.
    if (d.contains("repeat")) t->repeat = d["repeat"].is_boolean() ? d["repeat"].get<bool>() : (bad("repeat", "expected true or false"), true);
    if (d.contains("smooth")) t->smooth = d["smooth"].is_boolean() ? d["smooth"].get<bool>() : (bad("smooth", "expected true or false"), true);

    // A whole number of cells is needed for the noise to meet itself at the edges. A scale of 2.6
    // gives 3 cells, and 0.3 would round to 0 and is raised to 1.
    int period = std::max(1, static_cast<int>(std::lround(scale)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres, so u and v stay strictly between 0 and 1 and a band or
            // cell index stays below the period.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            glm::vec4 c;
            if (pattern == "solid") {
                c = pal[0];
            } else if (pattern == "gradient") {
                c = mix_palette(pal, vertical ? v : u);
            } else if (pattern == "vignette") {
                // From the middle (first colour) out to the ellipse touching the edges (last colour),
                // so a full-screen overlay can colour the rim and leave the view clear.
                c = mix_palette(pal, glm::length(glm::vec2(u - 0.5f, v - 0.5f) * 2.0f));
            } else if (pattern == "stripes") {
                // Vertical stripes change from left to right, so they are counted along u. The
                // colours keep their order across a tiled edge only when the band count is a
                // multiple of the palette size: 8 bands suit 2 colours but not 3.
                float along = vertical ? u : v;
                int band = static_cast<int>(std::floor(along * static_cast<float>(period)));
                c = pal[static_cast<std::size_t>(band) % pal.size()];
            } else if (pattern == "checks") {
                int cx = static_cast<int>(std::floor(u * static_cast<float>(period)));
                int cy = static_cast<int>(std::floor(v * static_cast<float>(period)));
                // One step right or down raises the sum by one, so neighbouring cells take
                // successive palette entries.
                c = pal[static_cast<std::size_t>(cx + cy) % pal.size()];
            } else {  // noise: three octaves, tileable
                float n = 0.0f, amp = 0.5f, total = 0.0f;
                for (int o = 0; o < 3; ++o) {
                    // Coordinates and wrap period double together, so each octave still tiles: a
                    // scale of 8 gives 8, 16 and 32 cells. The seed shifts too, so the octaves do
                    // not share a lattice.
                    int p = period << o;
                    n += amp * value_noise(u * static_cast<float>(p), v * static_cast<float>(p), p, seed + static_cast<std::uint32_t>(o));
                    total += amp;
                    amp *= 0.5f;
                }
                // The weights 0.5, 0.25 and 0.125 add up to 0.875; dividing by that brings the sum
                // back to the full 0 to 1 range of the palette.
                c = mix_palette(pal, n / total);
            }
            t->set_pixel(x, y, c);
        }
    t->touch();
    return t;
}

// Changes whenever this file is rebuilt, so a changed generator never reads an old picture.
constexpr const char* kGenerator = __FILE__ " " __DATE__ " " __TIME__;

// Layout: width, height, repeat and smooth as four 32-bit values, then the raw pixels, so a 2 by 2
// texture takes 32 bytes. from_cache_bytes reads the same order, and the two must change together.
std::vector<std::uint8_t> cache_bytes(const Texture& t) {
    std::vector<std::uint8_t> out;
    out.reserve(16 + t.rgba.size());
    for (std::uint32_t v : {static_cast<std::uint32_t>(t.width), static_cast<std::uint32_t>(t.height),
                            std::uint32_t{t.repeat}, std::uint32_t{t.smooth}})
        put_u32(out, v);
    out.insert(out.end(), t.rgba.begin(), t.rgba.end());
    return out;
}

std::shared_ptr<Texture> from_cache_bytes(const std::vector<std::uint8_t>& in, const std::string& name) {
    std::size_t at = 0;
    std::uint32_t w = 0, h = 0, repeat = 0, smooth = 0;
    if (!get_u32(in, at, w) || !get_u32(in, at, h) || !get_u32(in, at, repeat) || !get_u32(in, at, smooth)) return nullptr;
    // The rest must match the stated size exactly, so a cut-off or overlong entry gives nullptr
    // and the caller generates the picture afresh. The side limit is tested before the product is
    // used, which keeps it small.
    if (w == 0 || h == 0 || w > 8192 || h > 8192 || in.size() - at != static_cast<std::size_t>(w) * h * 4) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width = static_cast<int>(w);
    t->height = static_cast<int>(h);
    t->repeat = repeat != 0;
    t->smooth = smooth != 0;
    t->rgba.assign(in.begin() + static_cast<std::ptrdiff_t>(at), in.end());
    t->path = name;
    return t;
}

}  // namespace

// The name is part of the recipe because the default seed depends on it. A description that is not
// an object gets an empty recipe, which skips the cache and lets make_texture report the error. An
// invalid one throws before anything is written.
std::shared_ptr<Texture> generate_texture(const nlohmann::json& d, const std::string& name) {
    const std::string recipe = d.is_object() ? name + "\n" + d.dump() : std::string();
    if (!recipe.empty())
        if (auto bytes = read_generated("texture", kGenerator, recipe))
            if (auto t = from_cache_bytes(*bytes, name)) return t;
    std::shared_ptr<Texture> t = make_texture(d, name);
    if (!recipe.empty()) write_generated("texture", kGenerator, recipe, cache_bytes(*t));
    return t;
}

// For "checks_red_white" the recipe becomes checks with red and white, in name order. If several
// pattern words occur the last one wins, and words that are neither pattern nor colour are passed
// over.
std::shared_ptr<Texture> generate_named_texture(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // Split on anything that is not a letter or digit.
    std::vector<std::string> words;
    std::string cur;
    for (char ch : n) {
        // A moved-from string is valid but its content is unspecified, so it is cleared before the
        // next word is gathered.
        if (std::isalnum(static_cast<unsigned char>(ch))) cur += ch;
        else if (!cur.empty()) words.push_back(std::move(cur)), cur.clear();
    }
    // The last word has no separator after it to push it in the loop.
    if (!cur.empty()) words.push_back(cur);

    nlohmann::json d = {{"pattern", "noise"}};
    nlohmann::json colours = nlohmann::json::array();
    for (const auto& w : words) {
        if (w == "noise" || w == "stripes" || w == "checks" || w == "gradient" || w == "solid") d["pattern"] = w;
        else if (w == "stripe" || w == "striped") d["pattern"] = "stripes";
        else if (w == "check" || w == "checker" || w == "checkered") d["pattern"] = "checks";
        else if (auto c = named_colour(w)) colours.push_back(nlohmann::json::array({c->r, c->g, c->b, c->a}));
    }
    if (colours.empty()) {
        // No colour word: a muted colour from the name, so different names look different.
        std::size_t h = std::hash<std::string>{}(n);
        // Each channel takes its own byte of the hash, mapped to 0.3 to 0.7. The hash is of the
        // lower-case name, so case does not change this colour, though the seed still comes from
        // the name as given.
        float r = 0.3f + 0.4f * static_cast<float>(h & 0xff) / 255.0f;
        float g = 0.3f + 0.4f * static_cast<float>((h >> 8) & 0xff) / 255.0f;
        float b = 0.3f + 0.4f * static_cast<float>((h >> 16) & 0xff) / 255.0f;
        colours.push_back({r, g, b, 1.0f});
    }
    if (colours.size() == 1) {
        // Noise needs two tones: the colour and a darker one.
        nlohmann::json dark = colours[0];
        // Only red, green and blue are darkened; alpha keeps its value.
        for (int i = 0; i < 3; ++i) dark[i] = dark[i].get<float>() * 0.6f;
        // Checks and stripes pair a single colour with white, so "stripes_red" is red and white.
        // For noise the darker tone goes first, so low noise values come out dark.
        if (d["pattern"] == "checks" || d["pattern"] == "stripes") colours.push_back({1.0f, 1.0f, 1.0f, 1.0f});
        else colours.insert(colours.begin(), dark);
    }
    d["colours"] = colours;
    return generate_texture(d, name);
}

}  // namespace tf
