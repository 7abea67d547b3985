/*
 * Copies an object subtree in two passes that share one RefRemap. copy_tree builds the new objects
 * and components and records each original beside its copy; remap_tree then walks the copies and
 * lets the fields that have a remap step rewrite themselves from that map. The second pass has to
 * wait for the first, since a handle may point at an object that is copied later in the walk.
 */
#include "platform/core/Cloner.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {
std::unique_ptr<SceneObject> Cloner::copy_tree(const SceneObject& src, RefRemap& map) {
    auto dst = std::make_unique<SceneObject>(src.name);
    dst->tag = src.tag;
    dst->set_layer(src.layer());
    dst->active_self_ = src.active_self();
    dst->local_position = src.local_position;
    dst->local_rotation = src.local_rotation;
    dst->local_scale = src.local_scale;
    map.objects[&src] = dst.get();
    for (const auto& c : src.components()) {
        if (c->destroyed()) continue;
        const TypeInfo& type = c->type();
        if (!type.make) {
            log::warn("'{}': component {} cannot be copied (it is not registered with a maker)", src.path(), type.name);
            continue;
        }
        std::unique_ptr<Component> copy = type.make();
        copy->type_ = &type;
        type.label_handles(*copy);
        for (const FieldInfo* f : type.all_fields()) f->copy(*copy, *c);
        // Of the lifecycle flags only the enabled one is carried over; created, activated and
        // started keep their defaults, so the copy goes through its own lifecycle once attached.
        copy->enabled_ = c->enabled();
        copy->object_ = dst.get();
        map.components[c.get()] = copy.get();
        dst->components_.push_back(std::move(copy));
    }
    for (const auto& ch : src.children()) {
        auto child = copy_tree(*ch, map);
        child->parent_ = dst.get();
        dst->children_.push_back(std::move(child));
    }
    return dst;
}

void Cloner::remap_tree(SceneObject& o, const RefRemap& map) {
    for (const auto& c : o.components())
        for (const FieldInfo* f : c->type().all_fields())
            if (f->has_remap()) f->remap(*c, map);
    for (const auto& ch : o.children()) remap_tree(*ch, map);
}

std::unique_ptr<SceneObject> Cloner::clone(const SceneObject& original) {
    ++copies_;
    RefRemap map;
    auto copy = copy_tree(original, map);
    remap_tree(*copy, map);
    return copy;
}

}  // namespace tf
