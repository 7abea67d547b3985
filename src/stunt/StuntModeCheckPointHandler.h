#pragma once
// The checkpoint holder of the stunt scene, on the rider's root object: remembers the checkpoint
// reached last, and where that checkpoint stood at the moment it was reached (a reached checkpoint
// goes on spinning and drifting, so its transform later is no place to put the bike).
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Game.h"

namespace tf {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class StuntModeCheckPointHandler : public Component {
public:
    TF_STATIC(StuntModeCheckPointHandler, Ref<StuntModeCheckPointHandler>, Instance);

    Ref<SceneObject> CheckPointPosition;

    void on_create() override;

    // Records `checkpoint` as the last one reached, with its pose now.
    void remember(SceneObject& checkpoint);
    // Where a respawn at the last checkpoint puts the bike: the pose remembered when it was reached,
    // or, for a checkpoint given by the scene and not reached yet, its pose now; none without one.
    std::optional<Pose> respawn_pose() const;

private:
    Ref<SceneObject> remembered_;  // the checkpoint `pose_` belongs to
    Pose pose_;
};

}  // namespace tf
