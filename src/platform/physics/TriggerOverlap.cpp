#include "platform/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

namespace tf {
namespace {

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
        concave->processAllTriangles(&test, test.lo, test.hi);
        if (!test.found) return;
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
