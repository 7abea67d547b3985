#pragma once
// A scene object: name, tag, layer, own active flag, a place in the hierarchy, a transform and an
// ordered list of components. Objects are owned by their parent (roots by the engine) and are only
// ever freed at the end of a frame, so raw pointers taken during a frame stay valid for that frame;
// anything kept longer is held as a Ref.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Handle.h"

namespace tf {

class Component;
class Engine;
struct TypeInfo;

// Euler angles in degrees, applied Z, then X, then Y (yaw outermost).
glm::quat euler_to_quat(const glm::vec3& degrees);
glm::vec3 quat_to_euler(const glm::quat& q);  // each angle in [0, 360)

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void set_layer(int layer);  // clamped to 0..31
    // Counts every change of any object's layer in the process: physics checks its colliders'
    // layers only when this moved.
    static std::uint64_t layer_changes();

    // Own flag, and the flag of the object together with every ancestor (and being in the loaded world).
    bool active_self() const { return active_self_; }
    bool active_in_scene() const { return active_in_scene_; }
    void set_active(bool on);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    SceneObject* find_child(std::string_view path) const;  // "a/b/c", relative to this object
    SceneObject* root();
    // Moves this object under `new_parent` (nullptr: a root of the active scene). keep_world keeps its
    // world position, rotation and scale.
    void set_parent(SceneObject* new_parent, bool keep_world = true);
    bool is_descendant_of(const SceneObject* ancestor) const;
    std::string path() const;  // "Root/Child/Leaf"

    // Transform. Rotations are quaternions; Euler angles are degrees, applied Z, then X, then Y.
    glm::vec3 local_position{0.0f};
    glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale{1.0f};

    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    glm::vec3 lossy_scale() const;
    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;
    // Names the world matrix as it is now: the same number means the very same matrix, so code that
    // keeps something in step with an object (physics, a shadow) can tell "not moved" from one
    // comparison. A new number may still come with an equal matrix (a parent rebuilt to the same).
    std::uint64_t world_stamp() const;
    // While one of these lives, no local transform may change: each object's world matrix is then
    // checked against its inputs once, however many descendants ask (physics reading every
    // collider's place before a step). Nesting is allowed.
    class SettledTransforms {
    public:
        SettledTransforms();
        ~SettledTransforms();
        SettledTransforms(const SettledTransforms&) = delete;
        SettledTransforms& operator=(const SettledTransforms&) = delete;
    };
    glm::vec3 forward() const;  // +Z
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0.0f, 1.0f, 0.0f});
    void translate(const glm::vec3& delta, bool in_world = false);
    void rotate(const glm::vec3& degrees, bool in_world = false);
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* get_component() const;
    template <class T> std::vector<T*> get_components() const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    // The same components in the same order, each handed to `f`, without a list (no heap).
    template <class T, class F> void each_component_in_children(F&& f, bool include_inactive = false) const;
    template <class T> T* get_component_in_parent() const;
    template <class T, class... Args> T* add_component(Args&&... args);
    // Added switched off: created with its object, activated only once it is enabled. For parts
    // made ahead of the moment they are needed.
    template <class T> T* add_disabled_component();
    Component* add_component(const TypeInfo& type);
    Component* find_component(std::string_view class_name) const;  // first of that class or a subclass

    bool persistent() const { return persistent_; }
    bool in_world() const { return in_world_; }
    bool destroy_pending() const { return destroy_pending_; }
    const AnchorPtr& anchor() const { return anchor_; }

private:
    friend class Engine;
    friend class SceneLoader;
    friend class ObjectReader;
    friend class Cloner;

    Component* attach(std::unique_ptr<Component> c);
    void refresh_active(bool parent_active);
    void mark_world(bool in_world);
    const glm::mat4& cached_world_matrix() const;
    [[gnu::noinline]] const glm::mat4& rebuild_world_matrix() const;  // the parent's cache is current

    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_scene_ = false;
    bool in_world_ = false;
    bool persistent_ = false;
    bool destroy_pending_ = false;
    bool detached_ = false;             // destroyed; still in its parent's list until the batch ends
    bool children_need_sweep_ = false;  // a child is detached but still listed
    SceneObject* parent_ = nullptr;

    // The world matrix is rebuilt only when this object's local transform or its parent's world
    // matrix changed since the last build. The local fields are public and written directly, so the
    // cache compares its inputs instead of relying on setters; a parent's matrix is identified by a
    // stamp that is unique across every build, so a new parent never matches an old one. What the
    // check reads sits next to the local fields and the parent, ahead of the matrix itself: physics
    // checks every collider's object each step, and that way a still one costs two cache lines.
    mutable std::uint64_t settled_check_ = 0;  // the settled span in which the cache was last checked
    mutable std::uint64_t world_stamp_ = 0;  // 0: never built
    mutable std::uint64_t cache_parent_stamp_ = 0;
    mutable glm::vec3 cache_position_{0.0f};
    mutable glm::quat cache_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 cache_scale_{1.0f};
    mutable glm::mat4 world_cache_{1.0f};

    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    AnchorPtr anchor_;
};

}  // namespace tf

#include "platform/core/Component.h"

namespace tf {

template <class T>
T* SceneObject::get_component() const {
    for (const auto& c : components_)
        if (!c->destroyed_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    return out;
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_scene_ && in_world_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    each_component_in_children<T>([&](T* t) { out.push_back(t); }, include_inactive);
    return out;
}

template <class T, class F>
void SceneObject::each_component_in_children(F&& f, bool include_inactive) const {
    if (!include_inactive && !active_in_scene_ && in_world_) return;
    for (const auto& c : components_)
        if (!c->destroyed_) {
            if (auto* t = dynamic_cast<T*>(c.get())) f(t);
        }
    for (const auto& ch : children_) ch->each_component_in_children<T>(f, include_inactive);
}

template <class T>
T* SceneObject::get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T, class... Args>
T* SceneObject::add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->type_ = &type_info_for(typeid(T), typeid(T).name());
    attach(std::move(c));
    return raw;
}

template <class T>
T* SceneObject::add_disabled_component() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    raw->type_ = &type_info_for(typeid(T), typeid(T).name());
    raw->enabled_ = false;
    attach(std::move(c));
    return raw;
}

}  // namespace tf
