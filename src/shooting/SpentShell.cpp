/*
 * Throws a spent shell up and sideways on its first frame and schedules its removal two seconds
 * later.
 */
#include "shooting/SpentShell.h"

#include "platform/Game.h"

namespace tf {

void SpentShell::on_first_frame() {
    if (RigidBody* b = rb.get()) {
        b->add_force({0.0f, 100.0f, 0.0f}, ForceMode::force);
        // The sign of `side_` picks the direction: 1 pushes 50 towards +X.
        b->add_force({50.0f * side_, 0.0f, 0.0f}, ForceMode::force);
    }
    engine().destroy(&object(), 2.0f);
}

void SpentShell::bulletSound() {
    if (auto* a = object().get_component<AudioSource>()) a->set_enabled(true);
}

TF_COMPONENT(SpentShell) { t.field("rb", &SpentShell::rb).op("bulletSound", &SpentShell::bulletSound); }

}  // namespace tf
