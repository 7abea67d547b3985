/*
 * The timer and the button both run OnClickBtn, which starts a background load of the scene by
 * name.
 */
#include "flow/LoadNextScene.h"

#include "platform/Game.h"

namespace tf {

void LoadNextScene::on_first_frame() { call_later("OnClickBtn", delay); }

void LoadNextScene::OnClickBtn() { engine().load_scene_async(sceneName); }

TF_COMPONENT(LoadNextScene) {
    t.field("sceneName", &LoadNextScene::sceneName).op("OnClickBtn", &LoadNextScene::OnClickBtn);
}

}  // namespace tf
