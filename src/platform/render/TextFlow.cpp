#include "platform/render/TextFlow.h"

#include <algorithm>

namespace tf {
namespace {

struct Line {
    std::vector<PlacedText> pieces;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace

std::vector<PlacedText> flow_text(const std::vector<TextRun>& runs, const UiRect& rect, HAlign align, VAlign valign,
                                  bool wrap, const MeasureText& measure, float line_spacing) {
    std::vector<Line> lines(1);
    auto new_line = [&] { lines.emplace_back(); };
    for (const TextRun& run : runs) {
        if (run.font_size <= 0.0f) continue;
        lines.back().height = std::max(lines.back().height, run.font_size);
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                new_line();
                lines.back().height = run.font_size;
                ++i;
                continue;
            }
            // A word and the spaces after it move together; a line never starts with spaces it
            // inherited from a wrap.
            std::size_t end = run.text.find_first_of(" \n", i);
            if (end == std::string::npos) end = run.text.size();
            std::size_t spaces_end = run.text.find_first_not_of(' ', end);
            if (spaces_end == std::string::npos) spaces_end = run.text.size();
            std::string word = run.text.substr(i, end - i);
            std::string spaces = run.text.substr(end, spaces_end - end);
            float w = measure(word, run.bold, run.font_size);
            Line* line = &lines.back();
            if (wrap && !line->pieces.empty() && line->width + w > rect.size.x + 0.01f) {
                new_line();
                line = &lines.back();
                line->height = run.font_size;
            }
            std::string text = word + spaces;
            if (!text.empty()) {
                // Pieces of one run on one line join, so a sentence is one draw.
                PlacedText* last = line->pieces.empty() ? nullptr : &line->pieces.back();
                if (last && last->bold == run.bold && last->colour == run.colour && last->font_size == run.font_size &&
                    last->position.y < 0.0f)
                    last->text += text;
                else
                    line->pieces.push_back({text, glm::vec2(line->width, -1.0f), run.bold, run.colour, run.font_size});
                line->width += w + (spaces.empty() ? 0.0f : measure(spaces, run.bold, run.font_size));
                line->height = std::max(line->height, run.font_size);
            }
            i = spaces_end;
        }
    }
    // Trailing spaces do not count for alignment.
    for (Line& l : lines) {
        if (l.pieces.empty()) continue;
        PlacedText& last = l.pieces.back();
        std::size_t keep = last.text.find_last_not_of(' ');
        std::string trimmed = keep == std::string::npos ? "" : last.text.substr(0, keep + 1);
        l.width -= measure(last.text, last.bold, last.font_size) - measure(trimmed, last.bold, last.font_size);
        last.text = trimmed;
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) total += lines[i].height * (i + 1 < lines.size() ? line_spacing : 1.0f);
    float y = rect.min.y;
    if (valign == VAlign::middle) y += (rect.size.y - total) * 0.5f;
    else if (valign == VAlign::bottom) y += rect.size.y - total;

    std::vector<PlacedText> out;
    for (Line& l : lines) {
        float x = rect.min.x;
        if (align == HAlign::center) x += (rect.size.x - l.width) * 0.5f;
        else if (align == HAlign::right) x += rect.size.x - l.width;
        for (PlacedText& p : l.pieces) {
            if (p.text.empty()) continue;
            // Smaller runs sit on the line's baseline rather than its top.
            p.position = {x + p.position.x, y + (l.height - p.font_size) * 0.8f};
            out.push_back(std::move(p));
        }
        y += l.height * line_spacing;
    }
    return out;
}

}  // namespace tf
