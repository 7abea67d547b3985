/*
 * Advances a distance along a WaypointPath each frame and places the object at that point.
 * restart() ties the distance to one path, and a changed path is noticed both on activation and in
 * on_frame. Between activation and deactivation the follower holds the object's RigidBody
 * kinematic and remembers its former flag.
 */
#include "platform/motion/PathFollower.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/RigidBody.h"

namespace tf {

void PathFollower::SetPath(SceneObject* path_object) {
    if (!path_object) {
        set_path(nullptr);
        return;
    }
    auto* p = path_object->get_component<WaypointPath>();
    if (!p) log::warn("PathFollower on '{}': '{}' has no WaypointPath; path cleared", object().path(), path_object->path());
    set_path(p);
}

void PathFollower::set_path(WaypointPath* p) {
    path = p;
    restart();
}

void PathFollower::restart() {
    started_path_ = path.get();
    finished = false;
    distance = 0.0f;
    if (path && startAtClosest) distance = path->closest_distance(object().position());
}

void PathFollower::on_activate() {
    if (path.get() != started_path_) restart();
    carried_ = object().get_component<RigidBody>();
    // Without the holds_body_ test, a second activation would record the kinematic flag set here
    // as the body's own.
    if (carried_ && !holds_body_) {
        was_kinematic_ = carried_->isKinematic;
        holds_body_ = true;
        carried_->set_kinematic(true);
    }
}

void PathFollower::on_deactivate() {
    if (holds_body_ && carried_) {
        carried_->set_kinematic(was_kinematic_);
        // Let go at speed: the body flies on the way it was carried.
        if (!was_kinematic_ && path && !finished) carried_->set_velocity(path->tangent_at(distance) * speed);
    }
    holds_body_ = false;
}

void PathFollower::on_frame() {
    WaypointPath* p = path.get();
    if (!p) return;
    if (p != started_path_) restart();  // the field was set directly
    float len = p->length();
    if (len <= 0.0f) return;
    if (!finished) distance += speed * engine().time.dt;
    if (distance >= len) {
        if (loop || p->closed) {
            // Keeps the overshoot so the speed stays even across the seam: on a path of length
            // 100, 103 becomes 3.
            distance = std::fmod(distance, len);
        } else {
            distance = len;
            finished = true;
        }
    }
    place();
}

// Needs a path; on_frame has checked it.
void PathFollower::place() {
    WaypointPath* p = path.get();
    glm::vec3 pos = p->point_at(distance);
    object().set_position(pos);
    if (faceAlong) {
        glm::vec3 t = p->tangent_at(distance);
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        // Within about 2.6 degrees of vertical, the direction and world up are too nearly parallel
        // to define a roll.
        if (std::abs(glm::dot(t, up)) > 0.999f) up = object().up();  // straight up or down: keep the roll
        object().look_at(pos + t, up);
    }
}

TF_COMPONENT(PathFollower) {
    TF_FIELD(path);
    TF_FIELD(speed);
    TF_FIELD(loop);
    t.field("face_along", &PathFollower::faceAlong);
    t.field("start_at_closest", &PathFollower::startAtClosest);
    TF_FIELD(distance);
    TF_FIELD(finished);
    t.op("set_path", &PathFollower::SetPath);
    t.op("clear_path", &PathFollower::ClearPath);
}

}  // namespace tf
