#pragma once
// A rectangle anchored to its parent's rectangle, so layouts hold at any window size and aspect
// ratio. Anchors are fractions of the parent rectangle ((0,0) its top-left, (1,1) its bottom-right).
// With both anchors equal the element keeps `size`; with anchors apart it stretches with the parent
// and `size` is added to the anchored span. `position` moves the pivot from its anchored place;
// the pivot is a fraction of the element's own rectangle.
//
//   centred 300x80 button:  "anchor_min": [0.5,0.5], "anchor_max": [0.5,0.5], "size": [300,80]
//   full-width top bar:     "anchor_min": [0,0], "anchor_max": [1,0], "pivot": [0.5,0], "size": [0,120]
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace tf {

class RectLayout : public Component {
public:
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};  // canvas units
    glm::vec2 size{100.0f};    // canvas units (added to the anchored span)

    // This element's rectangle inside a parent rectangle.
    UiRect place_in(const UiRect& parent) const;

    // Sets the anchors so the element stretches over the whole parent.
    void stretch_full();
};

// Stacks the buttons among its children from the top, in their order, skipping those switched
// off: a panel whose first button is hidden (the last level has no next one) closes the gap. Each
// shown button's `position.y` becomes `first` plus `step` for every shown button before it; other
// children keep their places. Late in the frame, so a button hidden by the frame's calls is left
// out before the frame is drawn.
class StackButtons : public Component {
public:
    float first = 0.0f;
    float step = 100.0f;

    void on_activate() override { on_late_frame(); }
    void on_late_frame() override;
};

}  // namespace tf
