#pragma once
// Opens an offer panel as its list starts; the panel's close button follows a few seconds later.
#include "platform/Game.h"

namespace tf {

class EnableMyPanel : public Component {
public:
    Ref<SceneObject> unlockPanel, crossBtn;

    void on_first_frame() override { EnableUnlockAllLevels(); }
    void EnableUnlockAllLevels();

    static constexpr float cross_delay = 4.0f;

private:
    Sequence show_cross_later();
};

}  // namespace tf
