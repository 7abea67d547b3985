/*
 * Forwards operations bound by name to the shared app_services() object and keeps no state of its
 * own.
 */
#include "platform/services/AppActions.h"

#include "platform/core/Reflection.h"
#include "platform/services/AppServices.h"

namespace tf {

// The result is dropped here and in OpenStorePage, so a refused address shows only in the log.
void AppActions::OpenUrl(std::string url) { app_services().open_url(url); }
void AppActions::OpenStorePage(std::string which) { app_services().open_store_page(which); }
void AppActions::Vibrate() { app_services().vibrate(); }
void AppActions::Quit() { app_services().quit(); }
void AppActions::SetDebugLog(bool on) { app_services().set_debug_log(on); }

TF_COMPONENT(AppActions) {
    t.op("open_url", &AppActions::OpenUrl);
    t.op("open_store_page", &AppActions::OpenStorePage);
    t.op("vibrate", &AppActions::Vibrate);
    t.op("quit", &AppActions::Quit);
    t.op("set_debug_log", &AppActions::SetDebugLog);
}

}  // namespace tf
