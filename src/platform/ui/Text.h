#pragma once
// A text label: text, font size (canvas units), colour and alignment inside its rectangle.
#include <string>

#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiTypes.h"

namespace tf {

class Text : public UiGraphic {
public:
    Text() { colour = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f); }

    std::string text;
    float font_size = 32.0f;
    HAlign align = HAlign::center;
    VAlign valign = VAlign::middle;
    bool bold = false;
    bool wrap = true;  // breaks lines at the rectangle's width

    void set_text(std::string t) { text = std::move(t); }
};

}  // namespace tf
