#pragma once
// The physics module (docs/engine-physics.md): one Bullet world per engine, stepped at the engine's
// fixed step. It keeps bodies and colliders in step with their objects, reports trigger overlaps
// (enter, stay, leave) and solid contacts to the components of both objects, and answers ray casts.
// Game code reaches it with tf::physics().
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionDispatcher;
struct btBroadphasePair;
struct btBroadphaseProxy;
struct btDispatcherInfo;

namespace tf {

class Collider;
class RigidBody;

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    SceneObject* object = nullptr;  // the collider's object
    Collider* collider = nullptr;
    RigidBody* body = nullptr;      // the body the collider belongs to, if any
};

struct RayOptions {
    bool hit_triggers = false;
    const SceneObject* ignore = nullptr;  // colliders on this object or below it are not hit
    bool synced = false;  // the caller knows the world is up to date (rigs inside a step)
};

// Layer 2 is left out of ray casts by default ("ignore ray cast").
constexpr std::uint32_t kDefaultRayLayers = ~(1u << 2);
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // ---- configuration ----
    glm::vec3 gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& g);
    bool layers_collide(int a, int b) const;
    void set_layers_collide(int a, int b, bool collide);
    std::uint32_t layer_mask(int layer) const;  // the layers `layer` collides with
    // Reads the "physics" section of the project configuration. Returns false with `error` naming
    // the key when it is malformed; the settings read before the fault stay.
    bool configure(const nlohmann::json& section, std::string* error);

    // ---- queries ----
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance = kUnlimited,
                                  std::uint32_t layer_mask = kDefaultRayLayers, const RayOptions& options = {});
    // Brings every body and collider up to date with its object now (queries do this themselves).
    void sync();
    // Puts an object somewhere else at once (a respawn): its trigger volumes are not swept along
    // the way, so nothing between the two places is entered; with `stop`, the bodies in its subtree
    // lose their velocities.
    void teleport(SceneObject& o, const glm::vec3& position, const glm::quat& rotation, bool stop);

    // ---- stepping ----
    void on_fixed_step(float step) override;
    void on_scene_loaded() override;
    void on_copy_made(SceneObject& copy) override;
    std::uint64_t steps() const { return steps_; }
    // Per-step work of rigs (vehicle suspension, stabilisers): runs at every fixed step after the
    // bodies have been brought up to date and before the library steps, so forces it adds act now.
    void add_step_hook(Component& owner, std::function<void(float step)> hook);
    void remove_step_hook(Component& owner);
    btDiscreteDynamicsWorld& bt_world() { return *world_; }

    // ---- registration (colliders and bodies call these) ----
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    // A collider switched off (not destroyed): it leaves every pair as remove_collider does.
    void switch_off_collider(Collider& c);
    void add_body(RigidBody& b);
    void remove_body(RigidBody& b);
    // Drops every reference to a component that is being freed without lifecycle calls.
    void forget(Component& c);

    std::size_t collider_count() const { return colliders_.size(); }
    std::size_t body_count() const { return bodies_.size(); }
    std::size_t tracked_pairs() const { return pairs_.size(); }

private:
    friend class Collider;
    struct Bt;
    struct BoxWorld;
    struct PairKey {
        std::uint64_t lo, hi;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
        std::uint64_t seen_step = 0;
        bool entered = false;  // its enter call went out (so a leave is owed)
    };
    enum class Event { enter, stay, leave, contact };
    struct Pending {
        PairKey key;
        Ref<Collider> a, b;
        glm::vec3 point{0.0f}, normal{0.0f};
    };

    Pair* find_pair(const PairKey& k);
    std::pair<Pair*, bool> find_or_add_pair(const PairKey& k);
    // Takes every pair of `c` out of the table; the ones owed a leave go to the end of ended_, from
    // the index returned, for deliver_ended.
    std::size_t end_pairs_of(const Collider& c);
    void deliver_ended(std::size_t from);
    void park_collider(Collider& c);
    void unpark_collider(Collider& c);
    static bool moved_since_last_step(const btCollisionObject* o, std::uint64_t steps_done);
    static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    bool moving_trigger_box(btCollisionObject* o, const glm::vec3& before);
    static bool above_ground(btBroadphasePair& pair, const btBroadphaseProxy& body, const btCollisionObject* ground);
    static constexpr float kGroundClearance = 0.1f;  // beyond the terrain's margin: more than any contact threshold
    void read_config_once();
    void make_room_for_scene();
    void sync_structure();
    void sync_transforms();
    void write_back();
    void build_collider(Collider& c);
    void unbuild_collider(Collider& c);
    void build_body(RigidBody& b);
    void unbuild_body(RigidBody& b);
    void apply_body_settings(RigidBody& b);
    RigidBody* owner_of(const Collider& c) const;
    void collect_pairs(std::vector<std::pair<Collider*, Collider*>>& touching,
                       std::vector<std::tuple<Collider*, Collider*, glm::vec3, glm::vec3>>& contacts);
    void sweep_fast_triggers(std::vector<std::pair<Collider*, Collider*>>& touching);
    bool pair_reports(const Collider& a, const Collider& b) const;
    void deliver(Event e, Collider& self, Collider& other, const Contact* contact);
    static std::uint8_t idle_bit(Event e);
    // Bounding boxes: the step's pass updates the dynamic bodies and what was added since the last
    // pass; sync updates what it moves (wake_box first, for a proxy resting off its stage list).
    void update_boxes();
    // A fast small body's box, its broadphase leaf grown ahead along its velocity; false for any
    // other object (the library's own update then).
    bool fast_box(btCollisionObject* o);
    static constexpr int kFastLookahead = 10;
    static constexpr float kSmallBody = 0.5f;  // the largest box diagonal (m) of a body grown ahead
    static constexpr float kCarriedStep = 0.5f;  // the longest step (m) of a trigger whose leaf is grown ahead
    void wake_box(btCollisionObject* o);
    void box_added(btCollisionObject* o);
    void box_leaving(btCollisionObject* o);
    void deliver_both(Event e, Collider& a, Collider& b);
    std::uint32_t group_bits(int layer) const { return 1u << (layer & 31); }

    Engine& engine_;
    std::unique_ptr<Bt> bt_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> matrix_;
    bool configured_ = false;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    bool structure_dirty_ = true;
    // SceneObject::layer_changes() when the colliders' layers were last checked; kLayersUnchecked
    // asks for a check (a collider refreshed, the layer matrix changed).
    static constexpr std::uint64_t kLayersUnchecked = ~std::uint64_t{0};
    std::uint64_t layers_checked_ = kLayersUnchecked;
    std::vector<Pair> pairs_;  // sorted by key: a steady step adds and drops pairs without allocating
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended_;
    // Switched-off colliders whose library objects are kept, out of every pair, for when they come
    // back (pooled bullets are switched off and on all the time).
    std::vector<Collider*> parked_;
    std::uint64_t steps_ = 0;
    std::uint64_t next_serial_ = 1;
    struct Hook {
        Component* owner;
        std::function<void(float)> fn;
    };
    std::vector<Hook> hooks_;
    // Per-step work lists, kept so that a steady step allocates nothing.
    std::vector<std::pair<Collider*, Collider*>> touching_;
    std::vector<std::tuple<Collider*, Collider*, glm::vec3, glm::vec3>> contacts_;
    std::vector<Pending> enters_, stays_, leaves_, touches_;
    std::vector<Collider*> sweep_hits_;
    std::vector<btCollisionObject*> boxes_due_, box_pass_;
    std::vector<std::pair<const SceneObject*, std::size_t>> body_index_;  // (object, index in bodies_), sorted
    // The receivers of each delivery, one list per nesting level (a call that switches a collider
    // off delivers its leaves from inside another delivery).
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> receivers_;
    std::size_t deliver_depth_ = 0;
};

// The running engine's physics. Throws when no engine runs.
PhysicsWorld& physics();

}  // namespace tf
