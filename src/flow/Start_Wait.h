#pragma once
// Shows its own object when an animation event or a button calls `wait`; the last one created is
// remembered in `instance`.
#include "platform/Game.h"

namespace tf {

class Start_Wait : public Component {
public:
    TF_STATIC(Start_Wait, Ref<Start_Wait>, instance);
    void on_create() override;
    void wait();
};

}  // namespace tf
