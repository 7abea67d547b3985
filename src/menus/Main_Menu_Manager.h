#pragma once
// The main menu of the menu scene. `val` picks the panel the menu opens on entry (0 main panel, 1 mode selection, 2 shooting-level selection); level scenes write it just before returning.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Main_Menu_Manager : public Component {
public:
    static int val;
    static Ref<Main_Menu_Manager> Instance;
    void on_create() override;
};

}  // namespace tf
