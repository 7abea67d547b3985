/*
 * Adds up progress from the frame time and copies it, clamped, to the image.
 */
#include "flow/FillImage.h"

#include <algorithm>

#include "platform/Game.h"

namespace tf {

void FillImage::on_first_frame() { LoadingImage = object().get_component<Image>(); }

void FillImage::on_frame() {
    // At the default 0.1 per second the image is full after 10 seconds.
    t += difference * engine().time.dt;
    if (LoadingImage) LoadingImage->fill_amount = std::clamp(t, 0.0f, 1.0f);
}

TF_COMPONENT(FillImage) {
    t.field("LoadingImage", &FillImage::LoadingImage).field("t", &FillImage::t).field("difference", &FillImage::difference);
}

}  // namespace tf
