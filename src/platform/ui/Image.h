#pragma once
// An image: colour with alpha, an optional sprite (a texture) and material, and a fill amount kept
// within 0..1 that shows only part of the image along `fill_direction`, so a bar fills visibly.
#include <memory>

#include "platform/looks/Material.h"
#include "platform/looks/Texture.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiTypes.h"

namespace tf {

class Image : public UiGraphic {
public:
    std::shared_ptr<Texture> sprite;     // none: a plain rectangle in `colour`
    std::shared_ptr<Material> material;  // none: the default UI look
    UnitInterval fill_amount{1.0f};
    FillDirection fill_direction = FillDirection::left_to_right;
    bool preserve_aspect = false;

    void set_fill(float f) { fill_amount = f; }
    float fill() const { return fill_amount; }

    // The visible part of `full` for the linear fill directions (the whole of `full` for radial,
    // which the renderer sweeps itself).
    UiRect filled_rect(const UiRect& full) const;
};

}  // namespace tf
