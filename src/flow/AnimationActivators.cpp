#include "flow/AnimationActivators.h"

#include "platform/core/Reflection.h"

namespace tf {

void TurnOnNextScene::CheckAnimationComplete() { nextLevelFlag->set_active(true); }

void EnableCameraAfterAnimationComplete::EnableCamera() { mainCamera->set_active(true); }

TF_COMPONENT(TurnOnNextScene) {
    t.field("nextLevelFlag", &TurnOnNextScene::nextLevelFlag)
        .op("CheckAnimationComplete", &TurnOnNextScene::CheckAnimationComplete);
}

TF_COMPONENT(EnableCameraAfterAnimationComplete) {
    t.field("mainCamera", &EnableCameraAfterAnimationComplete::mainCamera)
        .op("EnableCamera", &EnableCameraAfterAnimationComplete::EnableCamera);
}

}  // namespace tf
