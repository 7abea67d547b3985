#pragma once
// A failure zone: the rider entering it sees the failure panel and the game freezes. It does not
// go through the level controller's "fail" command.
#include "platform/Game.h"

namespace tf {

class fail_Scipt : public Component {
public:
    Ref<SceneObject> panel_fail;
    Ref<SceneObject> gameplay;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
