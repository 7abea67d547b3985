/*
 * Turns pointer positions into a slider value and shows it through the fill and the handle.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace tf {

void Slider::set_value(float v) {
    float before = value;
    value = v;
    show();
    // Compares the stored, clamped value: at 1, a request for 1.5 changes nothing and runs no
    // actions.
    if (value.get() != before) {
        Value now(static_cast<double>(value.get()));
        on_change.invoke(&now);
    }
}

void Slider::show() {
    if (Image* f = fill.get()) f->fill_amount = value.get();
    if (RectLayout* h = handle.get()) {
        h->anchor_min.x = value;
        h->anchor_max.x = value;
    }
}

void Slider::drag_to(const PointerEvent& e) {
    if (!interactable) return;
    UiSystem* ui = ui_system();
    UiRect r;
    if (!ui || !ui_rect_of(object(), ui->window_size, r) || r.size.x <= 0.0f) return;
    set_value((e.position.x - r.min.x) / r.size.x);
}

}  // namespace tf
