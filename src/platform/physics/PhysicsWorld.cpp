#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerOverlap.h"

namespace tf {

namespace {

// What a collision object stands for, kept in its user index.
constexpr int kColliderObject = kColliderObjectIndex;
constexpr int kBodyObject = 2;


glm::quat rotation_of(const glm::mat4& m) {
    glm::mat3 r(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])), glm::normalize(glm::vec3(m[2])));
    return glm::normalize(glm::quat_cast(r));
}

glm::vec3 scale_of(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// A scale read back from a turning object's matrix wobbles in its last bits; only a real rescale
// is worth rebuilding the shapes for (a spinning coin would be rebuilt every step).
bool rescaled(const glm::vec3& now, const glm::vec3& built) {
    const glm::vec3 d = glm::abs(now - built);
    const glm::vec3 tolerance = 1e-4f * glm::max(glm::abs(built), glm::vec3(1.0f));
    return d.x > tolerance.x || d.y > tolerance.y || d.z > tolerance.z;
}

bool is_trigger_object(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject && static_cast<const Collider*>(o->getUserPointer())->isTrigger;
}

// The collider a contact or query result names: a collider's own object, or one child of a body's
// compound shape.
Collider* resolve(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        const auto& solids = static_cast<RigidBody*>(o->getUserPointer())->colliders();
        if (child >= 0 && static_cast<std::size_t>(child) < solids.size()) return solids[child];
        if (solids.size() == 1) return solids[0];
    }
    return nullptr;
}

int layer_of(const Collider& c) { return c.object().layer(); }

// The object a library object stands for: a collider's own, or a body's (its parts lie on it or below).
const SceneObject* owner_object(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return &static_cast<const Collider*>(o->getUserPointer())->object();
    return &static_cast<const RigidBody*>(o->getUserPointer())->object();
}

// Pairs the broadphase hands on: by layer matrix, never two solids that cannot move, never two
// parts of one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        bool moving0 = !o0->isStaticOrKinematicObject(), moving1 = !o1->isStaticOrKinematicObject();
        if (!moving0 && !moving1 && !is_trigger_object(o0) && !is_trigger_object(o1)) return false;
        if (o0->getUserIndex2() != 0 && o0->getUserIndex2() == o1->getUserIndex2()) return false;
        return true;
    }
};

// Closest accepted hit along a ray: colliders are filtered one by one, since one body's compound
// shape may hold colliders on several objects.
struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    RayOptions options;
    Collider* hit = nullptr;
    btVector3 normal{0, 1, 0};

    RayCallback(std::uint32_t m, const RayOptions& o) : mask(m), options(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!options.hit_triggers && is_trigger_object(o)) return false;
        if (o->getUserIndex() != kColliderObject && o->getUserIndex() != kBodyObject) return false;
        // A ray cast from inside a vehicle (its wheels, its shadow, the camera behind it) would
        // test each part of the vehicle's own body against the ray only to drop every hit: every
        // part of a body lies on the body's object or below it, so the whole object is passed by.
        return !options.ignore || !owner_object(o)->is_descendant_of(options.ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (r.m_collisionObject->getUserIndex() != kBodyObject) child = -1;
        Collider* c = resolve(r.m_collisionObject, child);
        if (!c || (c->isTrigger && !options.hit_triggers)) return m_closestHitFraction;
        if (!(mask & (1u << (layer_of(*c) & 31)))) return m_closestHitFraction;
        if (options.ignore && (&c->object() == options.ignore || c->object().is_descendant_of(options.ignore)))
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        hit = c;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Beyond a terrain's margin, more than the tolerance of any cast against its triangles.
constexpr float kSweepClearance = 0.1f;

// Every collider a sphere meets on its way from one point to another.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    std::vector<Collider*>& hits;
    btVector3 lo, hi;  // the swept probe's box

    SweepCallback(const btCollisionObject* s, std::vector<Collider*>& out, const btVector3& box_lo, const btVector3& box_hi)
        : self(s), hits(out), lo(box_lo), hi(box_hi) {
        hits.clear();
        m_collisionFilterGroup = s->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = s->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        if (self->getUserIndex2() != 0 && o->getUserIndex2() == self->getUserIndex2()) return false;
        if (o->getUserIndex() != kColliderObject && o->getUserIndex() != kBodyObject) return false;
        return !clears_ground(o);
    }
    // A bullet flying over a terrain: when the probe's whole path stands above every sample of the
    // cells under it, by more than the triangles' margin and the cast's tolerance, the cast could
    // hit none of their triangles, and fetching and casting against them is skipped.
    bool clears_ground(const btCollisionObject* o) const {
        if (o->getUserIndex() != kColliderObject || o->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE)
            return false;
        const btTransform& t = o->getWorldTransform();
        const btVector3 centre = t.invXform((lo + hi) * btScalar(0.5));
        const btVector3 half = t.getBasis().transpose().absolute() * ((hi - lo) * btScalar(0.5));
        const float clearance = static_cast<float>(o->getCollisionShape()->getMargin()) + kSweepClearance;
        return static_cast<const HeightFieldCollider*>(static_cast<const Collider*>(o->getUserPointer()))
            ->clears_exactly(gl(centre - half), gl(centre + half), clearance);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (r.m_hitCollisionObject->getUserIndex() != kBodyObject) child = -1;
        if (Collider* c = resolve(r.m_hitCollisionObject, child)) hits.push_back(c);
        return 1.0f;  // keep going: every collider on the way counts
    }
};

// The dispatcher knows which step it is in, so that its pair pass can tell what moved since the last.
struct StepDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    std::uint64_t done = 0;  // steps completed before the one running
    void make_room(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

}  // namespace

// Whether the library's object may stand elsewhere than at the last step's pair pass. Dynamic
// bodies are moved by the library itself; everything else only by our sync, which notes the step.
bool PhysicsWorld::moved_since_last_step(const btCollisionObject* o, std::uint64_t done) {
    if (!o->isStaticOrKinematicObject()) return true;
    if (o->getUserIndex() == kColliderObject) return static_cast<const Collider*>(o->getUserPointer())->moved_step_ >= done;
    if (o->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(o->getUserPointer())->moved_step_ >= done;
    return true;
}

// Two objects that have not moved since the last step overlap as they did: their manifold keeps the
// last step's points, so a trigger resting on the terrain costs nothing after its first step.
void PhysicsWorld::near_callback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    const std::uint64_t done = static_cast<StepDispatcher&>(d).done;
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && !moved_since_last_step(o0, done) && !moved_since_last_step(o1, done)) return;
    if (above_ground(pair, *pair.m_pProxy0, o1) || above_ground(pair, *pair.m_pProxy1, o0)) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// A body in the air over a terrain (a spent shell, a bike in a jump) meets none of its triangles,
// but the library's pass would still fetch and test the triangles of every cell under it. When the
// body's box clears the highest ground of those cells and the pair holds no contact points, the
// pass could not find any, so it is skipped.
namespace {
// Kept: the step allocates nothing. Made before main, not at its first use in play, whose
// registration for the exit takes a block from the heap.
btManifoldArray ground_manifolds;
}  // namespace

bool PhysicsWorld::above_ground(btBroadphasePair& pair, const btBroadphaseProxy& body, const btCollisionObject* ground) {
    auto* o = static_cast<const btCollisionObject*>(body.m_clientObject);
    if (o->isStaticOrKinematicObject() || ground->getUserIndex() != kColliderObject ||
        ground->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE || !ground->hasContactResponse())
        return false;
    // The body's box as the step's pass left it (its step's motion and the contact threshold in),
    // in the terrain's own axes.
    const btTransform& t = ground->getWorldTransform();
    const btVector3 centre = t.invXform((body.m_aabbMin + body.m_aabbMax) * btScalar(0.5));
    const btVector3 half = t.getBasis().transpose().absolute() * ((body.m_aabbMax - body.m_aabbMin) * btScalar(0.5));
    const float clearance = static_cast<float>(ground->getCollisionShape()->getMargin()) + kGroundClearance;
    if (!static_cast<const HeightFieldCollider*>(ground->getUserPointer())->clears(gl(centre - half), gl(centre + half), clearance))
        return false;
    if (pair.m_algorithm) {
        btManifoldArray& manifolds = ground_manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            if (manifolds[i]->getNumContacts() > 0) return false;
    }
    return true;
}

namespace {

struct Frame {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

Frame frame_of(const SceneObject& o) {
    glm::mat4 m = o.world_matrix();
    return {glm::vec3(m[3]), rotation_of(m), scale_of(m)};
}

btTransform transform_of(const glm::vec3& p, const glm::quat& q) { return btTransform(bt(q), bt(p)); }

}  // namespace

// The library updates every object's bounding box before each step's pair search. Only dynamic
// bodies move by themselves; everything else is placed by our sync, which updates its box there,
// so the step's pass needs only the dynamic bodies and the objects added since the last pass.
struct PhysicsWorld::BoxWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    PhysicsWorld* owner = nullptr;
    void updateAabbs() override { owner->update_boxes(); }
};

// The solver sizes its pool of bodies to each step's count, so every step with more bodies than
// any before went to the heap; it is given room for a scene's bodies as the scene loads.
struct RoomySolver : btSequentialImpulseConstraintSolver {
    void make_room(int bodies) {
        m_tmpSolverBodyPool.reserve(bodies + 1);  // and the shared still body
        // A few contact points a body, each with its friction row: the pools a busy step fills.
        const int contacts = 4 * bodies;
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
};

struct PhysicsWorld::Bt {
    btDefaultCollisionConfiguration config;
    StepDispatcher dispatcher{&config};
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> overlap_tests = use_trigger_overlap(dispatcher, config);
    btDbvtBroadphase broadphase;
    RoomySolver solver;
    PairFilter filter;
    BoxWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {

// A proxy taken off the broadphase's stage lists points at itself.
bool resting(const btDbvtProxy* p) { return p->links[0] == p; }

}  // namespace

void PhysicsWorld::wake_box(btCollisionObject* o) {
    auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!p || !resting(p)) return;
    btDbvtProxy*& list = bt_->broadphase.m_stageRoots[p->stage];
    p->links[0] = nullptr;
    p->links[1] = list;
    if (list) list->links[0] = p;
    list = p;
}

void PhysicsWorld::box_added(btCollisionObject* o) { boxes_due_.push_back(o); }

void PhysicsWorld::box_leaving(btCollisionObject* o) {
    wake_box(o);
    boxes_due_.erase(std::remove(boxes_due_.begin(), boxes_due_.end(), o), boxes_due_.end());
}

namespace {

// Hands the pair cache every proxy whose box meets one leaf's, as the broadphase does for a
// proxy that moved; the cache's filter decides.
struct ProxyPairs : btDbvt::ICollide {
    btOverlappingPairCache* cache;
    explicit ProxyPairs(btOverlappingPairCache* c) : cache(c) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa != pb) cache->addOverlappingPair(pa, pb);
    }
};

// Grows a proxy's leaf by `ahead` when the box [lo, hi], widened by the contact threshold, has left
// it, and finds the leaf's new pairs; then hands the box itself on.
void grow_leaf_ahead(btDbvtBroadphase& bp, btDispatcher& dispatcher, btDbvtProxy* proxy, btVector3 lo, btVector3 hi,
                     const btVector3& ahead) {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (bp.m_sets[0].update(proxy->leaf, box, ahead, gDbvtMargin)) {
        bp.m_needcleanup = true;
        ProxyPairs found(bp.m_paircache);
        for (btDbvt& set : bp.m_sets)
            if (set.m_root) set.collideTTpersistentStack(set.m_root, proxy->leaf, found);
    }
    // The leaf holds the box now: the broadphase only takes the box and puts the proxy on its stage list.
    bp.setAabb(proxy, lo, hi, &dispatcher);
}

}  // namespace

// A small body that moves further in a step than the broadphase's margin (a spent shell) leaves
// its broadphase box at every step, and each time the broadphase moves its leaf and searches the
// whole tree for its new pairs. Its leaf is grown ahead along its velocity instead, kFastLookahead steps' worth,
// so it moves every few steps; the pairs found are those of the grown leaf, as with the
// broadphase's own margin, and the narrow phase sees the body's true box as before.
bool PhysicsWorld::fast_box(btCollisionObject* o) {
    auto* body = btRigidBody::upcast(o);
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    btDbvtBroadphase& bp = bt_->broadphase;
    if (!body || !proxy || body->isStaticOrKinematicObject() || proxy->stage == btDbvtBroadphase::STAGECOUNT)
        return false;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 move = body->getLinearVelocity() * static_cast<btScalar>(engine_.time.fixed_step);
    const btScalar size2 = (hi - lo).length2();
    if (move.length2() <= gDbvtMargin * gDbvtMargin || size2 > kSmallBody * kSmallBody) return false;
    // The box the library's own pass gives a body: its place now and where it is heading this step,
    // grown by the contact threshold.
    if (world_->getDispatchInfo().m_useContinuous) {
        btVector3 lo2, hi2;
        o->getCollisionShape()->getAabb(o->getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    grow_leaf_ahead(bp, bt_->dispatcher, proxy, lo, hi, move * btScalar(kFastLookahead));
    return true;
}

void PhysicsWorld::update_boxes() {
    // In the library's order (the world's object array), as its own pass over every object had it:
    // the order in which boxes move is the order in which new pairs are found.
    box_pass_.clear();
    for (RigidBody* b : bodies_)
        if (b->body_ && !b->body_->isStaticOrKinematicObject()) box_pass_.push_back(b->body_.get());
    box_pass_.insert(box_pass_.end(), boxes_due_.begin(), boxes_due_.end());
    boxes_due_.clear();
    std::sort(box_pass_.begin(), box_pass_.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    });
    box_pass_.erase(std::unique(box_pass_.begin(), box_pass_.end()), box_pass_.end());
    for (btCollisionObject* o : box_pass_) {
        wake_box(o);
        if (!fast_box(o)) world_->updateSingleAabb(o);
    }
    // The broadphase moves proxies whose box stood still for a step into its set of still ones, with
    // tighter boxes, which would change the pairs it finds and their order. When every box was
    // updated every step, none ever went; so the proxies not updated now leave the stage list it
    // turns to next (they are placed again through wake_box before the broadphase moves or drops them).
    btDbvtBroadphase& bp = bt_->broadphase;
    btDbvtProxy*& next = bp.m_stageRoots[(bp.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT];
    for (btDbvtProxy* p = next; p;) {
        btDbvtProxy* after = p->links[1];
        p->links[0] = p->links[1] = p;
        p = after;
    }
    next = nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_((physics_heap(), std::make_unique<Bt>())) {
    world_ = &bt_->world;
    bt_->world.owner = this;
    world_->getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->dispatcher.setNearCallback(near_callback);
    world_->setGravity(bt(gravity_));
    matrix_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the module during an abrupt teardown: cut them loose first.
    for (Collider* c : parked_) {
        unbuild_collider(*c);
        c->parked_ = false;
        c->world_ = nullptr;
    }
    parked_.clear();
    for (Collider* c : colliders_) {
        unbuild_collider(*c);
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        unbuild_body(*b);
        b->world_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

PhysicsWorld& physics() {
    auto* p = engine().system<PhysicsWorld>();
    if (!p) throw std::runtime_error("no physics module in this engine");
    return *p;
}

// ---------------------------------------------------------------- configuration

void PhysicsWorld::set_gravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(bt(g));
    for (RigidBody* b : bodies_)
        if (b->body_ && b->useGravity) b->body_->setGravity(bt(g));
}

bool PhysicsWorld::layers_collide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }

std::uint32_t PhysicsWorld::layer_mask(int layer) const { return matrix_[layer & 31]; }

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    // Filters are baked into the library's proxies: rebuild them all.
    for (Collider* c : colliders_) c->built_layer_ = -1;
    for (RigidBody* rb : bodies_) rb->built_layer_ = -1;
    layers_checked_ = kLayersUnchecked;
}

bool PhysicsWorld::configure(const nlohmann::json& s, std::string* error) {
    configured_ = true;
    auto fail = [&](const std::string& what) {
        if (error) *error = "config.json physics" + what;
        return false;
    };
    if (!s.is_object()) return fail(": expected an object");
    auto layer_at = [](const nlohmann::json& j, int& out) {
        if (!j.is_number_integer()) return false;
        out = j.get<int>();
        return out >= 0 && out < 32;
    };
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                return fail(".gravity: expected [x, y, z]");
            set_gravity({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        } else if (key == "layers") {
            // {"8": [0, 8]}: layer 8 collides with layers 0 and 8 only.
            if (!v.is_object()) return fail(".layers: expected an object of layer lists");
            for (auto l = v.begin(); l != v.end(); ++l) {
                int layer = -1;
                try {
                    std::size_t used = 0;
                    layer = std::stoi(l.key(), &used);
                    if (used != l.key().size()) layer = -1;
                } catch (const std::exception&) {
                    layer = -1;
                }
                if (layer < 0 || layer > 31) return fail(".layers." + l.key() + ": not a layer number 0..31");
                if (!l.value().is_array()) return fail(".layers." + l.key() + ": expected a list of layers");
                std::uint32_t with = 0;
                for (std::size_t i = 0; i < l.value().size(); ++i) {
                    int other = -1;
                    if (!layer_at(l.value()[i], other))
                        return fail(".layers." + l.key() + "[" + std::to_string(i) + "]: expected a layer number 0..31");
                    with |= 1u << other;
                }
                for (int other = 0; other < 32; ++other) set_layers_collide(layer, other, (with >> other) & 1u);
            }
        } else if (key == "ignore") {
            // [[a, b], ...]: pairs of layers that pass through each other.
            if (!v.is_array()) return fail(".ignore: expected a list of [layer, layer] pairs");
            for (std::size_t i = 0; i < v.size(); ++i) {
                int a = -1, b = -1;
                if (!v[i].is_array() || v[i].size() != 2 || !layer_at(v[i][0], a) || !layer_at(v[i][1], b))
                    return fail(".ignore[" + std::to_string(i) + "]: expected [layer, layer] with layers 0..31");
                set_layers_collide(a, b, false);
            }
        } else {
            return fail(": unknown key \"" + key + "\" (expected gravity, layers, ignore)");
        }
    }
    return true;
}

void PhysicsWorld::read_config_once() {
    if (configured_) return;
    configured_ = true;
    const auto& config = app_config();
    if (!config.contains("physics")) return;
    std::string error;
    if (!configure(config["physics"], &error)) log::error("{}", error);
}

void PhysicsWorld::on_scene_loaded() {
    read_config_once();
    make_room_for_scene();
}

// The lists a step fills grow to the most a level ever needs, some time into the ride; sized by
// the scene's colliders and bodies as it loads, a level's steps take nothing from the heap for
// them. Spent shells join later, hence the spare room.
void PhysicsWorld::make_room_for_scene() {
    constexpr std::size_t kSpare = 256;
    const std::vector<RigidBody*> bodies = engine_.find_all<RigidBody>(true);
    const std::size_t colliders = engine_.find_all<Collider>(true).size();
    // A body switched on in the middle of play (a later wave's vehicle) finds its list of parts
    // made, sized by the colliders that can belong to it.
    for (RigidBody* b : bodies)
        if (b->solids_.capacity() == 0) b->solids_.reserve(b->object().get_components_in_children<Collider>(true).size());
    const std::size_t objects = colliders + bodies.size() + kSpare;
    bt_->solver.make_room(static_cast<int>(bodies.size() + kSpare));
    bt_->dispatcher.make_room(static_cast<int>(2 * colliders + kSpare));  // the list of touching pairs' manifolds
    world_->getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(objects));
    body_index_.reserve(bodies.size() + kSpare);
    pairs_.reserve(2 * colliders);
    touching_.reserve(2 * colliders);
    contacts_.reserve(colliders);
    for (std::vector<Pending>* list : {&enters_, &stays_, &leaves_, &touches_}) list->reserve(colliders);
    ended_.reserve(colliders);
    parked_.reserve(colliders);
    // Receivers of a delivery and of the deliveries its handlers cause (a trigger switching off another).
    while (receivers_.size() < 4) receivers_.push_back(std::make_unique<std::vector<Ref<Component>>>());
    for (auto& list : receivers_) list->reserve(16);
    sweep_hits_.reserve(colliders);
}

// A template copy (a spent shell) gets its shapes and body at once rather than at the next step,
// so what building them costs is paid, and counted, by the call that made the copy. The next step
// first sees the copy where it was made, as if built there: no trigger sweep from here.
void PhysicsWorld::on_copy_made(SceneObject& copy) {
    read_config_once();
    for (Collider* c : colliders_) {
        if (!c->shape_dirty_ || c->shape_ || !c->object().is_descendant_of(&copy)) continue;
        c->body_ = owner_of(*c);
        if (c->body_) c->body_->shape_dirty_ = true;
        build_collider(*c);
        c->teleported_ = true;
        c->quiet_stamp_ = 0;
    }
    for (RigidBody* b : bodies_)
        if (!b->body_ && b->object().is_descendant_of(&copy)) build_body(*b);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add_collider(Collider& c) {
    if (c.parked_) {
        unpark_collider(c);
        return;
    }
    if (c.world_ == this) return;
    c.world_ = this;
    c.shape_dirty_ = true;
    c.has_previous_ = false;
    c.quiet_stamp_ = 0;
    colliders_.push_back(&c);
    structure_dirty_ = true;
}

PhysicsWorld::Pair* PhysicsWorld::find_pair(const PairKey& k) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const Pair& p, const PairKey& key) { return p.key < key; });
    return it != pairs_.end() && it->key == k ? &*it : nullptr;
}

std::pair<PhysicsWorld::Pair*, bool> PhysicsWorld::find_or_add_pair(const PairKey& k) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const Pair& p, const PairKey& key) { return p.key < key; });
    if (it != pairs_.end() && it->key == k) return {&*it, false};
    it = pairs_.insert(it, Pair{});
    it->key = k;
    return {&*it, true};
}

std::size_t PhysicsWorld::end_pairs_of(const Collider& c) {
    const std::size_t from = ended_.size();
    auto gone = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.a.get() != &c && p.b.get() != &c) return false;
        if (p.trigger && p.entered) ended_.emplace_back(p.a, p.b);
        return true;
    });
    pairs_.erase(gone, pairs_.end());
    return from;
}

void PhysicsWorld::deliver_ended(std::size_t from) {
    // The calls may switch off more colliders: their leaves go after ours and out at once, inside ours.
    const std::size_t to = ended_.size();
    for (std::size_t i = from; i < to; ++i) {
        Collider* a = ended_[i].first.get();
        Collider* b = ended_[i].second.get();
        if (a && b) deliver_both(Event::leave, *a, *b);
    }
    ended_.erase(ended_.begin() + static_cast<std::ptrdiff_t>(from), ended_.end());
}

void PhysicsWorld::remove_collider(Collider& c) {
    if (c.world_ != this) return;
    if (c.parked_) {
        // Out of every pair already.
        parked_.erase(std::remove(parked_.begin(), parked_.end(), &c), parked_.end());
        c.parked_ = false;
        unbuild_collider(c);
        c.world_ = nullptr;
        c.body_ = nullptr;
        return;
    }
    // Leaves for every pair it was in; collected first, since the calls may switch off more.
    const std::size_t ended = end_pairs_of(c);
    unbuild_collider(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    c.world_ = nullptr;
    c.body_ = nullptr;
    structure_dirty_ = true;
    deliver_ended(ended);
}

void PhysicsWorld::switch_off_collider(Collider& c) {
    if (c.world_ != this || c.parked_) return;
    // Only a collider with its own library object can wait in the world; parts of a body, and
    // colliders not built yet, go as on destruction.
    if (!c.own_ || c.body_ || c.shape_dirty_) {
        remove_collider(c);
        return;
    }
    park_collider(c);
}


void PhysicsWorld::park_collider(Collider& c) {
    const std::size_t ended = end_pairs_of(c);
    // Out of every pair and of every filter: nothing pairs with it, rays and sweeps pass it by.
    btBroadphaseProxy* proxy = c.own_->getBroadphaseHandle();
    world_->getPairCache()->removeOverlappingPairsContainingProxy(proxy, &bt_->dispatcher);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    c.own_->setUserIndex(0);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    parked_.push_back(&c);
    c.parked_ = true;
    deliver_ended(ended);
}

void PhysicsWorld::unpark_collider(Collider& c) {
    parked_.erase(std::remove(parked_.begin(), parked_.end(), &c), parked_.end());
    c.parked_ = false;
    colliders_.push_back(&c);
    c.own_->setUserIndex(kColliderObject);
    // Where its object is now, with no sweep from where it was switched off.
    Frame f = frame_of(c.object());
    glm::vec3 local = c.center * c.built_scale_ + c.shape_offset(c.built_scale_);
    c.own_->setWorldTransform(transform_of(f.position + f.rotation * local, f.rotation));
    c.synced_matrix_ = c.object().world_matrix();
    c.moved_step_ = steps_;
    c.has_previous_ = false;
    c.teleported_ = true;
    c.quiet_stamp_ = 0;
    // The layer as it is now; a new layer or scale also makes the next sync rebuild it.
    const int layer = layer_of(c);
    btBroadphaseProxy* proxy = c.own_->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = static_cast<int>(group_bits(layer));
    proxy->m_collisionFilterMask = static_cast<int>(layer_mask(layer));
    wake_box(c.own_.get());
    world_->updateSingleAabb(c.own_.get());
    if (rescaled(f.scale, c.built_scale_)) c.shape_dirty_ = true;
    structure_dirty_ = true;
    // The broadphase only looks for new pairs of proxies that move out of their boxes.
    btDbvtBroadphase& bp = bt_->broadphase;
    ProxyPairs found(bp.m_paircache);
    auto* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
    for (btDbvt& set : bp.m_sets)
        if (set.m_root) set.collideTTpersistentStack(set.m_root, leaf, found);
}

void PhysicsWorld::add_body(RigidBody& b) {
    if (b.world_ == this) return;
    b.world_ = this;
    b.serial_ = static_cast<int>(next_serial_++ & 0x3fffffff);
    b.shape_dirty_ = true;
    bodies_.push_back(&b);
    structure_dirty_ = true;
}

void PhysicsWorld::remove_body(RigidBody& b) {
    if (b.world_ != this) return;
    for (Collider* c : colliders_)
        if (c->body_ == &b) {
            unbuild_collider(*c);
            c->body_ = nullptr;
            c->shape_dirty_ = true;
        }
    unbuild_body(b);
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    b.world_ = nullptr;
    structure_dirty_ = true;
}

void PhysicsWorld::forget(Component& comp) {
    if (auto* c = dynamic_cast<Collider*>(&comp)) {
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [&](const Pair& p) { return p.a.get() == c || p.b.get() == c; }),
                     pairs_.end());
        if (c->world_ == this) {
            unbuild_collider(*c);
            colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
            parked_.erase(std::remove(parked_.begin(), parked_.end(), c), parked_.end());
            c->parked_ = false;
            c->world_ = nullptr;
        }
    }
    if (auto* b = dynamic_cast<RigidBody*>(&comp); b && b->world_ == this) remove_body(*b);
    remove_step_hook(comp);
}

void PhysicsWorld::add_step_hook(Component& owner, std::function<void(float)> hook) {
    remove_step_hook(owner);
    hooks_.push_back({&owner, std::move(hook)});
}

void PhysicsWorld::remove_step_hook(Component& owner) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.owner == &owner; }),
                 hooks_.end());
}

// ---------------------------------------------------------------- building library objects

RigidBody* PhysicsWorld::owner_of(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (RigidBody* b : bodies_)
            if (&b->object() == o) return b;
    return nullptr;
}

void PhysicsWorld::unbuild_collider(Collider& c) {
    if (c.own_) {
        box_leaving(c.own_.get());
        world_->removeCollisionObject(c.own_.get());
        c.own_.reset();
    }
    if (c.child_index_ >= 0 && c.body_ && c.body_->compound_) {
        // The compound still points at this shape: take it out before the shape goes.
        c.body_->compound_->removeChildShape(c.shape_.get());
        c.body_->shape_dirty_ = true;
    }
    c.child_index_ = -1;
    c.shape_.reset();
    c.built_layer_ = -1;
    c.shape_dirty_ = true;
}

void PhysicsWorld::build_collider(Collider& c) {
    Frame f = frame_of(c.object());
    c.shape_ = c.make_shape(f.scale);
    c.built_scale_ = f.scale;
    c.shape_dirty_ = false;
    if (!c.shape_) return;  // bad data, reported by the collider
    c.built_layer_ = c.body_ ? c.body_->object().layer() : layer_of(c);
    if (c.body_ && !c.isTrigger) {
        c.body_->shape_dirty_ = true;
        return;
    }
    c.own_ = std::make_unique<btCollisionObject>();
    c.own_->setCollisionShape(c.shape_.get());
    c.own_->setUserIndex(kColliderObject);
    c.own_->setUserPointer(&c);
    c.own_->setUserIndex2(c.body_ ? c.body_->serial_ : 0);
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT
                            : btCollisionObject::CF_STATIC_OBJECT;
    c.own_->setCollisionFlags(flags);
    c.own_->setActivationState(DISABLE_DEACTIVATION);
    glm::vec3 local = c.center * f.scale + c.shape_offset(f.scale);
    c.own_->setWorldTransform(transform_of(f.position + f.rotation * local, f.rotation));
    c.moved_step_ = steps_;
    c.quiet_stamp_ = 0;
    c.synced_matrix_ = c.object().world_matrix();
    int layer = layer_of(c);
    world_->addCollisionObject(c.own_.get(), static_cast<int>(group_bits(layer)), static_cast<int>(layer_mask(layer)));
    box_added(c.own_.get());
    c.built_layer_ = layer;
}

void PhysicsWorld::unbuild_body(RigidBody& b) {
    if (b.body_) {
        b.pending_velocity_ = gl(b.body_->getLinearVelocity());
        b.pending_angular_ = gl(b.body_->getAngularVelocity());
        box_leaving(b.body_.get());
        world_->removeRigidBody(b.body_.get());
    }
    b.body_.reset();
    b.compound_.reset();
    b.solids_.clear();
    b.built_layer_ = -1;
}

void PhysicsWorld::build_body(RigidBody& b) {
    glm::vec3 velocity = b.pending_velocity_, angular = b.pending_angular_;
    // Forces added since the last step belong to the next one, also when the body is rebuilt in
    // between (a wreck is flung and moved to another layer in one frame).
    btVector3 force(0, 0, 0), torque(0, 0, 0);
    if (b.body_) {
        velocity = gl(b.body_->getLinearVelocity());
        angular = gl(b.body_->getAngularVelocity());
        force = b.body_->getTotalForce();
        torque = b.body_->getTotalTorque();
        box_leaving(b.body_.get());
        world_->removeRigidBody(b.body_.get());
        b.body_.reset();
    }
    b.compound_ = std::make_unique<btCompoundShape>(false);
    b.solids_.clear();
    Frame bf = frame_of(b.object());
    glm::vec3 com_world = bf.position + bf.rotation * (b.centerOfMass * bf.scale);
    btTransform body_frame = transform_of(com_world, bf.rotation);
    btTransform inverse = body_frame.inverse();
    for (Collider* c : colliders_) {
        if (c->body_ != &b || c->isTrigger || !c->shape_) continue;
        Frame cf = frame_of(c->object());
        glm::vec3 local = c->center * cf.scale + c->shape_offset(cf.scale);
        btTransform child = inverse * transform_of(cf.position + cf.rotation * local, cf.rotation);
        c->child_index_ = b.compound_->getNumChildShapes();
        b.compound_->addChildShape(child, c->shape_.get());
        b.solids_.push_back(c);
    }
    btCollisionShape* shape = b.compound_.get();
    if (b.solids_.empty()) {
        if (!b.placeholder_) b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder_.get();
    }
    float mass = b.isKinematic ? 0.0f : std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (b.solids_.empty()) {
            float i = 0.4f * mass * 0.25f;  // a half-unit ball, so a shapeless body still turns sanely
            inertia = btVector3(i, i, i);
        } else {
            b.compound_->calculateLocalInertia(mass, inertia);
        }
    }
    b.moved_step_ = steps_;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = body_frame;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserIndex(kBodyObject);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex2(b.serial_);
    int flags = b.body_->getCollisionFlags();
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.solids_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body_->setCollisionFlags(flags);
    b.body_->setActivationState(DISABLE_DEACTIVATION);
    int layer = b.object().layer();
    world_->addRigidBody(b.body_.get(), static_cast<int>(group_bits(layer)), static_cast<int>(layer_mask(layer)));
    box_added(b.body_.get());
    b.built_layer_ = layer;
    b.built_scale_ = bf.scale;
    b.built_com_ = b.centerOfMass;
    b.applied_kinematic_ = b.isKinematic;
    b.applied_mass_ = b.mass;
    b.applied_drag_ = b.applied_angular_drag_ = -1.0f;
    b.shape_dirty_ = false;
    b.written_matrix_ = b.object().world_matrix();
    apply_body_settings(b);
    if (!b.isKinematic) {
        b.body_->setLinearVelocity(bt(velocity));
        b.body_->setAngularVelocity(bt(angular));
        b.body_->applyCentralForce(force);
        b.body_->applyTorque(torque);
    }
    // Triggers riding on the body must not pair with it.
    for (Collider* c : colliders_)
        if (c->body_ == &b && c->own_) c->own_->setUserIndex2(b.serial_);
}

void PhysicsWorld::apply_body_settings(RigidBody& b) {
    btRigidBody* rb = b.body_.get();
    if (!rb) return;
    if (b.isKinematic != b.applied_kinematic_ || b.mass != b.applied_mass_) {
        b.shape_dirty_ = true;  // mass and kinematic flag need a fresh body
        return;
    }
    if (b.useGravity != b.applied_gravity_ || b.applied_drag_ < 0.0f) {
        rb->setFlags(b.useGravity ? rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(b.useGravity ? bt(gravity_) : btVector3(0, 0, 0));
        b.applied_gravity_ = b.useGravity;
    }
    if (b.drag != b.applied_drag_ || b.angularDrag != b.applied_angular_drag_) {
        // Bullet damps by (1 - d)^dt; map per-second drag onto that range.
        auto damping = [](float d) { return std::clamp(d / (1.0f + d), 0.0f, 1.0f); };
        rb->setDamping(damping(b.drag), damping(b.angularDrag));
        b.applied_drag_ = b.drag;
        b.applied_angular_drag_ = b.angularDrag;
    }
}

// ---------------------------------------------------------------- syncing

void PhysicsWorld::sync_structure() {
    read_config_once();
    // Cheap per-step checks: layers, scales and settings changed by code without telling us. Every
    // other way a collider's shape goes stale marks the structure itself, so with no layer changed
    // anywhere since the last look the colliders need no visit.
    if (const std::uint64_t layers = SceneObject::layer_changes(); layers != layers_checked_) {
        for (Collider* c : colliders_) {
            if (c->shape_dirty_) {
                structure_dirty_ = true;
                continue;
            }
            int layer = c->body_ && !c->isTrigger ? c->body_->object().layer() : layer_of(*c);
            if (layer != c->built_layer_ && c->shape_) structure_dirty_ = c->shape_dirty_ = true;
        }
        layers_checked_ = layers;
    }
    for (RigidBody* b : bodies_) {
        apply_body_settings(*b);
        if (b->shape_dirty_ || b->object().layer() != b->built_layer_ || b->centerOfMass != b->built_com_)
            structure_dirty_ = b->shape_dirty_ = true;
    }
    if (!structure_dirty_) return;
    structure_dirty_ = false;
    // Every spent shell made or gone asks for this pass: each collider's owner is looked up by
    // object in a sorted list rather than by a walk over every body for each of its ancestors.
    body_index_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) body_index_.emplace_back(&bodies_[i]->object(), i);
    std::sort(body_index_.begin(), body_index_.end());
    auto owner = [this](const Collider& c) -> RigidBody* {
        for (const SceneObject* o = &c.object(); o; o = o->parent()) {
            auto it = std::lower_bound(body_index_.begin(), body_index_.end(), std::pair{o, std::size_t{0}});
            if (it != body_index_.end() && it->first == o) return bodies_[it->second];  // the first registered, as owner_of
        }
        return nullptr;
    };
    for (Collider* c : colliders_) {
        RigidBody* want = owner(*c);
        if (want != c->body_ || c->shape_dirty_) {
            unbuild_collider(*c);
            if (c->body_) c->body_->shape_dirty_ = true;
            c->body_ = want;
            if (want) want->shape_dirty_ = true;
            build_collider(*c);
        }
    }
    for (RigidBody* b : bodies_)
        if (b->shape_dirty_ || !b->body_) build_body(*b);
}

// A trigger volume carried along by code (a detector ahead of a bike, a vehicle's hit volume or
// rider detector) moves further than the broadphase's margin each step, so the broadphase moved
// its leaf and searched the tree for its pairs at every step; its leaf is grown ahead along the
// step's move instead, as a fast small body's is. A trigger's calls come from its narrow phase
// alone, which sees the true shape, so more or earlier pairs change no call. Bullets, which jump
// half a metre or more a step, keep the library's box.
bool PhysicsWorld::moving_trigger_box(btCollisionObject* o, const glm::vec3& before) {
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    btDbvtBroadphase& bp = bt_->broadphase;
    if (o->hasContactResponse() || !proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    const btVector3 move = o->getWorldTransform().getOrigin() - bt(before);
    if (move.length2() <= gDbvtMargin * gDbvtMargin || move.length2() > kCarriedStep * kCarriedStep) return false;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    grow_leaf_ahead(bp, bt_->dispatcher, proxy, lo, hi, move * btScalar(kFastLookahead));
    return true;
}

void PhysicsWorld::sync_transforms() {
    // Nothing below moves an object: siblings under one level share their ancestors' checks.
    SceneObject::SettledTransforms settled;
    for (RigidBody* b : bodies_) {
        if (!b->body_) continue;
        glm::mat4 m = b->object().world_matrix();
        if (m == b->written_matrix_) continue;
        if (rescaled(scale_of(m), b->built_scale_)) {
            // A rescaled body needs its shapes rebuilt at the new size.
            for (Collider* c : colliders_)
                if (c->body_ == b) c->shape_dirty_ = true;
            structure_dirty_ = true;
        }
        glm::quat r = rotation_of(m);
        btTransform t = transform_of(glm::vec3(m[3]) + r * (b->centerOfMass * scale_of(m)), r);
        b->body_->setWorldTransform(t);
        b->moved_step_ = steps_;
        if (!b->isKinematic) b->body_->setInterpolationWorldTransform(t);
        wake_box(b->body_.get());
        world_->updateSingleAabb(b->body_.get());
        b->written_matrix_ = m;
    }
    for (Collider* c : colliders_) {
        if (!c->own_) continue;
        // Most colliders (the track, the markers) stand still for the whole ride: their visit would
        // leave everything as it is.
        const std::uint64_t stamp = c->object().world_stamp();
        if (stamp == c->quiet_stamp_) continue;
        c->quiet_stamp_ = 0;
        glm::mat4 m = c->object().world_matrix();
        btVector3 now = c->own_->getWorldTransform().getOrigin();
        c->previous_position_ = gl(now);
        if (m == c->synced_matrix_) {
            c->has_previous_ = true;
            c->teleported_ = false;
            c->quiet_stamp_ = stamp;
            continue;
        }
        glm::vec3 s = scale_of(m);
        if (rescaled(s, c->built_scale_)) {
            c->shape_dirty_ = true;
            structure_dirty_ = true;
        }
        glm::quat r = rotation_of(m);
        glm::vec3 local = c->center * s + c->shape_offset(s);
        c->own_->setWorldTransform(transform_of(glm::vec3(m[3]) + r * local, r));
        c->moved_step_ = steps_;
        wake_box(c->own_.get());
        if (!moving_trigger_box(c->own_.get(), c->previous_position_)) world_->updateSingleAabb(c->own_.get());
        c->synced_matrix_ = m;
        c->has_previous_ = true;
        if (c->teleported_) c->previous_position_ = gl(c->own_->getWorldTransform().getOrigin());
        c->teleported_ = false;
    }
}

void PhysicsWorld::teleport(SceneObject& o, const glm::vec3& position, const glm::quat& rotation, bool stop) {
    o.set_position(position);
    o.set_rotation(rotation);
    o.each_component_in_children<Collider>(
        [](Collider* c) {
            c->teleported_ = true;
            c->quiet_stamp_ = 0;
        },
        true);
    if (!stop) return;
    o.each_component_in_children<RigidBody>(
        [](RigidBody* b) {
            b->set_velocity(glm::vec3(0.0f));
            b->set_angular_velocity(glm::vec3(0.0f));
        },
        true);
    // A body above the object carries it: stop that one too.
    if (RigidBody* b = o.get_component_in_parent<RigidBody>()) {
        b->set_velocity(glm::vec3(0.0f));
        b->set_angular_velocity(glm::vec3(0.0f));
    }
}

void PhysicsWorld::sync() {
    sync_structure();
    sync_transforms();
    if (structure_dirty_) {
        // A rescale found while syncing transforms: rebuild at once so queries see the new size.
        sync_structure();
        for (Collider* c : colliders_)
            if (c->own_) {
                c->has_previous_ = false;
                c->quiet_stamp_ = 0;
            }
    }
}

void PhysicsWorld::write_back() {
    for (RigidBody* b : bodies_) {
        if (!b->body_ || b->isKinematic) continue;
        const btTransform& t = b->body_->getWorldTransform();
        glm::quat r = gl(t.getRotation());
        SceneObject& o = b->object();
        o.set_rotation(r);
        o.set_position(gl(t.getOrigin()) - r * (b->centerOfMass * b->built_scale_));
        b->written_matrix_ = o.world_matrix();
    }
}

// ---------------------------------------------------------------- queries

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                            std::uint32_t layer_mask, const RayOptions& options) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f) || !std::isfinite(len)) return std::nullopt;
    glm::vec3 dir = direction / len;
    // The library needs an end point: "unlimited" is 100 km, beyond any scene.
    float reach = std::min(max_distance, 1.0e5f);
    if (!options.synced) sync();
    btVector3 from = bt(origin), to = bt(origin + dir * reach);
    RayCallback cb(layer_mask, options);
    world_->rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(gl(cb.normal));
    hit.collider = cb.hit;
    hit.object = &cb.hit->object();
    hit.body = cb.hit->attached_body();
    return hit;
}

// ---------------------------------------------------------------- stepping and reports

bool PhysicsWorld::pair_reports(const Collider& a, const Collider& b) const {
    if (a.isTrigger || b.isTrigger) return true;
    auto moving = [](const Collider& c) { return c.body_ && !c.body_->isKinematic; };
    return moving(a) || moving(b);
}

void PhysicsWorld::collect_pairs(std::vector<std::pair<Collider*, Collider*>>& touching,
                                 std::vector<std::tuple<Collider*, Collider*, glm::vec3, glm::vec3>>& contacts) {
    btCollisionDispatcher& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.0f) continue;
            Collider* c0 = resolve(o0, o0->getUserIndex() == kBodyObject ? p.m_index0 : -1);
            Collider* c1 = resolve(o1, o1->getUserIndex() == kBodyObject ? p.m_index1 : -1);
            if (!c0 || !c1 || c0 == c1 || !pair_reports(*c0, *c1)) continue;
            if (c0->isTrigger || c1->isTrigger)
                touching.emplace_back(c0, c1);
            else
                contacts.emplace_back(c0, c1, gl(p.getPositionWorldOnB()), gl(p.m_normalWorldOnB));
        }
    }
}

void PhysicsWorld::sweep_fast_triggers(std::vector<std::pair<Collider*, Collider*>>& touching) {
    for (Collider* c : colliders_) {
        // A quiet collider stands where it stood: no need to read its library object to know.
        if (!c->isTrigger || !c->own_ || !c->has_previous_ || c->quiet_stamp_ != 0) continue;
        btVector3 now = c->own_->getWorldTransform().getOrigin();
        btVector3 before = bt(c->previous_position_);
        if (now == before) continue;  // most triggers stand still: no shape query for them
        btVector3 lo, hi;
        c->own_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float radius = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
        // A step shorter than the volume's own thickness cannot skip anything.
        if ((now - before).length() <= radius) continue;
        btSphereShape probe(radius);
        btVector3 box_lo = before, box_hi = before;
        box_lo.setMin(now);
        box_hi.setMax(now);
        const btVector3 reach(radius, radius, radius);
        SweepCallback cb(c->own_.get(), sweep_hits_, box_lo - reach, box_hi + reach);
        world_->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), before),
                                btTransform(btQuaternion::getIdentity(), now), cb);
        for (Collider* h : cb.hits)
            if (h != c && pair_reports(*c, *h)) touching.emplace_back(c, h);
    }
}

void PhysicsWorld::on_fixed_step(float step) {
    sync();
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        Hook h = hooks_[i];  // a copy: the hook may add or remove hooks
        engine_.guarded(h.owner, "physics step", [&] { h.fn(step); });
    }
    if (structure_dirty_) sync_structure();  // a hook switched something on or off
    // A persistent manifold keeps old points while shapes slide along their normal, so a trigger
    // would seem to overlap long after it left: trigger pairs start every step from fresh points,
    // unless neither side moved (the pair pass then skips them and their points stay true).
    StepDispatcher& d = bt_->dispatcher;
    d.done = steps_;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if ((is_trigger_object(o0) || is_trigger_object(o1)) &&
            (moved_since_last_step(o0, steps_) || moved_since_last_step(o1, steps_)))
            m->clearManifold();
    }
    world_->stepSimulation(step, 0, step);
    ++steps_;
    write_back();

    std::vector<std::pair<Collider*, Collider*>>& touching = touching_;
    std::vector<std::tuple<Collider*, Collider*, glm::vec3, glm::vec3>>& contacts = contacts_;
    touching.clear();
    contacts.clear();
    collect_pairs(touching, contacts);
    sweep_fast_triggers(touching);

    auto key_of = [](const Collider* a, const Collider* b) {
        return a->id() < b->id() ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()};
    };
    std::vector<Pending>& enters = enters_;
    std::vector<Pending>& stays = stays_;
    std::vector<Pending>& leaves = leaves_;
    std::vector<Pending>& touches = touches_;
    enters.clear();
    stays.clear();
    leaves.clear();
    touches.clear();
    for (auto& [a, b] : touching) {
        auto [p, added] = find_or_add_pair(key_of(a, b));
        if (added) {
            p->a = a->id() < b->id() ? a : b;
            p->b = a->id() < b->id() ? b : a;
            p->trigger = true;
        }
        p->seen_step = steps_;
    }
    for (auto& [a, b, point, normal] : contacts) {
        PairKey k = key_of(a, b);
        auto [p, added] = find_or_add_pair(k);
        if (added) {
            p->a = a;
            p->b = b;
            p->trigger = false;
            touches.push_back({k, a, b, point, normal});
        }
        p->seen_step = steps_;
    }
    // The table is in key order, so the enters, stays and leaves come out in it too.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.a || !p.b || p.seen_step != steps_) {
            if (p.trigger && p.entered) leaves.push_back({p.key, p.a, p.b});
            continue;
        }
        if (p.trigger) {
            if (!p.entered) enters.push_back({p.key, p.a, p.b});
            stays.push_back({p.key, p.a, p.b});
        }
        if (kept != i) pairs_[kept] = std::move(p);
        ++kept;
    }
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(kept), pairs_.end());
    auto by_key = [](const Pending& x, const Pending& y) { return x.key < y.key; };
    std::sort(touches.begin(), touches.end(), by_key);

    for (auto& e : leaves)
        if (e.a && e.b) deliver_both(Event::leave, *e.a, *e.b);
    // A call may switch a collider off: its pairs are gone then, and so are their later calls.
    auto live = [&](const Pending& e) { return e.a && e.b ? find_pair(e.key) : nullptr; };
    for (auto& e : enters)
        if (Pair* p = live(e)) {
            p->entered = true;
            deliver_both(Event::enter, *e.a, *e.b);
        }
    for (auto& e : stays)
        if (Pair* p = live(e); p && p->entered) deliver_both(Event::stay, *e.a, *e.b);
    for (auto& e : touches) {
        if (!live(e)) continue;
        auto velocity_at = [](Collider& c, const glm::vec3& p) {
            RigidBody* rb = c.attached_body();
            return rb ? rb->point_velocity(p) : glm::vec3(0.0f);
        };
        glm::vec3 rel = velocity_at(*e.a, e.point) - velocity_at(*e.b, e.point);
        // The library's normal points from b towards a.
        Contact ca{e.b.get(), &e.b->object(), e.a.get(), e.point, e.normal, rel};
        Contact cb{e.a.get(), &e.a->object(), e.b.get(), e.point, -e.normal, -rel};
        deliver(Event::contact, *e.a, *e.b, &ca);
        if (e.a && e.b) deliver(Event::contact, *e.b, *e.a, &cb);
    }
}

namespace {

// The objects a collider's calls go to: its own, and for a solid part of a body on another object
// that object too. A trigger volume under a body is a sensor of its own (a detector in front of a
// bike): what enters it does not touch the body.
std::array<SceneObject*, 2> call_targets(Collider& self) {
    std::array<SceneObject*, 2> targets{&self.object(), nullptr};
    if (RigidBody* rb = self.attached_body(); rb && !self.isTrigger && &rb->object() != &self.object())
        targets[1] = &rb->object();
    return targets;
}

// Components whose class has no hook for an event marked themselves on their first call of it.
bool listens(const std::array<SceneObject*, 2>& targets, std::uint8_t idle) {
    for (SceneObject* o : targets)
        if (o && o->active_in_scene())
            for (const auto& c : o->components())
                if (!c->hook_idle(idle)) return true;
    return false;
}

}  // namespace

std::uint8_t PhysicsWorld::idle_bit(Event e) {
    switch (e) {
        case Event::enter: return Component::kIdleEnter;
        case Event::stay: return Component::kIdleStay;
        case Event::leave: return Component::kIdleLeave;
        case Event::contact: break;
    }
    return Component::kIdleContact;
}

void PhysicsWorld::deliver_both(Event e, Collider& a, Collider& b) {
    // Most stays (a coin on the ground, a marker under the road) reach nobody: skip the handles then.
    const std::uint8_t idle = idle_bit(e);
    if (!listens(call_targets(a), idle) && !listens(call_targets(b), idle)) return;
    Ref<Collider> ra(a), rb(b);
    deliver(e, a, b, nullptr);
    if (ra && rb) deliver(e, b, a, nullptr);
}

void PhysicsWorld::deliver(Event e, Collider& self, Collider& other, const Contact* contact) {
    const std::array<SceneObject*, 2> targets = call_targets(self);
    const std::uint8_t idle = idle_bit(e);
    if (!listens(targets, idle)) return;
    Ref<Collider> keep(other);
    if (receivers_.size() <= deliver_depth_) receivers_.push_back(std::make_unique<std::vector<Ref<Component>>>());
    std::vector<Ref<Component>>& receivers = *receivers_[deliver_depth_];
    struct Depth {
        std::size_t& d;
        std::vector<Ref<Component>>& list;
        ~Depth() {
            list.clear();
            --d;
        }
    } depth{++deliver_depth_, receivers};
    for (SceneObject* o : targets) {
        if (!o || !o->active_in_scene()) continue;
        receivers.clear();
        for (const auto& c : o->components())
            if (!c->hook_idle(idle)) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || c->destroyed() || !keep) continue;
            if (!o->active_in_scene()) break;
            switch (e) {
                case Event::enter: engine_.guarded(c, "trigger enter", [&] { c->on_trigger_enter(other); }); break;
                case Event::stay: engine_.guarded(c, "trigger stay", [&] { c->on_trigger_stay(other); }); break;
                case Event::leave: engine_.guarded(c, "trigger leave", [&] { c->on_trigger_leave(other); }); break;
                case Event::contact: engine_.guarded(c, "contact", [&] { c->on_contact(*contact); }); break;
            }
        }
    }
}

namespace {
[[maybe_unused]] const bool physics_world_registered = [] {
    register_engine_module("physics", [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });
    return true;
}();
}  // namespace

}  // namespace tf
