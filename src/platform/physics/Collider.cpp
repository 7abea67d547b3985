/*
 * Numbers each collider and passes its life-cycle events to PhysicsWorld. Activation looks the
 * world up through the running engine; the other events and refresh() use world_ and do not call
 * physics while it is null.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tf {

namespace {
std::atomic<std::uint64_t> g_next_id{1};

PhysicsWorld* running_physics() {
    // Without a running engine this gives nullptr, and activation then registers nothing.
    Engine* e = engine_if_running();
    return e ? e->system<PhysicsWorld>() : nullptr;
}
}  // namespace

Collider::Collider() : id_(g_next_id++) {}

Collider::~Collider() {
    if (world_) world_->forget(*this);
}

void Collider::refresh() {
    shape_dirty_ = true;
    if (!world_) return;
    world_->structure_dirty_ = true;
    world_->sync();
}

void Collider::on_activate() {
    if (PhysicsWorld* w = running_physics()) w->add_collider(*this);
}

void Collider::on_deactivate() {
    if (world_) world_->switch_off_collider(*this);
}

void Collider::on_destroy() {
    if (world_) world_->remove_collider(*this);
}

}  // namespace tf
