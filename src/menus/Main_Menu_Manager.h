#pragma once
// The main menu of the menu scene. `val` picks the panel the menu opens on entry (0 main panel, 1 mode selection, 2 shooting-level selection); level scenes write it just before returning.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Main_Menu_Manager : public Component {
public:
    TF_STATIC(Main_Menu_Manager, int, val, 0);
    TF_STATIC(Main_Menu_Manager, Ref<Main_Menu_Manager>, Instance);
    void on_create() override { Instance = this; }
};

}  // namespace tf
