/*
 * Shrinks a rectangle along one axis by the fill amount, keeping the edge where the fill starts in
 * place.
 */
#include "platform/ui/Image.h"

namespace tf {

UiRect Image::filled_rect(const UiRect& full) const {
    float f = fill_amount;
    UiRect r = full;
    switch (fill_direction) {
        case FillDirection::left_to_right: r.size.x *= f; break;
        case FillDirection::right_to_left:
            r.size.x *= f;
            // With min.x 100, width 200 and fill 0.25, the width becomes 50 and min.x 250.
            r.min.x = full.max().x - r.size.x;
            break;
        case FillDirection::top_to_bottom: r.size.y *= f; break;
        case FillDirection::bottom_to_top:
            r.size.y *= f;
            r.min.y = full.max().y - r.size.y;
            break;
        case FillDirection::radial: break;
    }
    return r;
}

}  // namespace tf
