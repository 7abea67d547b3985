#pragma once
// Targets for animation events: when a clip reaches its marked frame, switch on the next step's
// object or the camera that takes over.
#include "platform/Game.h"

namespace tf {

class TurnOnNextScene : public Component {
public:
    Ref<SceneObject> nextLevelFlag;
    void CheckAnimationComplete();
};

class EnableCameraAfterAnimationComplete : public Component {
public:
    Ref<SceneObject> mainCamera;
    void EnableCamera();
};

}  // namespace tf
