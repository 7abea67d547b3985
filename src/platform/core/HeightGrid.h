#pragma once
// Terrain heights kept in their own file under assets/ (`heights/NAME.json`), so a level's drawn
// height field and its collider read one copy: the file is loaded once per run and shared like any
// other asset. Rows run along Z, each a list of `columns` heights along X:
//   {"columns": 3, "rows": 2, "heights": [[0, 1, 0], [0, 2, 0]]}
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace tf {

struct HeightGrid {
    std::string path;
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;  // row by row: heights[row * columns + column]

    // Checks a heights file's content; throws SceneError naming `file` and the JSON pointer.
    static std::shared_ptr<HeightGrid> from_json(const json& d, const std::string& file);
};

// The heights of a grid field: a list of numbers written in the scene, or a heights file named by
// its path ("heights/level_1"), whose columns and rows come with it.
class HeightSamples {
public:
    HeightSamples() = default;
    HeightSamples(std::vector<float> values) : inline_(std::move(values)) {}
    HeightSamples(std::initializer_list<float> values) : inline_(values) {}
    explicit HeightSamples(std::shared_ptr<const HeightGrid> grid) : grid_(std::move(grid)) {}

    const std::vector<float>& values() const { return grid_ ? grid_->heights : inline_; }
    std::size_t size() const { return values().size(); }
    // The shared file, or null for heights written inline.
    const std::shared_ptr<const HeightGrid>& grid() const { return grid_; }

private:
    std::vector<float> inline_;
    std::shared_ptr<const HeightGrid> grid_;
};

template <>
struct FieldTraits<HeightSamples> {
    static constexpr const char* kind = "heights";
    static void read(HeightSamples& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const HeightSamples& h);   // the file's path, or the list
    static bool set(HeightSamples& out, const Value& v);  // a path loads that file; a list is inline
};

}  // namespace tf
