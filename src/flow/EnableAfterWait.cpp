#include "flow/EnableAfterWait.h"

#include "flow/ObjectLists.h"
#include "platform/Game.h"

namespace tf {

void EnableAfterWait::on_activate() { start_sequence(show_later()); }

// A wait of zero still lands in the next frame, never in the frame of the activation.
Sequence EnableAfterWait::show_later() {
    co_await wait(time);
    set_all_active(Objecxts, true);
}

TF_COMPONENT(EnableAfterWait) {
    TF_FIELD(Objecxts);
    TF_FIELD(time);
}

}  // namespace tf
