/*
 * Turns each logged event into one JSON line when collection is on, and in either case into a
 * compact record that can be queried later. An event enters through a log_event overload and
 * reaches receive, which writes the line first and then stores the copy. Stored events share one
 * character store and one parameter store, addressed by offsets, so trimming the oldest has to
 * shift the offsets of the rest. Separately, dependency checks count down in advance_frame, which
 * must be called once a frame for their continuations to run.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {
namespace {
constexpr std::size_t max_events = 100000;  // kept in memory for tests; the file keeps everything
// Made room for when the stand-in is made: a few hundred events, far more than a session's play
// sends, so that an event in play does not allocate.
constexpr std::size_t reserved_events = 512, reserved_params = 256, reserved_text = 32 * 1024;
// Sizes the pointer array on the stack in write_record; an event with more parameters takes the
// general writer.
constexpr std::size_t max_fast_params = 16;

// Text the JSON writer copies as it is: printable ASCII without quote or backslash. Anything else
// (escapes, UTF-8, broken bytes) takes the general writer, which has the last word on them.
bool plain_json_text(std::string_view s) {
    // DEL (0x7f) is refused along with the control characters; empty text passes.
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

// A line of JSON in a fixed buffer, written as the general writer's compact dump writes it.
class RecordLine {
public:
    // A piece goes in whole or not at all. Later, shorter pieces may still fit after one was
    // refused, so the text is valid JSON only while full() is false.
    void put(std::string_view s) {
        if (s.size() > room()) {
            full_ = true;
            return;
        }
        s.copy(end_, s.size());
        end_ += s.size();
    }
    void put_text(std::string_view s) {
        put("\"");
        put(s);
        put("\"");
    }
    template <typename Int>
    void put_integer(Int v) {
        // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out
        // of room.
        char digits[24];
        auto r = std::to_chars(digits, digits + sizeof digits, v);
        put({digits, static_cast<std::size_t>(r.ptr - digits)});
    }
    void put_number(double v) {
        // JSON has no infinity or NaN; the general writer dumps them as null too.
        if (!std::isfinite(v)) return put("null");
        // The general writer's own shortest round-trip form ("0.4", "5.0", "1e+20"), so that a
        // number reads the same whichever writer made the line.
        char digits[64];
        char* e = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
        put({digits, static_cast<std::size_t>(e - digits)});
    }
    bool full() const { return full_; }
    std::string_view view() const { return {text_.data(), static_cast<std::size_t>(end_ - text_.data())}; }

private:
    std::size_t room() const { return static_cast<std::size_t>(text_.data() + text_.size() - end_); }
    std::array<char, 1024> text_;
    char* end_ = text_.data();
    bool full_ = false;
};
}  // namespace

EventName::EventName(std::string_view head, long long number, std::string_view tail) {
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, number);
    for (std::string_view piece : {head, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)), tail}) {
        // Clamped to the space left, so once the buffer is full the remaining pieces copy nothing.
        // No terminator is written: the name is valid only through view(), which carries the size.
        // "Level", 3 and "_x" give the 8 characters "Level3_x".
        const std::size_t n = std::min(piece.size(), sizeof text_ - size_);
        piece.copy(text_ + size_, n);
        size_ += n;
    }
}

AnalyticsSdk::AnalyticsSdk() {
    // 32 KiB over 512 events comes to 64 bytes of names and text values per event.
    text_.reserve(reserved_text);
    kept_.reserve(reserved_events);
    params_.reserve(reserved_params);
    checks_.reserve(8);
    due_.reserve(8);
}

AnalyticsSdk& analytics() {
    static AnalyticsSdk sdk;
    // A static initialiser runs once, so the reset hook is registered on the first call only,
    // after sdk has been constructed.
    static const bool registered = [] {
        register_static_reset([] { sdk.reset(); });
        return true;
    }();
    (void)registered;
    return sdk;
}

void AnalyticsSdk::reset() {
    settings_ = Settings{};
    collection_ = settings_.collection;
    // Pending checks are dropped without running their continuations. Clearing the vectors keeps
    // their capacity, so the reserved memory survives a reset.
    checks_.clear();
    text_.clear();
    kept_.clear();
    params_.clear();
    instance_ = 1;
    resets_ = 0;
    sequence_ = 0;
    out_ = JsonLines("analytics.jsonl");
}

void AnalyticsSdk::configure(const nlohmann::json& j) {
    auto problem = [](const std::string& key, const std::string& what) {
        log::error("config.json: sdk/analytics{}: {}", key.empty() ? "" : "/" + key, what);
    };
    if (!j.is_object()) return problem("", "expected an object, got " + json_kind(j));
    for (const auto& [key, v] : j.items()) {
        if (key == "status" || key == "check_frames") {
            if (!v.is_number_integer()) {
                problem(key, "expected an integer, got " + json_kind(v));
                continue;
            }
            // A negative count becomes 0, which makes a check due at the next advance_frame.
            if (key == "status") settings_.status = v.get<int>();
            else settings_.check_frames = std::max(0, v.get<int>());
        } else if (key == "collection") {
            // Sets the live switch as well as the setting, whereas set_collection_enabled changes
            // the live switch alone.
            if (!v.is_boolean()) problem(key, "expected true or false, got " + json_kind(v));
            else collection_ = settings_.collection = v.get<bool>();
        } else {
            problem(key, "unknown setting");
        }
    }
}

void AnalyticsSdk::check_dependencies(std::function<void(int)> continuation) {
    // The status is fixed when the check starts, as a real check would see the device as it was.
    checks_.push_back({settings_.check_frames, settings_.status, std::move(continuation)});
}

void AnalyticsSdk::advance_frame() {
    if (checks_.empty()) return;
    // Takes over the memory of due_ as a local list, so that continuations work on nothing the
    // loop below is walking.
    std::vector<Check> due = std::move(due_);
    due.clear();
    std::erase_if(checks_, [&](Check& c) {
        // Tests before it decrements: a check started with 3 is passed over by three calls and
        // becomes due in the fourth.
        if (c.frames_left-- > 0) return false;
        due.push_back(std::move(c));
        return true;
    });
    // Runs only after checks_ has been compacted, because a continuation may call
    // check_dependencies and grow that vector. A check started here waits for a later call, even
    // with a count of 0.
    for (auto& c : due) {
        if (!c.continuation) continue;
        // One failing continuation must not keep the others that are due from running.
        try {
            c.continuation(c.status);
        } catch (const std::exception& e) {
            log::error("analytics: the dependency-check continuation failed: {}", e.what());
        }
    }
    due.clear();
    due_ = std::move(due);  // kept for the next check, whose continuation may have started one
}

void AnalyticsSdk::set_status(int status) {
    settings_.status = status;
    for (auto& c : checks_) c.status = status;
}

void AnalyticsSdk::set_collection_enabled(bool on) { collection_ = on; }

void AnalyticsSdk::log_event(std::string_view name) { receive(name, nullptr, 0); }

void AnalyticsSdk::log_event(std::string_view name, AnalyticsParam param) { receive(name, &param, 1); }

void AnalyticsSdk::log_event(std::string_view name, std::vector<AnalyticsParam> params) {
    receive(name, params.data(), params.size());
}

void AnalyticsSdk::receive(std::string_view name, const AnalyticsParam* params, std::size_t count) {
    // Only a warning: the nameless event is still written and kept.
    if (name.empty()) log::warn("analytics: an event without a name");
    if (collection_) write_record(name, params, count);
    // With collection off the event is still kept, flagged as not collected, and uses up no
    // sequence number.
    keep(name, params, count, collection_);
}

void AnalyticsSdk::write_record(std::string_view name, const AnalyticsParam* params, std::size_t count) {
    // Advanced once, before a writer is chosen, so falling back to the general writer does not
    // skip a number.
    ++sequence_;
    // The parameters as the general writer's object holds them: in name order, a repeated name
    // keeping its last value.
    std::array<const AnalyticsParam*, max_fast_params> order{};
    std::size_t n = 0;
    bool fast = plain_json_text(name) && count <= max_fast_params;
    for (std::size_t i = 0; fast && i < count; ++i) {
        const AnalyticsParam& p = params[i];
        fast = plain_json_text(p.name) && (!std::holds_alternative<std::string>(p.value) || plain_json_text(std::get<std::string>(p.value)));
        // A linear search is enough for at most 16 entries. Parameters a=1, b=2, a=3 leave two
        // pointers, to a=3 and b=2.
        auto same = std::find_if(order.begin(), order.begin() + n, [&](const AnalyticsParam* q) { return q->name == p.name; });
        if (same != order.begin() + n) *same = &p;
        else order[n++] = &p;
    }
    if (fast) {
        std::sort(order.begin(), order.begin() + n, [](const AnalyticsParam* a, const AnalyticsParam* b) { return a->name < b->name; });
        RecordLine line;  // keys in the order the general writer sorts them: event, instance, params, seq
        line.put("{\"event\":");
        line.put_text(name);
        line.put(",\"instance\":");
        line.put_integer(instance_);
        if (count > 0) {
            line.put(",\"params\":{");
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0) line.put(",");
                line.put_text(order[i]->name);
                line.put(":");
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::string>) line.put_text(v);
                        else if constexpr (std::is_same_v<V, double>) line.put_number(v);
                        else line.put_integer(v);
                    },
                    order[i]->value);
            }
            line.put("}");
        }
        line.put(",\"seq\":");
        line.put_integer(sequence_);
        line.put("}");
        // A line longer than the 1024-byte buffer is discarded here and built again by the general
        // writer below.
        if (!line.full()) {
            out_.append_line(line.view());
            return;
        }
    }
    // The JSON object sorts its keys itself, and assigning a repeated name overwrites the earlier
    // value, which is what the fast path imitates.
    nlohmann::json record = {{"seq", sequence_}, {"instance", instance_}, {"event", std::string(name)}};
    nlohmann::json object = nlohmann::json::object();
    for (std::size_t i = 0; i < count; ++i)
        std::visit([&](const auto& v) { object[params[i].name] = v; }, params[i].value);
    if (count > 0) record["params"] = std::move(object);
    out_.append(record);
}

AnalyticsSdk::Span AnalyticsSdk::keep_text(std::string_view s) {
    // Offsets stay valid when text_ reallocates, where pointers would not. The argument must not
    // view text_ itself, since the insertion may move it.
    Span span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(s.size())};
    text_.insert(text_.end(), s.begin(), s.end());
    return span;
}

void AnalyticsSdk::keep(std::string_view name, const AnalyticsParam* params, std::size_t count, bool collected) {
    // Has to come before any range is taken, because dropping may shift every offset in the
    // stores.
    if (kept_.size() >= max_events) drop_oldest();
    Kept k;
    k.collected = collected;
    k.name = keep_text(name);
    k.params = {static_cast<std::uint32_t>(params_.size()), static_cast<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        KeptParam p;
        p.name = keep_text(params[i].name);
        // 0 is an integer, 1 a double and 2 a string; events() picks the field to read by this
        // number.
        p.kind = static_cast<int>(params[i].value.index());
        // Set for numeric parameters too: drop_oldest subtracts from this unsigned offset whatever
        // the kind, and a zero left here would wrap around.
        p.text.at = static_cast<std::uint32_t>(text_.size());
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) p.text = keep_text(v);
                else if constexpr (std::is_same_v<V, double>) p.number = v;
                else p.integer = v;
            },
            params[i].value);
        params_.push_back(p);
    }
    kept_.push_back(k);
}

void AnalyticsSdk::drop_oldest() {
    kept_.erase(kept_.begin());
    // Without this, front() below would be called on an empty vector.
    if (kept_.empty()) {
        text_.clear();
        params_.clear();
        return;
    }
    // The texts and parameters of dropped events are taken out once they are half of the store,
    // which keeps the cost of a drop constant on average.
    const std::uint32_t text_from = kept_.front().name.at, params_from = kept_.front().params.at;
    // Either store passing half triggers trimming of both. With 1000 characters stored, a first
    // live offset of 400 leaves the text alone, while 501 cuts it.
    if (text_from <= text_.size() / 2 && params_from <= params_.size() / 2) return;
    text_.erase(text_.begin(), text_.begin() + text_from);
    params_.erase(params_.begin(), params_.begin() + params_from);
    // Ranges were appended in event order, so no surviving offset is smaller than the amount
    // removed, and the oldest event now starts at 0.
    for (Kept& k : kept_) {
        k.name.at -= text_from;
        k.params.at -= params_from;
    }
    for (KeptParam& p : params_) {
        p.name.at -= text_from;
        p.text.at -= text_from;
    }
}

std::vector<AnalyticsEvent> AnalyticsSdk::events() const {
    std::vector<AnalyticsEvent> out;
    out.reserve(kept_.size());
    for (const Kept& k : kept_) {
        AnalyticsEvent e{std::string(text(k.name)), {}, k.collected};
        for (std::uint32_t i = 0; i < k.params.size; ++i) {
            const KeptParam& p = params_[k.params.at + i];
            std::string pname(text(p.name));
            if (p.kind == 0) e.params.emplace_back(std::move(pname), p.integer);
            else if (p.kind == 1) e.params.emplace_back(std::move(pname), p.number);
            else e.params.emplace_back(std::move(pname), std::string(text(p.text)));
        }
        out.push_back(std::move(e));
    }
    return out;
}

void AnalyticsSdk::reset_analytics_data() {
    // Events already kept for queries stay, and the reset line is written even while collection is
    // off.
    ++resets_;
    ++sequence_;
    RecordLine line;
    line.put("{\"instance\":");
    line.put_integer(instance_);
    line.put(",\"reset\":true,\"seq\":");
    line.put_integer(sequence_);
    line.put("}");
    out_.append_line(line.view());
    // Advanced after the line is written, so the line names the instance that ends: the first
    // reset records 1 and later events carry 2.
    ++instance_;
}

std::size_t AnalyticsSdk::count(std::string_view name) const {
    // Includes events received while collection was off, but not those already dropped as oldest.
    return static_cast<std::size_t>(
        std::count_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return text(k.name) == name; }));
}

}  // namespace tf
