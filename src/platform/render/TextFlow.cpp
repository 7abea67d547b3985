/*
 * Breaks styled runs into words, gathers them into lines and gives each piece of text its final
 * place. A first pass fills pieces_ with x offsets from the line's start, while lines_ records
 * which consecutive pieces belong to each line. A second trims trailing spaces and corrects the
 * widths. Only then are the widths and total height known, so a last pass turns the offsets into
 * positions and closes the gaps left by emptied pieces.
 */
#include "platform/render/TextFlow.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tf {

TextFlow::TextFlow() {
    constexpr std::size_t kPieces = 64, kPieceText = 64, kLines = 32;
    // Resized rather than reserved: the pieces must exist for their strings to hold memory of
    // their own.
    pieces_.resize(kPieces);
    for (PlacedText& p : pieces_) p.text.reserve(kPieceText);
    lines_.reserve(kLines);
}

// A reused slot still holds an earlier call's text and look, so the caller overwrites every field.
// Growing may move pieces_, which ends references taken before.
PlacedText& TextFlow::next_piece() {
    if (used_ == pieces_.size()) pieces_.emplace_back();
    return pieces_[used_++];
}

std::span<const PlacedText> TextFlow::flow(std::span<const TextRun> runs, const UiRect& rect, HAlign align, VAlign valign,
                                           bool wrap, const MeasureText& measure, float line_spacing) {
    used_ = 0;
    lines_.clear();
    lines_.push_back({});
    auto new_line = [&](float height) { lines_.push_back({used_, used_, 0.0f, height}); };
    for (const TextRun& run : runs) {
        // A run without a positive size adds nothing, not even its line breaks.
        if (run.font_size <= 0.0f) continue;
        const std::string_view text = run.text;
        lines_.back().height = std::max(lines_.back().height, run.font_size);
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                // The new line starts at this run's height, so a blank line still takes up room.
                new_line(run.font_size);
                ++i;
                continue;
            }
            // A word and the spaces after it move together; a line never starts with spaces it
            // inherited from a wrap.
            std::size_t end = text.find_first_of(" \n", i);
            if (end == std::string_view::npos) end = text.size();
            std::size_t spaces_end = text.find_first_not_of(' ', end);
            if (spaces_end == std::string_view::npos) spaces_end = text.size();
            const std::string_view word = text.substr(i, end - i);
            const std::string_view spaces = text.substr(end, spaces_end - end);
            const float w = measure(word, run.bold, run.font_size);
            // The word's own trailing spaces are left out of the test: at width 100, a line at 60
            // still takes a word of 40. A word too wide for the rectangle stays on an empty line
            // and overflows, rather than leaving a blank line above it.
            if (wrap && lines_.back().end > lines_.back().begin && lines_.back().width + w > rect.size.x + 0.01f)
                new_line(run.font_size);
            Line& line = lines_.back();
            const std::string_view piece = text.substr(i, spaces_end - i);  // the word and its spaces
            if (!piece.empty()) {
                // Pieces of one look on one line join, so a sentence is one draw.
                PlacedText* last = line.end > line.begin ? &pieces_[line.end - 1] : nullptr;
                if (last && last->bold == run.bold && last->colour == run.colour && last->font_size == run.font_size) {
                    last->text.append(piece);
                } else {
                    PlacedText& p = next_piece();
                    p.text.assign(piece);
                    // Still relative to the line's start; alignment is added in the last pass.
                    p.position = glm::vec2(line.width, 0.0f);
                    p.bold = run.bold;
                    p.colour = run.colour;
                    p.font_size = run.font_size;
                    line.end = used_;
                }
                line.width += w + (spaces.empty() ? 0.0f : measure(spaces, run.bold, run.font_size));
                line.height = std::max(line.height, run.font_size);
            }
            i = spaces_end;
        }
    }
    // Trailing spaces do not count for alignment.
    for (Line& l : lines_) {
        if (l.end == l.begin) continue;
        PlacedText& last = pieces_[l.end - 1];
        const std::size_t keep = last.text.find_last_not_of(' ');
        const std::size_t kept = keep == std::string::npos ? 0 : keep + 1;
        const std::string_view all = last.text;
        // Both measurements view last.text, so they must come before the resize.
        l.width -= measure(all, last.bold, last.font_size) - measure(all.substr(0, kept), last.bold, last.font_size);
        last.text.resize(kept);
    }
    float total = 0.0f;
    // Spacing applies between lines, not after the last: two lines of 20 at 1.15 total 23 + 20 =
    // 43.
    for (std::size_t i = 0; i < lines_.size(); ++i) total += lines_[i].height * (i + 1 < lines_.size() ? line_spacing : 1.0f);
    float y = rect.min.y;
    if (valign == VAlign::middle) y += (rect.size.y - total) * 0.5f;
    else if (valign == VAlign::bottom) y += rect.size.y - total;

    // Empty pieces drop out; the kept ones close up by swapping, so every string keeps its memory.
    std::size_t out = 0;
    for (const Line& l : lines_) {
        float x = rect.min.x;
        if (align == HAlign::center) x += (rect.size.x - l.width) * 0.5f;
        else if (align == HAlign::right) x += rect.size.x - l.width;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            PlacedText& p = pieces_[k];
            if (p.text.empty()) continue;
            // Smaller runs sit on the line's baseline rather than its top.
            p.position = {x + p.position.x, y + (l.height - p.font_size) * 0.8f};
            // out never passes k, so the swap only moves an emptied piece back and later lines'
            // indices stay valid.
            if (out != k) std::swap(pieces_[out], p);
            ++out;
        }
        y += l.height * line_spacing;
    }
    return {pieces_.data(), out};
}

std::vector<PlacedText> flow_text(const std::vector<TextRun>& runs, const UiRect& rect, HAlign align, VAlign valign,
                                  bool wrap, const MeasureText& measure, float line_spacing) {
    TextFlow flow;
    // The span points into the local flow, so its pieces are copied out before that is destroyed.
    std::span<const PlacedText> placed = flow.flow(runs, rect, align, valign, wrap, measure, line_spacing);
    return {placed.begin(), placed.end()};
}

}  // namespace tf
