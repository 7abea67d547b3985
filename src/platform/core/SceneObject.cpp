/*
 * Implements the nodes of the scene tree: a parent owns its children, the engine owns the roots of
 * the world, and each object owns its components. The stored transform is the local position,
 * rotation and scale; world values are worked out from the chain of parents. World matrices are
 * cached and checked by stamps, so local fields can be written directly without notifying anyone.
 * Changes of parent, active state or components are passed to the engine if it is running. The
 * caches and counters are plain variables that even const reads may write, so two threads must not
 * use them at once.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

// The anchor is a separate shared block, so whoever holds it can outlive the object and find out
// that it is gone.
SceneObject::SceneObject(std::string n) : name(std::move(n)), anchor_(std::make_shared<Anchor>()) { anchor_->object = this; }

SceneObject::~SceneObject() {
    // Children and components go first so their anchors clear while this object still exists.
    children_.clear();
    components_.clear();
    // From here on, holders of the anchor read null.
    anchor_->object = nullptr;
}

namespace {
std::uint64_t layer_writes = 0;
}  // namespace

void SceneObject::set_layer(int layer) {
    // Values outside the range are pulled in: -1 becomes 0 and 40 becomes 31. Setting the layer it
    // already has does not count as a change.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    ++layer_writes;
}

// Covers all objects together. A caller can compare it with the number it saw last to learn
// whether any layer changed since.
std::uint64_t SceneObject::layer_changes() { return layer_writes; }

// The flag is always stored, but the engine is told only when the object is in the world and the
// engine runs.
void SceneObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    if (in_world_) {
        if (Engine* e = engine_if_running()) {
            if (on) e->activate_tree(*this);
            else e->deactivate_tree(*this);
        }
    }
}

// Goes down one path part at a time, skipping empty parts and ".", so "Arm//./Hand" equals
// "Arm/Hand" and an empty path gives this object. At each level the first child with the name is
// taken and there is no going back: with two children "Arm", the second is never searched.
SceneObject* SceneObject::find_child(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part && !c->detached_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// An object counts as its own descendant, which also lets set_parent refuse to put an object under
// itself.
bool SceneObject::is_descendant_of(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string SceneObject::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    if (new_parent && new_parent->is_descendant_of(this)) return;  // would make a cycle
    // Taken before the move, because all three depend on the old parents.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossy_scale();

    std::unique_ptr<SceneObject> self;
    Engine* e = engine_if_running();
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
        // Ownership is moved out before the erase; otherwise erasing the entry would delete this
        // very object.
        self = std::move(*it);
        sib.erase(it);
    } else if (e) {
        auto& roots = e->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& p) { return p.get() == this; });
        if (it == roots.end()) return;  // a detached object not owned by the world: caller keeps it
        self = std::move(*it);
        roots.erase(it);
    } else {
        return;
    }
    parent_ = new_parent;
    if (e) ++e->scene_changes_;
    if (new_parent) {
        new_parent->children_.push_back(std::move(self));
    } else {
        e->roots_.push_back(std::move(self));
        persistent_ = false;
    }
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // Dividing by the absolute value and restoring the sign keeps mirrored parents right:
        // world scale 6 under -2 gives -3, and -3 * -2 is 6 again. The lower bound avoids division
        // by zero; under a parent scale of 0 the sign makes the result 0.
        local_scale = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    }
    bool was_in_world = in_world_;
    bool now_in_world = parent_ ? parent_->in_world_ : true;
    // The world flag of the subtree must be right before the activation below, which depends on
    // it. The pose is settled by then as well, so activated components find the object in its new
    // place.
    if (was_in_world != now_in_world) mark_world(now_in_world);
    if (e && in_world_) {
        bool should = (parent_ ? parent_->active_in_scene_ : true) && active_self_;
        if (should && !active_in_scene_) e->activate_tree(*this);
        if (!should && active_in_scene_) e->deactivate_tree(*this);
    }
}

// Sets flags only, for the whole subtree; activation is up to the caller.
void SceneObject::mark_world(bool in_world) {
    in_world_ = in_world;
    for (auto& c : children_) c->mark_world(in_world);
}

// Scale is applied to a point first, then rotation, then translation.
glm::mat4 SceneObject::local_matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position);
    m *= glm::mat4_cast(local_rotation);
    return glm::scale(m, local_scale);
}

namespace {
// Every rebuilt matrix gets a new number from this one counter, so no two objects share a stamp.
// Zero means never built.
std::uint64_t world_stamps = 0;
std::uint64_t settled_spans = 0;  // numbers each outermost settled span
int settled_depth = 0;

// Bit for bit, as plain words: a call to memcmp for twelve bytes cost more than the compare, and
// eight-byte words halve the loads and the folds of four-byte ones.
template <class T>
[[gnu::always_inline]] inline bool same_bits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    // Comparing bits makes 0.0 and -0.0 differ, which costs one needless rebuild, while an
    // unchanged NaN counts as equal and does not force a rebuild on every call.
    std::uint64_t differ = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= sizeof(T); i += sizeof(std::uint64_t)) {
        std::uint64_t p, q;
        std::memcpy(&p, x + i, sizeof p);
        std::memcpy(&q, y + i, sizeof q);
        differ |= p ^ q;
    }
    // The four bytes left over: a vec3 of 12 bytes is one eight-byte word plus this one.
    if constexpr (sizeof(T) % sizeof(std::uint64_t) != 0) {
        std::uint32_t p, q;
        std::memcpy(&p, x + i, sizeof p);
        std::memcpy(&q, y + i, sizeof q);
        differ |= p ^ q;
    }
    return differ == 0;
}
}  // namespace

// Promises that transforms stay put while it lives. Each matrix is checked once per outermost span
// and then returned as it is, so a local field written after that check goes unnoticed until the
// span ends. A nested span keeps the outer number and its checks.
SceneObject::SettledTransforms::SettledTransforms() {
    if (settled_depth++ == 0) ++settled_spans;
}

SceneObject::SettledTransforms::~SettledTransforms() { --settled_depth; }

const glm::mat4& SceneObject::cached_world_matrix() const {
    if (settled_depth > 0) {
        if (settled_check_ == settled_spans && world_stamp_ != 0) return world_cache_;
        settled_check_ = settled_spans;
    }
    if (parent_) {
        // In a settled span the parent was mostly checked already, for a sibling: no call for it then.
        const bool parent_checked =
            settled_depth > 0 && parent_->settled_check_ == settled_spans && parent_->world_stamp_ != 0;
        if (!parent_checked) parent_->cached_world_matrix();
    }
    // A rebuilt parent has a new stamp, so its children rebuild too: a child built against parent
    // stamp 7 that now finds 12 is out of date. Having no parent reads as 0, so gaining or losing
    // a parent also shows.
    const std::uint64_t parent_stamp = parent_ ? parent_->world_stamp_ : 0;
    if (world_stamp_ != 0 && parent_stamp == cache_parent_stamp_ && same_bits(local_position, cache_position_) &&
        same_bits(local_rotation, cache_rotation_) && same_bits(local_scale, cache_scale_))
        return world_cache_;
    return rebuild_world_matrix();
}

// Apart from the check above, which is what nearly every call comes to: the check then needs no
// room for the matrices on its stack nor the registers to save that building them takes.
const glm::mat4& SceneObject::rebuild_world_matrix() const {
    // Reads the parent's cache directly, so the caller must have refreshed the parent first.
    world_cache_ = parent_ ? parent_->world_cache_ * local_matrix() : local_matrix();
    cache_position_ = local_position;
    cache_rotation_ = local_rotation;
    cache_scale_ = local_scale;
    cache_parent_stamp_ = parent_ ? parent_->world_stamp_ : 0;
    world_stamp_ = ++world_stamps;
    return world_cache_;
}

glm::mat4 SceneObject::world_matrix() const { return cached_world_matrix(); }

std::uint64_t SceneObject::world_stamp() const {
    // Refreshes first, so that an unchanged stamp really means an unchanged world matrix.
    cached_world_matrix();
    return world_stamp_;
}

glm::vec3 SceneObject::position() const {
    if (!parent_) return local_position;
    return glm::vec3(parent_->cached_world_matrix() * glm::vec4(local_position, 1.0f));
}

void SceneObject::set_position(const glm::vec3& p) {
    if (!parent_) {
        local_position = p;
        return;
    }
    // Needs a parent matrix that can be inverted; a scale of zero on an ancestor leaves none.
    local_position = glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1.0f));
}

glm::quat SceneObject::rotation() const {
    glm::quat q = local_rotation;
    // Multiplied from the stored rotations instead of taken from the matrix, where scale would be
    // mixed in.
    for (const SceneObject* p = parent_; p; p = p->parent_) q = p->local_rotation * q;
    return q;
}

void SceneObject::set_rotation(const glm::quat& q) {
    // Solves parent * local = q for local. Normalizing keeps rounding errors from adding up.
    local_rotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

namespace {
glm::quat from_euler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    // to_euler relies on this order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
float wrap360(float a) {
    // fmod keeps the sign, so -90 becomes 270 after the correction. Values just below 360 become
    // 0, so that a tiny negative angle does not read as a full turn.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}
glm::vec3 to_euler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For this rotation order the element is minus the sine of the pitch. The clamp matters
    // because rounding can push it just past 1, where asin gives NaN.
    float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold the roll into the yaw
        // At a pitch of 90 degrees only yaw minus roll can be told apart: yaw 30 with roll 10
        // comes back as yaw 20 with roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrap360(d.x), wrap360(d.y), wrap360(d.z)};
}
}  // namespace

glm::quat euler_to_quat(const glm::vec3& degrees) { return from_euler(degrees); }
glm::vec3 quat_to_euler(const glm::quat& q) { return to_euler(q); }

glm::vec3 SceneObject::euler_angles() const { return to_euler(rotation()); }
void SceneObject::set_euler_angles(const glm::vec3& d) { set_rotation(from_euler(d)); }
glm::vec3 SceneObject::local_euler_angles() const { return to_euler(local_rotation); }
void SceneObject::set_local_euler_angles(const glm::vec3& d) { local_rotation = from_euler(d); }

glm::vec3 SceneObject::lossy_scale() const {
    glm::vec3 s = local_scale;
    // Multiplies axis by axis and ignores rotations, so it is inexact when a rotated object sits
    // under an unevenly scaled parent.
    for (const SceneObject* p = parent_; p; p = p->parent_) s *= p->local_scale;
    return s;
}

glm::vec3 SceneObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 SceneObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

void SceneObject::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = world_up;
    // Looking along the up direction leaves the sideways axis undefined. With both at (0, 1, 0)
    // the dot product is 1, and Z serves as up instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    set_rotation(glm::quatLookAtLH(dir, up));
}

void SceneObject::translate(const glm::vec3& delta, bool in_world) {
    set_position(position() + (in_world ? delta : rotation() * delta));
}

void SceneObject::rotate(const glm::vec3& degrees, bool in_world) {
    glm::quat r = from_euler(degrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (in_world) set_rotation(r * rotation());
    else local_rotation = glm::normalize(local_rotation * r);
}

glm::vec3 SceneObject::transform_point(const glm::vec3& p) const {
    return glm::vec3(cached_world_matrix() * glm::vec4(p, 1.0f));
}
glm::vec3 SceneObject::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(p, 1.0f));
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    if (in_world_ && active_in_scene_) {
        if (Engine* e = engine_if_running()) {
            e->create_component(*raw);
            // The flags are tested again because creating the component may have run code that
            // disabled it, destroyed it or deactivated the object.
            if (raw->enabled_ && active_in_scene_ && !raw->destroyed_) e->activate_component(*raw);
        }
    }
    return raw;
}

Component* SceneObject::add_component(const TypeInfo& type) {
    if (!type.make) return nullptr;
    auto c = type.make();
    // The class is set before attach, since the engine may create and activate the component
    // there.
    c->type_ = &type;
    Component* raw = c.get();
    type.label_handles(*raw);
    return attach(std::move(c));
}

Component* SceneObject::find_component(std::string_view class_name) const {
    const TypeInfo* t = TypeRegistry::get().find(class_name);
    if (!t) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type().is_a(*t)) return c.get();
    return nullptr;
}

}  // namespace tf
