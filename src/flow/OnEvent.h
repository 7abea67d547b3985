#pragma once
// Runs event lists bound in scene data at its object's lifecycle moments.
#include "platform/Game.h"

namespace tf {

class OnEvent : public Component {
public:
    ActionList onFirstFrame;
    ActionList onActivate;
    ActionList onDeactivate;
    ActionList onDestroy;

    void on_first_frame() override { onFirstFrame.invoke(); }
    void on_activate() override { onActivate.invoke(); }
    void on_deactivate() override { onDeactivate.invoke(); }
    void on_destroy() override { onDestroy.invoke(); }
};

}  // namespace tf
