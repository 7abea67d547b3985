#pragma once
// The consent manager: in the first scene it asks once for the player's terms answer, hands it to
// the ad service, fills a loading bar and opens the second scene of the build; in later scenes it
// offers a privacy button instead.
#include "platform/Game.h"

namespace tf {

class Slider;

class UserConsentManager : public Component {
public:
    Ref<SceneObject> TermsPanel, PrivacyButton, Background;
    bool userConsent = false;
    Ref<Slider> slider;

    void on_first_frame() override;

    void OnClickYes();
    void OnClickNo();
    void LoadNextScene();

    static constexpr float next_scene_delay = 5.0f;

private:
    void answer(bool yes);
    void go_on();
    Sequence loading();
};

}  // namespace tf
