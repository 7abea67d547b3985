#include "stunt/StuntModeCheckPointHandler.h"

#include "platform/Game.h"

namespace tf {

void StuntModeCheckPointHandler::on_create() {
    if (!Instance) Instance = this;
}

void StuntModeCheckPointHandler::remember(SceneObject& checkpoint) {
    CheckPointPosition = &checkpoint;
    remembered_ = &checkpoint;
    pose_ = {checkpoint.position(), checkpoint.rotation()};
}

std::optional<Pose> StuntModeCheckPointHandler::respawn_pose() const {
    SceneObject* c = CheckPointPosition.get();
    if (!c) return std::nullopt;
    // Scene data or a script may have pointed the field elsewhere since: then that object's pose.
    if (remembered_.get() == c) return pose_;
    return Pose{c->position(), c->rotation()};
}

TF_COMPONENT(StuntModeCheckPointHandler) {
    TF_FIELD(CheckPointPosition);
}

}  // namespace tf
