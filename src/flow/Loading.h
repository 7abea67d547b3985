#pragma once
// The start-up consent screen: initialises the ad service, asks once per installation for consent
// and then opens the menu.
#include "platform/Game.h"

namespace tf {

class Loading : public Component {
public:
    Ref<SceneObject> ConcentPanel;

    void on_first_frame() override;

    void Load_concent();
    void Yes();
    void No();

    static constexpr float consent_delay = 5.0f;
};

}  // namespace tf
