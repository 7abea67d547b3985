#pragma once
// A ramp zone: the bike camera pulls back and up while the bike is inside, and returns to the
// riding view when it leaves (the riding view's fixed values, whatever the camera held before).
#include "platform/Game.h"

namespace tf {

class camera_change_on_ramp : public Component {
public:
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
};

}  // namespace tf
