#include "shooting/CBullet_Mover.h"

#include "platform/Game.h"
#include "shooting/PooledBullet.h"

namespace tf {

// The destruction is asked for once: asked every frame, a game frozen on a result panel (where
// the delay never runs out) would pile up requests for as long as the panel stays.
void CBullet_Mover::on_first_frame() { engine().destroy(&object(), 1.0f); }

void CBullet_Mover::on_frame() {
    object().translate(object().forward() * (static_cast<float>(speed) * PooledBullet::frame_factor()), true);
}

TF_COMPONENT(CBullet_Mover) { t.field("speed", &CBullet_Mover::speed); }

}  // namespace tf
