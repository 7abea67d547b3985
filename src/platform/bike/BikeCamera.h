#pragma once
// The bike camera of the bike physics kit: follows the riding bike from behind. It sits `distance`
// back along its view direction from a point `height` above the bike and looks down at `angle`
// degrees, turning with the bike's heading. The first camera created is the process-wide instance.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Static.h"

namespace tf {

class BikeCamera : public Component {
public:
    Ref<SceneObject> target;      // the bike; empty: the object tagged "Player"
    float distance = 4.15f;
    float height = 0.45f;
    float angle = 19.6f;          // degrees of downward pitch
    float smoothing = 6.0f;       // how fast the camera catches up (1/s); 0 snaps
    float turnSmoothing = 10.0f;  // how fast it swings round behind the bike in a turn (1/s); 0 snaps
    float minDistance = 1.5f;     // the closest it pulls in when something stands in the way
    glm::vec3 spawnPoint{0.0f};   // written by the game; where a respawn may put the bike

    static BikeCamera* instance();

    // Puts the camera at its place behind the target at once (after a respawn or a cut).
    void Snap();

    void on_create() override;
    void on_first_frame() override;
    void on_late_frame() override;

private:
    TF_STATIC(BikeCamera, Ref<BikeCamera>, first);
    SceneObject* find_target();
    void place(float blend, float turn_blend, float dt);
    float yaw_ = 0.0f;
    float height_ = 0.0f;         // the pivot's height, eased so bumps and landings do not jolt the view
    float pulled_ = -1.0f;        // the distance it keeps while something stands in the way; < 0 none
    glm::vec3 last_target_{0.0f};
    bool placed_ = false;
};

}  // namespace tf
