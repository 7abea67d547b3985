#include "flow/UserConsentManager.h"

#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

namespace {
bool in_first_scene() { return engine().active_scene_index() == 0; }

// Initialising the ad service reloads every ad, so it happens once per process, after an answer
// exists. A later change of mind only changes what the next requests carry.
void pass_to_ads(bool consent) {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads) return;
    if (ads->InitSucceded) ads->Consent = consent;
    else ads->initialize(consent);
}
}  // namespace

void UserConsentManager::on_first_frame() {
    app_services().set_debug_log(false);
    if (!in_first_scene()) {
        if (Background) Background->set_active(false);
        if (PrivacyButton) PrivacyButton->set_active(true);
        return;
    }
    if (prefs().get_int(keys::TermsShown, 0) != 0) {
        userConsent = prefs().get_int(keys::userConsent) != 0;
        pass_to_ads(userConsent);
        go_on();
        return;
    }
    if (TermsPanel) TermsPanel->set_active(true);
}

void UserConsentManager::OnClickYes() { answer(true); }
void UserConsentManager::OnClickNo() { answer(false); }

void UserConsentManager::answer(bool yes) {
    prefs().set_int(keys::userConsent, yes ? 1 : 0);
    prefs().set_int(keys::TermsShown, 1);
    // An answer lost to a crash would be asked again and, worse, reach the ads differently.
    prefs().save();
    userConsent = yes;
    pass_to_ads(userConsent);
    log::debug("consent manager: the player answered {}", yes ? "yes" : "no");
    if (TermsPanel) TermsPanel->set_active(false);
    if (in_first_scene()) go_on();
}

void UserConsentManager::go_on() {
    start_sequence(loading());
    call_later("LoadNextScene", next_scene_delay);
}

Sequence UserConsentManager::loading() {
    while (slider && slider->value < 1.0f) {
        slider->set_value(slider->value + 0.01f);
        co_await wait(0.02);
    }
}

void UserConsentManager::LoadNextScene() { engine().load_scene(1); }

TF_COMPONENT(UserConsentManager) {
    t.field("TermsPanel", &UserConsentManager::TermsPanel)
        .field("PrivacyButton", &UserConsentManager::PrivacyButton)
        .field("Background", &UserConsentManager::Background)
        .field("userConsent", &UserConsentManager::userConsent)
        .field("slider", &UserConsentManager::slider)
        .op("OnClickYes", &UserConsentManager::OnClickYes)
        .op("OnClickNo", &UserConsentManager::OnClickNo)
        .op("LoadNextScene", &UserConsentManager::LoadNextScene);
}

}  // namespace tf
