#pragma once
// The finish of a stunt level: the rider entering it is stopped, the riding controls give way to
// the victory stage and camera, and after a 16 s celebration the win panel shows, the completion
// is logged and, when this level is the stunt frontier, its reward is paid and the next level opens.
#include "platform/Game.h"

namespace tf {

class StuntModeCompleteTrigger : public Component {
public:
    int LevelNumber = 0;
    int LevelReward = 500;
    Ref<SceneObject> win_panel;
    Ref<SceneObject> Control_canvas;
    Ref<SceneObject> cinematicCamraStart_for_victory;

    void on_trigger_enter(Collider& other) override;

private:
    Sequence celebration();
    // The ground, the bike's body and its detector volume all touch the finish: one celebration
    // per level load, for the living rider only.
    bool finished_ = false;
};

}  // namespace tf
