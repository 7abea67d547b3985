#pragma once
// A stunt level's start: places the rider's bike at the level's spawn point on the first frame its
// object is active, and puts it back there when a control of the scene asks (`respwan`).
#include "platform/Game.h"

namespace tf {

class Leve_StuntMod : public Component {
public:
    Ref<SceneObject> PlayerSpawnPoint;
    Ref<SceneObject> player;

    void on_first_frame() override;
    void respwan();

    // The level being played: the first one whose object is active in the scene (only the selected
    // level's root is switched on), or nullptr.
    static Leve_StuntMod* active();
    // Puts `player` at the spawn point as a respawn does. False when either is missing.
    bool place_player();
    // Every respawn's move: rails and flips let go, the bike stopped dead at the pose with nothing
    // swept between the two places, and the bike kit told where it now is.
    static void respawn_at(SceneObject& bike, const glm::vec3& position, const glm::quat& rotation);
};

}  // namespace tf
