/*
 * Registers one method of each component as an op that scene data can bind, and each switches on
 * the object its field refers to.
 */
#include "flow/AnimationActivators.h"

#include "platform/Game.h"

namespace tf {

void TurnOnNextScene::CheckAnimationComplete() { nextLevelFlag->set_active(true); }

void EnableCameraAfterAnimationComplete::EnableCamera() { mainCamera->set_active(true); }

TF_COMPONENT(TurnOnNextScene) {
    TF_FIELD(nextLevelFlag);
    TF_OP(CheckAnimationComplete);
}

TF_COMPONENT(EnableCameraAfterAnimationComplete) {
    TF_FIELD(mainCamera);
    TF_OP(EnableCamera);
}

}  // namespace tf
