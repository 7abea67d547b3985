// Scenario commands and subjects for the UI: scripted pointer calls and element state checks.
#include <string>
#include <vector>

#include "platform/app/Scenario.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tf {

namespace {

// Throws instead of returning null, so commands can use the result directly; the message shows
// what the reference resolved to.
SceneObject& object_of(ScenarioContext& ctx, const std::string& ref) {
    Value v = ctx.resolve(ref);
    SceneObject* o = v.object();
    if (!o) throw ScenarioFailure(ref + " is not an object or a component (it is " + to_display(v) + ")");
    return *o;
}

// A reference to a component of type T gives that very component, which matters when an object
// carries several that would match. Otherwise a T is looked up on the object, and `what` only
// words the failure.
template <class T>
T& element_of(ScenarioContext& ctx, const std::string& ref, const char* what) {
    Value v = ctx.resolve(ref);
    if (auto* t = dynamic_cast<T*>(v.component())) return *t;
    SceneObject* o = v.object();
    if (!o) throw ScenarioFailure(ref + " is not an object or a component (it is " + to_display(v) + ")");
    if (T* t = o->get_component<T>()) return *t;
    throw ScenarioFailure(ref + " ('" + o->path() + "') has no " + what);
}

UiSystem& ui_of(ScenarioContext& ctx) {
    UiSystem* ui = ctx.engine().system<UiSystem>();
    if (!ui) throw ScenarioFailure("the UI module is not running");
    return *ui;
}

void one_ref(const std::vector<std::string>& a, const char* usage) {
    if (a.size() != 1) throw ScenarioFailure(std::string("usage: ") + usage);
}

float number_arg(const std::string& s, const char* usage) {
    try {
        std::size_t used = 0;
        float v = std::stof(s, &used);
        // std::stof accepts a numeric prefix: "12px" gives 12 with `used` at 2 of 4. Such input
        // leaves the try block and meets the same throw as text that is no number or is out of
        // range.
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw ScenarioFailure(std::string("expected a number, got '") + s + "'; usage: " + usage);
}

// Initialising this constant runs the registrations, so nothing has to call them by name.
[[maybe_unused]] const bool ui_scenario_registered = [] {
    ScenarioRunner::register_command("click", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "click REF");
        SceneObject& o = object_of(ctx, a[0]);
        // click returns false only for an inactive object; an object with no handler on it or its
        // ancestors still passes.
        if (!ui_of(ctx).click(o)) throw ScenarioFailure("cannot click '" + o.path() + "': it is not active in the scene");
    });
    ScenarioRunner::register_command("pointer.enter", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "pointer.enter REF");
        ui_of(ctx).pointer_enter(object_of(ctx, a[0]));
    });
    ScenarioRunner::register_command("pointer.leave", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "pointer.leave REF");
        ui_of(ctx).pointer_leave(object_of(ctx, a[0]));
    });
    // A tap at a window position through the real hit test: down for one frame, then up.
    ScenarioRunner::register_command("touch", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        const char* usage = "touch X Y (window pixels)";
        if (a.size() != 2) throw ScenarioFailure(std::string("usage: ") + usage);
        glm::vec2 p{number_arg(a[0], usage), number_arg(a[1], usage)};
        Input& in = ctx.engine().input;
        in.set_pointer(p, true);
        // The UI reads the pointer at the start of a frame, so each state needs a frame of its
        // own: the first can send the press, the second the release and the click.
        ctx.run_frames(1);
        in.set_pointer(p, false);
        ctx.run_frames(1);
    });
    ScenarioRunner::register_command("window", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        const char* usage = "window WIDTH HEIGHT";
        if (a.size() != 2) throw ScenarioFailure(std::string("usage: ") + usage);
        glm::vec2 s{number_arg(a[0], usage), number_arg(a[1], usage)};
        if (s.x < 1.0f || s.y < 1.0f) throw ScenarioFailure("window sizes are at least 1x1");
        // Hit tests lay out from this size on demand, so the next one uses it without a frame in
        // between.
        ui_of(ctx).window_size = s;
    });

    ScenarioRunner::register_subject("text", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "text REF");
        // Gives the stored text, so a rich-text label is compared with its tags, as in
        // "<b>Go</b>".
        return Value(element_of<Text>(ctx, a[0], "text label").text);
    });
    ScenarioRunner::register_subject("fill", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "fill REF");
        return Value(element_of<Image>(ctx, a[0], "image").fill());
    });
    ScenarioRunner::register_subject("alpha", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "alpha REF");
        // The graphic's own alpha; a button's tint is applied only in the layout's draw items and
        // does not show here.
        return Value(element_of<UiGraphic>(ctx, a[0], "image or text label").alpha());
    });
    ScenarioRunner::register_subject("colour", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "colour REF");
        return Value(element_of<UiGraphic>(ctx, a[0], "image or text label").colour);
    });
    // Reads the object's own flag, with a button taking precedence over a slider. A disabled
    // button further up the tree does not change the answer, although layout would mark this
    // object's graphics non-interactable.
    ScenarioRunner::register_subject("interactable", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "interactable REF");
        Value v = ctx.resolve(a[0]);
        SceneObject* o = v.object();
        if (o) {
            if (auto* b = o->get_component<Button>()) return Value(b->interactable);
            if (auto* s = o->get_component<Slider>()) return Value(s->interactable);
        }
        throw ScenarioFailure(a[0] + " has no button or slider");
    });
    ScenarioRunner::register_subject("selected", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        one_ref(a, "selected REF");
        return Value(element_of<Button>(ctx, a[0], "button").selected());
    });
    ScenarioRunner::register_subject("hit", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        const char* usage = "hit X Y (window pixels)";
        if (a.size() != 2) throw ScenarioFailure(std::string("usage: ") + usage);
        SceneObject* o = ui_of(ctx).hit_test({number_arg(a[0], usage), number_arg(a[1], usage)});
        // A miss gives an empty Value instead of failing, so a scenario can also check that
        // nothing is hit.
        return o ? Value(Ref<SceneObject>(o)) : Value();
    });
    return true;
}();

}  // namespace
}  // namespace tf
