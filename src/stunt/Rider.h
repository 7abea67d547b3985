#pragma once
// What the stunt components need of the rider: its bike, putting the bike somewhere else, and
// stopping it at the finish.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tf {

class SceneObject;

namespace stunt {

// The rider's bike: `player` of the rider (Player_controller.Instance); without one, the bike the
// active level places. nullptr when neither is there.
SceneObject* rider_bike();

// Puts the bike at a pose as a respawn does: no sweep of its trigger volumes through what lies
// between (nothing on the way is entered) and no speed kept, linear or angular.
void respawn(SceneObject& bike, const glm::vec3& position, const glm::quat& rotation);

// Stops the rider's bike and silences its motor (the rider's slow_down_Bike_speed).
void stop_rider();

}  // namespace stunt
}  // namespace tf
