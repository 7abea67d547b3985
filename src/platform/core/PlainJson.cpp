/*
 * Reads a limited form of JSON in one forward pass straight into the library's value. document()
 * calls value(), which picks a reader by the first character; object() and array() call value()
 * again for their contents. Each reader leaves p_ just past what it read, and the first false ends
 * the whole read. False does not mean the text is invalid, since some valid JSON is declined too,
 * and `out` may then be partly filled.
 */
#include "platform/core/PlainJson.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace tf {
namespace {

using json = nlohmann::json;

// Good for one document: neither the position nor the depth is reset. The text is not copied, so
// it must outlive the reader.
class PlainReader {
public:
    PlainReader(std::string_view text, int max_depth)
        : p_(text.data()), end_(text.data() + text.size()), max_depth_(max_depth) {}

    bool document(json& out) {
        skip_space();
        if (!value(out)) return false;
        skip_space();
        // Anything but space after the value is refused, so "1 2" fails.
        return p_ == end_;
    }

private:
    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Expects space to be skipped already. Characters that start no value fall through to
    // number(), which refuses them; that is how "[1,]" fails at the bracket.
    bool value(json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out);
            case '[': return array(out);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return literal("true", out, json(true));
            case 'f': return literal("false", out, json(false));
            case 'n': return literal("null", out, json(nullptr));
            default: return number(out);
        }
    }

    bool literal(std::string_view word, json& out, json v) {
        // The length is checked first so the view never reaches past the end of the text.
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        out = std::move(v);
        return true;
    }

    // Compares before counting: with max_depth 2, "[[1]]" is read and a third bracket is refused.
    // Failure paths leave depth_ raised, which is harmless as reading stops there.
    bool enter() { return depth_++ < max_depth_; }

    bool object(json& out) {
        if (!enter()) return false;
        ++p_;
        out = json::object();
        auto& obj = out.get_ref<json::object_t&>();
        skip_space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return true;
        }
        std::string key;
        for (;;) {
            skip_space();
            // After a comma the loop comes back here and needs a quote, so a trailing comma is
            // refused.
            if (p_ == end_ || *p_ != '"' || !string(key)) return false;
            skip_space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skip_space();
            // A repeated key keeps its last value, as the library's tree builder does.
            if (!value(obj[key])) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            --depth_;
            return true;
        }
    }

    bool array(json& out) {
        if (!enter()) return false;
        ++p_;
        out = json::array();
        auto& arr = out.get_ref<json::array_t&>();
        skip_space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            skip_space();
            // The element is added as null and filled in place. The reference holds because `arr`
            // does not grow again until value() returns.
            if (!value(arr.emplace_back())) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            --depth_;
            return true;
        }
    }

    // At the opening quote. Control characters, bytes past ASCII and "\u" escapes are declined.
    bool string(std::string& out) {
        ++p_;
        out.clear();
        // Start of the stretch not yet copied. Plain characters are appended in one go at an
        // escape or the closing quote: a\nb is added as "a", the newline, then "b".
        const char* run = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
            }
            // Steps past the escape letter, so the next stretch begins after it.
            run = ++p_;
        }
        return false;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number grammar; the kinds follow the library: a whole number is unsigned unless it
    // has a minus sign, and one that does not fit (which the library reads as a double) is declined.
    bool number(json& out) {
        const char* start = p_;
        bool negative = false, whole = true;
        if (p_ != end_ && *p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || !digit(*p_)) return false;
        // A leading zero stands alone: in "01" the number ends after 0, and the caller then
        // refuses the 1.
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && digit(*p_)) ++p_;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        // The grammar is settled by now, so from_chars can fail only on range. 5 becomes unsigned,
        // -5 signed, and 5.0 or 5e0 a double; 18446744073709551616, one past the unsigned limit,
        // is refused.
        if (whole && negative) {
            std::int64_t v = 0;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else if (whole) {
            std::uint64_t v = 0;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else {
            double v = 0.0;
            auto r = std::from_chars(start, p_, v);
            // A double out of range, such as 1e999, is refused as well.
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        }
        return true;
    }

    const char* p_;
    const char* end_;
    const int max_depth_;
    // Containers open at this point; object() and array() lower it when they close.
    int depth_ = 0;
};

}  // namespace

bool read_plain_json(std::string_view text, int max_depth, nlohmann::json& out) {
    return PlainReader(text, max_depth).document(out);
}

}  // namespace tf
