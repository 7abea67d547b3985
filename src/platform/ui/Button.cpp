/*
 * Derives the button's look from two pointer flags, the interactable setting and the UI system's
 * current selection each time it is asked, so there is no stored look to keep in step. Pointer and
 * scripted clicks pass through the same test before the actions run.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace tf {

const char* to_name(ButtonLook l) {
    switch (l) {
        case ButtonLook::normal: return "normal";
        case ButtonLook::highlighted: return "highlighted";
        case ButtonLook::pressed: return "pressed";
        case ButtonLook::selected: return "selected";
        case ButtonLook::disabled: return "disabled";
    }
    return "normal";
}

bool Button::click() {
    if (!interactable || !active_and_enabled()) return false;
    on_click.invoke();
    // True means the list was invoked, even if it is empty or its actions were skipped.
    return true;
}

void Button::select() {
    if (UiSystem* ui = ui_system()) ui->select(this);
}

bool Button::selected() const {
    UiSystem* ui = ui_system();
    return ui && ui->selected() == this;
}

void Button::on_pointer_down(const PointerEvent&) {
    pressed_ = true;
    // Touching a button gives it the focus, as on phones.
    if (interactable) select();
}

void Button::on_deactivate() {
    // Cleared so that a button switched off while held does not come back looking pressed.
    hovered_ = false;
    pressed_ = false;
}

ButtonLook Button::look() const {
    // The order sets the priority: a selected button that is hovered and held looks pressed.
    if (!interactable) return ButtonLook::disabled;
    if (pressed_) return ButtonLook::pressed;
    if (hovered_) return ButtonLook::highlighted;
    if (selected()) return ButtonLook::selected;
    return ButtonLook::normal;
}

glm::vec4 Button::tint() const {
    switch (look()) {
        case ButtonLook::normal: return normal_colour;
        case ButtonLook::highlighted: return highlighted_colour;
        case ButtonLook::pressed: return pressed_colour;
        case ButtonLook::selected: return selected_colour;
        case ButtonLook::disabled: return disabled_colour;
    }
    return normal_colour;
}

UiGraphic* Button::graphic() const {
    if (UiGraphic* g = target_graphic.get()) return g;
    return object().get_component<UiGraphic>();
}

}  // namespace tf
