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
    t.field("reference_size", &Canvas::reference_size).field("match", &Canvas::match).field("sort_order", &Canvas::sort_order);
}

TF_COMPONENT(RectLayout) {
    t.field("anchor_min", &RectLayout::anchor_min)
        .field("anchor_max", &RectLayout::anchor_max)
        .field("pivot", &RectLayout::pivot)
        .field("position", &RectLayout::position)
        .field("size", &RectLayout::size);
}

TF_COMPONENT(UiGraphic) {
    t.field("colour", &UiGraphic::colour).field("raycast_target", &UiGraphic::raycast_target).op("set_alpha", &UiGraphic::set_alpha);
}

TF_COMPONENT(Text) {
    t.inherits<UiGraphic>()
        .field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("align", &Text::align)
        .field("valign", &Text::valign)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .op("set_text", &Text::set_text);
}

TF_COMPONENT(RichText) { t.inherits<Text>(); }

TF_COMPONENT(Image) {
    t.inherits<UiGraphic>()
        .field("sprite", &Image::sprite)
        .field("material", &Image::material)
        .field("fill_amount", &Image::fill_amount)
        .field("fill_direction", &Image::fill_direction)
        .field("preserve_aspect", &Image::preserve_aspect)
        .op("set_fill", &Image::set_fill);
}

TF_COMPONENT(Button) {
    t.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("target_graphic", &Button::target_graphic)
        .field("normal_colour", &Button::normal_colour)
        .field("highlighted_colour", &Button::highlighted_colour)
        .field("pressed_colour", &Button::pressed_colour)
        .field("selected_colour", &Button::selected_colour)
        .field("disabled_colour", &Button::disabled_colour)
        .op("click", &Button::click)
        .op("select", &Button::select)
        .op("set_interactable", &Button::set_interactable);
}

TF_COMPONENT(Slider) {
    t.field("value", &Slider::value)
        .field("interactable", &Slider::interactable)
        .field("fill", &Slider::fill)
        .field("handle", &Slider::handle)
        .field("on_change", &Slider::on_change)
        .op("set_value", &Slider::set_value);
}

TF_COMPONENT(PointerEvents) {
    t.field("on_enter", &PointerEvents::on_enter)
        .field("on_leave", &PointerEvents::on_leave)
        .field("on_down", &PointerEvents::on_down)
        .field("on_up", &PointerEvents::on_up)
        .field("on_click", &PointerEvents::on_click);
}

TF_COMPONENT(EventList) { t.field("actions", &EventList::actions).op("invoke", &EventList::invoke); }

}  // namespace tf
