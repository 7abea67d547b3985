#include "platform/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/HeightFieldCollider.h"

namespace tf {
namespace {

// How far inside a volume's core a point must be before the answer is taken without the search.
constexpr btScalar kSureDepth = 0.01f;

// Whether a point (in the volume's own axes) lies well inside a box's or a sphere's core; other
// shapes are never sure.
bool surely_inside(const btConvexShape* shape, const btVector3& p) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin();
            return std::abs(p.x()) <= half.x() - kSureDepth && std::abs(p.y()) <= half.y() - kSureDepth &&
                   std::abs(p.z()) <= half.z() - kSureDepth;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() - kSureDepth;
            return r > 0 && p.length2() <= r * r;
        }
        default: return false;
    }
}

// Whether a convex shape and a triangle overlap, margins included (as the library's contact
// generation counts them): the distance search alone, without the penetration solve that follows it
// there.
bool convex_overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btGjkEpaSolver2::Distance(a, ta, b, tb, btVector3(0, 1, 0), r);
    // A failed search means the shapes just touch (the library's own reading of it).
    return r.status != btGjkEpaSolver2::sResults::Separated || r.distance <= a->getMargin() + b->getMargin();
}

// Walks the triangles under a convex volume until one overlaps it.
struct FirstOverlap : btTriangleCallback {
    const btConvexShape* convex;
    btTransform convex_in_concave;  // the convex's placement in the triangle shape's axes
    btVector3 lo, hi;               // its box there, grown by the triangles' margin
    btScalar triangle_margin;
    bool found = false;

    FirstOverlap(const btConvexShape* c, const btTransform& t, btScalar margin)
        : convex(c), convex_in_concave(t), triangle_margin(margin) {
        c->getAabb(t, lo, hi);
        lo -= btVector3(margin, margin, margin);
        hi += btVector3(margin, margin, margin);
    }

    void processTriangle(btVector3* v, int, int) override {
        if (found) return;
        // The grid hands on every triangle of the cells under the box, whatever their height.
        btVector3 tlo = v[0], thi = v[0];
        tlo.setMin(v[1]);
        tlo.setMin(v[2]);
        thi.setMax(v[1]);
        thi.setMax(v[2]);
        if (tlo.x() > hi.x() || tlo.y() > hi.y() || tlo.z() > hi.z() || thi.x() < lo.x() || thi.y() < lo.y() ||
            thi.z() < lo.z())
            return;
        btTriangleShape triangle(v[0], v[1], v[2]);
        triangle.setMargin(triangle_margin);
        found = convex_overlap(convex, convex_in_concave, &triangle, btTransform::getIdentity());
    }
};

// A trigger's narrow phase: one point in the manifold while the two overlap, none otherwise.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
public:
    enum class Kind { concave_second, concave_first };

    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                            const btCollisionObjectWrapper* w1, Kind kind)
        : btActivatingCollisionAlgorithm(ci, w0, w1), kind_(kind) {
        manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    }
    ~TriggerOverlapAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const btCollisionObjectWrapper* convex_w = kind_ == Kind::concave_first ? w1 : w0;
        const btCollisionObjectWrapper* concave_w = kind_ == Kind::concave_first ? w0 : w1;
        auto* concave = static_cast<const btConcaveShape*>(concave_w->getCollisionShape());
        const btTransform& concave_t = concave_w->getWorldTransform();
        FirstOverlap test(static_cast<const btConvexShape*>(convex_w->getCollisionShape()),
                          concave_t.inverse() * convex_w->getWorldTransform(), concave->getMargin());
        const Answer sure = sure_answer(concave_w, test);
        if (sure == Answer::apart) return;
        if (sure == Answer::unsure) concave->processAllTriangles(&test, test.lo, test.hi);
        if (sure == Answer::unsure && !test.found) return;
        // Where, which way and how deep do not matter to a trigger: the point says only that the two
        // overlap (at the volume's origin, along the triangle shape's up axis, towards the first).
        const btVector3 up = concave_t.getBasis().getColumn(1);
        out->addContactPoint(kind_ == Kind::concave_first ? -up : up, convex_w->getWorldTransform().getOrigin(),
                             -SIMD_EPSILON);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold_) out.push_back(manifold_);
    }

private:
    enum class Answer { unsure, apart, overlap };

    // A terrain can often answer without its triangles, and then exactly as the walk would: a volume
    // whose box (grown by the triangles' margin) stands above every sample of the cells under it
    // meets no triangle the walk would test, and one whose core holds the ground under a point of
    // it (at the height of either cut of the cell) holds a point of a triangle, which overlaps it:
    // a sunk detector or hit volume, every step it moves. A box is tried at its centre and at four
    // points halfway to its sides.
    static Answer sure_answer(const btCollisionObjectWrapper* concave_w, const FirstOverlap& test) {
        const btCollisionObject* o = concave_w->getCollisionObject();
        if (concave_w->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
            o->getUserIndex() != kColliderObjectIndex)
            return Answer::unsure;
        const auto* ground = static_cast<const HeightFieldCollider*>(static_cast<const Collider*>(o->getUserPointer()));
        if (ground->clears_exactly(gl(test.lo), gl(test.hi), kSureDepth)) return Answer::apart;
        const btTransform& t = test.convex_in_concave;
        auto holds_ground_at = [&](const btVector3& local) {
            const btVector3 p = t * local;
            float first = 0.0f, second = 0.0f;
            return ground->ground_heights(p.x(), p.z(), first, second) &&
                   surely_inside(test.convex, t.invXform(btVector3(p.x(), first, p.z()))) &&
                   surely_inside(test.convex, t.invXform(btVector3(p.x(), second, p.z())));
        };
        if (holds_ground_at(btVector3(0, 0, 0))) return Answer::overlap;
        if (test.convex->getShapeType() != BOX_SHAPE_PROXYTYPE) return Answer::unsure;
        const btVector3 h = static_cast<const btBoxShape*>(test.convex)->getHalfExtentsWithoutMargin() * btScalar(0.5);
        for (const btVector3& local : {btVector3(0, 0, h.z()), btVector3(0, 0, -h.z()), btVector3(h.x(), 0, 0),
                                       btVector3(-h.x(), 0, 0)})
            if (holds_ground_at(local)) return Answer::overlap;
        return Answer::unsure;
    }

    static glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

    btPersistentManifold* manifold_ = nullptr;
    Kind kind_;
};

// Chooses the overlap test when either side gets no contact response (a trigger, or a body
// without solid colliders), else the configuration's own algorithm.
struct TriggerOrDefault : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback;
    TriggerOverlapAlgorithm::Kind kind;

    TriggerOrDefault(btCollisionAlgorithmCreateFunc* f, TriggerOverlapAlgorithm::Kind k) : fallback(f), kind(k) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        if (w0->getCollisionObject()->hasContactResponse() && w1->getCollisionObject()->hasContactResponse())
            return fallback ? fallback->CreateCollisionAlgorithm(ci, w0, w1) : nullptr;
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (mem) TriggerOverlapAlgorithm(ci, w0, w1, kind);
    }
};

constexpr int kConvexShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                 CONVEX_HULL_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, CONE_SHAPE_PROXYTYPE};
constexpr int kTriangleShapes[] = {TERRAIN_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                   SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE};

}  // namespace

std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> use_trigger_overlap(btCollisionDispatcher& dispatcher,
                                                                                 btCollisionConfiguration& config) {
    using Kind = TriggerOverlapAlgorithm::Kind;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> made;
    auto route = [&](int a, int b, Kind kind) {
        made.push_back(std::make_unique<TriggerOrDefault>(config.getCollisionAlgorithmCreateFunc(a, b), kind));
        dispatcher.registerCollisionCreateFunc(a, b, made.back().get());
    };
    for (int convex : kConvexShapes)
        for (int triangles : kTriangleShapes) {
            route(convex, triangles, Kind::concave_second);
            route(triangles, convex, Kind::concave_first);
        }
    return made;
}

}  // namespace tf
