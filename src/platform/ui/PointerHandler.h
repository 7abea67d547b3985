#pragma once
// Pointer calls on scene objects. A component that also derives from PointerHandler receives them
// from the UI system: enter and leave as the pointer (or a touch) comes over the object or one of
// its children and goes off it; down and up on the object pressed; click when the pointer is
// released over the object it went down on; drag every frame the pointer is held after a down.
#include <glm/glm.hpp>

namespace tf {

class SceneObject;

struct PointerEvent {
    glm::vec2 position{0.0f};         // canvas units of the hit element's canvas
    glm::vec2 window_position{0.0f};  // window pixels
    SceneObject* target = nullptr;    // the object the hit landed on (may be a child of the receiver)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_enter(const PointerEvent& /*e*/) {}
    virtual void on_pointer_leave(const PointerEvent& /*e*/) {}
    virtual void on_pointer_down(const PointerEvent& /*e*/) {}
    virtual void on_pointer_up(const PointerEvent& /*e*/) {}
    virtual void on_pointer_click(const PointerEvent& /*e*/) {}
    virtual void on_pointer_drag(const PointerEvent& /*e*/) {}
};

}  // namespace tf
