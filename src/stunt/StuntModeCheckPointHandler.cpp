#include "stunt/StuntModeCheckPointHandler.h"

#include "platform/Game.h"

namespace tf {

Ref<StuntModeCheckPointHandler> StuntModeCheckPointHandler::Instance = Ref<StuntModeCheckPointHandler>::labelled("StuntModeCheckPointHandler::Instance");

void StuntModeCheckPointHandler::on_create() {
    if (!Instance) Instance = this;
}

TF_COMPONENT(StuntModeCheckPointHandler) {
    register_static_reset([] {
        StuntModeCheckPointHandler::Instance = nullptr;
    });
}

}  // namespace tf
