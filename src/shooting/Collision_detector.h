#pragma once
// A development aid: writes the name of every object it physically touches to the debug log.
#include "platform/Game.h"

namespace tf {

class Collision_detector : public Component {
public:
    void on_contact(const Contact& contact) override;
};

}  // namespace tf
