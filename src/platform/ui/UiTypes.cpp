/*
 * Converts the UI enumerations between values and names, and clamps UnitInterval. Each to_name
 * overload is the table of spellings: from_name searches it and choices lists it for error
 * messages, both casting 0, 1, 2 and so on up to enum_count. The enumerators must therefore stay
 * contiguous from zero. Scene files come in through read, which reports bad input to the load
 * context, while set answers false and leaves the target as it was.
 */
#include "platform/ui/UiTypes.h"

#include <cmath>

namespace tf {

const char* to_name(HAlign a) {
    switch (a) {
        case HAlign::left: return "left";
        case HAlign::center: return "center";
        case HAlign::right: return "right";
    }
    // Reached when the value matches no enumerator, such as one cast from a stray integer; callers
    // still get a usable string.
    return "center";
}

const char* to_name(VAlign a) {
    switch (a) {
        case VAlign::top: return "top";
        case VAlign::middle: return "middle";
        case VAlign::bottom: return "bottom";
    }
    return "middle";
}

const char* to_name(FillDirection d) {
    switch (d) {
        case FillDirection::left_to_right: return "left_to_right";
        case FillDirection::right_to_left: return "right_to_left";
        case FillDirection::bottom_to_top: return "bottom_to_top";
        case FillDirection::top_to_bottom: return "top_to_bottom";
        case FillDirection::radial: return "radial";
    }
    return "left_to_right";
}

// For example 0.999995 becomes 1, 0.000005 becomes 0, and 0.5 is stored unchanged.
void UnitInterval::set(float v) {
    // Float sums of 0.05 or 0.2 land a few ulps off the bounds; snap so "full" compares equal to 1.
    constexpr float snap = 1e-5f;
    if (!(v > snap)) v = 0.0f;  // also NaN
    else if (v > 1.0f - snap) v = 1.0f;
    v_ = v;
}

namespace {
template <class E>
constexpr int enum_count();
// Must equal the number of enumerators: one beyond the count would be missing from choices and
// rejected by from_name, read and set.
template <> constexpr int enum_count<HAlign>() { return 3; }
template <> constexpr int enum_count<VAlign>() { return 3; }
template <> constexpr int enum_count<FillDirection>() { return 5; }

template <class E>
std::string choices() {
    std::string s;
    for (int i = 0; i < enum_count<E>(); ++i) s += (i ? ", " : "") + std::string(to_name(static_cast<E>(i)));
    return s;
}
}  // namespace

template <class E>
bool NamedEnumTraits<E>::from_name(const std::string& s, E& out) {
    for (int i = 0; i < enum_count<E>(); ++i)
        if (s == to_name(static_cast<E>(i))) {
            out = static_cast<E>(i);
            return true;
        }
    // Both spellings are common in layouts.
    if constexpr (std::is_same_v<E, HAlign>)
        if (s == "centre") {
            out = HAlign::center;
            return true;
        }
    return false;
}

template <class E>
void NamedEnumTraits<E>::read(E& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (j.is_string()) {
        if (!from_name(j.get<std::string>(), out))
            ctx.fail(ptr, "unknown value '" + j.get<std::string>() + "'; expected one of " + choices<E>());
        return;
    }
    if (j.is_number_integer()) {
        int i = j.get<int>();
        if (i < 0 || i >= enum_count<E>()) ctx.fail(ptr, "value " + std::to_string(i) + " out of range; expected one of " + choices<E>());
        out = static_cast<E>(i);
        return;
    }
    ctx.fail(ptr, "expected one of " + choices<E>() + ", got " + json_kind(j));
}

template <class E>
bool NamedEnumTraits<E>::set(E& out, const Value& v) {
    if (v.is_text()) return from_name(v.text(), out);
    // The range check comes before the cast because converting a double that int cannot hold is
    // undefined.
    if (v.is_number() && fits<int>(v.number())) {
        int i = static_cast<int>(v.number());
        if (i < 0 || i >= enum_count<E>()) return false;
        out = static_cast<E>(i);
        return true;
    }
    return false;
}

// The member bodies are visible in this file alone, so other files link against these
// instantiations; a new enumeration needs one here.
template struct NamedEnumTraits<HAlign>;
template struct NamedEnumTraits<VAlign>;
template struct NamedEnumTraits<FillDirection>;

}  // namespace tf
