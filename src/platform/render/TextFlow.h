#pragma once
// Lays text runs out in a rectangle: words flow left to right and wrap at the width, "\n" breaks a
// line, each line is aligned on its own and the block is aligned vertically. Measuring is passed
// in, so the layout is the same whatever draws the glyphs (and tests need no font).
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/RichText.h"
#include "platform/ui/UiTypes.h"

namespace tf {

struct PlacedText {
    std::string text;
    glm::vec2 position{0.0f};  // top-left of the piece, in the rectangle's units
    bool bold = false;
    glm::vec4 colour{1.0f};
    float font_size = 0.0f;
};

// Width of `text` in one look.
using MeasureText = std::function<float(std::string_view text, bool bold, float font_size)>;

// The layout for callers that flow text every frame: the pieces and their strings stay allocated
// between calls, so once they have grown flowing allocates nothing. The result lasts until the
// next call.
class TextFlow {
public:
    TextFlow();  // room for a busy screen's labels, so that text appearing in play takes no heap
    std::span<const PlacedText> flow(std::span<const TextRun> runs, const UiRect& rect, HAlign align, VAlign valign,
                                     bool wrap, const MeasureText& measure, float line_spacing = 1.15f);

private:
    struct Line {
        std::size_t begin = 0, end = 0;  // its pieces in pieces_
        float width = 0.0f;
        float height = 0.0f;
    };
    PlacedText& next_piece();

    std::vector<PlacedText> pieces_;  // never shrinks; used_ of them are this call's
    std::size_t used_ = 0;
    std::vector<Line> lines_;
};

std::vector<PlacedText> flow_text(const std::vector<TextRun>& runs, const UiRect& rect, HAlign align, VAlign valign,
                                  bool wrap, const MeasureText& measure, float line_spacing = 1.15f);

}  // namespace tf
