#pragma once
// Component fields that hold a shared asset (a material, a texture, a sound clip, an animation clip).
// Scene files name the asset by its path under assets/ ("materials/Rock", or {"asset": "..."});
// scripts and the inspector see that path as text, and setting a text loads the asset by path.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

// Specialise with `static constexpr const char* kind` for each asset class. Asset classes carry
// a `std::string path` (the path they were loaded from, or empty for ones made in code).
template <class T>
struct AssetKind;

template <class T, class = void>
struct is_asset : std::false_type {};
template <class T>
struct is_asset<T, std::void_t<decltype(AssetKind<T>::kind)>> : std::true_type {};

// Sets an asset field from a script or the inspector: none empties it, a text loads that path.
template <class T>
bool set_asset_by_path(std::shared_ptr<T>& out, const Value& v, const char* kind) {
    if (v.is_none()) {
        out = nullptr;
        return true;
    }
    if (!v.is_text()) return false;
    Engine* e = engine_if_running();
    if (!e || e->assets().resolve(v.text()).empty()) return false;
    try {
        out = e->assets().get<T>(kind, v.text());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<is_asset<T>::value>> {
    static constexpr const char* kind = "asset";
    static void read(std::shared_ptr<T>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        out = std::static_pointer_cast<T>(ctx.asset(AssetKind<T>::kind, j, ptr));
    }
    static Value get(const std::shared_ptr<T>& a) {
        if (!a) return Value();
        return Value(a->path);
    }
    static bool set(std::shared_ptr<T>& out, const Value& v) { return set_asset_by_path(out, v, AssetKind<T>::kind); }
};

// The name of an asset path: its last part without extension ("materials/Rock.json" -> "Rock").
std::string asset_name(const std::string& path);

}  // namespace tf
