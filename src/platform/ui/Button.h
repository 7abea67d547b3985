#pragma once
// A button: a click (pointer released over it, or a scripted click) runs its bound actions once,
// only while it is interactable and active. It tints its target graphic by its look: normal,
// highlighted (pointer over it), pressed, selected (it has the input focus) or disabled.
#include "platform/core/Component.h"
#include "platform/ui/ActionList.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiGraphic.h"

namespace tf {

enum class ButtonLook { normal, highlighted, pressed, selected, disabled };
const char* to_name(ButtonLook l);

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    ActionList on_click;
    Ref<UiGraphic> target_graphic;  // empty: the first graphic on the button's object
    glm::vec4 normal_colour{1.0f};
    glm::vec4 highlighted_colour{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed_colour{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selected_colour{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled_colour{0.78f, 0.78f, 0.78f, 0.5f};

    // Runs the actions when interactable and active; returns whether they ran.
    bool click();
    void set_interactable(bool on) { interactable = on; }
    // Gives this button the input focus (its selected look); the previous one loses it.
    void select();
    bool selected() const;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }

    ButtonLook look() const;
    glm::vec4 tint() const;  // the colour multiplied into the target graphic
    UiGraphic* graphic() const;

    void on_pointer_enter(const PointerEvent&) override { hovered_ = true; }
    void on_pointer_leave(const PointerEvent&) override { hovered_ = false; pressed_ = false; }
    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override { pressed_ = false; }
    void on_pointer_click(const PointerEvent&) override { click(); }
    void on_deactivate() override;

private:
    bool hovered_ = false, pressed_ = false;
};

}  // namespace tf
