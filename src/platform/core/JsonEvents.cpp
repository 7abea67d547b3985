/*
 * Records the parser's callbacks as a flat event list and reads values back by jumping through it.
 * A key is directly followed by its value, and each value's `end` is the index after it, so a
 * reader can step over a whole subtree at once. For {"a":[1,2]} the events are object (end 5), key
 * (end 2), list (end 5), 1 (end 4) and 2 (end 5). Nodes hold only a pointer to the document and an
 * index, so the document must outlive them and stay where it is.
 */
#include "platform/core/JsonEvents.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Reflection.h"

namespace tf {

// The handler the library's parser calls: appends one event per value and key.
class JsonRecorder {
public:
    using Kind = JsonEvents::Kind;
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    JsonRecorder(JsonEvents& out, const std::string& relative) : out_(out), relative_(relative) {}

    bool null() {
        value(Kind::null);
        return true;
    }
    bool boolean(bool v) {
        value(Kind::boolean).b = v;
        return true;
    }
    bool number_integer(number_integer_t v) {
        value(Kind::integer).i = v;
        return true;
    }
    bool number_unsigned(number_unsigned_t v) {
        value(Kind::unsigned_integer).u = v;
        return true;
    }
    bool number_float(number_float_t v, const string_t&) {
        value(Kind::number).d = v;
        return true;
    }
    bool string(string_t& s) {
        text(value(Kind::text), s);
        return true;
    }
    bool binary(binary_t&) {  // only the binary formats have these
        value(Kind::null);
        return true;
    }
    bool key(string_t& k) {
        // Counted before push(), which may move the events; that is also why open containers are
        // remembered by index and not by reference.
        ++out_.events_[open_.back()].count;
        auto& e = push(Kind::key);
        e.end = static_cast<std::uint32_t>(out_.events_.size());
        text(e, k);
        return true;
    }
    bool start_object(std::size_t) { return open(Kind::object); }
    bool end_object() {
        close();
        // Runs after close(), because the walk over the keys needs the object's final `end`.
        shadow_repeated_keys(open_closed_);
        return true;
    }
    bool start_array(std::size_t) { return open(Kind::array); }
    bool end_array() {
        close();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        // Thrown with its own type, so parsing stops here and no half-filled document is returned.
        throw ex;
    }

private:
    JsonEvents::Event& push(Kind kind) {
        auto& e = out_.events_.emplace_back();
        e.kind = kind;
        return e;
    }
    // A value counts as an element of the list it is in (an object counts its keys instead).
    JsonEvents::Event& value(Kind kind) {
        if (!open_.empty() && out_.events_[open_.back()].kind == Kind::array) ++out_.events_[open_.back()].count;
        auto& e = push(kind);
        // Final for a plain value. For a container it is only a placeholder until close() sets it
        // past the contents.
        e.end = static_cast<std::uint32_t>(out_.events_.size());
        return e;
    }
    // `e` refers into the event list, so nothing may be pushed between making the event and this
    // call. The text itself is found by offset, as chars_ may move while it grows.
    void text(JsonEvents::Event& e, const std::string& s) {
        e.text = static_cast<std::uint32_t>(out_.chars_.size());
        e.count = static_cast<std::uint32_t>(s.size());
        out_.chars_ += s;
    }
    bool open(Kind kind) {
        // Readers of values (messages quoting one among them) recurse: the nesting is bounded here,
        // before anything walks it.
        if (open_.size() >= static_cast<std::size_t>(Assets::kMaxJsonDepth))
            throw SceneError(relative_, "/",
                             "values are nested more than " + std::to_string(Assets::kMaxJsonDepth) + " levels deep");
        // Must come before the push onto open_, since value() counts the new container in its
        // parent, which is still the innermost open one.
        value(kind);
        open_.push_back(static_cast<std::uint32_t>(out_.events_.size() - 1));
        return true;
    }
    void close() {
        open_closed_ = open_.back();
        open_.pop_back();
        out_.events_[open_closed_].end = static_cast<std::uint32_t>(out_.events_.size());
    }
    // The library's tree keeps the last value of a repeated key; so does a reader of the events.
    void shadow_repeated_keys(std::uint32_t object) {
        // Marks each key that has a later twin in the same object. Keys a, b, a with plain values
        // sit at 1, 3 and 5; sorted by text they become 1, 5, 3, and 1 is marked because 5 has the
        // same text.
        auto& ev = out_.events_;
        if (ev[object].count < 2) return;
        keys_.clear();
        // The value follows at k + 1, so its `end` is the next key; keys of nested objects are
        // skipped and were handled when those closed.
        for (std::uint32_t k = object + 1; k < ev[object].end; k = ev[k + 1].end) keys_.push_back(k);
        // Stable, so equal keys stay in file order and the one left unmarked is the last.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return out_.text_at(a) < out_.text_at(b); });
        for (std::size_t i = 0; i + 1 < keys_.size(); ++i)
            if (out_.text_at(keys_[i]) == out_.text_at(keys_[i + 1])) ev[keys_[i]].shadowed = true;
    }

    JsonEvents& out_;
    const std::string& relative_;
    std::vector<std::uint32_t> open_;
    // Index of the container closed last, which end_object still needs after it has left open_.
    std::uint32_t open_closed_ = 0;
    // Scratch list, a member so its memory is reused from object to object.
    std::vector<std::uint32_t> keys_;
};

JsonEvents JsonEvents::parse(const std::string& text, const std::string& relative) {
    JsonEvents doc;
    // A generated scene has about one event for every six bytes.
    doc.events_.reserve(text.size() / 6 + 16);
    doc.chars_.reserve(text.size() / 2);
    Assets::with_json_errors(text, relative, [&] {
        JsonRecorder recorder(doc, relative);
        // The result can be ignored: the recorder's callbacks either return true or throw.
        nlohmann::json::sax_parse(text, &recorder);
    });
    return doc;
}

std::string_view JsonEvents::Node::text() const { return doc_->text_at(at_); }

// Signed and unsigned values are compared apart, as a negative `hi` cast to unsigned would become
// huge. Once `u` is at most `hi` it fits a long long and can be compared with `lo`. 3.0 is refused
// because it was recorded as a number, and `out` is left alone on false.
bool JsonEvents::Node::integer_in(long long lo, long long hi, long long& out) const {
    if (kind() == Kind::integer && ev().i >= lo && ev().i <= hi) out = ev().i;
    else if (kind() == Kind::unsigned_integer && hi >= 0 && ev().u <= static_cast<std::uint64_t>(hi) &&
             static_cast<long long>(ev().u) >= lo)
        out = static_cast<long long>(ev().u);
    else return false;
    return true;
}

// A linear walk over the keys, stepping over their values. Test the returned node before using it:
// an empty one has no document, and even kind() reads through it.
JsonEvents::Node JsonEvents::Node::find(std::string_view key) const {
    if (!is_object()) return {};
    for (std::uint32_t k = at_ + 1; k < ev().end; k = doc_->events_[k + 1].end)
        if (!doc_->events_[k].shadowed && doc_->text_at(k) == key) return Node(doc_, k + 1);
    return {};
}

// Recursive, but no deeper than the nesting bound applied while recording.
nlohmann::json JsonEvents::Node::to_json() const {
    switch (kind()) {
        case Kind::null: return nullptr;
        case Kind::boolean: return ev().b;
        case Kind::integer: return ev().i;
        case Kind::unsigned_integer: return ev().u;
        case Kind::number: return ev().d;
        case Kind::text: return std::string(text());
        case Kind::array: {
            nlohmann::json j = nlohmann::json::array();
            j.get_ref<nlohmann::json::array_t&>().reserve(size());
            each_element([&](std::size_t, Node e) { j.push_back(e.to_json()); });
            return j;
        }
        case Kind::object: {
            nlohmann::json j = nlohmann::json::object();
            // emplace would keep the first of two equal keys; the last one wins because
            // each_member leaves out the shadowed ones.
            each_member([&](std::string_view key, Node value) { j.emplace(std::string(key), value.to_json()); });
            return j;
        }
        case Kind::key: break;
    }
    return nullptr;
}

std::string JsonEvents::Node::kind_name() const {
    switch (kind()) {
        case Kind::null: return "null";
        case Kind::boolean: return "a boolean";
        case Kind::integer:
        case Kind::unsigned_integer: return "an integer";
        case Kind::number: return "a number";
        case Kind::text: return "a text";
        case Kind::array: return "a list";
        case Kind::object: return "an object";
        case Kind::key: break;
    }
    return "an unusable value";
}

}  // namespace tf
