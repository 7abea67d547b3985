#pragma once
// A trigger volume of the stunt tracks that tells the rider apart from anything else entering it,
// and does nothing either way.
#include "platform/Game.h"

namespace tf {

class AutoResetStuntMode : public Component {
public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
