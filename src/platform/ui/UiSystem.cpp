/*
 * Turns the engine's pointer into enter, leave, down, drag, up and click calls on the handlers of
 * UI objects. The frame hook hit tests the pointer, updates the hover, then deals with press, drag
 * and release in that order; the scripted calls send the same moments to a given object without a
 * hit test. hovered_ holds the object under the pointer and its ancestors, innermost first, and
 * pressed_ the object that took the press.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiLayout.h"

namespace tf {

namespace {

[[maybe_unused]] const bool ui_system_registered = [] {
    register_engine_module("ui", [](Engine& e) { return std::make_unique<UiSystem>(e); });
    return true;
}();

// Gathers the handlers into a separate list, so a handler that adds or removes components does not
// disturb the loop that calls them. Each pair keeps the Component as well, because the destroyed
// check and the guarded call need it.
std::vector<std::pair<Component*, PointerHandler*>> handlers_of(SceneObject& o) {
    std::vector<std::pair<Component*, PointerHandler*>> out;
    for (const auto& c : o.components())
        if (c->active_and_enabled() && !c->destroyed())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.emplace_back(c.get(), h);
    return out;
}

template <class F>
void send(Engine& engine, SceneObject& o, const char* moment, F&& call) {
    // Handlers may deactivate or destroy things; refs guard against objects gone mid-way.
    Ref<SceneObject> keep(&o);
    for (auto [c, h] : handlers_of(o)) {
        if (!keep || c->destroyed()) return;
        // A structured binding cannot be captured in C++20 (clang refuses; GCC allows it).
        auto* handler = h;
        engine.guarded(c, moment, [&] { call(*handler); });
    }
}

}  // namespace

UiSystem* ui_system() {
    Engine* e = engine_if_running();
    return e ? e->system<UiSystem>() : nullptr;
}

// Canvases and items are in draw order, so walking both backwards finds the topmost element first.
// The point is converted per canvas: at scale 2, window x 640 is canvas x 320.
SceneObject* UiSystem::hit_test(glm::vec2 window_position) const {
    std::span<const CanvasLayout> canvases = layout_.layout(engine_, window_size);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        if (c->world) continue;  // drawn over moving 3D objects: nothing to tap
        glm::vec2 p = window_position / c->scale;
        for (auto it = c->items.rbegin(); it != c->items.rend(); ++it)
            if (it->graphic->raycast_target && it->rect.contains(p)) return it->object;
    }
    return nullptr;
}

void UiSystem::select(Button* b) { selected_.reset(b); }

Button* UiSystem::selected() const { return dynamic_cast<Button*>(selected_.get()); }

std::vector<SceneObject*> UiSystem::chain_of(SceneObject* o) const {
    std::vector<SceneObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

// The position is in the target's canvas units; with no target, or one outside any canvas, it
// stays in window pixels.
PointerEvent UiSystem::event_at(SceneObject* target, glm::vec2 window_position) const {
    PointerEvent e;
    e.window_position = window_position;
    e.target = target;
    UiRect r;
    float scale = 1.0f;
    if (target && ui_rect_of(*target, window_size, r, &scale)) e.position = window_position / scale;
    else e.position = window_position;
    return e;
}

bool UiSystem::hovering_chain_of(SceneObject* hit) const {
    std::size_t i = 0;
    for (SceneObject* o = hit; o; o = o->parent(), ++i)
        if (i >= hovered_.size() || hovered_[i].get() != o) return false;
    // With no hit the loop does not run, and this is true only if nothing was hovered before.
    return i == hovered_.size();
}

void UiSystem::update_hover(SceneObject* hit, const PointerEvent& e) {
    // The pointer resting on (or moving over) the same element is the common case, every frame.
    if (hovering_chain_of(hit)) return;
    std::vector<SceneObject*> now = chain_of(hit);
    // Leave first (innermost first), then enter (outermost first), as the pointer crosses edges.
    std::vector<Ref<SceneObject>> before = hovered_;
    // Replaced before anything is sent, so a handler that calls back in sees the new hover.
    // Objects in both chains get neither call: moving between two buttons of one panel leaves one
    // and enters the other, and the panel hears nothing.
    hovered_.clear();
    for (SceneObject* o : now) hovered_.emplace_back(o);
    for (const Ref<SceneObject>& r : before)
        if (SceneObject* o = r.get(); o && std::find(now.begin(), now.end(), o) == now.end())
            send(engine_, *o, "pointer leave", [&](PointerHandler& h) { h.on_pointer_leave(e); });
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        SceneObject* o = *it;
        bool was = std::any_of(before.begin(), before.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; });
        if (!was) send(engine_, *o, "pointer enter", [&](PointerHandler& h) { h.on_pointer_enter(e); });
    }
}

namespace {
// Walks outward from the hit to the nearest object with a live handler, so a press on a button's
// label reaches the button.
SceneObject* receiver_in(const std::vector<SceneObject*>& chain) {
    for (SceneObject* o : chain)
        if (!handlers_of(*o).empty()) return o;
    return nullptr;
}
}  // namespace

void UiSystem::on_frame_begin() {
    if (!read_pointer) return;
    Input& in = engine_.input;
    // With the pointer gone, any hover ends here. A pointer that has just lifted, or vanished
    // during a press, carries on so the release below is still sent.
    if (!in.pointer_present() && !in.pointer_went_up() && !pressed_) {
        if (!hovered_.empty()) update_hover(nullptr, event_at(nullptr, in.pointer_position()));
        return;
    }
    glm::vec2 p = in.pointer_position();
    SceneObject* hit = hit_test(p);
    PointerEvent e = event_at(hit, p);
    update_hover(hit, e);

    if (in.pointer_went_down()) {
        pressed_ = nullptr;
        if (SceneObject* r = receiver_in(chain_of(hit))) {
            pressed_.reset(r);
            send(engine_, *r, "pointer down", [&](PointerHandler& h) { h.on_pointer_down(e); });
        }
    } else if (in.pointer_held() && pressed_) {
        // The position is in the pressed object's canvas units even when the pointer has moved off
        // it, which a slider needs to compare it with its own rectangle; the target is whatever
        // lies under the pointer now.
        PointerEvent d = event_at(pressed_.get(), p);
        d.target = hit;
        send(engine_, *pressed_, "pointer drag", [&](PointerHandler& h) { h.on_pointer_drag(d); });
    }
    // Not an else of the press, so a press and release within one frame are both handled. The
    // second test ends a press that is no longer held even if no release was reported.
    if (in.pointer_went_up() || (!in.pointer_held() && pressed_)) {
        if (SceneObject* r = pressed_.get()) {
            pressed_ = nullptr;
            auto chain = chain_of(hit);
            // A click needs the release to land on the pressed object or something inside it;
            // elsewhere only the pointer up is sent.
            bool over = std::find(chain.begin(), chain.end(), r) != chain.end();
            send(engine_, *r, "pointer up", [&](PointerHandler& h) { h.on_pointer_up(e); });
            if (over && r->active_in_scene())
                send(engine_, *r, "pointer click", [&](PointerHandler& h) { h.on_pointer_click(e); });
        }
    }
}

void UiSystem::pointer_enter(SceneObject& o) {
    UiRect r;
    glm::vec2 at{0.0f};
    float scale = 1.0f;
    // Layout works in canvas units, so the centre is scaled to window pixels: (320, 100) at scale
    // 2 becomes (640, 200).
    if (ui_rect_of(o, window_size, r, &scale)) at = r.centre() * scale;
    update_hover(&o, event_at(&o, at));
}

void UiSystem::pointer_leave(SceneObject& o) {
    PointerEvent e = event_at(&o, engine_.input.pointer_position());
    bool hovered = std::any_of(hovered_.begin(), hovered_.end(), [&](const Ref<SceneObject>& r) { return r.get() == &o; });
    // Leaving a hovered object ends the hover for its whole chain, ancestors included; otherwise
    // only this object is told.
    if (hovered) update_hover(nullptr, e);
    else send(engine_, o, "pointer leave", [&](PointerHandler& h) { h.on_pointer_leave(e); });
}

bool UiSystem::click(SceneObject& o) {
    if (!o.active_in_scene()) return false;
    // A tap: the finger lands on the object, goes down, comes up and lifts off.
    Ref<SceneObject> keep(&o);
    pointer_enter(o);
    if (!keep) return true;
    UiRect r;
    float scale = 1.0f;
    glm::vec2 at{0.0f};
    // Worked out again because an enter handler may have moved or resized the object.
    if (ui_rect_of(o, window_size, r, &scale)) at = r.centre() * scale;
    PointerEvent e = event_at(&o, at);
    SceneObject* receiver = receiver_in(chain_of(&o));
    if (receiver) {
        // The receiver may be an ancestor of the object, so it has a guard of its own; a handler
        // can destroy either one.
        Ref<SceneObject> rk(receiver);
        send(engine_, *receiver, "pointer down", [&](PointerHandler& h) { h.on_pointer_down(e); });
        if (rk) send(engine_, *receiver, "pointer up", [&](PointerHandler& h) { h.on_pointer_up(e); });
        if (rk && receiver->active_in_scene())
            send(engine_, *receiver, "pointer click", [&](PointerHandler& h) { h.on_pointer_click(e); });
    }
    // If the object is gone, clearing the hover still sends the leave to ancestors that remain.
    if (keep) pointer_leave(o);
    else update_hover(nullptr, e);
    return true;
}

// Forgets the hover and the press without sending a leave or an up.
void UiSystem::on_scene_loaded() {
    hovered_.clear();
    pressed_ = nullptr;
}

}  // namespace tf
