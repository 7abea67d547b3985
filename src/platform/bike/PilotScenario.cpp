// Scenario commands and subjects of the pilot: `pilot on`, `pilot off`, and `pilot`,
// `pilot.route`, `pilot.along`, `pilot.offset`, `pilot.pitch`, `pilot.target_speed` to read what it does.
#include "platform/app/Scenario.h"
#include "platform/bike/Pilot.h"

namespace tf {
namespace {

using Args = std::vector<std::string>;

// Looks the pilot up on every call and turns a missing one into a ScenarioFailure, so callers can
// use the reference without a null check.
Pilot& pilot_of(ScenarioContext& ctx) {
    Pilot* p = ctx.engine().system<Pilot>();
    if (!p) throw ScenarioFailure("this build has no pilot");
    return *p;
}

void no_arguments(const Args& a, const char* name) {
    if (!a.empty()) throw ScenarioFailure(std::string("usage: ") + name + " (no arguments)");
}

// Registration happens as a side effect of initialising this constant. The handlers capture
// nothing and reach the engine through `ctx` when they are called.
const bool pilot_scenario_registered = [] {
    ScenarioRunner::register_command("pilot", [](ScenarioContext& ctx, const Args& a) {
        // The size test comes first, so `a[0]` is not read from an empty list. The match is exact:
        // `On` fails with the usage message.
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) throw ScenarioFailure("usage: pilot on|off");
        pilot_of(ctx).set_on(a[0] == "on");
    });
    ScenarioRunner::register_subject("pilot", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot");
        return Value(pilot_of(ctx).on());
    });
    ScenarioRunner::register_subject("pilot.route", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot.route");
        const SceneObject* r = pilot_of(ctx).route();
        // With no route object held, the answer is an empty Value, which also keeps the null
        // pointer from being dereferenced.
        return r ? Value(r->path()) : Value();
    });
    ScenarioRunner::register_subject("pilot.along", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot.along");
        return Value(pilot_of(ctx).along());
    });
    ScenarioRunner::register_subject("pilot.offset", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot.offset");
        return Value(pilot_of(ctx).offset());
    });
    ScenarioRunner::register_subject("pilot.pitch", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot.pitch");
        return Value(pilot_of(ctx).pitch());
    });
    ScenarioRunner::register_subject("pilot.target_speed", [](ScenarioContext& ctx, const Args& a) {
        no_arguments(a, "pilot.target_speed");
        // In km/h, unlike the m/s of the route samples: 20 m/s there corresponds to 72 here.
        return Value(pilot_of(ctx).target_speed());
    });
    return true;
}();

}  // namespace
}  // namespace tf
