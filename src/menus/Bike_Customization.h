#pragma once
// The garage.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Bike_Customization : public Component {
public:
    TF_STATIC(Bike_Customization, Ref<Bike_Customization>, Instance);
    void on_create() override { Instance = this; }
};

}  // namespace tf
