/*
 * Places an anchored element inside its parent's rectangle, and spaces a panel's active buttons by
 * rewriting the y offset that the placement reads.
 */
#include "platform/ui/RectLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace tf {

UiRect RectLayout::place_in(const UiRect& parent) const {
    glm::vec2 a0 = parent.min + parent.size * anchor_min;
    glm::vec2 a1 = parent.min + parent.size * anchor_max;
    glm::vec2 span = a1 - a0;
    UiRect r;
    r.size = glm::max(span + size, glm::vec2(0.0f));
    glm::vec2 pivot_at = a0 + span * pivot + position;
    // With the pivot at x 960, a width of 300 and a pivot of 0.5, the left edge is 810.
    r.min = pivot_at - r.size * pivot;
    return r;
}

void RectLayout::stretch_full() {
    anchor_min = glm::vec2(0.0f);
    anchor_max = glm::vec2(1.0f);
    position = glm::vec2(0.0f);
    size = glm::vec2(0.0f);
}

void StackButtons::on_late_frame() {
    float y = first;
    for (const auto& child : object().children()) {
        if (!child->active_self() || !child->get_component<Button>()) continue;
        if (RectLayout* r = child->get_component<RectLayout>()) r->position.y = y;
        // Advances for a button without a RectLayout too, so it still takes a slot.
        y += step;
    }
}

}  // namespace tf
