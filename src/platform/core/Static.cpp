#include "platform/core/Static.h"

namespace tf {
namespace {
// Filled during static initialisation, in whatever order the translation units run, so it is
// built on first use.
std::vector<StaticField*>& registry() {
    static std::vector<StaticField*> r;
    return r;
}
}  // namespace

void StaticField::enrol() { registry().push_back(this); }

const std::vector<StaticField*>& all_static_fields() { return registry(); }

StaticField* find_static_field(std::string_view name) {
    for (StaticField* f : registry())
        if (f->static_name() == name) return f;
    return nullptr;
}

void reset_static_fields() {
    for (StaticField* f : registry()) f->static_reset();
}

}  // namespace tf
