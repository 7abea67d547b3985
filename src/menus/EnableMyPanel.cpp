#include "menus/EnableMyPanel.h"

#include "platform/Game.h"

namespace tf {

void EnableMyPanel::EnableUnlockAllLevels() {
    if (unlockPanel) unlockPanel->set_active(true);
    start_sequence(show_cross_later());
}

// The close button follows a few seconds later, so the offer is seen first.
Sequence EnableMyPanel::show_cross_later() {
    co_await wait(cross_delay);
    if (crossBtn) crossBtn->set_active(true);
}

TF_COMPONENT(EnableMyPanel) {
    t.field("unlockPanel", &EnableMyPanel::unlockPanel)
        .field("crossBtn", &EnableMyPanel::crossBtn)
        .op("EnableUnlockAllLevels", &EnableMyPanel::EnableUnlockAllLevels);
}

}  // namespace tf
