#pragma once
// Narrow phase for trigger volumes against triangle shapes (height fields, meshes). A trigger only
// needs to know whether it overlaps, not where or how deep, so instead of the library's contact
// generation (a penetration solve for every triangle a sunk volume touches, every step) it runs the
// distance search alone, stops at the first triangle it overlaps and leaves one point in the pair's
// manifold. Trigger pairs of two convex shapes keep the library's algorithms.
#include <memory>
#include <vector>

class btCollisionDispatcher;
class btCollisionConfiguration;
struct btCollisionAlgorithmCreateFunc;

namespace tf {

// The user index of a collision object that stands for a collider of its own (its user pointer).
constexpr int kColliderObjectIndex = 1;

// Routes every pair of a convex and a triangle shape in which one side is a trigger to the overlap
// test; other pairs of those shape types keep the configuration's own algorithm. The returned
// functions are referenced by the dispatcher and must outlive it.
std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> use_trigger_overlap(btCollisionDispatcher& dispatcher,
                                                                                 btCollisionConfiguration& config);

}  // namespace tf
