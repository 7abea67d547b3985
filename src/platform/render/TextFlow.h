#pragma once
// Lays text runs out in a rectangle: words flow left to right and wrap at the width, "\n" breaks a
// line, each line is aligned on its own and the block is aligned vertically. Measuring is passed
// in, so the layout is the same whatever draws the glyphs (and tests need no font).
#include <functional>
#include <string>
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
using MeasureText = std::function<float(const std::string& text, bool bold, float font_size)>;

std::vector<PlacedText> flow_text(const std::vector<TextRun>& runs, const UiRect& rect, HAlign align, VAlign valign,
                                  bool wrap, const MeasureText& measure, float line_spacing = 1.15f);

}  // namespace tf
