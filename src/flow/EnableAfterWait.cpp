#include "flow/EnableAfterWait.h"

#include "flow/ObjectLists.h"
#include "platform/core/Reflection.h"

namespace tf {

void EnableAfterWait::on_activate() { start_sequence(show_later()); }

// A wait of zero still lands in the next frame, never in the frame of the activation.
Sequence EnableAfterWait::show_later() {
    co_await wait(time);
    set_all_active(Objecxts, true);
}

TF_COMPONENT(EnableAfterWait) {
    t.field("Objecxts", &EnableAfterWait::Objecxts).field("time", &EnableAfterWait::time);
}

}  // namespace tf
