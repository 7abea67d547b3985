#pragma once
// A text label with inline tags: <b>bold</b>, <color=#ff0000>red</color> (also colour names and
// #rrggbbaa) and <size=40>big</size>. Tags nest; an unknown tag, or a closing tag that closes nothing
// open, is shown as written; a tag left open lasts to the end of the text.
#include <string>
#include <vector>

#include "platform/ui/Text.h"

namespace tf {

// A stretch of text with one look.
struct TextRun {
    std::string text;
    bool bold = false;
    glm::vec4 colour{1.0f};
    float font_size = 32.0f;
};

class RichText : public Text {
public:
    // The text split into runs, starting from the label's own colour, size and boldness.
    std::vector<TextRun> runs() const;
    // The text without its tags.
    std::string plain_text() const;
};

// Parses tagged text into runs (exposed for the renderer and tests).
std::vector<TextRun> parse_rich_text(const std::string& text, const TextRun& base);

}  // namespace tf
