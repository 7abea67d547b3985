#pragma once
// A spent shell thrown up and to one side of the world, then gone 2 s later. The two shell kinds
// differ only in the side.
#include "platform/Game.h"

namespace tf {

class SpentShell : public Component {
public:
    Ref<RigidBody> rb;

    void on_first_frame() override;
    void bulletSound();

protected:
    explicit SpentShell(float side) : side_(side) {}

private:
    float side_;  // +1 towards +X, -1 towards -X (world axes)
};

}  // namespace tf
