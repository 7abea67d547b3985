#pragma once
// Registered fields holding a list of flags (`std::vector<bool>`). The general list traits hand
// out element references, which std::vector<bool> cannot give (it packs its elements), so flags go
// through a plain bool one by one. Include this header where such a field is registered.
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace tf {

template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<bool>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        read_list(
            j, ctx, ptr, &out, [](void* l, std::size_t n) { static_cast<std::vector<bool>*>(l)->assign(n, false); },
            [](void* l, std::size_t i, const json& e, LoadContext& c, const std::string& p) {
                bool b = false;
                FieldTraits<bool>::read(b, e, c, p);
                (*static_cast<std::vector<bool>*>(l))[i] = b;
            });
    }
    static Value get(const std::vector<bool>& v) {
        ValueList l;
        l.reserve(v.size());
        for (bool b : v) l.push_back(Value(b));
        return Value(std::move(l));
    }
    static bool set(std::vector<bool>& out, const Value& v) {
        if (!v.is_list()) return false;
        const auto& l = std::get<ValueList>(v.data);
        std::vector<bool> tmp(l.size());
        for (std::size_t i = 0; i < l.size(); ++i) {
            bool b = false;
            if (!FieldTraits<bool>::set(b, l[i])) return false;
            tmp[i] = b;
        }
        out = std::move(tmp);
        return true;
    }
};

}  // namespace tf
