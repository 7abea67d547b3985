#pragma once
// Shows a level button's preview (its second child) while the pointer or a touch is over it.
#include "platform/Game.h"

namespace tf {

class LevelLockedPreview : public Component, public PointerHandler {
public:
    void on_pointer_enter(const PointerEvent& e) override;
    void on_pointer_leave(const PointerEvent& e) override;

private:
    void show_preview(bool on);
};

}  // namespace tf
