#pragma once
// A JSON document kept as the JSON library's parser reports it: one flat list of its events
// (values, keys, containers knowing where they end) with the texts in one buffer. A scene file is
// read once, front to back; building the library's tree of maps for it, and freeing it, was half
// of a scene load. Code that wants the library's value (a field's reader) makes it from a node.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tf {

class JsonEvents {
    struct Event;

public:
    enum class Kind : std::uint8_t { null, boolean, integer, unsigned_integer, number, text, array, object, key };

    // Parses `text` with the library's parser; throws SceneError as Assets::parse_json does
    // (`relative` names the file; line and column of invalid JSON; the nesting bound).
    static JsonEvents parse(const std::string& text, const std::string& relative);

    // One value of the document (or none: a key that is not there).
    class Node {
    public:
        Node() = default;
        explicit operator bool() const { return doc_ != nullptr; }
        Kind kind() const { return ev().kind; }
        bool is_null() const { return kind() == Kind::null; }
        bool is_boolean() const { return kind() == Kind::boolean; }
        bool is_string() const { return kind() == Kind::text; }
        bool is_array() const { return kind() == Kind::array; }
        bool is_object() const { return kind() == Kind::object; }
        bool is_number_integer() const { return kind() == Kind::integer || kind() == Kind::unsigned_integer; }
        bool is_number() const { return is_number_integer() || kind() == Kind::number; }
        bool boolean() const { return ev().b; }
        std::string_view text() const;
        // A whole number within [lo, hi] (false for anything else, however large).
        bool integer_in(long long lo, long long hi, long long& out) const;
        std::size_t size() const { return ev().count; }  // members or elements

        // The member named `key` (the last one, where a key is repeated, as in the library's tree).
        Node find(std::string_view key) const;

        // Members of an object in file order, f(key, value), a repeated key once; elements of a
        // list, f(index, value).
        template <class F>
        void each_member(F&& f) const {
            for (std::uint32_t k = at_ + 1; k < ev().end; k = doc_->events_[k + 1].end)
                if (!doc_->events_[k].shadowed) f(doc_->text_at(k), Node(doc_, k + 1));
        }
        template <class F>
        void each_element(F&& f) const {
            std::size_t i = 0;
            for (std::uint32_t e = at_ + 1; e < ev().end; e = doc_->events_[e].end) f(i++, Node(doc_, e));
        }

        nlohmann::json to_json() const;
        // "an integer", "a text", ...: as json_kind names the library's values.
        std::string kind_name() const;

    private:
        friend class JsonEvents;
        Node(const JsonEvents* doc, std::uint32_t at) : doc_(doc), at_(at) {}
        const Event& ev() const { return doc_->events_[at_]; }
        const JsonEvents* doc_ = nullptr;
        std::uint32_t at_ = 0;
    };

    Node root() const { return events_.empty() ? Node() : Node(this, 0); }

private:
    struct Event {
        Kind kind = Kind::null;
        bool shadowed = false;   // a key the same object repeats later
        std::uint32_t end = 0;   // the index past this value (past everything inside a container)
        std::uint32_t count = 0; // members or elements; a text's length
        std::uint32_t text = 0;  // where a text or key starts in chars_
        union {
            bool b;
            std::int64_t i;
            std::uint64_t u;
            double d = 0.0;
        };
    };
    std::string_view text_at(std::uint32_t i) const { return {chars_.data() + events_[i].text, events_[i].count}; }

    friend class JsonRecorder;
    std::vector<Event> events_;
    std::string chars_;
};

}  // namespace tf
