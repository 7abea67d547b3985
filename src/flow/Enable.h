#pragma once
// Hides its object when it is created and shows it again six seconds of game time later.
#include "platform/Game.h"

namespace tf {

class Enable : public Component {
public:
    static constexpr float reappear_after = 6.0f;

    void on_create() override;
    void StartWait();
};

}  // namespace tf
