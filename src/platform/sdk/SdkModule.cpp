// The SDK engine module: configures the stand-ins from assets/config.json when an app starts,
// builds their on-screen overlay, advances their clocks once a frame and opens the daily reward
// screen where configured.
#include <memory>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DailyRewardCalendar.h"
#include "platform/sdk/SdkOverlayView.h"

namespace tf {
namespace {

void configure_from(const nlohmann::json& config) {
    // "daily_rewards" stands beside "sdk" in the file, not inside it, so it is read before the
    // return for a missing "sdk".
    if (config.contains("daily_rewards")) daily_rewards().configure(config["daily_rewards"]);
    if (!config.contains("sdk")) return;
    const auto& sdk = config["sdk"];
    if (!sdk.is_object()) {
        log::error("config.json: sdk: expected an object, got {}", json_kind(sdk));
        return;
    }
    // Sections are independent: an unknown or malformed one is logged and the others still apply.
    for (const auto& [key, v] : sdk.items()) {
        if (key == "ads") {
            ads().configure(v);
        } else if (key == "analytics") {
            analytics().configure(v);
        } else if (key == "calendar") {
            if (v.is_object() && v.contains("open_in_scene") && v["open_in_scene"].is_string())
                daily_rewards().open_in_scene = v["open_in_scene"].get<std::string>();
            else log::error("config.json: sdk/calendar: expected {{\"open_in_scene\": \"Scene name\"}}");
        } else {
            log::error("config.json: sdk/{}: unknown section (ads, analytics, calendar)", key);
        }
    }
}

class SdkModule : public EngineSystem {
public:
    explicit SdkModule(Engine& e) : engine_(e) {}

    void on_scene_loaded() override {
        // Configured first, since can_claim() below needs the prize list and open_in_scene comes
        // from the same file.
        configure_once();
        // Built on the first scene load, and again if the Ref no longer finds its view.
        if (!view_) view_ = Ref<SdkOverlayView>(SdkOverlayView::build(engine_));
        DailyRewardCalendar& cal = daily_rewards();
        if (!cal.open_in_scene.empty() && cal.open_in_scene == engine_.active_scene_name() && cal.can_claim())
            cal.screen().open();
    }

    void on_frame_begin() override {
        // Whichever hook runs first does the configuring, so the clocks below never advance on
        // unconfigured objects.
        configure_once();
        ads().advance(engine_.time.real_dt);
        analytics().advance_frame();
    }

private:
    void configure_once() {
        if (configured_) return;
        // Set before the work, so a configuration that throws is not tried again every frame.
        configured_ = true;
        configure_from(app_config());
    }

    Engine& engine_;
    bool configured_ = false;
    Ref<SdkOverlayView> view_;
};

// The constant exists for its initialiser, which registers the module during static initialisation
// without any call from elsewhere.
const bool sdk_module_registered = [] {
    register_engine_module("sdk", [](Engine& e) { return std::make_unique<SdkModule>(e); });
    return true;
}();

}  // namespace
}  // namespace tf
