#include "flow/Loading.h"

#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void Loading::on_first_frame() {
    // A level left paused (time scale 0) before the app was sent back here would otherwise freeze
    // this screen's game-time delay for good.
    engine().time.set_time_scale(1.0f);
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->initialize(true);
    call_later("Load_concent", consent_delay);
}

void Loading::Load_concent() {
    if (prefs().get_int(keys::Concent) != 0) {
        engine().load_scene("Main Manue");
        return;
    }
    if (ConcentPanel) ConcentPanel->set_active(true);
}

void Loading::Yes() {
    prefs().set_int(keys::Concent, 1);
    // The answer decides what every later ad request carries; it must not be lost to a crash.
    prefs().save();
    engine().load_scene("Main Manue");
}

void Loading::No() { app_services().quit(); }

TF_COMPONENT(Loading) {
    t.field("ConcentPanel", &Loading::ConcentPanel)
        .op("Load_concent", &Loading::Load_concent)
        .op("Yes", &Loading::Yes)
        .op("No", &Loading::No);
}

}  // namespace tf
