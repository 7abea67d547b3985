// Scenario subjects for the app services: what a script can check after the game used them.
#include "platform/app/Scenario.h"
#include "platform/services/AppServices.h"

namespace tf {
namespace {

[[maybe_unused]] const bool services_scenario_registered = [] {
    // The web addresses opened so far (use contains, or .count).
    ScenarioRunner::register_subject("urls", [](ScenarioContext&, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: urls");
        ValueList l;
        for (const auto& u : app_services().opened_urls()) l.push_back(Value(u));
        return Value(std::move(l));
    });
    ScenarioRunner::register_subject("vibrations", [](ScenarioContext&, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: vibrations");
        return Value(app_services().vibrations());
    });
    ScenarioRunner::register_subject("quit", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: quit");
        return Value(ctx.engine().quit_requested);
    });
    return true;
}();

}  // namespace
}  // namespace tf
