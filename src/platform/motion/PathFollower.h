#pragma once
// Moves its object along a WaypointPath at a set speed, facing along the path, optionally looping.
// It starts from the path's start (or from the point nearest the object with startAtClosest) when
// a path is set, and resumes where it stopped when switched back on. Switched off, or with its path
// cleared, it leaves the object where it is. While it is on, a RigidBody on its object is kinematic
// (the body's own flag comes back when the follower is switched off).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/RigidBody.h"

namespace tf {

class WaypointPath;
class RigidBody;

class PathFollower : public Component {
public:
    Ref<WaypointPath> path;
    float speed = 10.0f;        // units per second
    bool loop = false;          // back to the start (or round a closed path) at the end
    bool faceAlong = true;
    bool startAtClosest = false;
    float distance = 0.0f;      // progress along the path
    bool finished = false;      // reached the end of an open path without looping

    // By a path object (its WaypointPath), or none to clear.
    void SetPath(SceneObject* path_object);
    void set_path(WaypointPath* p);
    void ClearPath() { set_path(nullptr); }

    void on_activate() override;
    void on_deactivate() override;
    void on_frame() override;

private:
    void place();
    void restart();

    Ref<RigidBody> carried_;
    bool was_kinematic_ = false;
    bool holds_body_ = false;
    const void* started_path_ = nullptr;  // the path `distance` belongs to
};

}  // namespace tf
