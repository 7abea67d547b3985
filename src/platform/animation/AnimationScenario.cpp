// Scenario subjects for animation: the animator's current state and tag, the clip playing.
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/app/Scenario.h"

namespace tf {
namespace {

// REF may resolve to the component itself or to an object, which is then searched for a T. The
// failure text knows just two types: a T other than Animator is reported as "ClipPlayer", so
// extend it when adding one.
template <class T>
T* component_of(ScenarioContext& ctx, const std::vector<std::string>& a, const char* usage) {
    if (a.size() != 1) throw ScenarioFailure(std::string("usage: ") + usage);
    Value v = ctx.resolve(a[0]);
    T* t = dynamic_cast<T*>(v.component());
    if (!t && v.is_object()) t = v.object()->get_component<T>();
    if (!t) throw ScenarioFailure(a[0] + " has no " + (std::is_same_v<T, Animator> ? "Animator" : "ClipPlayer"));
    return t;
}

// Registers the subjects during static initialisation. They give an empty text, not a failure,
// when the animator has no current state or no clip is playing.
[[maybe_unused]] const bool animation_scenario_registered = [] {
    ScenarioRunner::register_subject("animator", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        return Value(component_of<Animator>(ctx, a, "animator REF")->current_state_name());
    });
    ScenarioRunner::register_subject("animator.tag", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        return Value(component_of<Animator>(ctx, a, "animator.tag REF")->current_tag());
    });
    ScenarioRunner::register_subject("animation", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        return Value(component_of<ClipPlayer>(ctx, a, "animation REF")->current_name());
    });
    return true;
}();

}  // namespace
}  // namespace tf
