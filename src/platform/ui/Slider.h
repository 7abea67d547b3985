#pragma once
// A horizontal slider with a value from 0 to 1. Pressing or dragging on it sets the value from the
// pointer's place along its rectangle (while interactable). The value shows through `fill` (its
// fill amount follows the value) and `handle` (its anchors move to the value). A change runs
// `on_change`; actions that bind no argument of their own receive the value.
#include "platform/core/Component.h"
#include "platform/ui/ActionList.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectLayout.h"

namespace tf {

class Slider : public Component, public PointerHandler {
public:
    UnitInterval value{0.0f};
    bool interactable = true;
    Ref<Image> fill;
    Ref<RectLayout> handle;
    ActionList on_change;

    float get_value() const { return value; }
    // Clamps, updates the fill and handle, and runs on_change when the value changed.
    void set_value(float v);

    void on_first_frame() override { show(); }
    void on_pointer_down(const PointerEvent& e) override { drag_to(e); }
    void on_pointer_drag(const PointerEvent& e) override { drag_to(e); }

private:
    void drag_to(const PointerEvent& e);
    void show();
};

}  // namespace tf
