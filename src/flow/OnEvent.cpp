/*
 * Registers the four action lists so that scene data can fill them.
 */
#include "flow/OnEvent.h"

#include "platform/Game.h"

namespace tf {

TF_COMPONENT(OnEvent) {
    TF_FIELD(onFirstFrame);
    TF_FIELD(onActivate);
    TF_FIELD(onDeactivate);
    TF_FIELD(onDestroy);
}

}  // namespace tf
