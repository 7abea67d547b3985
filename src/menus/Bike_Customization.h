#pragma once
// The garage.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Bike_Customization : public Component {
public:
    static Ref<Bike_Customization> Instance;
    void on_create() override;
};

}  // namespace tf
