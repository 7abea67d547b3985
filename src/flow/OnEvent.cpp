#include "flow/OnEvent.h"

#include "platform/core/Reflection.h"

namespace tf {

TF_COMPONENT(OnEvent) {
    t.field("onFirstFrame", &OnEvent::onFirstFrame)
        .field("onActivate", &OnEvent::onActivate)
        .field("onDeactivate", &OnEvent::onDeactivate)
        .field("onDestroy", &OnEvent::onDestroy);
}

}  // namespace tf
