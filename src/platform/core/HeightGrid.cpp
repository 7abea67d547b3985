/*
 * Loads grids of heights as shared assets and connects them to registered fields. The loader finds
 * the file, reads its text and asks the generated-asset cache for a binary copy; on a miss it
 * parses and validates the JSON, then stores the result for later runs. A field takes either a
 * plain list of numbers, which it holds itself, or an asset path, which leads through the loader
 * to a grid.
 */
#include "platform/core/HeightGrid.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/GeneratedCache.h"
#include "platform/core/Engine.h"

namespace tf {

// Builds a grid row by row, so the height at row r, column c has index r * columns + c: with 3
// columns, row 1, column 2 is index 5. Any departure from the expected form throws a SceneError
// pointing at the offending element.
std::shared_ptr<HeightGrid> HeightGrid::from_json(const json& d, const std::string& file) {
    if (!d.is_object()) throw SceneError(file, "", "expected {\"columns\": C, \"rows\": R, \"heights\": [[...], ...]}");
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "columns" && it.key() != "rows" && it.key() != "heights")
            throw SceneError(file, "/" + it.key(), "unknown key '" + it.key() + "' (columns, rows, heights)");
    // Presence is tested first because indexing a const json object with a missing key is not
    // allowed. The upper bound keeps a grid to 4096 * 4096 = 16777216 heights, a count that still
    // fits an int.
    auto count = [&](const char* key) {
        if (!d.contains(key) || !d[key].is_number_integer() || d[key].get<long long>() < 2 || d[key].get<long long>() > 4096)
            throw SceneError(file, std::string("/") + key, "expected a whole number from 2 to 4096");
        return d[key].get<int>();
    };
    auto g = std::make_shared<HeightGrid>();
    g->columns = count("columns");
    g->rows = count("rows");
    if (!d.contains("heights") || !d["heights"].is_array())
        throw SceneError(file, "/heights", "expected a list of rows, each a list of heights");
    const json& rows = d["heights"];
    if (rows.size() != static_cast<std::size_t>(g->rows))
        throw SceneError(file, "/heights", "expected " + std::to_string(g->rows) + " rows, got " + std::to_string(rows.size()));
    g->heights.reserve(static_cast<std::size_t>(g->columns) * g->rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string at = "/heights/" + std::to_string(r);
        if (!rows[r].is_array() || rows[r].size() != static_cast<std::size_t>(g->columns))
            throw SceneError(file, at, "expected a row of " + std::to_string(g->columns) + " heights, got " +
                                           (rows[r].is_array() ? std::to_string(rows[r].size()) : json_kind(rows[r])));
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const json& h = rows[r][c];
            if (!h.is_number() || !std::isfinite(h.get<double>()))
                throw SceneError(file, at + "/" + std::to_string(c), "expected a number, got " + json_kind(h));
            g->heights.push_back(h.get<float>());
        }
    }
    return g;
}

namespace {

// The date and time change when this file is recompiled, so grids cached by an earlier build are
// no longer found.
constexpr const char* kGenerator = __FILE__ " " __DATE__ " " __TIME__;

// Two 32-bit counts followed by the raw floats: a grid of 3 columns and 2 rows takes 8 + 24 = 32
// bytes. from_cache_bytes must read this same layout.
std::vector<std::uint8_t> cache_bytes(const HeightGrid& g) {
    std::vector<std::uint8_t> out;
    put_u32(out, static_cast<std::uint32_t>(g.columns));
    put_u32(out, static_cast<std::uint32_t>(g.rows));
    const std::size_t at = out.size();
    out.resize(at + g.heights.size() * sizeof(float));
    std::memcpy(out.data() + at, g.heights.data(), g.heights.size() * sizeof(float));
    return out;
}

// Both counts are range-checked before they are multiplied, and the remaining bytes must match
// their product exactly, so the copy below can't run past either buffer. Null tells load_heights
// to parse the text instead.
std::shared_ptr<HeightGrid> from_cache_bytes(const std::vector<std::uint8_t>& in) {
    std::size_t at = 0;
    std::uint32_t columns = 0, rows = 0;
    if (!get_u32(in, at, columns) || !get_u32(in, at, rows) || columns < 2 || rows < 2 || columns > 4096 || rows > 4096 ||
        in.size() - at != static_cast<std::size_t>(columns) * rows * sizeof(float))
        return nullptr;
    auto g = std::make_shared<HeightGrid>();
    g->columns = static_cast<int>(columns);
    g->rows = static_cast<int>(rows);
    g->heights.resize(static_cast<std::size_t>(columns) * rows);
    std::memcpy(g->heights.data(), in.data() + at, g->heights.size() * sizeof(float));
    return g;
}

std::shared_ptr<void> load_heights(Assets& a, const std::string& path) {
    std::error_code ec;
    // The path is tried as written first; ".json" is added only when that names no regular file.
    std::string file = std::filesystem::is_regular_file(a.resolve(path), ec) ? path : path + ".json";
    if (!std::filesystem::is_regular_file(a.resolve(file), ec)) throw SceneError(file, "", "no such heights file");
    // A level's ground is thousands of numbers, and reading them from text was a sixth of the
    // first load; the cache of generated assets keeps the grid under the file's whole text, so an
    // edited file is a miss. Only a file that read cleanly is kept: a bad one fails every time.
    const std::string text = a.read_text(file);
    std::shared_ptr<HeightGrid> g;
    // A payload that doesn't decode leaves `g` null, so the grid is rebuilt from the text and the
    // cache entry is written again.
    if (auto bytes = read_generated("heights", kGenerator, text)) g = from_cache_bytes(*bytes);
    if (!g) {
        g = HeightGrid::from_json(Assets::parse_json(text, file), file);
        write_generated("heights", kGenerator, text, cache_bytes(*g));
    }
    // Set on both routes, since the cached bytes don't contain it. It is the path as requested,
    // without an added ".json", so a field reads back the text it was given.
    g->path = path;
    return g;
}

// Initialising this constant registers the loader before any scene asks for a "heights" asset by
// name.
[[maybe_unused]] const bool height_grid_registered = [] {
    Assets::register_kind("heights", load_heights);
    return true;
}();

}  // namespace

void FieldTraits<HeightSamples>::read(HeightSamples& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (j.is_array()) {
        std::vector<float> v;
        FieldTraits<std::vector<float>>::read(v, j, ctx, ptr);
        out = HeightSamples(std::move(v));
        return;
    }
    // The cast from an untyped pointer relies on the loader registered under "heights" producing a
    // HeightGrid.
    out = HeightSamples(std::static_pointer_cast<const HeightGrid>(ctx.asset("heights", j, ptr)));
}

// Gives the path for a grid and the numbers for an inline list; `set` accepts both forms.
Value FieldTraits<HeightSamples>::get(const HeightSamples& h) {
    if (h.grid()) return Value(h.grid()->path);
    return FieldTraits<std::vector<float>>::get(h.values());
}

// The new value is built completely before it is assigned, so `out` keeps its old samples whenever
// this returns false.
bool FieldTraits<HeightSamples>::set(HeightSamples& out, const Value& v) {
    if (v.is_text()) {
        Engine* e = engine_if_running();
        // A path can only be looked up through a running engine's assets, whereas a list of
        // numbers needs no engine.
        if (!e || e->assets().resolve(v.text()).empty()) return false;
        try {
            out = HeightSamples(e->assets().get<const HeightGrid>("heights", v.text()));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    std::vector<float> values;
    if (!FieldTraits<std::vector<float>>::set(values, v)) return false;
    out = HeightSamples(std::move(values));
    return true;
}

}  // namespace tf
