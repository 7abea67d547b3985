/*
 * Turns animation clips from JSON or from built-in flip definitions into shared AnimationClip
 * objects, samples their curves, and runs their timed events on scene objects. Assets of kind
 * "animation" come through load_animation, which prefers a file, parsed by from_json, and falls
 * back to built_in. Parse errors travel as std::invalid_argument holding a JSON pointer, which the
 * loader turns into a SceneError naming the file. Keys and events leave from_json in time order,
 * and sample relies on that for its binary search. ClipPlayer and Animator call
 * fire_animation_events with the slice of time they have just crossed.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

// Finds the first key later than t and interpolates from the one before it. With keys [0, 0] and
// [1, 360], t = 0.25 gives 90. The two early returns for t at or beyond the ends guarantee that
// the search finds a key and that this key has a predecessor.
float AnimationCurve::sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // upper_bound skips every key at exactly t, so where inner keys share a time, the last of them
    // wins. With [0, 0], [1, 0], [1, 5], [2, 5], a sample at 1 gives 5, while one just before 1
    // gives nearly 0: a step.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
}

namespace {
// The message is "pointer: text", and load_animation splits it at the first ": ", so keep that
// separator. An empty pointer means the whole document.
[[noreturn]] void bad(const std::string& ptr, const std::string& what) { throw std::invalid_argument(ptr + ": " + what); }

// The channel names from_json accepts. ClipPlayer works out the axis from the last letter of the
// position, rotation and scale names, so a new channel also needs handling in
// ClipPlayer::play_clip and ClipPlayer::apply.
const std::vector<std::string>& channels() {
    static const std::vector<std::string> c = {"position.x", "position.y", "position.z", "rotation.x", "rotation.y",
                                               "rotation.z", "scale.x",    "scale.y",    "scale.z",    "active"};
    return c;
}

Value event_arg(const nlohmann::json& j, const std::string& ptr) {
    if (j.is_null()) return Value();
    if (j.is_boolean()) return Value(j.get<bool>());
    // Integers must be tested before is_number(), which is true for them too. So 3 is kept as an
    // integer and 3.0 as a double.
    if (j.is_number_integer()) return Value(j.get<long long>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    bad(ptr, "expected a number, true/false or a text");
}
}  // namespace

// Checks each value before reading it and throws at the first bad one, so a caller never receives
// a half-filled clip. The contains() tests have to come first: j is const, and operator[] on a
// const json object is undefined for a missing key. Missing keys leave the defaults of
// AnimationClip in place.
std::shared_ptr<AnimationClip> AnimationClip::from_json(const nlohmann::json& j, const std::string& name) {
    if (!j.is_object()) bad("", "expected an animation clip object");
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events" && it.key() != "name")
            bad("/" + it.key(), "unknown key (name, length, loop, curves, events)");
    // A "name" in the file replaces the name passed in, and ClipPlayer::find looks clips up by
    // this final name.
    if (j.contains("name")) {
        if (!j["name"].is_string()) bad("/name", "expected a text");
        c->name = j["name"].get<std::string>();
    }
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() <= 0.0f) bad("/length", "expected seconds above 0");
        c->length = j["length"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) bad("/loop", "expected true or false");
        c->loop = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) bad("/curves", "expected a list");
        for (std::size_t i = 0; i < j["curves"].size(); ++i) {
            const auto& cj = j["curves"][i];
            std::string p = "/curves/" + std::to_string(i);
            if (!cj.is_object()) bad(p, "expected {\"channel\": ..., \"keys\": [[t, v], ...]}");
            AnimationCurve cv;
            if (cj.contains("path")) {
                if (!cj["path"].is_string()) bad(p + "/path", "expected a text");
                cv.path = cj["path"].get<std::string>();
            }
            if (!cj.contains("channel") || !cj["channel"].is_string()) bad(p + "/channel", "expected a channel name");
            cv.channel = cj["channel"].get<std::string>();
            if (std::find(channels().begin(), channels().end(), cv.channel) == channels().end())
                bad(p + "/channel", "unknown channel '" + cv.channel + "' (position.x/y/z, rotation.x/y/z, scale.x/y/z, active)");
            if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty()) bad(p + "/keys", "expected a list of [time, value]");
            for (std::size_t k = 0; k < cj["keys"].size(); ++k) {
                const auto& kj = cj["keys"][k];
                if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number() || !kj[1].is_number())
                    bad(p + "/keys/" + std::to_string(k), "expected [time, value]");
                Keyframe kf{kj[0].get<float>(), kj[1].get<float>()};
                // Equal times pass, which allows steps; only a key earlier than its predecessor is
                // refused. Keys are not sorted here, unlike events.
                if (!cv.keys.empty() && kf.time < cv.keys.back().time)
                    bad(p + "/keys/" + std::to_string(k), "keys must be in time order");
                cv.keys.push_back(kf);
            }
            c->curves.push_back(std::move(cv));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) bad("/events", "expected a list");
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            const auto& ej = j["events"][i];
            std::string p = "/events/" + std::to_string(i);
            if (!ej.is_object() || !ej.contains("op") || !ej["op"].is_string()) bad(p + "/op", "expected an operation name");
            if (!ej.contains("time") || !ej["time"].is_number()) bad(p + "/time", "expected seconds");
            AnimationEvent ev{ej["time"].get<float>(), ej["op"].get<std::string>(), {}};
            if (ej.contains("arg")) ev.arg = event_arg(ej["arg"], p + "/arg");
            c->events.push_back(std::move(ev));
        }
        // Events may be listed in any order. The stable sort keeps the file's order among events
        // at the same time, which is also the order they run in.
        std::stable_sort(c->events.begin(), c->events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return c;
}

// Builds a non-looping clip with one rotation curve. Its path stays empty, so it turns the
// animated object itself.
std::shared_ptr<AnimationClip> AnimationClip::built_in(const std::string& name) {
    // One full turn in a second: about the right axis (X) for front and back flips, about the
    // forward axis (Z) for the side flips. A positive X turn tips the nose down (+Y towards +Z);
    // a positive Z turn lifts the right side (+X towards +Y), rolling to the left.
    std::string channel;
    float turn = 0.0f;
    if (name == "frontFlip") channel = "rotation.x", turn = 360.0f;
    else if (name == "backflip") channel = "rotation.x", turn = -360.0f;
    else if (name == "rightFlip") channel = "rotation.z", turn = -360.0f;
    else if (name == "leftFlip") channel = "rotation.z", turn = 360.0f;
    else return nullptr;
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    AnimationCurve cv;
    cv.channel = channel;
    // Eased in and out, so the turn starts and lands gently.
    for (int i = 0; i <= 8; ++i) {
        float t = static_cast<float>(i) / 8.0f;
        // The easing polynomial gives 0 at t = 0, 0.5 at t = 0.5 and 1 at t = 1, and is flat at
        // both ends. For a turn of 360, the key at t = 0.25 gets 0.15625 * 360 = 56.25 degrees.
        // Sampling is linear between these nine keys.
        float e = t * t * (3.0f - 2.0f * t);
        cv.keys.push_back({t, turn * e});
    }
    c->curves.push_back(std::move(cv));
    return c;
}

// The range excludes `from` and includes `to`, so consecutive steps such as (0, 0.5] and (0.5, 1]
// run an event at 0.5 once. Callers pass -1 as `from` to include events at time 0.
void fire_animation_events(SceneObject& target, const std::vector<AnimationEvent>& events, float from, float to) {
    for (const auto& ev : events) {
        if (!(ev.time > from && ev.time <= to)) continue;
        bool handled = false;
        // Components may be added or removed by the call: walk a snapshot of handles.
        std::vector<Ref<Component>> comps;
        for (const auto& c : target.components()) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.get();
            // Checked again for each handle because an operation called earlier in this loop may
            // have destroyed the component.
            if (!c || c->destroyed() || !c->type().op(ev.op)) continue;
            // Set before the call, so an operation that fails is reported as failed and not also
            // as missing.
            handled = true;
            std::string why;
            Engine* e = engine_if_running();
            auto run = [&] {
                if (!call_operation(*c, ev.op, ev.arg, &why))
                    log::warn("{}: animation event '{}' failed: {}", target.path(), ev.op, why);
            };
            if (e) e->guarded(c, "animation event", run);
            else run();
        }
        if (!handled) log::warn("{}: no component has the operation '{}' of an animation event", target.path(), ev.op);
    }
}

namespace {
// The path is tried as written, then with ".json" added. Files come before built-ins, so a file at
// the requested path replaces the built-in flip of the same name.
std::shared_ptr<void> load_animation(Assets& a, const std::string& path) {
    std::string name = asset_name(path);
    std::error_code ec;
    for (const char* ext : {"", ".json"}) {
        std::filesystem::path full = a.resolve(path + ext);
        // The error_code overload makes a failed file check count as "not there" instead of
        // throwing.
        if (full.empty() || !std::filesystem::is_regular_file(full, ec)) continue;
        std::string file = path + ext;
        try {
            auto c = AnimationClip::from_json(a.read_json(file), name);
            c->path = path;
            return c;
        } catch (const std::invalid_argument& e) {
            std::string m = e.what();
            auto colon = m.find(": ");
            // "/length: expected seconds above 0" becomes the pointer "/length" and the text after
            // the colon. Only std::invalid_argument is converted; other exceptions pass through
            // unchanged.
            throw SceneError(file, m.substr(0, colon), colon == std::string::npos ? m : m.substr(colon + 2));
        }
    }
    auto c = AnimationClip::built_in(name);
    if (!c) throw SceneError(path, "", "no animation file " + path + ".json and no built-in clip named '" + name + "'");
    c->path = path;
    return c;
}

// Initialising this constant registers the loader during static initialisation; its value is never
// read.
[[maybe_unused]] const bool animation_clip_registered = [] {
    Assets::register_kind("animation", load_animation);
    return true;
}();
}  // namespace

}  // namespace tf
