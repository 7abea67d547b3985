#pragma once
// Makes the victory music on its own object the only audible sound from the moment it is shown:
// every activation sets the global audio pause and lets this object's source ignore it.
#include "platform/Game.h"

namespace tf {

class WinMusicHandler : public Component {
public:
    void on_activate() override;
};

}  // namespace tf
