#pragma once
// The in-air pitch control of the riding bike.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class CarRotate : public Component {
public:
    TF_STATIC(CarRotate, Ref<CarRotate>, instance);
    void on_create() override { if (!instance) instance = this; }
};

}  // namespace tf
