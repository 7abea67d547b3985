// Type registrations of the UI elements: the field names scene files use.
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tf {

TF_COMPONENT(Canvas) {
    TF_FIELD(reference_size);
    // Kept as written; scale_for clamps it to 0..1. At 0.5, a window twice the reference width and
    // of equal height scales by 2^0.5, about 1.41.
    TF_FIELD(match);
    TF_FIELD(sort_order);
    TF_FIELD(world_space);
    TF_FIELD(world_scale);
    TF_FIELD(screen_height);
    TF_FIELD(view_distance);
    TF_FIELD(backing);
}

TF_COMPONENT(RectLayout) {
    TF_FIELD(anchor_min);
    TF_FIELD(anchor_max);
    TF_FIELD(pivot);
    // For an active button directly under a StackButtons, y is overwritten on activation and late
    // in the frame, so only x lasts.
    TF_FIELD(position);
    TF_FIELD(size);
}

TF_COMPONENT(StackButtons) {
    TF_FIELD(first);
    TF_FIELD(step);
}

TF_COMPONENT(UiGraphic) {
    TF_FIELD(colour);
    TF_FIELD(raycast_target);
    TF_OP(set_alpha);
}

TF_COMPONENT(Text) {
    t.inherits<UiGraphic>();
    TF_FIELD(text);
    TF_FIELD(font_size);
    TF_FIELD(align);
    TF_FIELD(valign);
    TF_FIELD(bold);
    TF_FIELD(wrap);
    TF_OP(set_text);
}

// Adds no fields: the tags are part of the inherited text.
TF_COMPONENT(RichText) { t.inherits<Text>(); }

TF_COMPONENT(Image) {
    t.inherits<UiGraphic>();
    TF_FIELD(sprite);
    TF_FIELD(material);
    // Numbers outside 0..1 are clamped, not refused: 1.5 is stored as 1.
    TF_FIELD(fill_amount);
    TF_FIELD(fill_direction);
    TF_FIELD(preserve_aspect);
    TF_OP(set_fill);
}

TF_COMPONENT(Button) {
    TF_FIELD(interactable);
    TF_FIELD(on_click);
    TF_FIELD(target_graphic);
    TF_FIELD(normal_colour);
    TF_FIELD(highlighted_colour);
    TF_FIELD(pressed_colour);
    TF_FIELD(selected_colour);
    TF_FIELD(disabled_colour);
    TF_OP(click);
    TF_OP(select);
    TF_OP(set_interactable);
}

TF_COMPONENT(Slider) {
    // Setting this field writes the value alone; set_value also updates the fill and handle and
    // runs on_change. A value loaded from a scene is shown once on_first_frame runs.
    TF_FIELD(value);
    TF_FIELD(interactable);
    TF_FIELD(fill);
    TF_FIELD(handle);
    TF_FIELD(on_change);
    TF_OP(set_value);
}

TF_COMPONENT(PointerEvents) {
    TF_FIELD(on_enter);
    TF_FIELD(on_leave);
    TF_FIELD(on_down);
    TF_FIELD(on_up);
    TF_FIELD(on_click);
}

TF_COMPONENT(EventList) {
    TF_FIELD(actions);
    TF_OP(invoke);
}

}  // namespace tf
