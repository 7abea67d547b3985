#include "menus/EnableMyPanel.h"

#include "menus/ShowAfter.h"
#include "platform/Game.h"

namespace tf {

void EnableMyPanel::EnableUnlockAllLevels() {
    if (unlockPanel) unlockPanel->set_active(true);
    start_sequence(show_after(crossBtn, cross_delay));
}

TF_COMPONENT(EnableMyPanel) {
    t.field("unlockPanel", &EnableMyPanel::unlockPanel)
        .field("crossBtn", &EnableMyPanel::crossBtn)
        .op("EnableUnlockAllLevels", &EnableMyPanel::EnableUnlockAllLevels);
}

}  // namespace tf
