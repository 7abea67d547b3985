/*
 * Splits a tagged string into runs of text that share one look. The parser scans once, keeping a
 * stack of looks with the base at the bottom and a parallel list of open tag names. Text collected
 * under one look is flushed into a run just before the look changes, and a tag that is not
 * accepted falls through as plain characters. The label's runs and its plain text come from this
 * same parse, so they agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <charconv>

#include "platform/looks/Colour.h"

namespace tf {

namespace {

struct Tag {
    enum Kind { bold, colour, size } kind;
    std::size_t open_at;  // index in the text of the tag's '<'
};

// Reads "<b>", "<color=...>", "<size=...>" or a closing tag at `i`; false when it is not one.
bool read_tag(const std::string& s, std::size_t i, std::string& name, std::string& arg, bool& closing, std::size_t& end) {
    std::size_t close = s.find('>', i);
    if (close == std::string::npos) return false;
    std::string body = s.substr(i + 1, close - i - 1);
    closing = !body.empty() && body[0] == '/';
    if (closing) body.erase(0, 1);
    auto eq = body.find('=');
    name = body.substr(0, eq);
    arg = eq == std::string::npos ? std::string() : body.substr(eq + 1);
    if (arg.size() >= 2 && (arg.front() == '"' || arg.front() == '\'') && arg.back() == arg.front())
        arg = arg.substr(1, arg.size() - 2);
    // Folding the spellings together here lets <colour=red> be closed by </color>.
    if (name == "colour") name = "color";
    if (name != "b" && name != "color" && name != "size") return false;
    if (closing && eq != std::string::npos) return false;
    end = close + 1;
    return true;
}

}  // namespace

std::vector<TextRun> parse_rich_text(const std::string& text, const TextRun& base) {
    std::vector<TextRun> runs;
    // Holds one entry more than `open`, so back() is valid even with no tag open.
    std::vector<TextRun> stack{base};
    std::vector<std::string> open;  // names of the open tags, innermost last
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r = stack.back();
        r.text = std::move(current);
        current.clear();
        // Neighbours with the same look merge: with a plain base, "a<b></b>b" gives one run "ab".
        if (!runs.empty() && runs.back().bold == r.bold && runs.back().colour == r.colour && runs.back().font_size == r.font_size)
            runs.back().text += r.text;
        else
            runs.push_back(std::move(r));
    };
    for (std::size_t i = 0; i < text.size();) {
        std::string name, arg;
        bool closing = false;
        std::size_t end = 0;
        if (text[i] == '<' && read_tag(text, i, name, arg, closing, end)) {
            if (closing) {
                // Only the innermost tag can close: in "<b><size=40>x</b>" the "</b>" is shown as
                // text.
                if (!open.empty() && open.back() == name) {
                    flush();
                    open.pop_back();
                    stack.pop_back();
                    i = end;
                    continue;
                }
            } else {
                TextRun next = stack.back();
                bool ok = true;
                if (name == "b") {
                    next.bold = true;
                } else if (name == "color") {
                    auto c = parse_colour(nlohmann::json(arg));
                    ok = c.has_value();
                    if (ok) next.colour = *c;
                } else {
                    float v = 0.0f;
                    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
                    // The whole argument must be a positive number; "40px" stops at the 'p' and is
                    // refused.
                    ok = ec == std::errc() && p == arg.data() + arg.size() && v > 0.0f;
                    next.font_size = v;
                }
                if (ok) {
                    flush();
                    stack.push_back(next);
                    open.push_back(name);
                    i = end;
                    continue;
                }
            }
        }
        // Only one character is taken, so in "<<b>x" the tag at index 1 is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::vector<TextRun> RichText::runs() const {
    TextRun base;
    base.bold = bold;
    base.colour = colour;
    base.font_size = font_size;
    return parse_rich_text(text, base);
}

std::string RichText::plain_text() const {
    std::string s;
    for (const TextRun& r : runs()) s += r.text;
    return s;
}

}  // namespace tf
