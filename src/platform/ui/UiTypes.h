#pragma once
// Small value types shared by the UI elements: rectangles in canvas units, alignment and fill
// direction (written by name in scene files), and a float kept within 0..1.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Reflection.h"

namespace tf {

// Canvas units: the origin is the canvas's top-left corner, +x right, +y down (as window pixels).
struct UiRect {
    glm::vec2 min{0.0f};   // top-left corner
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    UiRect scaled(float s) const { return {min * s, size * s}; }
};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };
// How an image shows a fill amount below 1: the filled part grows from the named side
// (left_to_right starts at the left edge); radial sweeps clockwise from the top.
enum class FillDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom, radial };

const char* to_name(HAlign a);
const char* to_name(VAlign a);
const char* to_name(FillDirection d);

// A float that can only hold values in [0, 1]: every write is clamped (NaN reads as 0). Values
// within a rounding error of a bound snap to it, so repeated additions of 0.05 or 0.2 land on
// exactly 1, as damage bars rely on.
class UnitInterval {
public:
    UnitInterval() = default;
    UnitInterval(float v) { set(v); }
    UnitInterval& operator=(float v) {
        set(v);
        return *this;
    }
    UnitInterval& operator+=(float d) {
        set(v_ + d);
        return *this;
    }
    UnitInterval& operator-=(float d) {
        set(v_ - d);
        return *this;
    }
    operator float() const { return v_; }
    float get() const { return v_; }
    void set(float v);

private:
    float v_ = 0.0f;
};

// Enumerations read from their names ("center") or their numbers.
template <class E>
struct NamedEnumTraits {
    static constexpr const char* kind = "text";
    static bool from_name(const std::string& s, E& out);
    static void read(E& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const E& v) { return Value(std::string(to_name(v))); }
    static bool set(E& out, const Value& v);
};

template <> struct FieldTraits<HAlign> : NamedEnumTraits<HAlign> {};
template <> struct FieldTraits<VAlign> : NamedEnumTraits<VAlign> {};
template <> struct FieldTraits<FillDirection> : NamedEnumTraits<FillDirection> {};

template <>
struct FieldTraits<UnitInterval> {
    static constexpr const char* kind = "float";
    static void read(UnitInterval& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number()) ctx.fail(ptr, "expected a number from 0 to 1, got " + json_kind(j));
        out = j.get<float>();
    }
    static Value get(const UnitInterval& v) { return Value(static_cast<double>(v.get())); }
    static bool set(UnitInterval& out, const Value& v) {
        if (!v.is_number() || !fits<float>(v.number())) return false;
        out = static_cast<float>(v.number());
        return true;
    }
};

}  // namespace tf
